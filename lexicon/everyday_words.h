// Everyday words a taster may reach for that point at attributes whose
// names do not contain them: "smoke" for SMOKY, "chocolate milk" for COCOA.
// A word that points at more than one attribute has a row for each, the
// nearest first ("apricot": PEACH, then CHERRY).
#pragma once
#include <span>
#include <string_view>

namespace lexicon {

struct EverydayWord {
  std::string_view words;  // lower case, plain letters and spaces
  std::string_view label;  // the attribute's label; one node has it
};

std::span<const EverydayWord> everyday_words();

}  // namespace lexicon
