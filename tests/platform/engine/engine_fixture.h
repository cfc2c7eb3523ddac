/*
 * Gives each engine test a freshly reset engine and a way to step it. Time moves only when a test
 * calls Frames, which ticks the engine with a fixed step, so results do not depend on the
 * machine's speed. Recorder is a behaviour that turns engine callbacks into a list of texts a test
 * can compare.
 */
#pragma once
// Shared fixture of the engine tests: a fresh engine per test, frames of 1/60 s pumped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "support/test_env.h"

namespace enginetest {

constexpr double kStep = 1.0 / 60.0;

class EngineTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
  }
  void TearDown() override {
    // The engine is emptied while the test's members still exist, since behaviours destroyed here
    // may still write to a list the test owns.
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  static platform::Engine& E() { return platform::Engine::Instance(); }
  static void Frames(int n, double step = kStep) {
    for (int i = 0; i < n; ++i) platform::Engine::Instance().Tick(step);
  }
  static int64_t Frame() { return platform::Engine::Instance().Time().frameCount; }
};

// Records its life-cycle calls as "name:Event" into a shared list.
class Recorder : public platform::Behaviour {
 public:
  // Only the pointer to the list is kept, so the list must outlive the behaviour, its OnDestroy
  // included.
  explicit Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update(float) override {
    ++updates;
    // Updates are always counted but listed only on request, so a list stays short however many
    // frames run.
    if (logUpdates) Add("Update");
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  int updates = 0;
  bool logUpdates = false;

 private:
  void Add(const char* what) { _log->push_back(_name + ":" + what); }
  std::vector<std::string>* _log;
  std::string _name;
};

}  // namespace enginetest
