/*
 * Draws the board held in BoardData and animates its changes, while the rules and the records live
 * elsewhere. Start has BoardRules create the records, makes one cube for each and raises
 * GameStart; after that, callers pass in records and cube nodes to be updated, dropped, moved or
 * blinked out. MainGameGoList mirrors GameData_CubeList by column and row, and that shared
 * indexing is what connects a record to its picture. Coin markers are recycled through
 * MoneyGoList. Tweens outlive the call that starts them, so their callbacks are tied to a Life()
 * or check a weak reference.
 */
#include "game/view/game_view.h"

#include <string>

#include "game/board/board_data.h"
#include "game/board/board_rules.h"
#include "game/board/game_config.h"
#include "game/board/game_control.h"
#include "game/data/asset_config.h"
#include "game/data/color_config.h"
#include "game/data/player_data_info.h"
#include "game/data/texture_config.h"
#include "game/flow/game_events.h"
#include "game/support/game_ads.h"
#include "game/view/cube_swap.h"
#include "platform/core/static_state.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/tween.h"
#include "util/audio/music_util.h"
#include "util/ca_tool.h"
#include "util/log_utility.h"

GameView* GameView::instance = nullptr;
std::vector<platform::NodeRef> GameView::MoneyGoList;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("GameView", [] {
  GameView::instance = nullptr;
  GameView::MoneyGoList.clear();
});
}  // namespace

namespace {

// Sorting orders used here: cubes 3, hint and burst 4, coin markers 5.
constexpr int kCubeOrder = 3;
constexpr platform::Vec3 kTipsGrow{0.15f, 0.15f, 0.0f};

// One cell is one unit, so column 2, row 3 is at (2, 3) in the parent's space.
platform::Vec3 CellPosition(int col, int row) {
  return {static_cast<float>(col), static_cast<float>(row), 0.0f};
}

std::string SpriteName(int number) { return "num_" + std::to_string(number); }

// Seconds taken off the animation times in UpdateCube, and 0 without a GameControl. A value of
// 0.05 shortens a drop from 0.3 to 0.25 s.
float SpeedUp() { return GameControl::instance ? GameControl::instance->SpeedUp : 0.0f; }

// Adds the renderer when it is missing, so the result can be used directly; the node itself must
// not be null.
platform::SpriteRenderer* Renderer(platform::Node* node) {
  auto* sprite = node->GetComponent<platform::SpriteRenderer>();
  return sprite ? sprite : node->AddComponent<platform::SpriteRenderer>();
}

}  // namespace

void GameView::Awake() { instance = this; }

void GameView::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameView::Start() {
  // The records must exist before any cube is made, and GameStart is raised inside this call,
  // before the background tiles and a missing hint marker are created.
  InitGameCube();
  CreatorRectBg();
  // A marker assigned beforehand is kept. The new one has a renderer without a sprite, so it stays
  // invisible until ShowTips.
  if (!Tips) {
    platform::Node* parent = Named("Tips");
    Tips = platform::Node::Create("Tips", parent ? parent : GameParent);
    Tips->AddComponent<platform::SpriteRenderer>();
  }
}

platform::Node* GameView::Named(const char* name) const { return platform::Node::FindInScene(name, true); }

void GameView::InitGameCube() {
  BoardRules::CreateBoard();
  InitGameCubeSprite();
  RaiseEvent(ToolUtil::EventEnum::GameStart);
}

void GameView::InitGameCubeSprite() {
  // Records are visited in row order within a column and CreatorCube appends, so the cube at
  // [c][r] belongs to the record at [c][r].
  for (auto& column : BoardData::GameData_CubeList)
    for (auto& record : column) CreatorCube(record, GameParent);
}

platform::Node* GameView::CreateCubeObject(const CubeConfig& info) {
  platform::Node* cube = platform::Node::Create("Cube", GameParent);
  cube->localPosition = CellPosition(info.CUBE_COL, info.CUBE_ROW);
  cube->AddComponent<platform::SpriteRenderer>(GetCubeSprite(SpriteName(info.CUBE_TYPE)));
  cube->AddComponent<CubeSwap>();
  cube->sortingOrder = kCubeOrder;
  return cube;
}

// Makes a cube, lets it grow in from nothing and registers it at the end of its column. Calls for
// one column must therefore come in row order.
platform::Node* GameView::CreatorCube(const CubeConfig& info, platform::Node* parent) {
  platform::Node* cube = CreateCubeObject(info);
  if (parent && cube->Parent() != parent) cube->SetParent(parent);
  // Set after the parent change, so that the growth starts from zero in the final parent's space.
  cube->localScale = {0.0f, 0.0f, 1.0f};
  platform::Tweens::Scale(cube, GameConfig::Coin_Sacles, 0.2f)->SetDelay(0.03f);
  // A column outside the lists still yields a cube, but it is not registered, so
  // GameViewClearAllData will not destroy it.
  if (info.CUBE_COL >= 0 && info.CUBE_COL < static_cast<int>(BoardData::MainGameGoList.size()))
    BoardData::MainGameGoList[info.CUBE_COL].push_back(cube);
  return cube;
}

void GameView::CreatorRectBg() {
  platform::Node* list = Named("RectList");
  if (!list) list = GameParent;
  for (int c = 0; c < GameConfig::MAX_COL; ++c) {
    for (int r = 0; r < GameConfig::MAX_ROW; ++r) {
      // Uses the prefab when one is configured, otherwise a bare node, so the grid has MAX_COL
      // times MAX_ROW tiles either way.
      platform::Node* tile = AssetConfig::instance && AssetConfig::instance->RectBg
                                 ? platform::Node::Instantiate(AssetConfig::instance->RectBg, list)
                                 : platform::Node::Create("RectBg", list);
      tile->localPosition = CellPosition(c, r);
      tile->localScale = GameConfig::Coin_Sacles;
      tile->SetActive(true);
    }
  }
}

const platform::Sprite* GameView::GetCubeSprite(std::string_view name) const {
  return TextureConfig::instance.Find(name);
}

// Brings a cube in line with its record: position at once, picture through a shrink and regrowth
// if the number changed. With Top set, the cube also drops in from one cell above.
void GameView::UpdateCube(const CubeConfig& info, platform::Node* _cube, bool Top) {
  if (!_cube) return;
  const platform::Vec3 place = CellPosition(info.CUBE_COL, info.CUBE_ROW);
  _cube->localPosition = place;
  const platform::Sprite* wanted = GetCubeSprite(SpriteName(info.CUBE_TYPE));
  platform::SpriteRenderer* sprite = Renderer(_cube);
  auto* swap = _cube->GetComponent<CubeSwap>();
  if (!swap) swap = _cube->AddComponent<CubeSwap>();
  // The old change must stop before the new one starts, or both would scale the cube and the old
  // callback could set an outdated picture. The result is kept for the branch that starts no new
  // change.
  const bool cutShort = platform::Tweens::Kill(swap->swap);
  // A cube without a picture, or with the right one already, needs no shrink and is set directly.
  if (sprite->sprite && sprite->sprite != wanted) {
    // Length of each of the two halves: 0.2 s down and 0.2 s up when SpeedUp is 0. The picture is
    // exchanged between them, at the smallest size.
    const float half = 0.2f - SpeedUp();
    // The renderer can disappear while the change is running, so the callback checks a weak
    // reference.
    platform::WeakRef<platform::SpriteRenderer> target(sprite);
    platform::Sequence* change = platform::Tweens::NewSequence();
    change->Append(platform::Tweens::Scale(_cube, {0.3f, 0.3f, 1.0f}, half))
        ->AppendCallback(
            [target, wanted] {
              if (target) target->sprite = wanted;
            },
            _cube->Life())
        ->Append(platform::Tweens::Scale(_cube, GameConfig::Coin_Sacles, half));
    change->SetLink(_cube->Life());
    // Stored on the cube so that the next UpdateCube can find this change and stop it.
    swap->swap = change->Handle();
  } else {
    sprite->sprite = wanted;
    // A change cut short leaves the cube at its resting size, not where its shrink or regrowth was.
    if (cutShort) _cube->localScale = GameConfig::Coin_Sacles;
  }
  _cube->sortingOrder = kCubeOrder;
  if (!Top) return;
  // The cube is lifted to row + 1 and falls back to its own row, so a record at row 4 starts from
  // 5.
  _cube->localPosition = place + platform::Vec3(0.0f, 1.0f, 0.0f);
  // Read when the drop starts and not when it lands, so OnDropLanded gets the epoch of the board
  // the drop belongs to.
  const uint32_t epoch = GameControl::instance ? GameControl::instance->BoardEpoch() : 0;
  platform::Tweens::LocalMove(_cube, place, 0.3f - SpeedUp())
      ->SetEase(platform::Ease::OutBounce)
      ->OnComplete(
          [epoch] {
            if (GameControl::instance) GameControl::instance->OnDropLanded(epoch);
          },
          Life());
}

// Redraws by index without drops. Rows present in only one of the two lists are skipped, but
// MainGameGoList must have at least as many columns as the board.
void GameView::UpdateGameCubeInfo() {
  auto& board = BoardData::GameData_CubeList;
  for (size_t c = 0; c < board.size(); ++c)
    for (size_t r = 0; r < board[c].size() && r < BoardData::MainGameGoList[c].size(); ++r)
      UpdateCube(board[c][r], BoardData::MainGameGoList[c][r].Get(), false);
}

void GameView::GameViewClearAllData() {
  // Cubes are destroyed through the list, so this has to come before the lists are reset.
  for (auto& column : BoardData::MainGameGoList)
    for (auto& cube : column) platform::Node::Destroy(cube.Get());
  BoardData::ResetBoardLists();
}

void GameView::MoveFall(platform::Node* object, CellPos cell, float duration) {
  if (!object) return;
  platform::Tweens::LocalMove(object, CellPosition(cell.x, cell.y), duration)
      ->SetEase(platform::Ease::OutBounce);
}

void GameView::ShowTips() {
  // No hint is started while a prop is armed.
  if (PlayerDataInfo::isAdd2 || PlayerDataInfo::isDec1 || PlayerDataInfo::isHammer || !Tips) return;
  const CellPos p = BoardRules::FindTips();
  // A negative coordinate means there is no cell to point at.
  if (p.x < 0 || p.y < 0) return;
  // Only one pulse may run on the marker; a second would fight the first over its scale and
  // rotation.
  platform::Tweens::KillTag(kTipsTag);
  Renderer(Tips)->sprite = TextureConfig::instance.TipsSprite;
  Tips->sortingOrder = 4;
  Tips->localScale = GameConfig::Coin_Sacles + kTipsGrow;
  Tips->localPosition = CellPosition(p.x, p.y);
  Tips->localRotation = {0, 0, 0};
  platform::NodeRef tips(Tips);
  platform::Sequence* pulse = platform::Tweens::NewSequence();
  // Over one second the marker shrinks from 0.15 above the cube size to 0.15 below it while
  // turning by 180 degrees; the callback then restores the larger size for the next round.
  pulse->Append(platform::Tweens::Scale(Tips, GameConfig::Coin_Sacles - kTipsGrow, 1.0f))
      ->Join(platform::Tweens::LocalRotate(Tips, {0, 0, 180}, 1.0f, platform::RotateMode::FastBeyond360)
                 ->SetRelative())
      ->AppendCallback(
          [tips] {
            if (tips) tips->localScale = GameConfig::Coin_Sacles + kTipsGrow;
          },
          Tips->Life());
  pulse->SetLoops(-1)->SetId(kTipsTag)->SetLink(Tips->Life());
}

void GameView::CloseTips() {
  // The node is kept and only its picture is removed, so ShowTips can use it again.
  if (Tips)
    if (auto* sprite = Tips->GetComponent<platform::SpriteRenderer>()) sprite->sprite = nullptr;
  platform::Tweens::KillTag(kTipsTag);
}

void GameView::AddGold(platform::Node* go) {
  // A draw of 50 gives no coin and 51 does, so a little under half of the calls add one if the
  // draw is even.
  if (go && ToolUtil::CATool::GetRandom(0, 100) > 50) GetMoneyToGo(go);
}

void GameView::GetMoneyToGo(platform::Node* go) {
  platform::Node* gold = nullptr;
  // Spare markers may have been destroyed since they were stored. Dead references are dropped
  // until a live one turns up or the list is empty.
  while (!gold && !MoneyGoList.empty()) {
    gold = MoneyGoList.front().Get();
    MoneyGoList.erase(MoneyGoList.begin());
  }
  if (!gold) {
    gold = platform::Node::Create("Gold", go);
    gold->AddComponent<platform::SpriteRenderer>(TextureConfig::instance.UI_Money_Sprite);
    gold->sortingOrder = 5;
  }
  gold->SetActive(true);
  gold->SetParent(go);
  // Placed after the parent change, because the offset is measured from the new cube.
  gold->localPosition = {0.3f, -0.4f, 0.0f};
  gold->localScale = {0.5f, 0.5f, 1.0f};
}

void GameView::PutGoToMoneyList(platform::Node* go) {
  if (!go) return;
  platform::Node* fly = Named("FlyGold");
  platform::Node* counter = Named("image_coin");
  // The marker serves as the starting point, so it is passed on before it is hidden and detached
  // below. CoinChange is raised from the callback and not by this method directly.
  ToolUtil::CATool::CreatItemAction(
      TextureConfig::instance.UI_Money_Sprite, fly ? fly : GameParent, go, counter ? counter : go,
      [] {
        Velnora::LogUtility::instance.Log("Call");
        RaiseEvent(ToolUtil::EventEnum::CoinChange, {1});
      },
      0.5f);
  // The flying coin is decoration: a press on the board under it must still reach the board.
  if (platform::Node* holder = fly ? fly : GameParent)
    if (platform::Node* coin = holder->Child(holder->ChildCount() - 1))
      if (auto* image = coin->GetComponent<platform::Image>()) image->raycastTarget = false;
  // Detached from its cube so that it does not share the cube's fate, then stored for
  // GetMoneyToGo.
  go->SetActive(false);
  go->SetParent(nullptr);
  MoneyGoList.push_back(go);
}

// Flickers a cube and then fires the burst. With `clear` the cube also loses its picture and
// returns to resting scale and rotation, ready for reuse; without it the cube stays visible.
void GameView::MergeBlink(platform::Node* object, CellPos target, bool clear) {
  if (!object) return;
  auto* sprite = Renderer(object);
  platform::Sequence* blink = platform::Tweens::NewSequence();
  blink->Append(platform::Tweens::Fade(sprite, 0.0f, 0.02f))
      ->Append(platform::Tweens::Fade(sprite, 1.0f, 0.02f));
  platform::NodeRef ref(object);
  // Six passes of 0.04 s make the blink last about 0.24 s.
  blink->SetLoops(6, platform::LoopType::Yoyo)
      ->SetLink(object->Life())
      ->OnComplete(
          [this, ref, target, clear] {
            platform::Node* node = ref.Get();
            if (!node) return;
            if (ToolUtil::MusicUtil::Instance().MusicInfo.IsShake) GameAds::vibrateShort();
            Burst(node, target);
            auto* renderer = Renderer(node);
            if (clear) {
              renderer->sprite = nullptr;
              node->localRotation = {0, 0, 0};
              node->localScale = GameConfig::Coin_Sacles;
            }
            // Leaves the cube opaque wherever the fade ended, since a reused object would
            // otherwise keep a faded alpha.
            renderer->color.a = 1.0f;
          },
          Life());
}

void GameView::Burst(platform::Node* object, CellPos target) {
  if (!AssetConfig::instance || !AssetConfig::instance->Coin_particle) return;
  platform::Node* list = Named("CoinList");
  platform::Node* burst = platform::Node::Instantiate(AssetConfig::instance->Coin_particle, list);
  burst->SetWorldPosition(object->WorldPosition());
  const CubeConfig* merged = BoardRules::RecordAt(target);
  // The colour of the number that merged: the target has already risen by one.
  const int number = merged ? merged->CUBE_TYPE - 1 : 1;
  if (platform::Node* emitter = burst->FindChild("FxBlockBoom")) {
    emitter->sortingOrder = 4;
    if (auto* particles = emitter->GetComponent<platform::ParticleBurst>())
      particles->startColor = ColorConfig::ForNumber(number);
  }
  // Activated last, once its place and colour are set.
  burst->SetActive(true);
}
