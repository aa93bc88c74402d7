// SPDX-License-Identifier: MIT
#include "tests/kit/pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/kit/test_support.h"

namespace {

// Runs the poppler command-line tools on a PDF held in memory and takes their output apart.
// ToolOutput writes the document into a temporary directory that lasts until the output has been
// read. A tool's exit status and error messages are dropped, so callers ask HavePdfTools first to
// tell a missing tool from an empty result. PagesOf and Squeezed need no tool and work on text
// from elsewhere as well.
bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  return output;
}

// The tool's output on the document, which it reads from a file.
std::string ToolOutput(std::string_view pdf, const std::string& tool) {
  TempDirectory temp;
  const std::string file = temp.File("job.pdf");
  WriteHostFile(file, pdf);
  // pdftotext writes to a file beside its input unless "-" names standard output. The other tools
  // print there by themselves.
  return OutputOf(tool + " '" + file + "'" +
                  (tool.rfind("pdftotext", 0) == 0 ? " -" : "") +
                  " 2>/dev/null");
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    // For the last part `end` is npos, and the huge count makes substr stop at the end of the
    // text. "a\n" gives "a" and "".
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> PageLines(const std::string& page) {
  std::vector<std::string> lines = Split(page, '\n');
  for (std::string& line : lines) {
    // On a line of blanks only, npos + 1 wraps to 0 and the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  // Only lines with text count: indents of 4 and 6 become 0 and 2.
  size_t indent = std::string::npos;
  for (const std::string& line : lines) {
    if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
  }
  for (std::string& line : lines) {
    if (!line.empty()) line.erase(0, indent);
  }
  return lines;
}

}  // namespace

bool HavePdfTools() { return HaveTool("pdftotext") && HaveTool("pdfinfo"); }

std::string PdfText(std::string_view pdf, const std::string& options) {
  return ToolOutput(pdf, "pdftotext " + options);
}

std::string PdfInfo(std::string_view pdf) { return ToolOutput(pdf, "pdfinfo"); }

std::string PdfFonts(std::string_view pdf) {
  return HaveTool("pdffonts") ? ToolOutput(pdf, "pdffonts") : std::string();
}

int PdfPageCount(std::string_view pdf) {
  const std::string info = PdfInfo(pdf);
  constexpr std::string_view kKey = "\nPages:";
  // The newline put in front lets the key match on the first line too, yet only at a line's start.
  size_t at = ("\n" + info).find(kKey);
  if (at == std::string::npos) return -1;
  // `at` counts in the string with the extra newline, hence the - 1. With "Pages: 3" first, 0 + 7
  // - 1 = 6 is just past the colon.
  return std::atoi(info.c_str() + at + kKey.size() - 1);
}

TextPages PagesOf(const std::string& text) {
  TextPages pages;
  for (const std::string& page : Split(text, '\f')) {
    pages.push_back(PageLines(page));
  }
  // pdftotext ends each page with a form feed, so "a\fb\f" splits into three parts for two pages.
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

std::string Squeezed(std::string_view line) {
  std::string squeezed;
  for (char c : line) {
    // At most one blank can remain at the end, so a single pop_back below is enough.
    if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
    squeezed.push_back(c);
  }
  if (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
  return squeezed;
}
