// The project's checks. FT_CHECK is always on: it guards rules whose breaking
// would corrupt the app's state (a nested frame, a timer that does not
// exist). FT_ASSERT guards the code's own assumptions and is on in checked
// builds (FT_CHECKS: the sanitizer and debug presets, which the tests run).
// A failed check says what and where on stderr and aborts.
#pragma once

namespace rt {
[[noreturn]] void check_failed(const char* what, const char* file, int line);
}  // namespace rt

#define FT_CHECK(cond, what) ((cond) ? (void)0 : ::rt::check_failed(what, __FILE__, __LINE__))

#if defined(FT_CHECKS) && FT_CHECKS
#define FT_ASSERT(cond, what) FT_CHECK(cond, what)
#else
#define FT_ASSERT(cond, what) ((void)sizeof((cond) ? 1 : 0))
#endif
