// SPDX-License-Identifier: MIT
#include "builder/record_fields.h"

#include <array>

namespace {

// Sets record fields by name through tables that pair a name with a pointer to a 16-bit member.
// Both setters work alike: they first try the one byte-wide field by hand, then search their table
// from the top and store through the member pointer of the first equal name. The value is checked
// against the field's width before the store, so a false result leaves the record as it was. The
// tables are constant and nothing is kept between calls.
struct IndividualWord {
  std::string_view name;
  uint16_t IndividualRecord::*member;
};

// "notes" and "notesIndex" lead to the same member. The size must match the number of rows: with a
// larger one the spare elements would have an empty name and a null member pointer, and an empty
// `field` would match them.
constexpr std::array<IndividualWord, 29> kIndividualWords = {{
    {"surname", &IndividualRecord::surname},
    {"given1", &IndividualRecord::given1},
    {"given2", &IndividualRecord::given2},
    {"given3", &IndividualRecord::given3},
    {"title", &IndividualRecord::title},
    {"birthPlace1", &IndividualRecord::birthPlace1},
    {"birthPlace2", &IndividualRecord::birthPlace2},
    {"birthPlace3", &IndividualRecord::birthPlace3},
    {"birthPlace4", &IndividualRecord::birthPlace4},
    {"christeningPlace1", &IndividualRecord::christeningPlace1},
    {"christeningPlace2", &IndividualRecord::christeningPlace2},
    {"christeningPlace3", &IndividualRecord::christeningPlace3},
    {"christeningPlace4", &IndividualRecord::christeningPlace4},
    {"deathPlace1", &IndividualRecord::deathPlace1},
    {"deathPlace2", &IndividualRecord::deathPlace2},
    {"deathPlace3", &IndividualRecord::deathPlace3},
    {"deathPlace4", &IndividualRecord::deathPlace4},
    {"burialPlace1", &IndividualRecord::burialPlace1},
    {"burialPlace2", &IndividualRecord::burialPlace2},
    {"burialPlace3", &IndividualRecord::burialPlace3},
    {"burialPlace4", &IndividualRecord::burialPlace4},
    {"statusWord1", &IndividualRecord::statusWord1},
    {"statusWord2", &IndividualRecord::statusWord2},
    {"statusWord3", &IndividualRecord::statusWord3},
    {"nextSibling", &IndividualRecord::nextSibling},
    {"firstMarriage", &IndividualRecord::firstMarriage},
    {"parentsMarriage", &IndividualRecord::parentsMarriage},
    {"notes", &IndividualRecord::notes},
    {"notesIndex", &IndividualRecord::notes},
}};

struct MarriageWord {
  std::string_view name;
  uint16_t MarriageRecord::*member;
};

constexpr std::array<MarriageWord, 10> kMarriageWords = {{
    {"husband", &MarriageRecord::husband},
    {"wife", &MarriageRecord::wife},
    {"firstChild", &MarriageRecord::firstChild},
    {"marriagePlace1", &MarriageRecord::marriagePlace1},
    {"marriagePlace2", &MarriageRecord::marriagePlace2},
    {"marriagePlace3", &MarriageRecord::marriagePlace3},
    {"marriagePlace4", &MarriageRecord::marriagePlace4},
    {"statusWord", &MarriageRecord::statusWord},
    {"husbandNextMarriage", &MarriageRecord::husbandNextMarriage},
    {"wifeNextMarriage", &MarriageRecord::wifeNextMarriage},
}};

}  // namespace

bool SetIndividualField(IndividualRecord& individual, std::string_view field,
                        uint32_t value) {
  // This field is a single byte, so it cannot stand in a table of uint16_t members.
  if (field == "sex") {
    if (value > 0xFF) return false;
    individual.sex = static_cast<uint8_t>(value);
    return true;
  }
  for (const IndividualWord& word : kIndividualWords) {
    if (word.name != field) continue;
    // The cast would drop the high bits: 65535 fits, but 65536 would be stored as 0.
    if (value > 0xFFFF) return false;
    individual.*word.member = static_cast<uint16_t>(value);
    return true;
  }
  return false;
}

bool SetMarriageField(MarriageRecord& marriage, std::string_view field,
                      uint32_t value) {
  if (field == "extraByte") {
    if (value > 0xFF) return false;
    marriage.extraByte = static_cast<uint8_t>(value);
    return true;
  }
  for (const MarriageWord& word : kMarriageWords) {
    if (word.name != field) continue;
    if (value > 0xFFFF) return false;
    marriage.*word.member = static_cast<uint16_t>(value);
    return true;
  }
  return false;
}
