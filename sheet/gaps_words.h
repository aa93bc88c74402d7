// SPDX-License-Identifier: MIT
// The words of the research plan, made from its records as it is written:
// names, facts, reasons, places and where they came from. Each appends
// code page 437 text to a buffer that the writer reuses, so writing the
// plan makes no string of its own per fact.
#ifndef LINDEN_SHEET_GAPS_WORDS_H_
#define LINDEN_SHEET_GAPS_WORDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/gaps_database.h"
#include "sheet/gaps_plan.h"

// A number in decimal, with its minus sign.
void AppendNumber(std::string& out, int64_t number);
// The given names, the surname in capitals and the title, single blanks
// between; "(no name)" when there is none.
void AppendFullName(std::string& out, GapsDatabase& database, int32_t rin);
// "birth date", "marriage place parts 2 and 4", "parents (end of line)".
void AppendWhat(std::string& out, const GapsFact& fact);
// "child born 1850: a mother 14 to 50 years before", "birth BEF 1830".
void AppendReason(std::string& out, const GapsBound& bound);
// The reasons joined by "; "; for a conflict the two that disagree, each
// with the bound it sets; "no known date to go by" when there are none.
void AppendReasons(std::string& out, const GapsEstimate& estimate);
// The known parts, joined by ", ".
void AppendPlace(std::string& out, GapsDatabase& database,
                 const GapsPlace& place);
// "birth place of the first child"; nothing for none.
void AppendPlaceSource(std::string& out, GapsPlaceSource source);
// "1850", "1800-1834", "by 1836", "from 1800", "years unknown".
void AppendRange(std::string& out, const YearRange& range);

// The fact in words, as the tests and the fuzz target look at it.
struct GapsFactText {
  int32_t rin = 0;
  std::string name;
  std::string what;  // "birth date"
  std::string with;  // "Mary JONES (RIN 2)", or ""
  int32_t mrin = 0;
  struct {
    YearRange range;
    std::vector<std::string> reasons;
  } estimate;
  std::string place;
  std::string placeSource;
};
GapsFactText DescribeGapsFact(GapsDatabase& database, const GapsPlan& plan,
                              const GapsFact& fact);

#endif  // LINDEN_SHEET_GAPS_WORDS_H_
