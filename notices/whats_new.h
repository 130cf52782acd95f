// The notice shown on the first launch of this release: what it brings.
#pragma once
#include "notices/notice.h"

namespace notices {

class whats_new : public notice {
 public:
  void on_create() override;
};

extern const std::string_view whats_new_body;

}  // namespace notices
