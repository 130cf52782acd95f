/*
 * Plays the screen reader's side of AT-SPI for tests, over a D-Bus daemon of their own. Bus::start
 * launches the daemon and learns its address, which start_registry and a Reader then connect to. A
 * Reader sends a request and alternates pump_, which lets the app run, with reading the bus until
 * the answer is there. Answers are unpacked by small functions handed to first, which also
 * releases the message. Signals that arrive during any of this reading are gathered in events_ by
 * on_message, and await searches them there.
 */
#include "atspi_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

// POSIX leaves it to the program to declare environ; spawn copies the inherited environment from
// it.
extern char** environ;

namespace reader {

namespace {

// As the desktop's accessibility bus is configured, less its service
// files: nothing on it starts by itself, so every test says what runs. Its
// limits are as high as the desktop's, so a call of a gigabyte gets through.
constexpr const char* bus_config = R"(<busconfig>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_replies_per_connection">50000</limit>
</busconfig>
)";

// Starts a program with stdout into `out` (if not null) and its own
// environment changes; -1 on failure.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env_set,
            int out_fd) {
  // Inherited variables are kept unless env_set names them. Names are compared up to and including
  // the '=', so "A=1" replaces "A=2" but not "AB=2"; every entry of env_set therefore needs an
  // '='.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    bool replaced = false;
    for (const std::string& s : env_set)
      if (v.substr(0, s.find('=') + 1) == std::string_view(s).substr(0, s.find('=') + 1))
        replaced = true;
    if (!replaced) env.emplace_back(v);
  }
  for (const std::string& s : env_set)
    if (s.back() != '=') env.push_back(s);  // "NAME=" unsets it
  // These arrays only point into the strings of argv and env, so env must be complete by now:
  // growing it later could move its strings. posix_spawn needs a null pointer at the end of both.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so argv[0] must already be a path, as find_program and
  // find_registry give. It returns an error number, and zero means the child was started.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t& pid) {
  // The guard matters to kill, for which zero and negative numbers mean whole groups of processes.
  // Setting pid to -1 at the end makes a second stop do nothing, and waitpid keeps the child from
  // staying behind as a zombie.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A reference out of a "(so)" at the iterator.
Ref read_ref(DBusMessageIter* it) {
  // Anything but a struct gives an empty Ref. The strings are copied because libdbus hands out
  // pointers into the message, which is released soon after; the caller's iterator is not moved
  // on.
  Ref r;
  if (dbus_message_iter_get_arg_type(it) != DBUS_TYPE_STRUCT) return r;
  DBusMessageIter s;
  dbus_message_iter_recurse(it, &s);
  const char* v = nullptr;
  dbus_message_iter_get_basic(&s, &v);
  r.bus = v;
  dbus_message_iter_next(&s);
  dbus_message_iter_get_basic(&s, &v);
  r.path = v;
  return r;
}

void append_int(DBusMessageIter* it, std::int32_t v) {
  dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v);
}
void append_uint(DBusMessageIter* it, std::uint32_t v) {
  dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &v);
}
// For a string libdbus wants the address of the char pointer, not the pointer itself, and copies
// the text into the message.
void append_string(DBusMessageIter* it, const char* s) {
  dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &s);
}

constexpr const char* accessible = "org.a11y.atspi.Accessible";

}  // namespace

std::string find_program(const std::string& name) {
  // A name with a slash is taken as a path and not looked up in PATH. Either way an empty string
  // means there is nothing to run.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    // With "/usr/bin:/bin" the colon is at 8, so 9 characters go and "/bin" is left; there no
    // colon is found, substr takes the rest and the loop ends.
    const std::size_t colon = dirs.find(':');
    const std::string file = std::string(dirs.substr(0, colon)) + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return file;
    dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
  }
  return {};
}

std::string find_registry() {
  for (const char* p :
       {"/usr/libexec/at-spi2-registryd", "/usr/lib/at-spi2-core/at-spi2-registryd"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

Bus::~Bus() {
  // The registry is a client of the daemon, so it is stopped first; the folder with the daemon's
  // configuration goes last.
  stop(registry_);
  stop(daemon_);
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool Bus::start(std::string& error) {
  const std::string daemon = find_program("dbus-daemon");
  if (daemon.empty()) return error = "dbus-daemon is not installed", false;
  char pattern[] = "/tmp/ft-bus-XXXXXX";
  if (!mkdtemp(pattern)) return error = "no temporary folder", false;
  dir_ = pattern;
  const std::string config = dir_ + "/bus.conf";
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // the daemon reads it.
  std::ofstream(config) << bus_config;
  int fds[2];
  if (pipe(fds) != 0) return error = "no pipe", false;
  // Without forking, the daemon keeps the process id spawn returns, which stop needs. Its address
  // goes to stdout, here the pipe's writing end.
  daemon_ = spawn({daemon, "--config-file=" + config, "--nofork", "--print-address=1"}, {}, fds[1]);
  // With this copy closed, the daemon holds the only writing end: if it dies early, read reports
  // the end at once instead of poll waiting out its time.
  close(fds[1]);
  // It prints its address once it listens.
  std::string line;
  // Each character may take up to ten seconds. If the daemon did not start, the loop is skipped
  // and the empty line is reported below.
  pollfd p{fds[0], POLLIN, 0};
  char ch = 0;
  while (daemon_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &ch, 1) == 1 && ch != '\n')
    line.push_back(ch);
  close(fds[0]);
  if (line.empty()) return error = "dbus-daemon printed no address", false;
  address_ = line;
  return true;
}

bool Bus::start_registry(std::string& error) {
  const std::string registry = find_registry();
  if (registry.empty())
    return error = "at-spi2-registryd is not installed (tools/deps.sh native brings it)", false;
  // Its greeting on stdout is of no use here.
  const int quiet = open("/dev/null", O_WRONLY);
  // Needs the address that start has read. The empty DBUS_SESSION_BUS_ADDRESS unsets the variable,
  // so the registry does not inherit the desktop's session bus.
  registry_ =
      spawn({registry}, {"AT_SPI_BUS_ADDRESS=" + address_, "DBUS_SESSION_BUS_ADDRESS="}, quiet);
  if (quiet >= 0) close(quiet);
  if (registry_ <= 0) return error = "at-spi2-registryd did not start", false;
  DBusError err;
  dbus_error_init(&err);
  // libdbus lets only private connections be closed, and this one serves just for the wait below.
  DBusConnection* c = dbus_connection_open_private(address_.c_str(), &err);
  bool owned = c && dbus_bus_register(c, &err);
  // Up to 500 looks, 10 ms apart, about five seconds. Finding the name breaks out with owned still
  // true; only the last round, i = 499, turns it false.
  for (int i = 0; owned && i < 500; ++i) {
    if (dbus_bus_name_has_owner(c, "org.a11y.atspi.Registry", &err)) break;
    usleep(10000);
    owned = i < 499;
  }
  dbus_error_free(&err);
  if (c) {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
  if (!owned) error = "the registry never took its name";
  return owned;
}

SilentBus::SilentBus() {
  char pattern[] = "/tmp/ft-silent-XXXXXX";
  if (!mkdtemp(pattern)) return;
  path_ = std::string(pattern) + "/bus";
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // copy writes no terminating zero; the zeroed struct and the byte held back supply it.
  path_.copy(a.sun_path, sizeof a.sun_path - 1);
  fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
  // Nothing is accepted here: the system completes connections up to the backlog, so a client
  // connects and then hears nothing.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0)
    ADD_FAILURE() << "no listening socket at " << path_;
}

SilentBus::~SilentBus() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
}

Reader::Reader(const std::string& address, std::function<void()> pump) : pump_(std::move(pump)) {
  DBusError err;
  dbus_error_init(&err);
  c_ = dbus_connection_open_private(address.c_str(), &err);
  // Registering gives the connection its name on the bus, without which the daemon passes on no
  // calls. If it fails, c_ stays null and the destructor has nothing to undo.
  if (c_ && !dbus_bus_register(c_, &err)) {
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
    c_ = nullptr;
  }
  dbus_error_free(&err);
  if (!c_) return;
  // Keeps libdbus from ending the test process when the bus goes away.
  dbus_connection_set_exit_on_disconnect(c_, false);
  // The daemon delivers broadcast signals only to those who ask for them. With no error argument
  // dbus_bus_add_match does not wait for an answer, so the flush below sends the rules off.
  for (const char* iface :
       {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Focus", "org.a11y.atspi.Event.Window"})
    dbus_bus_add_match(c_, (std::string("type='signal',interface='") + iface + "'").c_str(),
                       nullptr);
  // The filter holds this object's address, so the Reader must stay where it is; the destructor
  // removes it with the same pair.
  dbus_connection_add_filter(c_, &Reader::on_message, this, nullptr);
  dbus_connection_flush(c_);
}

Reader::~Reader() {
  if (!c_) return;
  dbus_connection_remove_filter(c_, &Reader::on_message, this);
  dbus_connection_close(c_);
  dbus_connection_unref(c_);
}

DBusHandlerResult Reader::on_message(DBusConnection*, DBusMessage* m, void* self) {
  if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_SIGNAL)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char* iface = dbus_message_get_interface(m);
  // The prefix "org.a11y.atspi.Event." is 21 characters long. Other messages are passed on, so
  // that libdbus can still handle them.
  if (!iface || std::string_view(iface).substr(0, 21) != "org.a11y.atspi.Event.")
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  Event e{dbus_message_get_path(m), iface, dbus_message_get_member(m), {}, 0, {}};
  DBusMessageIter it, v;
  const char* s = nullptr;
  if (dbus_message_iter_init(m, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
    dbus_message_iter_get_basic(&it, &s);
    e.detail = s;
    dbus_message_iter_next(&it);
    if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_INT32)
      dbus_message_iter_get_basic(&it, &e.detail1);
    // The arguments are a string, two integers and a variant: the first step leaves detail1, the
    // second skips the other integer. A variant holding something other than a string leaves text
    // empty.
    dbus_message_iter_next(&it);
    dbus_message_iter_next(&it);
    if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
      dbus_message_iter_recurse(&it, &v);
      if (dbus_message_iter_get_arg_type(&v) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&v, &s);
        e.text = s;
      }
    }
  }
  static_cast<Reader*>(self)->events_.push_back(std::move(e));
  return DBUS_HANDLER_RESULT_HANDLED;
}

DBusMessage* Reader::call(const Ref& to, const char* iface, const char* member,
                          const std::function<void(DBusMessageIter*)>& args, std::string* error) {
  // The caller owns the reply returned. An error reply gives null, its name going to error if
  // given and otherwise failing the test; no reply at all fails the test either way.
  DBusMessage* m = dbus_message_new_method_call(to.bus.c_str(), to.path.c_str(), iface, member);
  if (args) {
    DBusMessageIter it;
    dbus_message_iter_init_append(m, &it);
    args(&it);
  }
  DBusPendingCall* pending = nullptr;
  // No timeout of libdbus's own: the loop below sets the limit, 300 rounds of one pump_ and up to
  // 20 ms of waiting. A blocking call would keep pump_ from running.
  dbus_connection_send_with_reply(c_, m, &pending, DBUS_TIMEOUT_INFINITE);
  dbus_message_unref(m);
  dbus_connection_flush(c_);
  // The app reads the bus after each frame; a frame or two answers.
  for (int frame = 0; frame < 300 && !dbus_pending_call_get_completed(pending); ++frame) {
    pump_();
    read(20);
  }
  DBusMessage* reply =
      dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending) : nullptr;
  if (!reply) dbus_pending_call_cancel(pending);
  dbus_pending_call_unref(pending);
  if (!reply) {
    ADD_FAILURE() << member << " on " << to.path << " was never answered";
    return nullptr;
  }
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
    if (error)
      *error = dbus_message_get_error_name(reply);
    else
      ADD_FAILURE() << member << " on " << to.path << ": " << dbus_message_get_error_name(reply);
    dbus_message_unref(reply);
    return nullptr;
  }
  return reply;
}

namespace {
// The first argument of an answer, read by `read`, which then unrefs it.
template <typename T, typename Read>
T first(DBusMessage* reply, Read read) {
  // A null reply gives an empty or zero T. The message is released before returning, so read must
  // hand back copies, never pointers into it.
  T out{};
  DBusMessageIter it;
  if (reply && dbus_message_iter_init(reply, &it)) out = read(&it);
  if (reply) dbus_message_unref(reply);
  return out;
}
template <typename T>
T basic(DBusMessageIter* it) {
  // T must match the type on the wire: a string comes as const char*, and a boolean as the 32-bit
  // dbus_bool_t, not bool.
  T v{};
  dbus_message_iter_get_basic(it, &v);
  return v;
}
// A property's value, out of its variant.
DBusMessageIter* value(DBusMessageIter* it, DBusMessageIter* inner) {
  dbus_message_iter_recurse(it, inner);
  return inner;
}
}  // namespace

std::string Reader::name(const Ref& r) {
  DBusMessage* reply = call(r, DBUS_INTERFACE_PROPERTIES, "Get", [](DBusMessageIter* it) {
    append_string(it, accessible);
    append_string(it, "Name");
  });
  return first<std::string>(reply, [](DBusMessageIter* it) {
    DBusMessageIter v;
    return std::string(basic<const char*>(value(it, &v)));
  });
}

std::uint32_t Reader::role(const Ref& r) {
  return first<std::uint32_t>(call(r, accessible, "GetRole"), basic<std::uint32_t>);
}

std::string Reader::role_error(const Ref& r) {
  std::string error;
  // An error given by name is what the caller wants here, so it does not fail the test; an
  // answered call returns an empty string.
  DBusMessage* reply = call(r, accessible, "GetRole", {}, &error);
  if (reply) dbus_message_unref(reply);
  return error;
}

std::vector<Ref> Reader::children(const Ref& r) {
  return first<std::vector<Ref>>(call(r, accessible, "GetChildren"), [](DBusMessageIter* it) {
    std::vector<Ref> out;
    DBusMessageIter a;
    dbus_message_iter_recurse(it, &a);
    for (; dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&a))
      out.push_back(read_ref(&a));
    return out;
  });
}

Ref Reader::parent(const Ref& r) {
  DBusMessage* reply = call(r, DBUS_INTERFACE_PROPERTIES, "Get", [](DBusMessageIter* it) {
    append_string(it, accessible);
    append_string(it, "Parent");
  });
  return first<Ref>(reply, [](DBusMessageIter* it) {
    DBusMessageIter v;
    return read_ref(value(it, &v));
  });
}

int Reader::index_in_parent(const Ref& r) {
  return first<std::int32_t>(call(r, accessible, "GetIndexInParent"), basic<std::int32_t>);
}

std::set<std::uint32_t> Reader::states(const Ref& r) {
  return first<std::set<std::uint32_t>>(call(r, accessible, "GetState"), [](DBusMessageIter* it) {
    std::set<std::uint32_t> out;
    DBusMessageIter a;
    dbus_message_iter_recurse(it, &a);
    // The states come as 32-bit words, lowest first, and each set bit is one state's number: bit 3
    // of the second word is 1 * 32 + 3 = 35.
    for (std::uint32_t word = 0; dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_UINT32;
         dbus_message_iter_next(&a), ++word) {
      const std::uint32_t bits = basic<std::uint32_t>(&a);
      for (std::uint32_t b = 0; b < 32; ++b)
        if (bits & (1u << b)) out.insert(word * 32 + b);
    }
    return out;
  });
}

std::vector<std::string> Reader::interfaces(const Ref& r) {
  return first<std::vector<std::string>>(
      call(r, accessible, "GetInterfaces"), [](DBusMessageIter* it) {
        std::vector<std::string> out;
        DBusMessageIter a;
        dbus_message_iter_recurse(it, &a);
        for (; dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRING; dbus_message_iter_next(&a))
          out.emplace_back(basic<const char*>(&a));
        return out;
      });
}

Reader::Box Reader::extents(const Ref& r, std::uint32_t coords) {
  DBusMessage* reply = call(r, "org.a11y.atspi.Component", "GetExtents",
                            [&](DBusMessageIter* it) { append_uint(it, coords); });
  return first<Box>(reply, [](DBusMessageIter* it) {
    DBusMessageIter s;
    dbus_message_iter_recurse(it, &s);
    int v[4] = {};
    for (int& x : v) {
      x = basic<std::int32_t>(&s);
      dbus_message_iter_next(&s);
    }
    return Box{v[0], v[1], v[2], v[3]};
  });
}

bool Reader::do_action(const Ref& r, int index) {
  DBusMessage* reply = call(r, "org.a11y.atspi.Action", "DoAction",
                            [&](DBusMessageIter* it) { append_int(it, index); });
  return first<dbus_bool_t>(reply, basic<dbus_bool_t>);
}

bool Reader::grab_focus(const Ref& r) {
  return first<dbus_bool_t>(call(r, "org.a11y.atspi.Component", "GrabFocus"), basic<dbus_bool_t>);
}

std::string Reader::owner(const std::string& name) {
  DBusMessage* reply =
      call({DBUS_SERVICE_DBUS, DBUS_PATH_DBUS}, DBUS_INTERFACE_DBUS, "GetNameOwner",
           [&](DBusMessageIter* it) { append_string(it, name.c_str()); });
  return first<std::string>(
      reply, [](DBusMessageIter* it) { return std::string(basic<const char*>(it)); });
}

void Reader::read(int wait_ms) {
  // This waits for traffic but dispatches at most one message; the loop then empties what is
  // already queued, so on_message sees it all before returning.
  dbus_connection_read_write_dispatch(c_, wait_ms);
  while (dbus_connection_dispatch(c_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
}

bool Reader::await(const std::function<bool(const Event&)>& wanted, int frames) {
  // Events gathered before the call count too, so an older one can satisfy wanted. With frames at
  // 0 only those are looked at. An index is kept because reading appends to events_ and may move
  // its storage.
  for (std::size_t seen = 0;; --frames) {
    for (; seen < events_.size(); ++seen)
      if (wanted(events_[seen])) return true;
    if (frames <= 0) return false;
    pump_();
    read(20);
  }
}

}  // namespace reader
