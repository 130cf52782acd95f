// Steady frames allocate nothing: every allocation in this test binary is
// counted while a frame runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fixture.h"
#include "tree/history.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

long allocations_during(fixture::App& p, int frames) {
  allocations = 0;
  counting = true;
  p.step(frames);
  counting = false;
  return allocations.load();
}

// Describing the screen every frame, as a host with a screen reader does,
// allocates nothing once the description's storage has grown, in a list
// sliding in and at rest.
TEST(Allocations, NoneToDescribeTheScreenFrameByFrame) {
  fixture::App p;
  p.game().semantics();
  p.step(2);
  p.game().semantics();
  for (int f = 0; f < 60; ++f) {
    p.step();
    allocations = 0;
    counting = true;
    p.game().semantics();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "frame " << f;
  }
}

// With the keyboard's ring showing, the focus is looked up and drawn every
// frame: nothing allocates once the storage has grown.
TEST(Allocations, NonePerFrameWithTheFocusRing) {
  fixture::App p;
  p.step(30);
  p.key(rt::key_tab);
  p.step(3);
  p.key(rt::key_down);
  p.step(3);
  EXPECT_EQ(allocations_during(p, 60), 0);
}

TEST(Allocations, NonePerFrameAtRest) {
  fixture::App p;
  p.step(30);  // the root list has come to rest
  EXPECT_EQ(allocations_during(p, 120), 0);

  // On a card, after the draw list has grown to fit the card's text.
  p.tap(150, 1184);
  p.step(50);
  p.tap(150, 160);
  p.step(50);
  p.tap(150, 160);
  p.step(50);
  EXPECT_EQ(allocations_during(p, 120), 0);
}

TEST(Allocations, TheCounterSeesTheNewScreensElements) {
  fixture::App p;
  p.step(30);
  p.tap(150, 160);
  EXPECT_GT(allocations_during(p, 30), 0);  // the builder creates the next screen
}

TEST(Allocations, NoneWhileAListSlidesOut) {
  fixture::App p;
  p.step(30);
  // A first change of screen grows every buffer to its size.
  p.tap(150, 160);
  p.step(60);
  p.tap(150, 160);  // BLACK TEA's card: the chosen button slides out
  EXPECT_EQ(allocations_during(p, 10), 0);
}

TEST(Allocations, NoneWhileDraggingAndSpringingBack) {
  fixture::App p;
  p.step(30);
  p.press(360, 600);
  EXPECT_EQ(allocations_during(p, 1), 0);
  for (int i = 1; i <= 40; ++i) {
    p.move(360, 600 + 9 * i);
    EXPECT_EQ(allocations_during(p, 1), 0);
  }
  p.release(360, 960);
  EXPECT_EQ(allocations_during(p, 60), 0);  // the spring-back
}

TEST(Allocations, NoneWithAWrappedBreadcrumbAtRestOrDipping) {
  fixture::App p;
  *p.globals().history = {"START",       "SOUR/FERMENTED",   "ALCOHOL/FERMENTED",
                          "OVERRIPE",    "GREEN/VEGETATIVE", "NUTTY/COCOA",
                          "PAPERY/MUSTY"};
  p.step(30);  // the bar's text buffer has grown to fit
  EXPECT_EQ(allocations_during(p, 120), 0);
  p.world().first<tree::history>()->v_button_state = 2;
  EXPECT_EQ(allocations_during(p, 46), 0);
}

TEST(Allocations, NoneInTheWheelSceneHeldOrCoasting) {
  fixture::App p;
  p.step(30);
  p.tap(24, 640);  // to the wheel
  p.step(50);
  EXPECT_EQ(allocations_during(p, 60), 0);  // at rest
  p.press(300, 640);
  EXPECT_EQ(allocations_during(p, 1), 0);
  p.move(300, 400);
  EXPECT_EQ(allocations_during(p, 1), 0);
  p.release(300, 400);
  EXPECT_EQ(allocations_during(p, 200), 0);  // coasting
}

// Once the names are laid out, at the first zoomed frame, zooming and
// turning the zoomed wheel allocate nothing.
TEST(Allocations, NoneInTheZoomedWheel) {
  fixture::App p;
  p.step(30);
  p.tap(24, 640);
  p.step(50);
  p.key(rt::key_zoom_in);
  p.step(20);
  p.key(rt::key_zoom_in);
  EXPECT_EQ(allocations_during(p, 20), 0);  // zooming on
  p.press(300, 640);
  p.step();
  p.release(300, 300);
  EXPECT_EQ(allocations_during(p, 200), 0);  // coasting, names coming and going
  p.press(300, 600);
  p.input({rt::InputEvent::down, 1, 300, 700});
  p.step();
  p.input({rt::InputEvent::move, 1, 300, 800});
  EXPECT_EQ(allocations_during(p, 2), 0);  // pinching
}

// Once the search has shown its results once, typing, erasing and starting
// again allocate nothing.
TEST(Allocations, NoneWhileTypingASearch) {
  fixture::App p;
  p.step(30);
  p.input({rt::InputEvent::text, 0, 0, 0, 'l'});  // opens it, with a full screen of results
  p.step(30);
  p.input({rt::InputEvent::text_clear});
  EXPECT_EQ(allocations_during(p, 2), 0);
  for (char c : std::string_view("lemon")) {
    p.input({rt::InputEvent::text, 0, 0, 0, c});
    EXPECT_EQ(allocations_during(p, 2), 0) << c;
  }
  p.key(rt::key_back);
  EXPECT_EQ(allocations_during(p, 2), 0);
  p.input({rt::InputEvent::text_clear});
  p.input({rt::InputEvent::text, 0, 0, 0, 'w'});
  EXPECT_EQ(allocations_during(p, 2), 0);
  // A typo corrected, and the longest notes' results, said aloud too.
  for (std::string_view typed : {"vanila", "dulce de leche", "cinammon bun", "cotton candy"}) {
    p.input({rt::InputEvent::text_clear});
    for (char c : typed) p.input({rt::InputEvent::text, 0, 0, 0, c});
    EXPECT_EQ(allocations_during(p, 2), 0) << typed;
    for (int grow = 0; grow < 2; ++grow) {  // each of the description's two stores may grow
      p.game().semantics();
      p.step();
    }
    allocations = 0;
    counting = true;
    p.game().semantics();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << typed << ", described";
  }
}

TEST(Allocations, NoneWhileANoticeIsOpenOrTheBubblesRespawn) {
  rt::MemorySettings seen("[version]\nnumber=120\n");
  fixture::Launch launch;
  launch.notices = true;
  launch.settings = &seen;
  fixture::App p(launch);
  p.step(61);  // the disclaimer opens: its snapshot is made once, here
  EXPECT_EQ(allocations_during(p, 60), 0);
  p.key(rt::key_escape);
  p.step(24);
  EXPECT_EQ(allocations_during(p, 600), 0);  // ten seconds of bubbles leaving and coming back
}

}  // namespace
