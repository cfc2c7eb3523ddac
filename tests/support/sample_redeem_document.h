#pragma once
// The reference redeem server's sample configuration document (tools/redeem-server), as text.
#include <string>

namespace testsupport {

// Whole file contents; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The sample document; with `paypalItems` (the JSON text of an item_configs array) not empty, its
// PayPal items are replaced by those.
std::string SampleRedeemDocument(const std::string& paypalItems = "");

}  // namespace testsupport
