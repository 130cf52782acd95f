// What the screen reader tests run against: a message bus of their own,
// started as the desktop starts its accessibility bus, with the real AT-SPI
// registry on it when a test wants one, and a small reader that asks the app
// what a screen reader asks, over that bus.
#pragma once
#include <dbus/dbus.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace reader {

// A program on PATH (or at an absolute path), empty when there is none.
std::string find_program(const std::string& name);
// The registry's own program, where Debian puts it; empty when not installed.
std::string find_registry();

class Bus {
 public:
  Bus() = default;
  ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  // Starts dbus-daemon; false (said in `error`) if it will not start.
  bool start(std::string& error);
  // Starts the registry on it and waits until it owns its name.
  bool start_registry(std::string& error);
  const std::string& address() const { return address_; }

 private:
  std::string dir_;  // the bus's configuration
  std::string address_;
  pid_t daemon_ = -1, registry_ = -1;
};

// A bus that has hung: its socket takes connections and never says a word.
class SilentBus {
 public:
  SilentBus();
  ~SilentBus();
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;
  std::string address() const { return "unix:path=" + path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// An AT-SPI object: the bus name of its application and its path.
struct Ref {
  std::string bus, path;
  bool operator==(const Ref&) const = default;
};

// A signal the app sent, as a reader's event listener sees it.
struct Event {
  std::string path, iface, member, detail;
  int detail1 = 0;
  std::string text;  // a string payload (a new name)
};

class Reader {
 public:
  // `pump` runs a frame of the app: the app answers only between frames.
  Reader(const std::string& address, std::function<void()> pump);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  bool connected() const { return c_ != nullptr; }

  // The answer to a call, frames run until it comes; null (and a test
  // failure) if it does not. `error` receives an error's name instead.
  DBusMessage* call(const Ref& to, const char* iface, const char* member,
                    const std::function<void(DBusMessageIter*)>& args = {},
                    std::string* error = nullptr);

  std::string name(const Ref& r);
  std::uint32_t role(const Ref& r);
  std::vector<Ref> children(const Ref& r);
  Ref parent(const Ref& r);
  int index_in_parent(const Ref& r);
  std::set<std::uint32_t> states(const Ref& r);
  std::vector<std::string> interfaces(const Ref& r);
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box extents(const Ref& r, std::uint32_t coords);
  bool do_action(const Ref& r, int index);
  bool grab_focus(const Ref& r);
  // The name of the error a call to GetRole gets, empty if it is answered.
  std::string role_error(const Ref& r);
  std::string owner(const std::string& name);  // a well-known name's unique one

  // Frames run until the app signals an event that `wanted` picks (false if
  // none comes); every event since the last forget() is kept in events().
  bool await(const std::function<bool(const Event&)>& wanted, int frames = 120);
  const std::vector<Event>& events() const { return events_; }
  void forget() { events_.clear(); }

 private:
  static DBusHandlerResult on_message(DBusConnection*, DBusMessage* m, void* self);
  void read(int wait_ms);
  DBusConnection* c_ = nullptr;
  std::function<void()> pump_;
  std::vector<Event> events_;
};

}  // namespace reader
