// The desktop native plugin: country from the locale, the store page through the opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/settings.h"
#include "platform/native/desktop_native_plugin.h"
#include "platform/native/locale_country.h"
#include "platform/native/url_opener.h"
#include "platform/native/xdg_url_opener.h"
#include "support/test_env.h"

namespace {

using platform::LocaleCountry;

// Sets the locale variables for one test and puts the old values back.
class LocaleEnv {
 public:
  // Copies each variable and then clears it, so a test starts with no locale at all, whatever the
  // machine running it has set.
  LocaleEnv() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because getenv's pointer may not survive a later setenv or unsetenv.
      // nullopt marks a variable that was not set, which the destructor must tell apart from one
      // set to an empty text.
      _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleEnv() {
    // A variable that was unset is removed again rather than left empty; the 1 lets setenv
    // overwrite what the test put there.
    for (const auto& [name, value] : _saved)
      value ? (void)setenv(name, value->c_str(), 1) : (void)unsetenv(name);
  }
  void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

// Writes to a list the test owns, because the opener itself is given away to Install and the test
// keeps no handle on it. The list must outlive the time the opener stays installed.
struct RecordingOpener : platform::UrlOpener {
  std::vector<std::string>* opened;
  explicit RecordingOpener(std::vector<std::string>* o) : opened(o) {}
  bool Open(const std::string& url) override {
    opened->push_back(url);
    return true;
  }
};

class NativePluginTest : public testsupport::QuietTest {
 protected:
  void TearDown() override {
    // The installed opener may point at a list local to the test body, which is gone by now, so it
    // must not stay in place for the next test.
    platform::UrlOpener::Install(nullptr);
    platform::Settings::Current().Clear();
    QuietTest::TearDown();
  }
};

// The territory is the part after "_" or "-" and before any "." or "@", in upper case:
// "de_at.ISO-8859-1" gives "AT". A script part is passed over, so "sr_Latn_RS@latin" gives "RS".
// Whatever is not exactly two letters gives an empty text: "419" and "1Z" hold digits, "USA" is
// too long.
TEST_F(NativePluginTest, TheCountryIsTheLocalesTwoLetterTerritory) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pt_BR.UTF-8", "BR"},
      {"en_US", "US"},
      {"de_at.ISO-8859-1", "AT"},
      {"fr-CA", "CA"},
      {"sr_Latn_RS@latin", "RS"},
      {"ca_ES@valencia", "ES"},
      {"C", ""},
      {"POSIX", ""},
      {"en", ""},
      {"C.UTF-8", ""},
      {"es_419", ""},
      {"en_USA", ""},
      {"", ""},
      {"_", ""},
      {"x_1Z", ""},
  };
  for (const auto& [locale, country] : cases) EXPECT_EQ(LocaleCountry::FromLocale(locale), country) << locale;
}

// LC_ALL goes before LC_MESSAGES, and that before LANG. The one plugin object sees every change,
// so the country is worked out again on each call and not kept from the first.
TEST_F(NativePluginTest, TheFirstSetLocaleVariableDecides) {
  LocaleEnv env;
  platform::DesktopNativePlugin plugin;
  EXPECT_EQ(plugin.GetCountry(), "");
  env.Set("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(plugin.GetCountry(), "BR");
  EXPECT_EQ(plugin.GetISO3Country(), "BRA");
  env.Set("LC_MESSAGES", "ja_JP.UTF-8");
  EXPECT_EQ(plugin.GetCountry(), "JP");
  // "C" is a set value, so it decides and yields no country; the search does not fall through to
  // the Japanese LC_MESSAGES.
  env.Set("LC_ALL", "C");
  EXPECT_EQ(plugin.GetCountry(), "");
  // An empty variable counts as not set, so LC_MESSAGES decides again.
  env.Set("LC_ALL", "");
  EXPECT_EQ(plugin.GetCountry(), "JP");
}

// The lookup is exact: two upper-case letters of a listed country. Lower case, a code that already
// has three letters and an unlisted pair all give an empty text.
TEST_F(NativePluginTest, Iso3CodesOfKnownAndUnknownCountries) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AD", "AND"}, {"BR", "BRA"}, {"DE", "DEU"}, {"GB", "GBR"}, {"US", "USA"},
      {"ZW", "ZWE"}, {"XX", ""},    {"", ""},      {"br", ""},    {"BRA", ""},
  };
  for (const auto& [alpha2, alpha3] : cases) EXPECT_EQ(LocaleCountry::Iso3Of(alpha2), alpha3) << alpha2;
}

// An address needs the scheme http or https in either case, then "://" and a host that is not
// empty. Blanks and line breaks refuse it, and nothing may stand before the scheme, so an address
// can't begin with a dash and be taken for an option.
TEST_F(NativePluginTest, OnlyHttpAndHttpsAddressesAreOpenable) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://play.example.com/store/apps/details?id=com.velnora.mergecubes", true},
      {"HTTP://example.com", true},
      {"https://example.com/a;b$(c)'d", true},  // harmless: no shell ever reads it
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com\n--help", false},
      {"-https://example.com", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(platform::UrlOpener::IsOpenableUrl(url), ok) << url;
}

TEST_F(NativePluginTest, TheStorePageOpensTheConfiguredAddressOnly) {
  std::vector<std::string> opened;
  platform::UrlOpener::Install(std::make_unique<RecordingOpener>(&opened));
  platform::DesktopNativePlugin plugin;
  plugin.NavigateToMarket();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log->Contains("no store page configured"));
  platform::Settings::Current().Set("store.url", "https://store.example.com/mergecubes");
  plugin.NavigateToMarket();
  // The whole list is compared, so this also shows that the second call opened the page once only.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/mergecubes"}));
  plugin.ShareApp();
  plugin.VibrateShort();
  plugin.VibrateLong();
  EXPECT_TRUE(log->Contains("native: short vibration"));
  EXPECT_TRUE(log->Contains("native: long vibration"));
}

// Runs a real script as the opener. It writes down its argument count and its first argument,
// which shows whether the address arrived whole and unchanged.
TEST_F(NativePluginTest, TheOpenerGetsTheAddressAsItsOneArgument) {
  testsupport::TempDir dir;
  const std::string script = dir.File("opener.sh");
  const std::string out = dir.File("args.txt");
  {
    // The inner block closes the stream, so the script is complete on disk before it is run.
    std::ofstream s(script);
    // The script writes to a ".tmp" name and then renames it. The polling loop below therefore
    // finds either no file or the finished one, never the first half of the text.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".tmp\"\nmv \"" << out << ".tmp\" \"" << out
      << "\"\n";
  }
  chmod(script.c_str(), 0755);
  platform::Settings::Current().Set("native.url_opener", script);
  platform::XdgUrlOpener opener;
  // If a shell read this address, ";" would start a second command that creates the "pwned" file.
  // $IFS stands in for the blank after "touch", since a real blank would have the address refused
  // before the opener ran.
  const std::string url = "https://example.com/x;touch$IFS" + dir.File("pwned") + "&a=$(id)";
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  ASSERT_TRUE(opener.Open(url));
  // The opener runs detached; wait (bounded) for what it wrote.
  std::string text;
  // At most 500 rounds of 10 ms, about five seconds; an opener that never writes leaves the text
  // empty and fails the comparison below.
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::ifstream in(out);
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // "1" is the argument count, and the address follows with $IFS and $(id) still unexpanded.
  EXPECT_EQ(text, "1\n" + url + "\n");
  EXPECT_NE(access(dir.File("pwned").c_str(), F_OK), 0);
}

}  // namespace
