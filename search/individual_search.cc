// SPDX-License-Identifier: MIT
#include "search/individual_search.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "database/database_view.h"
#include "database/individual_summary.h"
#include "search/search_form.h"
#include "ui/console.h"
#include "ui/screen_colours.h"
#include "ui/wait_key.h"

namespace {

using C = SearchCriteria;

// The name criteria and the record fields they are compared with.
struct NameMatch {
  NameRef SearchCriteria::*criterion;
  NameRef IndividualRecord::*field;
};

constexpr NameMatch kNameMatches[] = {
    {&C::surname, &IndividualRecord::surname},
    {&C::given1, &IndividualRecord::given1},
    {&C::given2, &IndividualRecord::given2},
    {&C::given3, &IndividualRecord::given3},
    {&C::title, &IndividualRecord::title},
};

// The criteria of each event, in the order of the record's event table.
struct EventCriteria {
  PafDate SearchCriteria::*date;
  std::array<NameRef SearchCriteria::*, kPlaceParts> places;
};

constexpr std::array<EventCriteria, kIndividualEventCount> kEventCriteria = {{
    {&C::birthDate,
     {&C::birthPlace1, &C::birthPlace2, &C::birthPlace3, &C::birthPlace4}},
    {&C::christeningDate,
     {&C::christeningPlace1, &C::christeningPlace2, &C::christeningPlace3,
      &C::christeningPlace4}},
    {&C::deathDate,
     {&C::deathPlace1, &C::deathPlace2, &C::deathPlace3, &C::deathPlace4}},
    {&C::burialDate,
     {&C::burialPlace1, &C::burialPlace2, &C::burialPlace3,
      &C::burialPlace4}},
}};

bool NameMatches(NameRef wanted, NameRef field) {
  return wanted == 0 || wanted == field;
}

bool EventMatches(const SearchCriteria& criteria,
                  const IndividualRecord& individual, int event) {
  const EventCriteria& wanted = kEventCriteria[event];
  const EventFields& fields = kEventFields[event];
  const PafDate& date = criteria.*wanted.date;
  if (date != PafDate{} && date != individual.*fields.date) return false;
  for (int part = 0; part < kPlaceParts; ++part) {
    if (!NameMatches(criteria.*wanted.places[part],
                     individual.*fields.places[part])) {
      return false;
    }
  }
  return true;
}

constexpr int kMessageRow = 23;
constexpr int kQuestionWidth = 46;

enum MatchAnswer : int16_t { AnswerAccept, AnswerContinue, AnswerQuit };

void WriteQuestion(const std::string& question, const ScreenColours& colours) {
  MoveCursor(kMessageRow, 1);
  SetColours(colours.alertFore, colours.alertBack);
  WriteText(question);
  SetColours(colours.normalFore, colours.normalBack);
}

// Shows the individual on the form and asks whether it is the one sought,
// and when not, whether to go on.
MatchAnswer OfferMatch(DatabaseView& view, int32_t rin,
                       const IndividualRecord& individual,
                       const ScreenColours& colours) {
  SetColours(colours.normalFore, colours.normalBack);
  DrawSearchForm();
  ShowIndividualSummary(view, colours.normalFore, colours.normalBack,
                        individual);
  WriteQuestion("RIN =" + FormatNumber(rin) + " Is this the match? (Y/N)",
                colours);
  if (WaitYesNo()) return AnswerAccept;
  MoveCursor(kMessageRow, 1);
  WriteText(std::string(kQuestionWidth, ' '));
  WriteQuestion("Continue with the search? (Y/N)", colours);
  if (!WaitYesNo()) return AnswerQuit;
  WriteText(" Y");
  PresentScreen();
  return AnswerContinue;
}

void ShowSearching(const ScreenColours& colours) {
  SetColours(colours.normalFore, colours.normalBack);
  MoveCursor(kMessageRow, 1);
  WriteText("Searching ...");
  PresentScreen();
}

// The last RIN whose record begins inside the file (a short last record
// still counts): a header count beyond it reads only zero records.
int32_t LastRinInFile(DatabaseView& view) {
  const int64_t length = ViewFileLength(view, kIndividualFile);
  const int64_t records =
      (length + kIndividualRecordSize - 1) / kIndividualRecordSize;
  return static_cast<int32_t>(std::clamp<int64_t>(records - 1, 0, INT32_MAX));
}

// Reads every individual in RIN order and offers each match. The files are
// closed while the user is asked (as at every key wait) and opened again
// after.
void ScanIndividuals(std::string_view databaseDir,
                     const SearchCriteria& criteria, int32_t& foundRin,
                     const ScreenColours& colours,
                     IndividualRecord& individual) {
  DatabaseView view(databaseDir, kScanCacheBytes, kScanBlockSize);
  const int32_t count = ReadRecordCount(view, kIndividualFile);
  if (count < 1) return;
  const int32_t lastRin = std::min(count, LastRinInFile(view));
  for (int32_t rin = 1; rin <= lastRin; ++rin) {
    ReadIndividual(view, rin, individual);
    if (!MatchesCriteria(criteria, individual)) continue;
    const MatchAnswer answer = OfferMatch(view, rin, individual, colours);
    if (answer == AnswerAccept) foundRin = rin;
    if (answer == AnswerQuit) foundRin = -1;
    if (answer != AnswerContinue) return;
  }
}

}  // namespace

bool MatchesCriteria(const SearchCriteria& criteria,
                     const IndividualRecord& individual) {
  for (const NameMatch& match : kNameMatches) {
    if (!NameMatches(criteria.*match.criterion, individual.*match.field)) {
      return false;
    }
  }
  for (int event = 0; event < kIndividualEventCount; ++event) {
    if (!EventMatches(criteria, individual, event)) return false;
  }
  return criteria.sex.empty() ||
         static_cast<uint8_t>(criteria.sex[0]) == individual.sex;
}

void SearchIndividual(std::string_view databaseDir, int32_t& foundRin,
                      int normalFore, int normalBack, int alertFore,
                      int alertBack, IndividualRecord& individual) {
  const ScreenColours colours{
      static_cast<int16_t>(normalFore), static_cast<int16_t>(normalBack),
      static_cast<int16_t>(alertFore), static_cast<int16_t>(alertBack)};
  SearchCriteria criteria;
  // The lookups read one entry at a time, as the walk visits them.
  DatabaseView names(databaseDir, 0);
  if (EnterSearchCriteria(names, criteria, normalFore, normalBack, alertFore,
                          alertBack) == CriteriaQuit) {
    foundRin = -1;
    return;
  }
  CloseDatabaseView(names);
  ShowSearching(colours);
  ScanIndividuals(databaseDir, criteria, foundRin, colours, individual);
}
