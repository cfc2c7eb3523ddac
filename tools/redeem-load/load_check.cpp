/*
 * Compares what a load run recorded with what the server should have accepted and stored, and adds
 * mismatches to the report as faults. Limits works from the report alone, while Database opens the
 * submission store read-only and sets its rows against the review ids the run received. Both need
 * a finished run, because an answer still on its way would look like a mismatch.
 */
#include "load_check.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "submission_store.h"

namespace redeemload {

void LoadCheck::Limits(LoadReport& report, int perDevice) {
  for (const auto& [deviceId, device] : report.Devices()) {
    int accepted = static_cast<int>(device.reviewIds.size());
    // With a limit of 3, a device with 5 valid submissions answered must have 3 accepted, and one
    // with 2 must have 2.
    int expected = std::min(perDevice, device.validAnswered);
    if (accepted > expected)
      report.AddFault("over the per-device limit", deviceId + ": " + std::to_string(accepted) + " accepted");
    else if (accepted < expected)
      report.AddFault("refused below the per-device limit",
                      deviceId + ": " + std::to_string(accepted) + " of " +
                          std::to_string(device.validAnswered) + " accepted");
  }
}

bool LoadCheck::Database(LoadReport& report, const std::string& target, std::string* error) {
  std::unique_ptr<redeemserver::SubmissionStore> db;
  try {
    db = redeemserver::SubmissionStore::Open(target, redeemserver::SubmissionStore::Access::ReadOnly);
  } catch (const std::exception& e) {
    // Open throws when it fails; the exception is turned into the false result this method
    // promises.
    if (error) *error = e.what();
    return false;
  }
  int rows = 0;
  for (const auto& [deviceId, device] : report.Devices()) {
    auto read = db->ReviewIdsForDevice(deviceId);
    if (!read) {
      if (error) *error = "cannot read the submissions of " + deviceId;
      return false;
    }
    std::vector<std::string> stored = std::move(*read);
    // Counted before duplicates are dropped, so the reported total is the number of rows, not of
    // distinct ids.
    rows += static_cast<int>(stored.size());
    std::vector<std::string> seen = device.reviewIds;
    // A server may answer with a null id; such acceptances can only be matched by count.
    auto unnamed = std::count(seen.begin(), seen.end(), std::string());
    std::erase(seen, std::string());
    // Sorted because adjacent_find and unique see only neighbouring equals, and set_difference
    // requires sorted ranges.
    std::sort(stored.begin(), stored.end());
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(stored.begin(), stored.end()); twice != stored.end())
      report.AddFault("stored twice", deviceId + " " + *twice);
    // set_difference counts repeats: stored "a, a" against seen "a" would leave one "a" over and
    // report the duplicate a second time as never accepted.
    stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
    std::vector<std::string> lost, extra;
    std::set_difference(seen.begin(), seen.end(), stored.begin(), stored.end(), std::back_inserter(lost));
    std::set_difference(stored.begin(), stored.end(), seen.begin(), seen.end(), std::back_inserter(extra));
    for (const auto& id : lost)
      report.AddFault("accepted but not stored", std::string(deviceId).append(" ").append(id));
    // Each acceptance without an id may explain one unmatched row: with 2 of them, 2 extra rows
    // pass and a third is a fault.
    if (static_cast<long>(extra.size()) > unnamed)
      report.AddFault("stored but never accepted", deviceId + " " + extra.front());
  }
  report.SetDatabaseRows(rows);
  return true;
}

}  // namespace redeemload
