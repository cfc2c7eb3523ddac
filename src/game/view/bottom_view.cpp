/*
 * Keeps the queue of modifier records and the row of cubes that shows it, both held in BoardData's
 * lists. PopData is the step of the queue: it removes one record, shifts the others up a column,
 * rotates the cubes, adds a fresh record at column 0 and starts the slide. When a slide ends, the
 * cubes are redrawn from the records. The two lists are not in the same order after a step, so
 * they are matched by CUBE_COL and not by index.
 */
#include "game/view/bottom_view.h"

#include <string>

#include "game/board/board_data.h"
#include "game/board/board_rules.h"
#include "game/board/game_config.h"
#include "game/data/texture_config.h"
#include "platform/core/static_state.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/tween.h"

BottomView* BottomView::instance = nullptr;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "BottomView", [] { BottomView::instance = nullptr; });
}  // namespace

namespace {
constexpr int kAddOne = 1;
// The sprite name is "num_" followed by the label that BoardRules gives for the modifier type.
const platform::Sprite* FeedSprite(const CubeConfig& info) {
  return TextureConfig::instance.Find(std::string("num_") + BoardRules::ModifierLabel(info.CUBE_TYPE));
}
}  // namespace

void BottomView::Awake() { instance = this; }

void BottomView::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BottomView::Start() { initBottomView(); }

void BottomView::initBottomView() {
  // Emptied first, so a repeated call does not add a second set of records to the lists.
  BoardData::ResetFeedLists();
  for (int i = 0; i < GameConfig::MAX_BOTTOM; ++i) {
    BoardData::BottomDataList.push_back({kAddOne, i, 0});
    CreatorCube(BoardData::BottomDataList.back(), GameParent ? GameParent : node());
  }
}

platform::Node* BottomView::CreatorCube(const CubeConfig& info, platform::Node* parent) {
  platform::Node* cube = platform::Node::Create("BottomCube", parent);
  cube->SetActive(false);
  // One column is one unit wide, so column 2 sits at x = 2 under the parent.
  cube->localPosition = {static_cast<float>(info.CUBE_COL), 0.0f, 0.0f};
  cube->localScale = GameConfig::Coin_Sacles;
  cube->AddComponent<platform::SpriteRenderer>(FeedSprite(info));
  cube->sortingOrder = 3;
  BoardData::BottomGoList.push_back(cube);
  return cube;
}

void BottomView::AddOneData() { BoardData::BottomDataList.push_back({kAddOne, 0, 0}); }

// Turns a negative result into 0 so that it can serve as an index. PopData still has to check for
// an empty list before it uses it.
int BottomView::GetLastBottomDataIndex() const {
  const int index = BoardRules::GetLastBottomDataIndex();
  return index < 0 ? 0 : index;
}

void BottomView::PopData() {
  auto& records = BoardData::BottomDataList;
  auto& objects = BoardData::BottomGoList;
  if (!records.empty()) records.erase(records.begin() + GetLastBottomDataIndex());
  // If the record at column 2 was removed, the remaining columns 0 and 1 become 1 and 2, which
  // leaves 0 for the record added below.
  for (auto& record : records) record.CUBE_COL += 1;
  if (!objects.empty()) {
    platform::NodeRef last = objects.back();
    // With three cubes a, b, c the list becomes c, a, b, c, and dropping the entry at index 3
    // leaves c, a, b. The object is reused and not created again.
    objects.insert(objects.begin(), last);
    if (objects.size() > static_cast<size_t>(GameConfig::MAX_BOTTOM))
      objects.erase(objects.begin() + GameConfig::MAX_BOTTOM);
  }
  AddOneData();
  MoveAction();
}

void BottomView::MoveAction() {
  auto& objects = BoardData::BottomGoList;
  if (objects.empty()) return;
  // The cube that was last now travels back across the row to slot 0. Its picture is removed for
  // the trip and comes back in UpdateGameCubeInfo.
  if (platform::Node* first = objects[0].Get())
    if (auto* sprite = first->GetComponent<platform::SpriteRenderer>()) sprite->sprite = nullptr;
  for (size_t i = 0; i < objects.size(); ++i) {
    platform::Node* cube = objects[i].Get();
    if (!cube) continue;
    // Each cube's tween redraws the whole row when it ends. Repeating this is harmless, because
    // UpdateCube only sets values.
    platform::Tweens::LocalMoveX(cube, static_cast<float>(i), 0.3f)
        ->SetEase(platform::Ease::OutBack)
        ->OnComplete([this] { UpdateGameCubeInfo(); }, Life());
  }
}

// Slot i takes the record whose CUBE_COL is i; a slot without such a record keeps its look.
void BottomView::UpdateGameCubeInfo() {
  auto& objects = BoardData::BottomGoList;
  for (size_t i = 0; i < objects.size(); ++i)
    for (const auto& record : BoardData::BottomDataList)
      if (record.CUBE_COL == static_cast<int>(i)) UpdateCube(record, objects[i].Get());
}

void BottomView::UpdateCube(const CubeConfig& info, platform::Node* _cube) {
  if (!_cube) return;
  _cube->localPosition = {static_cast<float>(info.CUBE_COL), 0.0f, 0.0f};
  _cube->localScale = GameConfig::Coin_Sacles;
  auto* sprite = _cube->GetComponent<platform::SpriteRenderer>();
  if (!sprite) sprite = _cube->AddComponent<platform::SpriteRenderer>();
  sprite->sprite = FeedSprite(info);
  _cube->sortingOrder = 3;
}

void BottomView::BottomViewClearAllData() {
  // The objects are destroyed while the list still refers to them, then the lists are reset.
  for (auto& cube : BoardData::BottomGoList) platform::Node::Destroy(cube.Get());
  BoardData::ResetFeedLists();
}
