// An interrupt (Ctrl+C) or a SIGTERM asks a tool to stop: it sets a flag
// that the tool's frame loop looks at between frames, so the tool stops
// promptly with everything it has written whole.
#pragma once

namespace tools {

// Catches SIGINT and SIGTERM from now on. Call before anything else
// (SDL_Init) would take them.
void catch_stop_signals();

// The signal that asked the tool to stop, 0 while none has.
int stop_signal();

// Says on stderr that `tool` stopped at `frame`, asked by the signal, and
// returns the exit status a shell gives a program that signal ended
// (128 + its number).
int stopped(const char* tool, unsigned long long frame);

}  // namespace tools
