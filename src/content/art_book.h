#pragma once
// Every picture the game shows: number cubes in the merge colours, the feed cubes, the board, the
// hint marker, coins, props, hearts, prize badges, buttons, panels, bars. Names are the resource
// names the screens ask for (see docs/backend.md). A recipe knows its picture's size before drawing,
// so what draws nothing (the headless game) never pays for the pixels.
#include <string>
#include <vector>

#include "content/art_piece.h"
#include "content/art_recipe.h"

namespace content {

class ArtBook {
 public:
  // Cubes "num_1" to "num_<kHighestNumber>" are made up front.
  static constexpr int kHighestNumber = 40;
  // World pictures: a board cell is one world unit; a cube picture spans kCubeUnits (the board
  // draws cubes at scale 0.7, leaving a slim gap).
  static constexpr int kCubePixels = 160;
  static constexpr float kCubeUnits = 1.4f;

  // Every picture, undrawn, in the book's order.
  static std::vector<ArtRecipe> Recipes();
  static ArtPiece Draw(const ArtRecipe& recipe);
  // Every recipe drawn, on every core.
  static std::vector<ArtPiece> BuildAll();
  // A single cube picture: a number ("7") or a feed label ("+1" ... "-3").
  static ArtPiece Cube(const std::string& label);
};

}  // namespace content
