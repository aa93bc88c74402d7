// SPDX-License-Identifier: MIT
// Writes the seed corpora of the fuzz targets into DIR/<target>/: a small
// database made with the builder, plus the database directories given on
// the command line (the sample, generated databases, imported GEDCOM
// files).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "fuzz/fuzz_support.h"

namespace {

// Builds a small database in a scratch directory, packs its files and those of each directory on
// the command line into seeds, and adds handwritten seeds for dates, config and batch.
// WriteDatabaseSeeds puts the option bytes first and joins the files in the order in which the
// matching target splits them, so a change to a target's option bytes or file order must be
// repeated here. The scratch directory goes once its files have been read.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened gives an empty string, which still holds its place between
  // separators, so the files after it keep their names.
  content << in.rdbuf();
  return content.str();
}

void WriteSeed(const std::filesystem::path& dir, const std::string& name,
               const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

DatabasePlan SmallFamily() {
  DatabasePlan plan;
  IndividualPlan father;
  father.surname = "Smith";
  father.given1 = "John";
  father.birth.date = "12 JAN 1900";
  father.birth.places = {"Springfield", "Clark", "Ohio", "USA"};
  father.notes = "Born at home\nBaptised 1901";
  IndividualPlan mother;
  mother.surname = "Jones";
  mother.given1 = "Mary";
  mother.sex = 'F';
  IndividualPlan child;
  child.surname = "Smith";
  child.given1 = "Ann";
  child.sex = 'F';
  child.birth.date = "ABT 1927";
  plan.individuals = {father, mother, child};
  MarriagePlan marriage;
  // Individuals are numbered from 1 in the order of plan.individuals: father 1, mother 2, child 3.
  marriage.husband = 1;
  marriage.wife = 2;
  marriage.marriage.date = "3 JUN 1925";
  marriage.children = {3};
  plan.marriages = {marriage};
  return plan;
}

void WriteDatabaseSeeds(const std::filesystem::path& out,
                        const std::filesystem::path& db,
                        const std::string& name) {
  std::string indiv = ReadFile(db / "INDIV2.DAT");
  std::string marr = ReadFile(db / "MARR2.DAT");
  std::string names = ReadFile(db / "NAME2.DAT");
  std::string notes = ReadFile(db / "NOTES2.DAT");
  // Two option bytes: the view's block size and cache, and where the
  // individual file is cut in the middle of the run.
  const std::string records[] = {names, indiv, marr, notes};
  // For example, 0x11 is 17: 17 % 5 picks the 256-byte block and 1 + (17 / 5) % 4 gives a cache of
  // four blocks; 0x10 then cuts the file to 16/256 of its size.
  for (const char* options : {"\x03\x80", "\x00\xff", "\x11\x10"}) {
    // The length 2 is spelled out because one pair begins with a zero byte, where a conversion
    // without it would stop.
    WriteSeed(out / "records", name + "-" + std::to_string(options[0]),
              std::string(options, 2) + JoinFiles(records, 4));
  }
  const std::string plan[] = {indiv, marr, names};
  // No rings, a ring of siblings, of marriages, both; with the list of
  // RINs in place of --all.
  for (char choice : {'\0', '\x01', '\x02', '\x07'}) {
    WriteSeed(out / "gaps", name + "-" + std::to_string(int(choice)),
              std::string(1, choice) + JoinFiles(plan, 3));
  }
  const std::string sheet[] = {indiv, marr, names, notes};
  // 0x1d sets compressed printing, a top margin of 0, a paper height of 20 and, from its high four
  // bits, a compressOnCount of 1.
  for (char choice : {'\0', '\x03', '\x1d'}) {
    WriteSeed(out / "worksheet", name + "-" + std::to_string(int(choice)),
              std::string(1, choice) + JoinFiles(sheet, 4));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [DATABASE_DIR...]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::path small = out / "small-database";
  std::filesystem::create_directories(small);
  std::string error;
  if (!BuildDatabase(SmallFamily(), small.string(), error)) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
    return 1;
  }
  WriteDatabaseSeeds(out, small, "small");
  // Names follow the argument's position, so the first directory given becomes db2.
  for (int i = 2; i < argc; ++i) {
    WriteDatabaseSeeds(out, argv[i], "db" + std::to_string(i));
  }
  const char* dates[] = {"5 JAN 1900", "ABT 5 JAN 1900", "1 SEE NOTE",
                         "5 JAN 1900/01", "1900 JAN 5", "5TH OF JULY 1900",
                         "\x76\xC0\x96\x00", "BEF 3 MARCH 1700"};
  int n = 0;
  for (const char* date : dates) {
    WriteSeed(out / "dates", "date" + std::to_string(n++), date);
  }
  WriteSeed(out / "config", "default",
            "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n"
            "\\018\\   \\   \\   \\   \r\n 6 \r\n 6 \r\n 0 \r\n 0 \r\n"
            " 66 \r\n 80 \r\nY\r\n");
  WriteSeed(out / "config", "codes",
            "C\r\n 3 \r\n\\007\\027\\120\\   \\   \r\n-1 \r\n\\999\r\n");
  WriteSeed(out / "batch", "lines", "12\r\n15\r\n20\r\n");
  WriteSeed(out / "batch", "mixed", "1, 2 ,,3   4\n\n5,");
  std::filesystem::remove_all(small);
  return 0;
}
