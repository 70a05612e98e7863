// Draws the pictures of the uikit library (button faces, list and check-box
// pictures, the confirmation picture) and writes them as 24-bit BMP files
// together with the script images.rc that names them.
//
//   uikit_make_art <uikit folder>
//
// Run by hand when the artwork changes; its output is kept in the repository.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Equality is needed because the glyphs compare their ink with kBlack to decide whether to use
// their own colours.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSilver{192, 192, 192}, kGrey{128, 128, 128},
    kRed{192, 0, 0}, kGreen{0, 128, 0}, kBlue{0, 0, 192}, kNavy{0, 0, 128}, kYellow{255, 224, 0},
    kTeal{0, 128, 128}, kLightBlue{128, 176, 255}, kPaleGreen{150, 200, 150};

// A picture in memory, stored row by row from the top left. The shapes all draw through Set, later
// ones covering earlier ones, and Write saves the result.
class Canvas {
 public:
  Canvas(int w, int h, Rgb back) : w_(w), h_(h), px_(static_cast<size_t>(w * h), back) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // Points outside the picture are dropped, so a shape may run over an edge.
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
  }
  // Unlike Set this does not check its range; the caller must stay inside the picture.
  Rgb Get(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }
  // Both ends are included, so rows 7 to 8 give a bar two pixels thick. Ends given in reverse
  // order draw nothing.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, Rgb c) {
    for (int x = x0; x <= x1; ++x) Set(x, y0, c), Set(x, y1, c);
    for (int y = y0; y <= y1; ++y) Set(x0, y, c), Set(x1, y, c);
  }
  // Takes one step per pixel of the longer direction, so the line has no gaps. From (6, 11) to
  // (12, 4) that is 7 steps, the second landing on (7, 9). Equal ends give n = 0 and a single
  // point, without dividing by zero. Extra thickness is added to the right and downwards only.
  void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
      const int x = n ? x0 + (x1 - x0) * i / n : x0;
      const int y = n ? y0 + (y1 - y0) * i / n : y0;
      for (int t = 0; t < thick; ++t) Set(x + t, y, c), Set(x, y + t, c);
    }
  }
  void Circle(int cx, int cy, int r, Rgb c, bool fill) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        // The outline keeps the points between two radii: for r = 7 those whose squared distance
        // is 37 to 49.
        if (fill ? d <= r * r : (d <= r * r && d > (r - 1) * (r - 1))) Set(cx + x, cy + y, c);
      }
  }
  // Replaces every pixel of one colour.
  void Recolour(Rgb from, Rgb to) {
    for (Rgb& p : px_)
      if (p == from) p = to;
  }
  void Write(const fs::path& path) const {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16. The
    // widths used here, 16, 24 and 32, need no padding.
    const int row = (w_ * 3 + 3) / 4 * 4;
    const uint32_t bits = static_cast<uint32_t>(row * h_);
    std::vector<uint8_t> out;
    // Numbers are written low byte first, as the format asks, whatever the byte order of the
    // machine.
    auto u16 = [&](uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    out.push_back('B'), out.push_back('M');
    // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40. A 24
    // by 24 face has 1728 bytes of pixels and makes a file of 1782.
    u32(54 + bits), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(w_)), u32(static_cast<uint32_t>(h_)), u16(1), u16(24);
    u32(0), u32(bits), u32(2835), u32(2835), u32(0), u32(0);
    // A positive height in the header means that the bottom row comes first, so the rows are
    // written in reverse, each pixel as blue, green, red.
    for (int y = h_ - 1; y >= 0; --y) {
      for (int x = 0; x < w_; ++x) {
        const Rgb p = Get(x, y);
        out.push_back(p.b), out.push_back(p.g), out.push_back(p.r);
      }
      for (int pad = w_ * 3; pad < row; ++pad) out.push_back(0);
    }
    // Binary mode keeps Windows from turning a pixel byte of 10 into two bytes.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

using Glyph = std::function<void(Canvas&, int dx, int dy, Rgb ink)>;

// 16-pixel list pictures on white.
void Tick(Canvas& c, Rgb ink) {
  c.Line(3, 8, 6, 11, ink, 2);
  c.Line(6, 11, 12, 4, ink, 2);
}
void ArrowRight(Canvas& c, Rgb ink) {
  c.Fill(2, 7, 10, 8, ink);
  // The head is five columns that shrink by a pixel at each end, from rows 3 to 12 down to rows 7
  // to 8, which are the rows of the shaft.
  for (int i = 0; i < 5; ++i) c.Line(10 + i, 3 + i, 10 + i, 12 - i, ink);
}
void BentArrow(Canvas& c, Rgb ink) {
  c.Fill(3, 3, 4, 10, ink);
  c.Fill(3, 9, 10, 10, ink);
  for (int i = 0; i < 4; ++i) c.Line(10 + i, 6 + i, 10 + i, 13 - i, ink);
}
void CheckBox(Canvas& c, Rgb frame, Rgb inside) {
  // The fill also covers the border pixels, so the frame has to come second.
  c.Fill(2, 2, 13, 13, inside);
  c.Frame(2, 2, 13, 13, frame);
}

// The name is only the stem of the resource name; main appends a state letter to it.
struct Face {
  std::string name;
  Glyph glyph;
};

void Cross(Canvas& c, int dx, int dy, Rgb ink) {
  c.Line(6 + dx, 6 + dy, 16 + dx, 16 + dy, ink, 2);
  c.Line(16 + dx, 6 + dy, 6 + dx, 16 + dy, ink, 2);
}

// Each glyph must add dx and dy to all its coordinates, since the pressed face moves it by a
// pixel. Black ink means the normal look, in which a glyph may use accent colours; any other ink
// replaces them, which greys the disabled face.
std::vector<Face> Faces() {
  return {
      {"DELETE",
       [](Canvas& c, int dx, int dy, Rgb ink) { Cross(c, dx, dy, ink == kBlack ? kRed : ink); }},
      {"TOGGLEDELETE",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Frame(4 + dx, 4 + dy, 18 + dx, 18 + dy, ink);
         Cross(c, dx, dy, ink == kBlack ? kRed : ink);
       }},
      {"INFO",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Circle(11 + dx, 11 + dy, 8, ink == kBlack ? kBlue : ink, true);
         // The dot and stem of the letter are drawn over the disc and stay white in the disabled
         // face too.
         c.Fill(10 + dx, 6 + dy, 11 + dx, 7 + dy, kWhite);
         c.Fill(10 + dx, 9 + dy, 11 + dx, 15 + dy, kWhite);
       }},
      {"DETAILVIEW",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         for (int r = 0; r < 4; ++r) {
           c.Fill(4 + dx, 5 + r * 4 + dy, 6 + dx, 6 + r * 4 + dy, ink);
           c.Fill(8 + dx, 5 + r * 4 + dy, 18 + dx, 5 + r * 4 + dy, ink);
         }
       }},
      {"LISTVIEW",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         for (int r = 0; r < 4; ++r)
           for (int k = 0; k < 2; ++k) {
             // The two columns are 8 pixels apart: marks start at x = 4 and 12, their bars at 7
             // and 15.
             c.Fill(4 + k * 8 + dx, 5 + r * 4 + dy, 5 + k * 8 + dx, 6 + r * 4 + dy, ink);
             c.Fill(7 + k * 8 + dx, 5 + r * 4 + dy, 10 + k * 8 + dx, 5 + r * 4 + dy, ink);
           }
       }},
      {"INSERT",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Fill(4 + dx, 10 + dy, 18 + dx, 11 + dy, ink);
         c.Line(11 + dx, 3 + dy, 11 + dx, 8 + dy, ink == kBlack ? kGreen : ink, 2);
         // Both strokes of the arrow head meet at (11, 9), just above the bar that starts at row
         // 10.
         c.Line(8 + dx, 6 + dy, 11 + dx, 9 + dy, ink == kBlack ? kGreen : ink);
         c.Line(14 + dx, 6 + dy, 11 + dx, 9 + dy, ink == kBlack ? kGreen : ink);
       }},
      {"ADD",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         const Rgb g = ink == kBlack ? kGreen : ink;
         c.Fill(10 + dx, 4 + dy, 12 + dx, 18 + dy, g);
         c.Fill(4 + dx, 10 + dy, 18 + dx, 12 + dy, g);
       }},
      {"OPEN",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         // Silver is also the button's background, so the disabled folder appears as an outline
         // only.
         const Rgb y = ink == kBlack ? kYellow : kSilver;
         c.Fill(3 + dx, 8 + dy, 17 + dx, 17 + dy, y);
         c.Frame(3 + dx, 8 + dy, 17 + dx, 17 + dy, ink);
         c.Frame(3 + dx, 6 + dy, 9 + dx, 8 + dy, ink);
       }},
      {"SHOW",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Circle(11 + dx, 11 + dy, 7, ink, false);
         c.Circle(11 + dx, 11 + dy, 3, ink == kBlack ? kBlue : ink, true);
       }},
      {"HIDE",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Circle(11 + dx, 11 + dy, 7, ink, false);
         c.Line(5 + dx, 5 + dy, 17 + dx, 17 + dy, ink == kBlack ? kRed : ink, 2);
       }},
      {"PROPERTIES",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Fill(5 + dx, 3 + dy, 17 + dx, 19 + dy, kWhite);
         c.Frame(5 + dx, 3 + dy, 17 + dx, 19 + dy, ink);
         for (int r = 0; r < 4; ++r) c.Fill(7 + dx, 6 + r * 3 + dy, 15 + dx, 6 + r * 3 + dy, ink);
       }},
      {"PIN",
       [](Canvas& c, int dx, int dy, Rgb ink) {
         c.Circle(11 + dx, 7 + dy, 4, ink == kBlack ? kRed : ink, true);
         c.Line(11 + dx, 11 + dy, 11 + dx, 19 + dy, ink, 1);
       }},
  };
}

// Up, down (pressed: shifted and sunken), focused (dotted frame) and
// disabled (grey glyph) faces of a 24-pixel button on light grey.
Canvas ButtonFace(const Glyph& glyph, char state) {
  Canvas c(24, 24, kSilver);
  const bool down = state == 'D';
  // The frame first gives all four edges one colour, then the two lines repaint the right and
  // bottom edges. White above and grey below looks raised; the pressed state swaps them. In the
  // other order the frame would wipe out the shading.
  c.Frame(0, 0, 23, 23, down ? kGrey : kWhite);
  c.Line(23, 0, 23, 23, down ? kWhite : kGrey);
  c.Line(0, 23, 23, 23, down ? kWhite : kGrey);
  glyph(c, down ? 1 : 0, down ? 1 : 0, state == 'X' ? kGrey : kBlack);
  // Every second pixel from 3 to 19 is set on each side of a square, after the glyph so that the
  // dots stay on top.
  if (state == 'F')
    for (int i = 3; i <= 20; i += 2)
      c.Set(i, 3, kBlack), c.Set(i, 20, kBlack), c.Set(3, i, kBlack), c.Set(20, i, kBlack);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong number of arguments ends the program before anything is written.
  if (argc != 2) {
    std::cerr << "usage: uikit_make_art <uikit folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path images = root / "images";
  // The folder must exist before the first picture, because opening a file for writing does not
  // create folders. One that is already there is no error.
  fs::create_directories(images);
  std::string rc =
      "// Pictures of the uikit library. Written by art/make_art (target uikit_art)\n"
      "// together with the files in images/; edit the program and run it again\n"
      "// rather than this file.\n\n";
  // Saves a picture and adds its script line together, so the two cannot get out of step. The path
  // in the script is relative to the folder of images.rc.
  auto add = [&](const std::string& name, const std::string& file, const Canvas& c) {
    c.Write(images / file);
    rc += name + " BITMAP \"images/" + file + "\"\n";
  };

  // The confirmation picture: a warning triangle.
  {
    Canvas c(32, 32, kSilver);
    for (int y = 3; y <= 28; ++y) {
      // The triangle widens by one pixel on each side every two rows: half is 0 at row 3 and 12 at
      // row 28, which gives the base from 4 to 28 drawn below.
      const int half = (y - 3) / 2;
      c.Fill(16 - half, y, 16 + half, y, kYellow);
      c.Set(16 - half, y, kBlack), c.Set(16 + half, y, kBlack);
    }
    c.Fill(4, 28, 28, 28, kBlack);
    c.Fill(15, 10, 16, 21, kBlack);
    c.Fill(15, 24, 16, 25, kBlack);
    add("1001", "bmp1001.bmp", c);
  }
  // The 16-pixel list and check-box pictures, on white.
  auto small = [&](int id, const std::function<void(Canvas&)>& draw) {
    // The id serves as both resource name and file name: 1003 becomes bmp1003.bmp.
    Canvas c(16, 16, kWhite);
    draw(c);
    add(std::to_string(id), "bmp" + std::to_string(id) + ".bmp", c);
  };
  small(1003, [](Canvas& c) {
    for (int x = 1; x < 15; x += 2) c.Set(x, 8, kGrey);
  });
  small(1004, [](Canvas& c) { CheckBox(c, kBlack, kWhite); });
  small(1005, [](Canvas& c) {
    CheckBox(c, kBlack, kWhite);
    Tick(c, kBlack);
  });
  small(1006, [](Canvas& c) {
    CheckBox(c, kGrey, kSilver);
    Tick(c, kGrey);
  });
  small(1007, [](Canvas& c) { c.Fill(0, 0, 15, 15, kSilver); });
  small(1009, [](Canvas& c) { ArrowRight(c, kNavy); });
  small(1010, [](Canvas& c) { BentArrow(c, kNavy); });
  small(1011, [](Canvas& c) {
    c.Line(3, 3, 12, 12, kRed, 2);
    c.Line(12, 3, 3, 12, kRed, 2);
  });
  small(1012, [](Canvas& c) { Tick(c, kGreen); });
  // This picture and the next two repeat the shapes of 1010, 1009 and 1012 in paler colours.
  small(1017, [](Canvas& c) { BentArrow(c, kLightBlue); });
  small(1018, [](Canvas& c) { ArrowRight(c, kLightBlue); });
  small(1019, [](Canvas& c) { Tick(c, kPaleGreen); });
  small(1043, [](Canvas& c) {
    c.Circle(8, 8, 6, kTeal, true);
    c.Line(2, 8, 14, 8, kWhite);
    c.Line(8, 2, 8, 14, kWhite);
    // The outline comes last so that it covers the ends of the white cross lines.
    c.Circle(8, 8, 6, kNavy, false);
  });
  // Button faces.
  for (const Face& face : Faces()) {
    // DELETE, for example, gives DELETEU, DELETED, DELETEF and DELETEX, in files with lower-case
    // names.
    for (char state : {'U', 'D', 'F', 'X'}) {
      std::string lower = face.name + state;
      // The cast matters because tolower is undefined for negative values, which a plain char can
      // hold.
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      add(face.name + state, lower + ".bmp", ButtonFace(face.glyph, state));
    }
  }
  // This picture has only the up face, so it stays out of Faces(), whose entries each get four.
  add("REPORTU", "reportu.bmp",
      ButtonFace(
          [](Canvas& c, int dx, int dy, Rgb ink) {
            c.Fill(5 + dx, 3 + dy, 17 + dx, 19 + dy, kWhite);
            c.Frame(5 + dx, 3 + dy, 17 + dx, 19 + dy, ink);
            c.Fill(8 + dx, 12 + dy, 9 + dx, 16 + dy, kBlue);
            c.Fill(11 + dx, 8 + dy, 12 + dx, 16 + dy, kRed);
            c.Fill(14 + dx, 10 + dy, 15 + dx, 16 + dy, kGreen);
          },
          'U'));

  // The temporary stream closes at the end of this statement, so the script is on disk before main
  // returns. An existing images.rc is replaced.
  std::ofstream(root / "images.rc") << rc;
  return 0;
}
