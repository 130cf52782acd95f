// The desktop app as a Linux screen reader meets it: the real SDL platform
// on SDL's offscreen driver, on an accessibility bus of the test's own (with
// the real AT-SPI registry where a test needs one), read and driven by a
// small reader over that bus as Orca would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "atspi_reader.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "runtime/draw_hash.h"
#include "sdl_keys.h"

namespace {

using reader::Event;
using reader::Ref;

constexpr const char* root_path = "/org/a11y/atspi/accessible/root";
// AT-SPI's numbers, as readers know them.
constexpr std::uint32_t role_frame = 23, role_push_button = 43, role_application = 75;
constexpr std::uint32_t state_enabled = 8, state_focusable = 11, state_focused = 12,
                        state_sensitive = 24, state_showing = 25, state_visible = 30;
constexpr std::uint32_t coords_window = 1;

const std::vector<std::string> start_buttons = {
    "FLORAL", "FRUITY",      "SOUR/FERMENTED", "GREEN/VEGETATIVE", "OTHER",        "ROASTED",
    "SPICES", "NUTTY/COCOA", "SWEET",          "Search flavours",  "Flavour wheel"};

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The desktop app launched as the SDL tests launch it: its release notes
// seen, so the disclaimer alone greets it.
class App {
 public:
  App() {
    char pattern[] = "/tmp/ft-atspi-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    home_ = pattern;
    std::filesystem::create_directories(home_ + "/flavour-tree");
    std::ofstream(home_ + "/flavour-tree/settings.ini") << "[version]\nnumber=120\n";
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("FLAVOUR_TREE_DISPLAY", "1080x1920", 1);
    sdl::OpenFailure failure;
    p_ = sdl::Platform::open(headless::shared_assets(), 1, &failure);
    if (!p_) ADD_FAILURE() << failure.message;
  }
  ~App() {
    p_.reset();
    std::filesystem::remove_all(home_);
  }
  sdl::Platform* operator->() { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      const double start = cpu_ms();
      p_->pump_events();
      p_->run_frame();
      hash = rt::hash_draw_list(hash, p_->game().draw_list());
      frame_ms.push_back(cpu_ms() - start);
    }
  }
  void key(SDL_Keycode sym) { sdl_test::push_key(p_->window(), sym); }
  // The disclaimer opens after a second; Escape dismisses it.
  void to_start() {
    frames(60 + 23);
    key(SDLK_ESCAPE);
    frames(24);
  }
  // Tab and Enter open FLORAL, Backspace comes back: every frame hashed.
  std::uint64_t walk() {
    to_start();
    key(SDLK_TAB);
    frames(1);
    key(SDLK_RETURN);
    frames(70);
    opened = title();
    key(SDLK_BACKSPACE);
    frames(70);
    return hash;
  }
  std::string title() { return p_->game().semantics().title; }

  std::uint64_t hash = rt::draw_hash_start;
  std::string opened;  // the screen walk() opened
  // The processor time each frame took on the app's thread: what the app
  // spent, however busy the machine is around it.
  std::vector<double> frame_ms;

 private:
  std::string home_;
  std::unique_ptr<sdl::Platform> p_;
};

// Each test says which buses the app finds; none leaks into the next.
void no_buses() {
  unsetenv("AT_SPI_BUS_ADDRESS");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

class AtspiOnABus : public testing::Test {
 protected:
  virtual bool with_registry() const { return false; }
  void SetUp() override {
    no_buses();
    if (reader::find_program("dbus-daemon").empty())
      GTEST_SKIP() << "dbus-daemon is not installed (tools/deps.sh native brings it)";
    std::string error;
    ASSERT_TRUE(bus_.start(error)) << error;
    if (with_registry()) {
      ASSERT_TRUE(bus_.start_registry(error)) << error;
    }
  }
  void TearDown() override {
    reader_.reset();
    app_.reset();
    no_buses();
  }

  // The app just launched on the bus, and a reader beside it.
  void open_on_bus() {
    reader_.reset();
    app_.reset();
    setenv("AT_SPI_BUS_ADDRESS", bus_.address().c_str(), 1);
    app_ = std::make_unique<App>();
    ASSERT_TRUE(*app_);
    ASSERT_NE((*app_)->atspi(), nullptr) << "no bridge on " << bus_.address();
    reader_ = std::make_unique<reader::Reader>(bus_.address(), [this] { app_->frames(1); });
    ASSERT_TRUE(reader_->connected());
  }
  // The same, at rest on the first list.
  void open_at_start() {
    ASSERT_NO_FATAL_FAILURE(open_on_bus());
    app_->to_start();
    ASSERT_EQ(app_->title(), "START");
  }
  Ref root() { return {(*app_)->atspi()->bus_name(), root_path}; }
  Ref frame() {
    const std::vector<Ref> tops = reader_->children(root());
    EXPECT_EQ(tops.size(), 1u);
    return tops.empty() ? Ref{} : tops[0];
  }
  bool heard(const std::string& member, const Ref& on, const std::string& detail = "",
             int detail1 = 0) {
    const std::vector<Event>& all = reader_->events();
    return std::any_of(all.begin(), all.end(), [&](const Event& e) {
      return e.member == member && e.path == on.path && e.detail == detail && e.detail1 == detail1;
    });
  }

  reader::Bus bus_;
  std::unique_ptr<App> app_;
  std::unique_ptr<reader::Reader> reader_;
};

class AtspiWithRegistry : public AtspiOnABus {
  bool with_registry() const override { return true; }
};

TEST_F(AtspiOnABus, ReadsTheScreenAsItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  EXPECT_EQ(reader_->name(root()), "Flavour Tree");
  EXPECT_EQ(reader_->role(root()), role_application);
  const std::vector<std::string> app_has = reader_->interfaces(root());
  EXPECT_NE(std::find(app_has.begin(), app_has.end(), "org.a11y.atspi.Application"), app_has.end());
  const Ref window = frame();
  EXPECT_EQ(reader_->role(window), role_frame);
  EXPECT_EQ(reader_->name(window), "START");
  EXPECT_EQ(reader_->parent(window), root());

  const std::vector<Ref> buttons = reader_->children(window);
  ASSERT_EQ(buttons.size(), start_buttons.size());
  const rt::Semantics& s = (*app_)->game().semantics();
  ASSERT_EQ(s.nodes.size(), start_buttons.size());
  const rt::DrawList& d = (*app_)->game().draw_list();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(start_buttons[i]);
    const Ref& b = buttons[i];
    EXPECT_EQ(reader_->name(b), start_buttons[i]);
    EXPECT_EQ(reader_->role(b), role_push_button);
    EXPECT_EQ(reader_->parent(b), window);
    EXPECT_EQ(reader_->index_in_parent(b), static_cast<int>(i));
    const std::set<std::uint32_t> states = reader_->states(b);
    for (const std::uint32_t st :
         {state_enabled, state_sensitive, state_focusable, state_showing, state_visible})
      EXPECT_EQ(states.count(st), 1u) << "state " << st;
    EXPECT_EQ(states.count(state_focused), 0u) << "no ring shows yet";
    // Where a reader's mouse review or magnifier goes: over the button as drawn.
    const rt::SemanticNode& n = s.nodes[i];
    const SDL_FPoint a = (*app_)->to_window(n.x0 - d.view_x, n.y0 - d.view_y);
    const SDL_FPoint z = (*app_)->to_window(n.x1 - d.view_x, n.y1 - d.view_y);
    const reader::Reader::Box e = reader_->extents(b, coords_window);
    EXPECT_NEAR(e.x, a.x, 1);
    EXPECT_NEAR(e.y, a.y, 1);
    EXPECT_NEAR(e.w, z.x - a.x, 1);
    EXPECT_NEAR(e.h, z.y - a.y, 1);
  }
}

// A reader's "activate" is a tap on the button: FRUITY opens, the window's
// new name is announced, and objects that stayed keep their paths.
TEST_F(AtspiOnABus, ActsOnAReadersWordAndAnnouncesTheNewScreen) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const Ref window = frame();
  const std::vector<Ref> buttons = reader_->children(window);
  ASSERT_EQ(buttons.size(), start_buttons.size());
  reader_->forget();
  EXPECT_TRUE(reader_->do_action(buttons[1], 0));
  EXPECT_TRUE(reader_->await([&](const Event& e) {
    return e.member == "PropertyChange" && e.path == window.path && e.detail == "accessible-name" &&
           e.text == "START ~ FRUITY";
  })) << "the new screen was never announced";
  app_->frames(70);  // the slide ends
  EXPECT_EQ(reader_->name(window), "START ~ FRUITY");
  EXPECT_EQ(app_->title(), "START ~ FRUITY");

  const std::vector<Ref> now = reader_->children(window);
  std::vector<std::string> names;
  for (const Ref& r : now) names.push_back(reader_->name(r));
  const auto tab = std::find(names.begin(), names.end(), "Flavour wheel");
  ASSERT_NE(tab, names.end());
  EXPECT_EQ(now[static_cast<std::size_t>(tab - names.begin())], buttons.back())
      << "the wheel's tab stayed on the screen, and so did its object";
  EXPECT_EQ(std::find(names.begin(), names.end(), "FLORAL"), names.end());
  EXPECT_EQ(reader_->role_error(buttons[0]), "org.freedesktop.DBus.Error.UnknownObject")
      << "FLORAL's object went with it";
  EXPECT_TRUE(heard("ChildrenChanged", window, "remove", 0)) << "FLORAL went, at index 0";
  EXPECT_TRUE(heard("ChildrenChanged", window, "add", 0)) << "BERRY came, at index 0";
}

// The keyboard's focus is the reader's: a Tab is heard as FLORAL's focus,
// and a reader's focus move is the keyboard's.
TEST_F(AtspiOnABus, FollowsTheFocusBothWays) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const std::vector<Ref> buttons = reader_->children(frame());
  ASSERT_EQ(buttons.size(), start_buttons.size());
  const Ref floral = buttons[0], fruity = buttons[1];
  reader_->forget();
  app_->key(SDLK_TAB);
  EXPECT_TRUE(reader_->await([&](const Event& e) {
    return e.member == "Focus" && e.iface == "org.a11y.atspi.Event.Focus" && e.path == floral.path;
  })) << "no focus event for FLORAL";
  EXPECT_TRUE(heard("StateChanged", floral, "focused", 1));
  EXPECT_EQ(reader_->states(floral).count(state_focused), 1u);

  reader_->forget();
  EXPECT_TRUE(reader_->grab_focus(fruity));
  EXPECT_TRUE(
      reader_->await([&](const Event& e) { return e.member == "Focus" && e.path == fruity.path; }));
  EXPECT_TRUE(heard("StateChanged", floral, "focused", 0));
  EXPECT_EQ(reader_->states(floral).count(state_focused), 0u);
  EXPECT_EQ((*app_)->game().focused(), 1);
  EXPECT_TRUE((*app_)->game().focus_shown());
  app_->key(SDLK_RETURN);
  app_->frames(70);
  EXPECT_EQ(app_->title(), "START ~ FRUITY") << "Enter acts where the reader put the focus";
  EXPECT_FALSE(reader_->grab_focus(frame())) << "the window itself takes no focus";
}

// A reader's activation of the disclaimer's link opens the policy, once,
// and answers whether it did: false when the page cannot be written (a
// folder stands in its place) or the browser does not start. The card stays
// up either way, and Escape puts it away.
TEST_F(AtspiOnABus, ALinkAnswersWhetherItsPageOpened) {
  struct Case {
    const char* what;
    bool in_the_way;      // a folder stands where the page goes
    bool browser_starts;  // what the system's opener answers
    bool answer;
    std::size_t tries;  // how often the browser is asked to open it
  };
  const Case cases[] = {
      {"the page opens", false, true, true, 1},
      {"a folder in the page's place", true, true, false, 0},
      {"no browser starts", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open_on_bus());
    const std::string page = std::string(getenv("XDG_DATA_HOME")) + "/flavour-tree/privacy.html";
    if (c.in_the_way) std::filesystem::create_directory(page);
    std::size_t tries = 0;
    (*app_)->open_url = [&](const std::string&) {
      ++tries;
      return c.browser_starts;
    };
    app_->frames(60 + 24);  // the disclaimer in, at rest
    Ref link;
    std::vector<Ref> todo = {frame()};
    while (!todo.empty() && link.path.empty()) {
      const Ref r = todo.back();
      todo.pop_back();
      if (reader_->name(r) == "privacy.html") link = r;
      for (const Ref& child : reader_->children(r)) todo.push_back(child);
    }
    ASSERT_FALSE(link.path.empty()) << "no object is the disclaimer's link";
    EXPECT_EQ(reader_->do_action(link, 0), c.answer);
    app_->frames(10);  // the tap has long landed
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(std::filesystem::is_directory(page), c.in_the_way);
    app_->key(SDLK_ESCAPE);
    app_->frames(25);
    EXPECT_EQ(app_->title(), "START") << "the app goes on";
  }
}

// A reader that starts from the registry's desktop finds the app there.
TEST_F(AtspiWithRegistry, JoinsTheRegistrysDesktop) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const std::string registry = reader_->owner("org.a11y.atspi.Registry");
  const std::vector<Ref> apps = reader_->children({registry, root_path});
  ASSERT_NE(std::find(apps.begin(), apps.end(), root()), apps.end());
  EXPECT_EQ(reader_->parent(root()), (Ref{registry, root_path}));
  EXPECT_EQ(reader_->name(frame()), "START");
}

// With a bridge or without, the app draws the same frames.
TEST_F(AtspiOnABus, ChangesNothingTheAppDraws) {
  std::uint64_t alone = 0;
  {
    App app;  // no bus named at all
    ASSERT_TRUE(app);
    EXPECT_EQ(app->atspi(), nullptr);
    alone = app.walk();
  }
  {
    // A session bus with no accessibility bus on it.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
    App app;
    ASSERT_TRUE(app);
    EXPECT_EQ(app->atspi(), nullptr);
    EXPECT_EQ(app.walk(), alone);
    no_buses();
  }
  setenv("AT_SPI_BUS_ADDRESS", bus_.address().c_str(), 1);
  App app;
  ASSERT_TRUE(app);
  ASSERT_NE(app->atspi(), nullptr);
  reader::Reader listening(bus_.address(), [] {});
  EXPECT_EQ(app.walk(), alone);
}

// No bus, one that is not there, or one that has hung: no bridge, and the
// app as it always was.
TEST(AtspiNoBus, TheAppRunsAsBefore) {
  const reader::SilentBus hung;
  const std::string silent = hung.address();
  struct Case {
    const char* what;
    const char* atspi_bus;
    const char* session_bus;
  };
  const Case cases[] = {
      {"no bus named", nullptr, nullptr},
      {"an accessibility bus that is not there", "unix:path=/nonexistent/ft-a11y", nullptr},
      {"a session bus that is not there", nullptr, "unix:path=/nonexistent/ft-session"},
      {"an accessibility bus that never answers", silent.c_str(), nullptr},
      {"a session bus that never answers", nullptr, silent.c_str()},
  };
  std::uint64_t first = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    no_buses();
    if (c.atspi_bus) setenv("AT_SPI_BUS_ADDRESS", c.atspi_bus, 1);
    if (c.session_bus) setenv("DBUS_SESSION_BUS_ADDRESS", c.session_bus, 1);
    App app;
    ASSERT_TRUE(app);
    EXPECT_EQ(app->atspi(), nullptr);
    const std::uint64_t hash = app.walk();
    EXPECT_EQ(app.opened, "START ~ FLORAL");
    EXPECT_EQ(app.title(), "START");
    if (first == 0) first = hash;
    EXPECT_EQ(hash, first);
  }
  no_buses();
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A client of the bus of its own, on a thread of its own, that sends calls
// as fast as the bus takes them and reads its answers only to count them.
class Flood {
 public:
  // Each call is made by `make` from its number; `calls` of them.
  Flood(const std::string& address, int calls, std::function<DBusMessage*(int)> make)
      : ready_(dbus_threads_init_default()), thread_([=, this] { run(address, calls, make); }) {}
  ~Flood() {
    stop_ = true;
    thread_.join();
  }
  bool answered_all() const { return done_; }
  // The error each call got, "" for an answer; complete once answered_all().
  const std::vector<std::string>& errors() const { return errors_; }
  double sent_ms() const { return sent_ms_; }  // until the last byte was written

 private:
  void run(const std::string& address, int calls, const std::function<DBusMessage*(int)>& make) {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    if (!c || !dbus_bus_register(c, &err)) return dbus_error_free(&err);
    std::vector<dbus_uint32_t> serials;
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
      DBusMessage* m = make(i);
      dbus_uint32_t serial = 0;
      dbus_connection_send(c, m, &serial);
      dbus_message_unref(m);
      serials.push_back(serial);
    }
    // Written out as the bus takes it, never waiting past the end of the test.
    while (!stop_ && dbus_connection_has_messages_to_send(c) && dbus_connection_read_write(c, 10)) {
    }
    sent_ms_ = ms_since(start);
    std::vector<std::string> errors(serials.size());
    std::size_t answers = 0;
    while (!stop_ && answers < serials.size() && dbus_connection_read_write(c, 10)) {
      while (DBusMessage* m = dbus_connection_pop_message(c)) {
        const auto at = std::find(serials.begin(), serials.end(), dbus_message_get_reply_serial(m));
        if (at != serials.end()) {
          ++answers;
          if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_ERROR)
            errors[static_cast<std::size_t>(at - serials.begin())] = dbus_message_get_error_name(m);
        }
        dbus_message_unref(m);
      }
    }
    errors_ = std::move(errors);
    done_ = answers == serials.size();
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }

  bool ready_;  // libdbus is safe to use from two threads
  std::atomic<bool> stop_{false}, done_{false};
  std::vector<std::string> errors_;
  double sent_ms_ = 0;
  std::thread thread_;
};

}  // namespace

// A client floods the app with ten thousand calls and one of 60 MiB: a
// reader beside it is answered each time within 100 ms (and the time the
// bus takes to carry 60 MiB, which nobody can read past), and the app keeps
// its frames. The large call is refused, and so is all its sender sends
// after it.
TEST_F(AtspiOnABus, AnswersEveryReaderInTurnThroughAFlood) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const Ref window = frame();
  const std::string app = (*app_)->atspi()->bus_name();
  const std::string big(60u << 20, 'x');
  constexpr int small = 10000, after = 100;
  const auto make = [&](int i) {
    DBusMessage* m = nullptr;
    if (i == small) {
      m = dbus_message_new_method_call(app.c_str(), root_path, DBUS_INTERFACE_PROPERTIES, "Get");
      const char* iface = "org.a11y.atspi.Accessible";
      const char* prop = big.c_str();
      dbus_message_append_args(m, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &prop,
                               DBUS_TYPE_INVALID);
    } else {
      m = dbus_message_new_method_call(app.c_str(), window.path.c_str(),
                                       "org.a11y.atspi.Accessible", "GetRole");
    }
    return m;
  };
  app_->frame_ms.clear();
  app_->frames(60);
  const double calm = *std::max_element(app_->frame_ms.begin(), app_->frame_ms.end());
  app_->frame_ms.clear();

  double slowest = 0, carried = 0;
  int asked = 0;
  {
    Flood flood(bus_.address(), small + 1 + after, make);
    const auto start = Clock::now();
    while ((!flood.answered_all() || asked < 20) && ms_since(start) < 60000) {
      const auto t = Clock::now();
      EXPECT_EQ(reader_->role(window), role_frame);
      slowest = std::max(slowest, ms_since(t));
      ++asked;
    }
    ASSERT_TRUE(flood.answered_all()) << "the flood's calls were not all answered in a minute";
    carried = flood.sent_ms();
    const std::vector<std::string>& errors = flood.errors();
    EXPECT_EQ(errors[small], "org.freedesktop.DBus.Error.LimitsExceeded");
    EXPECT_EQ(std::count(errors.begin() + small + 1, errors.end(),
                         "org.freedesktop.DBus.Error.LimitsExceeded"),
              after)
        << "its sender is refused from then on";
  }
  EXPECT_LE(slowest, 100 + 2 * carried) << "the bus carried the flood in " << carried << " ms";
  const long late = std::count_if(app_->frame_ms.begin(), app_->frame_ms.end(),
                                  [&](double ms) { return ms > calm + 1000.0 / 60; });
  EXPECT_LE(late, 2) << "of " << app_->frame_ms.size() << " frames, each at most " << calm
                     << " ms of processor time before the flood";
}

// Each call is checked against what its method takes before it is answered,
// and every object describes itself to tools that browse the bus.
TEST_F(AtspiOnABus, ChecksEachCallAndDescribesItself) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const Ref window = frame();
  const Ref button = reader_->children(window).at(0);
  using Args = std::function<void(DBusMessageIter*)>;
  const auto ints = [](std::vector<std::int32_t> values) -> Args {
    return [values](DBusMessageIter* it) {
      for (const std::int32_t v : values) dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v);
    };
  };
  const Args category = [](DBusMessageIter* it) {
    const std::uint32_t messages = 5;
    dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &messages);
  };
  const Args text = [](DBusMessageIter* it) {
    const char* s = "0";
    dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &s);
  };
  constexpr const char* accessible = "org.a11y.atspi.Accessible";
  constexpr const char* invalid = DBUS_ERROR_INVALID_ARGS;
  constexpr const char* unknown = DBUS_ERROR_UNKNOWN_METHOD;
  struct Case {
    const char* what;
    Ref to;
    const char* iface;
    const char* member;
    Args args;
    const char* error;  // "" for an answer
  };
  const Case cases[] = {
      {"a child by its index", window, accessible, "GetChildAtIndex", ints({0}), ""},
      {"a child, one argument too many", window, accessible, "GetChildAtIndex", ints({0, 1}),
       invalid},
      {"a child by a name", window, accessible, "GetChildAtIndex", text, invalid},
      {"the role, with an argument", window, accessible, "GetRole", ints({1}), invalid},
      {"extents in no coordinates", button, "org.a11y.atspi.Component", "GetExtents", {}, invalid},
      {"the button's action", button, "org.a11y.atspi.Action", "GetName", ints({0}), ""},
      {"an action of the window, which has none", window, "org.a11y.atspi.Action", "DoAction",
       ints({0}), unknown},
      {"a call of no interface there is",
       window,
       "org.a11y.atspi.Hypertext",
       "GetNLinks",
       {},
       unknown},
      {"the locale, in a category", root(), "org.a11y.atspi.Application", "GetLocale", category,
       ""},
      {"the locale, in a category as an int", root(), "org.a11y.atspi.Application", "GetLocale",
       ints({5}), invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    DBusMessage* reply = reader_->call(c.to, c.iface, c.member, c.args, &error);
    if (reply) dbus_message_unref(reply);
    EXPECT_EQ(error, c.error);
  }

  const auto introspect = [&](const Ref& r) {
    std::string xml;
    if (DBusMessage* reply = reader_->call(r, DBUS_INTERFACE_INTROSPECTABLE, "Introspect")) {
      const char* s = nullptr;
      if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID)) xml = s;
      dbus_message_unref(reply);
    }
    return xml;
  };
  const auto has = [](const std::string& xml, const std::string& part) {
    return xml.find(part) != std::string::npos;
  };
  const std::string app = introspect(root());
  EXPECT_TRUE(has(app, "<interface name=\"org.a11y.atspi.Application\">")) << app;
  EXPECT_TRUE(has(app,
                  "<method name=\"GetChildAtIndex\">\n"
                  "      <arg type=\"i\" direction=\"in\"/>\n"
                  "      <arg type=\"(so)\" direction=\"out\"/>"))
      << app;
  EXPECT_FALSE(has(app, "org.a11y.atspi.Component")) << app;
  const std::string pressable = introspect(button);
  EXPECT_TRUE(has(pressable, "<method name=\"DoAction\">")) << pressable;
  EXPECT_TRUE(has(pressable, "<property name=\"NActions\" type=\"i\" access=\"read\"/>"))
      << pressable;
  EXPECT_FALSE(has(introspect(window), "org.a11y.atspi.Action"));
  // From the bus's root down to the objects, as a browsing tool walks it.
  const std::string bus = (*app_)->atspi()->bus_name();
  EXPECT_TRUE(has(introspect({bus, "/"}), "<node name=\"org\"/>"));
  const std::string folder = introspect({bus, "/org/a11y/atspi/accessible"});
  for (const Ref& r : {root(), window, button}) {
    const std::string tail = r.path.substr(r.path.rfind('/') + 1);
    EXPECT_TRUE(has(folder, "<node name=\"" + tail + "\"/>")) << tail << " in " << folder;
  }
}

// Three hundred clients each ask a hundred calls and leave without waiting:
// what they asked is dropped, and a reader is answered within a few frames.
TEST_F(AtspiOnABus, ForgetsTheCallsOfClientsThatLeft) {
  ASSERT_NO_FATAL_FAILURE(open_at_start());
  const Ref window = frame();
  const std::string app = (*app_)->atspi()->bus_name();
  for (int client = 0; client < 300; ++client) {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(bus_.address().c_str(), &err);
    ASSERT_TRUE(c && dbus_bus_register(c, &err)) << err.message;
    for (int i = 0; i < 100; ++i) {
      DBusMessage* m = dbus_message_new_method_call(app.c_str(), window.path.c_str(),
                                                    "org.a11y.atspi.Accessible", "GetChildren");
      dbus_connection_send(c, m, nullptr);
      dbus_message_unref(m);
    }
    dbus_connection_flush(c);
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
  for (int i = 0; i < 10; ++i) {
    const std::size_t before = app_->frame_ms.size();
    EXPECT_EQ(reader_->role(window), role_frame);
    EXPECT_LE(app_->frame_ms.size() - before, 3u) << "call " << i;
  }
}
