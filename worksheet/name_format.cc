#include "worksheet/name_format.h"

#include <array>
#include <string>

#include "database/database_view.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view kGivenNameFill = "________________ ";
constexpr std::string_view kPlaceFill = "____________";

// A given name and a blank after the name built so far, when it has a
// text.
void AppendGivenName(DatabaseView& view, NameRef given, std::string& name) {
  const size_t before = name.size();
  AppendNameText(view, given, name);
  if (name.size() > before) name += ' ';
}

using PlaceRefs = std::array<NameRef, 4>;

PlaceRefs EventPlaceRefs(const IndividualRecord& individual, int event) {
  switch (event) {
    case 1:
      return {individual.birthPlace1, individual.birthPlace2,
              individual.birthPlace3, individual.birthPlace4};
    case 2:
      return {individual.christeningPlace1, individual.christeningPlace2,
              individual.christeningPlace3, individual.christeningPlace4};
    case 3:
      return {individual.deathPlace1, individual.deathPlace2,
              individual.deathPlace3, individual.deathPlace4};
    case 4:
      return {individual.burialPlace1, individual.burialPlace2,
              individual.burialPlace3, individual.burialPlace4};
    default:
      return {0, 0, 0, 0};  // no such event: nothing known
  }
}

std::string JoinPlace(DatabaseView& view, const PlaceRefs& refs) {
  std::string place;
  place.reserve(4 * (kNameTextSize + 2));
  for (size_t part = 0; part < refs.size(); ++part) {
    if (part > 0) place += ", ";
    if (refs[part] == 0) {
      place += kPlaceFill;
    } else {
      AppendNameText(view, refs[part], place);
    }
  }
  return place;
}

}  // namespace

std::string FormatFullName(DatabaseView& view,
                           const IndividualRecord& individual) {
  // The given names (the fill when the first is empty), the surname in
  // capitals, the title; no blanks at the end.
  std::string name;
  name.reserve(6 * (kNameTextSize + 1) + kGivenNameFill.size());
  AppendNameText(view, individual.given1, name);
  if (name.empty()) {
    name = kGivenNameFill;
  } else {
    name += ' ';
  }
  AppendGivenName(view, individual.given2, name);
  AppendGivenName(view, individual.given3, name);
  const size_t surname = name.size();
  AppendNameText(view, individual.surname, name);
  for (size_t i = surname; i < name.size(); ++i) {
    name[i] = UpperCaseLetter(name[i]);
  }
  if (individual.title != 0) {
    name += ' ';
    AppendNameText(view, individual.title, name);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string FormatEventPlace(DatabaseView& databaseDir,
                             const IndividualRecord& individual, int event) {
  return JoinPlace(databaseDir, EventPlaceRefs(individual, event));
}

std::string FormatMarriagePlace(DatabaseView& databaseDir,
                                const MarriageRecord& marriage) {
  return JoinPlace(databaseDir,
                   {marriage.marriagePlace1, marriage.marriagePlace2,
                    marriage.marriagePlace3, marriage.marriagePlace4});
}

std::string FormatFullName(std::string_view databaseDir,
                           const IndividualRecord& individual) {
  DatabaseView view(databaseDir);
  return FormatFullName(view, individual);
}

std::string FormatEventPlace(std::string_view databaseDir,
                             const IndividualRecord& individual, int event) {
  DatabaseView view(databaseDir);
  return FormatEventPlace(view, individual, event);
}

std::string FormatMarriagePlace(std::string_view databaseDir,
                                const MarriageRecord& marriage) {
  DatabaseView view(databaseDir);
  return FormatMarriagePlace(view, marriage);
}
