#pragma once
// The one gate through which the system reports analytics events. Every report is dropped until
// start-up has found the analytics service usable and set isOK; nothing is queued or retried.
#include <cstdint>
#include <string>

namespace Velnora::Analytics {

class CData {
 public:
  // Set once by start-up after the service's dependency check succeeds; never cleared in play.
  static inline bool isOK = false;

  static void LogEvent(const std::string& name);
  // An advert event: text parameters ad_scenes and ad_position, in that order, empty texts included.
  static void LogAdEvent(const std::string& name, const std::string& scenes, const std::string& position);
  static void LogEvent(const std::string& name, const std::string& parameterName,
                       const std::string& parameterValue);
  static void LogEvent(const std::string& name, const std::string& parameterName, double parameterValue);
  static void LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue);
  static void LogEvent(const std::string& name, const std::string& parameterName, int32_t parameterValue);
  // C_Game_Level_Start with text parameters gameType and levelID.
  static void GameBegin(const std::string& gameType, const std::string& levelID);
  // C_Game_Level_End with gameType, levelID and result (sent as a 64-bit integer).
  static void GameEnd(const std::string& gameType, const std::string& levelID, int result);
};

}  // namespace Velnora::Analytics
