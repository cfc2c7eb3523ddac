#pragma once
// The reference redeem server on loopback serving `document` (written to `folder`); the deployment
// settings point the redeem client at it. Null (with a test failure) when it does not start.
#include <memory>
#include <string>

#include "redeem_server.h"

namespace testsupport {

std::unique_ptr<redeemserver::RedeemServer> StartLoopbackRedeemServer(const std::string& folder,
                                                                      const std::string& key,
                                                                      const std::string& document);

}  // namespace testsupport
