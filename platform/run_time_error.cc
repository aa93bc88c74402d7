// SPDX-License-Identifier: MIT
#include "platform/run_time_error.h"

#include <cstdlib>

namespace {
// Keeps the single handler pointer that errors go through; installing returns the old one, so a
// caller can put it back.
RunTimeErrorHook installedHook = nullptr;
}  // namespace

RunTimeErrorHook InstallRunTimeErrorHook(RunTimeErrorHook hook) {
  RunTimeErrorHook previous = installedHook;
  installedHook = hook;
  return previous;
}

void HandleRunTimeError(int16_t number) {
  if (installedHook == nullptr) std::abort();
  installedHook(number);
}
