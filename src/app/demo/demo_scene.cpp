/*
 * Puts up a mock game screen in two parts: world sprites with the tappable board, and a canvas
 * with bars, prizes, buttons and a language panel. The small Ui helpers each make one node, and
 * the Build functions place those nodes with fixed positions, sizes and texts; nothing here
 * updates the amounts shown later. Sprites are looked up by name while the scene is built, the
 * click sound at the time of a press. Siblings on the canvas are drawn in child order, so the
 * order of the calls decides what covers what.
 */
#include "app/demo/demo_scene.h"

#include <string>
#include <vector>

#include "app/demo/demo_board.h"
#include "platform/audio/audio_output.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/engine/tween.h"

namespace app {
namespace {

using namespace platform;

const Color kInk = Color::Hex(0x3A2E6E);

// The language captions as the language drop-down lists them.
const std::vector<std::string> kCaptions = {
    "English",   "ID", "Portugal",    "日本",      "ประเทศไทย", "Éguó",   "My",   "Việt Nam", "Ar", "Tr",
    "Pilipinas", "CN", "Deutschland", "Indonesia", "España",    "France", "台灣", "대한민국",
};

// Presses are switched off here so that decoration does not block what lies under it; a caller
// that wants presses turns raycastTarget back on. A null sprite name gives an image without a
// sprite.
Node* UiImage(Node* parent, const char* name, const char* sprite, float x, float y, float w, float h,
              Color color = Color::White()) {
  Node* n = Node::Create(name, parent);
  n->localPosition = {x, y, 0};
  n->AddComponent<RectSize>(w, h);
  auto* image = n->AddComponent<Image>(sprite ? Resources::Sprite(sprite) : nullptr);
  image->color = color;
  image->raycastTarget = false;
  return n;
}

Text* UiText(Node* parent, const char* name, const std::string& text, float x, float y, float w, float h,
             int size, Color color = Color::White(), TextAlign align = TextAlign::MiddleCenter) {
  Node* n = Node::Create(name, parent);
  n->localPosition = {x, y, 0};
  n->AddComponent<RectSize>(w, h);
  auto* t = n->AddComponent<Text>(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->bold = true;
  return t;
}

// The label is skipped when empty, as for icon buttons. Otherwise it becomes a child named "Text",
// which DemoScene::Build looks up by that name, so the two must change together.
Button* UiButton(Node* parent, const char* name, const char* sprite, const std::string& label, float x,
                 float y, float w, float h) {
  Node* n = UiImage(parent, name, sprite, x, y, w, h);
  n->GetComponent<Image>()->raycastTarget = true;
  auto* button = n->AddComponent<Button>();
  if (!label.empty()) {
    Text* text = UiText(n, "Text", label, 0, 4, w - 40, h - 20, 36);
    text->wrap = false;
  }
  return button;
}

// The listener shares ownership of the source, which keeps it alive after this function returns.
// The clip is looked up at each press, and a missing clip just means no sound.
void ClickSound(Button* button) {
  auto source = std::shared_ptr<AudioSource>(AudioOutput::Current().CreateSource());
  button->AddListener([source] {
    if (const AudioClip* clip = Resources::AudioClip("Audio/ui_btn_click")) source->Play(*clip);
  });
}

void BuildWorld() {
  Node* background = Node::Create("Background");
  background->sortingLayer = "Background";
  background->localScale = {2.05f, 2.05f, 1};
  background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));

  Node* panel = Node::Create("BoardPanel");
  panel->localPosition = {0, -0.6f, 0};
  panel->sortingLayer = "Background";
  panel->sortingOrder = 1;
  panel->AddComponent<SpriteRenderer>(Resources::Sprite("board_panel"));

  // The board's origin lies 2 units left of and 2 below the panel's centre, and children are
  // placed from there: Tips at (1, 3) lands at (-1, 0.4) in the world.
  Node* board = Node::Create("GameParent");
  board->localPosition = {-2, -2.6f, 0};
  board->AddComponent<DemoBoard>();

  // The hint marker pulsing and turning on one cell.
  Node* tips = Node::Create("Tips", board);
  tips->localPosition = {1, 3, 0};
  tips->localScale = {0.85f, 0.85f, 1};
  tips->sortingOrder = 4;
  tips->AddComponent<SpriteRenderer>(Resources::Sprite("tips"));
  // Each loop adds another -180 degrees to the last, so four make two full turns in 4 s and end at
  // the starting angle. The scale tween also takes 4 s (8 x 0.5), and its even number of yoyo
  // loops brings it back to 0.85.
  Tweens::LocalRotate(tips, {0, 0, -180}, 1.0f, RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(Ease::Linear)
      ->SetLoops(4, LoopType::Incremental);
  // Then the screen rests (and the loop idles) until the player taps.
  Tweens::Scale(tips, 0.7f, 0.5f)->SetLoops(8, LoopType::Yoyo);
}

void BuildTopBar(Node* ui) {
  UiImage(ui, "CoinPill", "rounded", -215, 600, 230, 64, Color{0.1f, 0.05f, 0.3f, 0.28f});
  UiImage(ui, "image_coin", "coin", -310, 602, 76, 76);
  UiText(ui, "text_Coin", "1,250", -195, 600, 150, 60, 34, Color::White(), TextAlign::MiddleLeft);
  for (int i = 0; i < 5; ++i) {
    // Three of the five hearts are opaque, the other two faded to 35%.
    UiImage(ui, "Heart", "heart", 40 + i * 46.0f, 600, 46, 46, Color{1, 1, 1, i < 3 ? 1.0f : 0.35f});
  }
  ClickSound(UiButton(ui, "PauseBtn", "icon_pause", "", 305, 600, 80, 80));

  UiText(ui, "Level", "Lv.7", -300, 525, 100, 50, 30, Color::White());
  UiImage(ui, "LevelBarBack", "bar_bg", 10, 525, 460, 36);
  // The fill is 8 smaller than its back each way, which leaves a rim of 4. The amount 0.65 is set
  // by hand to agree with the "650/1000" text below.
  Node* fill = UiImage(ui, "LevelBarFill", "bar_fill", 10, 525, 452, 28);
  fill->GetComponent<Image>()->fillMethod = FillMethod::Horizontal;
  fill->GetComponent<Image>()->fillAmount = 0.65f;
  UiText(ui, "LevelText", "650/1000", 10, 525, 300, 36, 22, kInk);

  // An online-time ring: a radial fill over a faint disc.
  UiImage(ui, "TimerBack", "circle", 305, 520, 60, 60, Color{0.1f, 0.05f, 0.3f, 0.3f});
  Node* ring = UiImage(ui, "TimerFill", "circle", 305, 520, 52, 52, Color::Hex(0xFFC83D));
  ring->GetComponent<Image>()->fillMethod = FillMethod::Radial360;
  ring->GetComponent<Image>()->fillAmount = 0.7f;
  UiText(ui, "TimerText", "7m", 305, 520, 60, 40, 20, kInk);
}

void BuildPrizeStrip(Node* ui) {
  struct Prize {
    const char* sprite;
    const char* text;
    float x;
  };
  // Cards 215 wide stand 235 apart, leaving gaps of 20. Icon and text are offset from the card's
  // centre: for the card at -235 they sit at -293 and -193.
  for (const Prize& p :
       {Prize{"cash", "$12.50", -235}, Prize{"gift_card", "$3.00", 0}, Prize{"phone_piece", "36/100", 235}}) {
    UiImage(ui, "PrizeCard", "card", p.x, 425, 215, 92);
    UiImage(ui, "PrizeIcon", p.sprite, p.x - 58, 425, 86, 66);
    UiText(ui, "PrizeText", p.text, p.x + 42, 425, 120, 60, 30, kInk);
  }
  UiText(ui, "Combo",
         "<color=#FFE066>Combo</color> <size=52>x3</size>  <size=26>+<color=#7CFFB2>120</color> exp</size>",
         0, 260, 640, 80, 36, Color::White());
}

void BuildProps(Node* ui) {
  struct Prop {
    const char* sprite;
    float x;
  };
  for (const Prop& p : {Prop{"hammer", -200}, Prop{"dec1", 0}, Prop{"add2", 200}}) {
    Button* b = UiButton(ui, "PropBtn", "card", "", p.x, -420, 150, 150);
    ClickSound(b);
    // Icon, badge and count are children of the button, so their positions count from its centre;
    // the badge at (54, 54) sits on the top right corner of the 150 square.
    UiImage(b->node(), "Icon", p.sprite, 0, 5, 104, 104);
    UiImage(b->node(), "CountBadge", "circle", 54, 54, 44, 44, Color::Hex(0xF0437E));
    UiText(b->node(), "Count", "2", 54, 54, 44, 44, 26);
  }
}

Node* BuildLanguagePanel(Node* ui) {
  Node* overlay = UiImage(ui, "LanguageView", "white", 0, 0, 720, 1334, Color{0.05f, 0.02f, 0.15f, 0.55f});
  overlay->GetComponent<RectSize>()->raycastTarget = true;  // swallows presses behind the panel
  UiImage(overlay, "Panel", "panel", 0, -30, 660, 1020);
  UiImage(overlay, "Header", "panel_header", 0, 470, 440, 110);
  UiText(overlay, "Title", "Language", 0, 478, 360, 70, 40);
  // Two columns, filled left to right: caption 17 goes to row 8 on the right, at y = 360 - 688 =
  // -328. A tenth row would sit at -414 and overlap the account field at -435.
  for (size_t i = 0; i < kCaptions.size(); ++i) {
    float x = i % 2 == 0 ? -150.0f : 150.0f;
    const size_t row = i / 2;
    // The row is made a float before the subtraction; in size_t the result would wrap below zero
    // from row 5 on.
    float y = 360 - static_cast<float>(row) * 86;
    UiImage(overlay, "CaptionCard", "card", x, y, 280, 74);
    UiText(overlay, "Caption", kCaptions[i], x, y, 260, 64, 32, kInk);
  }
  Node* field = UiImage(overlay, "AccountField", "card", 0, -435, 560, 74);
  // UiImage turned presses off; the field needs them.
  field->GetComponent<Image>()->raycastTarget = true;
  auto* input = field->AddComponent<TextInput>();
  input->placeholder = "PayPal account";
  input->characterLimit = 40;
  auto* style = field->AddComponent<Text>();
  style->fontSize = 30;
  style->color = kInk;
  Button* close = UiButton(overlay, "CloseBtn", "close_button", "", 295, 460, 76, 76);
  // Closing only hides the panel, so the pointer held by the language button stays usable and the
  // panel can open again.
  close->AddListener([overlay] { overlay->SetActive(false); });
  ClickSound(close);
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

// World first, then the canvas. The language panel is built before the button that opens it
// because the listener captures its pointer; that places it under the later buttons until the
// final call moves it to the end.
void DemoScene::Build() {
  BuildWorld();
  Node* ui = Node::Create("UI");
  ui->AddComponent<Canvas>();
  BuildTopBar(ui);
  BuildPrizeStrip(ui);
  BuildProps(ui);
  Node* languages = BuildLanguagePanel(ui);
  Button* play = UiButton(ui, "PlayBtn", "button_green", "Play", -165, -575, 290, 104);
  ClickSound(play);
  Button* language = UiButton(ui, "LanguageBtn", "button_blue", "日本 · ไทย · 한국", 165, -575, 290, 104);
  // Replaces the 36 set by UiButton, since this longer label does not wrap and has a box only 250
  // wide.
  language->node()->FindChild("Text")->GetComponent<Text>()->fontSize = 28;
  language->AddListener([languages] { languages->SetActive(true); });
  ClickSound(language);
  // The language panel is the last child: drawn over the rest.
  languages->SetAsLastSibling();
}

}  // namespace app
