#pragma once
// A clean engine, store and message bus for each localization test, with a small language table
// registered before the manager is first used.
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "support/test_env.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_tool.h"

namespace localizationtest {

// Columns: En, ID, PT, JP, Thai, Ru, My, Vi, Ar, Tr, Phi, CN, De, IDN, Es, Fr, TW, Kr.
inline const char* kSmallTable = R"([
  ["Start", "Mulai", "Iniciar", "スタート", "เริ่ม", "Старт", "Mula", "Bắt đầu", "ابدأ", "Başla", "Simula", "开始", "Los", "Mulai", "Empezar", "Commencer", "開始", "시작"],
  ["Win *", "Menang *", "Vitória *", "*勝", "ชนะ *", "Победа *", "Menang *", "Thắng *", "فوز *", "Galibiyet *", "Panalo *", "胜利*", "Sieg *", "Menang *", "Victoria *", "Victoire *", "勝利*", "*승"],
  ["Coins * today", "Koin * hari ini", "Moedas * hoje", "今日のコイン*", "เหรียญ * วันนี้", "Монеты * сегодня", "Syiling * hari ini", "Xu * hôm nay", "عملات * اليوم", "Bugün * altın", "Barya * ngayon", "今日金币*", "Münzen * heute", "Koin * hari ini", "Monedas * hoy", "Pièces * aujourd'hui", "今日金幣*", "오늘 코인 *"],
  ["a*b*c", "a*b*c", "a*b*c", "a*b*c"],
  ["Empty", "", ""],
  ["Short", "Pendek"],
  ["Start", "SECOND ROW", "SECOND ROW", "SECOND ROW"],
  ["Plain", "Polos", "Simples", "プレーン"]
])";

class LocalizationTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    Velnora::ToolUtil::LanguageTool::SetCountryCodeSource([this] { return country; });
    platform::Resources::RegisterText(ToolUtil::LanguageManager::kTableAsset, kSmallTable);
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    Velnora::ToolUtil::LanguageTool::SetCountryCodeSource(nullptr);
    QuietTest::TearDown();
  }
  static ToolUtil::LanguageManager& Manager() { return *ToolUtil::LanguageManager::Instance(); }

  std::string country = "US";
  platform::HeadlessBackend backend;
};

}  // namespace localizationtest
