// SPDX-License-Identifier: MIT
#include "search/search_form.h"

#include <string>

#include "ui/console.h"

namespace {

// Holds the fixed text of the form and writes it from the top of a cleared screen, one line for
// each row.
const std::string kDoubleRule(79, '=');
// Both rules must stay above kFormRows, which copies them at start-up, when the objects here are
// initialised in order of definition.
const std::string kSingleRule(79, '-');
// The second label starts at column 36 and ends at 42.
constexpr const char* kPlaceRow12 =
    "Place1:                            Place2:";
constexpr const char* kPlaceRow34 =
    "Place3:                            Place4:";

// Rows 1-21 of the form, top to bottom.
const std::string kFormRows[] = {
    std::string(30, ' ') + "Individual Search",
    kDoubleRule,
    "Surname:                   Given1:                   Sex:",
    "Given2:                    Given3:                   Title:",
    kSingleRule,
    "Birth date:",
    kPlaceRow12,
    kPlaceRow34,
    kSingleRule,
    "Christening date:",
    kPlaceRow12,
    kPlaceRow34,
    kSingleRule,
    "Death date:",
    kPlaceRow12,
    kPlaceRow34,
    kSingleRule,
    "Burial date:",
    kPlaceRow12,
    kPlaceRow34,
    kDoubleRule,
};

}  // namespace

void DrawSearchForm() {
  ClearScreen();
  for (const std::string& row : kFormRows) WriteLine(row);
}
