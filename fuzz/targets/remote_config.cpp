// The remote configuration file with any text, fetched, activated and read as every kind of value.
#include <fstream>

#include "fuzz_target.h"
#include "platform/core/app_data.h"
#include "platform/core/settings.h"
#include "platform/remote/desktop_remote_config_service.h"

MC_FUZZ_TARGET(remote_config) {
  // Worked out once per process, after the data folder is set; every input then overwrites the
  // same file.
  static const std::string path = platform::AppData::PathOf("remote.json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the service fetches.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
  platform::Settings::Current().Set("remote.config_file", path);
  // One process runs far more inputs than an ordinary hourly limit would allow.
  platform::Settings::Current().Set("remote.max_fetches_per_hour", "2000000000");
  platform::DesktopRemoteConfigService service;
  service.FetchAsync(std::chrono::seconds(0), nullptr);
  service.ActivateAsync(nullptr);
  for (const char* key : {"a", "b", "c", "0", ""}) {
    const platform::RemoteConfigValue value = service.GetValue(key);
    (void)value.LongValue();
    (void)value.DoubleValue();
    (void)value.Describe();
  }
}
