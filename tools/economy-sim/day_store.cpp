/*
 * Loads a simulated player's preferences from a JSON file at construction and saves them back on
 * request. Each key maps to a pair of type number and value, so integers, floats and strings come
 * back as the type they were stored with: the integer 3 is [0,3].
 */
#include "day_store.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/log.h"

namespace economysim {

using nlohmann::json;

DayStore::DayStore(std::string path) : _path(std::move(path)) {
  std::ifstream in(_path, std::ios::binary);
  if (!in) return;  // the first day
  try {
    const json file = json::parse(in);
    for (const auto& [key, entry] : file.items()) {
      const json& value = entry.at(1);
      switch (entry.at(0).get<int>()) {
        case 0: SetInt(key, value.get<int>()); break;
        case 1: SetFloat(key, value.get<float>()); break;
        default: SetString(key, value.get<std::string>()); break;
      }
    }
  } catch (const json::exception& e) {
    platform::Log::Error("economy-sim: cannot read the store " + _path + ": " + e.what());
    // Entries before the bad one are already set; dropping them avoids a half-loaded store.
    DeleteAll();
    _notice = Notice::ProgressUnreadable;
  }
}

bool DayStore::Write() {
  json file = json::object();
  for (const auto& [key, value] : Values()) {
    if (const int* number = std::get_if<int>(&value))
      file[key] = {0, *number};
    else if (const float* real = std::get_if<float>(&value))
      file[key] = {1, *real};
    else
      file[key] = {2, std::get<std::string>(value)};
  }
  const std::string fresh = _path + ".new";
  {
    // The block closes the stream before the rename. A failed write touches just the new file and
    // leaves the old one whole.
    std::ofstream out(fresh, std::ios::binary);
    out << file.dump();
    if (!out.flush()) {
      platform::Log::Error("economy-sim: cannot write the store " + fresh);
      return false;
    }
  }
  if (std::rename(fresh.c_str(), _path.c_str()) == 0) return true;
  platform::Log::Error("economy-sim: cannot write the store " + _path);
  return false;
}

// Hands the notice over once; later calls get None.
platform::PreferenceStore::Notice DayStore::TakeNotice() { return std::exchange(_notice, Notice::None); }

}  // namespace economysim
