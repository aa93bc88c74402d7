// SPDX-License-Identifier: MIT
// The record readers through a view of the database, against the same
// reads made one at a time (each opening and closing its file): every
// record, name text, note record, count and name lookup must come out the
// same, whatever the files hold and whatever the view's blocks and cache.
// Then a file is cut short in the middle of the run, as another program
// might: the view must report it or read zeros, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/database_view.h"
#include "database/name_lookup.h"
#include "database/records.h"
#include "fuzz/fuzz_support.h"
#include "tests/kit/scripted_console.h"
#include "tests/kit/test_database.h"

namespace {

void Differ(const char* what, int64_t index) {
  std::fprintf(stderr, "the view reads %s %lld differently\n", what,
               static_cast<long long>(index));
  std::abort();
}

std::string Bytes(const IndividualRecord& individual) {
  uint8_t bytes[kIndividualRecordSize];
  EncodeIndividual(individual, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

std::string Bytes(const MarriageRecord& marriage) {
  uint8_t bytes[kMarriageRecordSize];
  EncodeMarriage(marriage, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// A note record read on its own, with zeros past the end of the file.
std::string DirectNote(int64_t index) {
  std::string record(256, '\0');
  FileHandle file;
  if (OpenDatabaseFile(kFuzzDir, kNotesFileName, file) != 0) return record;
  ReadZeroFilled(file, index * 256, reinterpret_cast<uint8_t*>(record.data()),
                 256);
  Files().CloseFile(file);
  return record;
}

constexpr int32_t kBlockSizes[] = {21, 92, 256, 8192, 65536};

void CompareReads(DatabaseView& view, const MemoryFileSystem& files) {
  const int32_t individuals = RecordCountAt(kFuzzDir, kIndividualFile);
  if (ReadRecordCount(view, kIndividualFile) != individuals) {
    Differ("the individual count", 0);
  }
  const int32_t marriages = RecordCountAt(kFuzzDir, kMarriageFile);
  if (ReadRecordCount(view, kMarriageFile) != marriages) {
    Differ("the marriage count", 0);
  }
  IndividualRecord direct, viewed;
  for (int32_t rin = -1; rin <= individuals + 2 && rin < 300; ++rin) {
    direct = IndividualAt(kFuzzDir, rin);
    ReadIndividual(view, rin, viewed);
    if (Bytes(direct) != Bytes(viewed)) Differ("individual", rin);
    for (NameRef ref : {direct.surname, direct.given1, direct.title}) {
      if (NameTextAt(kFuzzDir, ref) != ReadNameText(view, ref)) {
        Differ("name", ref);
      }
    }
  }
  MarriageRecord directMarriage, viewedMarriage;
  for (int32_t ref = 0; ref <= marriages + 2 && ref < 300; ++ref) {
    directMarriage = MarriageAt(kFuzzDir, static_cast<MarriageRef>(ref));
    ReadMarriage(view, static_cast<MarriageRef>(ref), viewedMarriage);
    if (Bytes(directMarriage) != Bytes(viewedMarriage)) {
      Differ("marriage", ref);
    }
  }
  if (files.files.count("NOTES2.DAT") != 0) {
    std::string record(256, '\0');
    for (int64_t index = 1; index < 40; ++index) {
      ReadViewBytes(view, kNotesFile, index * 256,
                    reinterpret_cast<uint8_t*>(record.data()), 256);
      if (record != DirectNote(index)) Differ("note record", index);
    }
  }
  // Each lookup that finds nothing waits for a key, which closes the view.
  for (const char* name : {"SMITH", "a", "\x82lise", "ZZZZZZZZZZZZZZZZZ"}) {
    if (FindNameAt(kFuzzDir, name) != FindName(view, name)) Differ("lookup", 0);
  }
  DatabaseView scan(kFuzzDir, kScanCacheBytes, kScanBlockSize);
  for (int32_t rin = 0; rin <= individuals && rin < 300; ++rin) {
    direct = IndividualAt(kFuzzDir, rin);
    ReadIndividual(scan, rin, viewed);
    if (Bytes(direct) != Bytes(viewed)) Differ("scanned individual", rin);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const char* const kNames[] = {"NAME2.DAT", "INDIV2.DAT",
                                       "MARR2.DAT", "NOTES2.DAT"};
  FuzzPlatform platform;
  SplitIntoFiles(data + 2, size - 2, kNames, 4, platform.files);
  const int32_t blockSize = kBlockSizes[data[0] % 5];
  const int32_t cacheBytes = blockSize * (1 + (data[0] / 5) % 4);
  bool endedNormally = false;
  try {
    DatabaseView view(kFuzzDir, cacheBytes, blockSize);
    CompareReads(view, platform.files);
    // Another program cuts INDIV2.DAT short while the view holds it.
    IndividualRecord individual;
    ReadIndividual(view, 1, individual);
    auto indiv = platform.files.files.find("INDIV2.DAT");
    if (indiv != platform.files.files.end()) {
      indiv->second.resize(indiv->second.size() * data[1] / 256);
      for (int32_t rin = 0; rin < 200; rin += 7) {
        ReadIndividual(view, rin, individual);
      }
    }
    CloseDatabaseView(view);
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
