// Placeholder until this part is written.
#include "worksheet/name_format.h"

std::string FormatFullName(std::string_view, const IndividualRecord&) {
  return "";
}
std::string FormatEventPlace(std::string_view, const IndividualRecord&, int) {
  return "";
}
std::string FormatMarriagePlace(std::string_view, const MarriageRecord&) {
  return "";
}
