// SPDX-License-Identifier: MIT
// linden-import FILE.ged DIR: a GEDCOM file as a new PAF database.
#ifndef LINDEN_GEDCOM_IMPORT_COMMAND_H_
#define LINDEN_GEDCOM_IMPORT_COMMAND_H_

#include <iosfwd>
#include <string>
#include <vector>

// Runs the command on its arguments (without the program name). The report
// goes to `out`, failures to `err`, and a progress line too when
// `errIsTerminal` (unless --quiet). Returns the exit status: 0 when the
// database was written (and for --help and --version), 1 when it was not,
// 2 for a usage error.
int RunImport(const std::vector<std::string>& arguments, std::ostream& out,
              std::ostream& err, bool errIsTerminal = false);

#endif  // LINDEN_GEDCOM_IMPORT_COMMAND_H_
