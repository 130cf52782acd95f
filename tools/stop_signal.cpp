/*
 * The handler just records the signal's number; a loop polls it through stop_signal() and ends
 * through stopped(), so the printing happens in ordinary code and not inside the handler.
 */
#include "tools/stop_signal.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace tools {
namespace {

// A type that a handler may write while the loop reads it; a later signal overwrites the number.
volatile std::sig_atomic_t asked = 0;

extern "C" void on_stop_signal(int signal) { asked = signal; }

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // A write the signal lands in finishes rather than failing halfway.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int stop_signal() { return asked; }

int stopped(const char* tool, unsigned long long frame) {
  const int signal = stop_signal();
  std::fprintf(stderr, "%s: stopped by %s at frame %llu\n", tool,
               signal == SIGINT ? "an interrupt (SIGINT)" : "SIGTERM", frame);
  return 128 + signal;
}

}  // namespace tools
