// Numbers as text: the runtime's own conversions give exactly what the C
// library's strtod and "%.*g" give (what the settings and session files held
// before they had their own), over a table of hard cases and a fixed seed's
// worth of random ones. The C library is used here only, as the reference.
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

using limits = std::numeric_limits<double>;

// The reference: what number_text did with the C library.
std::optional<double> c_from_text(const std::string& text) {
  // An empty string would slip through the test below: strtod takes nothing, so end stands at the
  // start, which is also the end, and 0 would come back.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno but does not clear it; an ERANGE left by an earlier call would turn a plain
  // "0" into nothing.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses leftovers ("12abc" stops after 2) and an embedded NUL. The finite test
  // refuses overflow such as "1e309" along with "inf" and "nan", which strtod itself accepts.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  // ERANGE may also be set for a subnormal such as "5e-324", which is a good answer, so it counts
  // as a refusal only with a zero: "1e-400" gives nothing, while "0" leaves errno alone and stays
  // zero.
  if (errno == ERANGE && value == 0) return std::nullopt;
  return value;
}

std::string c_g(double value, int precision) {
  char out[400];
  std::snprintf(out, sizeof out, "%.*g", precision, value);
  return out;
}

std::string c_to_text(double value) {
  // Whole numbers below 1e15 must not reach the loop: 120 at precision 2 is "1.2e+02", which reads
  // back as 120 and would be taken.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char out[64];
    // -0.0 equals 0, so it is swapped for plain 0.0 here and comes out as "0", not "-0".
    std::snprintf(out, sizeof out, "%.0f", value == 0 ? 0.0 : value);
    return out;
  }
  std::string out;
  // Takes the fewest significant digits that read back as the same double: 0.1 stops at 1, a third
  // at 16. Seventeen are enough for every finite double, so the last try matches.
  for (int precision = 1; precision <= 17; ++precision) {
    out = c_g(value, precision);
    if (std::strtod(out.c_str(), nullptr) == value) break;
  }
  return out;
}

std::string to_text(double value) {
  char out[64];
  const std::size_t n = rt::number_to_text(value, out, sizeof out);
  return std::string(out, n);
}

// Same double, sign of zero included.
bool same(std::optional<double> a, std::optional<double> b) {
  // Two refusals agree, a refusal and a number do not. Past this line both hold a value, so they
  // can be dereferenced.
  if (!a || !b) return !a && !b;
  return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

std::string show(std::optional<double> v) { return v ? c_g(*v, 17) : "nothing"; }

// A macro, so that a failure is reported at the caller's line. The argument is evaluated once,
// into a copy; the trailing underscores keep an argument called text from naming the macro's own
// variable. The do-while makes it one statement, fit for a loop without braces.
#define EXPECT_READS_AS_STRTOD(text)                                          \
  do {                                                                        \
    const std::string t_ = (text);                                            \
    const auto ours_ = rt::number_from_text(t_);                              \
    const auto theirs_ = c_from_text(t_);                                     \
    EXPECT_TRUE(same(ours_, theirs_))                                         \
        << "'" << t_ << "': " << show(ours_) << ", strtod " << show(theirs_); \
  } while (0)

// A point half way between value and the next double up, in full (x86's long
// double holds it exactly), or nothing where long double cannot.
std::optional<std::string> half_way_up(double value, int precision = 800) {
  // The midpoint of two neighbouring doubles needs one bit more than a double has; a long double
  // no wider than that would round it to one of the two.
  if constexpr (std::numeric_limits<long double>::digits < 64) return std::nullopt;
  // Widened before the addition, so that the sum neither rounds nor overflows near the largest
  // double. value must lie below limits::max(), whose next double up is infinity.
  const long double mid =
      (static_cast<long double>(value) + std::nextafter(value, limits::infinity())) / 2;
  char out[1024];
  // The default 800 places hold such a midpoint exactly and fit the buffer. A smaller precision
  // rounds it, which leaves the text on the tie or just beside it.
  std::snprintf(out, sizeof out, "%.*Le", precision, mid);
  return std::string(out);
}

// head, n times c, then tail (appended: GCC 12 misreads a chain of string +).
std::string spell(const char* head, std::size_t n, char c, const char* tail) {
  std::string out(head);
  out.append(n, c);
  out.append(tail);
  return out;
}

TEST(NumberText, ReadsWhatStrtodReads) {
  // Rows sit at the edges of rounding and range. 9007199254740993 is a tie and goes to the even
  // ...992, but a 1 far behind the point sends it up to ...994. 2.4703282292062328e-324 rounds up
  // to the smallest subnormal, and the same ending in 7 falls to zero, so nothing. Digits and
  // exponent count together: "0.1e310" is too large, while 1 with 400 zeros and "e-400" is just 1.
  const std::string texts[] = {
      "0",
      "-0",
      "+0",
      "0.0",
      "-0.000",
      "0e999999999",
      "-0e-999999999",
      "00000",
      ".0",
      "0.",
      "1",
      "-1",
      "+5",
      "0.5",
      ".5",
      "5.",
      "1e3",
      "1E-2",
      "1e+20",
      "-1.5e2",
      "0.1",
      "0.3",
      "120",
      "123456789012345",
      "1234567890123456",
      "12345678901234567890",
      "9007199254740992",
      "9007199254740993",
      "9007199254740994",
      "9007199254740995",
      "9007199254740993.0000000000000000000000000000001",
      "9007199254740992.9999999999",
      "4503599627370496.5",
      "4503599627370497.5",
      "1e22",
      "1e23",
      "8.5e22",
      "9.5e-23",
      "123456789012345e-22",
      "123456789012345e22",
      "1234567890123456e22",
      "1e-22",
      "2.2250738585072011e-308",
      "2.2250738585072012e-308",
      "2.2250738585072014e-308",
      "2.225073858507201136057409796709131975934819546351645648e-308",
      "4.9406564584124654e-324",
      "5e-324",
      "3e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "2e-324",
      "1e-324",
      "1e-400",
      "-1e-400",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "-1.7976931348623157e308",
      "1e308",
      "1e309",
      "-1e309",
      "1e400",
      "179769313486231580793728971405301e276",
      "0.1e310",
      "0.01e-322",
      "10e-325",
      "1e1000000000000000000000",
      "1e-1000000000000000000000",
      spell("0.", 322, '0', "3"),
      spell("0.", 323, '0', "1"),
      spell("0.", 323, '0', "5"),
      spell("0.", 2000, '0', "1e2000"),
      spell("1", 400, '0', "e-400"),
      spell("1", 308, '0', ""),
      spell("1", 309, '0', ""),
      spell("0.", 5000, '0', "1"),
      spell("", 1000, '1', "e-900"),
      spell("", 1000, '9', "e-1300"),
      spell("", 1000, '9', "e-1000"),
      spell("1.", 2000, '9', ""),
      spell("9", 790, '9', ".99999999999999999999999"),
      spell("1", 790, '0', ".00000000000001"),
      "0.000001",
      "1e-7",
      "3.14159265358979323846264338327950288419716939937510",
      "6.02214076e23",
      "1.602176634e-19",
      "2.718281828459045",
      "0.30000000000000004",
  };
  for (const std::string& text : texts) EXPECT_READS_AS_STRTOD(text);

  // Out of range either way, and which way said.
  const std::pair<const char*, rt::NumberFault> out_of_range[] = {
      {"1e-400", rt::NumberFault::too_small},         {"-2e-324", rt::NumberFault::too_small},
      {"1e-99999999999", rt::NumberFault::too_small}, {"1e309", rt::NumberFault::too_large},
      {"-1.8e308", rt::NumberFault::too_large},       {"1e+x", rt::NumberFault::not_a_number}};
  for (const auto& [text, why] : out_of_range) {
    // Starts as a fault the range rows do not expect, so those rows fail if the call leaves it
    // untouched.
    rt::NumberFault fault = rt::NumberFault::not_a_number;
    EXPECT_EQ(rt::number_from_text(text, &fault), std::nullopt) << text;
    EXPECT_EQ(fault, why) << text;
  }
  EXPECT_EQ(rt::number_from_text("5e-324"), limits::denorm_min());
  EXPECT_EQ(rt::number_from_text("9007199254740993"), 9007199254740992.0);  // half way: even
  // Stops the test here if nothing came back, since the next line dereferences the result.
  ASSERT_TRUE(rt::number_from_text("-0"));
  // -0.0 compares equal to 0.0, so the sign bit has to be asked for.
  EXPECT_TRUE(std::signbit(*rt::number_from_text("-0")));

  // Exactly half way between doubles, and a hair either side, in full.
  for (double value :
       {limits::denorm_min() * 0, limits::denorm_min(), limits::denorm_min() * 3, limits::min(),
        limits::min() - limits::denorm_min(), 1.0, 0.1, 1e23, 9007199254740992.0, limits::max() / 2,
        std::nextafter(limits::max(), 0.0), -2.5e-300}) {
    const auto mid = half_way_up(value);
    // Leaves the whole test, so the checks that do not need long double come before this loop.
    if (!mid) GTEST_SKIP() << "long double cannot hold the points half way";
    EXPECT_READS_AS_STRTOD(*mid);
    const std::size_t e = mid->find('e');
    std::string above = mid->substr(0, e);
    // One more digit, put before the exponent, moves the text just past the tie, away from zero.
    above.append("1").append(mid->substr(e));
    EXPECT_READS_AS_STRTOD(above);
    std::string below = *mid;
    // Takes one unit off the last place by borrowing: trailing zeros become nines and the digit
    // before them drops by one, so "1.500e+00" becomes "1.499e+00".
    std::size_t last = e - 1;
    while (below[last] == '0') below[last--] = '9';
    // With nothing but zeros behind the point the borrow reaches the leading digit, as "2.000"
    // becomes "1.999". That digit is not zero for these midpoints, so the walk ends there at the
    // latest.
    if (below[last] == '.') --last;
    --below[last];
    EXPECT_READS_AS_STRTOD(below);
  }
}

TEST(NumberText, ReadsOnlyWhatIsWhollyADecimalNumber) {
  for (const char* text : {"",     "+",     "-",         ".",     "+.",    "-.e1", "e5",    ".e5",
                           "1e",   "1e+",   "1e-",       "1e+-1", "+-1",   "--1",  "1.2.3", "1..2",
                           "1e5e", "1e5.5", "1ee5",      "12abc", "12 34", " 1",   "1 ",    "1,5",
                           "nan",  "inf",   "-infinity", "0x10",  "0x1p3", "1f",   "\"1\""}) {
    // Compared with nothing outright, not with c_from_text: strtod skips leading space and reads
    // hexadecimal, so " 1" and "0x10" would count as numbers there.
    EXPECT_EQ(rt::number_from_text(text), std::nullopt) << "'" << text << "'";
  }
  // The length is given so that the NUL is part of the text; as a C string this would be a good
  // "1".
  EXPECT_EQ(rt::number_from_text(std::string_view("1\0", 2)), std::nullopt);
}

TEST(NumberText, WritesWhatPrintfWrites) {
  struct Case {
    double value;
    const char* text;
  };
  // The layout turns on size and digits. Whole numbers are plain up to 999999999999999; from 1e15
  // on "%g" rules apply, with an exponent once it is below -4 or not less than the digit count. So
  // 1e15 is "1e+15", yet 1e15 + 2, needing 16 digits, stays plain.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {120, "120"},
      {-1, "-1"},
      {0.1, "0.1"},
      {-0.5, "-0.5"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {1e20, "1e+20"},
      {1.5e-7, "1.5e-07"},
      {1e-5, "1e-05"},
      {0.0001, "0.0001"},
      {123.456, "123.456"},
      {999999999999999, "999999999999999"},
      {-999999999999999, "-999999999999999"},
      {1e15, "1e+15"},
      {1e15 + 2, "1000000000000002"},
      {1e15 + 0.5, "1000000000000000.5"},
      {1e16, "1e+16"},
      {1.2345e16, "1.2345e+16"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {9007199254740993.0, "9007199254740992"},
      {0.30000000000000004, "0.30000000000000004"},
      {5e-324, "5e-324"},
      {1e-323, "1e-323"},
      {limits::max(), "1.7976931348623157e+308"},
      {-limits::max(), "-1.7976931348623157e+308"},
      {limits::min(), "2.2250738585072014e-308"},
      {1e100, "1e+100"},
      {1e-100, "1e-100"},
      {0.5, "0.5"},
      {2.5e-5, "2.5e-05"},
      {9.5, "9.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_text(c.value), c.text);
    EXPECT_EQ(to_text(c.value), c_to_text(c.value)) << c.text;
  }

  // Every power of two and ten, and the doubles next to them.
  for (int e = -1074; e <= 1023; ++e) {
    // ldexp makes these exactly, from the smallest subnormal up. At a power of two the next double
    // down is usually nearer than the next one up, which makes the shortest digits easy to get
    // wrong.
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, limits::infinity()), -p})
      if (std::isfinite(v)) {
        ASSERT_EQ(to_text(v), c_to_text(v)) << c_g(v, 17);
      }
  }
  for (int e = -323; e <= 308; ++e) {
    // Read from text to get the double nearest the power of ten, which a computed power might miss
    // by a bit. At the top, p * 5 and p * 9.5 overflow and are passed over.
    const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, limits::infinity()), p * 5,
                     p * 9.5, p * 0.95})
      if (std::isfinite(v)) {
        ASSERT_EQ(to_text(v), c_to_text(v)) << c_g(v, 17);
      }
  }

  // Nothing for what is not finite, or for too little room (with its NUL).
  char out[64];
  EXPECT_EQ(rt::number_to_text(limits::infinity(), out, sizeof out), 0u);
  EXPECT_EQ(rt::number_to_text(-limits::infinity(), out, sizeof out), 0u);
  EXPECT_EQ(rt::number_to_text(limits::quiet_NaN(), out, sizeof out), 0u);
  EXPECT_EQ(rt::number_to_text(120, out, 0), 0u);
  // "120" needs four bytes with its NUL, so 3 is refused and 4 gives the length 3; likewise
  // "1.5e-07" needs 8.
  EXPECT_EQ(rt::number_to_text(120, out, 3), 0u);
  EXPECT_EQ(rt::number_to_text(120, out, 4), 3u);
  EXPECT_STREQ(out, "120");
  EXPECT_EQ(rt::number_to_text(1.5e-7, out, 7), 0u);
  EXPECT_EQ(rt::number_to_text(1.5e-7, out, 8), 7u);
  EXPECT_STREQ(out, "1.5e-07");
}

// Random bit patterns (every exponent, subnormals included), whole numbers
// and short decimals: written as printf writes them and read back; and texts
// of them to every precision, random digit strings and points half way
// between doubles, read as strtod reads them.
TEST(NumberText, AgreesWithTheCLibraryOnRandomNumbers) {
  // The standard fixes this generator's output, so a failing value comes up again on the next run.
  std::mt19937_64 random(20261224);
  constexpr int count = 200000;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t bits = random();
    double value;
    switch (i % 4) {
      case 0:  // a whole number
        // Shifting by 0 to 63 bits spreads the sizes and keeps the sign, so both the plain and the
        // exponent form turn up.
        value = static_cast<double>(static_cast<std::int64_t>(bits) >> (bits % 64));
        break;
      case 1:  // a short decimal
        // A 24-bit number moved to -8388608 to 8388607, over a power of ten from 0 to 11.
        value = static_cast<double>(static_cast<std::int64_t>(bits >> 40) - (1 << 23)) /
                std::pow(10.0, static_cast<double>(bits % 12));
        break;
      default:
        std::memcpy(&value, &bits, sizeof value);
        // An exponent field of all ones is infinity or NaN, which has no text to check.
        if (!std::isfinite(value)) continue;
    }

    const std::string text = to_text(value);
    ASSERT_TRUE(same(rt::number_from_text(text), value)) << text;
    // The full reference for one in eight; for the rest, the same digits as
    // "%.*g" to as many and fewer do not read back.
    if (i % 8 == 2 || (value == std::trunc(value) && std::fabs(value) < 1e15)) {
      ASSERT_EQ(text, c_to_text(value)) << c_g(value, 17);
    } else {
      // Counts the significant digits: the exponent, the sign, the point and zeros at either end
      // are left out, so "1.5e-07" gives "15" and precision 2.
      std::size_t end = text.find('e');
      if (end == std::string::npos) end = text.size();
      std::string digits;
      for (std::size_t k = 0; k < end; ++k)
        if (text[k] >= '0' && text[k] <= '9' && (text[k] != '0' || !digits.empty()))
          digits += text[k];
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
      const int precision = static_cast<int>(digits.size());
      ASSERT_EQ(text, c_g(value, precision)) << c_g(value, 17);
      // printf takes a precision of 0 as 1, so a one-digit text would be compared with itself and
      // read back.
      if (precision > 1) {
        ASSERT_NE(std::strtod(c_g(value, precision - 1).c_str(), nullptr), value) << text;
      }
    }

    // Texts to read.
    char out[128];
    // 0 to 25 places behind the point: few of them move the text off value, perhaps past the
    // largest double, and many spell out more than a double needs.
    std::snprintf(out, sizeof out, "%.*e", static_cast<int>(bits >> 59) % 26, value);
    EXPECT_READS_AS_STRTOD(out);
    if (i % 16 == 3) {
      // 20 to 779 places, so both rounded and complete midpoints are read; where long double is
      // too narrow this is passed over.
      if (const auto mid = half_way_up(value, 20 + static_cast<int>(bits % 760))) {
        EXPECT_READS_AS_STRTOD(*mid);
      }
    }
    // Digits, a point somewhere and an exponent.
    std::string spelled;
    const int length = 1 + static_cast<int>(random() % 40);
    // 0 puts the point before the first digit; a value equal to length is not reached in the loop
    // and leaves a whole number.
    const int point = static_cast<int>(random() % (length + 1));
    for (int k = 0; k < length; ++k) {
      if (k == point) spelled += '.';
      spelled += static_cast<char>('0' + random() % 10);
    }
    // Exponents from -350 to 349 run past both ends of the range, so refusals are compared as well
    // as values.
    spelled += 'e' + std::to_string(static_cast<int>(random() % 700) - 350);
    EXPECT_READS_AS_STRTOD(spelled);
  }
}

}  // namespace
