/*
 * Forwards the facade's text to the platform log at debug level.
 */
#include "util/log_utility.h"

#include "platform/core/log.h"

namespace Velnora {

LogUtility LogUtility::instance;

void LogUtility::Log(std::string_view text) const { platform::Log::Debug(text); }

}  // namespace Velnora
