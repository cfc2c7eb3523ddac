// The redeem configuration document with any text, and the rules it builds asked for decisions.
#include "redeem/jex_config.h"

#include <cmath>
#include <cstdint>

#include "fuzz_target.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_clock.h"
#include "redeem/jex_pop_manager.h"

MC_FUZZ_TARGET(jex_config) {
  // A fixed time keeps the outcome dependent on the input alone, so a failing input fails again
  // when replayed.
  JexNS::JexClock::SetSource([] { return int64_t{1'800'000'000}; });
  // Values stored while an earlier input ran would otherwise carry over into this one.
  platform::Prefs().DeleteAll();
  const auto config = JexNS::JexConfig::Parse(std::string(input));
  if (!config) return;
  (void)config->ToString();
  JexNS::JexPopManager rules(*config);
  for (const auto& [id, currency] : config->currencyMap) {
    for (const JexNS::PopRule& rule : currency.popRules) {
      // Repeated asks hold the later answers for an event to the same checks as the first.
      for (int ask = 0; ask < 3; ++ask) {
        const JexNS::CanShowResult result = rules.CanShow(id, rule.eventName);
        if (!result.canShow) continue;
        // Infinity equals its own floor, so the whole-number check below would let it pass without
        // this one.
        fuzz::Check(std::isfinite(result.value) && result.value >= 0.0f,
                    "an offered reward is a finite amount");
        fuzz::Check(result.isFloat || result.value == std::floor(result.value),
                    "whole-number currency pays whole");
      }
    }
    fuzz::Check(!rules.CanShow(id, "no such event in any document").canShow,
                "an unknown event offers nothing");
  }
}
