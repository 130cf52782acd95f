// Finding attributes by name as the user types: the lexicon's names first
// (the whole name, then its start, then the start of one of its words, then
// anywhere in it), then the words of the definitions, then everyday words
// that point at attributes, then nodes that hold every word of the query
// somewhere in their texts, or other forms of those words ("herbal" finds
// HERB-LIKE). Case and accents are ignored, and a word found nowhere is
// corrected. Each keystroke's search runs over tables folded once, and
// allocates nothing.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "lexicon/content.h"

namespace search {

enum class Match : unsigned char {
  name,
  name_start,
  word_start,
  within_name,
  name_form,  // each word of the query, or another form of it, in its name
  definition,
  everyday,
  words,  // each word of the query, or another form of it, somewhere in its texts
};

struct Result {
  const lexicon::Node* node = nullptr;
  Match match = Match::name;
  // For an everyday word's result, the words it was found by ("apricot"),
  // what its second line says ("like apricot") and what a reader hears
  // ("PEACH \u2014 like apricot"); empty for the others.
  std::string_view everyday = {}, reason = {}, spoken = {};
};

inline constexpr std::size_t max_results = 40;
inline constexpr std::size_t max_query = 64;  // bytes of a query, as typed

// Lower case, accents dropped (é is e, ß is ss), anything but letters and
// digits a space, runs of spaces one, none at either end. Writes at most cap
// bytes to out and returns how many.
std::size_t fold(std::string_view text, char* out, std::size_t cap);

// Text as the app's fonts can draw it: printable ASCII as it is, accented
// letters as their plain ones, anything else '?'. Returns the bytes written.
std::size_t plain_text(std::string_view utf8, char* out, std::size_t cap);

// A node's path below the root, "FRUITY ~ CITRUS FRUIT" for LEMON (empty for
// a category), and what a reader says of it as a result, "LEMON — FRUITY ~
// CITRUS FRUIT".
std::string_view path_of(const lexicon::Node& node);
std::string_view spoken_of(const lexicon::Node& node);

// A query as the search took it once it had corrected a word it found
// nowhere: "vanila" is taken as "vanilla". Folded.
struct Correction {
  std::array<char, max_query> text{};
  std::size_t size = 0;
  std::string_view view() const { return {text.data(), size}; }
};

// The nodes the query finds, best first and, within a kind of match, in the
// lists' order; each node once. Returns how many were written to out. A
// query that finds nothing in which a word of four letters or more starts
// no word of the lexicon is tried again with that word corrected (one edit,
// or two for eight letters or more); what it found then is written, and the
// corrected query to corrected (its size 0 when nothing was corrected).
std::size_t find(std::string_view query, std::span<Result> out, Correction* corrected = nullptr);

}  // namespace search
