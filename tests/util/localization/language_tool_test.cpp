/*
 * Checks how object names turn into localized texts and pictures. LocalizedName splits a name into
 * its parts, and LanguageTool uses them on the objects below its node, on extra targets or on the
 * whole scene. Adding the tool settles the language, from the store or else from the country; the
 * next Step runs its Start, which applies it. Tests therefore set the store before adding the tool
 * and fill its lists before the Step. Later language changes reapply at once, with no Step.
 */
#include "util/localization/language_tool.h"

#include <gtest/gtest.h>

#include "localization_fixture.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "util/localization/localized_name.h"

namespace {

using localizationtest::LocalizationTest;
using platform::Node;
using ToolUtil::LanguageType;
using Velnora::ToolUtil::ColorText;
using Velnora::ToolUtil::LanguageTool;
using Velnora::ToolUtil::LocalizedName;
using Velnora::ToolUtil::Outline;

// "layout" stands for the text set in the screen's layout, so finding it afterwards means the
// object was left alone.
platform::Text* TextNode(const std::string& name, Node* parent, const std::string& initial = "layout") {
  return Node::Create(name, parent)->AddComponent<platform::Text>(initial);
}

// The 1 by 1 size makes it visible whether a picture changed the size of its object.
platform::Image* ImageNode(const std::string& name, Node* parent) {
  Node* node = Node::Create(name, parent);
  node->AddComponent<platform::RectSize>(1.0f, 1.0f);
  return node->AddComponent<platform::Image>();
}

// Only the size is filled in, since these tests never look at pixels. The returned pointer is the
// one lookups answer, so it can be compared directly.
const platform::Sprite* RegisterSprite(const std::string& key, int width, int height) {
  platform::Sprite sprite;
  sprite.width = width;
  sprite.height = height;
  return platform::Resources::RegisterSprite(key, sprite);
}

// The tag is what lies between the first dash and the second. A text name splits it at "=":
// "Label-Reach Level *=7-extra" has the tag "Reach Level *=7", the key "Reach Level *" and the
// value "7", and a second "=" ends the value. A picture name ignores "=" but is cut at "#", which
// asks for the picture's own size.
TEST(LocalizedNameTest, TheTagFollowsTheFirstDashAndEndsAtASecond) {
  struct Case {
    const char* name;
    const char* tag;
    const char* textKey;
    const char* textValue;  // null: no insertion
    const char* imageName;
    bool nativeSize;
  };
  // "Title-Win=" has a value that is empty, which is not the same as having none. In
  // "Title--Start" the second dash follows at once, so the tag is empty and the object is not
  // localized, whatever comes after.
  const Case cases[] = {
      {"Title-Start", "Start", "Start", nullptr, "Start", false},
      {"Title-Win=3", "Win=3", "Win", "3", "Win=3", false},
      {"Title-Win=3=4", "Win=3=4", "Win", "3", "Win=3=4", false},
      {"Title-Win=", "Win=", "Win", "", "Win=", false},
      {"Logo-Banner#1", "Banner#1", "Banner#1", nullptr, "Banner", true},
      {"Logo-P1/Coin#", "P1/Coin#", "P1/Coin#", nullptr, "P1/Coin", true},
      {"Label-Reach Level *=7-extra", "Reach Level *=7", "Reach Level *", "7", "Reach Level *=7", false},
      {"Title", "", "", nullptr, "", false},
      {"Title-", "", "", nullptr, "", false},
      {"Title--Start", "", "", nullptr, "", false},
      {"-Start", "Start", "Start", nullptr, "Start", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizedName parsed = LocalizedName::Parse(c.name);
    EXPECT_EQ(parsed.tag, c.tag);
    EXPECT_EQ(parsed.Localized(), *c.tag != '\0');
    // Without a tag the other fields are not checked, so callers should ask Localized() before
    // using them.
    if (!parsed.Localized()) continue;
    EXPECT_EQ(parsed.textKey, c.textKey);
    EXPECT_EQ(parsed.textValue.has_value(), c.textValue != nullptr);
    if (c.textValue) {
      EXPECT_EQ(*parsed.textValue, c.textValue);
    }
    EXPECT_EQ(parsed.imageName, c.imageName);
    EXPECT_EQ(parsed.nativeSize, c.nativeSize);
  }
}

TEST_F(LocalizationTest, AScreenLocalizesEveryObjectBelowItByName) {
  platform::Prefs().SetInt("AmendInitLanguageType", static_cast<int>(LanguageType::JP));
  const platform::Sprite* banner = RegisterSprite("Imgs/JP/Banner", 300, 120);
  const platform::Sprite* coin = RegisterSprite("Imgs/En/Coin", 64, 64);

  Node* screen = Node::Create("Screen");
  auto* start = TextNode("Title-Start", screen);
  auto* win = TextNode("Title-Win *=3", screen);
  auto* untouched = TextNode("Title", screen);
  auto* trailing = TextNode("Label-Start-second part", screen);
  Node* panel = Node::Create("Panel", screen);
  // Objects under a switched-off panel have to be localized too, or they would show the layout's
  // text when the panel opens.
  panel->SetActive(false);
  auto* hidden = TextNode("Hidden-Start", panel);
  auto* logo = ImageNode("Logo-Banner#1", screen);
  auto* icon = ImageNode("Icon-Coin", screen);
  auto* missing = ImageNode("Icon-NoSuchPicture", screen);
  const platform::Sprite layoutSprite{};
  // A sprite that is not registered, so its address can only still be there if the tool left the
  // image alone.
  missing->sprite = &layoutSprite;
  // When one object has both a text and an image, the text takes the tag and the image stays as it
  // was.
  Node* both = Node::Create("Both-Start", screen);
  auto* bothText = both->AddComponent<platform::Text>("layout");
  auto* bothImage = both->AddComponent<platform::Image>();

  auto* tool = screen->AddComponent<LanguageTool>();
  EXPECT_EQ(tool->LanguageType, LanguageType::JP);
  backend.Step();  // Start applies the screen

  EXPECT_EQ(start->text, "スタート");
  EXPECT_EQ(win->text, "3勝");
  EXPECT_EQ(untouched->text, "layout");
  EXPECT_EQ(trailing->text, "スタート");
  EXPECT_EQ(hidden->text, "スタート");
  EXPECT_EQ(logo->sprite, banner);
  // The "#" in "Logo-Banner#1" makes the object take the sprite's 300 by 120. "Icon-Coin" has none
  // and keeps its layout size, although its sprite is 64 by 64.
  EXPECT_FLOAT_EQ(logo->node()->GetComponent<platform::RectSize>()->width, 300.0f);
  EXPECT_FLOAT_EQ(logo->node()->GetComponent<platform::RectSize>()->height, 120.0f);
  EXPECT_EQ(icon->sprite, coin);  // no JP picture: the English one, at the layout's size
  EXPECT_FLOAT_EQ(icon->node()->GetComponent<platform::RectSize>()->width, 1.0f);
  EXPECT_EQ(missing->sprite, &layoutSprite);  // no picture in any language: the layout's stays
  EXPECT_EQ(bothText->text, "スタート");
  EXPECT_EQ(bothImage->sprite, nullptr);
  // Eleven is the screen itself, its nine children and the text inside the panel. Objects without
  // a tag count as well.
  EXPECT_TRUE(log->Contains("LanguageTool objects: 11"));
  EXPECT_TRUE(log->Contains("LanguageTool amend targets: 0"));
}

TEST_F(LocalizationTest, EveryOpenScreenReappliesWhenTheLanguageChanges) {
  platform::Prefs().SetInt("AmendInitLanguageType", 0);
  Node* first = Node::Create("First");
  auto* firstText = TextNode("Title-Start", first);
  Node* second = Node::Create("Second");
  auto* secondText = TextNode("Title-Win *=9", second);
  first->AddComponent<LanguageTool>();
  second->AddComponent<LanguageTool>();
  backend.Step();
  EXPECT_EQ(firstText->text, "Start");
  EXPECT_EQ(secondText->text, "Win 9");

  // No Step follows: both screens are rewritten before SetLanguage returns.
  Manager().SetLanguage(LanguageType::Kr);
  EXPECT_EQ(firstText->text, "시작");
  EXPECT_EQ(secondText->text, "9승");

  // A destroyed screen stops listening; the other still follows.
  Node::DestroyImmediate(first);
  Manager().SetLanguage(LanguageType::Ru);
  EXPECT_EQ(secondText->text, "Победа 9");
}

TEST_F(LocalizationTest, ExtraTargetsAreLocalizedAndGoneOnesSkipped) {
  platform::Prefs().SetInt("AmendInitLanguageType", static_cast<int>(LanguageType::De));
  Node* elsewhere = Node::Create("Elsewhere");
  auto* target = TextNode("Title-Start", elsewhere);
  // A neighbour of the target. It has to keep its text, which shows that a target does not draw in
  // the objects around it, and that having targets keeps a childless tool from treating the whole
  // scene.
  auto* notTarget = TextNode("Other-Start", elsewhere);
  Node* gone = Node::Create("Gone-Start");

  Node* screen = Node::Create("Screen");  // no children of its own
  auto* tool = screen->AddComponent<LanguageTool>();
  tool->_amendTargets = {target->node(), gone};
  // Destroyed after it was listed but before Start runs, so the tool meets an entry whose node is
  // gone.
  Node::DestroyImmediate(gone);
  backend.Step();

  EXPECT_EQ(target->text, "Los");
  EXPECT_EQ(notTarget->text, "layout");
  // The logged number is the length of the list, so the destroyed target is still counted.
  EXPECT_TRUE(log->Contains("LanguageTool amend targets: 2"));
}

TEST_F(LocalizationTest, AToolWithNothingBelowItLocalizesTheWholeScene) {
  platform::Prefs().SetInt("AmendInitLanguageType", static_cast<int>(LanguageType::Thai));
  Node* menu = Node::Create("Menu");
  auto* title = TextNode("Title-Start", menu);
  Node* hiddenMenu = Node::Create("HiddenMenu");
  hiddenMenu->SetActive(false);
  auto* hiddenTitle = TextNode("Title-Start", hiddenMenu);

  // With no children and no extra targets, the tool covers the scene from its roots, including
  // switched-off ones such as HiddenMenu.
  Node* holder = Node::Create("LanguageHolder");
  auto* tool = holder->AddComponent<LanguageTool>();
  ColorText group;
  group.Texts = {title};
  group.En = platform::Color(1, 0, 0);
  // The group names title and a red English colour, so the unchanged black below shows that this
  // pass leaves colour groups out.
  tool->_colorTexts = {group};
  backend.Step();

  EXPECT_EQ(title->text, "เริ่ม");
  EXPECT_EQ(hiddenTitle->text, "เริ่ม");
  EXPECT_EQ(title->color, platform::Color::Black());  // the whole-scene pass does not recolour
}

// "Caption" and "Badge" carry no tag: colouring follows the lists of the group, not the names of
// the objects.
TEST_F(LocalizationTest, ColourGroupsTakeTheLanguagesColourOrTheEnglishOne) {
  Node* screen = Node::Create("Screen");
  auto* text = TextNode("Caption", screen);
  auto* image = ImageNode("Badge", screen);
  auto* outline = text->node()->AddComponent<Outline>();
  ColorText group;
  group.Texts = {text};
  group.Images = {image};
  group.Outlines = {outline};
  // Each colour set here differs from the others, so taking the wrong field would show.
  group.En = platform::Color(0.1f, 0.1f, 0.1f);
  group.PT = platform::Color(0.2f, 0, 0);
  group.Ru = platform::Color(0.3f, 0, 0);
  group.Phi = platform::Color(0.4f, 0, 0);
  group.JP = platform::Color(0.5f, 0, 0);
  group.De = platform::Color(0.6f, 0, 0);
  group.IDN = platform::Color(0.7f, 0, 0);
  group.Vi = platform::Color(0.8f, 0, 0);
  group.TW = platform::Color(0.9f, 0, 0);
  group.Kr = platform::Color(1.0f, 0, 0);

  platform::Prefs().SetInt("AmendInitLanguageType", 0);
  auto* tool = screen->AddComponent<LanguageTool>();
  tool->_colorTexts = {group};
  backend.Step();

  struct Case {
    LanguageType language;
    platform::Color expected;
  };
  // Es comes right after Kr, so a tool that merely left the colours alone would still show Kr's
  // and fail. ID takes the English colour while IDN has one of its own, although both are
  // Indonesian.
  const Case cases[] = {
      {LanguageType::Vi, group.Vi},   {LanguageType::PT, group.PT},   {LanguageType::JP, group.JP},
      {LanguageType::Ru, group.Ru},   {LanguageType::Phi, group.Phi}, {LanguageType::De, group.De},
      {LanguageType::IDN, group.IDN}, {LanguageType::TW, group.TW},   {LanguageType::Kr, group.Kr},
      {LanguageType::Es, group.En},   {LanguageType::ID, group.En},   {LanguageType::Thai, group.En},
      {LanguageType::CN, group.En},   {LanguageType::En, group.En},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    Manager().SetLanguage(c.language);
    EXPECT_EQ(text->color, c.expected);
    EXPECT_EQ(image->color, c.expected);
    EXPECT_EQ(outline->effectColor, c.expected);
  }
}

TEST_F(LocalizationTest, TheFirstStartChoosesFromTheCountryAndRemembersIt) {
  struct Case {
    const char* country;
    LanguageType language;
    const char* logText;
  };
  // Codes are matched with their case, so "br" falls to the default, English. The code "ID" leads
  // to the language IDN, not to the one called ID.
  const Case cases[] = {
      {"BR", LanguageType::PT, "巴西"},
      {"ID", LanguageType::IDN, "印尼"},
      {"br", LanguageType::En, "默认"},
      {"KR", LanguageType::Kr, "韩国"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    // The round before has stored its choice, and a stored language would keep the country from
    // being asked.
    platform::Prefs().DeleteKey("AmendInitLanguageType");
    log->Clear();
    // The fixture's country source reads this member when it is called, so it has to be set before
    // the tool is added.
    country = c.country;
    auto* tool = Node::Create("Screen")->AddComponent<LanguageTool>();
    EXPECT_EQ(tool->LanguageType, c.language);
    EXPECT_EQ(Manager().LanguageKey, c.language);
    // English is stored as 0, so the default of -1 is needed to tell a stored English from nothing
    // stored.
    EXPECT_EQ(platform::Prefs().GetInt("AmendInitLanguageType", -1), static_cast<int>(c.language));
    EXPECT_TRUE(log->Contains(c.logText));
  }

  // Afterwards the stored choice wins over the country.
  country = "JP";
  auto* later = Node::Create("Later")->AddComponent<LanguageTool>();
  // Kr is left in the store by the last case above. The missing log text below shows that the
  // Japanese country code was not acted on.
  EXPECT_EQ(later->LanguageType, LanguageType::Kr);
  EXPECT_EQ(Manager().LanguageKey, LanguageType::Kr);
  EXPECT_FALSE(log->Contains("日本"));
}

TEST_F(LocalizationTest, AStoredLanguageOutsideTheTableStartsInEnglishAndIsRepaired) {
  platform::Prefs().SetInt("AmendInitLanguageType", 42);
  Node* screen = Node::Create("Screen");
  auto* title = TextNode("Title-Start", screen);
  // A start value other than English, so that the tool has to set LanguageKey itself for the check
  // below to hold.
  Manager().LanguageKey = LanguageType::JP;  // whatever it was before
  auto* tool = screen->AddComponent<LanguageTool>();
  backend.Step();
  EXPECT_EQ(tool->LanguageType, LanguageType::En);
  EXPECT_EQ(Manager().LanguageKey, LanguageType::En);
  // The bad 42 is overwritten in the store, not just ignored for this run.
  EXPECT_EQ(platform::Prefs().GetInt("AmendInitLanguageType"), 0);
  EXPECT_EQ(title->text, "Start");
}

}  // namespace
