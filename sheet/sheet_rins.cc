// SPDX-License-Identifier: MIT
#include "sheet/sheet_rins.h"

#include <ostream>

#include "sheet/sheet_options.h"

// Refuses a RIN at the first test it fails, range before deletion, so it gets at most one line on
// `err`; with a `count` of 0 every RIN is out of range.
bool CheckSheetRin(int32_t rin, int32_t count,
                   const std::function<bool(int32_t rin)>& isDeleted,
                   std::ostream& err) {
  if (rin < 1 || rin > count) {
    err << kSheetProgram << ": RIN " << rin << " is out of range (the "
        << "database holds RINs 1 to " << count << ")\n";
    return false;
  }
  if (isDeleted(rin)) {
    err << kSheetProgram << ": RIN " << rin << " is a deleted record\n";
    return false;
  }
  return true;
}
