// The scene runtime's semantics, on small element kinds of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/check.h"
#include "runtime/frame_clock.h"
#include "runtime/math.h"
#include "runtime/world.h"

namespace {

using Log = std::vector<std::string>;

// Writes every handler it runs to a shared log, tagged with its name.
class Probe : public rt::Element {
 public:
  Log* log = nullptr;
  std::string name;
  std::function<void(Probe&)> on_update_extra;
  std::function<void(Probe&)> on_timer_extra;
  int updates = 0;

  void record(const std::string& what) {
    if (log) log->push_back(name + ":" + what);
  }
  void on_update() override {
    ++updates;
    record("update");
    if (on_update_extra) on_update_extra(*this);
  }
  void on_late_update() override { record("late"); }
  void on_draw(rt::Canvas&) override { record("draw"); }
  void on_timer(int i) override {
    record("timer" + std::to_string(i));
    if (on_timer_extra) on_timer_extra(*this);
  }
  void on_key(int code) override { record("key" + std::to_string(code)); }
  void on_app_end() override { record("end"); }
};

class Other : public Probe {};

// Claims the presses over the x range [left, right) and logs how it is sent away.
class Claimer : public Probe {
 public:
  double left = 0, right = 0;
  bool on_claim(double px, double) const override { return px >= left && px < right; }
  void on_leave(rt::LeaveSide side) override {
    record(side == rt::LeaveSide::opposite ? "leave-opposite"
           : side == rt::LeaveSide::right  ? "leave-right"
                                           : "leave-at-once");
  }
};

struct Fixture : ::testing::Test {
  rt::Assets assets;
  rt::World world{assets, 7, 1080, 1920};
  Log log;

  void SetUp() override {
    world.add_scene("first", [] {});
    world.add_scene("second", [this] { startups.push_back("second"); });
    world.enter_first();
    world.view().view = {0, 0, 720, 1280};
  }
  std::vector<std::string> startups;

  template <class T = Probe>
  T* make(const std::string& name, double x = 0, double y = 0) {
    T* p = world.create<T>(x, y);
    p->log = &log;
    p->name = name;
    return p;
  }
  void frame(rt::FrameInput in = {}) { world.step(in); }
};

TEST_F(Fixture, PhasesRunInOrderAndWalkCreationOrder) {
  Probe* a = make("a");
  make("b");
  a->set_timer(0, 1);
  rt::FrameInput in;
  in.keys.set(rt::key_tab);
  in.keys.set(rt::key_escape);
  in.keys.set(rt::key_back);
  frame(in);
  // Back and Escape keep their places before any other key.
  EXPECT_EQ(log, (Log{"a:timer0", "a:key8", "b:key8", "a:key27", "b:key27", "a:key9", "b:key9",
                      "a:update", "b:update", "a:late", "b:late", "a:draw", "b:draw"}));
}

TEST_F(Fixture, ElementCreatedInAnUpdateJoinsFromTheNextPhase) {
  Probe* a = make("a");
  a->on_update_extra = [this](Probe& self) {
    if (self.updates == 1) make("new");
  };
  frame();
  // Not updated in the frame it was made, but late-updated and drawn in it.
  EXPECT_EQ(log, (Log{"a:update", "a:late", "new:late", "a:draw", "new:draw"}));
  log.clear();
  frame();
  EXPECT_EQ(log, (Log{"a:update", "new:update", "a:late", "new:late", "a:draw", "new:draw"}));
}

TEST_F(Fixture, RemovalStopsHandlersAtOnceAndFreesAfterTheFrame) {
  Probe* a = make("a");
  Probe* b = make("b");
  b->x = 42;
  a->on_update_extra = [&](Probe&) {
    b->remove();
    // Still readable for the rest of the frame.
    EXPECT_EQ(b->x, 42);
    EXPECT_FALSE(b->live());
  };
  frame();
  EXPECT_EQ(log, (Log{"a:update", "a:late", "a:draw"}));
  EXPECT_EQ(world.element_count(), 1u);
}

TEST_F(Fixture, WithVisitsEveryLiveElementOfAKindIncludingTheCaller) {
  Probe* a = make("a");
  make<Other>("o");
  Probe* b = make("b");
  Probe* c = make("c");
  c->remove();
  std::vector<std::string> seen;
  a->on_update_extra = [&](Probe&) {
    world.with<Probe>([&](Probe& p) {
      seen.push_back(p.name);
      p.x = 5;
    });
  };
  b->on_update_extra = [&](Probe& self) {
    EXPECT_EQ(self.x, 5);  // the change is seen at once
  };
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(world.count<Other>(), 1);
  EXPECT_EQ(world.first<Probe>(), a);
}

TEST_F(Fixture, TimerSetToNFiresInTheNthFrameAfterAndPausesWhileSetAside) {
  Probe* a = make("a");
  Probe* boss = make("boss");
  a->set_timer(1, 3);
  frame();
  frame();
  EXPECT_EQ(a->timer(1), 1);
  world.deactivate_all_but(boss);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(a->timer(1), 1);  // kept its count
  world.reactivate_all();
  log.clear();
  frame();
  EXPECT_EQ(log.front(), "a:timer1");
  EXPECT_EQ(a->timer(1), -1);
}

// A timer handler that sets everything else aside: the others' timers have
// still counted that frame, and one that ran out in it fires once back.
TEST_F(Fixture, TimersCountDownTogetherBeforeAnyFires) {
  Probe* boss = make("boss");
  Probe* later = make("later");
  Probe* same = make("same");
  boss->set_timer(0, 2);
  later->set_timer(0, 5);
  same->set_timer(0, 2);
  boss->on_timer_extra = [&](Probe& b) { world.deactivate_all_but(&b); };
  frame();
  frame();
  EXPECT_EQ(later->timer(0), 3);  // counted in the frame that set it aside
  EXPECT_EQ(same->timer(0), 0);   // ran out, but set aside before it fired
  EXPECT_EQ(std::count(log.begin(), log.end(), "same:timer0"), 0);
  frame();
  world.reactivate_all();
  log.clear();
  frame();
  EXPECT_EQ(log.front(), "same:timer0");
  EXPECT_EQ(same->timer(0), -1);
  EXPECT_EQ(later->timer(0), 2);
}

TEST_F(Fixture, DeactivationSetsAsideAllButTheCallerAndReactivationJoinsNextPhase) {
  Probe* boss = make("boss");
  Probe* a = make("a");
  make("b");
  a->x = 3;
  world.deactivate_all_but(boss);
  frame();
  EXPECT_EQ(log, (Log{"boss:update", "boss:late", "boss:draw"}));
  EXPECT_EQ(world.count<Probe>(), 1);  // set-aside elements are not "live and active"
  log.clear();
  boss->on_update_extra = [&](Probe&) { world.reactivate_all(); };
  frame();
  // Reactivated during the update phase: they skip it and carry on from the next.
  EXPECT_EQ(log,
            (Log{"boss:update", "boss:late", "a:late", "b:late", "boss:draw", "a:draw", "b:draw"}));
  EXPECT_EQ(a->x, 3);
  EXPECT_EQ(a->updates, 0);
}

TEST_F(Fixture, SceneChangeDropsNonPersistentElementsAtFrameEndWithoutHandlers) {
  Probe* keep = make("keep");
  keep->persistent = true;
  Probe* go = make("go");
  go->on_update_extra = [&](Probe&) { world.goto_next_scene(); };
  world.view().view.y = 300;
  frame();
  EXPECT_EQ(world.scene().name, "second");
  EXPECT_EQ(startups, (std::vector<std::string>{"second"}));
  EXPECT_EQ(world.element_count(), 1u);
  EXPECT_EQ(world.first<Probe>(), keep);
  EXPECT_EQ(world.view().view.y, 0);
  // The scene's elements still ran this frame's later phases; none ran an end handler.
  EXPECT_EQ(std::count(log.begin(), log.end(), "go:draw"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "go:end"), 0);
}

TEST(World, ChangeAskedByAStartUpIsCarriedOutBeforeAnyFrame) {
  rt::Assets assets;
  rt::World world(assets, 1, 1080, 1920);
  std::vector<std::string> order;
  world.add_scene("a", [&] {
    order.push_back("a");
    world.goto_next_scene();
  });
  world.add_scene("b", [&] { order.push_back("b"); });
  world.enter_first();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(world.scene().name, "b");
  EXPECT_EQ(world.frame(), 0u);
  world.goto_scene("a");  // by name
  world.step({});
  EXPECT_EQ(order.back(), "b");  // a's start-up moved on to b at once again
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(Fixture, EndingRunsEveryAppEndHandlerWhenTheFrameEnds) {
  Probe* a = make("a");
  make("b");
  a->on_update_extra = [&](Probe&) { world.end_app(); };
  world.deactivate_all_but(a);
  frame();
  EXPECT_TRUE(world.ended());
  EXPECT_EQ(log, (Log{"a:update", "a:late", "a:draw", "a:end", "b:end"}));
  log.clear();
  frame();  // nothing runs after the end
  EXPECT_TRUE(log.empty());
}

TEST_F(Fixture, PointerIsConvertedOnceWithTheViewOfTheFrameStart) {
  Probe* mover = make("mover");
  Probe* reader = make("reader");
  double seen_y = -1;
  mover->on_update_extra = [&](Probe&) { world.view().view.y = 100; };
  reader->on_update_extra = [&](Probe&) { seen_y = world.pointer().y; };
  rt::FrameInput in;
  in.pressed = in.held = true;
  in.x = 10;
  in.y = 50;
  frame(in);
  EXPECT_EQ(seen_y, 50);  // the view moved, the sample did not
  in.pressed = false;
  frame(in);
  EXPECT_EQ(seen_y, 150);  // the next frame converts with the moved view
  EXPECT_TRUE(world.pointer().held);
  EXPECT_FALSE(world.pointer().pressed);
}

// a claims x 0 to 100, b (made later) 50 to 200; c claims nothing. Each step
// is one frame: a press, a move, a release (in the same frame as its press
// when both are given), or c taking the gesture.
TEST(World, AGestureIsOwnedByWhatClaimedItsPressOrElseItsRelease) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "press X", "release X", "take", "remove a", "set aside"
    const char* owner;               // after the last step: "a", "b", "c" or "" for none
  };
  const Case cases[] = {
      {"a press where both claim is the first made's", {"press 60", "release 60"}, "a"},
      {"the press decides, wherever the release lands", {"press 10", "release 150"}, "a"},
      {"a press nobody claims leaves the release to claim", {"press 300", "release 150"}, "b"},
      {"nobody claims either", {"press 300", "release 250"}, ""},
      {"a press and release in one frame", {"tap 150"}, "b"},
      {"one that takes it mid-gesture owns it", {"press 10", "take", "release 10"}, "c"},
      {"an owner removed mid-gesture still owns it", {"press 10", "remove a", "release 150"}, "a"},
      {"the next press starts afresh", {"press 10", "release 10", "press 300"}, ""},
      {"what is set aside claims nothing", {"set aside", "press 10", "release 10"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Assets assets;
    rt::World world{assets, 7, 720, 1280};
    world.add_scene("only", [] {});
    world.enter_first();
    world.view().view = {0, 0, 720, 1280};
    auto* a = world.create<Claimer>(0, 0);
    a->right = 100;
    auto* b = world.create<Claimer>(0, 0);
    b->left = 50;
    b->right = 200;
    auto* cc = world.create<Probe>(0, 0);
    bool a_gone = false;  // freed once its frame ends
    for (const std::string& step : c.steps) {
      rt::FrameInput in;
      in.held = true;
      const bool pointer =
          step.starts_with("press") || step.starts_with("release") || step.starts_with("tap");
      const double x = pointer ? std::stod(step.substr(step.find(' ') + 1)) : 0;
      if (step.starts_with("press")) in.pressed = true;
      if (step.starts_with("release")) in.released = true, in.held = false;
      if (step.starts_with("tap")) in.pressed = in.released = true, in.held = false;
      if (step == "take") cc->on_update_extra = [&](Probe& p) { world.take_pointer(p); };
      if (step == "remove a") {
        a->on_update_extra = [](Probe& p) { p.remove(); };
        a_gone = true;
      }
      if (step == "set aside") world.deactivate_all_but(cc);
      in.x = x;
      world.step(in);
      cc->on_update_extra = nullptr;
    }
    // To any other element, the gesture is someone else's exactly when owned;
    // one owned while none of the live three owns it is the removed a's.
    const auto* stranger = world.create<Probe>(0, 0);
    std::string owner = world.pointer_owned_by_other(*stranger) ? "?" : "";
    if (!a_gone && world.owns_pointer(*a)) owner = "a";
    if (world.owns_pointer(*b)) owner = "b";
    if (world.owns_pointer(*cc)) owner = "c";
    if (a_gone && owner == "?") owner = "a";
    EXPECT_EQ(owner, c.owner);
  }
}

TEST_F(Fixture, SendingOutReachesEveryLiveActiveElementInCreationOrder) {
  make<Claimer>("a");
  Claimer* b = make<Claimer>("b");
  make<Claimer>("c");
  Probe* boss = make("boss");
  Claimer* gone = make<Claimer>("gone");
  gone->remove();
  boss->on_update_extra = [&](Probe&) { world.send_out(rt::LeaveSide::right); };
  frame();
  std::erase_if(log, [](const std::string& e) { return e.find("leave") == std::string::npos; });
  EXPECT_EQ(log, (Log{"a:leave-right", "b:leave-right", "c:leave-right"}));
  log.clear();
  world.deactivate_all_but(boss, std::vector<const rt::Element*>{b});
  world.send_out(rt::LeaveSide::at_once);
  EXPECT_EQ(log, (Log{"b:leave-at-once"}));
}

TEST_F(Fixture, KeysAreQueryableDuringUpdates) {
  Probe* a = make("a");
  bool back = false, escape = true;
  a->on_update_extra = [&](Probe&) {
    back = world.key_pressed(rt::key_back);
    escape = world.key_pressed(rt::key_escape);
  };
  rt::FrameInput in;
  in.keys.set(rt::key_back);
  frame(in);
  EXPECT_TRUE(back);
  EXPECT_FALSE(escape);
  frame();
  EXPECT_FALSE(back);
}

TEST_F(Fixture, LargerDepthsDrawFirstAndHiddenElementsDrawNothing) {
  make("a");
  Probe* back = make("back");
  back->depth = 10;
  Probe* hid = make("hid");
  hid->hidden = true;
  frame();
  Log draws;
  for (auto& l : log)
    if (l.ends_with(":draw")) draws.push_back(l);
  EXPECT_EQ(draws, (Log{"back:draw", "a:draw"}));
}

// Misuse of the frame calls and of timers stops the app with a message
// instead of corrupting it, in every build.
TEST_F(Fixture, FrameCallsFromInsideAFrameAndMissingTimersAreCheckedErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::function<void(Probe&)> misuse;
    const char* message;
  };
  const Case cases[] = {
      {"nested step", [this](Probe&) { world.step({}); }, "step during a frame"},
      {"enter_first", [this](Probe&) { world.enter_first(); }, "enter_first during a frame"},
      {"add_scene", [this](Probe&) { world.add_scene("late", [] {}); }, "add_scene during a frame"},
      {"end_now", [this](Probe&) { world.end_now(); }, "end_now during a frame"},
      {"timer 4 set", [](Probe& p) { p.set_timer(rt::Element::timer_count, 1); }, "no such timer"},
      {"timer -1 read", [](Probe& p) { (void)p.timer(-1); }, "no such timer"},
  };
  for (const Case& c : cases) {
    Probe* p = make("p");
    p->on_update_extra = c.misuse;
    EXPECT_DEATH(world.step({}), c.message) << c.name;
    p->remove();
    world.step({});
  }
  // A start-up is inside the lock too.
  rt::World w{assets, 1, 1080, 1920};
  w.add_scene("only", [&w] { w.add_scene("nested", [] {}); });
  EXPECT_DEATH(w.enter_first(), "add_scene during a frame or a scene's start-up");
}

TEST(Checks, AssertionsAreOnInCheckedBuildsOnly) {
  const rt::Assets assets;
  rt::World w{assets, 1, 1080, 1920};
#if defined(FT_CHECKS) && FT_CHECKS
  EXPECT_DEATH((void)w.scene(), "no scene has been entered");
#else
  GTEST_SKIP() << "an unchecked build (FT_CHECKS off)";
#endif
}

// One line on stderr: where, then what.
TEST(Checks, AFailedCheckSaysWhereAndWhat) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int line = __LINE__ + 1;
  const auto fail = [] { FT_CHECK(1 + 1 == 3, "arithmetic as it should be"); };
  // A pattern, but the file's name matches itself (its dots match anything).
  EXPECT_DEATH(fail(), std::string(__FILE__) + ":" + std::to_string(line) +
                           ": check failed: arithmetic as it should be\n");
}

TEST(InputQueue, PressAndReleaseInOneFrameSetBoth) {
  rt::InputQueue q;
  q.pointer_down(5, 6);
  q.pointer_up(7, 8);
  rt::FrameInput f = q.take_frame();
  EXPECT_TRUE(f.pressed);
  EXPECT_TRUE(f.released);
  EXPECT_FALSE(f.held);
  EXPECT_EQ(f.x, 7);
  q.pointer_down(1, 1);
  q.take_frame();
  f = q.take_frame();  // held carries on, events do not
  EXPECT_TRUE(f.held);
  EXPECT_FALSE(f.pressed);
  q.pointer_up(1, 1);
  q.pointer_up(1, 1);  // a second release without a press is not a release
  EXPECT_TRUE(q.take_frame().released);
  EXPECT_FALSE(q.take_frame().released);
}

// A lift and the next press within one frame are two gestures: the press,
// and what follows it, wait for the next frame. A cancel is a release that
// the frame marks as the system's.
TEST(InputQueue, APressAfterALiftWaitsForTheNextFrameAndCancelsAreMarked) {
  rt::InputQueue q;
  q.pointer_down(10, 10);
  q.take_frame();
  q.pointer_up(10, 20);
  q.pointer_down(300, 400);  // the next finger, in the same frame
  q.pointer_move(300, 380);
  q.key_down(rt::key_escape);
  rt::FrameInput f = q.take_frame();
  EXPECT_TRUE(f.released);
  EXPECT_FALSE(f.pressed);
  EXPECT_FALSE(f.held);
  EXPECT_EQ(f.y, 20);
  EXPECT_FALSE(f.key(rt::key_escape)) << "it came after the new press: it waits with it";
  f = q.take_frame();
  EXPECT_TRUE(f.pressed);
  EXPECT_TRUE(f.held);
  EXPECT_FALSE(f.released);
  EXPECT_EQ(f.y, 380);
  EXPECT_TRUE(f.key(rt::key_escape));

  q.pointer_cancel();
  f = q.take_frame();
  EXPECT_TRUE(f.released && f.cancelled);
  EXPECT_EQ(f.x, 300) << "where the pointer last was";
  q.pointer_down(5, 5);
  q.pointer_up(5, 5);
  f = q.take_frame();
  EXPECT_TRUE(f.released && !f.cancelled);
  q.pointer_cancel();  // nothing held: nothing released
  EXPECT_FALSE(q.take_frame().released);
}

// A second finger is where it is and whether it is down, apart from the
// first; a third is ignored; zoom requests in one frame multiply, and ones
// out of range are dropped.
TEST(InputQueue, ASecondFingerAndZoomRequestsStandApartFromThePointer) {
  rt::InputQueue q;
  q.pointer_down(10, 10);
  q.add({rt::InputEvent::down, 1, 50, 60});
  q.add({rt::InputEvent::down, 2, 90, 90});
  q.add({rt::InputEvent::zoom, 0, 100, 200, 1250});
  q.add({rt::InputEvent::zoom, 0, 110, 210, 2000});
  q.add({rt::InputEvent::zoom, 0, 0, 0, 20000});
  rt::FrameInput f = q.take_frame();
  EXPECT_TRUE(f.pressed && f.held);
  EXPECT_EQ(f.x, 10);
  EXPECT_TRUE(f.second_pressed && f.second_held);
  EXPECT_EQ(f.second_x, 50);
  EXPECT_EQ(f.second_y, 60);
  EXPECT_DOUBLE_EQ(f.zoom, 2.5);
  EXPECT_EQ(f.zoom_x, 110);
  q.add({rt::InputEvent::move, 1, 70, 80});
  q.add({rt::InputEvent::move, 2, 0, 0});
  f = q.take_frame();
  EXPECT_FALSE(f.second_pressed);
  EXPECT_EQ(f.second_x, 70);
  EXPECT_EQ(f.zoom, 1);
  q.add({rt::InputEvent::up, 1, 70, 80});
  q.pointer_up(10, 10);
  f = q.take_frame();
  EXPECT_FALSE(f.second_held);
  EXPECT_TRUE(f.released) << "the first finger's release is its own";
  EXPECT_TRUE(f.cancelled) << "but a touch of two fingers is no tap";
  EXPECT_EQ(f.x, 10);
  q.pointer_down(10, 10);
  q.pointer_up(10, 10);
  f = q.take_frame();
  EXPECT_TRUE(f.released && !f.cancelled) << "the next touch is a tap again";
}

// Typing keeps its order across frames: a clear after characters waits for
// the next frame, as do characters beyond what a frame holds; characters
// that cannot be typed are dropped.
TEST(InputQueue, TypedTextKeepsItsOrder) {
  rt::InputQueue q;
  for (int c : {0x61, 0x07, 0xE9, 0xD800}) q.add({rt::InputEvent::text, 0, 0, 0, c});
  q.add({rt::InputEvent::text_clear});
  q.add({rt::InputEvent::text, 0, 0, 0, 'b'});
  rt::FrameInput f = q.take_frame();
  ASSERT_EQ(f.text_count, 2);
  EXPECT_EQ(f.text[0], U'a');
  EXPECT_EQ(f.text[1], U'\u00e9');
  EXPECT_FALSE(f.text_cleared);
  f = q.take_frame();
  EXPECT_TRUE(f.text_cleared);
  ASSERT_EQ(f.text_count, 1);
  EXPECT_EQ(f.text[0], U'b');
  for (int i = 0; i < rt::text_per_frame + 3; ++i) q.add({rt::InputEvent::text, 0, 0, 0, 'x'});
  EXPECT_EQ(q.take_frame().text_count, rt::text_per_frame);
  EXPECT_EQ(q.take_frame().text_count, 3);
}

TEST(Random, SeededDrawsRepeatAndCoverTheirRanges) {
  rt::Random a(99), b(99);
  std::vector<int> seen(25, 0);
  for (int i = 0; i < 5000; ++i) {
    const int v = a.irandom(24);
    EXPECT_EQ(v, b.irandom(24));
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 24);
    ++seen[v];
    const double r = a.random(0.25);
    b.random(0.25);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 0.25);
  }
  for (int n : seen) EXPECT_GT(n, 0);
  EXPECT_EQ(rt::Random(1).irandom(0), 0);
}

TEST(FrameClock, SixtyFramesASecondWhateverTheRefreshRate) {
  struct Case {
    int refresh_hz;
    int seconds;
  };
  // 8 Hz: a slow phone's browser that takes a tenth of a second and more to draw.
  for (Case c : {Case{60, 3}, Case{120, 3}, Case{144, 3}, Case{75, 3}, Case{30, 3}, Case{8, 3}}) {
    rt::FrameClock clock;
    int frames = 0;
    const int calls = c.refresh_hz * c.seconds;
    for (int i = 0; i < calls; ++i) {
      // Whole microseconds per vsync, with the remainder spread like a real clock.
      const std::int64_t t0 = static_cast<std::int64_t>(i) * 1000000 / c.refresh_hz;
      const std::int64_t t1 = static_cast<std::int64_t>(i + 1) * 1000000 / c.refresh_hz;
      frames += clock.advance(t1 - t0);
    }
    EXPECT_EQ(frames, 60 * c.seconds) << c.refresh_hz << " Hz";
  }
  rt::FrameClock stalled;
  EXPECT_EQ(stalled.advance(5000000), rt::FrameClock::max_catch_up);
  EXPECT_LE(stalled.until_next_us(), rt::FrameClock::frame_us + 1);
}

// The runtime's own sine, cosine and direction agree with the C library's to
// the last bits or so, and quarter turns are exact.
TEST(Math, OwnTrigonometryMatchesTheLibraryAndQuarterTurnsAreExact) {
  const double deg = std::numbers::pi / 180;
  for (double a = -1000; a <= 1000; a += 0.37) {
    EXPECT_NEAR(rt::dsin(a), std::sin(a * deg), 4e-15) << a;
    EXPECT_NEAR(rt::dcos(a), std::cos(a * deg), 4e-15) << a;
  }
  const struct {
    double angle, sin, cos;
  } quarters[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {720, 0, 1}};
  for (const auto& q : quarters) {
    EXPECT_EQ(rt::dsin(q.angle), q.sin) << q.angle;
    EXPECT_EQ(rt::dcos(q.angle), q.cos) << q.angle;
  }
  // Directions all round, on screen (y down), against atan2.
  for (double t = 0; t < 360; t += 7.3) {
    for (double r : {0.001, 1.0, 640.0}) {
      const double px = 100 + r * std::cos(t * deg), py = 200 - r * std::sin(t * deg);
      double want = std::atan2(200 - py, px - 100) / deg;
      if (want < 0) want += 360;
      EXPECT_NEAR(rt::point_direction(100, 200, px, py), want, 1e-11) << t << " at " << r;
    }
  }
  const struct {
    double px, py, direction;
  } axes[] = {{5, 0, 0}, {0, -5, 90}, {-5, 0, 180}, {0, 5, 270}, {0, 0, 0}};
  for (const auto& a : axes) EXPECT_EQ(rt::point_direction(0, 0, a.px, a.py), a.direction);
}

// Sines taken many at once are dsin's own, to the bit: round the quarter
// and eighth turns where its choices change, along the drifting phases the
// backdrop's bubbles step through, and past a turn either way.
TEST(Math, ManySinesAtOnceAreDsinsToTheBit) {
  std::vector<double> within;
  for (int k = -8; k <= 8; ++k) {
    double down = 45.0 * k, up = down;
    for (int n = 0; n < 64; ++n, down = std::nextafter(down, -1e9), up = std::nextafter(up, 1e9)) {
      if (std::fabs(down) < 360) within.push_back(down);
      if (std::fabs(up) < 360) within.push_back(up);
    }
  }
  for (int start = 0; start < 360; start += 7)
    for (int step = 1; step <= 9; ++step)
      for (double a = start, n = 0; n < 400; ++n) {
        a += step / 5.0;
        if (a > 359) a -= 360;
        within.push_back(a);
      }
  within.push_back(-0.0);
  std::vector<double> mixed = within;
  for (double far : {360.0, -360.0, 725.5, -1e6, std::nan("")}) mixed.push_back(far);
  for (const std::vector<double>* angles : {&within, &mixed}) {
    std::vector<double> out(angles->size());
    rt::dsin_each(angles->data(), out.data(), angles->size());
    for (std::size_t i = 0; i < out.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(out[i]),
                std::bit_cast<std::uint64_t>(rt::dsin((*angles)[i])))
          << (*angles)[i];
  }
}

// The runtime's logarithm, exponential and power stay within a couple of
// units in the last place of the library's over the doubles' whole range,
// and give the library's answers at the edges.
TEST(Math, OwnLogExpAndPowerMatchTheLibrary) {
  const auto ulps = [](double got, double want) {
    return std::fabs(got - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
  };
  std::vector<double> xs = {4.9406564584124654e-324, 2.2250738585072009e-308,
                            1.7976931348623157e308};
  for (double x = 1e-315; x < 1.7e308; x *= 1.0173) xs.push_back(x);
  for (double x : xs) ASSERT_LE(ulps(rt::ln(x), std::log(x)), 2) << x;
  // A power's error grows with y ln x: a few units for the zoom's ratios and well beyond.
  for (double x = 0.01; x < 100; x *= 1.00173)
    for (double y : {0.3, 1.0 / 3}) ASSERT_LE(ulps(rt::power(x, y), std::pow(x, y)), 4) << x;
  for (double x = -745; x < 709.7; x += 0.0173) ASSERT_LE(ulps(rt::e_to(x), std::exp(x)), 2) << x;
  EXPECT_EQ(rt::ln(1), 0);
  EXPECT_EQ(rt::e_to(0), 1);
  EXPECT_EQ(rt::power(3, 1.0 / 3), std::cbrt(3.0));  // the wheel's key zoom step
  EXPECT_EQ(rt::ln(0), -INFINITY);
  EXPECT_EQ(rt::ln(INFINITY), INFINITY);
  EXPECT_TRUE(std::isnan(rt::ln(-1)) && std::isnan(rt::ln(NAN)) && std::isnan(rt::e_to(NAN)));
  EXPECT_EQ(rt::e_to(710), INFINITY);
  EXPECT_EQ(rt::e_to(-746), 0);
}

// The glyphs' whole pixels are the library's rounding to the bit: halves
// away from zero, the sign of a zero kept, across the whole range of floats.
TEST(Math, RoundFloatIsTheLibrarysToTheBit) {
  std::vector<float> values = {0.0f,        -0.0f,      INFINITY,    -INFINITY,
                               0.49999997f, 8388607.5f, -8388607.5f, 16777215.0f};
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 9973)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  for (int k = -3000; k <= 3000; ++k) {
    const float half = static_cast<float>(k) + 0.5f;
    values.insert(values.end(), {std::nextafter(half, -1e9f), half, std::nextafter(half, 1e9f)});
  }
  for (float v : values) {
    const float want = std::round(v), got = rt::round_float(v);
    if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(got));
      continue;
    }
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << v;
  }
}

TEST(Colour, HsvOnTwoFiftyFiveScalesWrapsNegativeHues) {
  EXPECT_EQ(rt::make_colour_hsv(0, 255, 255), (rt::Colour{255, 0, 0}));
  EXPECT_EQ(rt::make_colour_hsv(85, 255, 255), (rt::Colour{0, 255, 0}));
  EXPECT_EQ(rt::make_colour_hsv(0, 0, 200), (rt::Colour{200, 200, 200}));
  EXPECT_EQ(rt::make_colour_hsv(-85, 255, 255), rt::make_colour_hsv(170, 255, 255));
  EXPECT_EQ(rt::make_colour_hsv(255, 100, 250), rt::make_colour_hsv(0, 100, 250));
  EXPECT_EQ(rt::colour_get_value({12, 99, 40}), 99);
}

// A 4 x 4 sprite whose top-left pixel is transparent, origin at its centre.
rt::Sprite corner_sprite() {
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  px[3] = 0;
  return rt::make_sprite("s", 4, 4, 1, px, 2, 2);
}

TEST(Sprite, BoundingBoxAndPixelPreciseTests) {
  const rt::Sprite s = corner_sprite();
  EXPECT_EQ(s.bbox_left, 0);
  EXPECT_EQ(s.bbox_right, 3);
  // Bounding box at (10, 10): x and y from 8 up to, not including, 12.
  EXPECT_TRUE(rt::point_in_bbox(s, 10, 10, 8, 8));
  EXPECT_TRUE(rt::point_in_bbox(s, 10, 10, 11.9, 11.9));
  EXPECT_FALSE(rt::point_in_bbox(s, 10, 10, 12, 10));
  EXPECT_FALSE(rt::point_in_bbox(s, 10, 10, 7.9, 10));

  struct Case {
    double scale, rotation, px, py;
    bool hit;
  };
  const Case cases[] = {
      {1, 0, 8.5, 8.5, false},    // the transparent corner
      {1, 0, 11.5, 8.5, true},    // the opposite corner
      {2, 0, 6.5, 6.5, false},    // scaled: the corner covers 6..8
      {2, 0, 8.5, 8.5, true},     //
      {1, 90, 8.5, 11.5, false},  // turned a quarter counterclockwise: top-left goes bottom-left
      {1, 90, 8.5, 8.5, true},   {1, 0, 12.5, 10, false},  // outside
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::point_in_mask_precise(s, 0, 10, 10, c.scale, c.scale, c.rotation, c.px, c.py),
              c.hit)
        << c.scale << " " << c.rotation << " (" << c.px << ", " << c.py << ")";
}

}  // namespace
