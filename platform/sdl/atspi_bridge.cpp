#include "platform/sdl/atspi_bridge.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>

#include "platform/sdl/atspi_message.h"

namespace sdl {

using atspi::no_id;

namespace {

using Clock = std::chrono::steady_clock;
// Finding the bus must never delay the window: a session whose accessibility
// bus does not answer within this gets no bridge.
constexpr auto budget = std::chrono::milliseconds(100);
// The time a frame gives to readers' calls; a flood waits for the frames after.
constexpr auto serve_budget = std::chrono::microseconds(2000);

constexpr const char* event_object = "org.a11y.atspi.Event.Object";

int ms_left(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void close_bus(DBusConnection* c) {
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

// Waits on the bus until `done` or the deadline. libdbus's own blocking
// calls wait without end for a bus that accepts but never authenticates.
template <typename Done>
bool wait(DBusConnection* c, Clock::time_point deadline, Done&& done) {
  while (!done()) {
    const int ms = ms_left(deadline);
    if (ms <= 0 || !dbus_connection_get_is_connected(c)) return false;
    dbus_connection_read_write(c, ms);
    while (dbus_connection_dispatch(c) == DBUS_DISPATCH_DATA_REMAINS) {
    }
  }
  return true;
}

// A call and its answer, given up on at the deadline; null on any failure.
DBusMessage* ask(DBusConnection* c, DBusMessage* call, Clock::time_point deadline) {
  if (!call) return nullptr;
  DBusPendingCall* pending = nullptr;
  if (!dbus_connection_send_with_reply(c, call, &pending, DBUS_TIMEOUT_USE_DEFAULT))
    pending = nullptr;
  dbus_message_unref(call);
  if (!pending) return nullptr;
  DBusMessage* reply = nullptr;
  if (wait(c, deadline, [&] { return dbus_pending_call_get_completed(pending); }))
    reply = dbus_pending_call_steal_reply(pending);
  else
    dbus_pending_call_cancel(pending);
  dbus_pending_call_unref(pending);
  if (reply && dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
    dbus_message_unref(reply);
    reply = nullptr;
  }
  return reply;
}

// The one string an answer carries, empty if it carries none.
std::string string_of(DBusMessage* reply) {
  if (!reply) return {};
  const char* s = nullptr;
  std::string out;
  if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID)) out = s;
  dbus_message_unref(reply);
  return out;
}

// A private connection to the bus at `address`, with its name from the bus.
DBusConnection* open_bus(const char* address, Clock::time_point deadline) {
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* c = dbus_connection_open_private(address, &err);
  dbus_error_free(&err);
  if (!c) return nullptr;
  dbus_connection_set_exit_on_disconnect(c, false);
  // Hello by hand: dbus_bus_register would wait as long as the bus likes.
  const std::string name = string_of(ask(
      c,
      dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"),
      deadline));
  if (name.empty() || !dbus_bus_set_unique_name(c, name.c_str())) {
    close_bus(c);
    return nullptr;
  }
  return c;
}

// Where the accessibility bus is: named outright, or known to the session
// bus's launcher of it.
std::string bus_address(Clock::time_point deadline) {
  if (const char* a = std::getenv("AT_SPI_BUS_ADDRESS"); a && *a) return a;
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session) return {};
  DBusConnection* c = open_bus(session, deadline);
  if (!c) return {};
  std::string address = string_of(ask(
      c,
      dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
      deadline));
  close_bus(c);
  return address;
}

}  // namespace

namespace {
// The calls themselves come through the inbox; the path is registered so
// that libdbus tells tools browsing from "/" where the objects are.
DBusHandlerResult not_here(DBusConnection*, DBusMessage*, void*) {
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}
}  // namespace

bool AtspiBridge::bus_named() {
  for (const char* name : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

std::unique_ptr<AtspiBridge> AtspiBridge::connect() {
  // The bus is read on a thread of its own while frames answer from theirs.
  if (!dbus_threads_init_default()) return nullptr;
  const auto deadline = Clock::now() + budget;
  const std::string address = bus_address(deadline);
  if (address.empty()) return nullptr;
  DBusConnection* bus = open_bus(address.c_str(), deadline);
  if (!bus) return nullptr;
  std::unique_ptr<AtspiBridge> b(new AtspiBridge(bus));
  if (b->name_.empty()) return nullptr;
  return b;
}

AtspiBridge::AtspiBridge(DBusConnection* bus) : bus_(bus) {
  static const DBusObjectPathVTable calls{nullptr, &not_here, nullptr, nullptr, nullptr, nullptr};
  if (!dbus_connection_register_fallback(bus_, atspi::objects_path, &calls, this)) return;
  name_ = dbus_bus_get_unique_name(bus_);
  inbox_ = std::make_unique<atspi::Inbox>(bus_, atspi::objects_path);

  // Joining the registry (if there is one) is answered in some later frame.
  const std::string root = atspi::path_of(atspi::root_id);
  DBusMessage* embed = dbus_message_new_method_call("org.a11y.atspi.Registry", root.c_str(),
                                                    "org.a11y.atspi.Socket", "Embed");
  if (!embed) return;
  DBusMessageIter it;
  dbus_message_iter_init_append(embed, &it);
  atspi::put_ref(&it, name_, root);
  dbus_connection_send_with_reply(bus_, embed, &embedding_, DBUS_TIMEOUT_USE_DEFAULT);
  dbus_message_unref(embed);
}

AtspiBridge::~AtspiBridge() {
  inbox_.reset();
  if (embedding_) {
    dbus_pending_call_cancel(embedding_);
    dbus_pending_call_unref(embedding_);
  }
  close_bus(bus_);
}

void AtspiBridge::update(app::Game& game, const Placement& where) {
  if (!dbus_connection_get_is_connected(bus_)) return;
  game_ = &game;
  where_ = where;
  const rt::DrawList& d = game.draw_list();
  view_x_ = d.view_x;
  view_y_ = d.view_y;
  view_w_ = d.view_w;
  view_h_ = d.view_h;
  // Steady frames describe the same screen: only a new version is followed.
  const rt::Semantics& s = game.semantics();
  if (s.version != version_) {
    version_ = s.version;
    tree_.follow(s, changes_);
  }
  focused_node_ = game.focus_shown() ? game.focused() : -1;
  tell_changes();

  const auto end = Clock::now() + serve_budget;
  for (bool first = true; first || Clock::now() < end; first = false) {
    DBusMessage* m = inbox_->take();
    if (!m) break;
    serve(m);
    dbus_message_unref(m);
  }
  check_embedding();
  // What the socket would not take at once goes out from the reading thread.
  if (dbus_connection_has_messages_to_send(bus_)) inbox_->wake();
  game_ = nullptr;
}

void AtspiBridge::tell_changes() {
  if (where_.active != active_) {
    active_ = where_.active;
    emit(atspi::frame_id, "org.a11y.atspi.Event.Window", active_ ? "Activate" : "Deactivate", "",
         0);
    emit(atspi::frame_id, event_object, "StateChanged", "active", active_);
  }
  for (const atspi::Change& c : changes_)
    emit(c.parent, event_object, "ChildrenChanged", c.added ? "add" : "remove", c.index,
         {'r', 0, {}, c.child});
  changes_.clear();
  // A new screen: the reader says the window's new name.
  if (tree_.title() != title_) {
    title_ = tree_.title();
    emit(atspi::frame_id, event_object, "PropertyChange", "accessible-name", 0,
         {'s', 0, name(*tree_.find(atspi::frame_id)), 0});
  }
  const std::uint64_t focused = tree_.id_of_node(focused_node_);
  if (focused == focused_) return;
  if (tree_.find(focused_)) emit(focused_, event_object, "StateChanged", "focused", 0);
  focused_ = focused;
  if (focused == no_id) return;
  emit(focused, event_object, "StateChanged", "focused", 1);
  emit(focused, "org.a11y.atspi.Event.Focus", "Focus", "", 0);
}

// Events carry (detail, detail1, detail2, any_data, properties): "siiva{sv}".
void AtspiBridge::emit(std::uint64_t id, const char* iface, const char* member, const char* detail,
                       int detail1, const atspi::Payload& any) {
  const std::string path = atspi::path_of(id);
  DBusMessage* m = dbus_message_new_signal(path.c_str(), iface, member);
  if (!m) return;
  DBusMessageIter it;
  dbus_message_iter_init_append(m, &it);
  atspi::put(&it, detail);
  atspi::put(&it, std::int32_t{detail1});
  atspi::put(&it, std::int32_t{0});
  const char* signature = any.kind == 's' ? "s" : any.kind == 'r' ? "(so)" : "i";
  atspi::put_container(&it, DBUS_TYPE_VARIANT, signature, [&](DBusMessageIter* v) {
    if (any.kind == 's')
      atspi::put(v, any.s);
    else if (any.kind == 'r')
      atspi::put_ref(v, name_, atspi::path_of(any.ref));
    else
      atspi::put(v, any.i);
  });
  atspi::put_container(&it, DBUS_TYPE_ARRAY, "{sv}", [](DBusMessageIter*) {});
  dbus_connection_send(bus_, m, nullptr);
  dbus_message_unref(m);
}

// The registry's desktop, once it answers, is the application's parent.
void AtspiBridge::check_embedding() {
  if (!embedding_ || !dbus_pending_call_get_completed(embedding_)) return;
  DBusMessage* reply = dbus_pending_call_steal_reply(embedding_);
  dbus_pending_call_unref(embedding_);
  embedding_ = nullptr;
  if (!reply) return;
  DBusMessageIter it, ref;
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
      dbus_message_iter_init(reply, &it) &&
      dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRUCT) {
    dbus_message_iter_recurse(&it, &ref);
    const char* bus = nullptr;
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_STRING) {
      dbus_message_iter_get_basic(&ref, &bus);
      dbus_message_iter_next(&ref);
      if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_OBJECT_PATH) {
        dbus_message_iter_get_basic(&ref, &path);
        desktop_name_ = bus;
        desktop_path_ = path;
      }
    }
  }
  dbus_message_unref(reply);
}

}  // namespace sdl
