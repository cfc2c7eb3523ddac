// Fonts that are not at hand when the game starts (the browser's CJK and Thai faces): the first
// text that needs one asks for it, waits with what is here, and is drawn again once it came; a
// fetch that fails is logged and its texts do without. Served by a scripted HTTP client from the
// real font files of scripts/setup.sh.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backend/sdl/font_files.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/backend/sdl/sdl_text.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "platform/net/fake_http_client.h"
#include "platform/render/scene_draw_list.h"
#include "support/test_env.h"

namespace platform {
namespace {

using State = FontFiles::State;

class FetchedFontTest : public testsupport::QuietTest {
 protected:
  // The default chain with every face that covers scripts of its own away from the disk, so it
  // has to be fetched; `served` keeps where its real file is.
  std::unique_ptr<FontFiles> Files(const std::string& folder = "") {
    std::vector<render::FontFace> chain = render::FontChain::Default();
    for (render::FontFace& face : chain) {
      if (face.blocks.empty()) continue;
      served.push_back(face.paths.front());
      face.paths = {"/nonexistent-fonts/" + face.paths.front().substr(face.paths.front().rfind('/') + 1)};
    }
    auto client = std::make_unique<FakeHttpClient>();
    http = client.get();
    FontFiles::Fetching fetching{std::move(client), "fonts/", folder.empty() ? dataDir->Path() : folder, 120,
                                 [this](const std::string& face, State state) {
                                   states.push_back(face + (state == State::Here     ? " here"
                                                            : state == State::Coming ? " coming"
                                                                                     : " missing"));
                                 }};
    return std::make_unique<FontFiles>(std::move(chain), std::move(fetching));
  }
  // Answers every open request for a font with that font's real file.
  void Serve() {
    for (const std::string& path : served) {
      const std::string name = path.substr(path.rfind('/') + 1);
      if (auto request = http->OpenEndingWith("fonts/" + name))
        http->Answer(request->id, 200, testsupport::ReadFile(path));
    }
  }

  FakeHttpClient* http = nullptr;
  std::vector<std::string> served;
  std::vector<std::string> states;
};

TEST_F(FetchedFontTest, AFaceIsFetchedOnceByTheFirstTextThatNeedsItAndTextsAreMeasuredAgainWhenItCame) {
  SdlText text(nullptr, Files());
  ASSERT_TRUE(text.Ready());
  // Latin and Arabic are at hand: nothing is asked for.
  text.Measure("Play 12", 32, true);
  text.Measure("\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9", 32, true, true);  // العربية
  EXPECT_TRUE(http->Requests().empty());

  const float waiting = text.Measure("日本語", 32, true).width;
  text.Measure("ゲット", 24, false);
  ASSERT_EQ(http->Requests().size(), 1u);  // the CJK face, once, and not the Thai one
  EXPECT_EQ(http->Requests()[0].url, "fonts/wqy-microhei.ttc");
  EXPECT_GT(waiting, 0);  // drawn with what is here meanwhile
  EXPECT_TRUE(text.Missing().empty());
  EXPECT_FALSE(log->Contains("no font has"));
  EXPECT_FALSE(text.Refresh());

  Serve();
  EXPECT_TRUE(text.Refresh());
  EXPECT_FALSE(text.Refresh());
  const float drawn = text.Measure("日本語", 32, true).width;
  EXPECT_GT(drawn, waiting * 1.2f);  // three full-width ideographs, not three narrow boxes
  EXPECT_TRUE(text.Missing().empty());
  EXPECT_EQ(states, (std::vector<std::string>{"WenQuanYi Micro Hei coming", "WenQuanYi Micro Hei here"}));
  EXPECT_TRUE(log->Contains("font WenQuanYi Micro Hei arrived"));
  EXPECT_EQ(http->Requests().size(), 1u);
}

TEST_F(FetchedFontTest, AFailedFetchIsLoggedAndItsTextsDoWithoutItWithoutAskingAgain) {
  struct Case {
    const char* what;
    long status;
    const char* error;
    bool folderIsAFile;
    const char* logged;
  };
  const Case cases[] = {
      {"not served", 404, "HTTP 404", false, "could not be fetched (HTTP 404)"},
      {"timed out", 0, FakeHttpClient::kTimedOut, false, "could not be fetched (Operation timed out)"},
      {"empty answer", 200, "", false, "could not be fetched (HTTP 200, empty)"},
      {"cannot be kept", 200, "", true, "cannot keep font WenQuanYi Micro Hei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->Clear();
    states.clear();
    served.clear();
    std::string folder;
    if (c.folderIsAFile) {
      folder = dataDir->Path() + "/a-file";
      ASSERT_TRUE(std::ofstream(folder).good());
    }
    SdlText text(nullptr, Files(folder));
    const float waiting = text.Measure("日本", 32, false).width;
    ASSERT_EQ(http->Requests().size(), 1u);
    const std::string body = c.folderIsAFile ? testsupport::ReadFile(served[0]) : "";
    http->Answer(http->Requests()[0].id, c.status, body, c.error);
    EXPECT_TRUE(text.Refresh());
    EXPECT_TRUE(log->Contains(c.logged)) << "log has no \"" << c.logged << "\"";
    EXPECT_EQ(states.back(), "WenQuanYi Micro Hei missing");
    // Drawn with what is here (boxes), and now reported as missing; not asked for again.
    EXPECT_EQ(text.Measure("日本", 32, false).width, waiting);
    text.Measure("語", 32, false);
    EXPECT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(text.Missing().count(U'日'), 1u);
  }
}

TEST_F(FetchedFontTest, EveryTextOfTheGameAsksForTheFacesThatDrawIt) {
  // Every text of the language table in every language, measured before and after its faces came:
  // afterwards none has a glyph that no face draws (a script outside every face's blocks would
  // never ask for its face and stay boxes).
  auto table = nlohmann::json::parse(
      testsupport::ReadFile(testsupport::SourceFile("data/DataAssets/LanguageConfig.json")));
  ASSERT_GT(table.size(), 20u);
  SdlText text(nullptr, Files());
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& row : table)
      for (const auto& cell : row) text.Measure(cell.get<std::string>(), 24, true);
    Serve();
    text.Refresh();
  }
  EXPECT_EQ(http->Requests().size(), 2u);  // CJK and Thai
  EXPECT_TRUE(text.Missing().empty())
      << "first missing: U+" << std::hex
      << static_cast<unsigned>(text.Missing().empty() ? 0 : *text.Missing().begin());
}

TEST_F(FetchedFontTest, ATextOnScreenIsDrawnAgainWhenItsFontCame) {
  constexpr int kW = 360, kH = 667;
  Engine::Instance().Reset();
  Engine::Instance().SetScreenSize(kW, kH);
  Node* ui = Node::Create("UI");
  ui->AddComponent<Canvas>();
  Node* label = Node::Create("Label", ui);
  label->AddComponent<RectSize>(600, 120);
  label->AddComponent<Text>("日本語")->fontSize = 80;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    SdlRenderer renderer(sdl, Files());
    const render::Letterbox box(kW, kH);
    auto frame = [&] {
      Engine::Instance().Tick(1.0 / 60.0);
      auto commands = render::SceneDrawList::Build(0);
      bool drew = !renderer.Draw(commands, box, true).empty();
      SDL_RenderFlush(sdl);
      return drew;
    };
    auto pixels = [&] {
      const auto* p = static_cast<const uint32_t*>(surface->pixels);
      return std::vector<uint32_t>(p, p + static_cast<ptrdiff_t>(surface->pitch / 4) * surface->h);
    };
    ASSERT_TRUE(frame());
    const std::vector<uint32_t> waiting = pixels();
    EXPECT_FALSE(frame());  // nothing changed: nothing drawn
    Serve();
    EXPECT_TRUE(frame());
    EXPECT_NE(pixels(), waiting);
    EXPECT_FALSE(frame());
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  Engine::Instance().Reset();
}

}  // namespace
}  // namespace platform
