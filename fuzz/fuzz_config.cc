// SPDX-License-Identifier: MIT
// LINDEN.CFG loading on arbitrary bytes: every field ends within what it
// can hold, and the file written back loads to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/run_settings.h"
#include "shell/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunSettings settings;
  ApplyConfigText(
      std::string_view(reinterpret_cast<const char*>(data), size), settings);
  if (settings.compressOnCount < 0 || settings.compressOnCount > 5 ||
      settings.compressOffCount < 0 || settings.compressOffCount > 5) {
    std::abort();
  }
  RunSettings reloaded;
  ApplyConfigText(FormatConfigFile(settings), reloaded);
  if (FormatConfigFile(reloaded) != FormatConfigFile(settings)) std::abort();
  return 0;
}
