// SPDX-License-Identifier: MIT
// The unit tests' entry point: every test runs with the shell's run-time
// error handler installed, as the program does; a test that wants another
// handler installs its own and puts this one back.
#include <gtest/gtest.h>

#include "shell/error_handler.h"

int main(int argc, char** argv) {
  InstallShellErrorHandler();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
