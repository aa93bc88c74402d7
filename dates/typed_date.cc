// Placeholder until this part is written.
#include "dates/typed_date.h"

PafDate EncodeTypedDate(std::string_view) { return PafDate{}; }
uint16_t BitsToWord(std::string_view) { return 0; }
