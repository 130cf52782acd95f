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
  bool has(std::size_t i) const { return (bits_[i / 64] >> (i % 64)) & 1; }
  bool empty() const {
    for (std::uint64_t b : bits_)
      if (b != 0) return false;
    return true;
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
  // Every node but the root, in the lexicon's order: in a language its names,
  // then the English names that differ from them.
  Texts names;
  Texts everyday;  // in the everyday words' order
  // Each of those as the table writes it, for the result to say.
  std::vector<std::string_view> everyday_as_written;
  // What a result it finds says of it, on its second line and aloud.
  std::vector<std::string> everyday_reason, everyday_spoken;
  // The stem of each that is one word, empty for the others: "figs" finds "fig".
  std::vector<std::string> everyday_stems;
  std::string_view everyday_words(std::size_t k) const { return everyday_as_written[k]; }
  NodeSet defined;  // the nodes with a definition
  // The nodes whose definition has a word that starts with start (which
  // holds no space); every defined node for an empty start.
  NodeSet defined_with_word(std::string_view start) const;

  struct Word {
    std::string text;
    NodeSet nodes;  // whose definitions use it
  };
  std::vector<Word> words;  // every definition's words, each once, sorted

  // Where a word stands in the nodes' texts.
  struct Places {
    NodeSet name, definition, path, everyday;
    void unite(const Places& o) {
      name.unite(o.name);
      definition.unite(o.definition);
      path.unite(o.path);
      everyday.unite(o.everyday);
    }
  };
  struct Term {
    std::string text;
    Places places;
    bool flavour = false;  // a word of a name, a path or an everyday word
  };
  // Every word of every node's texts (its name, its path's names, its
  // definition and its everyday words), each once, sorted; and their stems
  // (word_forms.h), each stem once, where any of its words stands.
  std::vector<Term> terms, forms;
  // Where the words that start with start stand (start holds no space), and
  // the words of the same stem; false if none does.
  bool places_of(std::string_view start, Places& out) const;
  // Each node's definition, its words in order.
  std::array<std::vector<std::string>, lexicon::node_count> definition_words;
  // The place of the first word of node's definition that starts with
  // start, counted in words; the number of its words if none does.
  std::size_t first_at(std::size_t node, std::string_view start) const;
  // The nearest word to start that some word's start is within `edits`
  // edits of (a letter put in, left out, changed, or two swapped); empty if
  // none is. Under six letters, only whole words of names, paths and
  // everyday words.
  std::string_view nearest(std::string_view start, int edits) const;
};

// How many everyday words the index holds at most, so that a search can mark
// them in place.
inline constexpr std::size_t max_everyday = 1024;

const Index& index();

}  // namespace search
