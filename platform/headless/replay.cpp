/*
 * Launches a platform from a session's recorded values, gives the game the session before the
 * first step, and chains each frame's draw list into one running hash.
 */
#include "platform/headless/replay.h"

namespace headless {

rt::MemorySettings Replay::settings_of(const rt::Session& s) {
  return s.settings ? rt::MemorySettings(*s.settings) : rt::MemorySettings();
}

// settings_ precedes platform_ in the class, so the launch can point at it.
Replay::Replay(const rt::Session& session, const rt::Assets& assets)
    : session_(session),
      settings_(settings_of(session)),
      platform_(Launch{session.display_w, session.display_h, session.seed, &assets, &settings_,
                       nullptr, session.reduced_motion, session.open}) {
  platform_.game().replay(session_);
}

bool Replay::step() {
  if (platform_.frames_run() >= session_.end || platform_.game().ended()) return false;
  platform_.step();
  hash_ = rt::hash_draw_list(hash_, platform_.draw_list());
  return true;
}

}  // namespace headless
