#include "database/individual_summary.h"

#include <string>

#include "database/database_view.h"
#include "dates/packed_date.h"
#include "ui/console.h"

namespace {

// Where each value goes on the form: two columns after its label's colon.
struct NameSpot {
  int row;
  int column;
  NameRef IndividualRecord::*field;
};

constexpr NameSpot kNameSpots[] = {
    {3, 10, &IndividualRecord::surname}, {3, 36, &IndividualRecord::given1},
    {4, 9, &IndividualRecord::given2},   {4, 36, &IndividualRecord::given3},
    {4, 61, &IndividualRecord::title},
};
constexpr int kSexRow = 3;
constexpr int kSexColumn = 59;

// An event's date behind its label, its four places on the two rows below:
// parts 1 and 3 in column 9, parts 2 and 4 in column 44.
struct EventSpot {
  int dateRow;
  int dateColumn;
  PafDate IndividualRecord::*date;
  NameRef IndividualRecord::*places[4];
};

constexpr EventSpot kEventSpots[] = {
    {6, 13, &IndividualRecord::birthDate,
     {&IndividualRecord::birthPlace1, &IndividualRecord::birthPlace2,
      &IndividualRecord::birthPlace3, &IndividualRecord::birthPlace4}},
    {10, 19, &IndividualRecord::christeningDate,
     {&IndividualRecord::christeningPlace1,
      &IndividualRecord::christeningPlace2,
      &IndividualRecord::christeningPlace3,
      &IndividualRecord::christeningPlace4}},
    {14, 13, &IndividualRecord::deathDate,
     {&IndividualRecord::deathPlace1, &IndividualRecord::deathPlace2,
      &IndividualRecord::deathPlace3, &IndividualRecord::deathPlace4}},
    {18, 14, &IndividualRecord::burialDate,
     {&IndividualRecord::burialPlace1, &IndividualRecord::burialPlace2,
      &IndividualRecord::burialPlace3, &IndividualRecord::burialPlace4}},
};
constexpr int kPlaceColumns[] = {9, 44, 9, 44};

void WriteAt(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  WriteText(text);
}

void ShowEvent(DatabaseView& databaseDir, const EventSpot& spot,
               const IndividualRecord& individual) {
  WriteAt(spot.dateRow, spot.dateColumn,
          FormatPafDate(individual.*spot.date));
  for (int part = 0; part < 4; ++part) {
    const int row = spot.dateRow + 1 + part / 2;
    WriteAt(row, kPlaceColumns[part],
            ReadNameText(databaseDir, individual.*spot.places[part]));
    WriteLineEnd();
  }
}

}  // namespace

void ShowIndividualSummary(DatabaseView& databaseDir, int fore, int back,
                           const IndividualRecord& individual) {
  SetColours(fore, back);
  for (const NameSpot& spot : kNameSpots) {
    WriteAt(spot.row, spot.column,
            ReadNameText(databaseDir, individual.*spot.field));
  }
  WriteAt(kSexRow, kSexColumn,
          std::string(1, static_cast<char>(individual.sex)));
  for (const EventSpot& spot : kEventSpots) {
    ShowEvent(databaseDir, spot, individual);
  }
}

void ShowIndividualSummary(std::string_view databaseDir, int fore, int back,
                           const IndividualRecord& individual) {
  DatabaseView view(databaseDir);
  ShowIndividualSummary(view, fore, back, individual);
}
