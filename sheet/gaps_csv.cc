// SPDX-License-Identifier: MIT
#include "sheet/gaps_csv.h"

// The first characters a spreadsheet reads as the start of a formula (and
// the tab and CR that some put before one), and the guard itself.
bool CsvTextNeedsGuard(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    // Without this case 't Hooft would be written as it is and lose its own apostrophe in
    // UnguardCsvText.
    case '\'':
      return true;
    default:
      return false;
  }
}

bool CsvTextNeedsQuotes(std::string_view text) {
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// Guard first and quote afterwards with AppendCsvField, so that the apostrophe ends up inside the
// quotes.
void AppendGuardedCsvText(std::string& out, std::string_view text) {
  if (CsvTextNeedsGuard(text)) out += '\'';
  out += text;
}

std::string_view UnguardCsvText(std::string_view field) {
  if (!field.empty() && field.front() == '\'') field.remove_prefix(1);
  return field;
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (!CsvTextNeedsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view text) {
  std::string field;
  AppendCsvField(field, text);
  return field;
}

bool ReadCsvRow(std::string_view row, std::vector<std::string>& fields) {
  // On failure the fields read before the bad one remain in the vector.
  fields.clear();
  size_t at = 0;
  while (true) {
    std::string field;
    if (at < row.size() && row[at] == '"') {
      ++at;
      while (true) {
        if (at >= row.size()) return false;
        if (row[at] == '"') {
          // A doubled quote stands for one quote in the text; a single one ends the field.
          if (at + 1 < row.size() && row[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += row[at++];
      }
      // After the closing quote only a comma or the end of the row may follow.
      if (at < row.size() && row[at] != ',') return false;
    } else {
      while (at < row.size() && row[at] != ',') {
        if (row[at] == '"') return false;
        field += row[at++];
      }
    }
    fields.push_back(std::move(field));
    // The end is tested before the comma is skipped, so "a," goes round once more and yields a
    // second, empty field. An empty row yields one empty field.
    if (at >= row.size()) return true;
    ++at;  // the comma
  }
}
