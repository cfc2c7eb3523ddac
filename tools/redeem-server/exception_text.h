#pragma once
// What a request handler threw, for the log line of its 500 answer.
#include <exception>
#include <string>

namespace redeemserver {

std::string ExceptionText(const std::exception_ptr& error);

}  // namespace redeemserver
