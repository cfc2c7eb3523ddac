/*
 * Packs each kind of report into named parameters and hands them to Send, the one place that tests
 * isOK and calls the analytics service. The overloads differ only in the value type they accept,
 * and the game and advert reports fix their parameter names here.
 */
#include "services/analytics/c_data.h"

#include <utility>
#include <vector>

#include "platform/analytics/analytics_service.h"
#include "services/analytics/c_data_even_name.h"

namespace Velnora::Analytics {
namespace {

using platform::AnalyticsParameter;

void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) {
  // Tested on each call, so reports begin to pass as soon as isOK is set; the service isn't even
  // looked up before that.
  if (!CData::isOK) return;
  platform::AnalyticsService::Current().LogEvent(name, parameters);
}

}  // namespace

void CData::LogEvent(const std::string& name) { Send(name); }

void CData::LogAdEvent(const std::string& name, const std::string& scenes, const std::string& position) {
  Send(name, {{"ad_scenes", scenes}, {"ad_position", position}});
}

void CData::LogEvent(const std::string& name, const std::string& parameterName,
                     const std::string& parameterValue) {
  Send(name, {{parameterName, parameterValue}});
}

void CData::LogEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
  Send(name, {{parameterName, parameterValue}});
}

void CData::LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) {
  Send(name, {{parameterName, parameterValue}});
}

void CData::LogEvent(const std::string& name, const std::string& parameterName, int32_t parameterValue) {
  // Widened to the type the int64_t overload sends. This overload also keeps a plain int argument
  // such as 3 from being ambiguous between double and int64_t.
  Send(name, {{parameterName, static_cast<int64_t>(parameterValue)}});
}

void CData::GameBegin(const std::string& gameType, const std::string& levelID) {
  Send(CDataEvenName::C_Game_Level_Start, {{"gameType", gameType}, {"levelID", levelID}});
}

void CData::GameEnd(const std::string& gameType, const std::string& levelID, int result) {
  // The level id goes out as text, the result as a number.
  Send(CDataEvenName::C_Game_Level_End,
       {{"gameType", gameType}, {"levelID", levelID}, {"result", static_cast<int64_t>(result)}});
}

}  // namespace Velnora::Analytics
