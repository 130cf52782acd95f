// The forms of an English word taken back to one stem, so that "herbal"
// finds HERB-LIKE, "chocolatey" CHOCOLATE and "caramelised" CARAMELIZED:
// plurals, -y, -ey and -ish adjectives, -al, -ed and -ing, a final e,
// British and American spellings (-ise/-ize, -our/-or), and a few words of
// one root whose letters differ ("flower" and "floral"). Both the lexicon's
// words and the query's are taken to their stems, so a stem need not be a
// word; it only has to be the same for the forms of one word.
#pragma once
#include <cstddef>
#include <string_view>

namespace search {

// A stem is never longer than its word.
inline constexpr std::size_t max_word = 32;

// The stem of a folded word (lower case letters and digits, no space),
// written to out (cap bytes at least the word's size); returns its size.
// Words of fewer than four letters, and words longer than max_word, are
// their own stems.
std::size_t word_form(std::string_view word, char* out, std::size_t cap);

}  // namespace search
