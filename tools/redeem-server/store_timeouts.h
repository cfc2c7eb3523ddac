#pragma once
// How long the store may keep a request waiting. Every bound sits well under the client's 15 s, so
// the client never gives up on a submission the store would still go on to commit.
#include <chrono>

namespace redeemserver {

struct StoreTimeouts {
  std::chrono::milliseconds connectionWait{2000};  // for a free database connection
  std::chrono::milliseconds lockWait{2000};        // for another transaction's row or file lock
  std::chrono::milliseconds statement{5000};       // for one statement
};

}  // namespace redeemserver
