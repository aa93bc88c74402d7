// SPDX-License-Identifier: MIT
#include "search/search_criteria.h"

#include <string>

#include "database/database_view.h"
#include "database/name_lookup.h"
#include "dates/typed_date.h"
#include "search/field_editor.h"
#include "search/search_form.h"
#include "ui/console.h"
#include "ui/screen_colours.h"
#include "ui/wait_key.h"

namespace {

// Lets the user fill in the search form one field at a time and turns each text into the value
// that records are compared with. A table indexed by SearchField drives it all: it gives each
// field its place on the screen, its neighbours and the member of SearchCriteria it sets. The main
// loop edits a field, has its text checked and converted, and only then moves on or starts the
// search. The texts stay in the criteria, so a field visited again shows what was typed before.
// The table's rows must keep the order of the enum.
enum FieldKind : int16_t { KindName, KindSex, KindDate };

// Where a field stands, how long it may be, where Up and Down lead, and
// which criterion it sets.
struct FieldLayout {
  int16_t row;
  int16_t column;
  int16_t maxLength;
  // Decides how the text is converted and which of the two member pointers below may be used.
  FieldKind kind;
  SearchField up;
  SearchField down;
  // Null unless the kind is KindName.
  NameRef SearchCriteria::*nameCriterion;
  // Null unless the kind is KindDate; a sex field has neither pointer and sets `sex` directly.
  PafDate SearchCriteria::*dateCriterion;
};

using C = SearchCriteria;

// Indexed by SearchField.
constexpr FieldLayout kFields[kSearchFieldCount] = {
    {3, 10, 17, KindName, FieldBurialPlace3, FieldGiven2, &C::surname, nullptr},
    {3, 36, 17, KindName, FieldBurialPlace4, FieldGiven3, &C::given1, nullptr},
    {3, 59, 1, KindSex, FieldBurialPlace4, FieldTitle, nullptr, nullptr},
    {4, 9, 17, KindName, FieldSurname, FieldBirthDate, &C::given2, nullptr},
    {4, 36, 17, KindName, FieldGiven1, FieldBirthDate, &C::given3, nullptr},
    {4, 61, 17, KindName, FieldSex, FieldBirthDate, &C::title, nullptr},
    {6, 13, 17, KindDate, FieldGiven2, FieldBirthPlace1, nullptr,
     &C::birthDate},
    {7, 9, 17, KindName, FieldBirthDate, FieldBirthPlace3, &C::birthPlace1,
     nullptr},
    {7, 44, 17, KindName, FieldBirthDate, FieldBirthPlace4, &C::birthPlace2,
     nullptr},
    {8, 9, 17, KindName, FieldBirthPlace1, FieldChristeningDate,
     &C::birthPlace3, nullptr},
    {8, 44, 17, KindName, FieldBirthPlace2, FieldChristeningDate,
     &C::birthPlace4, nullptr},
    {10, 19, 17, KindDate, FieldBirthPlace3, FieldChristeningPlace1, nullptr,
     &C::christeningDate},
    {11, 9, 17, KindName, FieldChristeningDate, FieldChristeningPlace3,
     &C::christeningPlace1, nullptr},
    {11, 44, 17, KindName, FieldChristeningDate, FieldChristeningPlace4,
     &C::christeningPlace2, nullptr},
    {12, 9, 17, KindName, FieldChristeningPlace1, FieldDeathDate,
     &C::christeningPlace3, nullptr},
    {12, 44, 17, KindName, FieldChristeningPlace2, FieldDeathDate,
     &C::christeningPlace4, nullptr},
    {14, 13, 17, KindDate, FieldChristeningPlace3, FieldDeathPlace1, nullptr,
     &C::deathDate},
    {15, 9, 17, KindName, FieldDeathDate, FieldDeathPlace3, &C::deathPlace1,
     nullptr},
    {15, 44, 17, KindName, FieldDeathDate, FieldDeathPlace4, &C::deathPlace2,
     nullptr},
    {16, 9, 17, KindName, FieldDeathPlace1, FieldBurialDate, &C::deathPlace3,
     nullptr},
    {16, 44, 17, KindName, FieldDeathPlace2, FieldBurialDate, &C::deathPlace4,
     nullptr},
    {18, 14, 17, KindDate, FieldDeathPlace3, FieldBurialPlace1, nullptr,
     &C::burialDate},
    {19, 9, 17, KindName, FieldBurialDate, FieldBurialPlace3, &C::burialPlace1,
     nullptr},
    {19, 44, 17, KindName, FieldBurialDate, FieldBurialPlace4, &C::burialPlace2,
     nullptr},
    {20, 9, 17, KindName, FieldBurialPlace1, FieldSurname, &C::burialPlace3,
     nullptr},
    {20, 44, 17, KindName, FieldBurialPlace2, FieldSurname, &C::burialPlace4,
     nullptr},
};

constexpr int kMessageRow = 23;
constexpr int kLegendRow = 25;
// Wide enough to blank the 19 characters of the question below.
constexpr int kMessageWidth = 60;

void DrawFormWithLegend(const ScreenColours& colours) {
  SetColours(colours.normalFore, colours.normalBack);
  DrawSearchForm();
  SetColours(colours.alertFore, colours.alertBack);
  MoveCursor(kLegendRow, 1);
  WriteText("F1 - Search");
  MoveCursor(kLegendRow, 15);
  WriteText("F2 - Quit");
  // Left in the normal colours, so that what follows is not written in those of the legend.
  SetColours(colours.normalFore, colours.normalBack);
}

// True when the user confirms giving up; otherwise the question is cleared.
bool QuitConfirmed() {
  // Any key other than Y or N, in either case, just asks again.
  for (;;) {
    MoveCursor(kMessageRow, 1);
    WriteText("Are you sure? (Y/N)");
    const KeyCode key = WaitKey();
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') break;
  }
  MoveCursor(kMessageRow, 1);
  WriteText(std::string(kMessageWidth, ' '));
  return false;
}

// Both letter tests cover ASCII only, so an accented character counts as no letter at all.
bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The field's text is turned to upper case; then M, F, empty or one
// character that is not a letter is accepted.
bool TakeSexCriterion(std::string& sex, SearchCriteria& criteria) {
  // `sex` refers to the field's own text, so the form keeps the capital letter too.
  for (char& c : sex) {
    if (IsSmallLetter(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  // "X" and "D" are refused, while "?" passes and then matches only a record with that very byte.
  // An empty text passes and sets no criterion.
  const bool refused =
      sex.size() == 1 && IsCapitalLetter(sex[0]) && sex != "M" && sex != "F";
  if (refused) return false;
  criteria.sex = sex;
  return true;
}

// Derives the criterion of the field just left from its text; false when
// the text is refused and the field must be edited again.
bool TakeCriterion(DatabaseView& view, SearchField field,
                   SearchCriteria& criteria) {
  const FieldLayout& layout = kFields[field];
  std::string& text = criteria.texts[field];
  switch (layout.kind) {
    case KindName: {
      // An empty text skips the lookup and clears the criterion. A name that is not found also
      // gives 0, which would mean no criterion, so the return below refuses it instead of letting
      // the search ignore what was typed.
      NameRef nameRef = text.empty() ? 0 : FindName(view, text);
      criteria.*layout.nameCriterion = nameRef;
      return text.empty() || nameRef != 0;
    }
    case KindDate:
      // A date is never refused here; emptying the field removes the criterion.
      criteria.*layout.dateCriterion =
          text.empty() ? PafDate{} : EncodeTypedDate(text);
      return true;
    case KindSex:
      return TakeSexCriterion(text, criteria);
  }
  return true;
}

// Previous and next wrap round the form. Adding 25 rather than subtracting 1 keeps the sum from
// going negative: from field 0 it gives 25 % 26 = 25, the last field, and from there next gives 26
// % 26 = 0.
SearchField FieldAfter(SearchField field, FieldExit fieldExit) {
  switch (fieldExit) {
    case ExitUp:
      return kFields[field].up;
    case ExitDown:
      return kFields[field].down;
    case ExitPrevious:
      return static_cast<SearchField>((field + kSearchFieldCount - 1) %
                                      kSearchFieldCount);
    // Only ExitNext is left to arrive here, as the caller deals with searching and quitting first.
    default:
      return static_cast<SearchField>((field + 1) % kSearchFieldCount);
  }
}

}  // namespace

CriteriaEnd EnterSearchCriteria(DatabaseView& view,
                                SearchCriteria& criteria, int normalFore,
                                int normalBack, int alertFore, int alertBack) {
  // Clears the texts as well, so each dialogue starts with an empty form.
  criteria = SearchCriteria{};
  DrawFormWithLegend({static_cast<int16_t>(normalFore),
                      static_cast<int16_t>(normalBack),
                      static_cast<int16_t>(alertFore),
                      static_cast<int16_t>(alertBack)});
  SearchField field = FieldSurname;
  for (;;) {
    const FieldLayout& layout = kFields[field];
    MoveCursor(layout.row, layout.column);
    FieldExit fieldExit = ExitNext;
    EditField(criteria.texts[field], fieldExit, layout.maxLength);
    // Tested before the text is converted, so a name that cannot be found does not keep the user
    // from quitting.
    if (fieldExit == ExitQuit) {
      if (QuitConfirmed()) return CriteriaQuit;
      // After a No the dialogue resumes at the first field with all texts kept; the field just
      // left has not been converted.
      field = FieldSurname;
      continue;
    }
    // Must come before the test for F1: a refused text brings the same field back, so a search
    // never starts with a criterion missing for it.
    if (!TakeCriterion(view, field, criteria)) continue;
    if (fieldExit == ExitSearch) return CriteriaSearch;
    field = FieldAfter(field, fieldExit);
  }
}
