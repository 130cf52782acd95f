// The app as a host drives it: the one door between a host (desktop, browser,
// headless) and the core. A host makes a Game, starts it, hands it input
// events, runs one frame at a time and draws each frame's draw list, and
// says when its render targets were lost or its window was closed.
// platform/README.md walks through it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/address.h"
#include "app/keyboard.h"
#include "common/globals.h"
#include "runtime/draw_list.h"
#include "runtime/input.h"
#include "runtime/semantics.h"
#include "runtime/session.h"
#include "runtime/settings.h"
#include "runtime/world.h"

namespace app {

// This release's number, the one its release notes are recorded under.
double release_number();

// How the app is launched.
struct Launch {
  double display_w = 1080, display_h = 1920;  // the display, px
  std::uint64_t seed = 1;                     // the random generator's
  rt::SettingsStore* settings = nullptr;      // null: nothing is kept; must outlive the game
  bool reduced_motion = false;                // the user's setting: the backdrop stands still
  // The address of the screen to open at (app/address.h: a link's, a
  // bookmark's); empty, or naming no screen: the root. The start-up notices
  // open over it as they would over the root.
  std::string open = {};
};

// The launch a session records. Its settings text, if any, is for the host to
// put in a store of its own (a replay must not touch the user's settings).
Launch launch_of(const rt::Session& session, rt::SettingsStore* settings);

// The logical screen: 720 px wide, as high as the display's shape makes it
// (not rounded; the drawing surface is ceil(h) rows).
struct LogicalSize {
  double w = 0, h = 0;
};

class Game {
 public:
  // The assets must outlive the game.
  Game(const rt::Assets& assets, const Launch& launch);

  // Runs the start-up scene; the first frame is then the tree scene's.
  void start();
  // An event for the next frame. While a replay runs, the host's events are
  // dropped: the session's stand in for them.
  void input(const rt::InputEvent& event);
  // Runs one logical frame (a sixtieth of a second) with the queued input.
  void frame();
  // What the last frame drew, valid until the next frame.
  const rt::DrawList& draw_list() const;
  // The logical screen and what the app asks of the display, known from start().
  LogicalSize logical_size() const;
  const rt::DisplayRequest& display_request() const;
  // Whether the screen takes two-finger gestures and the mouse wheel for
  // itself (the wheel zooms by them): a host gives them to the app then
  // rather than zooming or scrolling the page.
  bool wants_gestures();
  // The address of the screen as the last frame left it (app/address.h),
  // valid until the next call: a host that shows addresses keeps its own in
  // step with it. A list or a card has its path, the wheel (and a card read
  // off it) "/wheel", the search its text; the root's is empty.
  std::string_view address();
  // Whether the search screen is open, and what has been typed into it
  // (UTF-8): a host with a text field of its own shows it over the search
  // box (the semantics' search box says where) and starts it with that text.
  bool search_open();
  std::string_view search_query();
  // What the screen holds after the last frame, for screen readers and the
  // keyboard (runtime/semantics.h): described once a frame (the keyboard's
  // ring may have done it already), into storage that is reused; its
  // version moves only when the description changes.
  const rt::Semantics& semantics();
  // Activates node `index` of the last description as a screen reader or
  // the keyboard does: the same input a tap at its centre would be, a press
  // in the next frame and the release in the one after, recorded like any
  // input. False (nothing given) for a node that is not there or cannot be
  // activated.
  bool activate(int index);
  // The node of the last description that the keyboard's focus is on, -1
  // for none, and whether its ring shows. A host moves a screen reader's
  // focus with an input event of kind focus.
  int focused() const { return keyboard_.focused(); }
  bool focus_shown() const { return keyboard_.shown(); }
  // A page of the app's own that the last frame asks the host to open (the
  // privacy policy, from the disclaimer), as an address relative to the
  // app's files ("privacy.html"); empty when none.
  std::string_view page_to_open() const { return world_.page_to_open(); }
  // The page that the input given since the last frame will open once its
  // frames run, as the screen stands now: a release on the disclaimer's
  // link, a screen reader's activation of it, Enter or Space on it under
  // the keyboard's ring. Empty for none. A browser asks right after handing
  // the input over, inside the user's own event, the only place WebKit lets
  // a page open a window; the frame's page_to_open() then asks for the
  // same page again, which the host has opened already.
  std::string_view page_due();
  // The platform lost every render target (a GPU reset, a lost WebGL context).
  // A recording keeps it; a replay loses them again at the same frame.
  void surfaces_lost();
  // The app asked to end; the host quits after drawing nothing more.
  bool ended() const;
  // A language the user chose in the app ("de"), already kept in the
  // settings: the host starts the app again, in it. Empty until one is.
  std::string_view language_wanted() const { return globals_.language_wanted; }
  // The host has turned it on (the browser can, without starting again).
  void language_taken() { globals_.language_wanted = {}; }
  // The window was closed: end now, running the app-end handlers.
  void close();
  // Frames run since the start.
  std::uint64_t frames() const;

  // Recording: from now on every input event is added to the session, with
  // its frame, and the session's end follows the frames run. Call before
  // start(); the session takes the launch (display, seed, settings text).
  void record(rt::Session& into);
  // Replay: the session's events reach their frames, in place of the host's,
  // up to its end frame; then the host's input counts again. Call before the
  // first frame, on a game made from launch_of(session).
  void replay(const rt::Session& session);
  bool replaying() const;

  // The core's own state, for the tests and in-process tools; hosts use only
  // the calls above.
  rt::World& world() { return world_; }

 private:
  common::Globals globals_;
  rt::World world_;
  rt::InputQueue queue_;
  rt::Semantics semantics_;
  std::uint64_t described_at_ = ~std::uint64_t{0};  // the frame semantics_ describes
  Keyboard keyboard_;
  // A tap the app makes itself: its press goes in before the next frame, its
  // release before the one after. A screen reader's is recorded like input;
  // the keyboard's is not, its keys are.
  bool release_due_ = false;
  bool tap_recorded_ = false;
  bool own_press_ = false;  // this frame's press is the keyboard's
  double tap_x_ = 0, tap_y_ = 0;
  void tap(double scene_x, double scene_y, bool recorded);
  Launch launch_;
  Place place_;  // where the screen is, for address()
  std::string address_;
  rt::Session* recording_ = nullptr;
  const rt::Session* replay_ = nullptr;
  std::size_t replay_next_ = 0;  // the next of the replay's events to queue
};

}  // namespace app
