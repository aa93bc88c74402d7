// Placeholder until this part is written.
#include "database/name_lookup.h"

NameRef FindName(std::string_view, std::string_view) { return 0; }
