// The settings text: which bytes count as text, what the reader finds, what
// the writer changes (and that it changes nothing else), and the settings
// over a store in memory, including stores that hold junk or cannot save.
#include "runtime/ini.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/memory_settings.h"
#include "runtime/settings.h"

namespace {

using namespace std::string_literals;

// The default handed to the Settings reads below. The texts those tests store hold other numbers,
// so a result of -1 means the default was used. The exception is the value -1 in the last test,
// where only the comparison of the text shows that it was stored.
constexpr double fallback = -1;

// The value goes in verbatim, with no quotes or trimming, so a malformed one reaches the reader
// unchanged: an empty value gives the line "number=".
std::string marker_text(std::string_view value) {
  return "[version]\nnumber=" + std::string(value) + "\n";
}

// An empty result means that no usable number was found, which keeps that apart from a stored
// number. Settings::read_number gives its caller's default instead.
std::optional<double> marker(std::string_view text) {
  return rt::ini_read_number(text, "version", "number");
}

// The size limit is inclusive: exactly settings_size_limit bytes still count as text, one more
// does not. Bytes above 0x7F need not be valid UTF-8, as the lone \xE9 shows.
TEST(IniText, AcceptsEditorTextAndRejectsBinaryOrOversizeBytes) {
  struct Case {
    std::string bytes;
    bool text;
  };
  // The s suffix takes the length from the literal, so NUL bytes stay in the string. Without it
  // "\0\0\0\0" would become an empty string, which is text, and the case would test nothing about
  // NULs.
  const Case cases[] = {
      {"", true},
      {"[version]\nnumber=120\n", true},
      {"[version]\r\nnumber=120\r\n", true},
      {"\t[version]\t\n; caf\xC3\xA9 cr\xC3\xA8me\n", true},
      {"\xEF\xBB\xBF[version]\n", true},
      {"; Latin-1 caf\xE9\n", true},
      {std::string(rt::settings_size_limit, 'a'), true},
      {std::string(rt::settings_size_limit + 1, 'a'), false},
      {"[version]\nnumber=120\n\0"s, false},
      {"\0\0\0\0"s, false},
      {"a\x1b[31m\n", false},
      {"a\rb\n", false},  // a carriage return outside a CRLF
      {"a=1\r", false},
      {"a=1\x7F\n", false},
      {"\x0C\n", false},
  };
  // Only the first 40 bytes are printed, as two of the cases are as long as the size limit or
  // longer.
  for (const Case& c : cases)
    EXPECT_EQ(rt::ini_is_text(c.bytes), c.text) << testing::PrintToString(c.bytes.substr(0, 40));
}

// Names match by exact case, and the search never moves on to a later duplicate: when the first
// [version] lacks the key, a second [version] that has it is not consulted.
TEST(IniRead, FindsTheFirstKeyOfTheFirstSectionOfThatName) {
  struct Case {
    std::string text;
    std::optional<double> number;
  };
  // In the case that gives 4, the reader has to pass a commented-out header, two commented-out
  // keys, a blank line, a line without an equals sign and a line with an empty key before it
  // reaches number=4.
  const Case cases[] = {
      {"[version]\nnumber=120\n", 120},
      {"[version]\nnumber=0\n", 0},
      {"[display]\nscale=2\n[version]\nnumber=110\n", 110},
      {"[version]\nnumber=\"120.000000\"\n", 120},
      {"  [  version  ]  \n \t number \t=\t 120 \t\n", 120},
      {"[version]\r\nnumber=120\r\n", 120},
      {"[version]\nnumber=120", 120},
      {"\xEF\xBB\xBF[version]\nnumber=7\n", 7},
      {"; [version]\n# number=1\n[version]\n;number=2\n\nnoise\n=3\nnumber=4\n", 4},
      {"[version]\nnumber=1\nnumber=2\n", 1},
      {"[version]\nnumber=oops\nnumber=2\n", std::nullopt},  // the first one counts
      {"", std::nullopt},
      {"[display]\nnumber=120\n", std::nullopt},
      {"[version]\nother=1\n[display]\nnumber=120\n", std::nullopt},
      {"number=120\n[version]\n", std::nullopt},
      {"[version]\nother=1\n[version]\nnumber=120\n", std::nullopt},
      {"[Version]\nnumber=120\n", std::nullopt},
      {"[version]\nNumber=120\n", std::nullopt},
      {"[version] ; note\nnumber=120\n", std::nullopt},  // not a header
      {"[version\nnumber=120\n", std::nullopt},
      {"[version]\nnumber=120\0\n"s, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(marker(c.text), c.number) << testing::PrintToString(c.text);
}

// The whole value must be a number, apart from one matching pair of quotes around it. Blanks
// outside the quotes are trimmed by the reader, but a blank inside them makes the value invalid.
TEST(IniRead, ValuesMustBeCompleteFiniteNumbers) {
  struct Case {
    const char* value;
    std::optional<double> number;
  };
  // The results are compared exactly, so 0.1 must give the same double as the literal in the code.
  // Values out of range are refused, not rounded: 1e400 does not become infinity, nor 1e-400 zero.
  const Case cases[] = {
      {"-1", -1},
      {"+5", 5},
      {"0.5", 0.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"1e+20", 1e20},
      {"\"-1.5e2\"", -150},
      {"0.1", 0.1},
      {"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"120", std::nullopt},
      {"\" 120\"", std::nullopt},
      {"12abc", std::nullopt},
      {"12 34", std::nullopt},
      {"1,5", std::nullopt},
      {"120 ; comment", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"+-1", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(marker(marker_text(c.value)), c.number) << "value " << c.value;
}

TEST(IniWrite, ChangesOnlyTheValueOrAddsOneLineOrOneSection) {
  struct Case {
    std::string text, written;
  };
  // Added lines take the line ending the text already uses, and a last line without an ending gets
  // one first: "[display]\r\nw=1" gains \r\n after w=1 before the new section. When a value is
  // replaced, its quotes go with it but the blanks around it stay. Of two equal keys the first
  // changes, because that is the one the reader uses.
  const Case cases[] = {
      // The key is there: only its value changes.
      {"[version]\nnumber=110\n", "[version]\nnumber=120\n"},
      {"[version]\n Number = 1\n number  =  110  \n",
       "[version]\n Number = 1\n number  =  120  \n"},
      {"[version]\nnumber=\"110.000000\"\n", "[version]\nnumber=120\n"},
      {"[version]\nnumber=oops\n", "[version]\nnumber=120\n"},
      {"[version]\nnumber =\n", "[version]\nnumber =120\n"},
      {"[version]\nnumber=1\nnumber=2\n", "[version]\nnumber=120\nnumber=2\n"},
      {"[version]\r\nnumber=110\r\n[x]\r\ny=1", "[version]\r\nnumber=120\r\n[x]\r\ny=1"},
      {"\xEF\xBB\xBF[version]\nnumber=1\n", "\xEF\xBB\xBF[version]\nnumber=120\n"},
      // The section is there: a line after its last key, or its header.
      {"; top\n[version]\n; about\nother=1\n\n; next\n[display]\n",
       "; top\n[version]\n; about\nother=1\nnumber=120\n\n; next\n[display]\n"},
      {"[version]\n[display]\nw=1\n", "[version]\nnumber=120\n[display]\nw=1\n"},
      {"[version]\r\nother=1\r\n\r\n[x]\r\n", "[version]\r\nother=1\r\nnumber=120\r\n\r\n[x]\r\n"},
      {"[version]", "[version]\nnumber=120\n"},
      {"[version]\nother=1", "[version]\nother=1\nnumber=120\n"},
      // A \n after a last carriage return would make it a line end.
      {"[version]\nother=1\r", "[version]\nother=1\r\r\nnumber=120\n"},
      {"[version]\nother=1\n[version]\nnumber=2\n",
       "[version]\nother=1\nnumber=120\n[version]\nnumber=2\n"},
      // No such section: one at the end.
      {"", "[version]\nnumber=120\n"},
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF[version]\nnumber=120\n"},
      {"number=1\n", "number=1\n[version]\nnumber=120\n"},
      {"[display]\nw=1", "[display]\nw=1\n[version]\nnumber=120\n"},
      {"[display]\r\nw=1", "[display]\r\nw=1\r\n[version]\r\nnumber=120\r\n"},
      {"[version]\r", "[version]\r\r\n[version]\nnumber=120\n"},  // not a header
      {"junk [\n[version] ; x\n", "junk [\n[version] ; x\n[version]\nnumber=120\n"},
  };
  for (const Case& c : cases) {
    const std::string written = rt::ini_write_value(c.text, "version", "number", "120");
    EXPECT_EQ(written, c.written) << testing::PrintToString(c.text);
    // Reading the result back ties the writer to the reader: an expected text that puts the key
    // where the reader does not look would fail here even if the bytes matched.
    EXPECT_EQ(marker(written), 120) << testing::PrintToString(written);
  }
}

// A refused write returns the text as it came, so number stays 1. The reader trims blanks around
// names, so " version" would come back as another name; a line break would split the line, and a
// leading semicolon would turn the key into a comment.
TEST(IniWrite, NamesThatCannotBeReadBackLeaveTheTextAlone) {
  const std::string text = "[version]\nnumber=1\n";
  struct Case {
    std::string section, key, value;
  };
  const Case cases[] = {
      {"", "number", "120"},         {" version", "number", "120"}, {"ver\nsion", "number", "120"},
      {"version", "", "120"},        {"version", "number ", "120"}, {"version", "num=ber", "120"},
      {"version", ";number", "120"}, {"version", "[number", "120"}, {"version", "num\tber", "120"},
      {"version", "number", "1\n2"}, {"version", "number", "1\r"},  {"version", "number", "1\0"s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::ini_write_value(text, c.section, c.key, c.value), text)
        << testing::PrintToString(c.section) << " " << testing::PrintToString(c.key) << " "
        << testing::PrintToString(c.value);

  // Unusual names that can be read back are written.
  const std::string odd = rt::ini_write_value(text, "my ]section[", "a key]", "5");
  // The header line is "[my ]section[]", so the reader must close the name at the last bracket,
  // not at the first.
  EXPECT_EQ(rt::ini_read_number(odd, "my ]section[", "a key]"), 5) << odd;
  EXPECT_EQ(marker(odd), 1);
}

// --- rt::Settings over a store in memory ------------------------------------

TEST(Settings, ReadGivesTheDefaultUnlessATextHoldsTheNumber) {
  // A null store is allowed: reads give the default and writes do nothing.
  rt::Settings none(nullptr);
  EXPECT_EQ(none.read_number("version", "number", fallback), fallback);
  none.write_number("version", "number", 120);  // keeps nothing, harmlessly

  struct Case {
    const char* name;
    std::optional<std::string> text;
    bool unreadable;
    double read;
  };
  // The number comes first and is well formed, and the rest is a comment, so only the size can
  // make the read fail. The total is 21 + 2 + limit + 1 bytes, which is 24 over the limit.
  const std::string oversize =
      marker_text("120") + "; " + std::string(rt::settings_size_limit, 'x') + "\n";
  const Case cases[] = {
      {"the number", marker_text("110"), false, 110},
      {"nothing stored", std::nullopt, false, fallback},
      {"unreadable", marker_text("110"), true, fallback},
      {"binary", marker_text("110") + "\0\x01\x02"s, false, fallback},
      {"over the size limit", oversize, false, fallback},
      {"no such key", "[version]\nother=110\n", false, fallback},
      {"not a number", marker_text("one hundred"), false, fallback},
  };
  for (const Case& c : cases) {
    rt::MemorySettings store;
    // Without a text nothing is saved, so the store stays empty, which is not the same as holding
    // an empty text.
    if (c.text) store.save(*c.text);
    store.unreadable = c.unreadable;
    const std::optional<std::string> before = store.text();
    EXPECT_EQ(rt::Settings(&store).read_number("version", "number", fallback), c.read) << c.name;
    EXPECT_EQ(store.text(), before) << c.name;  // reading never changes what is stored
  }
}

// The text mixes what a rewrite could easily lose: \r\n endings, a duplicate key, comments, spaces
// around the equals sign and a last line without an ending.
TEST(Settings, WriteKeepsEveryOtherByteOfTheText) {
  const std::string text =
      "; Flavour Tree\r\n[display]\r\nscale = 2\r\n\r\n[version]\r\nnumber = \"110.000000\"\r\n"
      "number=3\r\n# hand note\r\n[sound]\r\nvolume=0.5";
  rt::MemorySettings store(text);
  rt::Settings settings(&store);
  settings.write_number("version", "number", 120);
  EXPECT_EQ(store.text(),
            "; Flavour Tree\r\n[display]\r\nscale = 2\r\n\r\n[version]\r\nnumber = 120\r\n"
            "number=3\r\n# hand note\r\n[sound]\r\nvolume=0.5");
  EXPECT_EQ(settings.read_number("version", "number", fallback), 120);
  EXPECT_EQ(settings.read_number("sound", "volume", fallback), 0.5);
  EXPECT_FALSE(store.set_aside_text());

  // The same number again leaves the text as it is, unsaved.
  settings.write_number("version", "number", 120);
  // The one save is from the first write; the text given to the constructor does not count.
  EXPECT_EQ(store.saves(), 1);

  rt::MemorySettings empty;
  rt::Settings(&empty).write_number("version", "number", 120);
  EXPECT_EQ(empty.text(), "[version]\nnumber=120\n");
}

TEST(Settings, WriteSetsUnusableBytesAsideAndSavesAFreshText) {
  struct Case {
    const char* name;
    std::string bytes;
    bool unreadable;
  };
  // The last case is itself within the limit: 10 bytes of header and limit - 10 line ends. Adding
  // "number=120\n" would make it limit + 11 bytes, so the old text is set aside although it could
  // be read.
  const Case cases[] = {
      {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, false},
      {"text with a NUL", marker_text("110") + "\0"s, false},
      {"over the size limit", std::string(rt::settings_size_limit + 1, '\n'), false},
      {"unreadable", marker_text("110"), true},
      // Adding the key would take it past the limit: unreadable next time.
      {"full to the limit", "[version]\n" + std::string(rt::settings_size_limit - 10, '\n'), false},
  };
  for (const Case& c : cases) {
    rt::MemorySettings store(c.bytes);
    store.unreadable = c.unreadable;
    rt::Settings(&store).write_number("version", "number", 120);
    // The bytes set aside must equal the original exactly, even for the store that cannot be read,
    // so nothing a user had is lost when the fresh text replaces it.
    EXPECT_EQ(store.set_aside_text(), c.bytes) << c.name;
    EXPECT_EQ(store.text(), "[version]\nnumber=120\n") << c.name;
  }
}

TEST(Settings, AStoreThatCannotSaveKeepsItsText) {
  rt::MemorySettings store(marker_text("110"));
  store.full = true;
  rt::Settings settings(&store);
  settings.write_number("version", "number", 120);
  EXPECT_EQ(store.text(), marker_text("110"));
  // The read gives the 110 still stored, not the 120 that failed to save, so Settings must not
  // answer from a remembered value.
  EXPECT_EQ(settings.read_number("version", "number", fallback), 110);
}

TEST(Settings, NumbersAreWrittenAsPlainTextThatReadsBackExactly) {
  struct Case {
    double value;
    const char* text;  // nullptr: only the read back is checked
  };
  // Whole numbers carry no decimals: 120 is written as "120", not "120.000000". The smallest
  // denormal must survive too, although the reader refuses 1e-400 as too small.
  const Case cases[] = {
      {120, "120"},
      {0, "0"},
      {-1, "-1"},
      {0.1, "0.1"},
      {1e20, "1e+20"},
      {1.0 / 3, nullptr},
      {-2.5e-300, nullptr},
      {123456789012345678.0, nullptr},
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {std::numeric_limits<double>::max(), nullptr},
  };
  for (const Case& c : cases) {
    rt::MemorySettings store;
    rt::Settings settings(&store);
    settings.write_number("version", "number", c.value);
    if (c.text) {
      EXPECT_EQ(store.text(), marker_text(c.text));
    }
    // The comparison has no tolerance, so the text must carry enough digits to give back the very
    // same double, as for 1.0 / 3.
    EXPECT_EQ(settings.read_number("version", "number", fallback), c.value)
        << store.text().value_or("");
  }

  // Infinities and nan would be written as words no reader takes back.
  for (double bad :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    // The store starts with a good number, so the check shows that a refused value also leaves the
    // earlier one in place.
    rt::MemorySettings store(marker_text("110"));
    rt::Settings(&store).write_number("version", "number", bad);
    EXPECT_EQ(store.text(), marker_text("110"));
  }
}

}  // namespace
