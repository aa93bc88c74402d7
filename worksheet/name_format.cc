#include "worksheet/name_format.h"

#include <string>

#include "database/database_view.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view kGivenNameFill = "________________ ";
constexpr std::string_view kPlaceFill = "____________";

// A given name and a blank after it, when it has a text.
void AppendGivenName(DatabaseView& view, NameRef given, std::string& text) {
  const size_t before = text.size();
  AppendNameText(view, given, text);
  if (text.size() > before) text += ' ';
}

}  // namespace

void AppendPlace(DatabaseView& view, const PlaceRefs& refs,
                 std::string& text) {
  for (size_t part = 0; part < refs.size(); ++part) {
    if (part > 0) text += ", ";
    if (refs[part] == 0) {
      text += kPlaceFill;
    } else {
      AppendNameText(view, refs[part], text);
    }
  }
}

void AppendFullName(DatabaseView& view, const IndividualRecord& individual,
                    std::string& text) {
  // The given names (the fill when the first is empty), the surname in
  // capitals, the title; no blanks at the end.
  const size_t start = text.size();
  AppendNameText(view, individual.given1, text);
  if (text.size() == start) {
    text += kGivenNameFill;
  } else {
    text += ' ';
  }
  AppendGivenName(view, individual.given2, text);
  AppendGivenName(view, individual.given3, text);
  const size_t surname = text.size();
  AppendNameText(view, individual.surname, text);
  for (size_t i = surname; i < text.size(); ++i) {
    text[i] = UpperCaseLetter(text[i]);
  }
  if (individual.title != 0) {
    text += ' ';
    AppendNameText(view, individual.title, text);
  }
  while (text.size() > start && text.back() == ' ') text.pop_back();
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
