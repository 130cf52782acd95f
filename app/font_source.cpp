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
  if (def.id == common::font_language) return {def.file, lexicon::language_names(), {}, {}};
  const lexicon::Language* l = lexicon::language();
  if (!l)
    return {def.file, def.names_only ? wheel::label_characters() : std::string_view{}, {}, {}};
  const lexicon::LanguageInfo& info = lexicon::languages[static_cast<std::size_t>(l->index)];
  const char* face = face_for(def, info.script, info.code);
  // The browser has Inter's ASCII built in and downloads a language's other
  // letters as a face of their own: Inter-Regular-es.otf.
  std::string more;
  if (info.script == lexicon::Script::latin) {
    const std::string_view f = face;
    more.assign(f.substr(0, f.rfind('.'))).append("-").append(info.code).append(".otf");
  }
  // Only the body's face draws every character; Inter's bold draws headers
  // and labels alone, the others labels, headers and what is typed.
  const std::string_view f = face;
  const std::string_view chars = f.find("Regular") != std::string_view::npos ? l->characters
                                 : f == "Inter-Bold.otf"                     ? l->header_characters
                                                                             : l->bold_characters;
  return {face, def.names_only ? std::string_view(l->label_characters) : std::string_view{}, chars,
          std::move(more)};
}

}  // namespace app
