// The first scene tells the player once what the store reported: saved progress unreadable, or
// progress that cannot be saved.
#include "app/scene/game_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/memory_store.h"
#include "support/test_env.h"
#include "util/tips/tips_view.h"

namespace {

using Notice = platform::PreferenceStore::Notice;

// A store whose notice the test chooses.
class NoticeStore : public platform::MemoryStore {
 public:
  explicit NoticeStore(Notice notice) : _notice(notice) {}
  Notice TakeNotice() override { return std::exchange(_notice, Notice::None); }

 private:
  Notice _notice;
};

class StoreNoticeTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset(false);
    // As the game starts: the services first, then the scene.
    app::InstallServices();
  }
  void TearDown() override {
    platform::Engine::Instance().Reset(false);
    QuietTest::TearDown();
  }

  // The texts of the toasts on screen.
  static std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (platform::Node* child : Velnora::ToolUtil::TipsView::Instance()->node()->Children())
      if (child->Name() == "TipsUI" && child->ActiveSelf() && !child->IsDestroying())
        texts.push_back(child->GetComponentInChildren<platform::Text>(true)->text);
    return texts;
  }
};

TEST_F(StoreNoticeTest, TheFirstSceneShowsTheStoresNoticeOnce) {
  const std::pair<Notice, std::vector<std::string>> cases[] = {
      {Notice::ProgressUnreadable, {"Saved progress could not be read"}},
      {Notice::ProgressRescued, {"Saved progress was damaged; what could be read was kept"}},
      {Notice::CannotSave, {"Progress cannot be saved"}},
      {Notice::None, {}},
  };
  for (const auto& [notice, expected] : cases) {
    platform::Engine::Instance().Reset(false);
    platform::HeadlessBackend backend;
    platform::PreferenceStore::Install(std::make_unique<NoticeStore>(notice));
    app::BuildGameScene();
    backend.Advance(0.2);
    EXPECT_EQ(ToastTexts(), expected);
    EXPECT_EQ(platform::Prefs().TakeNotice(), Notice::None);
  }
}

}  // namespace
