#include "worksheet/name_format.h"

#include <cstring>
#include <string>
#include <string_view>

#include "database/database_view.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view kGivenNameFill = "________________ ";
constexpr std::string_view kPlaceFill = "____________";

// A name or a place is made in a buffer on the stack and appended to the
// caller's text at once. The room holds the longest: five names, the
// given-name fill and the blanks between them.
struct NameText {
  char bytes[8 * kNameTextSize];
  size_t size = 0;
};

void Add(NameText& text, std::string_view part) {
  std::memcpy(text.bytes + text.size, part.data(), part.size());
  text.size += part.size();
}

// The name text of `ref`; its length.
size_t AddName(NameText& text, DatabaseView& view, NameRef ref) {
  const size_t length =
      static_cast<size_t>(CopyNameText(view, ref, text.bytes + text.size));
  text.size += length;
  return length;
}

// A given name and a blank after it, when it has a text.
void AddGivenName(NameText& text, DatabaseView& view, NameRef given) {
  if (AddName(text, view, given) > 0) Add(text, " ");
}

}  // namespace

void AppendPlace(DatabaseView& view, const PlaceRefs& refs,
                 std::string& text) {
  NameText place;
  for (size_t part = 0; part < refs.size(); ++part) {
    if (part > 0) Add(place, ", ");
    if (refs[part] == 0) {
      Add(place, kPlaceFill);
    } else {
      AddName(place, view, refs[part]);
    }
  }
  text.append(place.bytes, place.size);
}

void AppendFullName(DatabaseView& view, const IndividualRecord& individual,
                    std::string& text) {
  // The given names (the fill when the first is empty), the surname in
  // capitals, the title; no blanks at the end.
  NameText name;
  if (AddName(name, view, individual.given1) == 0) {
    Add(name, kGivenNameFill);
  } else {
    Add(name, " ");
  }
  AddGivenName(name, view, individual.given2);
  AddGivenName(name, view, individual.given3);
  const size_t surname = name.size;
  AddName(name, view, individual.surname);
  for (size_t i = surname; i < name.size; ++i) {
    name.bytes[i] = UpperCaseLetter(name.bytes[i]);
  }
  if (individual.title != 0) {
    Add(name, " ");
    AddName(name, view, individual.title);
  }
  while (name.size > 0 && name.bytes[name.size - 1] == ' ') --name.size;
  text.append(name.bytes, name.size);
}

void AppendEventPlace(DatabaseView& view, const IndividualRecord& individual,
                      IndividualEvent event, std::string& text) {
  AppendPlace(view, EventPlaceRefs(individual, event), text);
}

void AppendMarriagePlace(DatabaseView& view, const MarriageRecord& marriage,
                         std::string& text) {
  AppendPlace(view, MarriagePlaceRefs(marriage), text);
}

std::string FormatFullName(DatabaseView& view,
                           const IndividualRecord& individual) {
  std::string text;
  AppendFullName(view, individual, text);
  return text;
}

std::string FormatEventPlace(DatabaseView& view,
                             const IndividualRecord& individual,
                             IndividualEvent event) {
  std::string text;
  AppendEventPlace(view, individual, event, text);
  return text;
}

std::string FormatMarriagePlace(DatabaseView& view,
                                const MarriageRecord& marriage) {
  std::string text;
  AppendMarriagePlace(view, marriage, text);
  return text;
}
