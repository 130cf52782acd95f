// The settings text as the browser keeps it: the host hands over what it has
// stored before the launch, and takes back every save, and any bytes set
// aside, to store them itself.
#pragma once
#include <string>
#include <string_view>

#include "runtime/settings.h"

namespace web {

class WebSettings : public rt::SettingsStore {
 public:
  // What the host has kept: status 0 a text, 1 nothing, 2 something it could
  // not read (bytes may still hold it). Any other status counts as 2, and so
  // does a text over the size limit.
  void provide(std::string_view bytes, int status);

  rt::SettingsBytes load() override;
  bool save(std::string_view bytes) override;
  bool set_aside() override;

  // Something changed since the host last stored it.
  bool dirty() const { return dirty_; }
  // The text to store; empty after bytes were set aside and nothing saved.
  const std::string& text() const { return text_; }
  // Bytes set aside, to be stored under another name; empty: none.
  const std::string& aside() const { return aside_; }
  // The host has stored the text and the bytes set aside.
  void clean();

 private:
  using Status = rt::SettingsBytes::Status;
  Status status_ = Status::missing;
  std::string text_;  // the text kept, or the unreadable bytes
  std::string aside_;
  bool dirty_ = false;
};

}  // namespace web
