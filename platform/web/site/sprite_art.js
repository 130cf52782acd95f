// The sprites' own art, as SVG text bundled into the page's script, for the
// page to rasterise at the screen's own pixels: by the names the core gives
// its sprites, each sprite's frames in order. The wheel's art comes apart.
import button from '../../../assets/sprites/spr_button.svg';
import arrowBranch from '../../../assets/sprites/spr_button_arrow_0.svg';
import arrowLeaf from '../../../assets/sprites/spr_button_arrow_1.svg';
import buttonMask from '../../../assets/sprites/spr_button_mask.svg';
import search from '../../../assets/sprites/spr_button_search.svg';
import toClassic from '../../../assets/sprites/spr_button_toggle_to_classic.svg';
import toNew from '../../../assets/sprites/spr_button_toggle_to_new.svg';
import textbox from '../../../assets/sprites/spr_textbox.svg';

export const spriteArt = {
  button: [button],
  button_mask: [buttonMask],
  button_arrow: [arrowBranch, arrowLeaf],
  textbox: [textbox],
  button_toggle_to_classic: [toClassic],
  button_toggle_to_new: [toNew],
  button_search: [search],
};
