#include "search/word_forms.h"

#include <algorithm>
#include <array>

namespace search {

namespace {

// Roots whose forms change letters as well as endings, as stems: the first
// is taken to the second.
struct Root {
  std::string_view from, to;
};
constexpr Root roots[] = {
    {"flower", "flor"},  // flowery, flowers: FLORAL
};

bool vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

class Word {
 public:
  explicit Word(std::string_view w) : n_(w.size()) { std::copy(w.begin(), w.end(), b_.begin()); }
  std::string_view text() const { return {b_.data(), n_}; }
  // Ends with e, leaving three letters or more before it.
  bool ends(std::string_view e) const { return n_ >= e.size() + 3 && text().ends_with(e); }
  // Takes the ending e for put, where it ends with e.
  bool swap(std::string_view e, std::string_view put) {
    if (!ends(e)) return false;
    n_ -= e.size();
    for (char c : put) b_[n_++] = c;
    return true;
  }
  bool cut(std::string_view e) { return swap(e, {}); }
  char& at(std::size_t i) { return b_[i]; }
  std::size_t size() const { return n_; }
  void erase(std::size_t i) {
    std::copy(b_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              b_.begin() + static_cast<std::ptrdiff_t>(n_),
              b_.begin() + static_cast<std::ptrdiff_t>(i));
    --n_;
  }
  void pop() { --n_; }

 private:
  std::array<char, max_word> b_{};
  std::size_t n_;
};

}  // namespace

std::size_t word_form(std::string_view word, char* out, std::size_t cap) {
  if (word.size() < 4 || word.size() > max_word || cap < word.size()) {
    const std::size_t n = std::min(word.size(), cap);
    std::copy_n(word.begin(), n, out);
    return n;
  }
  Word w(word);
  // British spellings as American ones: flavour and flavor, caramelise(d)
  // and caramelize(d); not "sour" or "four".
  for (std::size_t i = 2; i + 2 < w.size(); ++i)
    if (w.at(i) == 'o' && w.at(i + 1) == 'u' && w.at(i + 2) == 'r' && !vowel(w.at(i - 1)))
      w.erase(i + 1);
  for (std::string_view e : {"isation", "ising", "ised", "ises", "ise"})
    if (w.ends(e)) {
      w.at(w.size() - e.size() + 1) = 'z';
      break;
    }
  // An ending of each kind, outermost first: fruitiness, nuttiness.
  if (!w.cut("iness")) w.cut("ness");
  if (!w.swap("ies", "y") && !w.swap("ied", "y") && !w.swap("sses", "ss") &&
      !w.swap("ches", "ch") && !w.swap("shes", "sh") && !w.swap("xes", "x") && w.ends("s") &&
      !w.ends("ss") && !w.ends("us") && !w.ends("is"))
    w.pop();
  if (!w.cut("ing")) w.cut("ed");
  if (!w.cut("like") && !w.cut("ish") && !w.cut("ey") && !w.cut("y")) w.cut("al");
  w.cut("e");
  // nutt as nut; not a double s or l, which end roots ("glass", "fill").
  const std::size_t n = w.size();
  if (n >= 4 && w.at(n - 1) == w.at(n - 2) && !vowel(w.at(n - 1)) && w.at(n - 1) != 's' &&
      w.at(n - 1) != 'l')
    w.pop();
  std::string_view stem = w.text();
  for (const Root& r : roots)
    if (stem == r.from) stem = r.to;
  std::copy(stem.begin(), stem.end(), out);
  return stem.size();
}

}  // namespace search
