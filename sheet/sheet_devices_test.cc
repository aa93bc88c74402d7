#include "sheet/sheet_devices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SheetDevicesTest, OnlyTheWorksheetsOwnLineEndsStayControlBytes) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"Z\x81rich\r\n", "Zürich\r\n"},
      {"\f\r\nNext", "\f\r\nNext"},
      // Bytes of the database: an escape sequence, a lone LF, CR and FF.
      {"A\x1b[2J\r\n", "A←[2J\r\n"},
      {"Bern\nCity\rX\fY\r\n", "Bern◙City♪X♀Y\r\n"},
      {"end\r", "end♪"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SheetBytesToUtf8(c.bytes), c.utf8) << c.bytes;
  }
}

}  // namespace
