// The card the lists' tab opens when the wheel's image could not be loaded:
// it says so and that a reload tries again; it closes as the start-up
// notices do, and the lists carry on.
#pragma once
#include "notices/notice.h"

namespace wheel {

class wheel_unavailable : public notices::notice {
 public:
  void on_create() override;
};

extern const std::string_view wheel_unavailable_body;

// Whether the wheel's image was loaded: without it the wheel scene is out of reach.
bool wheel_available(const rt::World& world);

}  // namespace wheel
