// Placeholder until this part is written.
#include "database/records.h"

void ReadIndividual(std::string_view, int32_t, IndividualRecord& individual) {
  individual = IndividualRecord{};
}
void ReadMarriage(std::string_view, MarriageRef, MarriageRecord& marriage) {
  marriage = MarriageRecord{};
}
std::string ReadNameText(std::string_view, NameRef) { return ""; }
int32_t ReadRecordCount(std::string_view, std::string_view) { return 0; }
