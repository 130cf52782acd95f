// Fuzzes the session reader, which takes files from anywhere. Any bytes: it
// neither crashes nor accepts what breaks the format's rules; whatever it
// accepts it writes out as text that it reads back to the very same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/session.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rt::Session s;
  std::string error;
  if (!rt::parse_session(text, s, &error)) {
    CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  CHECK(s.display_w >= rt::session_display_min && s.display_w <= rt::session_display_max);
  CHECK(s.display_h >= rt::session_display_min && s.display_h <= rt::session_display_max);
  std::uint64_t last = 1;
  for (const rt::TimedEvent& t : s.events) {
    CHECK(t.frame >= last && t.frame <= s.end);
    last = t.frame;
    const rt::InputEvent& e = t.event;
    CHECK(e.device >= 0 && e.device < rt::session_device_limit);
    CHECK(std::isfinite(e.x) && std::fabs(e.x) <= rt::session_position_limit);
    CHECK(std::isfinite(e.y) && std::fabs(e.y) <= rt::session_position_limit);
  }
  for (const rt::Mark& m : s.marks) CHECK(m.frame >= 1 && m.frame <= s.end && !m.name.empty());

  const std::string written = rt::format_session(s);
  rt::Session again;
  CHECK(rt::parse_session(written, again, &error));
  CHECK(rt::format_session(again) == written);
  return 0;
}
