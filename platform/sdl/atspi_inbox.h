// The calls readers send the app, read off the accessibility bus on a thread
// of their own as fast as the bus carries them, so that a frame never waits
// on the bus and a large message costs the frames nothing. Calls wait here,
// one queue per sender, and are taken in turn: a client that floods the app
// delays its own calls, not another reader's. A sender of a call too large
// for any question the app answers, or of more calls than may wait, is
// answered with an error at once; after a call too large, always.
#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

struct DBusConnection;
struct DBusMessage;

namespace sdl::atspi {

struct InboxLimits {
  std::size_t call_bytes = 64 * 1024;  // a call's arguments
  std::size_t per_sender = 256;        // calls waiting from one sender
  std::size_t total_bytes = 4 << 20;   // of every call waiting
};

class Inbox {
 public:
  // Keeps the method calls to paths under `prefix`; other messages get
  // libdbus's own handling. `bus` must stay open until the inbox is gone.
  Inbox(DBusConnection* bus, std::string prefix, InboxLimits limits = {});
  ~Inbox();
  Inbox(const Inbox&) = delete;
  Inbox& operator=(const Inbox&) = delete;

  // The next waiting call, from the next sender in turn (the caller unrefs
  // it); null when none waits.
  DBusMessage* take();
  // Wakes the reading thread to send what the app queued meanwhile.
  void wake();

  // What was refused, for the log and tests.
  std::size_t refused() const;

 private:
  friend struct InboxFilter;  // libdbus's way in to keep()
  bool keep(DBusMessage* m);  // false: not a call the inbox keeps
  void refuse(DBusMessage* m, const char* why);
  void forget(const std::string& sender);  // its waiting calls dropped
  void run();

  DBusConnection* bus_;
  const std::string prefix_;
  const InboxLimits limits_;
  int wake_[2] = {-1, -1};  // a pipe: stop, or something to send

  mutable std::mutex mutex_;
  struct Call {
    DBusMessage* message;
    std::size_t bytes;  // as counted against the limits
  };
  struct Waiting {
    std::deque<Call> calls;
    std::size_t bytes = 0;
  };
  std::unordered_map<std::string, Waiting> waiting_;
  std::deque<std::string> turns_;  // senders with calls waiting, next first
  std::unordered_set<std::string> refused_senders_;
  std::size_t bytes_ = 0, refused_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace sdl::atspi
