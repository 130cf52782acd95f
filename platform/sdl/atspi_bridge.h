// The desktop app as Linux screen readers see it: the screen's description
// (app::Game::semantics) as AT-SPI objects on the accessibility bus, the
// events that make a reader say each new screen and each move of the focus,
// and a reader's activations and focus moves handed to the game as the
// keyboard's are. Only a session with an accessibility bus gets one; it
// serves the bus between frames and never waits on it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "platform/sdl/atspi_inbox.h"
#include "platform/sdl/atspi_tree.h"

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;
struct DBusMessageIter;

namespace sdl {

namespace atspi {
// What an event carries besides its detail: an int, a string or an object.
struct Payload {
  char kind = 'i';
  std::int32_t i = 0;
  std::string s;
  std::uint64_t ref = 0;
};
}  // namespace atspi

class AtspiBridge {
 public:
  // Where the logical screen lies: a logical point (x, y) is at window point
  // (x0 + x * sx, y0 + y * sy); the window is at (window_x, window_y) on the
  // screen, window_w by window_h, and `active` while it has the keyboard.
  struct Placement {
    double x0 = 0, y0 = 0, sx = 1, sy = 1;
    int window_x = 0, window_y = 0, window_w = 0, window_h = 0;
    bool active = false;
  };

  // Null, quickly and silently, when no accessibility bus answers: the one
  // in AT_SPI_BUS_ADDRESS, else the one the session bus's org.a11y.Bus names.
  static std::unique_ptr<AtspiBridge> connect();
  // Whether the environment names a bus connect() could try.
  static bool bus_named();
  ~AtspiBridge();
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;

  // After each frame: follows the description, tells the bus what changed
  // and serves what readers asked meanwhile, for a couple of milliseconds at
  // most (at least one call), the readers in turn.
  void update(app::Game& game, const Placement& where);

  // The app's unique name on the bus.
  const std::string& bus_name() const { return name_; }

  // Opens, there and then, the page that a reader's activation just handed
  // to the game will open (app::Game::page_due), so that the reader hears
  // whether it could be; true when the activation opens none. Set by the
  // platform, which then skips the page when the frame asks for it.
  std::function<bool()> open_page_due;

 private:
  explicit AtspiBridge(DBusConnection* bus);
  void serve(DBusMessage* m);  // a call to one of our paths, answered
  // The answer to a call on one of our objects; null for a call we do not know.
  DBusMessage* answer(DBusMessage* m, const atspi::Object& o);
  DBusMessage* accessible(DBusMessage* m, const atspi::Object& o);
  DBusMessage* component(DBusMessage* m, const atspi::Object& o);
  DBusMessage* action(DBusMessage* m, const atspi::Object& o);
  DBusMessage* properties(DBusMessage* m, const atspi::Object& o);
  // Whether the object has the interface a call names.
  bool has(const atspi::Object& o, std::string_view iface) const;
  bool put_property(DBusMessageIter* it, const atspi::Object& o, std::string_view iface,
                    std::string_view prop) const;

  void tell_changes();
  void check_embedding();
  void emit(std::uint64_t id, const char* iface, const char* member, const char* detail,
            int detail1, const atspi::Payload& any = atspi::Payload{});
  void put_object(DBusMessageIter* it, std::uint64_t id) const;  // as "(so)"

  // What the bus is told about an object.
  std::string name(const atspi::Object& o) const;
  std::string description(const atspi::Object& o) const;
  std::uint32_t role(const atspi::Object& o) const;
  std::vector<std::uint32_t> states(const atspi::Object& o) const;
  std::vector<const char*> interfaces(const atspi::Object& o) const;
  bool acts(const atspi::Object& o) const;  // has an action
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box extents(const atspi::Object& o, std::uint32_t coords) const;

  DBusConnection* bus_ = nullptr;
  std::string name_;
  app::Game* game_ = nullptr;  // during update() only
  Placement where_;
  double view_x_ = 0, view_y_ = 0, view_w_ = 0, view_h_ = 0;

  atspi::Tree tree_;
  std::vector<atspi::Change> changes_;
  std::uint64_t version_ = ~std::uint64_t{0};
  std::string title_;  // as the bus was last told it
  std::uint64_t focused_ = atspi::no_id;
  int focused_node_ = -1;
  bool active_ = false;

  // The registry's answer to our joining it: its desktop becomes our parent.
  DBusPendingCall* embedding_ = nullptr;
  std::string desktop_name_, desktop_path_ = "/org/a11y/atspi/null";
  std::int32_t app_id_ = 0;  // the registry's number for us

  std::unique_ptr<atspi::Inbox> inbox_;  // last: its thread stops first
};

}  // namespace sdl
