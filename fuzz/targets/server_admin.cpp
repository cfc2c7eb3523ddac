// The operator's side of the redeem server with text the clients sent (accounts) or the operator
// typed (a day): a payout export field reads back as the text (with the formula guard in front),
// never starts a formula, and a masked account shows at most four of its characters before the
// domain; a day that parses is the first second of a UTC day and names that day.
#include <cstdio>
#include <ctime>
#include <sstream>

#include "admin_command.h"
#include "csv_writer.h"
#include "fuzz_target.h"

namespace {

// One RFC 4180 quoted field back to its text; none when it is not one.
std::optional<std::string> ReadQuoted(const std::string& field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::nullopt;
  std::string text;
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] == '"') {
      if (i + 2 >= field.size() || field[i + 1] != '"') return std::nullopt;
      ++i;
    }
    text += field[i];
  }
  return text;
}

}  // namespace

MC_FUZZ_TARGET(server_admin) {
  using redeemserver::AdminCommand;
  const std::string text(input);

  const std::string field = redeemserver::CsvWriter::Field(text);
  const auto back = ReadQuoted(field);
  fuzz::Check(back.has_value(), "an export field is one quoted field");
  const bool guarded = !text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos;
  fuzz::Check(*back == (guarded ? "'" + text : text), "an export field reads back as its text");
  fuzz::Check(back->empty() || std::string("=+-@\t\r").find(back->front()) == std::string::npos,
              "no export field starts a formula");

  const std::string masked = AdminCommand::MaskAccount(text);
  if (!text.empty()) {
    const size_t at = text.find('@');
    const bool address = at != std::string::npos && at > 0;
    fuzz::Check(masked.find("***") != std::string::npos, "a masked account is masked");
    const size_t shown = address ? masked.find("***") : masked.size() - 3;
    fuzz::Check(shown <= 4, "a masked account shows at most four characters of its own");
  }

  if (const auto start = AdminCommand::DayStart(text)) {
    fuzz::Check(*start % 86400 == 0, "a day starts at midnight UTC");
    const std::time_t seconds = static_cast<std::time_t>(*start);
    std::tm day{};
    gmtime_r(&seconds, &day);
    int year = 0, month = 0, dayOfMonth = 0;
    fuzz::Check(std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &dayOfMonth) == 3,
                "a day reads as numbers");
    fuzz::Check(day.tm_year + 1900 == year && day.tm_mon + 1 == month && day.tm_mday == dayOfMonth,
                "a day that parses names that day");
  }
}
