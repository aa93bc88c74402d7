// SPDX-License-Identifier: MIT
#include "shell/printed_jobs_line.h"

#include <string_view>

#include "platform/cp437.h"

namespace {

// Builds the line about a run's PDF jobs from their count and last destination, shortening the
// destination from the left when the whole exceeds the width.
constexpr std::string_view kCutMarker = "...";

}  // namespace

std::string PrintedJobsLine(const PrintedPdfJobs& jobs, size_t width) {
  if (jobs.count <= 0) return {};
  const std::string count = std::to_string(jobs.count);
  std::string lead;
  if (jobs.toCommand) {
    lead = jobs.count > 1 ? count + " PDF jobs sent to " : "PDF sent to ";
  } else {
    lead = jobs.count > 1 ? count + " PDF jobs written, the last to "
                          : "PDF written to ";
  }
  // The host's names are UTF-8; the screen shows code page 437.
  std::string where = Utf8ToCp437(jobs.last);
  // At width 80, "PDF written to " takes 15 columns and the marker 3, which leaves the last 62
  // characters of the path.
  if (lead.size() + where.size() > width) {
    const size_t room = width > lead.size() + kCutMarker.size()
                            ? width - lead.size() - kCutMarker.size()
                            : 0;
    where = std::string(kCutMarker) + where.substr(where.size() - room);
  }
  return (lead + where).substr(0, width);
}
