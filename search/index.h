// The lexicon folded once into the shapes a keystroke's search reads fast:
// all the names in one run of text (one scan finds a query in every name),
// each definition's words sorted once with the definitions that use them (a
// word's start is a binary search), and the everyday words in one run too.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/content.h"

namespace search {

// A set of nodes, by their index in lexicon::nodes.
class NodeSet {
 public:
  void add(std::size_t i) { bits_[i / 64] |= std::uint64_t{1} << (i % 64); }
  void unite(const NodeSet& o) {
    for (std::size_t k = 0; k < words; ++k) bits_[k] |= o.bits_[k];
  }
  void intersect(const NodeSet& o) {
    for (std::size_t k = 0; k < words; ++k) bits_[k] &= o.bits_[k];
  }
  // Calls f(i) for each node in the set, in the lexicon's order.
  template <class F>
  void each(F f) const {
    for (std::size_t k = 0; k < words; ++k)
      for (std::uint64_t b = bits_[k]; b != 0; b &= b - 1)
        f(k * 64 + static_cast<std::size_t>(std::countr_zero(b)));
  }

 private:
  static constexpr std::size_t words = (lexicon::node_count + 63) / 64;
  std::array<std::uint64_t, words> bits_{};
};

// Folded texts one after another, each ended by a '|', which no folded
// query holds, so no occurrence runs from one text into the next.
class Texts {
 public:
  void add(std::size_t node, std::string_view folded);
  std::size_t size() const { return node_.size(); }
  std::size_t node(std::size_t k) const { return node_[k]; }
  std::string_view text(std::size_t k) const {
    return std::string_view(all_).substr(begin_[k], end_of(k) - begin_[k]);
  }
  // Calls f(k, at) for every place a non-empty q occurs, at its offset in
  // text k, texts in order and each text's places in order.
  template <class F>
  void each_occurrence(std::string_view q, F f) const {
    std::size_t k = 0;
    for (std::size_t at = all_.find(q); at != std::string::npos; at = all_.find(q, at + 1)) {
      while (end_of(k) < at) ++k;
      f(k, at - begin_[k]);
    }
  }

 private:
  std::size_t end_of(std::size_t k) const {
    return k + 1 < begin_.size() ? begin_[k + 1] - 1 : all_.size() - 1;
  }
  std::string all_;
  std::vector<std::size_t> begin_, node_;
};

struct Index {
  Texts names;      // every node but the root, in the lexicon's order
  Texts everyday;   // in the everyday words' order
  NodeSet defined;  // the nodes with a definition
  // The nodes whose definition has a word that starts with start (which
  // holds no space); every defined node for an empty start.
  NodeSet defined_with_word(std::string_view start) const;

  struct Word {
    std::string text;
    NodeSet nodes;  // whose definitions use it
  };
  std::vector<Word> words;  // every definition's words, each once, sorted
};

// How many everyday words the index holds at most, so that a search can mark
// them in place.
inline constexpr std::size_t max_everyday = 128;

const Index& index();

}  // namespace search
