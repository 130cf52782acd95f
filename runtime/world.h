// The scene runtime: elements and their frame phases, scenes and the view,
// the pointer sample, keys, random numbers and the frame's drawing.
//
// A frame runs in five phases: (1) the pointer is sampled once, converted with
// the view of the frame's start, and a press is given its owner; (2) timers that run out, then key
// handlers; (3) updates; (4) late updates; (5) draws, larger depths first. Each phase walks the
// elements that were live and active when it began, in creation order; one created or reactivated
// during a phase joins from the next phase.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.h"
#include "runtime/canvas.h"
#include "runtime/check.h"
#include "runtime/draw_list.h"
#include "runtime/element.h"
#include "runtime/input.h"
#include "runtime/random.h"
#include "runtime/semantics.h"
#include "runtime/settings.h"
#include "runtime/surfaces.h"

namespace rt {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct View {
  bool visible = true;
  Rect view;  // in scene coordinates
  Rect port;  // on the drawing surface
  double hborder = 0, vborder = 0, hspeed = 0, vspeed = 0;
};

struct Scene {
  std::string name;
  std::function<void()> startup;
  double width = 0, height = 0;
  bool views_enabled = false;
  View view0;
};

// What the app asks of the display; the platform reads it after start-up.
struct DisplayRequest {
  double surface_w = 0, surface_h = 0;  // the drawing surface
  double gui_w = 0, gui_h = 0;
  double window_w = 0, window_h = 0;
  double window_x = 0, window_y = 0;
  int system_ui_flags = 0;
};

class World {
 public:
  // The settings store may be null (nothing is kept); it must outlive the world.
  World(const Assets& assets, std::uint64_t seed, double display_w, double display_h,
        SettingsStore* settings = nullptr);
  ~World();

  // Scenes, in scene order. enter_first() runs the first one's start-up.
  int add_scene(std::string name, std::function<void()> startup);
  void enter_first();
  std::vector<Scene>& scenes() { return scenes_; }
  const Scene& scene() const {
    FT_ASSERT(scene_ >= 0, "no scene has been entered");
    return scenes_[scene_];
  }
  int scene_index() const { return scene_; }
  void goto_scene(std::string_view name);
  void goto_next_scene();

  // Runs one frame with this input. Not from inside a frame: the frame calls
  // (step, enter_first, add_scene, end_now) are checked errors there.
  void step(const FrameInput& input);

  // A page the app asks the host to open (a link on a card), an address of
  // the app's own; empty when none. It holds until the next frame starts.
  void open_page(std::string_view address) { page_.assign(address); }
  std::string_view page_to_open() const { return page_; }

  // What the screen holds now, described by every live, active element in
  // creation order into out (its storage reused); out's version moves when
  // the description differs from the one out held.
  void describe(Semantics& out) const;
  // The page a tap released at scene point (x, y) would open in the next
  // frame, as the live, active elements answer; empty for none.
  std::string_view page_at(double x, double y) const;

  // Asks for the app to end when the frame ends (app-end handlers run then).
  void end_app() { end_requested_ = true; }
  // Ends at once, outside any frame: the window was closed.
  void end_now();
  bool ended() const { return ended_; }

  template <class T, class... Args>
  T* create(double x, double y, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* e = owned.get();
    adopt(std::move(owned), kind_of<T>(), x, y);
    e->on_create();
    return e;
  }

  // Calls f on every live, active element of kind T, in creation order.
  template <class T, class F>
  void with(F&& f) {
    const std::size_t n = elements_.size();
    const KindId k = kind_of<T>();
    for (std::size_t i = 0; i < n; ++i) {
      Element* e = elements_[i].get();
      if (e->kind_ == k && !e->dead_ && e->active_) f(static_cast<T&>(*e));
    }
  }
  template <class T>
  T* first() {
    const KindId k = kind_of<T>();
    for (auto& e : elements_)
      if (e->kind_ == k && !e->dead_ && e->active_) return static_cast<T*>(e.get());
    return nullptr;
  }
  template <class T>
  int count() {
    int n = 0;
    with<T>([&](T&) { ++n; });
    return n;
  }
  std::size_t element_count() const;  // live elements, active or not

  // Sets aside every live element but the caller (and those kept);
  // reactivate_all() brings back exactly that set, fields and timer counts
  // untouched. Set-asides nest: each reactivate_all() undoes the latest.
  void deactivate_all_but(const Element* caller, std::span<const Element* const> kept = {});
  void reactivate_all();

  View& view() { return view_; }
  // Draws on top of the last frame, between frames: what the host adds over
  // the scene (the keyboard's focus ring). Scene coordinates, as in a frame.
  Canvas& overlay();
  const PointerSample& pointer() const { return pointer_; }
  // The gesture's owner: the element that claimed its press (on_claim) or,
  // if none did, its release; or one that took it since, as the list does once a drag scrolls it.
  // It lasts until the next press, even past the owner's removal.
  void take_pointer(const Element& e) { pointer_owner_ = e.serial(); }
  bool owns_pointer(const Element& e) const { return pointer_owner_ == e.serial(); }
  // Another element owns the gesture: no release of it is a tap of e's.
  bool pointer_owned_by_other(const Element& e) const {
    return pointer_owner_ != 0 && pointer_owner_ != e.serial();
  }
  // Sends the screen away: every live, active element's on_leave, in
  // creation order.
  void send_out(LeaveSide side);
  // The frame's raw input, in screen coordinates: the second finger and zoom
  // requests, which only the wheel reads.
  const FrameInput& input() const { return input_; }
  bool key_pressed(int code) const;
  Random& random() { return random_; }
  Settings& settings() { return settings_; }
  const Assets& assets() const { return assets_; }
  Surfaces& surfaces() { return surfaces_; }
  DrawList& draw_list() { return draw_list_; }
  const DrawList& draw_list() const { return draw_list_; }
  std::uint64_t frame() const { return frame_; }

  double display_width() const { return display_w_; }
  double display_height() const { return display_h_; }
  DisplayRequest& display_request() { return display_; }
  const DisplayRequest& display_request() const { return display_; }

  // The app's global state, owned by the app shell.
  void* user = nullptr;

 private:
  friend class Element;
  void adopt(std::unique_ptr<Element> e, KindId kind, double x, double y);
  void end_frame();
  void enter_scene(int index);
  void run_app_end();
  // Walks the elements taking part in the current phase.
  template <class F>
  void phase(F&& f);

  const Assets& assets_;
  std::vector<std::unique_ptr<Element>> elements_;
  std::vector<Element*> draw_order_;
  std::vector<Scene> scenes_;
  int scene_ = -1;
  int pending_scene_ = -1;
  bool end_requested_ = false;
  std::string page_;
  // Inside a frame or a scene's start-up: the frame calls may not be nested.
  bool busy_ = false;
  bool ended_ = false;
  std::uint64_t next_serial_ = 1;
  std::uint64_t pointer_owner_ = 0;  // the gesture's owner's serial, 0 none
  std::uint64_t phase_serial_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t surface_ops_done_ = 0;  // ops the platform took with the last frame
  View view_;
  PointerSample pointer_;
  int set_aside_depth_ = 0;
  FrameInput input_;
  Random random_;
  Settings settings_;
  DrawList draw_list_;
  Canvas canvas_;
  Surfaces surfaces_;
  double display_w_, display_h_;
  DisplayRequest display_;
};

}  // namespace rt
