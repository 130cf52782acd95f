#include "app/font_source.h"

#include <cstring>

#include "wheel/wheel_labels.h"

namespace app {

const char* face_for(const FontDef& def, lexicon::Script script, std::string_view code) {
  if (script == lexicon::Script::latin) return def.file;
  const bool bold = std::strstr(def.file, "Bold") != nullptr;
  // Named as assets/CMakeLists.txt names the cut faces.
  if (code == "ja") return bold ? "NotoSansCJK-Bold-ja.otf" : "NotoSansCJK-Regular-ja.otf";
  if (code == "ko") return bold ? "NotoSansCJK-Bold-ko.otf" : "NotoSansCJK-Regular-ko.otf";
  return bold ? "NotoSansCJK-Bold-zh-Hans.otf" : "NotoSansCJK-Regular-zh-Hans.otf";
}

FontSource font_source(const FontDef& def) {
  if (def.id == common::font_language) return {def.file, lexicon::language_names(), {}};
  const lexicon::Language* l = lexicon::language();
  if (!l) return {def.file, def.names_only ? wheel::label_characters() : std::string_view{}, {}};
  const lexicon::LanguageInfo& info = lexicon::languages[static_cast<std::size_t>(l->index)];
  return {face_for(def, info.script, info.code),
          def.names_only ? std::string_view(l->label_characters) : std::string_view{},
          l->characters};
}

}  // namespace app
