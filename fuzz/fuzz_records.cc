// The record readers, the header counts and the name lookup on arbitrary
// file contents.
#include <cstddef>
#include <cstdint>

#include "database/individual_scan.h"
#include "database/name_lookup.h"
#include "database/records.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"NAME2.DAT", "INDIV2.DAT",
                                       "MARR2.DAT"};
  FuzzPlatform platform;
  SplitIntoFiles(data, size, kNames, 3, platform.files);
  bool endedNormally = false;
  try {
    int32_t individuals = ReadRecordCount(kFuzzDir, kIndividualFileName);
    int32_t marriages = ReadRecordCount(kFuzzDir, kMarriageFileName);
    IndividualRecord individual;
    MarriageRecord marriage;
    IndividualScan scan;
    BeginIndividualScan(scan, kFuzzDir);
    for (int32_t rin = 0; rin <= individuals && rin < 300; ++rin) {
      ReadScannedIndividual(scan, rin, individual);
      ReadNameText(kFuzzDir, individual.surname);
      ReadNameText(kFuzzDir, individual.given1);
    }
    EndIndividualScan(scan);
    for (int32_t ref = 0; ref <= marriages && ref < 300; ++ref) {
      ReadMarriage(kFuzzDir, static_cast<MarriageRef>(ref), marriage);
    }
    for (const char* name : {"SMITH", "a", "\x82lise", "ZZZZZZZZZZZZZZZZZ"}) {
      FindName(kFuzzDir, name);
    }
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
