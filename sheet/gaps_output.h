// SPDX-License-Identifier: MIT
// The research plan's output as it is made: blocks of 64 KiB of UTF-8
// handed to the writer, code page 437 text turned into glyphs a run at a
// time, CSV fields guarded and quoted; and the pieces both forms share.
#ifndef LINDEN_SHEET_GAPS_OUTPUT_H_
#define LINDEN_SHEET_GAPS_OUTPUT_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "sheet/gaps_csv.h"
#include "sheet/gaps_database.h"
#include "sheet/gaps_plan.h"
#include "sheet/gaps_report.h"
#include "sheet/gaps_words.h"

constexpr size_t kGapsBlockBytes = 64 * 1024;

// The bytes that are their own glyphs in UTF-8 (printable ASCII), but the
// quote, which CSV doubles.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"';
  return plain;
}();


// The output, handed to the writer in blocks of 64 KiB.
struct GapsOutput {
  const GapsWriter& write;
  std::string block;
  bool failed = false;

  explicit GapsOutput(const GapsWriter& writer) : write(writer) {
    block.reserve(kGapsBlockBytes + 4096);
  }
  void Flush() {
    if (!failed && !block.empty() && !write(block)) failed = true;
    block.clear();
  }
  void Spill() {
    if (block.size() >= kGapsBlockBytes) Flush();
  }
  // Code page 437 text as UTF-8: the printable ASCII bytes are their own
  // glyphs.
  void PutCp437(std::string_view text) { PutRuns(text, false); }
  // One CSV field of code page 437 text, as AppendCsvField writes the
  // guarded UTF-8 text: the glyphs of the bytes that need them (CR and LF
  // among them) are no commas, quotes or line ends, and the guard's
  // characters are ASCII, their own glyphs.
  void PutCsvText(std::string_view text) {
    const bool quoted =
        std::memchr(text.data(), ',', text.size()) != nullptr ||
        std::memchr(text.data(), '"', text.size()) != nullptr;
    if (quoted) block += '"';
    if (CsvTextNeedsGuard(text) && text.front() != '\t' &&
        text.front() != '\r') {
      block += '\'';
    }
    if (quoted) {
      PutRuns(text, true);
      block += '"';
    } else {
      PutRuns(text, false);
    }
  }
  // The text as UTF-8, runs of printable ASCII copied whole; with
  // `doubleQuotes` a quote is written twice.
  void PutRuns(std::string_view text, bool doubleQuotes) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
      const char* run = at;
      while (at < end && kPlainByte[static_cast<uint8_t>(*at)]) ++at;
      block.append(run, static_cast<size_t>(at - run));
      if (at == end) break;
      if (*at == '"') {
        block += doubleQuotes ? "\"\"" : "\"";
      } else {
        AppendUtf8Text(block, std::string_view(at, 1));
      }
      ++at;
    }
  }
  // A line of code page 437 text and its LF.
  void PutLine(std::string_view text) {
    PutCp437(text);
    block += '\n';
  }
};

// The full names of the individuals, each made once, at its first use, in
// one pool (names are at most 5 x 17 bytes and 4 blanks).
struct GapsNameCache {
  std::vector<uint32_t> slots;  // by RIN: 0, or 1 + offset times 128 + length
  std::string pool;

  explicit GapsNameCache(const GapsDatabase& database)
      : slots(static_cast<size_t>(std::max(database.individualCount, 0)) + 1,
              0) {
    // Room for names of a usual length, so that the pool seldom moves.
    pool.reserve(slots.size() * 32);
  }
  std::string_view Of(GapsDatabase& database, int32_t rin) {
    if (rin < 0 || static_cast<size_t>(rin) >= slots.size()) return {};
    uint32_t& slot = slots[static_cast<size_t>(rin)];
    if (slot == 0) {
      const size_t offset = pool.size();
      AppendFullName(pool, database, rin);
      slot = static_cast<uint32_t>(((offset + 1) << 7) |
                                   std::min<size_t>(pool.size() - offset, 127));
    }
    return std::string_view(pool).substr((slot >> 7) - 1, slot & 127);
  }
};

// The reasons, and where the place came from.
void AppendWhyAndWhere(std::string& out, const GapsPlan& plan,
                       const GapsFact& fact);

#endif  // LINDEN_SHEET_GAPS_OUTPUT_H_
