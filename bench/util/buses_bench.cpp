// Cost of one dispatch with ten handlers on each bus.
#include <benchmark/benchmark.h>

#include "util/event_dispatcher.h"
#include "util/message_center.h"

namespace {

struct Counter {
  int hits = 0;
  void OnEvent(const ToolUtil::EventArgs&) { ++hits; }
  void OnMessage(const Velnora::ToolUtil::MessageEntity*) { ++hits; }
};

void BM_EventDispatchTenHandlers(benchmark::State& state) {
  Counter counters[10];
  // The bus outlives this function while the counters sit on its stack, so the handlers must be
  // cleared before returning. The library may also call the function several times, and leftover
  // handlers would add to the ten.
  auto& bus = ToolUtil::EventDispatcher::Global();
  for (auto& c : counters)
    bus.AddEventListener(ToolUtil::EventEnum::GameStart, ToolUtil::EventHandler::Of(&c, &Counter::OnEvent));
  const ToolUtil::EventArgs none;
  for (auto _ : state) bus.DispatchEvent(ToolUtil::EventEnum::GameStart, none);
  // Reading the last counter keeps its increments from being optimised away.
  benchmark::DoNotOptimize(counters[9].hits);
  bus.ClearEvent(ToolUtil::EventEnum::GameStart);
}
BENCHMARK(BM_EventDispatchTenHandlers);

void BM_MessageDispatchTenHandlers(benchmark::State& state) {
  using Velnora::ToolUtil::MessageCenter;
  Counter counters[10];
  for (auto& c : counters)
    MessageCenter::AddMsgListener("RefreshCash",
                                  Velnora::ToolUtil::DelMessageDelivery::Of(&c, &Counter::OnMessage));
  // Built once here, so the loop does not time making a string from the literal.
  const std::string name = "RefreshCash";
  for (auto _ : state) MessageCenter::DispatchMessage(name);
  benchmark::DoNotOptimize(counters[9].hits);
  // Drops the handlers before the counters they point to go out of scope.
  MessageCenter::ClearMsgListener();
}
BENCHMARK(BM_MessageDispatchTenHandlers);

}  // namespace
