#pragma once
// The localized pictures of the cash-out screens, registered as engine sprites under
// "Imgs/<language name>/<key>" (all at once, or each when first asked for): the item card backgrounds
// "P1/Bg_001" (cash) and "P2/Bg_001" (gift card) and the coins "P1/Coin" and "P2/Coin". The English set is
// complete and is the fall-back; right-to-left languages (Ar) get cards with the badge on the reading side.
#include <string>
#include <vector>

namespace Velnora::ToolUtil {

class LanguageImages {
 public:
  // The keys the screens ask for.
  static const std::vector<std::string>& Keys();
  // Draws and registers every picture; answers how many were registered.
  static int RegisterAll();
  // For a game that draws nothing (headless): every picture of the set with its size, no pixels.
  static void RegisterUndrawn();
  // From now on (or, with false, no longer) a picture of the set that is not registered yet is drawn
  // when the language manager first asks for it: only the pictures asked for are drawn. The screens
  // ask while they are built, so in the window the first one is drawn before the first frame.
  static void DrawOnFirstUse(bool on = true);
  // With DrawOnFirstUse: registers the picture under `path` ("Imgs/<language>/<key>") if it is one of
  // the set and not registered yet. Answers whether it was drawn now.
  static bool Ensure(const std::string& path);
};

}  // namespace Velnora::ToolUtil
