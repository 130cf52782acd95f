// The notice shown at every launch: where the lexicon comes from, and that
// the app collects nothing.
#pragma once
#include "notices/notice.h"

namespace notices {

class disclaimer : public notice {
 public:
  void on_create() override;
};

// The disclaimer's paragraph.
extern const std::string_view disclaimer_body;

}  // namespace notices
