// SPDX-License-Identifier: MIT
// The RIN batch file on arbitrary bytes: reading ends, and every field
// read moves on through the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/rin_batch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform platform;
  platform.files.files["INPUT.RIN"] =
      std::string(reinterpret_cast<const char*>(data), size);
  bool endedNormally = false;
  try {
    RinBatchFile batch;
    OpenRinBatchFile("C:\\FUZZ\\INPUT.RIN", batch);
    int32_t rin = 0;
    size_t fields = 0;
    while (NextRin(batch, rin)) {
      if (++fields > size + 1) std::abort();  // no progress: a hang
    }
    CloseRinBatchFile(batch);
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
