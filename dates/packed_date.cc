// Placeholder until this part is written.
#include "dates/packed_date.h"

std::string FormatPafDate(const PafDate&) { return " ___ ____ _____"; }
std::string FormatPafDate(const PafStatusDate&) { return " ___ ____ _____"; }
std::string ByteToBits(int) { return "00000000"; }
int32_t BitsToInt(std::string_view) { return 0; }
