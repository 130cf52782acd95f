/*
 * Each direction goes through one whole string: the file is gathered in full before parsing, and
 * the session is formatted before anything is written.
 */
#include "platform/files/session_file.h"

#include <fstream>

namespace files {

bool read_session(const std::string& path, rt::Session& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string text;
  char buf[65536];
  // The last block comes up short and fails the read, so gcount() rescues it: 70000 bytes arrive
  // as 65536, then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > rt::session_size_limit) {
      error = path + " is larger than a session can be (16 MiB)";
      return false;
    }
  }
  if (!rt::parse_session(text, out, &error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool write_session(const std::string& path, const rt::Session& session) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << rt::format_session(session);
  // Flushing first brings buffered write errors into the stream's state.
  return static_cast<bool>(out.flush());
}

}  // namespace files
