// Placeholder until this part is written.
#include "search/search_form.h"

void DrawSearchForm() {}
