#include "util/localization/language_images.h"

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "util/localization/language_mgr.h"
#include "localization_fixture.h"

namespace {

using localizationtest::LocalizationTest;
using ToolUtil::LanguageType;
using Velnora::ToolUtil::LanguageImages;
using Velnora::ToolUtil::LanguageMgr;

TEST_F(LocalizationTest, EveryLanguageFindsAPictureForEveryKeyTheScreensUse) {
  EXPECT_EQ(LanguageImages::RegisterAll(), 6);
  for (int value = 0; value < 18; ++value) {
    SCOPED_TRACE(value);
    Manager().LanguageKey = static_cast<LanguageType>(value);
    for (const auto& key : LanguageImages::Keys()) {
      const platform::Sprite* sprite = LanguageMgr::Instance()->GetImg(key);
      ASSERT_NE(sprite, nullptr) << key;
      EXPECT_GT(sprite->width, 0);
      EXPECT_EQ(sprite->pixels.size(), static_cast<size_t>(sprite->width) * sprite->height * 4);
    }
  }
  const platform::Sprite* english = platform::Resources::Sprite("Imgs/En/P1/Bg_001");
  Manager().LanguageKey = LanguageType::Ar;
  const platform::Sprite* arabic = LanguageMgr::Instance()->GetImg("P1/Bg_001");
  EXPECT_NE(arabic, english);
  EXPECT_NE(arabic->pixels, english->pixels);
  EXPECT_EQ(LanguageMgr::Instance()->GetImg("P1/Coin"), platform::Resources::Sprite("Imgs/En/P1/Coin"));
  // Opaque card, see-through corners.
  EXPECT_EQ(english->pixels[3], 0);
  EXPECT_EQ(english->pixels[(static_cast<size_t>(english->height / 2) * english->width + english->width / 2) * 4 + 3], 255);
}

}  // namespace
