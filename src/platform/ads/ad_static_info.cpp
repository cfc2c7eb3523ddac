/*
 * Converts the device and app record to and from JSON. One table pairs each JSON name with its
 * struct member, and both directions walk it, so they cannot disagree on a name.
 */
#include "platform/ads/ad_static_info.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {

using Field = std::string AdStaticInfo::*;
struct NamedField {
  const char* name;
  Field field;
};

// A field added to AdStaticInfo needs a row here, or it is neither read nor written.
constexpr NamedField kFields[] = {
    {"gameName", &AdStaticInfo::gameName},
    {"pn", &AdStaticInfo::pn},
    {"appVersion", &AdStaticInfo::appVersion},
    {"deviceid", &AdStaticInfo::deviceid},
    {"platform", &AdStaticInfo::platform},
    {"idfa", &AdStaticInfo::idfa},
    {"uid", &AdStaticInfo::uid},
    {"sessionId", &AdStaticInfo::sessionId},
    {"idfv", &AdStaticInfo::idfv},
    {"android_id", &AdStaticInfo::android_id},
    {"band", &AdStaticInfo::band},
    {"model", &AdStaticInfo::model},
    {"deviceName", &AdStaticInfo::deviceName},
    {"systemVersion", &AdStaticInfo::systemVersion},
    {"network", &AdStaticInfo::network},
};

}  // namespace

AdStaticInfo AdStaticInfo::FromJson(const std::string& text) {
  AdStaticInfo info;
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Log::Warn("ads: static info is not a JSON object; every field left empty");
    return info;
  }
  for (const auto& [name, field] : kFields) {
    auto it = json.find(name);
    if (it == json.end()) {
      Log::Warn(std::string("ads: static info has no \"") + name + "\"");
    } else if (!it->is_string()) {
      // Nothing is converted: a number such as 12 leaves the field empty.
      Log::Warn(std::string("ads: static info \"") + name + "\" is not text");
    } else {
      info.*field = it->get<std::string>();
    }
  }
  return info;
}

std::string AdStaticInfo::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, field] : kFields) json[name] = this->*field;
  // The keys come out in alphabetical order, not table order; dump throws on text that is not
  // valid UTF-8.
  return json.dump();
}

}  // namespace platform
