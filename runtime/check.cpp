#include "runtime/check.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace rt {

// "file:line: check failed: what", without printf: the browser's module
// would carry all of printf for this one line.
void check_failed(const char* what, const char* file, int line) {
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, line).ptr;
  std::fputs(file, stderr);
  std::fputc(':', stderr);
  std::fwrite(number, 1, static_cast<std::size_t>(end - number), stderr);
  std::fputs(": check failed: ", stderr);
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace rt
