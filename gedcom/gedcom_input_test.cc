// SPDX-License-Identifier: MIT
// Compressed files and standard input, told by their content.
#include "gedcom/gedcom_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "database/records.h"
#include "gedcom/import_command.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// Exercises the input code through the whole import command and by direct calls, on small inputs
// the tests make themselves. GedcomInputTest::Import writes to one database path and keeps the
// command's output in `report_`; tests then check that text and either the surname read back or
// the absence of a database. The start cases call LookAtStart alone, and the pipe test opens,
// reads, rewinds and closes an input itself. The text here has 58 bytes and one person, with the
// surname Brun.
constexpr std::string_view kGedcom =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Zo\xC3\xAB /Brun/\n0 TRLR\n";

// A failed ASSERT leaves this helper but not the test that called it.
void WriteGzip(const std::string& path, std::string_view text) {
  gzFile gz = gzopen(path.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
  gzclose(gz);
}

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

void WriteZip(const std::string& path, const ZipEntries& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, text] : entries) {
    // The last argument, 0, leaves the text in the caller's hands, and libzip reads it at
    // zip_close, so `entries` must stay alive until then.
    zip_source_t* source =
        zip_source_buffer(archive, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

class GedcomInputTest : public ::testing::Test {
 protected:
  std::string Database() const { return temp_.File("DB"); }
  // Output and errors are joined, so a test can search `report_` without knowing which stream got
  // a message. Each call replaces the report of the one before.
  int Import(const std::string& path) {
    std::ostringstream out, err;
    int status = RunImport({path, Database()}, out, err);
    report_ = out.str() + err.str();
    return status;
  }
  // Follows the surname of individual 1 to its text in the written database, so a match shows that
  // the input was read, converted and stored. It needs a successful Import first.
  std::string Surname() {
    IndividualRecord person;
    person = IndividualAt(Database() + "/", 1);
    return NameTextAt(Database() + "/", person.surname);
  }

  HeadlessPlatform platform_;
  TempDirectory temp_;
  std::string report_;
};

// The names say nothing: a gzip file called .ged, a zip called .dat.
TEST_F(GedcomInputTest, GzipIsReadByItsContent) {
  WriteGzip(temp_.File("family.ged"), kGedcom);
  ASSERT_EQ(Import(temp_.File("family.ged")), 0) << report_;
  EXPECT_EQ(Surname(), "Brun");
}

// `status` is the expected exit status and also picks the last check: 0 asks for the surname,
// anything else for no database file.
struct ZipCase {
  const char* name;
  ZipEntries entries;
  int status;
  const char* said;  // in the report
};

class GedcomZipTest : public GedcomInputTest,
                      public ::testing::WithParamInterface<ZipCase> {};

TEST_P(GedcomZipTest, TheOneGedFileOfTheArchiveIsRead) {
  WriteZip(temp_.File("tree.dat"), GetParam().entries);
  EXPECT_EQ(Import(temp_.File("tree.dat")), GetParam().status) << report_;
  EXPECT_NE(report_.find(GetParam().said), std::string::npos) << report_;
  if (GetParam().status == 0) {
    EXPECT_EQ(Surname(), "Brun");
  } else {
    EXPECT_FALSE(HostFileExists(Database()));
  }
}

// The first case needs the ending to match in capitals and inside a folder. In the second, two
// names end in .ged and the exact name gedcom.ged settles it; in the last nothing does, so the
// message counts 2.
INSTANTIATE_TEST_SUITE_P(
    Archives, GedcomZipTest,
    ::testing::Values(
        ZipCase{"OneGedInAFolder",
                {{"export/Family.GED", std::string(kGedcom)},
                 {"export/readme.txt", "x"}},
                0,
                "Wrote"},
        ZipCase{"GedzipWithMedia",
                {{"photos/a.ged", std::string(kGedcom)},
                 {"gedcom.ged", std::string(kGedcom)},
                 {"photos/a.jpg", "\xFF\xD8"}},
                0,
                "Wrote"},
        ZipCase{"NoGed", {{"a.txt", "x"}}, 1, "without a .ged file"},
        ZipCase{"TwoGeds",
                {{"a.ged", std::string(kGedcom)},
                 {"b.ged", std::string(kGedcom)}},
                1,
                "of 2 .ged files"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GedcomInputTest, DashReadsStandardInput) {
  WriteGzip(temp_.File("in.gz"), kGedcom);  // compressed, too
  int file = ::open(temp_.File("in.gz").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  // The file takes the place of descriptor 0 during the import, and the old one is put back before
  // the status is asserted, so a failure cannot leave later tests with the wrong standard input.
  int saved = ::dup(0);
  ::dup2(file, 0);
  ::close(file);
  int status = Import("-");
  ::dup2(saved, 0);
  ::close(saved);
  ASSERT_EQ(status, 0) << report_;
  EXPECT_EQ(Surname(), "Brun");
}

TEST_F(GedcomInputTest, FailuresNameTheFileAndTheReason) {
  EXPECT_EQ(Import(temp_.File("missing.ged")), 1);
  EXPECT_NE(report_.find("cannot read " + temp_.File("missing.ged") +
                         ": No such file or directory"),
            std::string::npos)
      << report_;
  std::string gedcom(kGedcom);
  WriteGzip(temp_.File("whole.gz"), gedcom + std::string(100000, '\n'));
  std::string bytes = ReadHostFile(temp_.File("whole.gz"));
  // Dropping 12 bytes removes the 8-byte gzip trailer and the last 4 bytes of compressed data: the
  // file still starts as gzip, but its stream breaks off.
  WriteHostFile(temp_.File("cut.gz"), bytes.substr(0, bytes.size() - 12));
  EXPECT_EQ(Import(temp_.File("cut.gz")), 1);
  EXPECT_NE(report_.find("cannot read " + temp_.File("cut.gz") + ": "),
            std::string::npos)
      << report_;
  // The reason must follow the file name directly, which shows that zlib's own "<fd:N>: " was
  // taken off.
  EXPECT_NE(report_.find("cut.gz: unexpected end of file; nothing written"),
            std::string::npos)
      << report_;
  // Covers both imports above, as they share one database path.
  EXPECT_FALSE(HostFileExists(Database()));
}

struct StartCase {
  const char* name;
  std::string bytes;
  bool whole;
  GedcomStart told;
};

class GedcomStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(GedcomStartTest, TheFirstBytesTellANonGedcomAtOnce) {
  EXPECT_EQ(LookAtStart(GetParam().bytes, GetParam().whole),
            GetParam().told);
}

using Start = GedcomStart;
// Texts with zero bytes are given a length, since a bare literal would end at the first one; the
// split literals keep the digit 0 out of the escape before it. Utf16BeWithoutMark is 00 0A 00 30:
// the zero in front sets two-byte units, the line end is skipped and "0" is found. BlanksSoFar and
// BlankFile have the same bytes and differ in `whole`. EndlessBlanks has 70000 bytes, past the
// 65536 that may be blank.
INSTANTIATE_TEST_SUITE_P(
    Starts, GedcomStartTest,
    ::testing::Values(
        StartCase{"Plain", "0 HEAD\n", false, Start::kMayBeGedcom},
        StartCase{"BlankLinesAndMark", "\xEF\xBB\xBF\r\n \t\n0 HEAD", false,
                  Start::kMayBeGedcom},
        StartCase{"Utf16Le", std::string("\xFF\xFE" "0\0 \0", 6), false,
                  Start::kMayBeGedcom},
        StartCase{"Utf16BeWithoutMark", std::string("\0\n\0" "0", 4), false,
                  Start::kMayBeGedcom},
        StartCase{"Utf16LeText", std::string("\xFF\xFEy\0", 4), false,
                  Start::kNoGedcom},
        StartCase{"Yes", "y\ny\n", false, Start::kNoGedcom},
        StartCase{"Zeros", std::string(8, '\0'), false, Start::kNoGedcom},
        StartCase{"Png", "\x89PNG\r\n", false, Start::kNoGedcom},
        StartCase{"Gzip", "\x1F\x8B\x08", false, Start::kCompressed},
        StartCase{"Zip", "PK\x03\x04", false, Start::kCompressed},
        StartCase{"BlanksSoFar", "\n\n  ", false, Start::kUndecided},
        StartCase{"BlankFile", "\n\n  ", true, Start::kMayBeGedcom},
        StartCase{"EndlessBlanks", std::string(70000, '\n'), false,
                  Start::kNoGedcom}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe given by its name is copied like standard input, within the limit.
TEST_F(GedcomInputTest, APipeIsCopiedUpToTheLimit) {
  // 4096 leaves ample room for the 58 bytes; the second limit, 57, is one byte too few.
  for (size_t limit : {size_t{4096}, kGedcom.size() - 1}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // So short a text fits in the pipe's buffer, so the write returns before anyone reads. The
    // write end is closed next, or the copy would wait for more bytes instead of seeing the end.
    ASSERT_EQ(::write(ends[1], kGedcom.data(), kGedcom.size()),
              static_cast<ssize_t>(kGedcom.size()));
    ::close(ends[1]);
    GedcomInput input;
    std::string error;
    // Gives the pipe's read end a path, so that OpenFile opens it and finds that it is no regular
    // file.
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    const bool opened = OpenGedcomInput(path, input, error, limit);
    ::close(ends[0]);
    if (limit == 4096) {
      ASSERT_TRUE(opened) << error;
      std::string text(100, '\0');
      // More bytes are asked for than the text has, so the count must be the text's own length.
      ASSERT_EQ(ReadGedcomInput(input, text.data(), text.size(), error),
                static_cast<int64_t>(kGedcom.size()));
      EXPECT_EQ(text.substr(0, kGedcom.size()), kGedcom);
      EXPECT_TRUE(RewindGedcomInput(input, error)) << error;
    } else {
      EXPECT_FALSE(opened);
      EXPECT_EQ(error, path + " holds more than " +
                           std::to_string(limit) + " bytes, far more than a "
                           "GEDCOM file of 32,767 individuals");
    }
    // Also runs after the refused open, where no handle is set and nothing is closed.
    CloseGedcomInput(input);
  }
}

}  // namespace
