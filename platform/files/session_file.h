// Session files on disk, for the hosts and tools that have a file system:
// read whole (up to the size a session can have) and parsed, or written.
#pragma once
#include <string>

#include "runtime/session.h"

namespace files {

// False with a reason ("cannot read ...", "line 7: ...") when the file cannot
// be read or is not a session.
bool read_session(const std::string& path, rt::Session& out, std::string& error);
// False when the file cannot be written whole.
bool write_session(const std::string& path, const rt::Session& session);

}  // namespace files
