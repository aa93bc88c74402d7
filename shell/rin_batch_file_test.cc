// SPDX-License-Identifier: MIT
#include "shell/rin_batch_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/test_support.h"

namespace {

// Each test hands its bytes to ReadAll, which writes them as INPUT.RIN in a fresh directory and
// takes the file through open, next and close in that order.
class RinBatchFileTest : public ::testing::Test {
 protected:
  std::vector<int32_t> ReadAll(const std::string& bytes) {
    WriteHostFile(directory.File("INPUT.RIN"), bytes);
    RinBatchFile batch;
    OpenRinBatchFile(directory.path() + "\\INPUT.RIN", batch);
    std::vector<int32_t> rins;
    // No case expects -99, so a first NextRin that returned true without setting `rin` would show
    // in the result.
    int32_t rin = -99;
    while (NextRin(batch, rin)) rins.push_back(rin);
    CloseRinBatchFile(batch);
    return rins;
  }

  HeadlessPlatform platform;
  TempDirectory directory;
};

using Rins = std::vector<int32_t>;

TEST_F(RinBatchFileTest, RinsAreSeparatedByLineEndsCommasOrBlanks) {
  struct Case {
    std::string bytes;
    Rins rins;
  };
  // Blanks around a comma belong to that one separator: "12 , 15" gives two fields and no 0
  // between them, and blank lines at the end give no field.
  const Case cases[] = {
      {"12\r\n15\r\n20\r\n", {12, 15, 20}},
      {"12\r\n15\r\n20", {12, 15, 20}},
      {"12,15,20", {12, 15, 20}},
      {"12 15  20", {12, 15, 20}},
      {"12\n15\r20", {12, 15, 20}},
      {"  12 , 15 ,20  \r\n\r\n", {12, 15, 20}},
      {"7,7\r\n7", {7, 7, 7}},
      {"", {}},
      {" \r\n \r\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.rins) << "\"" << c.bytes << "\"";
  }
}

TEST_F(RinBatchFileTest, EmptyFieldsAndWordsGiveZero) {
  struct Case {
    std::string bytes;
    Rins rins;
  };
  // A tab does not separate, so "1\t2" is one field that is no number and gives 0. Too large a
  // number is held at 1000000000 and does not wrap. The last case needs its length of 7 because
  // the bytes include a zero, which would otherwise end the string.
  const Case cases[] = {
      {"12,,15", {12, 0, 15}},
      {",5", {0, 5}},
      {"3,\r\n,4", {3, 0, 4}},
      {"abc 5", {0, 5}},
      {"12a,-3,+4", {0, -3, 4}},
      {"99999999999999 2", {1000000000, 2}},
      {std::string(40, '0') + "1 2", {0, 2}},
      {std::string("1\t2,\x00,3", 7), {0, 0, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.rins) << "\"" << c.bytes << "\"";
  }
}

TEST_F(RinBatchFileTest, EndOfTextMarkEndsTheFile) {
  // The literal is in two pieces because a hex escape takes every hex digit after it, so "\x1a3"
  // would be read as one larger code.
  EXPECT_EQ(ReadAll("1,2\x1a"
                    "3,4"),
            (Rins{1, 2}));
}

TEST_F(RinBatchFileTest, LongFilesAreReadAcrossChunks) {
  std::string bytes;
  Rins expected;
  for (int rin = 1; rin <= 3000; ++rin) {
    // Every third RIN is followed by a line end, the others by a comma. With the digits that makes
    // 14893 bytes.
    bytes += std::to_string(rin) + (rin % 3 ? "," : "\r\n");
    expected.push_back(rin);
  }
  EXPECT_EQ(ReadAll(bytes), expected);
}

}  // namespace
