/*
 * Runs the app's world one frame at a time from queued input, live or from a recorded session. A
 * host may call record, then start, then feeds input between calls of frame, which gathers the
 * input, lets the keyboard look at it, steps the world and queues what the keyboard or a reader's
 * tap needs next. Recording and replay both count by the world's frame number, which is what makes
 * an event land on the same frame again.
 */
#include "app/game.h"

#include "app/address.h"
#include "app/scenes.h"
#include "notices/check_latest.h"
#include "runtime/check.h"
#include "search/search_screen.h"
#include "tree/node_path.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace app {

double release_number() { return notices::release_number; }

// Filled by position, so the order must match Launch's fields. The settings store is the caller's;
// the session's own settings bytes are not looked at here.
Launch launch_of(const rt::Session& session, rt::SettingsStore* settings) {
  return {session.display_w, session.display_h,      session.seed,
          settings,          session.reduced_motion, session.open};
}

Game::Game(const rt::Assets& assets, const Launch& launch)
    : world_(assets, launch.seed, launch.display_w, launch.display_h, launch.settings),
      launch_(launch) {
  // The world keeps a pointer to this Game's own globals_, so the Game must stay where it was
  // built.
  world_.user = &globals_;
  address_.reserve(256);
  place_.query.reserve(256);
  globals_.reduced_motion = launch.reduced_motion;
  add_scenes(world_);
}

void Game::start() {
  const Place at = place_at(launch_.open);
  if (at.kind == Place::Kind::tree && at.node >= 0) globals_.open_on_entry = at.node;
  globals_.start_in_wheel = at.kind == Place::Kind::wheel;
  globals_.open_search = at.kind == Place::Kind::search;
  globals_.open_query = at.query;
  world_.enter_first();
  // No frame has this number, so the next semantics() describes the screen afresh, even if it was
  // already asked at frame 0.
  described_at_ = ~std::uint64_t{0};  // the start-up made the first screen
}

void Game::input(const rt::InputEvent& event) {
  // Handled ahead of the replay check below, so a real loss of surfaces takes effect during a
  // replay too.
  if (event.kind == rt::InputEvent::lost) return surfaces_lost();
  // What the app would drop anyway is not kept either, so that every
  // recording reads back.
  if (event.kind == rt::InputEvent::text && !rt::typable(event.code)) return;
  if (event.kind == rt::InputEvent::zoom &&
      (event.code < rt::zoom_min_permille || event.code > rt::zoom_max_permille))
    return;
  if (replaying()) return;
  queue_.add(event);
  // Stamped with the frame still to run: an event that arrives after frame 41 is stored as 42, and
  // frame() replays it when next is 42.
  if (recording_) recording_->events.push_back({world_.frame() + 1, event});
}

void Game::frame() {
  if (replay_) {
    const std::uint64_t next = world_.frame() + 1;
    const auto& events = replay_->events;
    for (; replay_next_ < events.size() && events[replay_next_].frame <= next; ++replay_next_) {
      const rt::InputEvent& e = events[replay_next_].event;
      if (e.kind == rt::InputEvent::lost)
        world_.surfaces().lose_all();
      else
        queue_.add(e);
    }
    if (next >= replay_->end) replay_ = nullptr;  // live from the next frame on
  }
  const rt::FrameInput in = queue_.take_frame();
  // Read before the step, which may open or close the search; the keyboard needs to know how
  // things stood when the keys came in.
  const bool typing = search_open();
  keyboard_.before_frame(in, own_press_, world_, semantics_);
  own_press_ = false;
  if (keyboard_.acts_on(in, semantics_)) {
    // The keyboard acts on this Enter or space itself, so the world gets a copy without them;
    // otherwise one press could act twice.
    rt::FrameInput without = in;
    without.keys.reset(rt::key_enter);
    without.keys.reset(rt::key_space);
    world_.step(without);
  } else {
    world_.step(in);
  }
  if (recording_) recording_->end = world_.frame();
  if (release_due_) {
    release_due_ = false;
    const rt::InputEvent up{rt::InputEvent::up, 0, tap_x_, tap_y_};
    // The release goes the way its press went, so a recording holds both or neither.
    if (tap_recorded_)
      input(up);
    else
      queue_.add(up);
  }
  if (ended()) return;
  const Keyboard::Tap t = keyboard_.after_frame(in, world_, semantics_, typing);
  // While its ring shows, the keyboard has just described the screen as it stands.
  if (keyboard_.shown()) described_at_ = world_.frame();
  if (t.due && !release_due_) tap(t.x, t.y, false);
}

// The press goes in now, for the next frame; the release after that frame.
void Game::tap(double scene_x, double scene_y, bool recorded) {
  const rt::Rect& v = world_.view().view;  // scene to screen, as the frame will convert back
  tap_x_ = scene_x - v.x;
  tap_y_ = scene_y - v.y;
  tap_recorded_ = recorded;
  const rt::InputEvent down{rt::InputEvent::down, 0, tap_x_, tap_y_};
  if (recorded) {
    input(down);
  } else {
    // Not recorded: the key that caused this tap already is, and in a replay the keyboard makes
    // the tap again from it. own_press_ tells the keyboard at the next frame that the press is its
    // own.
    queue_.add(down);
    own_press_ = true;
  }
  release_due_ = true;
}

const rt::DrawList& Game::draw_list() const { return world_.draw_list(); }

LogicalSize Game::logical_size() const { return {globals_.W, globals_.H}; }

const rt::DisplayRequest& Game::display_request() const { return world_.display_request(); }

// Made in storage kept from call to call: a host asks every frame.
std::string_view Game::address() {
  // The search comes before the wheel and the wheel before the lists' trail; with none of them the
  // node stays -1 and the address is empty. The view returned is good until the next call.
  Place& at = place_;
  at.kind = Place::Kind::tree;
  at.node = -1;
  at.query.clear();
  if (search_open()) {
    at.kind = Place::Kind::search;
    at.query.assign(search_query());
  } else if (world_.scene_index() >= 0 && world_.scene().name == "rm_main_classic") {
    at.kind = Place::Kind::wheel;
  } else if (const lexicon::Node* n =
                 globals_.history ? tree::node_of_trail(*globals_.history) : nullptr) {
    at.node = n->id;
  }
  address_.clear();
  append_address(at, address_);
  return address_;
}

bool Game::search_open() { return world_.first<search::search_screen>() != nullptr; }

std::string_view Game::search_query() {
  const search::search_screen* s = world_.first<search::search_screen>();
  return s ? s->query() : std::string_view();
}

bool Game::wants_gestures() {
  return world_.first<wheel::controller_flavour_wheel_classic>() != nullptr;
}

const rt::Semantics& Game::semantics() {
  // Described at most once a frame here, into the same object each time, so a reference from an
  // earlier call shows the new contents.
  if (described_at_ != world_.frame()) world_.describe(semantics_);
  described_at_ = world_.frame();
  return semantics_;
}

bool Game::activate(int index) {
  // The index refers to the nodes as last described; nothing is refreshed here. While a release is
  // due another tap is refused, as it would overwrite the point where the first must lift.
  if (index < 0 || static_cast<std::size_t>(index) >= semantics_.nodes.size() || replaying() ||
      release_due_)
    return false;
  const rt::SemanticNode& n = semantics_.nodes[static_cast<std::size_t>(index)];
  if (!n.activatable) return false;
  tap((n.x0 + n.x1) / 2, (n.y0 + n.y1) / 2, true);
  return true;
}

std::string_view Game::page_due() {
  if (replaying() || ended()) return {};
  const rt::Rect& v = world_.view().view;  // as the next frame converts the pointer
  // A tap of the app's own (a reader's, the keyboard's) lifts where it pressed.
  if (release_due_) return world_.page_at(tap_x_ + v.x, tap_y_ + v.y);
  // A copy is drained, so looking ahead leaves the real queue whole for frame().
  rt::InputQueue ahead = queue_;
  const rt::FrameInput in = ahead.take_frame();
  if (in.released && !in.cancelled) return world_.page_at(in.x + v.x, in.y + v.y);
  if (const int i = keyboard_.acting(in, semantics_); i >= 0) {
    const rt::SemanticNode& n = semantics_.nodes[static_cast<std::size_t>(i)];
    return world_.page_at((n.x0 + n.x1) / 2, (n.y0 + n.y1) / 2);
  }
  return {};
}

void Game::surfaces_lost() {
  world_.surfaces().lose_all();
  if (recording_) recording_->events.push_back({world_.frame() + 1, {rt::InputEvent::lost}});
}

bool Game::ended() const { return world_.ended(); }

void Game::close() { world_.end_now(); }

std::uint64_t Game::frames() const { return world_.frame(); }

void Game::record(rt::Session& into) {
  FT_CHECK(world_.frame() == 0 && world_.scene_index() < 0, "record before start");
  into = {};
  into.display_w = launch_.display_w;
  into.display_h = launch_.display_h;
  into.seed = launch_.seed;
  into.reduced_motion = launch_.reduced_motion;
  // Read and written again to store one form: "#wheel" becomes "/wheel", and an address that names
  // nothing becomes empty.
  into.open = address_of(place_at(launch_.open));
  if (launch_.settings) {
    rt::SettingsBytes stored = launch_.settings->load();
    if (stored.status == rt::SettingsBytes::Status::ok) into.settings = std::move(stored.bytes);
  }
  // The caller's object is written to by later input() and frame() calls, so it must outlive the
  // recording.
  recording_ = &into;
}

void Game::replay(const rt::Session& session) {
  FT_CHECK(world_.frame() == 0, "replay before the first frame");
  // A session with no frames is not replayed at all, so live input is taken from the first frame.
  // Otherwise the session is read in place and must last until the replay ends.
  replay_ = session.end > 0 ? &session : nullptr;
  replay_next_ = 0;
}

bool Game::replaying() const { return replay_ != nullptr; }

}  // namespace app
