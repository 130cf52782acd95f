#include "wheel/button_toggle_to_classic.h"

#include "app/assets.h"

namespace wheel {

button_toggle_to_classic::button_toggle_to_classic()
    : toggle_button({app::spr_button_toggle_to_classic, -1, true, "rm_main_classic"}) {}

}  // namespace wheel
