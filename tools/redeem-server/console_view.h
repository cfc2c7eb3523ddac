#pragma once
// The console's pages as HTML: a frame with the operator's menu around each page's body. Every
// value from the store or the request is escaped here; the pages carry no scripts, no inline
// styles and nothing from another origin.
#include <map>
#include <string>
#include <vector>

#include "console_store.h"
#include "fraud_signals.h"

namespace redeemserver {

class ConsoleView {
 public:
  // The signed-in operator a page is drawn for.
  struct Viewer {
    std::string name;
    OperatorRole role = OperatorRole::Reviewer;
    std::string csrf;
    bool Admin() const { return role == OperatorRole::Admin; }
  };
  struct Row {
    StoredSubmission stored;
    std::vector<Signal> signals;
  };
  using Fields = std::map<std::string, std::string>;

  static const char* Stylesheet();
  // A full page; `viewer` null on the sign-in page.
  static std::string Page(const std::string& title, const Viewer* viewer, const std::string& body);
  static std::string Login(const std::string& csrf, const std::string& message);
  // `filter`: the queue's query fields as typed; `next`: the next page's mark, empty on the last.
  static std::string Queue(const Viewer& viewer, const Fields& filter, const std::vector<Row>& rows,
                           const std::string& next, const std::string& message);
  // `revealed`: the account shown in full (after an audited reveal).
  static std::string Detail(const Viewer& viewer, const Row& row, const std::vector<StoredSubmission>& device,
                            const std::vector<StoredSubmission>& sameAccount, bool revealed);
  // The accounts of several submissions in full (an admin's audited reveal).
  static std::string Accounts(const Viewer& viewer, const std::vector<StoredSubmission>& rows);
  // The outcome of a batch of decisions: review id → what happened.
  static std::string Decisions(const Viewer& viewer,
                               const std::vector<std::pair<std::string, std::string>>& outcomes);
  static std::string Audit(const Viewer& viewer, const std::vector<AuditLine>& lines, int64_t next);
  static std::string Configuration(const Viewer& viewer, const FraudSignals& signals,
                                   const std::vector<std::pair<std::string, std::string>>& settings,
                                   const std::string& document, const std::string& message);
  static std::string Operators(const Viewer& viewer, const std::vector<OperatorAccount>& operators,
                               const std::string& message);
  static std::string Message(const Viewer* viewer, const std::string& title, const std::string& text);
};

}  // namespace redeemserver
