#include "runtime/check.h"

#include <cstdio>
#include <cstdlib>

namespace rt {

void check_failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace rt
