// SPDX-License-Identifier: MIT
// What the user knows of the individual sought: the 26 fields of the search
// form with their texts and the criteria taken from them, and the dialogue
// that fills them in.
#ifndef LINDEN_SEARCH_SEARCH_CRITERIA_H_
#define LINDEN_SEARCH_SEARCH_CRITERIA_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"

struct DatabaseView;

// How the field editor was left.
enum FieldExit : int16_t {
  ExitNext = 0,       // Enter or Tab
  ExitUp = 1,         // Up arrow
  ExitDown = -1,      // Down arrow
  ExitPrevious = -2,  // Shift-Tab
  ExitSearch = 100,   // F1
  ExitQuit = -100,    // F2
};

// The fields of the form in the order of Enter and Tab.
enum SearchField : int16_t {
  FieldSurname,
  FieldGiven1,
  FieldSex,
  FieldGiven2,
  FieldGiven3,
  FieldTitle,
  FieldBirthDate,
  FieldBirthPlace1,
  FieldBirthPlace2,
  FieldBirthPlace3,
  FieldBirthPlace4,
  FieldChristeningDate,
  FieldChristeningPlace1,
  FieldChristeningPlace2,
  FieldChristeningPlace3,
  FieldChristeningPlace4,
  FieldDeathDate,
  FieldDeathPlace1,
  FieldDeathPlace2,
  FieldDeathPlace3,
  FieldDeathPlace4,
  FieldBurialDate,
  FieldBurialPlace1,
  FieldBurialPlace2,
  FieldBurialPlace3,
  FieldBurialPlace4,
};
constexpr int kSearchFieldCount = 26;

// Each criterion has the name of the individual's field it is compared
// with. A NameRef of 0, an empty sex and a date of four zero bytes set no
// criterion.
struct SearchCriteria {
  // The text of each field as last typed, indexed by SearchField.
  std::array<std::string, kSearchFieldCount> texts;
  NameRef surname = 0;
  NameRef given1 = 0;
  NameRef given2 = 0;
  NameRef given3 = 0;
  NameRef title = 0;
  std::string sex;  // at most one character, upper case
  PafDate birthDate{};
  NameRef birthPlace1 = 0;
  NameRef birthPlace2 = 0;
  NameRef birthPlace3 = 0;
  NameRef birthPlace4 = 0;
  PafDate christeningDate{};
  NameRef christeningPlace1 = 0;
  NameRef christeningPlace2 = 0;
  NameRef christeningPlace3 = 0;
  NameRef christeningPlace4 = 0;
  PafDate deathDate{};
  NameRef deathPlace1 = 0;
  NameRef deathPlace2 = 0;
  NameRef deathPlace3 = 0;
  NameRef deathPlace4 = 0;
  PafDate burialDate{};
  NameRef burialPlace1 = 0;
  NameRef burialPlace2 = 0;
  NameRef burialPlace3 = 0;
  NameRef burialPlace4 = 0;
};

enum CriteriaEnd : int16_t {
  CriteriaSearch = 0,  // F1 on a field whose criterion was accepted
  CriteriaQuit = -1,   // F2 and Y to "Are you sure? (Y/N)"
};

// Clears `criteria`, draws the form with its key legend and lets the user
// fill it in. Names and places are looked up in NAME2.DAT and dates encoded
// as each field is left, read through `view`; a field that is refused is
// edited again.
CriteriaEnd EnterSearchCriteria(DatabaseView& view,
                                SearchCriteria& criteria, int normalFore,
                                int normalBack, int alertFore, int alertBack);

#endif  // LINDEN_SEARCH_SEARCH_CRITERIA_H_
