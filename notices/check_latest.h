// The release-notes check: the settings file's release marker decides whether
// this release's notes are due, and records that they have been scheduled.
#pragma once
#include "runtime/world.h"

namespace notices {

// This release's number, as the marker stores it.
inline constexpr double release_number = 120;

// Creates the release notes at the scene's centre unless the marker is
// release_number, and then writes release_number.
void check_latest(rt::World& world);

}  // namespace notices
