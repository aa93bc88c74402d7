// SPDX-License-Identifier: MIT
#include "shell/rin_batch_file.h"

#include <algorithm>

#include "platform/run_time_error.h"

namespace {

constexpr int32_t kReadChunk = 4096;
constexpr char kEndOfText = 26;  // Ctrl-Z ends a DOS text file
// Beyond any RIN: a longer number is simply out of range.
constexpr int64_t kLargestValue = 1'000'000'000;
// A field longer than this is no number.
constexpr size_t kLongestField = 32;

void Refill(RinBatchFile& batch) {
  batch.buffer.resize(kReadChunk);
  batch.position = 0;
  int32_t got = 0;
  RunWithRetry([&] {
    return Files().ReadAt(batch.file, batch.nextOffset,
                          reinterpret_cast<uint8_t*>(batch.buffer.data()),
                          kReadChunk, got);
  });
  batch.buffer.resize(got);
  batch.nextOffset += got;
  if (got == 0) batch.atEnd = true;
}

// The next byte without taking it, or -1 at the end of the file.
int Peek(RinBatchFile& batch) {
  if (batch.position >= batch.buffer.size()) {
    if (batch.atEnd) return -1;
    Refill(batch);
    if (batch.buffer.empty()) return -1;
  }
  const char c = batch.buffer[batch.position];
  if (c == kEndOfText) {
    batch.atEnd = true;
    batch.buffer.clear();
    return -1;
  }
  return static_cast<unsigned char>(c);
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool EndsField(int c) { return c < 0 || c == ',' || c == ' ' || IsLineEnd(c); }

// The field's value: a whole number with an optional sign, else 0.
int32_t FieldValue(const std::string& field) {
  std::string_view digits = field;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return 0;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = std::min(value * 10 + (c - '0'), kLargestValue);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

void OpenRinBatchFile(std::string_view path, RinBatchFile& batch) {
  batch = RinBatchFile{};
  RunWithRetry(
      [&] { return Files().OpenFile(path, FileMode::kRead, batch.file); });
}

bool NextRin(RinBatchFile& batch, int32_t& rin) {
  int c = Peek(batch);
  while (c == ' ' || IsLineEnd(c)) {
    ++batch.position;
    c = Peek(batch);
  }
  if (c < 0) return false;
  std::string field;
  bool tooLong = false;
  for (; !EndsField(c); c = Peek(batch)) {
    if (field.size() < kLongestField) {
      field.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
    ++batch.position;
  }
  while (c == ' ') {
    ++batch.position;
    c = Peek(batch);
  }
  if (c == ',') ++batch.position;
  rin = tooLong ? 0 : FieldValue(field);
  return true;
}

void CloseRinBatchFile(RinBatchFile& batch) { Files().CloseFile(batch.file); }
