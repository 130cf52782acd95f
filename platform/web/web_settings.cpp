#include "platform/web/web_settings.h"

namespace web {

void WebSettings::provide(std::string_view bytes, int status) {
  text_.assign(bytes);
  aside_.clear();
  dirty_ = false;
  switch (status) {
    case 0:
      status_ = bytes.size() > rt::settings_size_limit ? Status::unusable : Status::ok;
      break;
    case 1:
      status_ = Status::missing;
      text_.clear();
      break;
    default:
      status_ = Status::unusable;
      break;
  }
}

rt::SettingsBytes WebSettings::load() {
  if (status_ != Status::ok) return {status_, {}};
  return {Status::ok, text_};
}

bool WebSettings::save(std::string_view bytes) {
  text_.assign(bytes);
  status_ = Status::ok;
  dirty_ = true;
  return true;
}

// Bytes are only ever moved, never dropped: with nothing to move (the host
// could not hand the unreadable bytes over), or an earlier set not yet taken
// by the host, the move fails and the caller saves nothing in their place.
bool WebSettings::set_aside() {
  if (status_ == Status::missing || text_.empty() || !aside_.empty()) return false;
  aside_.swap(text_);
  text_.clear();
  status_ = Status::missing;
  dirty_ = true;
  return true;
}

void WebSettings::clean() {
  dirty_ = false;
  aside_.clear();
}

}  // namespace web
