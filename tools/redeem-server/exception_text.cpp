/*
 * Rethrows the captured exception to read its message; null or a non-standard type gives "unknown
 * error".
 */
#include "exception_text.h"

namespace redeemserver {

std::string ExceptionText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace redeemserver
