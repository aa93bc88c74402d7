// SPDX-License-Identifier: MIT
// The RINs asked for on linden-sheet's command line, checked one way for
// the worksheets and the research plan: a RIN outside the database or a
// deleted record is told on standard error and left out, and the run then
// ends with status 1.
#ifndef LINDEN_SHEET_SHEET_RINS_H_
#define LINDEN_SHEET_SHEET_RINS_H_

#include <cstdint>
#include <functional>
#include <iosfwd>

// True when the worksheet or plan of `rin` is made; else tells why not on
// `err` ("linden-sheet: RIN 9 is out of range (the database holds RINs 1
// to 5)", "linden-sheet: RIN 2 is a deleted record"). `isDeleted` is asked
// only for a RIN from 1 to `count`.
bool CheckSheetRin(int32_t rin, int32_t count,
                   const std::function<bool(int32_t rin)>& isDeleted,
                   std::ostream& err);

#endif  // LINDEN_SHEET_SHEET_RINS_H_
