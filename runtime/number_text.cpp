#include "runtime/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/check.h"

// Both directions are exact, with a small big integer where a double's own
// arithmetic is not enough: text to number rounds the exact value half to
// even, as strtod does; number to text rounds the exact value half to even to
// 1, 2, ... significant digits until the digits read back, as the C library's
// "%.*g" does, and lays them out as "%g" does.

namespace rt {
namespace {

// An unsigned integer of up to 3072 bits: 32-bit limbs, least significant
// first, no leading zero limbs. Big enough for any number below: at most
// about 2800 bits for a text's 801 digits over 5^1125, 1200 for a double's.
struct Big {
  static constexpr int capacity = 96;
  std::uint32_t limb[capacity];
  int size = 0;

  explicit Big(std::uint64_t v = 0) {
    if (v) limb[size++] = static_cast<std::uint32_t>(v);
    if (v >> 32) limb[size++] = static_cast<std::uint32_t>(v >> 32);
  }

  // Copies only the limbs in use.
  Big(const Big& b) : size(b.size) { std::memcpy(limb, b.limb, sizeof(limb[0]) * b.size); }
  Big& operator=(const Big& b) {
    size = b.size;
    std::memcpy(limb, b.limb, sizeof(limb[0]) * b.size);
    return *this;
  }

  std::uint32_t at(int i) const { return i < size ? limb[i] : 0; }

  void trim() {
    while (size > 0 && limb[size - 1] == 0) --size;
  }

  // this = this * m + a.
  void mul_add(std::uint32_t m, std::uint32_t a = 0) {
    std::uint64_t carry = a;
    for (int i = 0; i < size; ++i) {
      carry += static_cast<std::uint64_t>(limb[i]) * m;
      limb[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) {
      FT_ASSERT(size < capacity, "number_text: a big integer outgrew its limbs");
      limb[size++] = static_cast<std::uint32_t>(carry);
    }
  }

  void mul_pow5(std::int64_t n) {
    for (; n >= 13; n -= 13) mul_add(1220703125);  // 5^13
    std::uint32_t m = 1;
    while (n-- > 0) m *= 5;
    mul_add(m);
  }

  void shift_left(int bits) {
    if (size == 0 || bits <= 0) return;
    const int limbs = bits / 32, rest = bits % 32;
    FT_ASSERT(size + limbs + 1 <= capacity, "number_text: a big integer outgrew its limbs");
    limb[size + limbs] = 0;
    for (int i = size - 1; i >= 0; --i) {
      const std::uint64_t wide = static_cast<std::uint64_t>(limb[i]) << rest;
      limb[i + limbs + 1] |= static_cast<std::uint32_t>(wide >> 32);
      limb[i + limbs] = static_cast<std::uint32_t>(wide);
    }
    for (int i = 0; i < limbs; ++i) limb[i] = 0;
    size += limbs + 1;
    trim();
  }

  void shift_right_1() {
    for (int i = 0; i < size; ++i)
      limb[i] = (limb[i] >> 1) | (i + 1 < size ? limb[i + 1] << 31 : 0);
    trim();
  }

  int bits() const {
    if (size == 0) return 0;
    int n = 32 * size;
    for (std::uint32_t top = limb[size - 1]; !(top & 0x80000000u); top <<= 1) --n;
    return n;
  }

  // this -= b, where b <= this.
  void subtract(const Big& b) {
    std::int64_t borrow = 0;
    for (int i = 0; i < b.size || borrow; ++i) {
      borrow += static_cast<std::int64_t>(limb[i]) - (i < b.size ? b.limb[i] : 0);
      limb[i] = static_cast<std::uint32_t>(borrow);
      borrow >>= 32;  // 0 or -1
    }
    trim();
  }

  void add(const Big& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < b.size || carry; ++i) {
      if (i == size) {
        FT_ASSERT(size < capacity, "number_text: a big integer outgrew its limbs");
        limb[size++] = 0;
      }
      carry += static_cast<std::uint64_t>(limb[i]) + (i < b.size ? b.limb[i] : 0);
      limb[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }
};

int compare(const Big& a, const Big& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  return 0;
}

// num / den when below 2^64, by long division in base 2^32; num is left the
// remainder, both times the same power of two.
std::uint64_t divide(Big& num, Big& den) {
  // With den's top bit set, a digit's estimate from the top of num and den
  // is at most 3 too low.
  const int shift = (32 - den.bits() % 32) % 32;
  num.shift_left(shift);
  den.shift_left(shift);
  const int n = den.size;
  const std::uint64_t top = std::uint64_t{den.limb[n - 1]} + 1;
  std::uint64_t q = 0;
  for (int j = num.size - n; j >= 0; --j) {
    Big part = den;  // den * 2^(32 j)
    part.shift_left(32 * j);
    const std::uint64_t upper = num.at(j + n), lower = num.at(j + n - 1);
    auto digit = static_cast<std::uint32_t>(((upper << 32) | lower) / top);
    Big taken = part;
    taken.mul_add(digit);
    num.subtract(taken);
    for (; compare(num, part) >= 0; ++digit) num.subtract(part);
    q = (q << 32) | digit;
  }
  return q;
}

// The first significant digits a text keeps: any double, and any point half
// way between two, is fixed by its first 768; the rest only say whether they
// are all zero.
constexpr int kept_digits = 800;

// The double nearest num / den * 2^twos (ties to even): 0 when that is
// nearer 0 than the smallest, infinity beyond the largest. num and den are
// not zero.
double nearest(Big& num, Big& den, int twos) {
  // 2^(e0) < num / den * 2^twos < 2^(e0 + 2): the last bit kept is that of 2^scale.
  const int e0 = num.bits() - den.bits() - 1 + twos;
  int scale = (e0 < -1022 ? -1022 : e0) - 52;
  if (twos > scale)
    num.shift_left(twos - scale);
  else
    den.shift_left(scale - twos);
  std::uint64_t q = divide(num, den);  // below 2^54
  // Above or below half way to the next q, or on it.
  int past_half;
  if (q >> 53) {  // one bit too many: the bit dropped leads the remainder
    past_half = !(q & 1) ? -1 : num.size != 0;
    q >>= 1;
    ++scale;
  } else {
    num.shift_left(1);
    past_half = compare(num, den);
  }
  if (past_half > 0 || (past_half == 0 && (q & 1))) ++q;
  return q == 0 ? 0 : std::ldexp(static_cast<double>(q), scale);
}

// Digits with %g's layout: the digits are the significant ones (trailing zeros
// already gone), exponent that of the first.
std::size_t lay_out(bool negative, const char* digits, int count, int exponent, int precision,
                    char* out, std::size_t size) {
  char text[40];
  int n = 0;
  if (negative) text[n++] = '-';
  if (exponent < -4 || exponent >= precision) {
    text[n++] = digits[0];
    if (count > 1) {
      text[n++] = '.';
      for (int i = 1; i < count; ++i) text[n++] = digits[i];
    }
    text[n++] = 'e';
    text[n++] = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) text[n++] = static_cast<char>('0' + e / 100);
    text[n++] = static_cast<char>('0' + e / 10 % 10);
    text[n++] = static_cast<char>('0' + e % 10);
  } else if (exponent < 0) {
    text[n++] = '0';
    text[n++] = '.';
    for (int i = -1; i > exponent; --i) text[n++] = '0';
    for (int i = 0; i < count; ++i) text[n++] = digits[i];
  } else {
    for (int i = 0; i <= exponent; ++i) text[n++] = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      text[n++] = '.';
      for (int i = exponent + 1; i < count; ++i) text[n++] = digits[i];
    }
  }
  if (static_cast<std::size_t>(n) >= size) return 0;
  std::memcpy(out, text, static_cast<std::size_t>(n));
  out[n] = '\0';
  return static_cast<std::size_t>(n);
}

}  // namespace

std::optional<double> number_from_text(std::string_view text, NumberFault* fault) {
  const auto none = [fault](NumberFault why) -> std::optional<double> {
    if (fault) *fault = why;
    return std::nullopt;
  };
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;

  // value = digits * 10^exponent, digits the first significant ones.
  char digits[kept_digits + 1];
  int count = 0;
  bool dropped_non_zero = false;
  std::int64_t exponent = 0;
  std::size_t mantissa = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++mantissa;
    if (point) --exponent;
    if (c == '0' && count == 0) continue;  // a leading zero
    if (count < kept_digits) {
      digits[count++] = c;
    } else {
      dropped_non_zero |= c != '0';
      ++exponent;
    }
  }
  if (mantissa == 0) return none(NumberFault::not_a_number);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool below = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t from = i;
    std::int64_t e = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (e < 100000000) e = e * 10 + (text[i] - '0');
    if (i == from) return none(NumberFault::not_a_number);
    exponent += below ? -e : e;
  }
  if (i != text.size()) return none(NumberFault::not_a_number);

  double value = 0;
  if (count > 0) {
    // A digit 1 past the kept ones stands for the non-zero ones dropped: no
    // point half way between two doubles lies between the two.
    if (dropped_non_zero) {
      digits[count++] = '1';
      --exponent;
    }
    // Beyond 10^310 or below 10^-325 is past the largest double or nearer 0
    // than the smallest.
    if (count + exponent > 310) return none(NumberFault::too_large);
    if (count + exponent < -324) return none(NumberFault::too_small);
    if (count <= 15 && exponent >= -22 && exponent <= 22) {
      // Both exact doubles, so one multiply or divide rounds as it should.
      double whole = 0, power = 1;
      for (int k = 0; k < count; ++k) whole = whole * 10 + (digits[k] - '0');
      for (std::int64_t k = 0; k < exponent || k < -exponent; ++k) power *= 10;
      value = exponent < 0 ? whole / power : whole * power;
    } else {
      Big num, den(1);
      for (int k = 0; k < count;) {  // nine digits at a time
        std::uint32_t chunk = 0, power = 1;
        for (int end = k + 9; k < count && k < end; ++k) {
          chunk = chunk * 10 + static_cast<std::uint32_t>(digits[k] - '0');
          power *= 10;
        }
        num.mul_add(power, chunk);
      }
      // 10^exponent = 5^exponent * 2^exponent
      if (exponent > 0)
        num.mul_pow5(exponent);
      else
        den.mul_pow5(-exponent);
      value = nearest(num, den, static_cast<int>(exponent));
      if (value == 0) return none(NumberFault::too_small);
      if (std::isinf(value)) return none(NumberFault::too_large);
    }
  }
  return negative ? -value : value;
}

std::size_t number_to_text(double value, char* out, std::size_t size) {
  if (!std::isfinite(value) || size == 0) return 0;
  const bool negative = std::signbit(value) && value != 0;
  const double magnitude = std::fabs(value);
  char digits[20];
  int count = 0;

  if (magnitude == std::trunc(magnitude) && magnitude < 1e15) {
    // A whole number, in full ("%.0f"), never "-0".
    char reversed[20];
    for (auto whole = static_cast<std::uint64_t>(magnitude); whole || count == 0; whole /= 10)
      reversed[count++] = static_cast<char>('0' + whole % 10);
    for (int k = 0; k < count; ++k) digits[k] = reversed[count - 1 - k];
    return lay_out(negative, digits, count, count - 1, count, out, size);
  }

  // magnitude = m * 2^e exactly.
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  // magnitude = r / s; the points half way to the doubles either side are
  // above / below it by high / s and low / s. Below a power of two, the
  // double below is half as near. All with two factors of two to spare.
  const bool narrow_below = m == std::uint64_t{1} << 52 && biased > 1;
  Big r(m << (narrow_below ? 3 : 2)), s(narrow_below ? 8 : 4), high(narrow_below ? 4 : 2), low(2);
  // 10^(exponent) <= magnitude < 10^(exponent + 1), scaled so that r / s is
  // magnitude / 10^(exponent + 1), that is m * 2^(e - exponent - 1) / 5^(exponent + 1).
  // About floor((e + 52) * log10(2)), the loops below put it right: too high
  // by up to 16 below 2^-1022 (m has fewer bits), at most one off above.
  int exponent = ((e + 52) * 78913) >> 18;
  const int twos = e - exponent - 1;
  for (Big* b : {&r, &high, &low}) {
    b->shift_left(twos);
    b->mul_pow5(-exponent - 1);
  }
  s.shift_left(-twos);
  s.mul_pow5(exponent + 1);
  for (;;) {  // too high
    Big ten_r = r;
    ten_r.mul_add(10);
    if (compare(ten_r, s) >= 0) break;
    r = ten_r;
    high.mul_add(10);
    low.mul_add(10);
    --exponent;
  }
  while (compare(r, s) >= 0) {  // too low
    s.mul_add(10);
    ++exponent;
  }

  // The next digit is r * 10 / s: found against s * 8, 4, 2, 1.
  Big multiples[4] = {s, s, s, s};
  for (int k = 0; k < 3; ++k) multiples[k].shift_left(3 - k);
  Big half = s;
  half.shift_right_1();  // s is even
  const bool ties_read_back = !(m & 1);
  std::uint64_t truncated = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    r.mul_add(10);
    high.mul_add(10);
    low.mul_add(10);
    int digit = 0;
    for (int k = 0; k < 4; ++k) {
      if (compare(r, multiples[k]) >= 0) {
        r.subtract(multiples[k]);
        digit += 8 >> k;
      }
    }
    truncated = truncated * 10 + static_cast<std::uint64_t>(digit);
    // Rounded half to even; does it read back?
    const int past_half = compare(r, half);
    const bool up = past_half > 0 || (past_half == 0 && (truncated & 1));
    bool reads_back;
    if (up) {
      Big distance = r;
      distance.add(high);  // the rounded digits are s - r above
      const int c = compare(distance, s);
      reads_back = c > 0 || (c == 0 && ties_read_back);
    } else {
      const int c = compare(r, low);
      reads_back = c < 0 || (c == 0 && ties_read_back);
    }
    if (!reads_back && precision < 17) continue;

    std::uint64_t rounded = truncated + (up ? 1 : 0);
    int first_exponent = exponent;
    std::uint64_t limit = 1;
    for (int k = 0; k < precision; ++k) limit *= 10;
    if (rounded == limit) {  // 9.99 up to 10.0
      rounded /= 10;
      ++first_exponent;
    }
    for (int k = precision - 1; k >= 0; --k, rounded /= 10)
      digits[k] = static_cast<char>('0' + rounded % 10);
    count = precision;
    while (count > 1 && digits[count - 1] == '0') --count;
    return lay_out(negative, digits, count, first_exponent, precision, out, size);
  }
  return 0;  // never: 17 digits always read back
}

}  // namespace rt
