// Finding attributes by name as the user types: the lexicon's names first
// (the whole name, then its start, then the start of one of its words, then
// anywhere in it), then the words of the definitions, then everyday words
// that point at attributes. Case and accents are ignored. Each keystroke's
// search runs over tables folded once, and allocates nothing.
#pragma once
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
  definition,
  everyday
};

struct Result {
  const lexicon::Node* node = nullptr;
  Match match = Match::name;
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

// The nodes the query finds, best first and, within a kind of match, in the
// lists' order; each node once. Returns how many were written to out.
std::size_t find(std::string_view query, std::span<Result> out);

}  // namespace search
