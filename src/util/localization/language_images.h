#pragma once
// The localized pictures of the cash-out screens, drawn at start-up and registered as engine
// sprites under "Imgs/<language name>/<key>": the item card backgrounds "P1/Bg_001" (cash) and
// "P2/Bg_001" (gift card) and the coins "P1/Coin" and "P2/Coin". The English set is complete and is
// the fall-back; right-to-left languages (Ar) get cards with the badge on the reading side.
#include <string>
#include <vector>

namespace Velnora::ToolUtil {

class LanguageImages {
 public:
  // The keys the screens ask for.
  static const std::vector<std::string>& Keys();
  // Draws and registers every picture; answers how many were registered.
  static int RegisterAll();
};

}  // namespace Velnora::ToolUtil
