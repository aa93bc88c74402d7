// SPDX-License-Identifier: MIT
// The research plan of an arbitrary database (INDIV2.DAT, MARR2.DAT and
// NAME2.DAT from the input), as text and as CSV. The first input byte
// chooses rings to lay through the whole database before the run: every
// individual's next sibling the next RIN (the last pointing back to the
// first), and every marriage's next marriages of both spouses the next
// MarriageRef, so that every walk meets a ring as long as the database.
// The plan must end, never read outside the records, and every line it
// writes must be UTF-8 without control bytes but its line ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "database/records.h"
#include "fuzz/fuzz_support.h"
#include "platform/run_time_error.h"
#include "sheet/gaps_report.h"
#include "sheet/sheet_stop.h"

namespace {

void SiblingRing(std::string& file) {
  const int64_t records = static_cast<int64_t>(file.size()) /
                          kIndividualRecordSize;
  for (int64_t rin = 1; rin < records; ++rin) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(file.data()) +
                     RecordOffset(rin, kIndividualRecordSize);
    IndividualRecord individual;
    DecodeIndividual(bytes, individual);
    individual.nextSibling =
        static_cast<StoredRin>(rin + 1 < records ? rin + 1 : 1);
    EncodeIndividual(individual, bytes);
  }
}

void MarriageRing(std::string& file) {
  const int64_t records = static_cast<int64_t>(file.size()) /
                          kMarriageRecordSize;
  for (int64_t ref = 1; ref < records; ++ref) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(file.data()) +
                     RecordOffset(ref, kMarriageRecordSize);
    MarriageRecord marriage;
    DecodeMarriage(bytes, marriage);
    const auto next = static_cast<MarriageRef>(ref + 1 < records ? ref + 1 : 1);
    marriage.husbandNextMarriage = next;
    marriage.wifeNextMarriage = next;
    EncodeMarriage(marriage, bytes);
  }
}

// Aborts on a byte below 32 other than LF and CR (the CSV's line ends),
// and on a sequence that is not UTF-8.
void CheckText(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x20 && c != '\n' && c != '\r') {
      std::fprintf(stderr, "control byte %d in the plan\n", c);
      std::abort();
    }
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (c >= 0x80 && (c < 0xC2 || i + length > text.size())) std::abort();
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) std::abort();
    }
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"INDIV2.DAT", "MARR2.DAT",
                                       "NAME2.DAT"};
  FuzzPlatform platform;
  SplitIntoFiles(data + 1, size - 1, kNames, 3, platform.files);
  if ((data[0] & 1) != 0) SiblingRing(platform.files.files["INDIV2.DAT"]);
  if ((data[0] & 2) != 0) MarriageRing(platform.files.files["MARR2.DAT"]);
  RunTimeErrorHook previous = InstallRunTimeErrorHook(StopSheet);
  GapsRequest request;
  request.databaseDir = kFuzzDir;
  request.all = (data[0] & 4) == 0;
  if (!request.all) {
    for (int32_t rin = 0; rin <= 40; ++rin) request.rins.push_back(rin);
  }
  for (bool csv : {false, true}) {
    request.csv = csv;
    std::string plan;
    std::ostringstream err;
    GapsEnd end;
    WriteGapsPlan(
        request,
        [&plan](std::string_view block) {
          plan += block;
          return true;
        },
        err, end);
    if (end.writeFailed) std::abort();
    CheckText(plan);
  }
  InstallRunTimeErrorHook(previous);
  CheckFilesUntouched(platform.files, true);
  return 0;
}
