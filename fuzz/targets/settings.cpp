// The deployment settings file with any text, then read as every kind of value.
#include "platform/core/settings.h"

#include "fuzz_target.h"

MC_FUZZ_TARGET(settings) {
  platform::Settings settings;
  if (!settings.LoadText(std::string(input))) return;
  for (const char* key : {"a", "a.b", "a.b.c", "redeem.base_url", "remote.max_fetches_per_hour", "0"}) {
    (void)settings.GetString(key);
    (void)settings.GetDouble(key, 1.0);
    (void)settings.GetInt(key, 1);
    (void)settings.GetBool(key, false);
  }
}
