#include "tests/monkey/monkey.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/headless/headless.h"
#include "runtime/session.h"
#include "tree/controller_camera.h"

namespace monkey {

namespace {

struct Display {
  double w, h;
};
// Phones tall and short, a tablet, a square and a landscape screen.
constexpr Display displays[] = {{1080, 1920}, {1440, 3120}, {1170, 2532}, {720, 1280},
                                {1536, 2048}, {2000, 2000}, {1920, 1080}};

// What a launch may find stored: nothing, this release's marker, an older
// one, or bytes that are no settings at all.
const char* const stored[] = {nullptr, "[version]\nnumber=120\n", "[version]\nnumber=110\n",
                              "\x01\x02garbage\n[version\nnumber=nan\n"};

constexpr std::size_t element_limit = 200;
constexpr std::size_t history_limit = 4;  // START and three levels down to a card

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  Report run(std::uint64_t frames) {
    while (report_.failure.empty() && report_.frames < frames) {
      if (!app_ || app_->game().ended()) launch();
      act();
    }
    if (!report_.failure.empty()) report_.session = rt::format_session(session_);
    return report_;
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(random_); }
  int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(random_); }

  void launch() {
    const Display d = displays[pick(std::size(displays))];
    const char* text = stored[pick(std::size(stored))];
    // A relaunch keeps what the last one stored, as a phone would, unless
    // this one is a fresh install.
    if (!settings_ || pick(3) == 0)
      settings_ = text ? std::make_unique<rt::MemorySettings>(text)
                       : std::make_unique<rt::MemorySettings>();
    headless::Launch l;
    l.display_w = d.w;
    l.display_h = d.h;
    l.seed = random_();
    l.settings = settings_.get();
    l.record = &session_;
    app_.reset();
    app_ = std::make_unique<headless::Platform>(l);
    const app::LogicalSize size = app_->game().logical_size();
    W_ = size.w;
    H_ = size.h;
    ++report_.launches;
  }

  // A point anywhere a finger might land, now and then off the screen.
  headless::Platform::Point anywhere() {
    if (pick(20) == 0) return {uniform(-2000, 2000 + W_), uniform(-2000, 2000 + H_)};
    return {uniform(0, W_), uniform(0, H_)};
  }
  // Where the app's controls are: list slots, the tabs, the wheel, the card,
  // the breadcrumb's entries.
  headless::Platform::Point somewhere_useful() {
    switch (pick(6)) {
      case 0:
        return {uniform(40, 600), 160 + 128.0 * pick(10)};
      case 1:
        return {24, H_ / 2};
      case 2:
        return {W_ - 24, H_ / 2};
      case 3:
        return {uniform(0, W_ * 5 / 6), H_ / 2 + uniform(-W_ / 2, W_ / 2)};
      case 4:
        return {uniform(0, W_ * 2 / 3), H_ - uniform(1, 70)};
      default:
        return {W_ / 2, H_ / 2};
    }
  }
  headless::Platform::Point target() { return pick(3) == 0 ? anywhere() : somewhere_useful(); }

  void event(rt::InputEvent::Kind kind, headless::Platform::Point at = {}) {
    app_->input({kind, 0, at.x, at.y});
  }
  void key(int code) { app_->input({rt::InputEvent::key, 0, 0, 0, code}); }

  // Runs n frames, checking after each; false once something broke or the app ended.
  bool frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (!report_.failure.empty() || app_->game().ended()) return false;
      app_->step();
      ++report_.frames;
      check();
    }
    return report_.failure.empty() && !app_->game().ended();
  }

  void act() {
    switch (pick(21)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // a tap
        const auto at = target();
        event(rt::InputEvent::down, at);
        frames(1 + pick(3));
        event(rt::InputEvent::up, at);
        frames(1);
        break;
      }
      case 4:
      case 5:
      case 6: {  // a drag or a flick, slow or fast, let go or taken away; or a swipe in from the
                 // left edge
        const bool edge = pick(4) == 0;
        auto at = edge ? headless::Platform::Point{uniform(0, 24), uniform(0, H_)} : target();
        const double dx = edge ? uniform(0, 60) : uniform(-60, 60);
        const double dy = edge ? uniform(-12, 12) : uniform(-120, 120);
        event(rt::InputEvent::down, at);
        for (int n = 1 + pick(40); n > 0 && frames(1); --n) {
          at = {at.x + dx, at.y + dy};
          event(rt::InputEvent::move, at);
        }
        event(pick(6) == 0 ? rt::InputEvent::cancel : rt::InputEvent::up, at);
        frames(1);
        break;
      }
      case 7:
      case 8: {  // the wheel turned round its centre, maybe several turns
        const double r = uniform(50, W_), step = uniform(-40, 40);
        double a = uniform(-90, 90);
        const auto round = [&] {
          return headless::Platform::Point{r * std::cos(a * std::numbers::pi / 180),
                                           H_ / 2 - r * std::sin(a * std::numbers::pi / 180)};
        };
        event(rt::InputEvent::down, round());
        for (int n = 2 + pick(60); n > 0 && frames(1); --n) {
          a += step;
          event(rt::InputEvent::move, round());
        }
        event(rt::InputEvent::up, round());
        frames(1);
        break;
      }
      case 9:
        key(rt::key_back);
        frames(1 + pick(30));
        break;
      case 10:
        key(rt::key_escape);
        frames(1 + pick(30));
        break;
      case 11: {  // a press and a release in one frame, or a lift and a press
        const auto at = target();
        if (pick(2)) {
          event(rt::InputEvent::down, at);
          event(rt::InputEvent::up, at);
        } else {
          event(rt::InputEvent::down, at);
          frames(1 + pick(5));
          event(rt::InputEvent::up, at);
          event(rt::InputEvent::down, target());
          frames(1 + pick(10));
          event(rt::InputEvent::up, anywhere());
        }
        frames(1);
        break;
      }
      case 12:
        app_->discard_render_targets();
        frames(1 + pick(10));
        break;
      case 13:
        if (pick(8) == 0) {  // the window closed; the next launch comes
          app_->game().close();
          break;
        }
        frames(1 + pick(120));
        break;
      case 16: {  // the keyboard's way round: a few of its keys, quick or slow
        static constexpr int keys[] = {rt::key_tab,   rt::key_tab_back, rt::key_enter,
                                       rt::key_space, rt::key_home,     rt::key_left,
                                       rt::key_up,    rt::key_right,    rt::key_down};
        for (int n = 1 + pick(4); n > 0; --n) {
          key(keys[pick(static_cast<int>(std::size(keys)))]);
          if (!frames(1 + pick(20))) break;
        }
        break;
      }
      case 17: {  // a screen reader: its focus somewhere, or an activation
        const int count = static_cast<int>(app_->game().semantics().nodes.size());
        const int node = pick(count + 2) - 1;  // now and then none
        if (pick(2))
          app_->input({rt::InputEvent::focus, 0, 0, 0, node < 0 ? 0 : node});
        else
          app_->game().activate(node);
        frames(1 + pick(30));
        break;
      }
      case 18: {  // two fingers: apart or together, the first or the second lifted first
        auto a = target(), b = anywhere();
        const double da = uniform(-15, 15), db = uniform(-15, 15);
        event(rt::InputEvent::down, a);
        frames(pick(3));
        app_->input({rt::InputEvent::down, 1, b.x, b.y});
        for (int n = 1 + pick(30); n > 0 && frames(1); --n) {
          a = {a.x + da, a.y - db};
          b = {b.x - da, b.y + db};
          event(rt::InputEvent::move, a);
          app_->input({rt::InputEvent::move, 1, b.x, b.y});
        }
        const bool first_first = pick(2);
        if (first_first) event(pick(6) == 0 ? rt::InputEvent::cancel : rt::InputEvent::up, a);
        frames(pick(5));
        app_->input({pick(6) == 0 ? rt::InputEvent::cancel : rt::InputEvent::up, 1, b.x, b.y});
        if (!first_first) event(rt::InputEvent::up, a);
        frames(1);
        break;
      }
      case 19: {  // the mouse wheel's zoom, wildly or not, and the zoom keys
        for (int n = 1 + pick(6); n > 0; --n) {
          if (pick(3) == 0) {
            key(pick(2) ? rt::key_zoom_in : rt::key_zoom_out);
          } else {
            const auto at = anywhere();
            app_->input({rt::InputEvent::zoom, 0, at.x, at.y, 50 + pick(12000)});
          }
          if (!frames(1 + pick(10))) break;
        }
        break;
      }
      case 20: {  // typing: letters, accents, odd characters, clears, back and Enter
        static constexpr int typed[] = {'l', 'e',  'm',    'o',     'n',  ' ',  'A',
                                        '+', 0xE9, 0x4E2D, 0x1F600, 0x7F, 0x0A, 0xD800};
        for (int n = 1 + pick(12); n > 0; --n) {
          const int k = pick(20);
          if (k < 14)
            app_->input({rt::InputEvent::text, 0, 0, 0, typed[k]});
          else if (k < 16)
            app_->input({rt::InputEvent::text_clear});
          else if (k < 18)
            key(rt::key_back);
          else
            key(k == 18 ? rt::key_enter : rt::key_escape);
          if (!frames(pick(4))) break;
        }
        frames(1);
        break;
      }
      case 14: {  // a burst of events of no sense in one frame
        for (int n = pick(8); n > 0; --n) {
          const int k = pick(5);
          if (k == 4)
            key(pick(2) ? rt::key_back : rt::key_escape);
          else
            event(static_cast<rt::InputEvent::Kind>(k), anywhere());
        }
        frames(1);
        break;
      }
      default:
        frames(10 + pick(60));
        break;
    }
  }

  void fail(const std::string& what) {
    if (report_.failure.empty())
      report_.failure = "frame " + std::to_string(app_->game().frames()) + " of launch " +
                        std::to_string(report_.launches) + ": " + what;
  }

  void check() {
    const std::string what = broken(*app_);
    if (!what.empty()) fail(what);
  }

  std::mt19937_64 random_;
  std::unique_ptr<rt::MemorySettings> settings_;
  std::unique_ptr<headless::Platform> app_;
  rt::Session session_;
  double W_ = 720, H_ = 1280;
  Report report_;
};

}  // namespace

std::string broken(headless::Platform& app) {
  const auto finite = [](float v) { return std::isfinite(v); };
  const rt::DrawList& list = app.draw_list();
  for (const double v : {list.view_x, list.view_y, list.view_w, list.view_h})
    if (!std::isfinite(v)) return "a view coordinate is not finite";
  for (const rt::DrawCmd& c : list.cmds) {
    for (const float v : {c.x, c.y, c.x2, c.y2, c.xscale, c.yscale, c.rotation, c.alpha})
      if (!finite(v)) return "a draw command holds a number that is not finite";
    if (c.alpha < 0 || c.alpha > 1) return "an opacity outside 0..1";
    if (c.type == rt::CmdType::glyphs &&
        (c.first < 0 || c.count < 0 ||
         static_cast<std::size_t>(c.first) + static_cast<std::size_t>(c.count) > list.quads.size()))
      return "a glyph range outside the glyph list";
    if (c.type == rt::CmdType::surface && !app.render_targets().count(c.resource))
      return "a drawn render target that does not exist";
  }
  for (const rt::GlyphQuad& q : list.quads)
    for (const float v : {q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1})
      if (!finite(v)) return "a glyph quad holds a number that is not finite";

  rt::World& w = app.game().world();
  if (w.element_count() > element_limit) return "more than 200 elements";
  const common::Globals& g = common::globals(w);
  if (g.history && g.history->size() > history_limit) return "the breadcrumb is more than 4 deep";
  // The camera's own range, once nothing holds the list.
  const tree::controller_camera* camera = w.first<tree::controller_camera>();
  if (camera && camera->v_dragging == 0) {
    const double V = w.view().view.y, H = w.view().view.h;
    const double room = std::max(g.height_room, H);
    if (V < -H / 4 - 1e-9 || V > room - 3 * H / 4 + 1e-9)
      return "the view is outside the camera's range with nothing held";
  }
  return {};
}

Report run(std::uint64_t seed, std::uint64_t frames) { return Monkey(seed).run(frames); }

}  // namespace monkey
