// SPDX-License-Identifier: MIT
// Linden's CSV: RFC 4180 fields, and text fields guarded so that a
// spreadsheet shows them as text and never runs them as a formula. A text
// field that begins with = + - @, a tab, a carriage return or an
// apostrophe is written with one apostrophe in front; a reader of Linden's
// CSV takes one leading apostrophe off again (UnguardCsvText), so every
// text comes back as it was written.
#ifndef LINDEN_SHEET_GAPS_CSV_H_
#define LINDEN_SHEET_GAPS_CSV_H_

#include <string>
#include <string_view>
#include <vector>

// True when the text begins with one of the characters above.
bool CsvTextNeedsGuard(std::string_view text);
// The text with the apostrophe in front when it needs one.
void AppendGuardedCsvText(std::string& out, std::string_view text);
// The text a guarded field stands for: one leading apostrophe taken off.
std::string_view UnguardCsvText(std::string_view field);

// True when a field of this text must be quoted: it holds a comma, a
// quote, a CR or an LF.
bool CsvTextNeedsQuotes(std::string_view text);
// One field, quoted when it must be.
void AppendCsvField(std::string& out, std::string_view text);
std::string CsvField(std::string_view text);

// The fields of one row (without its line end), quotes taken off; false
// for a row that is not RFC 4180 (a quote inside an unquoted field, an
// unended quote).
bool ReadCsvRow(std::string_view row, std::vector<std::string>& fields);

#endif  // LINDEN_SHEET_GAPS_CSV_H_
