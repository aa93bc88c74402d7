#include "search/individual_search.h"

#include <algorithm>
#include <climits>
#include <string>

#include "database/database_view.h"
#include "database/individual_summary.h"
#include "search/search_form.h"
#include "ui/console.h"
#include "ui/screen_colours.h"
#include "ui/wait_key.h"

namespace {

struct NameMatch {
  NameRef SearchCriteria::*criterion;
  NameRef IndividualRecord::*field;
};

struct DateMatch {
  PafDate SearchCriteria::*criterion;
  PafDate IndividualRecord::*field;
};

using C = SearchCriteria;
using R = IndividualRecord;

constexpr NameMatch kNameMatches[] = {
    {&C::surname, &R::surname},
    {&C::given1, &R::given1},
    {&C::given2, &R::given2},
    {&C::given3, &R::given3},
    {&C::title, &R::title},
    {&C::birthPlace1, &R::birthPlace1},
    {&C::birthPlace2, &R::birthPlace2},
    {&C::birthPlace3, &R::birthPlace3},
    {&C::birthPlace4, &R::birthPlace4},
    {&C::christeningPlace1, &R::christeningPlace1},
    {&C::christeningPlace2, &R::christeningPlace2},
    {&C::christeningPlace3, &R::christeningPlace3},
    {&C::christeningPlace4, &R::christeningPlace4},
    {&C::deathPlace1, &R::deathPlace1},
    {&C::deathPlace2, &R::deathPlace2},
    {&C::deathPlace3, &R::deathPlace3},
    {&C::deathPlace4, &R::deathPlace4},
    {&C::burialPlace1, &R::burialPlace1},
    {&C::burialPlace2, &R::burialPlace2},
    {&C::burialPlace3, &R::burialPlace3},
    {&C::burialPlace4, &R::burialPlace4},
};

constexpr DateMatch kDateMatches[] = {
    {&C::birthDate, &R::birthDate},
    {&C::christeningDate, &R::christeningDate},
    {&C::deathDate, &R::deathDate},
    {&C::burialDate, &R::burialDate},
};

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
    const NameRef wanted = criteria.*match.criterion;
    if (wanted != 0 && wanted != individual.*match.field) return false;
  }
  for (const DateMatch& match : kDateMatches) {
    const PafDate& wanted = criteria.*match.criterion;
    if (wanted != PafDate{} && wanted != individual.*match.field) return false;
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
