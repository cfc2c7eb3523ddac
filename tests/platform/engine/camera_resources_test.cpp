/*
 * Checks the camera's conversion between pixels and world units, the registry of sprites and
 * texts, and the rich text parser. The camera and resource tests run on the engine the shared
 * fixture resets for each test, and the camera figures rest on its 720 by 1334 screen. The parser
 * tests need no engine, since they call static functions only.
 */
#include "engine_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"

using namespace platform;
using namespace enginetest;

class CameraTest : public EngineTest {};

TEST_F(CameraTest, ScreenToWorldPortraitDesign) {
  Camera& cam = Camera::Main();
  // This is half the visible height in world units: 13.34 units over 1334 pixels, or 100 pixels to
  // a unit. Half the width is then 3.6.
  cam.orthographicSize = 6.67f;
  cam.position = {2, 3, -10};
  EXPECT_EQ(E().ScreenWidth(), 720);
  EXPECT_EQ(E().ScreenHeight(), 1334);
  Vec3 centre = cam.ScreenToWorld({360, 667});
  EXPECT_NEAR(centre.x, 2, 1e-5);
  EXPECT_NEAR(centre.y, 3, 1e-5);
  // Screen y runs downwards and world y upwards, so pixel (0, 0) is the top left corner: x = 2 -
  // 3.6 = -1.6 and y = 3 + 6.67 = 9.67.
  Vec3 topLeft = cam.ScreenToWorld({0, 0});
  EXPECT_NEAR(topLeft.x, 2 - 6.67f * 720.0f / 1334.0f, 1e-4);
  EXPECT_NEAR(topLeft.y, 3 + 6.67f, 1e-4);
  Vec2 back = cam.WorldToScreen({2.5f, 1.0f, 0});
  Vec3 again = cam.ScreenToWorld(back);
  EXPECT_NEAR(again.x, 2.5f, 1e-4);
  EXPECT_NEAR(again.y, 1.0f, 1e-4);
  // The half width is worked out from the current screen size. This screen is 1.5 times the old
  // one both ways, so it comes to 3.6 again.
  E().SetScreenSize(1080, 2001);
  EXPECT_NEAR(cam.HalfWidth(), 6.67f * 1080.0f / 2001.0f, 1e-4);
}

class ResourcesTest : public EngineTest {};

TEST_F(ResourcesTest, ByNameAndPathAndMissingLogsOnce) {
  Sprite s;
  s.width = 4;
  s.height = 2;
  s.pixels.assign(size_t{4} * 2 * 4, 255);
  // A sprite is found by its full path or by the last part of it, which also becomes its name.
  const Sprite* reg = Resources::RegisterSprite("Textures/Cubes/num_3", s);
  EXPECT_EQ(Resources::Sprite("Textures/Cubes/num_3"), reg);
  EXPECT_EQ(Resources::Sprite("num_3"), reg);
  EXPECT_EQ(reg->name, "num_3");
  EXPECT_EQ(Resources::Sprite("num_0"), nullptr);
  // Every lookup of a missing sprite returns null, but only the first one for a name is logged.
  EXPECT_EQ(Resources::Sprite("num_0"), nullptr);
  EXPECT_EQ(log->Count("num_0"), 1u);
  s.width = 8;
  // Registering a path again overwrites the existing sprite, so pointers handed out earlier stay
  // valid and see the new size. The version goes up to 1, by which a holder can notice the change.
  const Sprite* again = Resources::RegisterSprite("Textures/Cubes/num_3", s);
  EXPECT_EQ(again, reg);  // replaced in place
  EXPECT_EQ(reg->width, 8);
  EXPECT_EQ(reg->version, 1u);
  Resources::RegisterText("DataAssets/LanguageConfig", "a,b");
  ASSERT_NE(Resources::TextAsset("DataAssets/LanguageConfig"), nullptr);
  EXPECT_EQ(Resources::TextAsset("DataAssets/LanguageConfig")->text, "a,b");
}

TEST(TextRich, SizeAndColourTags) {
  auto runs = Text::ParseRich("Get <size=40>0.5</size> <color=#FF0000>USD</color>!", 28, Color::Black());
  // The blank between the two tagged parts is a run of its own, number 2, which is why "USD" is
  // number 3.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Get ");
  EXPECT_EQ(runs[1].text, "0.5");
  EXPECT_EQ(runs[1].fontSize, 40);
  EXPECT_EQ(runs[3].text, "USD");
  EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].text, "!");
  // Only well-formed tags of the known kinds are removed; an unknown tag, a bad size or a lone "<"
  // stays in the text.
  EXPECT_EQ(Text::StripTags("a<size=3>b</size><color=#00ff00>c</color><bogus>"), "abc<bogus>");
  EXPECT_EQ(Text::StripTags("1 < 2 <size=x>"), "1 < 2 <size=x>");
}
