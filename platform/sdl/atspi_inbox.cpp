/*
 * Sorts the method calls that arrive on the bus into queues which the app empties at its own pace.
 * The thread started by the constructor reads the socket and dispatches; dispatching runs the
 * filter, which asks keep() to queue a call, refuse it or leave it to libdbus. The app's side
 * collects calls with take() and uses wake() to get its replies sent. The two sides share the
 * queues, the turn order and the byte counts under one mutex, which is released before an error is
 * sent.
 */
#include "platform/sdl/atspi_inbox.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sdl::atspi {

namespace {

constexpr const char* limits_exceeded = "org.freedesktop.DBus.Error.LimitsExceeded";
// The bus says when a client leaves: its waiting calls go unanswered.
constexpr const char* gone_rule =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg2=''";
// Besides its arguments, what a waiting call is counted as.
constexpr std::size_t call_overhead = 256;

// The bytes of a message's arguments, counted until they pass `cap`.
std::size_t argument_bytes(DBusMessageIter* it, std::size_t cap, std::size_t sum = 0) {
  // Testing the sum first ends the scan as soon as it passes the cap, so a huge array costs little
  // to count. The result then means "over the cap", not the true size.
  for (int type; sum <= cap && (type = dbus_message_iter_get_arg_type(it)) != DBUS_TYPE_INVALID;
       dbus_message_iter_next(it)) {
    if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH || type == DBUS_TYPE_SIGNATURE) {
      const char* s = nullptr;
      dbus_message_iter_get_basic(it, &s);
      // Looks at no more than cap + 1 characters, enough to pass the cap: with a cap of 65536, a
      // string of a million bytes counts as 65537.
      sum += strnlen(s, cap + 1);
    } else if (dbus_type_is_container(type)) {
      DBusMessageIter inner;
      dbus_message_iter_recurse(it, &inner);
      sum = argument_bytes(&inner, cap, sum);
    } else {
      sum += 8;
    }
  }
  return sum;
}

}  // namespace

struct InboxFilter {
  static DBusHandlerResult handle(DBusConnection*, DBusMessage* m, void* self) {
    // "Handled" keeps libdbus from answering the call itself with an unknown-method error.
    return static_cast<Inbox*>(self)->keep(m) ? DBUS_HANDLER_RESULT_HANDLED
                                              : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
};

Inbox::Inbox(DBusConnection* bus, std::string prefix, InboxLimits limits)
    : bus_(bus), prefix_(std::move(prefix)), limits_(limits) {
  // Non-blocking at both ends: wake() cannot stall its caller, and the loop that drains the pipe
  // in run() ends when it is empty. With no pipe, run() looks every 10 ms instead.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  dbus_connection_add_filter(bus_, &InboxFilter::handle, this, nullptr);
  if (DBusMessage* match = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                        DBUS_INTERFACE_DBUS, "AddMatch")) {
    const char* rule = gone_rule;
    dbus_message_append_args(match, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID);
    dbus_message_set_no_reply(match, true);
    dbus_connection_send(bus_, match, nullptr);
    dbus_message_unref(match);
  }
  // Started last, since run() relies on the pipe and the filter from its first pass.
  thread_ = std::thread([this] { run(); });
}

Inbox::~Inbox() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake();
  // The thread is what runs keep(), so the filter and the queues may be taken down only once it
  // has ended.
  thread_.join();
  dbus_connection_remove_filter(bus_, &InboxFilter::handle, this);
  for (auto& [sender, w] : waiting_)
    for (const Call& c : w.calls) dbus_message_unref(c.message);
  for (const int fd : wake_)
    if (fd >= 0) close(fd);
}

void Inbox::wake() {
  const char byte = 1;
  if (wake_[1] >= 0 && write(wake_[1], &byte, 1) < 0) {
    // Full: the thread has a wake-up waiting already.
  }
}

// Reads while the bus has bytes, and dispatches every message it completes
// (the filter sorts the calls); sleeps on the socket and the wake pipe.
void Inbox::run() {
  int fd = -1;
  if (!dbus_connection_get_unix_fd(bus_, &fd)) return;
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    // Asked for only with something to send: a socket is writable most of the time, and poll()
    // would otherwise return at once, over and over.
    const short out = dbus_connection_has_messages_to_send(bus_) ? POLLOUT : 0;
    pollfd watch[2] = {{fd, static_cast<short>(POLLIN | out), 0}, {wake_[0], POLLIN, 0}};
    if (poll(watch, wake_[0] >= 0 ? 2 : 1, wake_[0] >= 0 ? -1 : 10) < 0 && errno != EINTR) return;
    if (watch[1].revents & POLLIN) {
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    if (!dbus_connection_read_write(bus_, 0)) return;  // the bus has gone
    // One read may complete several messages. They must all be dispatched before the next sleep,
    // because poll() does not report bytes already taken off the socket.
    while (dbus_connection_dispatch(bus_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
  }
}

bool Inbox::keep(DBusMessage* m) {
  if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                              DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
        !*after && *before)
      forget(before);
    return false;
  }
  const char* path = dbus_message_get_path(m);
  if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL || !path) return false;
  const std::string_view p = path;
  // The prefix must end where a path element ends: "/a/b" takes "/a/b" and "/a/b/c", but not
  // "/a/bc".
  if (p.substr(0, prefix_.size()) != prefix_ ||
      (p.size() > prefix_.size() && p[prefix_.size()] != '/'))
    return false;
  const char* from = dbus_message_get_sender(m);
  const std::string sender = from ? from : "";

  DBusMessageIter args;
  // A call with three int32 arguments counts as 256 + 3 * 8 = 280 bytes.
  const std::size_t bytes =
      call_overhead +
      (dbus_message_iter_init(m, &args) ? argument_bytes(&args, limits_.call_bytes) : 0);
  const char* why = nullptr;
  bool drop = false;  // the sender's waiting calls too
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto w = waiting_.find(sender);
    const std::size_t queued = w == waiting_.end() ? 0 : w->second.calls.size();
    if (refused_senders_.count(sender)) {
      why = "This client sent a call too large to answer";
    } else if (bytes > limits_.call_bytes + call_overhead) {
      refused_senders_.insert(sender);
      why = "A call too large to answer";
      drop = true;
    } else if (queued >= limits_.per_sender || bytes_ + bytes > limits_.total_bytes) {
      why = "Too many calls waiting: ask again";
    } else {
      // A sender stands in turns_ once, and just while it has calls waiting, so only its first
      // waiting call adds it.
      if (queued == 0) turns_.push_back(sender);
      Waiting& to = waiting_[sender];
      // The reference taken here keeps the message alive after the filter returns; take() passes
      // it on to its caller.
      to.calls.push_back({dbus_message_ref(m), bytes});
      to.bytes += bytes;
      bytes_ += bytes;
    }
  }
  if (why) {
    // Done after the block above has let go of the mutex, which forget() locks again.
    if (drop) forget(sender);
    refuse(m, why);
  }
  return true;
}

void Inbox::refuse(DBusMessage* m, const char* why) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++refused_;
  }
  if (dbus_message_get_no_reply(m)) return;
  if (DBusMessage* error = dbus_message_new_error(m, limits_exceeded, why)) {
    dbus_connection_send(bus_, error, nullptr);
    dbus_message_unref(error);
  }
}

void Inbox::forget(const std::string& sender) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto w = waiting_.find(sender);
  if (w == waiting_.end()) return;
  for (const Call& c : w->second.calls) dbus_message_unref(c.message);
  bytes_ -= w->second.bytes;
  waiting_.erase(w);
  for (auto t = turns_.begin(); t != turns_.end(); ++t)
    if (*t == sender) {
      turns_.erase(t);
      break;
    }
}

// With a1 and a2 waiting from one sender and b1 from another, the order is a1, b1, a2: a sender
// with calls left goes to the back of the line.
DBusMessage* Inbox::take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (turns_.empty()) return nullptr;
  const std::string sender = std::move(turns_.front());
  turns_.pop_front();
  const auto w = waiting_.find(sender);
  const Call c = w->second.calls.front();
  w->second.calls.pop_front();
  w->second.bytes -= c.bytes;
  bytes_ -= c.bytes;
  if (w->second.calls.empty())
    waiting_.erase(w);
  else
    turns_.push_back(sender);
  return c.message;
}

std::size_t Inbox::refused() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return refused_;
}

}  // namespace sdl::atspi
