// SPDX-License-Identifier: MIT
#include "export/export_header.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/command_options.h"

namespace {

// Writes the first and last records of a GEDCOM file and picks the time stamped in it.
// PutGedcomHeader follows out.version: 7.0 declares Linden's tags in a schema, while 5.5.1 names
// its character set and points to a submitter record that comes right after the header. GEDCOM
// nests by level and order, so each helper writes a level 1 line before the level 2 lines that
// belong to it.
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The names of Linden's tags in HEAD.SCHMA: "urn:linden:gedcom:PAFDATE".
constexpr std::string_view kTagUriBase = "urn:linden:gedcom:";

// Trims the space and the line end that VersionText leaves around the version when the program
// name is empty, so that VERS gets the bare number.
std::string ProgramVersion() {
  std::string text = VersionText("");  // " VERSION\n"
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Uses UTC, so the same `when` gives the same lines in every time zone. tm_mon counts from 0 and
// indexes kMonths as it is; tm_year counts from 1900, so 124 becomes 2024.
void PutDate(GedcomOut& out, std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  PutGedcomLine(out, 1, "DATE",
                std::to_string(parts.tm_mday) + " " + kMonths[parts.tm_mon] +
                    " " + std::to_string(parts.tm_year + 1900));
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", parts.tm_hour,
                parts.tm_min, parts.tm_sec);
  PutGedcomLine(out, 2, "TIME", time);
}

void PutSource(GedcomOut& out) {
  PutGedcomLine(out, 1, "SOUR", kExportSource);
  PutGedcomLine(out, 2, "VERS", ProgramVersion());
  PutGedcomLine(out, 2, "NAME", "Linden");
}

void PutPlaceForm(GedcomOut& out) {
  PutGedcomLine(out, 1, "PLAC");
  PutGedcomLine(out, 2, "FORM", kPlaceForm);
}

void PutSchema(GedcomOut& out) {
  PutGedcomLine(out, 1, "SCHMA");
  for (std::string_view tag : {kPackedDateTag, kSexTag, kIdBytesTag, kOpenNotesTag, kRinTag,
                              kPlaceTag}) {
    std::string uri(kTagUriBase);
    // The URI leaves out the tag's underscore: the payload for the sex tag is "_PAFSEX
    // urn:linden:gedcom:PAFSEX".
    uri += tag.substr(1);
    PutGedcomLine(out, 2, "TAG", std::string(tag) + " " + uri);
  }
}

}  // namespace

void PutGedcomHeader(GedcomOut& out, std::time_t when) {
  PutGedcomLine(out, 0, "HEAD");
  if (out.version == GedcomVersion::k70) {
    PutGedcomLine(out, 1, "GEDC");
    PutGedcomLine(out, 2, "VERS", "7.0");
    PutSchema(out);
    PutSource(out);
    PutDate(out, when);
    PutPlaceForm(out);
    return;
  }
  PutSource(out);
  PutDate(out, when);
  PutGedcomLine(out, 1, "SUBM", std::string("@") + std::string(kSubmitterXref) + "@");
  PutGedcomLine(out, 1, "GEDC");
  PutGedcomLine(out, 2, "VERS", "5.5.1");
  PutGedcomLine(out, 2, "FORM", "LINEAGE-LINKED");
  PutGedcomLine(out, 1, "CHAR",
                out.charset == ExportCharset::kAnsel ? "ANSEL" : "UTF-8");
  PutPlaceForm(out);
  // Level 0 ends HEAD and opens the submitter record. Its xref has to be the one the SUBM line
  // above points to.
  PutGedcomLine(out, 0, "SUBM", {}, kSubmitterXref);
  PutGedcomLine(out, 1, "NAME", "Unknown");
}

void PutGedcomTrailer(GedcomOut& out) { PutGedcomLine(out, 0, "TRLR"); }

std::time_t ExportTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole value has to be a number of 0 or more; "12x" and "-1" fall through to the current
    // time.
    if (end != nullptr && *end == '\0' && seconds >= 0) {
      return static_cast<std::time_t>(seconds);
    }
  }
  return std::time(nullptr);
}
