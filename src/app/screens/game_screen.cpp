#include "app/screens/game_screen.h"

#include <algorithm>
#include <array>

#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "content/screen_palette.h"
#include "game/board/game_config.h"
#include "game/board/game_control.h"
#include "game/combo/combo_contronl.h"
#include "game/combo/combo_view.h"
#include "game/combo/exp_contronl.h"
#include "game/data/asset_config.h"
#include "game/data/texture_config.h"
#include "game/data/widget.h"
#include "game/props/hp_control.h"
#include "game/props/prop_contronl.h"
#include "game/ui/buy_view.h"
#include "game/ui/lose_view.h"
#include "game/ui/set_view.h"
#include "game/ui/ui_view.h"
#include "game/view/boom_effect.h"
#include "game/view/bottom_view.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/engine/canvas.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/edge_anchor.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "services/ads/banner_view.h"
#include "util/localization/language_dropdown.h"
#include "util/localization/language_tool.h"
#include "util/localization/rtl_mirror.h"
#include "util/tips/game_message_layout.h"
#include "util/tips/game_message_util.h"

using platform::Node;
using platform::Vec2;
using namespace screens;

namespace {

// The board's cell (0, 0) in world units; cells are one unit apart.
constexpr platform::Vec3 kBoardOrigin{-2.0f, -2.6f, 0.0f};
// The settings rows, from the top of the panel: the language picker is first, so that its open list
// of all eighteen languages fits below it on the screen.
constexpr float kLanguageRowY = 190;
constexpr float kLanguageBoxHeight = 64;
constexpr float kLanguageItemHeight = 45;
using content::screen_palette::kInk;
// Above the cash-out module's canvas (100), below the module's toasts (1000).
constexpr int kPopupCanvasOrder = 200;

// The last screen built, with handles to its top objects: the screen goes with them.
struct LastBuilt {
  GameScreen screen;
  std::array<platform::NodeRef, 3> roots;
  // One lost handle is enough to drop the whole record, because the screen's pointers are spread
  // over these objects. The board is a top node of its own and is not watched; it is taken to go
  // with the same scene.
  bool Gone() const {
    return std::any_of(roots.begin(), roots.end(), [](const platform::NodeRef& root) { return !root; });
  }
};

// A local static is created on first use, so it does not depend on the order in which globals are
// initialised.
LastBuilt& Last() {
  static LastBuilt last;
  return last;
}

struct Prototypes {
  Node* burst;
  Node* hammer;
  Node* tile;
};

Prototypes MakePrototypes() {
  Node* holder = Node::Create("Prototypes");
  holder->SetActive(false);
  Node* burst = Node::Create("Coin_particle", holder);
  burst->AddComponent<BoomEffect>();
  Node* emitter = Node::Create("FxBlockBoom", burst);
  auto* particles = emitter->AddComponent<platform::ParticleBurst>();
  particles->count = 14;
  particles->speedMin = 1.5f;
  particles->speedMax = 3.5f;
  particles->lifetime = 0.45f;
  particles->size = 0.22f;
  particles->gravity = 4.0f;
  particles->sprite = platform::Resources::HasSprite("particle") ? platform::Resources::Sprite("particle")
                                                                 : nullptr;
  emitter->sortingLayer = "Effect";
  emitter->sortingOrder = 4;
  Node* hammer = Node::Create("Hammer", holder);
  // The hammer marker: in the cube's lower right corner and small, so that the number stays readable.
  WorldSprite("icon", hammer, "hammer", 0.5f, "Prop", 5)->localPosition = {0.1f, -0.12f, 0};
  Node* tile = WorldSprite("RectBg", holder, "rect_bg", 0.0f, "Background", 2);
  return {burst, hammer, tile};
}

// Builds what lives in world units instead of on a canvas, and adds the components that work on it
// to the root. Background, board and mask are separate top nodes; the lists, the props and the
// feed hang under the board and are placed relative to its cell (0, 0).
void BuildWorld(GameScreen& screen, Node* root) {
  Node* background = WorldSprite("Background", nullptr, "background", 7.6f, "Background", 0);
  background->localPosition = {0, 0, 0};
  Node* board = Node::Create("GameParent");
  board->localPosition = kBoardOrigin;
  Node* frame = WorldSprite("BoardFrame", board, "board_frame", 5.5f, "Background", 1);
  // The frame is centred on cell (2, 2). With kBoardOrigin that is (0, -0.6) in the world.
  frame->localPosition = {2.0f, 2.0f, 0};
  Node::Create("RectList", board);
  Node::Create("CoinList", board);
  Node::Create("Tips", board);
  Node* prop = Node::Create("Prop", board);
  // Order 0 puts the mask below other sprites of the "Prop" layer, such as the hammer marker at 5.
  // It darkens what lies on lower layers and stays hidden until a prop needs it.
  Node* mask = WorldSprite("mask", nullptr, "white", 0.0f, "Prop", 0);
  mask->localScale = {400, 400, 1};
  mask->GetComponent<platform::SpriteRenderer>()->color = {0, 0, 0, 0.55f};
  mask->SetActive(false);
  Node* feed = Node::Create("BottomParent", board);
  // Relative to the board, so in the world the feed is at (-1, -3.8), below the bottom row.
  feed->localPosition = {1.0f, -1.2f, 0};

  // Has to be on the root before BuildPanel runs, which fetches it for the prop buttons.
  auto* props = root->AddComponent<PropContronl>();
  props->mask = mask;
  props->propParent = prop;
  auto* view = root->AddComponent<GameView>();
  view->GameParent = board;
  root->AddComponent<BottomView>()->GameParent = feed;
  board->AddComponent<TouchEvent>();
  screen.board = board;
}

// A red disc with a number at the button's upper right; the text is returned for the caller to
// store. The disc reaches y = 44 + 22 = 66, so on a button 120 high it stands out 6 above the
// edge.
platform::Text* CountBadge(Node* button) {
  Picture("badge", button, "circle", {44, 44}, {44, 44})->GetComponent<platform::Image>()->color = {
      0.93f, 0.25f, 0.3f, 1};
  return Label("count", button, "0", {44, 45}, 26, platform::Color::White(), {44, 44});
}

void BuildPanel(GameScreen& screen, Node* panel, Node* root) {
  auto* ui = root->AddComponent<UIView>();
  Node* top = EdgeArea("TopBar", panel, platform::EdgeAnchor::Edge::Top, 600);
  Picture("coin_bg", top, "card", {-200, 0}, {250, 76});
  Picture("image_coin", top, "coin", {-290, 0}, {72, 72});
  ui->text_Coin = Label("text_Coin", top, "0", {-180, 0}, 40, platform::Color{0.35f, 0.2f, 0.05f, 1},
                        {170, 60});
  screen.pauseButton = ButtonNode("PauseBtn", top, "icon_pause", {300, 0}, {84, 84}, "",
                                  [ui] { ui->OnClickPauseBtn(); });

  Node* hearts = Node::Create("HP_Parent", top);
  hearts->localPosition = {120, 0, 0};
  for (int i = 0; i < 5; ++i)
    Picture("heart" + std::to_string(i), hearts, "heart", {-88.0f + i * 44.0f, 0}, {40, 40});
  root->AddComponent<HPControl>()->HP_Parent = hearts;

  Node* level = EdgeArea("LevelBar", panel, platform::EdgeAnchor::Edge::Top, band::kLevelBarY);
  Picture("bar_bg", level, "bar_bg", {0, 0}, {460, 36});
  Node* fill = Picture("Exp_Bar", level, "bar_fill", {0, 0}, {460, 36});
  auto* exp = root->AddComponent<ExpContronl>();
  exp->Exp_Bar = fill->GetComponent<platform::Image>();
  exp->Exp_Bar->fillMethod = platform::FillMethod::Horizontal;
  Picture("lv_left", level, "circle", {-260, 0}, {64, 64})->GetComponent<platform::Image>()->color = {
      0.55f, 0.35f, 1, 1};
  Picture("lv_right", level, "circle", {260, 0}, {64, 64})->GetComponent<platform::Image>()->color = {
      0.55f, 0.35f, 1, 1};
  exp->CurrLevel = Label("CurrLevel", level, "1", {-260, 0}, 30, platform::Color::White(), {64, 64});
  exp->NextLevel = Label("NextLevel", level, "2", {260, 0}, 30, platform::Color::White(), {64, 64});

  Node* bottom = EdgeArea("PropBar", panel, platform::EdgeAnchor::Edge::Bottom, -495);
  ui->propLabelHolder = bottom;
  auto* props = root->GetComponent<PropContronl>();
  screen.hammerButton = ButtonNode("HammerBtn", bottom, "button_orange", {-200, 0}, {150, 120}, "",
                                   [ui] { ui->OnClickHammer(); });
  Picture("icon", screen.hammerButton, "hammer", {0, 4}, {84, 84});
  ui->text_Hammer = CountBadge(screen.hammerButton);
  screen.dec1Button = ButtonNode("Dec1Btn", bottom, "button_blue", {0, 0}, {150, 120}, "",
                                 [props] { props->OnClickDec1Btn(); });
  Picture("icon", screen.dec1Button, "dec1", {0, 4}, {84, 84});
  ui->text_Dec1 = CountBadge(screen.dec1Button);
  screen.add2Button = ButtonNode("Add2Btn", bottom, "button_green", {200, 0}, {150, 120}, "",
                                 [props] { props->OnClickAdd2Btn(); });
  Picture("icon", screen.add2Button, "add2", {0, 4}, {84, 84});
  ui->text_Add2 = CountBadge(screen.add2Button);
}

void BuildCombo(GameScreen& screen, Node* gamePanel, Node* root) {
  auto* combo = root->AddComponent<ComboView>();
  // Between the level bar and the cash-out strip, narrow enough to leave both ends of that band to the
  // reward entries.
  Node* panel = EdgeArea("ComboPanel", gamePanel, platform::EdgeAnchor::Edge::Top, band::kY);
  Picture("bg", panel, "card", {0, 0}, {340, 90});
  Label(Keyed("title", "Combo"), panel, "Combo", {-90, 0}, 34, platform::Color{0.9f, 0.35f, 0.1f, 1},
        {140, 60});
  Picture("bar_bg", panel, "bar_bg", {75, -18}, {170, 22});
  Node* bar = Picture("progress", panel, "bar_fill", {75, -18}, {170, 22});
  combo->progressBar = bar->GetComponent<platform::Image>();
  combo->progressBar->fillMethod = platform::FillMethod::Horizontal;
  combo->progressBar->fillAmount = 0;
  combo->countText = Label("count", panel, "0", {75, 16}, 38, platform::Color{0.5f, 0.2f, 0.9f, 1},
                           {200, 50});
  // Beside the window bar: its copies start at the bar and fly to the bonus cube.
  Node* effect = Picture("effect", panel, "star", {75, -18}, {70, 70});
  effect->SetActive(false);
  combo->panel = panel;
  combo->effect = effect;
  screen.comboPanel = panel;
}

// The row labels start at one edge (the reading side), whatever their length.
void RowLabel(Node* parent, const std::string& name, const char* key, float y) {
  Label(Keyed(name + "Label", key), parent, key, {-120, y}, 36, kInk, {250, 60})->alignment =
      platform::TextAlign::MiddleLeft;
}

void SwitchRow(Node* parent, const char* name, const char* labelKey, float y, Node*& button,
               std::function<void()> onClick) {
  RowLabel(parent, name, labelKey, y);
  // Its right edge lines up with the language box above.
  button = ButtonNode(name, parent, nullptr, {193, y}, {120, 64}, "", std::move(onClick));
  Node* toggle = Node::Create("switch", button);
  Picture("on", toggle, "toggle_on", {0, 0}, {120, 64});
  Picture("off", toggle, "toggle_off", {0, 0}, {120, 64});
}

void BuildPopups(GameScreen& screen, Node* canvas, UIView* ui) {
  Node* set = Popup("SetView", canvas, "Settings", {560, 640});
  auto* setView = set->AddComponent<SetView>();
  Node* box = set->FindChild("viewbox");
  RowLabel(box, "Language", "Language", kLanguageRowY);
  screen.languageDropdown = Picture("LanguageDropdown", box, "card", {128, kLanguageRowY},
                                    {250, kLanguageBoxHeight});
  screen.languageDropdown->GetComponent<platform::Image>()->raycastTarget = true;
  screen.languageDropdown->AddComponent<platform::Dropdown>()->itemHeight = kLanguageItemHeight;
  screen.languageDropdown->AddComponent<Velnora::ToolUtil::LanguageDropdown>();
  SwitchRow(box, "SoundBtn", "Sound", 90, screen.soundButton, [setView] { setView->OnClickSoundBtn(); });
  SwitchRow(box, "ShakeBtn", "Vibration", -10, screen.shakeButton, [setView] { setView->OnClickShakeBtn(); });
  setView->SoundBtn = screen.soundButton;
  setView->ShakeBtn = screen.shakeButton;
  screen.resetButton = ButtonNode("ResetBtn", box, "button_orange", {0, -175}, {300, 96}, "Restart",
                                  [setView] { setView->OnClickResetBtn(); });
  screen.setCloseButton = ButtonNode("CloseBtn", box, "close_button", {250, 290}, {76, 76}, "",
                                     [setView] { setView->OnClickCloseBtn(); });
  ui->SetView = set;
  screen.setView = set;

  Node* lose = Popup("LoseView", canvas, "Game Over", {560, 520});
  auto* loseView = lose->AddComponent<LoseView>();
  box = lose->FindChild("viewbox");
  Picture("heart", box, "heart", {0, 60}, {150, 150})->GetComponent<platform::Image>()->color = {0.6f, 0.6f,
                                                                                                 0.7f, 1};
  Label(Keyed("hint", "No hearts left!"), box, "No hearts left!", {0, -40}, 34, kInk, {460, 60});
  screen.replayButton = ButtonNode("ReplayBtn", box, "button_green", {0, -150}, {300, 96}, "Replay",
                                   [loseView] { loseView->OnClickReplay(); });
  ui->LoseView = lose;
  screen.loseView = lose;

  Node* buy = Popup("BuyView", canvas, "More Props", {560, 640});
  auto* buyView = buy->AddComponent<BuyView>();
  box = buy->FindChild("viewbox");
  Node* picture = Picture("BuySprite", box, "hammer", {0, 120}, {150, 150});
  buyView->BuySprite = picture->GetComponent<platform::Image>();
  buyView->Count = Label("Count", box, "1", {110, 60}, 40, kInk, {80, 60});
  screen.buyButton = ButtonNode("BuyBtn", box, "button_orange", {0, -60}, {320, 96}, "",
                                [buyView] { buyView->OnClickBuyBtn(); });
  Picture("coin", screen.buyButton, "coin", {-50, 2}, {56, 56});
  buyView->BuyCostNum = Label("BuyCostNum", screen.buyButton, "30", {30, 2}, 40, platform::Color::White(),
                              {120, 60});
  screen.adButton = ButtonNode("AdBtn", box, "button_purple", {0, -180}, {320, 96}, "",
                               [buyView] { buyView->OnClickAdBtn(); });
  Picture("icon", screen.adButton, "icon_ad", {-115, 2}, {64, 64});
  // Beside the icon, on one line, so that a longer word ("Бесплатно") never runs under it, and on the
  // button's face: clear of its right end and of the shadow below.
  Label(Keyed("Text", "Free"), screen.adButton, "Free", {36, 2}, 32, platform::Color::White(), {200, 68})
      ->wrap = false;
  screen.buyCloseButton = ButtonNode("CloseBtn", box, "close_button", {250, 290}, {76, 76}, "",
                                     [buyView] { buyView->OnClickClose(); });
  ui->BuyView = buy;
  screen.buyView = buy;
}

}  // namespace

// The returned reference is to the one stored record, and its contents change with the next Build
// or once the scene is gone. Call this again when the screen is needed instead of keeping the
// pointers across a scene change.
GameScreen& GameScreen::Current() {
  // Once the scene has gone none of its pointers is handed out again.
  if (Last().Gone()) Last() = LastBuilt{};
  return Last().screen;
}

GameScreen GameScreen::Build() {
  GameScreen screen;
  TextureConfig::instance.LoadFromResources();
  Node::Create("Main Camera")->AddComponent<Widget>();

  Node* root = Node::Create("GameRoot");
  Prototypes prototypes = MakePrototypes();
  auto* assets = root->AddComponent<AssetConfig>();
  assets->Coin_particle = prototypes.burst;
  assets->Hammer = prototypes.hammer;
  assets->RectBg = prototypes.tile;
  root->AddComponent<ComboContronl>();

  Node* canvas = Node::Create("CanvasGame");
  canvas->AddComponent<platform::Canvas>();
  // The panel and the popups read from right to left in Arabic; the board is not on a canvas and stays.
  canvas->AddComponent<Velnora::ToolUtil::RtlMirror>();
  screen.canvas = canvas;
  // The popups and the game's toasts on a canvas above the cash-out module's, whose strip and
  // entries would otherwise cover a popup's title and close button. No cash-out form is open while
  // a popup is: each form dims the screen and pauses the game.
  Node* popups = Node::Create("CanvasUI");
  popups->AddComponent<platform::Canvas>();
  popups->AddComponent<Velnora::ToolUtil::RtlMirror>();
  popups->sortingOrder = kPopupCanvasOrder;
  screen.popupCanvas = popups;
  // The game panel's texts follow the language like every popup's.
  Node* gamePanel = Node::Create("GamePanel", canvas);
  gamePanel->AddComponent<Velnora::ToolUtil::LanguageTool>();
  // The bottom banner is asked for while the game panel is visible.
  gamePanel->AddComponent<Velnora::Ad::BannerView>();
  Node::Create("FlyGold", canvas);

  BuildWorld(screen, root);
  BuildPanel(screen, gamePanel, root);
  BuildCombo(screen, gamePanel, root);
  BuildPopups(screen, popups, root->GetComponent<UIView>());
  auto* messages = popups->AddComponent<GameMessageUtil>();
  util::BuildGameMessageTemplates(*messages);
  root->AddComponent<GameControl>();
  Last() = {screen, {platform::NodeRef(root), platform::NodeRef(canvas), platform::NodeRef(popups)}};
  return screen;
}
