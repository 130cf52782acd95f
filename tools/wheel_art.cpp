// Draws the classic wheel image as SVG from the lexicon's content table: one
// annular segment per node in its colour, and its label set radially along
// the segment as glyph outlines taken from the app's own Inter fonts, so the
// picture needs no font lookup and rasterises the same everywhere.
//
//   ft_wheel_art OUT.svg PLAIN.svg BOLD.otf SEMIBOLD.otf
//                              the wheel, and the same without its names (the
//                              zoomed wheel sets them as text itself)
//   ft_wheel_art --layout      prints where each node lies on the art, a line
//                              each: label, depth, from, to, inner, outer
//                              (tab-separated), for the browser tests' taps
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/contrast.h"
#include "runtime/stb.h"
#include "wheel/wheel_labels.h"
#include "wheel/wheel_layout.h"

namespace {

constexpr double centre = wheel::art_size / 2.0;

// Path data for glyph outlines: every point at a hundredth of a pixel, as
// "%.2f" rounds it, but written relative to the point before (in hundredths,
// so exactly), with the short forms for straight runs. The same glyph at the
// same size then mostly repeats byte for byte, which gzip folds away: under
// a third of the absolute form's size, its points where they were. (The
// browser's page writes them absolute again before drawing: site/art.js.)
class PathText {
 public:
  void move(double x, double y) { point('m', {x, y}); }
  void line(double x, double y) {
    const long long hx = hundredths(x), hy = hundredths(y);
    if (hy == at_y_ && hx != at_x_) {
      command('h');
      number(hx - at_x_);
    } else if (hx == at_x_) {
      command('v');
      number(hy - at_y_);
    } else {
      command('l');
      number(hx - at_x_);
      number(hy - at_y_);
    }
    at_x_ = hx;
    at_y_ = hy;
  }
  // A curve ('q' or 'c') through its control points to its end point.
  void curve(char kind, std::initializer_list<double> points) { point(kind, points); }
  void close() {
    command('z');
    at_x_ = start_x_;
    at_y_ = start_y_;
  }
  const std::string& text() const { return text_; }

 private:
  static long long hundredths(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string digits;
    for (const char* c = buf; *c; ++c)
      if (*c != '.') digits += *c;
    return std::stoll(digits);
  }
  // A command repeated goes without its letter; a move's further pairs
  // would be lines.
  void command(char c) {
    if (c == 'm' || c != last_) {
      text_ += c;
      separate_ = false;
    }
    last_ = c == 'm' ? 'l' : c;
  }
  void point(char kind, std::initializer_list<double> points) {
    command(kind);
    const long long base_x = at_x_, base_y = at_y_;
    long long hx = 0, hy = 0;
    bool is_x = true;
    for (const double p : points) {
      if (is_x) {
        hx = hundredths(p);
        number(hx - base_x);
      } else {
        hy = hundredths(p);
        number(hy - base_y);
      }
      is_x = !is_x;
    }
    at_x_ = hx;
    at_y_ = hy;
    if (kind == 'm') {
      start_x_ = hx;
      start_y_ = hy;
    }
  }
  // Hundredths as the shortest decimal: 150 as 1.5, -25 as -.25.
  void number(long long h) {
    const long long a = h < 0 ? -h : h;
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%lld.%02lld", a / 100, a % 100);
    while (buf[n - 1] == '0') --n;
    if (buf[n - 1] == '.') --n;
    const bool no_units = a > 0 && a < 100;  // "0.25" is ".25"
    if (separate_ && h >= 0) text_ += ' ';
    if (h < 0) text_ += '-';
    text_.append(buf + (no_units ? 1 : 0), buf + n);
    separate_ = true;
  }

  std::string text_;
  char last_ = 0;
  bool separate_ = false;  // a number before: the next needs a space or a sign
  long long at_x_ = 0, at_y_ = 0, start_x_ = 0, start_y_ = 0;
};

struct Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};

  bool load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), {});
    return !data.empty() && stbtt_InitFont(&info, data.data(), 0) != 0;
  }
  double scale(double size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
  double width(std::string_view text, double size) const {
    double w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
      w += advance;
      if (i + 1 < text.size()) w += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]);
    }
    return w * scale(size);
  }
  // Appends the outlines of text with its baseline starting at (x, y), y down.
  void outline(std::string_view text, double size, double x, double y, PathText& d) const {
    const double s = scale(size);
    for (std::size_t i = 0; i < text.size(); ++i) {
      stbtt_vertex* v = nullptr;
      const int n = stbtt_GetCodepointShape(&info, text[i], &v);
      const auto X = [&](double fx) { return x + fx * s; };
      const auto Y = [&](double fy) { return y - fy * s; };
      for (int k = 0; k < n; ++k) {
        switch (v[k].type) {
          case STBTT_vmove:
            if (k > 0) d.close();
            d.move(X(v[k].x), Y(v[k].y));
            break;
          case STBTT_vline:
            d.line(X(v[k].x), Y(v[k].y));
            break;
          case STBTT_vcurve:
            d.curve('q', {X(v[k].cx), Y(v[k].cy), X(v[k].x), Y(v[k].y)});
            break;
          case STBTT_vcubic:
            d.curve('c', {X(v[k].cx), Y(v[k].cy), X(v[k].cx1), Y(v[k].cy1), X(v[k].x), Y(v[k].y)});
            break;
          default:
            break;
        }
      }
      if (n > 0) d.close();
      stbtt_FreeShape(&info, v);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
      x += advance * s;
      if (i + 1 < text.size()) x += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * s;
    }
  }
};

struct P {
  double x, y;
};
P at(double r, double deg) {
  const double a = deg * std::numbers::pi / 180;
  return {centre + r * std::cos(a), centre - r * std::sin(a)};
}

std::string hex(rt::Colour c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

void segment(std::ostream& out, const wheel::Segment& s) {
  const P o1 = at(s.outer, s.to), o0 = at(s.outer, s.from);
  const P i0 = at(s.inner, s.from), i1 = at(s.inner, s.to);
  const int large = s.to - s.from > 180 ? 1 : 0;
  char buf[512];
  // Clockwise along the outer arc, back counterclockwise along the inner one;
  // a thin white seam all round.
  std::snprintf(buf, sizeof buf,
                "<path d=\"M%.3f %.3fA%.3f %.3f 0 %d 1 %.3f %.3fL%.3f %.3fA%.3f %.3f 0 %d 0 %.3f "
                "%.3fZ\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n",
                o1.x, o1.y, s.outer, s.outer, large, o0.x, o0.y, i0.x, i0.y, s.inner, s.inner,
                large, i1.x, i1.y, hex(s.node->colour).c_str());
  out << buf;
}

void label(std::ostream& out, const wheel::Label& l, const Face& face) {
  PathText d;
  for (int i = 0; i < l.line_count; ++i)
    face.outline(l.lines[i].text, l.size, l.lines[i].x, l.lines[i].baseline, d);
  char head[160];
  // The text's x axis points out along the segment's middle; every label reads
  // outward, upright where the wheel is shown, on the screen's right half.
  std::snprintf(head, sizeof head,
                "<path transform=\"translate(%.1f %.1f) rotate(%.4f)\" fill=\"%s\" d=\"", centre,
                centre, -l.segment->mid(),
                hex(common::text_colour_over(l.segment->node->colour)).c_str());
  out << head << d.text() << "\"/>\n";
}

// The whole disc, its names set into it or (plain) without them.
bool write_wheel(const char* path, const std::vector<wheel::Segment>& segments,
                 const std::vector<wheel::Label>* labels, const Face& bold, const Face& semibold) {
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << wheel::art_size << "\" height=\""
      << wheel::art_size << "\" viewBox=\"0 0 " << wheel::art_size << ' ' << wheel::art_size
      << "\">\n";
  for (const wheel::Segment& s : segments) segment(out, s);
  out << "<circle cx=\"" << centre << "\" cy=\"" << centre << "\" r=\"" << wheel::hub_radius
      << "\" fill=\"#ffffff\"/>\n";
  if (labels)
    for (const wheel::Label& l : *labels)
      label(out, l, l.face == wheel::LabelFace::bold ? bold : semibold);
  out << "</svg>\n";
  std::ofstream file(path, std::ios::binary);
  file << out.str();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--layout") {
    for (const wheel::Segment& s : wheel::wheel_segments())
      std::printf("%.*s\t%d\t%.17g\t%.17g\t%.17g\t%.17g\n", static_cast<int>(s.node->label.size()),
                  s.node->label.data(), s.depth, s.from, s.to, s.inner, s.outer);
    return 0;
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s OUT.svg PLAIN.svg BOLD.otf SEMIBOLD.otf | --layout\n", argv[0]);
    return 2;
  }
  Face bold, semibold;
  if (!bold.load(argv[3]) || !semibold.load(argv[4])) {
    std::fprintf(stderr, "%s: cannot read the fonts\n", argv[0]);
    return 1;
  }
  const std::vector<wheel::Segment> segments = wheel::wheel_segments();
  const std::vector<wheel::Label> labels =
      wheel::wheel_labels(segments, [&](wheel::LabelFace f, std::string_view text, double size) {
        return (f == wheel::LabelFace::bold ? bold : semibold).width(text, size);
      });
  for (const char* path : {argv[1], argv[2]})
    if (!write_wheel(path, segments, path == argv[1] ? &labels : nullptr, bold, semibold)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path);
      return 1;
    }
  return 0;
}
