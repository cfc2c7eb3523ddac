/*
 * Checks how Settings turns file text, single values and environment variables into typed
 * settings, and what it does with bad input. A bad integer gives the caller's default and a logged
 * line. A refused file leaves the earlier settings as they were, which the tests prove by loading
 * a good base_url first and reading it again after each refusal.
 */
#include "platform/core/settings.h"

#include <cstdlib>
#include <fstream>

#include "support/test_env.h"

namespace {

using platform::Settings;

class SettingsTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    settings.Clear();
  }
  Settings settings;
};

TEST_F(SettingsTest, IntegersOutsideTheIntRangeOrWithAFractionAreRejectedLikeOtherBadValues) {
  // The default passed below is 5, so 5 means rejected; no valid case may use that value. Both
  // ends of the int range pass, one beyond fails, and 12.0 and 1e2 pass because they are whole.
  const std::pair<const char*, int> cases[] = {
      {"7", 7},
      {"-2147483648", -2147483648},
      {"2147483647", 2147483647},
      {"3e9", 5},
      {"-3e9", 5},
      {"1e10", 5},
      {"nan", 5},
      {"inf", 5},
      {"2147483648", 5},
      {"not a number", 5},
      {"12.9", 5},
      {"-0.5", 5},
      {"2147483646.5", 5},
      {"12.0", 12},
      {"1e2", 100},
      {"-0", 0},
  };
  for (const auto& [text, expected] : cases) {
    log->Clear();
    settings.Set("remote.max_fetches_per_hour", text);
    EXPECT_EQ(settings.GetInt("remote.max_fetches_per_hour", 5), expected) << text;
    EXPECT_EQ(log->Count("using the default"), expected == 5 ? 1u : 0u) << text;
  }
  // From the file, and from the environment that overrides it.
  ASSERT_TRUE(settings.LoadText(R"({"a": 3e9, "b": {"c": -1e300}, "d": 12.9, "e": 12.0})"));
  // Each key has its own default, so a result shows which call fell back.
  EXPECT_EQ(settings.GetInt("a", 1), 1);
  EXPECT_EQ(settings.GetInt("b.c", 2), 2);
  EXPECT_EQ(settings.GetInt("d", 3), 3);
  EXPECT_EQ(settings.GetInt("e", 3), 12);
  // The variable's name is MC_ and the key in capitals, with dots as underscores.
  setenv("MC_REMOTE_MAX_FETCHES_PER_HOUR", "1e10", 1);
  EXPECT_EQ(settings.GetInt("remote.max_fetches_per_hour", 5), 5);
  // The environment outlives this test, so the variable must go before another one reads the key.
  unsetenv("MC_REMOTE_MAX_FETCHES_PER_HOUR");
}

TEST_F(SettingsTest, DeepOrHugeFilesAreRefusedAndThePreviousSettingsKept) {
  ASSERT_TRUE(settings.LoadText(R"({"redeem": {"base_url": "http://127.0.0.1:1"}})"));
  const std::string deepObjects = [] {
    std::string text;
    for (int i = 0; i < 22000; ++i) text += "{\"a\":";
    text += "1" + std::string(22000, '}');
    return text;
  }();
  const std::string deepArrays = "{\"a\":" + std::string(65000, '[') + std::string(65000, ']') + "}";
  // The text alone is kMaxFileBytes long, so the braces and quotes around it push the file over
  // the limit.
  const std::string huge = "{\"a\":\"" + std::string(Settings::kMaxFileBytes, 'x') + "\"}";
  for (const std::string* text : {&deepObjects, &deepArrays, &huge}) {
    log->Clear();
    EXPECT_FALSE(settings.LoadText(*text));
    EXPECT_EQ(log->Count("settings: the settings file is refused"), 1u);
    EXPECT_EQ(settings.GetString("redeem.base_url"), "http://127.0.0.1:1");
  }
  // Brackets inside texts are no nesting.
  EXPECT_TRUE(settings.LoadText("{\"a\": \"" + std::string(100, '{') + "\\\"[[[\"}"));
  EXPECT_EQ(settings.GetString("a"), std::string(100, '{') + "\"[[[");
  // Nesting as deep as a settings file may go still flattens.
  std::string nested = "1";
  // Each pass wraps the text in one more object, giving exactly kMaxDepth levels.
  for (int i = 0; i < Settings::kMaxDepth; ++i) nested.insert(0, "{\"k\":").append("}");
  EXPECT_TRUE(settings.LoadText(nested));

  std::ofstream(dataDir->File("big.json")) << huge;
  EXPECT_FALSE(settings.LoadFile(dataDir->File("big.json")));
  EXPECT_TRUE(log->Contains("more than a settings file"));
}

TEST_F(SettingsTest, AFileThatIsNotReadNamesItselfAndWhatIsWrong) {
  ASSERT_TRUE(settings.LoadText(R"({"redeem": {"base_url": "http://127.0.0.1:1"}})"));
  // 1e309 is beyond the largest double. The last text needs its length of 12 spelled out, or it
  // would end at the zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"a": 1e309})", "number overflow"},
      {R"({"a": "x"} trailing)", "parse error"},
      {R"(["a"])", "it is not a JSON object"},
      {std::string("{\"a\": \"x\0y\"}", 12), "control character U+0000"},
  };
  for (const auto& [text, why] : cases) {
    log->Clear();
    const std::string path = dataDir->File("settings.json");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadFile reads it.
    std::ofstream(path) << text;
    EXPECT_FALSE(settings.LoadFile(path)) << text;
    EXPECT_TRUE(log->Contains("settings: " + path)) << text;
    EXPECT_TRUE(log->Contains(why)) << text;
    EXPECT_EQ(settings.GetString("redeem.base_url"), "http://127.0.0.1:1");
  }
}

TEST_F(SettingsTest, ATextSettingGivenAsANumberIsRefused) {
  ASSERT_TRUE(settings.LoadText(R"({"redeem": {"key": 1234567890123456, "other": "abcdefghijklmnop"}})"));
  EXPECT_EQ(settings.GetText("redeem.key"), std::nullopt);
  EXPECT_TRUE(log->Contains("redeem.key must be written as a text in quotes"));
  EXPECT_EQ(settings.GetText("redeem.other"), "abcdefghijklmnop");
  // The same digits in quotes are accepted, so it is the type that was refused above, not the
  // content.
  ASSERT_TRUE(settings.LoadText(R"({"redeem": {"key": "1234567890123456"}})"));
  EXPECT_EQ(settings.GetText("redeem.key"), "1234567890123456");
}

}  // namespace
