// SPDX-License-Identifier: MIT
#include "gedcom/import_numbering.h"

#include <map>

#include "gedcom/import_records.h"

// The RIN lines when every record has one and no two share one; else the
// order of the file, with the reason.
std::vector<int32_t> Number(const std::deque<ImportedPerson>& persons,
                            ImportReport& report, bool& fromFile) {
  std::vector<int32_t> numbers(persons.size());
  std::map<int32_t, int32_t> seen;  // RIN -> line of its first RIN line
  int32_t missing = 0, unusable = 0;
  const ImportedPerson* firstUnusable = nullptr;
  std::string shared;
  for (const ImportedPerson& person : persons) {
    // A rinLine of 0 means that the person has no RIN line; a rinTag of 0 with a line means that
    // its text was no usable number.
    if (person.rinLine == 0) {
      ++missing;
    } else if (person.rinTag == 0) {
      if (unusable++ == 0) firstUnusable = &person;
    } else if (auto [at, added] = seen.emplace(person.rinTag, person.rinLine);
               !added && shared.empty()) {
      shared = "RIN " + std::to_string(person.rinTag) + " is given twice "
               "(lines " + std::to_string(at->second) + " and " +
               std::to_string(person.rinLine) + ")";
    }
  }
  // A file without a single RIN line is numbered in its own order without any notice, as there
  // were no numbers to set aside.
  bool any = missing < static_cast<int32_t>(persons.size());
  // All or nothing: mixing given numbers with counted ones could give two persons the same RIN.
  fromFile = !persons.empty() && missing == 0 && unusable == 0 &&
             shared.empty();
  for (size_t i = 0; i < persons.size(); ++i) {
    // File order counts from 1, so the first person gets RIN 1.
    numbers[i] = fromFile ? persons[i].rinTag : static_cast<int32_t>(i) + 1;
  }
  if (!fromFile && any) {
    std::vector<std::string> reasons;
    if (missing > 0) {
      reasons.push_back(
          std::to_string(missing) +
          (missing == 1 ? " individual has" : " individuals have") +
          " no RIN line");
    }
    if (unusable > 0) {
      reasons.push_back(
          std::to_string(unusable) + " RIN line" +
          (unusable == 1 ? " is" : "s are") +
          " not a number from 1 to 32767 (line " +
          std::to_string(firstUnusable->rinLine) + ": \"" +
          firstUnusable->rinText + "\")");
    }
    if (!shared.empty()) reasons.push_back(shared);
    std::string text = "Individuals numbered in file order, not by their "
                       "RIN lines: ";
    for (size_t i = 0; i < reasons.size(); ++i) {
      text += (i > 0 ? "; " : "") + reasons[i];
    }
    // The notice carries the detailed reasons, while the report entry has a fixed text and no line
    // of its own.
    AddNotice(report, text + ".");
    AddReport(report, ReportKind::kLink, 0,
              "individuals numbered in file order: some RIN lines are "
              "missing, shared or out of 1-32767");
  }
  return numbers;
}

// Numbers between those in use are deleted records; returns how many.
int32_t FillGaps(const std::vector<int32_t>& rins, BuiltDatabase& built,
                 ImportReport& report) {
  // built.individuals must already reach the highest RIN, since neither index below is checked.
  std::vector<bool> used(built.individuals.size(), false);
  for (int32_t rin : rins) used[rin] = true;
  int32_t gaps = 0, first = 0, last = 0;
  // Slot 0 is no RIN and is passed over. With RINs 1, 2 and 5 in six slots, 3 and 4 become deleted
  // records and the result is 2; without gaps there is no notice.
  for (size_t rin = 1; rin < used.size(); ++rin) {
    if (used[rin]) continue;
    if (gaps++ == 0) first = static_cast<int32_t>(rin);
    last = static_cast<int32_t>(rin);
    // Reset first, so that a deleted record holds nothing but its mark.
    built.individuals[rin] = IndividualRecord{};
    built.individuals[rin].sex = 'D';
  }
  if (gaps == 1) {
    AddNotice(report, "RIN " + std::to_string(first) +
                          " has no record and is stored as a deleted "
                          "record.");
  } else if (gaps > 1) {
    AddNotice(report, std::to_string(gaps) + " RINs between " +
                          std::to_string(first) + " and " +
                          std::to_string(last) +
                          " have no record and are stored as deleted "
                          "records.");
  }
  return gaps;
}
