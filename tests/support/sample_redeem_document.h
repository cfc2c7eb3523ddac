#pragma once
// The reference redeem server's sample configuration document (tools/redeem-server), as text.
#include <string>

#include "support/test_env.h"

namespace testsupport {

// The sample document; with `paypalItems` (the JSON text of an item_configs array) not empty, its
// PayPal items are replaced by those.
std::string SampleRedeemDocument(const std::string& paypalItems = "");
// The sample document with a phone of 5 pieces that takes two adverts after ordering.
std::string SmallPhoneDocument();

}  // namespace testsupport
