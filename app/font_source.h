// Where each of the app's fonts comes from in the language on: which face,
// and which characters beyond printable ASCII it is made with. English uses
// the Inter faces of font_table; a language in Latin letters the same faces
// with its accented letters too; Chinese, Japanese and Korean their own
// Noto Sans CJK faces, cut down at build time to the language's characters.
#pragma once
#include <string>
#include <string_view>

#include "app/font_table.h"
#include "lexicon/language.h"

namespace app {

struct FontSource {
  const char* file;        // an embedded font file
  std::string_view only;   // just these characters, when not empty
  std::string_view extra;  // beyond printable ASCII
  std::string more;        // a face with the characters file lacks, when provided
};

// The embedded face a font has in a script: Noto Sans CJK's bold for the
// bold and semibold ones, its regular for the rest.
const char* face_for(const FontDef& def, lexicon::Script script, std::string_view code);

FontSource font_source(const FontDef& def);

}  // namespace app
