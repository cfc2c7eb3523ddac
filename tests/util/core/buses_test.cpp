/*
 * Exercises two listener registries held in static or global state, one keyed by a message name
 * and one by an enum value. Handlers append a name to one shared list, so the order of delivery
 * can be compared as a vector. The fixture empties both registries after a test, because listeners
 * left behind would point at dead fixture members. The message side lets a handler's exception
 * through to the caller, while the event side catches it, logs it and restores its nesting depth.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "util/event_dispatcher.h"
#include "util/message_center.h"

namespace {

using ToolUtil::EventArgs;
using ToolUtil::EventDispatcher;
using ToolUtil::EventEnum;
using ToolUtil::EventHandler;
using Velnora::ToolUtil::DelMessageDelivery;
using Velnora::ToolUtil::MessageCenter;
using Velnora::ToolUtil::MessageEntity;

// A receiver whose bound member operations are the handlers: identity is (object, operation).
struct Recorder {
  // Not owned: it points at the fixture's vector, so several recorders write into one sequence.
  std::vector<std::string>* calls;
  std::string name;
  void OnMessage(const MessageEntity*) { calls->push_back(name); }
  void OnEvent(const EventArgs&) { calls->push_back(name); }
};

class BusTest : public testsupport::QuietTest {
 protected:
  void TearDown() override {
    // The registry outlives the fixture while its handlers hold pointers to a and b, so it has to
    // be emptied before those members are destroyed.
    MessageCenter::ClearMsgListener();
    // Events are cleared by number, 0 to 16; a listener on a value outside that range would
    // survive into the next test.
    for (int e = 0; e <= 16; ++e) EventDispatcher::Global().ClearEvent(static_cast<EventEnum>(e));
    QuietTest::TearDown();
  }
  std::vector<std::string> calls;
  Recorder a{&calls, "A"}, b{&calls, "B"};
  // Builds a new delegate on each call. Removing with a second MsgA() works because equality
  // compares receiver and operation, not the delegate object.
  DelMessageDelivery MsgA() { return DelMessageDelivery::Of(&a, &Recorder::OnMessage); }
  DelMessageDelivery MsgB() { return DelMessageDelivery::Of(&b, &Recorder::OnMessage); }
  EventHandler EvtA() { return EventHandler::Of(&a, &Recorder::OnEvent); }
  EventHandler EvtB() { return EventHandler::Of(&b, &Recorder::OnEvent); }
};

TEST_F(BusTest, HandlerIdentityIsReceiverAndOperation) {
  EXPECT_TRUE(MsgA() == MsgA());
  EXPECT_FALSE(MsgA() == MsgB());
  EXPECT_FALSE(EvtA() == EventHandler::Of(&b, &Recorder::OnEvent));
  // A lambda without captures converts to a function pointer, so both delegates below wrap the
  // same address.
  void (*plain)(const EventArgs&) = [](const EventArgs&) {};
  EXPECT_TRUE(EventHandler::Of(plain) == EventHandler::Of(plain));
  EXPECT_FALSE(static_cast<bool>(DelMessageDelivery()));
}

TEST_F(BusTest, MessagesKeepOrderDuplicatesAndRemoveTheLastOccurrence) {
  MessageCenter::DispatchMessage("Never");  // unknown name: nothing
  MessageCenter::DispatchMessage("");
  MessageCenter::AddMsgListener("M", MsgA());
  MessageCenter::AddMsgListener("M", MsgB());
  MessageCenter::AddMsgListener("M", MsgA());
  MessageCenter::DispatchMessage("M");
  // A handler added twice is called twice, in the order of registration.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));
  calls.clear();
  MessageCenter::RemoveMsgListener("M", MsgA());  // the last A goes
  MessageCenter::RemoveMsgListener("Other", MsgA());
  MessageCenter::DispatchMessage("M");
  // [A, B, A] without its last A is [A, B]. Taking out the first A would give [B, A], so this line
  // tells the two apart.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  calls.clear();
  MessageCenter::RemoveMsgListener("M", MsgA());
  MessageCenter::RemoveMsgListener("M", MsgB());
  MessageCenter::DispatchMessage("M");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log->Lines().empty());  // the message center never logs
}

TEST_F(BusTest, ChangesDuringADispatchApplyFromTheNextOne) {
  int late = 0;
  Recorder c{&calls, "C"};
  auto lateHandler = DelMessageDelivery::Of([&](const MessageEntity*) { ++late; }, &late);
  // A removes B (not yet reached) and adds a late handler; B still runs in this dispatch.
  auto remover = DelMessageDelivery::Of(
      [&](const MessageEntity*) {
        calls.push_back("remover");
        MessageCenter::RemoveMsgListener("M", MsgB());
        MessageCenter::AddMsgListener("M", lateHandler);
      },
      &c);
  MessageCenter::AddMsgListener("M", remover);
  MessageCenter::AddMsgListener("M", MsgB());
  MessageCenter::DispatchMessage("M");
  // The dispatch starts with [remover, B]. While it runs the list becomes [remover, lateHandler],
  // yet B is still called and the late handler is not.
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "B"}));
  EXPECT_EQ(late, 0);
  calls.clear();
  // With remover gone only lateHandler is left, so the next dispatch shows that B was really
  // removed and that the late handler runs once.
  MessageCenter::RemoveMsgListener("M", remover);
  MessageCenter::DispatchMessage("M");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(late, 1);
}

TEST_F(BusTest, MessageEntityCarriesValuesOnlyWhenGiven) {
  MessageEntity keyOnly(std::string("k"));
  EXPECT_TRUE(keyOnly.Value.empty());
  // The arguments after the key become Value[0] to Value[2] in the order given. any_cast needs the
  // exact stored type, here std::string and bool.
  MessageEntity values(std::nullopt, std::string("PayPal"), std::string("FreePP"), false);
  ASSERT_EQ(values.Value.size(), 3u);
  EXPECT_EQ(std::any_cast<std::string>(values.Value[1]), "FreePP");
  EXPECT_FALSE(std::any_cast<bool>(values.Value[2]));
}

TEST_F(BusTest, MessageHandlerFailureReachesTheCaller) {
  MessageCenter::AddMsgListener(
      "M", DelMessageDelivery::Of([](const MessageEntity*) { throw std::runtime_error("x"); }, this));
  MessageCenter::AddMsgListener("M", MsgB());
  // The exception leaves DispatchMessage itself, so B, registered behind the throwing handler, is
  // not reached.
  EXPECT_THROW(MessageCenter::DispatchMessage("M"), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(BusTest, EventListsDropTheirEntryWhenEmpty) {
  auto& bus = EventDispatcher::Global();
  bus.AddEventListener(EventEnum::GameStart, EvtA());
  bus.AddEventListener(EventEnum::GameStart, EvtA());
  EXPECT_TRUE(bus.HasEvent(EventEnum::GameStart));
  bus.DispatchEvent(EventEnum::GameStart);
  EXPECT_EQ(calls.size(), 2u);
  bus.RemoveEventListener(EventEnum::GameStart, EvtB());  // not in the list: silently nothing
  bus.RemoveEventListener(EventEnum::GameStart, EvtA());
  // Two equal entries minus one leaves one, so the event still exists; it goes with its last
  // listener.
  EXPECT_TRUE(bus.HasEvent(EventEnum::GameStart));
  bus.RemoveEventListener(EventEnum::GameStart, EvtA());
  EXPECT_FALSE(bus.HasEvent(EventEnum::GameStart));
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(BusTest, EventWarningsNameTheEvent) {
  auto& bus = EventDispatcher::Global();
  bus.AddEventListener(EventEnum::GamePause, EventHandler());
  bus.RemoveEventListener(EventEnum::GamePause, EventHandler());
  // This event has no entry at all, which is logged. In the test above, a handler missing from a
  // list that does exist was passed over silently.
  bus.RemoveEventListener(EventEnum::GamePause, EvtA());
  EXPECT_TRUE(log->Contains("Cannot bind a null handler with message GamePause"));
  EXPECT_TRUE(log->Contains("Cannot unbind a null handler with event GamePause"));
  EXPECT_TRUE(log->Contains("bind with event GamePause"));
  // The refused null handler must not leave an empty entry behind.
  EXPECT_FALSE(bus.HasEvent(EventEnum::GamePause));
}

TEST_F(BusTest, NestedDispatchStopsAtEightAndRecovers) {
  auto& bus = EventDispatcher::Global();
  int deliveries = 0;
  // The handler dispatches its own event again. The outer call gives delivery 1, and the eighth
  // delivery makes the ninth call, which delivers nothing and logs the overflow.
  bus.AddEventListener(EventEnum::AddHp, EventHandler::Of(
                                             [&](const EventArgs&) {
                                               ++deliveries;
                                               EventDispatcher::Global().DispatchEvent(EventEnum::AddHp);
                                             },
                                             &deliveries));
  bus.DispatchEvent(EventEnum::AddHp);
  EXPECT_EQ(deliveries, 8);
  EXPECT_EQ(log->Count("DispatchEvent Error, Event:AddHp, Error:Event stack overflow"), 1u);
  // The depth must come back to 0, otherwise later dispatches would reach the limit too early.
  EXPECT_EQ(bus.StackDeep(), 0);
}

TEST_F(BusTest, FailingEventHandlerSkipsTheRestOfThatDispatchOnly) {
  auto& bus = EventDispatcher::Global();
  bus.AddEventListener(EventEnum::SubHp, EvtA());
  bus.AddEventListener(EventEnum::SubHp,
                       EventHandler::Of([](const EventArgs&) { throw std::runtime_error("boom"); }, this));
  bus.AddEventListener(EventEnum::SubHp, EvtB());
  // Nothing is thrown here: the dispatcher turns the exception into a log line, and B is skipped.
  bus.DispatchEvent(EventEnum::SubHp);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(log->Contains("DispatchEvent Error, Event:SubHp, Error:boom"));
  EXPECT_EQ(bus.StackDeep(), 0);
  calls.clear();
  bus.DispatchEvent(EventEnum::SubHp);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));  // and again, all up to the failing one
}

TEST_F(BusTest, PayloadReachesHandlers) {
  auto& bus = EventDispatcher::Global();
  // Starts at a value the payload does not hold, so a handler that did not run cannot pass the
  // check.
  float column = -1;
  bus.AddEventListener(
      EventEnum::OnClickNum,
      EventHandler::Of([&](const EventArgs& objs) { column = std::any_cast<float>(objs.at(0)); }, &column));
  // The float suffixes matter: a stored double would make any_cast<float> throw, and column would
  // stay at -1.
  bus.DispatchEvent(EventEnum::OnClickNum, {2.0f, 3.0f});
  EXPECT_EQ(column, 2.0f);
}

}  // namespace
