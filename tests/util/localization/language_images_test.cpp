/*
 * Checks the language pictures in three ways of being made: all drawn at once, drawn when first
 * asked for, and only sized without pixels. Each test sets the manager's language, asks
 * LanguageMgr for a key and compares what comes back with the sprite registered under the matching
 * path. The sprite registry and the first-use switch are shared state, so the tests that turn the
 * switch on turn it off again before RegisterAll draws the whole set.
 */
#include "util/localization/language_images.h"

#include <gtest/gtest.h>

#include "localization_fixture.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "util/localization/language_mgr.h"

namespace {

using localizationtest::LocalizationTest;
using ToolUtil::LanguageType;
using Velnora::ToolUtil::LanguageImages;
using Velnora::ToolUtil::LanguageMgr;

TEST_F(LocalizationTest, EveryLanguageFindsAPictureForEveryKeyTheScreensUse) {
  EXPECT_EQ(LanguageImages::RegisterAll(), 6);
  // The values 0 to 17 run through the language columns, from En to Kr. Most languages have no
  // picture of their own here, so this also exercises the fall back to English.
  for (int value = 0; value < 18; ++value) {
    SCOPED_TRACE(value);
    Manager().LanguageKey = static_cast<LanguageType>(value);
    for (const auto& key : LanguageImages::Keys()) {
      const platform::Sprite* sprite = LanguageMgr::Instance()->GetImg(key);
      ASSERT_NE(sprite, nullptr) << key;
      EXPECT_GT(sprite->width, 0);
      // Four bytes a pixel: a 2 by 3 sprite would hold 24. The cast comes first so that the
      // product is computed as size_t and not as int.
      EXPECT_EQ(sprite->pixels.size(), static_cast<size_t>(sprite->width) * sprite->height * 4);
    }
  }
  const platform::Sprite* english = platform::Resources::Sprite("Imgs/En/P1/Bg_001");
  Manager().LanguageKey = LanguageType::Ar;
  const platform::Sprite* arabic = LanguageMgr::Instance()->GetImg("P1/Bg_001");
  // A different pointer alone could still be the same drawing registered twice, so the pixels are
  // compared as well.
  EXPECT_NE(arabic, english);
  EXPECT_NE(arabic->pixels, english->pixels);
  EXPECT_EQ(LanguageMgr::Instance()->GetImg("P1/Coin"), platform::Resources::Sprite("Imgs/En/P1/Coin"));
  // Opaque card, see-through corners.
  EXPECT_EQ(english->pixels[3], 0);
  // Byte 3 of a pixel is its alpha. In a 4 by 4 picture the middle pixel would be 2 * 4 + 2 = 10,
  // and its alpha byte 43.
  EXPECT_EQ(
      english
          ->pixels[(static_cast<size_t>(english->height / 2) * english->width + english->width / 2) * 4 + 3],
      255);
}

TEST_F(LocalizationTest, OnFirstUseOnlyTheAskedPictureIsDrawnAndItIsTheSameOne) {
  LanguageImages::DrawOnFirstUse();
  EXPECT_TRUE(platform::Resources::SpriteKeys("Imgs/").empty());
  Manager().LanguageKey = LanguageType::Ar;
  const platform::Sprite* card = LanguageMgr::Instance()->GetImg("P1/Bg_001");
  const platform::Sprite* coin = LanguageMgr::Instance()->GetImg(
      "P2/Coin");  // no Arabic coin: the English one
  EXPECT_EQ(platform::Resources::SpriteKeys("Imgs/"),
            (std::vector<std::string>{"Imgs/Ar/P1/Bg_001", "Imgs/En/P2/Coin"}));
  EXPECT_EQ(LanguageMgr::Instance()->GetImg("P1/Bg_001"), card);  // drawn once
  EXPECT_FALSE(LanguageImages::Ensure("Imgs/Ar/P1/Bg_001"));
  EXPECT_FALSE(LanguageImages::Ensure("Imgs/Fr/P1/Bg_001"));  // not one of the set
  LanguageImages::DrawOnFirstUse(false);

  // Copies, because RegisterAll registers the same paths again and the old pointers should not be
  // relied on after it.
  std::vector<uint8_t> lazyCard = card->pixels, lazyCoin = coin->pixels;
  LanguageImages::RegisterAll();
  EXPECT_EQ(platform::Resources::Sprite("Imgs/Ar/P1/Bg_001")->pixels, lazyCard);
  EXPECT_EQ(platform::Resources::Sprite("Imgs/En/P2/Coin")->pixels, lazyCoin);
}

// Headless the set is only sized: the screens get those sprites, nothing is drawn when they first
// ask, and every size is the drawn one (layouts run as in the window).
TEST_F(LocalizationTest, HeadlessTheSetIsSizedNotDrawnAndTheSizesAreTheDrawnOnes) {
  // First-use drawing is on as well, so the check for empty pixels below proves that asking for a
  // sized sprite does not draw it.
  LanguageImages::DrawOnFirstUse();
  LanguageImages::RegisterUndrawn();
  const std::vector<std::string> paths = platform::Resources::SpriteKeys("Imgs/");
  ASSERT_EQ(paths.size(), 6u);
  Manager().LanguageKey = LanguageType::Ar;
  for (const auto& key : LanguageImages::Keys()) {
    SCOPED_TRACE(key);
    const platform::Sprite* sprite = LanguageMgr::Instance()->GetImg(key);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->pixels.empty());  // headless: sized, not drawn
  }
  // The sizes are saved by value before RegisterAll puts drawn sprites under the same paths.
  std::vector<std::pair<int, int>> sized;
  for (const std::string& path : paths) {
    const platform::Sprite* sprite = platform::Resources::Sprite(path);
    sized.emplace_back(sprite->width, sprite->height);
  }
  LanguageImages::DrawOnFirstUse(false);

  EXPECT_EQ(LanguageImages::RegisterAll(), 6);
  // The same paths in the same order, which lets the loop below pair paths[i] with sized[i].
  EXPECT_EQ(platform::Resources::SpriteKeys("Imgs/"), paths);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const platform::Sprite* sprite = platform::Resources::Sprite(paths[i]);
    EXPECT_EQ(std::make_pair(sprite->width, sprite->height), sized[i]);
    EXPECT_EQ(sprite->pixels.size(), static_cast<size_t>(sprite->width) * sprite->height * 4);
  }
}

}  // namespace
