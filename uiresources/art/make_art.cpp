// Draws the pictures of the resource library (toolbar strips, button faces,
// tool and list images, cursors, icons) and writes them as BMP, CUR and ICO
// files together with the script images.rc that names them.
//
//   uiresources_make_art <uiresources folder>
//
// Writes <folder>/images/*.bmp|cur|ico and <folder>/images.rc. The pictures
// are plain shapes on a small pixel canvas; the program is run by hand when
// the artwork changes and its output is kept in the repository.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// --- Colours --------------------------------------------------------------

// The 16-colour palette in its usual order.
enum Colour : uint8_t {
  // The values are indices into kPalette16, so the two lists must keep the same order: kSilver is
  // 8 and entry 8 is {192, 192, 192}. In 4-bit pictures they are also the stored pixel values.
  kBlack,
  kMaroon,
  kGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kGrey,
  kSilver,
  kRed,
  kLime,
  kYellow,
  kBlue,
  kMagenta,
  kCyan,
  kWhite,
};
// Shares its number with the last grey of Palette256. BmpFile turns 255 into kSilver, so that grey
// cannot be used as a drawing colour.
constexpr uint8_t kClear = 255;  // transparent pixel of a cursor or icon

struct Rgb {
  uint8_t r, g, b;
};

const Rgb kPalette16[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                            {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// 256 colours: the 16 above, a 6 x 6 x 6 cube, then greys.
std::vector<Rgb> Palette256() {
  std::vector<Rgb> p(kPalette16, kPalette16 + 16);
  // Red is the outermost loop and blue the innermost, which is the order Cube relies on. Cube(5,
  // 5, 0) is 16 + 180 + 30 = 226. Steps of 51 take component 5 to 255.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                     static_cast<uint8_t>(b * 51)});
  while (p.size() < 256) {
    // The cube ends at 16 + 216 = 232 entries, which leaves 24 greys. Entry 232 becomes 0, entry
    // 233 becomes 255 / 23 = 11 and entry 255 becomes 255.
    auto v = static_cast<uint8_t>((p.size() - 232) * 255 / 23);
    p.push_back({v, v, v});
  }
  return p;
}

// Index of a cube colour in Palette256 (components 0..5).
uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(16 + r * 36 + g * 6 + b); }

// --- Canvas -----------------------------------------------------------------

struct Point {
  int x, y;
};

// A grid of one-byte colour indices, stored row by row from the top. The shape, text and paste
// methods all write through Set, which drops pixels beyond the edges, so a glyph may hang over the
// canvas without harm.
class Canvas {
 public:
  Canvas(int w, int h, uint8_t fill) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // Does no range check, so x and y must lie on the canvas; Get is the variant for positions that
  // may fall outside.
  uint8_t At(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }
  // The pixel, or `outside` beyond the edges.
  uint8_t Get(int x, int y, uint8_t outside) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ ? At(x, y) : outside;
  }

  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
  }
  void Fill(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  // The far edges are at x + w - 1 and y + h - 1, so a frame of w by h covers exactly that many
  // pixels. Width and height must be at least 1; Pen::L guarantees that for glyphs.
  void Frame(int x, int y, int w, int h, uint8_t c) {
    Line(x, y, x + w - 1, y, c);
    Line(x, y + h - 1, x + w - 1, y + h - 1, c);
    Line(x, y, x, y + h - 1, c);
    Line(x + w - 1, y, x + w - 1, y + h - 1, c);
  }
  void Box(int x, int y, int w, int h, uint8_t fill, uint8_t edge) {
    Fill(x, y, w, h, fill);
    Frame(x, y, w, h, edge);
  }
  // Bresenham's line with both end points drawn; equal end points give one pixel. From (0, 0) to
  // (3, 1), err starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1). Since x and
  // y can both step in one round, diagonals have no doubled pixels.
  void Line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
      Set(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  void Dashed(int x0, int y0, int x1, int y1, uint8_t c) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Walks the longer axis one pixel at a time, two pixels on and two off: from x 0 to 15 it sets
    // 0, 1, 4, 5, 8, 9, 12 and 13. The test of n avoids a division by zero when both ends are the
    // same point.
    for (int i = 0; i <= n; ++i)
      if (i % 4 < 2) Set(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
  }
  // Ellipse inside the rectangle; filled with `fill` unless it is kClear.
  void Ellipse(int x, int y, int w, int h, uint8_t fill, uint8_t edge) {
    // The centre lies between the outer pixel centres while the radii are half the full size. For
    // a 4 x 4 ellipse the centre is 1.5 and the radius 2: the corner pixel gives 2.25 / 4 twice,
    // 1.125, and stays out, while its neighbour gives 0.625 and is drawn.
    double cx = x + (w - 1) / 2.0, cy = y + (h - 1) / 2.0, rx = w / 2.0, ry = h / 2.0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        double d = ((i - cx) * (i - cx)) / (rx * rx) + ((j - cy) * (j - cy)) / (ry * ry);
        double din = ((i - cx) * (i - cx)) / ((rx - 1) * (rx - 1)) +
                     ((j - cy) * (j - cy)) / ((ry - 1) * (ry - 1));
        // A pixel inside the outer ellipse but outside the one a pixel smaller is edge. At a width
        // or height of 1 or 2 there is no smaller ellipse and din means nothing, so the radius
        // tests give such shapes the edge colour throughout.
        if (d <= 1.0) Set(i, j, (din <= 1.0 && rx > 1 && ry > 1) ? fill : edge);
      }
  }
  // Uses the same two ellipses as Ellipse but leaves the inside untouched, so whatever was drawn
  // there before still shows. Refresh relies on this when it reads the colour at its centre.
  void Ring(int x, int y, int w, int h, uint8_t edge) {
    double cx = x + (w - 1) / 2.0, cy = y + (h - 1) / 2.0, rx = w / 2.0, ry = h / 2.0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        double d = ((i - cx) * (i - cx)) / (rx * rx) + ((j - cy) * (j - cy)) / (ry * ry);
        double din = ((i - cx) * (i - cx)) / ((rx - 1) * (rx - 1)) +
                     ((j - cy) * (j - cy)) / ((ry - 1) * (ry - 1));
        if (d <= 1.0 && din > 1.0) Set(i, j, edge);
      }
  }
  // Filled polygon (even-odd rule, pixel centres), then its outline.
  void Polygon(const std::vector<Point>& p, uint8_t fill, uint8_t edge) {
    if (p.size() < 3) return;
    // Starts with an empty range that the first vertex replaces. Vertices may lie off the canvas;
    // the extra rows cost time but Set drops their pixels.
    int y0 = h_, y1 = -1;
    for (auto& q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    for (int y = y0; y <= y1; ++y) {
      std::vector<double> xs;
      for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        // Vertices are whole numbers, so a line at y + 0.5 never meets one. An edge is therefore
        // clearly crossed or not, the crossings come in pairs, and a horizontal edge is skipped
        // before the division by b.y - a.y.
        double fy = y + 0.5;
        if ((a.y <= fy && b.y > fy) || (b.y <= fy && a.y > fy))
          xs.push_back(a.x + (fy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      // Fills between crossings 0 and 1, 2 and 3, and so on. For the triangle (0, 0), (4, 0), (0,
      // 4), row 0 is crossed at 0 and 3.5, which fills pixels 0 to 3.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = static_cast<int>(std::ceil(xs[i] - 0.5));
             x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
          Set(x, y, fill);
    }
    // Drawn after the fill so that the edge colour wins. It also supplies the lowest row, where
    // the scan line at y + 0.5 lies below the last vertex and fills nothing. The modulo joins the
    // last point to the first.
    for (size_t i = 0; i < p.size(); ++i)
      Line(p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y, edge);
  }
  // Text in the 3 x 5 font, each font pixel `s` pixels wide.
  void Text(int x, int y, const std::string& t, uint8_t c, int s = 1);
  static int TextWidth(const std::string& t, int s = 1) {
    // A character takes three font pixels and a gap of one; the gap after the last is taken off.
    // "ABC" at scale 1 is 12 - 1 = 11 pixels wide.
    return t.empty() ? 0 : static_cast<int>(t.size()) * 4 * s - s;
  }
  // Replaces every pixel of colour `from` with `to`.
  void Recolour(uint8_t from, uint8_t to) {
    for (auto& v : px_)
      if (v == from) v = to;
  }
  // Copies another canvas onto this one at (x, y); kClear pixels are skipped.
  void Paste(const Canvas& c, int x, int y) {
    for (int j = 0; j < c.h(); ++j)
      for (int i = 0; i < c.w(); ++i)
        if (c.At(i, j) != kClear) Set(x + i, y + j, c.At(i, j));
  }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

// 3 x 5 font: five rows of three bits, the high bit on the left.
const std::map<char, std::array<uint8_t, 5>>& Font() {
  // A row value is read as bits: 5 is 101, two pixels with a gap. The map has capitals, digits and
  // a few signs but no lower-case letters, so text must be given in capitals.
  static const std::map<char, std::array<uint8_t, 5>> f = {
      {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}},
      {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
      {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
      {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
      {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}},
      {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
      {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
      {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
      {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}},
      {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}}, {'6', {3, 4, 7, 5, 7}},
      {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
      {'?', {6, 1, 2, 0, 2}}, {'!', {2, 2, 2, 0, 2}}, {'.', {0, 0, 0, 0, 2}},
      {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'&', {2, 5, 2, 5, 3}},
      {' ', {0, 0, 0, 0, 0}},
  };
  return f;
}

void Canvas::Text(int x, int y, const std::string& t, uint8_t c, int s) {
  for (char ch : t) {
    auto it = Font().find(ch);
    // A character missing from the font draws nothing, but x still moves on, so it shows as a
    // blank. The mask 4 >> col takes the high bit first, which is the left column.
    if (it != Font().end())
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (it->second[static_cast<size_t>(row)] & (4 >> col))
            Fill(x + col * s, y + row * s, s, s, c);
    x += 4 * s;
  }
}

// --- File writers -----------------------------------------------------------

class Bytes {
 public:
  // Keeps the low byte and drops the rest, so U16 and U32 can pass shifted values without masking.
  // U16(0x0102) appends 02 and then 01, the little-endian order that BMP, ICO and CUR files use.
  void U8(uint32_t v) { b_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) { U8(v), U8(v >> 8); }
  void U32(uint32_t v) { U16(v), U16(v >> 16); }
  void Append(const std::vector<uint8_t>& v) { b_.insert(b_.end(), v.begin(), v.end()); }
  size_t size() const { return b_.size(); }
  const std::vector<uint8_t>& data() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

// Rounds a row up to whole 32-bit units. At 4 bits, 20 pixels are 80 bits, (80 + 31) / 32 = 3
// units, so 12 bytes.
int RowBytes(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// Pixel rows bottom-up, each padded to 4 bytes. `value` maps a canvas pixel
// to the stored palette index.
std::vector<uint8_t> PackRows(const Canvas& c, int bpp,
                              const std::function<uint8_t(uint8_t)>& value) {
  int stride = RowBytes(c.w(), bpp);
  std::vector<uint8_t> out(static_cast<size_t>(stride * c.h()), 0);
  for (int y = 0; y < c.h(); ++y) {
    // Canvas row 0 is the top one and goes to the end of the buffer, as a positive height in the
    // header means bottom-up rows.
    uint8_t* row = &out[static_cast<size_t>((c.h() - 1 - y) * stride)];
    for (int x = 0; x < c.w(); ++x) {
      uint8_t v = value(c.At(x, y));
      int bit = x * bpp;
      // The leftmost pixel takes the high bits of its byte. At 4 bits, pixel 0 is shifted by 4 and
      // pixel 1 by 0; at 1 bit, pixel 10 is bit 2 of byte 1 and is shifted by 5.
      int shift = 8 - bpp - bit % 8;
      // Pixels are ORed into a buffer of zeros, so the mapped value must fit in bpp bits. A value
      // of 16 or more in a 4-bit picture would spill into its neighbour or be lost.
      row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (v << shift));
    }
  }
  return out;
}

void InfoHeader(Bytes& b, int w, int h, int bpp, size_t image_size) {
  // The size of this header itself, which tells a reader that it is a BITMAPINFOHEADER.
  b.U32(40);
  b.U32(static_cast<uint32_t>(w));
  // IconImage passes twice the picture height here, because its colour rows and mask rows count as
  // one bitmap.
  b.U32(static_cast<uint32_t>(h));
  b.U16(1);
  b.U16(static_cast<uint32_t>(bpp));
  b.U32(0);  // BI_RGB
  b.U32(static_cast<uint32_t>(image_size));
  b.U32(2835);  // 72 dots per inch
  b.U32(2835);
  // Zero colours used means the full palette for the depth. PaletteFor must therefore return
  // exactly 2, 16 or 256 entries, or a reader would take pixel data for colours.
  b.U32(0);
  b.U32(0);
}

void PaletteBytes(Bytes& b, const std::vector<Rgb>& p) {
  // Palette entries are stored blue first, then green, red and a zero byte, the reverse of the
  // order in Rgb.
  for (const Rgb& c : p) b.U8(c.b), b.U8(c.g), b.U8(c.r), b.U8(0);
}

std::vector<Rgb> PaletteFor(int bpp) {
  // These are the depths the catalogue uses: 1, 4 and, for the remaining return, 8. The 1-bit
  // palette has black at 0 and white at 1, as Mono expects.
  if (bpp == 1) return {{0, 0, 0}, {255, 255, 255}};
  if (bpp == 4) return {kPalette16, kPalette16 + 16};
  return Palette256();
}

// In 1-bit pictures dark colours become black (0) and light ones white (1),
// so outlines stay visible and fills turn white.
uint8_t Mono(uint8_t v) {
  // Indices past the 16 named colours, kClear among them, turn white without a look at their real
  // brightness. This test also keeps the table access below in range.
  if (v >= 16) return 1;
  const Rgb& c = kPalette16[v];
  // The weights add up to 1000, so the limit is a brightness of 140 out of 255. Grey gives 128000
  // and turns black, silver gives 192000 and turns white; red, at 76245, turns black too.
  return 299 * c.r + 587 * c.g + 114 * c.b < 140000 ? 0 : 1;
}

// A device-independent bitmap file.
std::vector<uint8_t> BmpFile(const Canvas& c, int bpp) {
  // A bitmap file has no mask, so clear pixels become the silver button face, or white in a 1-bit
  // picture.
  auto value = [bpp](uint8_t v) -> uint8_t {
    if (bpp == 1) return Mono(v);
    return v == kClear ? static_cast<uint8_t>(kSilver) : v;
  };
  std::vector<uint8_t> bits = PackRows(c, bpp, value);
  std::vector<Rgb> pal = PaletteFor(bpp);
  Bytes b;
  // The pixel data starts after the 14-byte file header, the 40-byte info header and the palette:
  // 62 at 1 bit, 118 at 4 bits and 1078 at 8 bits.
  size_t offset = 14 + 40 + pal.size() * 4;
  b.U8('B'), b.U8('M');
  b.U32(static_cast<uint32_t>(offset + bits.size()));
  b.U16(0), b.U16(0);
  b.U32(static_cast<uint32_t>(offset));
  InfoHeader(b, c.w(), c.h(), bpp, bits.size());
  PaletteBytes(b, pal);
  b.Append(bits);
  return b.data();
}

struct Image {
  Canvas canvas;
  int bpp;           // 1 for cursors, 4 for icons
  // Counted in pixels of this very image. CursorImage has already scaled them from the 32-pixel
  // grid.
  int hot_x, hot_y;  // cursors only
};

// One image of an icon or cursor file: header with double height, palette,
// colour bits, then the 1-bit mask (1 = transparent).
std::vector<uint8_t> IconImage(const Image& im) {
  const Canvas& c = im.canvas;
  auto colour = [&im](uint8_t v) -> uint8_t {
    // The screen is ANDed with the mask and then XORed with the colour. A clear pixel has mask bit
    // 1, so a colour other than 0 would invert the background instead of leaving it alone.
    if (v == kClear) return 0;
    if (im.bpp == 1) return Mono(v);
    return v;
  };
  std::vector<uint8_t> xor_bits = PackRows(c, im.bpp, colour);
  // Mask rows are padded to 4 bytes as well, so a 16-pixel mask takes 64 bytes rather than 32.
  std::vector<uint8_t> and_bits = PackRows(c, 1, [](uint8_t v) -> uint8_t { return v == kClear; });
  Bytes b;
  // A 32 x 32 icon at 4 bits has 512 bytes of colour and 128 of mask. With 40 for the header and
  // 64 for the palette the image comes to 744 bytes.
  InfoHeader(b, c.w(), c.h() * 2, im.bpp, xor_bits.size() + and_bits.size());
  PaletteBytes(b, PaletteFor(im.bpp));
  b.Append(xor_bits);
  b.Append(and_bits);
  return b.data();
}

// An icon (type 1) or cursor (type 2) file with its directory.
std::vector<uint8_t> IconFile(const std::vector<Image>& images, int type) {
  Bytes b;
  b.U16(0);
  b.U16(static_cast<uint32_t>(type));
  b.U16(static_cast<uint32_t>(images.size()));
  std::vector<std::vector<uint8_t>> data;
  // The images are built before the directory is written, because the directory entries need their
  // sizes.
  for (const Image& im : images) data.push_back(IconImage(im));
  // Image data follows a 6-byte header and one 16-byte entry per image. With two images the first
  // starts at 38; if it is 744 bytes long, the second starts at 782.
  size_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i];
    // Width and height have one byte apiece. A side of 256 would be stored as 0, which is how the
    // format writes 256.
    b.U8(static_cast<uint32_t>(im.canvas.w()));
    b.U8(static_cast<uint32_t>(im.canvas.h()));
    b.U8(im.bpp == 4 ? 16 : 2);  // colours
    b.U8(0);
    // The same two 16-bit fields hold planes and bit depth in an icon but the hot spot in a
    // cursor, so the type passed in must match the file's extension.
    if (type == 1) {
      b.U16(1);  // planes
      b.U16(static_cast<uint32_t>(im.bpp));
    } else {
      b.U16(static_cast<uint32_t>(im.hot_x));
      b.U16(static_cast<uint32_t>(im.hot_y));
    }
    b.U32(static_cast<uint32_t>(data[i].size()));
    b.U32(static_cast<uint32_t>(offset));
    offset += data[i].size();
  }
  // The data must follow in directory order, since the offsets above were added up in that order.
  for (auto& d : data) b.Append(d);
  return b.data();
}

// --- Glyphs -----------------------------------------------------------------
// Each glyph draws a small picture into the rectangle (x, y, s, s); most are
// designed on a 16-pixel grid and scale with s.

struct Pen {
  // A reference, so a Pen is valid while its canvas lives. Glyphs take the Pen by value and can
  // build shifted or smaller ones that draw on the same canvas.
  Canvas& c;
  int x, y, s;
  // Maps a grid position to a canvas pixel, rounding down. Positions and lengths are rounded
  // separately, so edges may differ by a pixel: with s = 15, X(1) is 0 and L(14) is 13, yet X(15)
  // is 14.
  int X(int v) const { return x + v * s / 16; }
  int Y(int v) const { return y + v * s / 16; }
  // At least 1, so thin parts do not vanish at small sizes and Box and Frame get a valid size.
  int L(int v) const { return std::max(1, v * s / 16); }
};

void Page(Pen p, uint8_t fill = kWhite) {
  auto& c = p.c;
  c.Polygon({{p.X(3), p.Y(1)},
             {p.X(10), p.Y(1)},
             {p.X(13), p.Y(4)},
             {p.X(13), p.Y(15)},
             {p.X(3), p.Y(15)}},
            fill, kBlack);
  // The outline cuts the corner from (10, 1) to (13, 4); these two lines turn the cut into a
  // folded corner.
  c.Line(p.X(10), p.Y(1), p.X(10), p.Y(4), kBlack);
  c.Line(p.X(10), p.Y(4), p.X(13), p.Y(4), kBlack);
}
void Folder(Pen p) {
  auto& c = p.c;
  c.Box(p.X(1), p.Y(4), p.L(13), p.L(10), kYellow, kBlack);
  c.Box(p.X(1), p.Y(3), p.L(5), p.L(2), kYellow, kBlack);
  // Drawn last, so this slanted front covers the lower part of the body and leaves the tab
  // visible.
  c.Polygon({{p.X(3), p.Y(7)}, {p.X(15), p.Y(7)}, {p.X(13), p.Y(13)}, {p.X(1), p.Y(13)}}, kOlive,
            kBlack);
}
void Disk(Pen p) {
  auto& c = p.c;
  c.Box(p.X(2), p.Y(2), p.L(12), p.L(12), kNavy, kBlack);
  c.Box(p.X(4), p.Y(2), p.L(8), p.L(5), kWhite, kBlack);
  c.Box(p.X(5), p.Y(10), p.L(6), p.L(4), kSilver, kBlack);
}
void Printer(Pen p) {
  auto& c = p.c;
  c.Box(p.X(4), p.Y(1), p.L(8), p.L(6), kWhite, kBlack);
  c.Box(p.X(1), p.Y(6), p.L(14), p.L(6), kSilver, kBlack);
  c.Box(p.X(4), p.Y(10), p.L(8), p.L(5), kWhite, kBlack);
  c.Set(p.X(12), p.Y(8), kLime);
}
void Magnifier(Pen p, uint8_t lens = kCyan) {
  auto& c = p.c;
  c.Ellipse(p.X(1), p.Y(1), p.L(10), p.L(10), lens, kBlack);
  // The handle is several parallel lines side by side: 2 at size 16 and 4 at size 32, never fewer
  // than 2.
  for (int d = 0; d < std::max(2, p.s / 8); ++d)
    c.Line(p.X(9) + d, p.Y(10), p.X(14) + d, p.Y(15), kMaroon);
}
void Globe(Pen p) {
  auto& c = p.c;
  c.Ellipse(p.X(1), p.Y(1), p.L(14), p.L(14), kBlue, kNavy);
  c.Polygon({{p.X(4), p.Y(4)}, {p.X(8), p.Y(3)}, {p.X(9), p.Y(7)}, {p.X(5), p.Y(9)}}, kLime,
            kGreen);
  c.Polygon({{p.X(9), p.Y(9)}, {p.X(13), p.Y(8)}, {p.X(12), p.Y(12)}}, kLime, kGreen);
}
void Bars(Pen p) {
  Page(p);
  auto& c = p.c;
  // For the three bars the top and the height add up to 14, which gives them a common base line.
  // Change both numbers together.
  c.Fill(p.X(5), p.Y(10), p.L(2), p.L(4), kBlue);
  c.Fill(p.X(8), p.Y(7), p.L(2), p.L(7), kRed);
  c.Fill(p.X(11), p.Y(9), p.L(1), p.L(5), kGreen);
}
void ActivityBox(Pen p, uint8_t fill = kWhite, bool rounded = false) {
  auto& c = p.c;
  c.Box(p.X(2), p.Y(4), p.L(12), p.L(8), fill, kBlack);
  if (rounded) {  // corners take the colour around the box
    int x0 = p.X(2), y0 = p.Y(4), x1 = x0 + p.L(12) - 1, y1 = y0 + p.L(8) - 1;
    // Reads the pixel beside the corner, so the ground must be painted before the box. On a clear
    // canvas the corner becomes transparent; at the canvas edge, where there is no neighbour,
    // silver is used.
    c.Set(x0, y0, c.Get(x0 - 1, y0, kSilver));
    c.Set(x1, y0, c.Get(x1 + 1, y0, kSilver));
    c.Set(x0, y1, c.Get(x0 - 1, y1, kSilver));
    c.Set(x1, y1, c.Get(x1 + 1, y1, kSilver));
  }
}
void Tree(Pen p) {
  auto& c = p.c;
  c.Box(p.X(6), p.Y(1), p.L(4), p.L(3), kYellow, kBlack);
  c.Box(p.X(1), p.Y(11), p.L(4), p.L(3), kCyan, kBlack);
  c.Box(p.X(11), p.Y(11), p.L(4), p.L(3), kCyan, kBlack);
  c.Line(p.X(8), p.Y(4), p.X(8), p.Y(8), kBlack);
  c.Line(p.X(3), p.Y(8), p.X(13), p.Y(8), kBlack);
  c.Line(p.X(3), p.Y(8), p.X(3), p.Y(11), kBlack);
  c.Line(p.X(13), p.Y(8), p.X(13), p.Y(11), kBlack);
}
void Cylinder(Pen p, uint8_t fill = kTeal) {
  auto& c = p.c;
  c.Fill(p.X(3), p.Y(3), p.L(10), p.L(10), fill);
  c.Line(p.X(3), p.Y(3), p.X(3), p.Y(13), kBlack);
  c.Line(p.X(12), p.Y(3), p.X(12), p.Y(13), kBlack);
  c.Ellipse(p.X(3), p.Y(11), p.L(10), p.L(4), fill, kBlack);
  // The top comes last so that its whole outline shows over the body and the side lines. The
  // bottom ellipse is likewise drawn after the fill, to round off the lower edge.
  c.Ellipse(p.X(3), p.Y(1), p.L(10), p.L(4), kCyan, kBlack);
}
// Arrow from left to right; style 0 plain, 1 dashed, 2 two heads.
void Arrow(Pen p, uint8_t colour, int style, int y = 8) {
  auto& c = p.c;
  if (style == 1)
    c.Dashed(p.X(1), p.Y(y), p.X(12), p.Y(y), colour);
  else
    c.Line(p.X(1), p.Y(y), p.X(12), p.Y(y), colour);
  // The shaft ends at 12, inside the head that spans 11 to 15, so the two join without a gap at
  // small sizes. The parameter y is a grid row, not a pixel.
  c.Polygon({{p.X(11), p.Y(y - 3)}, {p.X(15), p.Y(y)}, {p.X(11), p.Y(y + 3)}}, colour, colour);
  if (style == 2)
    c.Polygon({{p.X(4), p.Y(y - 3)}, {p.X(0), p.Y(y)}, {p.X(4), p.Y(y + 3)}}, colour, colour);
}
void UpArrow(Pen p, uint8_t colour) {
  p.c.Polygon({{p.X(8), p.Y(2)},
               {p.X(14), p.Y(9)},
               {p.X(10), p.Y(9)},
               {p.X(10), p.Y(14)},
               {p.X(6), p.Y(14)},
               {p.X(6), p.Y(9)},
               {p.X(2), p.Y(9)}},
              colour, kBlack);
}
void DownArrow(Pen p, uint8_t colour) {
  // The points of UpArrow turned upside down: y becomes 16 - y, so 2 turns into 14 and 9 into 7.
  // Keep the two in step.
  p.c.Polygon({{p.X(8), p.Y(14)},
               {p.X(14), p.Y(7)},
               {p.X(10), p.Y(7)},
               {p.X(10), p.Y(2)},
               {p.X(6), p.Y(2)},
               {p.X(6), p.Y(7)},
               {p.X(2), p.Y(7)}},
              colour, kBlack);
}
// A line with an arrow head at both ends, drawn white with a black edge.
void DoubleArrow(Pen p, int x0, int y0, int x1, int y1) {
  // Unlike the other glyphs this takes canvas pixels for its end points; the caller converts them
  // with X and Y. The Pen supplies the canvas and the size of the heads.
  auto& c = p.c;
  double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // Leaves before the division below when both ends are the same pixel.
  if (len < 1) return;
  dx /= len, dy /= len;
  // Heads grow with the picture: about 5.3 long at size 32 and 2.7 at size 16, but not less than
  // 2. Half the width is 0.8 of the length.
  double head = std::max(2.0, p.s / 6.0), half = head * 0.8;
  // A black band three pixels wide with a white middle line.
  for (auto [ox, oy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    c.Line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, kBlack);
  // Goes over the middle of the four black lines, which were shifted by one pixel in each
  // direction, so a black border remains on both sides.
  c.Line(x0, y0, x1, y1, kWhite);
  for (int end : {0, 1}) {
    // (sx, sy) points outwards at both ends: along the line at its end, against it at its start.
    double tx = end ? x1 : x0, ty = end ? y1 : y0, sx = end ? dx : -dx, sy = end ? dy : -dy;
    double bx = tx - sx * head, by = ty - sy * head;
    auto pt = [](double x, double y) {
      return Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    // (-sy, sx) is the direction across the line. For a line from (4, 16) to (30, 16) at size 32
    // the right head has its tip at (30, 16) and its base corners at (25, 20) and (25, 12).
    c.Polygon({pt(tx, ty), pt(bx - sy * half, by + sx * half), pt(bx + sy * half, by - sx * half)},
              kWhite, kBlack);
  }
}
void Pointer(Pen p, uint8_t fill = kWhite, uint8_t edge = kBlack) {
  // The first point is the tip. The hot spot (4, 1) of the pointer cursors is worked out from it,
  // so moving the tip means changing those hot spots as well.
  p.c.Polygon({{p.X(3), p.Y(1)},
               {p.X(3), p.Y(13)},
               {p.X(6), p.Y(10)},
               {p.X(9), p.Y(15)},
               {p.X(11), p.Y(14)},
               {p.X(8), p.Y(9)},
               {p.X(12), p.Y(9)}},
              fill, edge);
}
void Squiggle(Pen p, uint8_t colour) {
  auto& c = p.c;
  c.Line(p.X(1), p.Y(12), p.X(5), p.Y(4), colour);
  c.Line(p.X(5), p.Y(4), p.X(9), p.Y(12), colour);
  c.Line(p.X(9), p.Y(12), p.X(13), p.Y(4), colour);
}
// An arrow whose end is hidden in round brackets.
void Tunnel(Pen p) {
  auto& c = p.c;
  Arrow(p, kBlack, 0);
  for (int side : {0, 1}) {
    // Side 0 is the left bracket at 4, with its ends bent to the right; side 1 is the right
    // bracket at 8, with its ends bent to the left.
    int x = side ? p.X(8) : p.X(4), dx = side ? -1 : 1;
    c.Line(x + dx * p.L(2), p.Y(3), x, p.Y(6), kBlack);
    c.Line(x, p.Y(6), x, p.Y(10), kBlack);
    c.Line(x, p.Y(10), x + dx * p.L(2), p.Y(13), kBlack);
  }
}
void Letter(Pen p, const std::string& t, uint8_t colour) {
  // A letter is five font pixels high, so a seventh of the size leaves a margin. At size 16 the
  // scale is 2, one letter is 6 x 10 and starts at (5, 3); below size 14 the scale stays 1.
  int scale = std::max(1, p.s / 7);
  int w = Canvas::TextWidth(t, scale);
  p.c.Text(p.x + (p.s - w) / 2, p.y + (p.s - 5 * scale) / 2, t, colour, scale);
}
void Check(Pen p, uint8_t colour) {
  auto& c = p.c;
  // One stroke below size 24 and two from there, each a pixel lower than the one before.
  for (int d = 0; d < std::max(1, p.s / 12); ++d) {
    c.Line(p.X(3), p.Y(10) + d, p.X(6), p.Y(13) + d, colour);
    c.Line(p.X(6), p.Y(13) + d, p.X(14), p.Y(5) + d, colour);
  }
}
void Scissors(Pen p) {
  auto& c = p.c;
  c.Line(p.X(4), p.Y(1), p.X(10), p.Y(10), kBlack);
  c.Line(p.X(12), p.Y(1), p.X(6), p.Y(10), kBlack);
  c.Ring(p.X(2), p.Y(10), p.L(5), p.L(5), kNavy);
  c.Ring(p.X(9), p.Y(10), p.L(5), p.L(5), kNavy);
}
void Clipboard(Pen p) {
  auto& c = p.c;
  c.Box(p.X(2), p.Y(2), p.L(11), p.L(13), kOlive, kBlack);
  c.Box(p.X(5), p.Y(1), p.L(5), p.L(3), kSilver, kBlack);
  // The paper uses three quarters of the size and starts a quarter in, so it ends at the lower
  // right edge of the glyph's square and leaves the board visible at the left and top.
  Pen q{c, p.x + p.s / 4, p.y + p.s / 4, p.s * 3 / 4};
  Page(q);
}
void TwoPages(Pen p) {
  // Page leaves three grid columns free at its left, so this negative shift brings its edge to the
  // border. At size 20 the pen starts at -2 with size 15, and the page's left edge is at -2 + 2 =
  // 0.
  Pen a{p.c, p.x - p.s / 8, p.y - p.s / 8, p.s * 3 / 4};
  Pen b{p.c, p.x + p.s / 3, p.y + p.s / 4, p.s * 3 / 4};
  Page(a);
  Page(b);
}
void Padlock(Pen p) {
  auto& c = p.c;
  c.Ring(p.X(4), p.Y(1), p.L(8), p.L(10), kBlack);
  // Covers the lower half of the ring, so that what remains of it looks like a shackle. The order
  // matters.
  c.Box(p.X(2), p.Y(7), p.L(12), p.L(8), kYellow, kBlack);
  c.Fill(p.X(7), p.Y(10), p.L(2), p.L(3), kBlack);
}
void Key(Pen p) {
  auto& c = p.c;
  c.Ring(p.X(1), p.Y(4), p.L(7), p.L(7), kOlive);
  c.Line(p.X(8), p.Y(7), p.X(15), p.Y(7), kOlive);
  c.Line(p.X(12), p.Y(7), p.X(12), p.Y(10), kOlive);
  c.Line(p.X(14), p.Y(7), p.X(14), p.Y(10), kOlive);
}
void Books(Pen p) {
  auto& c = p.c;
  c.Box(p.X(1), p.Y(3), p.L(4), p.L(12), kRed, kBlack);
  c.Box(p.X(5), p.Y(2), p.L(4), p.L(13), kBlue, kBlack);
  c.Box(p.X(9), p.Y(4), p.L(4), p.L(11), kGreen, kBlack);
}
void Refresh(Pen p) {
  auto& c = p.c;
  c.Ring(p.X(2), p.Y(2), p.L(12), p.L(12), kGreen);
  // Cuts a gap into the ring for the arrow head, in the colour of the ground. That colour is read
  // from the centre, which Ring leaves as it was; on a clear canvas the gap is clear too.
  c.Fill(p.X(8), p.Y(1), p.L(4), p.L(4), c.At(p.X(8), p.Y(8)));
  c.Polygon({{p.X(8), p.Y(0)}, {p.X(12), p.Y(2)}, {p.X(8), p.Y(5)}}, kGreen, kGreen);
}
void Grid(Pen p) {
  auto& c = p.c;
  c.Box(p.X(1), p.Y(2), p.L(14), p.L(12), kWhite, kBlack);
  c.Fill(p.X(1), p.Y(2), p.L(14), p.L(3), kNavy);
  // Row lines at 5, 8 and 11. The header fill above went over the top frame line, and the two
  // column lines below cross both header and rows.
  for (int v = 5; v < 14; v += 3) c.Line(p.X(1), p.Y(v), p.X(14), p.Y(v), kGrey);
  c.Line(p.X(6), p.Y(2), p.X(6), p.Y(13), kGrey);
  c.Line(p.X(10), p.Y(2), p.X(10), p.Y(13), kGrey);
}
// A junction box with its kind written inside; a synchronous junction has a
// second bar on the left.
void Junction(Pen p, const std::string& t, bool synchronous) {
  auto& c = p.c;
  c.Box(p.X(1), p.Y(2), p.L(14), p.L(12), kWhite, kBlack);
  if (synchronous) c.Line(p.X(3), p.Y(2), p.X(3), p.Y(13), kBlack);
  // The letters keep scale 1 whatever the glyph's size; they are centred, then moved one pixel
  // right to make room for the second bar.
  int w = Canvas::TextWidth(t);
  c.Text(p.x + (p.s - w) / 2 + (synchronous ? 1 : 0), p.y + (p.s - 5) / 2, t, kBlack);
}
// A 14 x 14 junction type picture: the letter in a box with a double bar
// at the left, and at the right as well for a synchronous junction.
// The arrow type pictures of the style page (53 x 16, white ground that the
// page ANDs onto its buttons): 0 precedence, 1 relational (dashed), 2
// object flow (two heads one behind the other), 3 bidirectional, 4 referent.
Canvas ArrowTypePicture(int type) {
  Canvas c(53, 16, kWhite);
  const int y = 8;
  // The tip is at x = tip and the base 7 pixels behind it; dir is 1 for a head pointing right and
  // -1 for one pointing left.
  auto head = [&](int tip, int dir) {
    c.Polygon({{tip, y}, {tip - 7 * dir, y - 4}, {tip - 7 * dir, y + 4}}, kBlack, kBlack);
  };
  const int left = type == 3 ? 9 : 2;
  // The shaft stops at the base of the innermost head. The head at 51 has its base at 44; type 2
  // adds one with its tip at 44 and its base at 37. Type 4 has no head and runs on to 50.
  const int right = type == 4 ? 50 : type == 2 ? 37 : 44;
  if (type == 1) {
    c.Dashed(left, y, right, y, kBlack);
  } else {
    c.Line(left, y, right, y, kBlack);
  }
  if (type != 4) head(51, 1);
  if (type == 2) head(44, 1);
  if (type == 3) head(1, -1);
  return c;
}

// The font list marks (14 x 14, white ground): two overlapping letters T
// for a TrueType face, a printer for a device face.
Canvas FontMark(bool trueType) {
  Canvas c(14, 14, kWhite);
  if (trueType) {
    auto letter = [&](int x, int y, uint8_t colour) {
      c.Fill(x, y, 8, 2, colour);
      c.Fill(x + 3, y, 2, 9, colour);
    };
    letter(0, 1, kGrey);
    // Drawn second, so the navy letter lies in front of the grey one. At 8 wide and 9 high from
    // (5, 4) it ends at column and row 12, inside the 14 pixels.
    letter(5, 4, kNavy);
  } else {
    c.Box(3, 1, 8, 5, kWhite, kBlack);
    c.Box(0, 5, 14, 6, kSilver, kBlack);
    c.Fill(2, 7, 2, 1, kGreen);
    c.Box(3, 9, 8, 4, kWhite, kBlack);
  }
  return c;
}

Canvas JunctionType(char letter, bool synchronous) {
  Canvas c(14, 14, kSilver);
  c.Box(0, 0, 14, 14, kWhite, kBlack);
  c.Line(2, 0, 2, 13, kBlack);
  if (synchronous) c.Line(11, 0, 11, 13, kBlack);
  // Centres the 3-pixel letter in the space left: columns 5 to 7 between the two bars, or 6 to 8
  // when the right bar is missing.
  c.Text(synchronous ? 5 : 6, 5, std::string(1, letter), kBlack);
  return c;
}
void Hourglass(Pen p) {
  auto& c = p.c;
  c.Polygon({{p.X(3), p.Y(1)}, {p.X(13), p.Y(1)}, {p.X(8), p.Y(8)}}, kWhite, kBlack);
  c.Polygon({{p.X(8), p.Y(8)}, {p.X(13), p.Y(15)}, {p.X(3), p.Y(15)}}, kWhite, kBlack);
  c.Polygon({{p.X(6), p.Y(12)}, {p.X(10), p.Y(12)}, {p.X(12), p.Y(14)}, {p.X(4), p.Y(14)}}, kBlack,
            kBlack);
}
void NoEntry(Pen p) {
  auto& c = p.c;
  c.Ring(p.X(1), p.Y(1), p.L(14), p.L(14), kBlack);
  c.Ring(p.X(2), p.Y(2), p.L(12), p.L(12), kBlack);
  for (int d = -1; d <= 1; ++d) c.Line(p.X(4) + d, p.Y(4), p.X(12) + d, p.Y(12), kBlack);
}
void Hand(Pen p) {
  auto& c = p.c;
  c.Polygon({{p.X(5), p.Y(1)},
             {p.X(7), p.Y(1)},
             {p.X(7), p.Y(6)},
             {p.X(13), p.Y(7)},
             {p.X(13), p.Y(13)},
             {p.X(10), p.Y(15)},
             {p.X(6), p.Y(15)},
             {p.X(2), p.Y(9)},
             {p.X(3), p.Y(8)},
             {p.X(5), p.Y(10)}},
            kWhite, kBlack);
}
// A neutral picture for images whose use is not fixed: a framed shape chosen
// by the number, so that neighbouring images differ.
void Marker(Canvas& c, int n) {
  static const uint8_t colours[] = {kBlue, kRed, kGreen, kTeal, kPurple, kOlive, kNavy, kMaroon};
  // The last digit in base 8 picks the colour and the next one the shape, so a pattern comes back
  // after 32 numbers. For 13002 the remainder is 2, green, and 13002 / 8 = 1625 leaves 1 by 4, an
  // ellipse. The number must not be negative, as it indexes the table.
  uint8_t col = colours[n % 8];
  int w = c.w(), h = c.h();
  c.Frame(0, 0, w, h, kGrey);
  // Leaves room for the grey frame and a gap around the shape. The shape is a square of the
  // shorter side, so a 48 x 12 picture has one of 8 pixels in the middle.
  int s = std::min(w, h) - 4;
  int x = (w - s) / 2, y = (h - s) / 2;
  switch ((n / 8) % 4) {
    case 0:
      c.Box(x, y, s, s, col, kBlack);
      break;
    case 1:
      c.Ellipse(x, y, s, s, col, kBlack);
      break;
    case 2:
      c.Polygon({{x + s / 2, y}, {x + s - 1, y + s - 1}, {x, y + s - 1}}, col, kBlack);
      break;
    default:
      c.Polygon({{x + s / 2, y}, {x + s - 1, y + s / 2}, {x + s / 2, y + s - 1}, {x, y + s / 2}},
                col, kBlack);
      break;
  }
}

using Glyph = std::function<void(Pen)>;

// The toolbar glyphs by command id.
const std::map<int, Glyph>& CommandGlyphs() {
  // Built once, on first use. Strip leaves a button blank for an id that is not here, while the
  // tool cursors look theirs up with at(), which throws, so removing an entry can stop the
  // program.
  static const std::map<int, Glyph> g = {
      {25200, [](Pen p) { Page(p); }},
      {25201, [](Pen p) { Folder(p); }},
      {25203, [](Pen p) { Disk(p); }},
      {25206, [](Pen p) { Printer(p); }},
      {25225, [](Pen p) { Globe(p); }},
      {25780, [](Pen p) { Bars(p); }},
      {25751,
       [](Pen p) {
         p.c.Frame(p.X(0), p.Y(0), p.L(16), p.L(15), kBlue);
         Magnifier(p);
       }},
      {25752,
       [](Pen p) {
         p.c.Dashed(p.X(0), p.Y(0), p.X(15), p.Y(0), kBlack);
         p.c.Dashed(p.X(0), p.Y(0), p.X(0), p.Y(14), kBlack);
         Magnifier(p);
       }},
      {25376,
       [](Pen p) {
         p.c.Text(p.X(1), p.Y(1), "ABC", kNavy);
         Check(p, kRed);
       }},
      {25313, [](Pen p) { Tree(p); }},
      {25775, [](Pen p) { Cylinder(p); }},
      {25701,
       [](Pen p) {
         Page(p);
         // The shifts here are pixels, not grid units, and the size is fixed at 14. They suit the
         // 15-pixel strip cells and do not grow with the pen; the same holds for the other nested
         // pens with plain numbers.
         Arrow(Pen{p.c, p.x + 2, p.y + 3, 14}, kRed, 0);
       }},
      {25702,
       [](Pen p) {
         Page(p);
         // Moves the arrow left, so that its shaft starts off the cell and its head lies on the
         // page.
         Arrow(Pen{p.c, p.x - 4, p.y + 3, 14}, kGreen, 0);
       }},
      {25703,
       [](Pen p) {
         Page(p);
         Magnifier(Pen{p.c, p.x + 4, p.y + 5, 10});
       }},
      {25704, [](Pen p) { Printer(p); }},
      {25706, [](Pen p) { Disk(p); }},
      {25712,
       [](Pen p) {
         p.c.Box(p.X(4), p.Y(4), p.L(8), p.L(11), kGrey, kBlack);
         p.c.Box(p.X(3), p.Y(2), p.L(10), p.L(2), kSilver, kBlack);
         for (int v = 6; v < 11; v += 2) p.c.Line(p.X(v), p.Y(6), p.X(v), p.Y(13), kBlack);
       }},
      {25900, [](Pen p) { Pointer(p); }},
      {25901, [](Pen p) { ActivityBox(p, kWhite); }},
      {25915, [](Pen p) { ActivityBox(p, kYellow, true); }},
      {25921,
       [](Pen p) {
         ActivityBox(p, kCyan);
         p.c.Line(p.X(2), p.Y(7), p.X(13), p.Y(7), kBlack);
       }},
      {25903, [](Pen p) { Arrow(p, kBlack, 0); }},
      {25904, [](Pen p) { Arrow(p, kBlue, 1); }},
      {25905,
       [](Pen p) {
         Arrow(p, kGreen, 0, 6);
         Arrow(p, kGreen, 0, 10);
       }},
      {25906, [](Pen p) { Arrow(p, kPurple, 2); }},
      {25907,
       [](Pen p) {
         Arrow(p, kRed, 1);
         // Drawn after the dashed line, so the dot hides its start.
         p.c.Ellipse(p.X(0), p.Y(6), p.L(4), p.L(4), kRed, kRed);
       }},
      {25908, [](Pen p) { Tunnel(p); }},
      {25909, [](Pen p) { Squiggle(p, kBlack); }},
      {25918,
       [](Pen p) {
         ActivityBox(p, kWhite);
         p.c.Fill(p.X(2), p.Y(4), p.L(3), p.L(8), kGrey);
       }},
      {25916,
       [](Pen p) {
         p.c.Line(p.X(1), p.Y(4), p.X(15), p.Y(4), kBlack);
         p.c.Line(p.X(1), p.Y(11), p.X(15), p.Y(11), kBlack);
         p.c.Line(p.X(1), p.Y(4), p.X(1), p.Y(11), kBlack);
         p.c.Line(p.X(4), p.Y(4), p.X(4), p.Y(11), kBlack);
       }},
      {25920,
       [](Pen p) {
         ActivityBox(p, kWhite);
         p.c.Text(p.X(5), p.Y(5), "R", kRed);
       }},
      {25917, [](Pen p) { Junction(p, "J", false); }},
      {25910, [](Pen p) { Letter(p, "T", kNavy); }},
      {25919,
       [](Pen p) {
         p.c.Ellipse(p.X(8), p.Y(3), p.L(8), p.L(10), kWhite, kBlack);
         // Drawn after the ellipse, so the arrow head lies on top of it; the shift to the left
         // leaves the right part of the shape free.
         Arrow(Pen{p.c, p.x - 2, p.y, p.s}, kBlack, 0);
       }},
      {25911,
       [](Pen p) {
         p.c.Box(p.X(1), p.Y(4), p.L(6), p.L(8), kWhite, kBlack);
         p.c.Box(p.X(9), p.Y(4), p.L(6), p.L(8), kYellow, kBlack);
       }},
      {25912, [](Pen p) { Grid(p); }},
      {25913,
       [](Pen p) {
         p.c.Box(p.X(1), p.Y(9), p.L(14), p.L(6), kWhite, kBlack);
         UpArrow(Pen{p.c, p.x + 3, p.y - 1, 10}, kGreen);
       }},
      {25914,
       [](Pen p) {
         p.c.Box(p.X(1), p.Y(1), p.L(14), p.L(6), kWhite, kBlack);
         DownArrow(Pen{p.c, p.x + 3, p.y + 6, 10}, kBlue);
       }},
      {25240,
       [](Pen p) {
         Cylinder(Pen{p.c, p.x, p.y, 12});
         Folder(Pen{p.c, p.x + 6, p.y + 6, 10});
       }},
      {25242,
       [](Pen p) {
         Cylinder(Pen{p.c, p.x + 4, p.y + 2, 13});
         DownArrow(Pen{p.c, p.x - 1, p.y, 9}, kRed);
       }},
      {25244, [](Pen p) { Padlock(p); }},
      {25248, [](Pen p) { Books(p); }},
      {25247, [](Pen p) { Refresh(p); }},
      {25246,
       [](Pen p) {
         Page(p);
         Check(Pen{p.c, p.x + 2, p.y + 2, 12}, kRed);
       }},
      {25245,
       [](Pen p) {
         // The rear page comes first, in silver, and the white one then covers most of it.
         Page(Pen{p.c, p.x - 3, p.y - 1, 14}, kSilver);
         Page(Pen{p.c, p.x + 2, p.y + 1, 14});
       }},
      {25250,
       [](Pen p) {
         Cylinder(Pen{p.c, p.x + 7, p.y + 3, 9});
         p.c.Box(p.X(0), p.Y(3), p.L(6), p.L(5), kSilver, kBlack);
         p.c.Line(p.X(6), p.Y(6), p.X(8), p.Y(6), kBlack);
         p.c.Line(p.X(3), p.Y(8), p.X(3), p.Y(13), kBlack);
         p.c.Line(p.X(3), p.Y(13), p.X(8), p.Y(13), kBlack);
       }},
      {25252, [](Pen p) { Key(p); }},
      {25253,
       [](Pen p) {
         // The whole pen is moved up three pixels to make room for the green arrow below, which is
         // drawn by hand because Arrow points right.
         Arrow(Pen{p.c, p.x, p.y - 3, p.s}, kBlue, 0);
         p.c.Line(p.X(4), p.Y(11), p.X(15), p.Y(11), kGreen);
         p.c.Polygon({{p.X(4), p.Y(8)}, {p.X(0), p.Y(11)}, {p.X(4), p.Y(14)}}, kGreen, kGreen);
       }},
      {25753, [](Pen p) { Letter(p, "?", kNavy); }},
  };
  return g;
}

// A toolbar strip: one 16 x 15 button image per command, on the button face colour.
Canvas Strip(const std::vector<int>& commands) {
  Canvas c(static_cast<int>(commands.size()) * 16, 15, kSilver);
  for (size_t i = 0; i < commands.size(); ++i) {
    // A cell of its own clips glyphs that reach past their square, which would otherwise run into
    // the next button.
    Canvas b(16, 15, kSilver);
    auto it = CommandGlyphs().find(commands[i]);
    // Size 15 matches the cell's height and leaves the last of its 16 columns mostly for spacing.
    if (it != CommandGlyphs().end()) it->second(Pen{b, 0, 0, 15});
    // The place in the list is the image's index in the strip: the fourth command lands at x = 48.
    // Reordering the list reorders the images.
    c.Paste(b, static_cast<int>(i) * 16, 0);
  }
  return c;
}

// A push button face: U raised, D pressed (glyph moved by one pixel), F raised
// with a focus rectangle, X disabled (glyph embossed in grey).
Canvas ButtonFace(int w, int h, const Glyph& glyph, char state) {
  Canvas c(w, h, kSilver);
  bool down = state == 'D';
  // Keeps 4 pixels free on the shorter side for the frame, the bevel and the focus line. A 30 x 28
  // face gets a 20-pixel glyph at (5, 4), or (6, 5) when pressed.
  int size = std::min(w, h) - 8;
  // The glyph is drawn on a clear canvas first, so the disabled state can tell its pixels from the
  // button face.
  Canvas g(w, h, kClear);
  glyph(Pen{g, (w - size) / 2 + (down ? 1 : 0), (h - size) / 2 + (down ? 1 : 0), size});
  if (state == 'X') {
    Canvas shade(w, h, kClear);
    // Collects the dark parts of the glyph as a grey silhouette. White and silver are left out, or
    // a filled shape such as a page would become a solid grey block.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (g.At(x, y) != kClear && g.At(x, y) != kWhite && g.At(x, y) != kSilver)
          shade.Set(x, y, kGrey);
    Canvas light(w, h, kClear);
    light.Paste(shade, 0, 0);
    light.Recolour(kGrey, kWhite);
    // The white copy, one pixel right and down, must go first: the grey one then covers it except
    // along the lower right edges, which gives the engraved look.
    c.Paste(light, 1, 1);
    c.Paste(shade, 0, 0);
  } else {
    c.Paste(g, 0, 0);
  }
  c.Frame(0, 0, w, h, kBlack);
  // Light falls from the upper left. Swapping the two colours makes the same bevel look sunk in.
  uint8_t tl = down ? kGrey : kWhite, br = down ? kWhite : kGrey;
  c.Line(1, 1, w - 2, 1, tl);
  c.Line(1, 1, 1, h - 2, tl);
  c.Line(1, h - 2, w - 2, h - 2, br);
  c.Line(w - 2, 1, w - 2, h - 2, br);
  // The focus rectangle is dotted, every second pixel, three pixels in from the edge and so just
  // inside the bevel.
  if (state == 'F')
    for (int x = 3; x < w - 3; x += 2) c.Set(x, 3, kBlack), c.Set(x, h - 4, kBlack);
  if (state == 'F')
    for (int y = 3; y < h - 3; y += 2) c.Set(3, y, kBlack), c.Set(w - 4, y, kBlack);
  return c;
}

// --- The catalogue ----------------------------------------------------------

struct Output {
  fs::path dir;  // the uiresources folder
  // Gathers one line per resource while the pictures are written; main saves it as images.rc at
  // the end.
  std::ostringstream script;
  int files = 0;

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path path = dir / "images" / name;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // A failed open shows up here too, since it leaves the stream in an error state. Leaving the
    // program at once means images.rc is not rewritten.
    if (!f) {
      std::cerr << "cannot write " << path << "\n";
      std::exit(1);
    }
    ++files;
  }
  void Bitmap(const std::string& res, const Canvas& c, int bpp) {
    std::string file = res;
    std::transform(file.begin(), file.end(), file.begin(), ::tolower);
    // A numbered resource such as 25101 becomes bmp25101.bmp, while a named one such as SAVEU
    // loses the prefix again and becomes saveu.bmp. The script keeps the name as given. Names that
    // differ only in case would share a file.
    file = "bmp" + file + ".bmp";
    if (!std::isdigit(static_cast<unsigned char>(res[0]))) file = file.substr(3);
    Write(file, BmpFile(c, bpp));
    script << res << " BITMAP \"images/" << file << "\"\n";
  }
  void Cursor(int id, const std::vector<Image>& images) {
    std::string file = "cur" + std::to_string(id) + ".cur";
    Write(file, IconFile(images, 2));
    script << id << " CURSOR \"images/" << file << "\"\n";
  }
  void Icon(int id, const std::vector<Image>& images) {
    // The prefix keeps kinds with the same number apart: 25101 is both a bitmap and an icon.
    std::string file = "ico" + std::to_string(id) + ".ico";
    Write(file, IconFile(images, 1));
    script << id << " ICON \"images/" << file << "\"\n";
  }
};

Canvas Picture(int w, int h, int n, const Glyph& glyph = nullptr) {
  Canvas c(w, h, kSilver);
  if (glyph) {
    // The glyph gets the largest centred square. On a 30 x 28 canvas that is 28 pixels, starting
    // at x = 1. The number n counts only when there is no glyph.
    int s = std::min(w, h);
    glyph(Pen{c, (w - s) / 2, (h - s) / 2, s});
  } else {
    Marker(c, n);
  }
  return c;
}

// Large 8-bit pictures (about and splash): a sky-to-sea gradient, the name
// and a small diagram of boxes joined by arrows.
Canvas Banner(int w, int h, const std::string& title, bool splash) {
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // Only the last row reaches 5; the max keeps a picture one row high from dividing by zero.
    int t = y * 5 / std::max(1, h - 1);  // 0..5 from top to bottom
    // Whole-number division makes bands rather than a smooth run: green and blue go from 5, 5 at
    // the top through 4, 5 and 4, 4 to 3, 4 at the bottom.
    c.Fill(0, y, w, 1, Cube(0, 5 - t / 2, 5 - t / 3));
  }
  int scale = std::max(2, w / 60);
  int tw = Canvas::TextWidth(title, scale);
  // The grey copy is the shadow, so it must come before the white title. For a width of 486 the
  // scale is 8 and the shadow is off by 4 pixels.
  c.Text((w - tw) / 2 + scale / 2, h / 8 + scale / 2, title, kGrey, scale);
  c.Text((w - tw) / 2, h / 8, title, kWhite, scale);
  // Three boxes down a staircase, each joined to the next by an elbow arrow.
  int bw = w / 6, bh = h / 10, top = h * 2 / 5;
  for (int i = 0; i < 3; ++i) {
    int x = w / 10 + i * (w * 3 / 10), y = top + i * bh * 3 / 2;
    c.Box(x, y, bw, bh, Cube(5, 5, i * 2), kBlack);
    if (i < 2) {
      // nx is the middle of the next box and ny its top. At 486 x 440 the first box is at (48,
      // 176) and 81 x 44 in size, which gives nx = 233 and ny = 242; the arrow tip at 241 stops
      // just above the box.
      int nx = x + w * 3 / 10 + bw / 2, ny = y + bh * 3 / 2, my = y + bh / 2;
      c.Fill(x + bw, my, nx - x - bw + 1, 2, kBlack);
      // Ends six rows short of the next box, where the arrow head takes over.
      c.Fill(nx, my, 2, ny - my - 6, kBlack);
      c.Polygon({{nx - 4, ny - 7}, {nx + 5, ny - 7}, {nx, ny - 1}}, kBlack, kBlack);
    }
  }
  if (splash) c.Text(w / 10, h - h / 10, "PROCESS MODELLER", kWhite, std::max(2, scale / 2));
  return c;
}

// The about picture: the title above the band where the about box puts its
// text (y 118 to 221), the maker's web address in the link rectangle (x 14
// to 168, y 239 to 277) and nothing where the OK button sits.
Canvas AboutBanner(int w, int h, const std::string& title) {
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y) {
    int t = y * 5 / std::max(1, h - 1);
    c.Fill(0, y, w, 1, Cube(0, 5 - t / 2, 5 - t / 3));
  }
  // Fixed rather than scaled: at 7 the title is 35 pixels high and with its shadow ends at row 69,
  // well above the text band at 118.
  const int scale = 7;
  const int tw = Canvas::TextWidth(title, scale);
  c.Text((w - tw) / 2 + 3, 32 + 3, title, kGrey, scale);
  c.Text((w - tw) / 2, 32, title, kWhite, scale);
  // The web link: a framed address, underlined as a link is.
  c.Box(14, 239, 155, 39, Cube(0, 2, 4), kWhite);
  const std::string address = "WWW.HALVANE.COM";
  const int as = 2;
  const int ax = 14 + (155 - Canvas::TextWidth(address, as)) / 2;
  c.Text(ax, 252, address, kWhite, as);
  // Letters at scale 2 are 10 rows high, so they end at row 261 and this line at 264 leaves two
  // rows free.
  c.Fill(ax, 252 + 6 * as, Canvas::TextWidth(address, as) - as, 1, kWhite);
  return c;
}

Image CursorImage(int size, const Glyph& glyph, int hot_x, int hot_y) {
  Canvas c(size, size, kClear);
  glyph(Pen{c, 0, 0, size});
  // Hot spots are given for 32 pixels whatever the size of the image: (4, 1) becomes (2, 0) at 16,
  // which is where the pointer's tip falls at that size.
  return Image{c, 1, hot_x * size / 32, hot_y * size / 32};
}

// Tool cursors: the crosshair with the tool's picture beside it.
Glyph CrossWith(const Glyph& badge) {
  // The badge is captured by value because the returned glyph runs later, when the parameter is
  // gone.
  return [badge](Pen p) {
    auto& c = p.c;
    c.Line(p.X(8), p.Y(1), p.X(8), p.Y(15), kBlack);
    c.Line(p.X(1), p.Y(8), p.X(15), p.Y(8), kBlack);
    if (badge) {
      // The badge is drawn on a clear canvas of a quarter of the area and pasted at the lower
      // right. Its clear pixels leave the crosshair visible. The paste position ignores p.x and
      // p.y, so the pen must start at (0, 0), as in CursorImage.
      Canvas b(p.s / 2, p.s / 2, kClear);
      badge(Pen{b, 0, 0, p.s / 2});
      c.Paste(b, p.s / 2, p.s / 2);
    }
  };
}

// Arrow cursors with a badge at the lower right.
Glyph PointerWith(const Glyph& badge) {
  return [badge](Pen p) {
    // At three quarters of 32 the pen has size 24, which puts the tip at X(3) = 4 and Y(1) = 1:
    // the hot spot of the cursors made with this.
    Pointer(Pen{p.c, p.x, p.y, p.s * 3 / 4});
    if (badge) {
      Canvas b(p.s / 2, p.s / 2, kClear);
      badge(Pen{b, 0, 0, p.s / 2});
      p.c.Paste(b, p.s / 2, p.s / 2);
    }
  };
}

void Catalogue(Output& out) {
  out.script << "// Bitmaps, cursors and icons of the main program. Written by art/make_art\n"
                "// (target uiresources_make_art) together with the files in images/; edit the\n"
                "// program and run it again rather than this file.\n\n";

  // Toolbar strips.
  out.Bitmap("25101",
             Strip({25200, 25201, 25203, 25206, 25225, 25780, 25751, 25752, 25376, 25313, 25775,
                    25701, 25702, 25703, 25704, 25706, 25712}),
             4);
  // 32 commands make a strip of 512 x 15 pixels. A command added here needs an entry in
  // CommandGlyphs to show a picture.
  out.Bitmap("25103",
             Strip({25900, 25901, 25915, 25921, 25903, 25904, 25905, 25906, 25907, 25908, 25909,
                    25918, 25916, 25920, 25917, 25910, 25919, 25911, 25912, 25913, 25914, 25240,
                    25242, 25244, 25248, 25247, 25246, 25245, 25250, 25252, 25253, 25753}),
             4);

  // Button faces of the named push buttons.
  const std::vector<std::pair<std::string, Glyph>> faces = {
      {"BLOWUP",
       [](Pen p) {
         // a small window growing into a large one
         p.c.Frame(p.X(1), p.Y(1), p.L(14), p.L(14), kBlack);
         p.c.Box(p.X(2), p.Y(9), p.L(5), p.L(5), kYellow, kBlack);
         p.c.Line(p.X(7), p.Y(8), p.X(13), p.Y(2), kBlue);
         p.c.Polygon({{p.X(9), p.Y(2)}, {p.X(13), p.Y(2)}, {p.X(13), p.Y(6)}}, kBlue, kBlue);
       }},
      {"SAVE", [](Pen p) { Disk(p); }},
      {"PRINT", [](Pen p) { Printer(p); }},
      {"COPY", [](Pen p) { TwoPages(p); }},
      {"CUT", [](Pen p) { Scissors(p); }},
      {"PASTE", [](Pen p) { Clipboard(p); }},
      {"FIND", [](Pen p) { Magnifier(p); }},
      {"REPLACE",
       [](Pen p) {
         // The letters grow with the glyph, to scale 2 at the 20 pixels of a button face.
         p.c.Text(p.X(1), p.Y(1), "A", kBlack, std::max(1, p.s / 10));
         p.c.Text(p.X(10), p.Y(8), "B", kRed, std::max(1, p.s / 10));
         p.c.Line(p.X(4), p.Y(12), p.X(8), p.Y(12), kBlue);
         p.c.Line(p.X(8), p.Y(12), p.X(6), p.Y(10), kBlue);
       }},
      {"SPELLCHECK",
       [](Pen p) {
         p.c.Text(p.X(0), p.Y(0), "ABC", kNavy);
         Check(p, kRed);
       }},
  };
  // One letter per face to write, as explained at ButtonFace: CUT gives CUTU, CUTD, CUTF and CUTX.
  // A name in the list above but missing here makes at() throw, so extend both.
  const std::map<std::string, std::string> states = {
      {"BLOWUP", "UDF"}, {"SAVE", "UDF"},     {"PRINT", "UD"},
      {"COPY", "UDF"},   {"CUT", "UDFX"},     {"PASTE", "UDFX"},
      {"FIND", "UDFX"},  {"REPLACE", "UDFX"}, {"SPELLCHECK", "UDFX"}};
  for (const auto& [name, glyph] : faces)
    for (char s : states.at(name)) out.Bitmap(name + s, ButtonFace(30, 28, glyph, s), 4);
  for (char s : std::string("UDFX")) {
    out.Bitmap(std::string("UP") + s,
               ButtonFace(
                   28, 28, [](Pen p) { UpArrow(p, kNavy); }, s),
               4);
    out.Bitmap(std::string("DOWN") + s,
               ButtonFace(
                   28, 28, [](Pen p) { DownArrow(p, kNavy); }, s),
               4);
  }

  // Tool images.
  out.Bitmap("PTR", Picture(20, 20, 0, [](Pen p) { Pointer(p); }), 4);
  out.Bitmap("TUNNEL", Picture(20, 20, 0, [](Pen p) { Tunnel(p); }), 4);
  out.Bitmap("TXT", Picture(20, 20, 0, [](Pen p) { Letter(p, "T", kNavy); }), 4);
  // Does not collide with the arrow buttons, whose names end in a state letter: this is up.bmp and
  // theirs start with upu.bmp.
  out.Bitmap("UP", Picture(20, 20, 0, [](Pen p) { UpArrow(p, kGreen); }), 4);
  out.Bitmap("ZAG", Picture(20, 20, 0, [](Pen p) { Squiggle(p, kBlack); }), 4);

  // Images loaded by number. Those whose use is known get a matching picture,
  // the others a neutral marker.
  auto numbered = [&](int from, int to, int w, int h, int bpp) {
    // Both ends are included, and the number also chooses the marker, so a picture's look depends
    // on its id.
    for (int n = from; n <= to; ++n) out.Bitmap(std::to_string(n), Picture(w, h, n), bpp);
  };
  for (int n = 12997; n <= 13001; ++n)
    out.Bitmap(std::to_string(n), ArrowTypePicture(n - 12997), 4);
  numbered(13002, 13008, 28, 28, 4);
  // The face of the buttons that open a text in its editor: a page of text;
  // then the same face focused (framed) and pressed (shifted, shaded).
  auto text_page = [](int state) {
    return Picture(30, 28, 0, [state](Pen p) {
      const int d = state == 2 ? 1 : 0;
      // A pressed face moves the page and its lines by one pixel through this pen, while the focus
      // frame below uses the original one.
      Pen q{p.c, p.x + d, p.y + d, p.s};
      Page(q, state == 2 ? kSilver : kWhite);
      for (int row = 6; row <= 12; row += 2) q.c.Line(q.X(5), q.Y(row), q.X(11), q.Y(row), kNavy);
      if (state == 1) q.c.Frame(p.x, p.y, p.s, p.s, kNavy);
    });
  };
  for (int state = 0; state < 3; ++state)
    out.Bitmap(std::to_string(13009 + state), text_page(state), 4);
  numbered(13012, 13018, 28, 28, 4);
  numbered(13022, 13028, 28, 28, 4);
  numbered(13029, 13029, 16, 16, 4);
  out.Bitmap("13030", Picture(16, 16, 0, [](Pen p) { Books(Pen{p.c, p.x + 3, p.y, p.s}); }), 4);
  out.Bitmap(
      "13031",
      Picture(16, 16, 0,
              [](Pen p) {
                // The two pages of an open book, mirrored about the middle: x becomes 15 - x, so 0
                // pairs with 15 and 7 with 8.
                p.c.Polygon(
                    {{p.X(0), p.Y(3)}, {p.X(7), p.Y(5)}, {p.X(7), p.Y(15)}, {p.X(0), p.Y(13)}},
                    kWhite, kBlack);
                p.c.Polygon(
                    {{p.X(15), p.Y(3)}, {p.X(8), p.Y(5)}, {p.X(8), p.Y(15)}, {p.X(15), p.Y(13)}},
                    kWhite, kBlack);
              }),
      4);
  out.Bitmap("13032", Picture(16, 16, 0, [](Pen p) { Page(p); }), 4);
  // Activity boxes by methodology (without and with the corner mark), then the model.
  const uint8_t method_fill[] = {kWhite, kYellow, kCyan};
  for (int n = 13033; n <= 13038; ++n) {
    // The ids go in pairs: half the distance picks the fill and an odd distance adds the mark. For
    // 13036 that is 3 / 2 = 1, yellow with rounded corners, and a red mark.
    int k = (n - 13033) / 2;
    bool mark = (n - 13033) % 2 == 1;
    out.Bitmap(std::to_string(n),
               Picture(16, 16, 0,
                       [&](Pen p) {
                         ActivityBox(p, method_fill[k], k == 1);
                         if (mark) p.c.Fill(p.X(11), p.Y(4), p.L(3), p.L(3), kRed);
                       }),
               4);
  }
  out.Bitmap("13039", Picture(16, 16, 0, [](Pen p) { Tree(p); }), 4);
  // The colours Marker uses are dark enough for Mono to make them black and the silver ground
  // turns white, so these are black shapes on white.
  for (int n = 13040; n <= 13042; ++n) out.Bitmap(std::to_string(n), Picture(16, 16, n), 1);
  numbered(13043, 13043, 16, 11, 4);
  // The check-box tree's pictures: an empty box, a checked box, a partly
  // checked (grey) box with the arrow that says "with its children", and a
  // checked box with that arrow.
  // The tree shows the colour of the top-left pixel as transparent: the
  // box starts one pixel in, so that this pixel is the white background.
  auto check_box = [](bool checked, bool grey, bool arrow) {
    Canvas c(16, 11, kWhite);
    c.Box(1, 0, 11, 11, grey ? kSilver : kWhite, grey ? kGrey : kBlack);
    if (checked) {
      const uint8_t mark = grey ? kGrey : kBlack;
      // Two passes, the second one row lower, make the tick two pixels thick.
      for (int d = 0; d < 2; ++d) {
        c.Line(3, 4 + d, 5, 6 + d, mark);
        c.Line(5, 6 + d, 9, 2 + d, mark);
      }
    }
    if (arrow) {
      // The box ends at column 11, so the arrow has columns 12 to 15, the last four of the
      // picture.
      c.Fill(13, 1, 2, 4, kBlack);
      c.Fill(12, 5, 4, 1, kBlack);
      c.Fill(13, 6, 2, 1, kBlack);
    }
    return c;
  };
  out.Bitmap("13044", check_box(false, false, false), 4);
  out.Bitmap("13045", check_box(true, false, false), 4);
  out.Bitmap("13046", check_box(true, true, true), 4);
  out.Bitmap("13047", check_box(true, false, true), 4);
  // The junction type pictures: synchronous AND, asynchronous AND,
  // synchronous OR, asynchronous OR, exclusive OR.
  const struct {
    char letter;
    bool synchronous;
  } junctions[] = {{'&', true}, {'&', false}, {'O', true}, {'O', false}, {'X', false}};
  for (int n = 13048; n <= 13052; ++n) {
    // The table has one entry for each id from 13048 to 13052; a longer loop needs a longer table.
    const auto& j = junctions[n - 13048];
    out.Bitmap(std::to_string(n), JunctionType(j.letter, j.synchronous), 4);
  }
  out.Bitmap("13053", FontMark(true), 4);
  out.Bitmap("13054", FontMark(false), 4);
  // Diagram kinds.
  for (int n = 13058; n <= 13065; ++n)
    out.Bitmap(std::to_string(n),
               Picture(16, 16, 0,
                       [&](Pen p) {
                         p.c.Box(p.X(0), p.Y(1), p.L(16), p.L(14), kWhite, kBlack);
                         int k = n - 13058;
                         // Even kinds show two joined boxes whose fill follows k / 2 % 3, so 13058
                         // and 13064 are both white; odd kinds show a tree.
                         if (k % 2 == 0) {
                           p.c.Box(p.X(2), p.Y(3), p.L(5), p.L(4), method_fill[k / 2 % 3], kBlack);
                           p.c.Box(p.X(9), p.Y(9), p.L(5), p.L(4), method_fill[k / 2 % 3], kBlack);
                           p.c.Line(p.X(7), p.Y(5), p.X(11), p.Y(5), kBlack);
                           p.c.Line(p.X(11), p.Y(5), p.X(11), p.Y(9), kBlack);
                         } else {
                           Tree(Pen{p.c, p.x + 1, p.y + 1, 14});
                         }
                       }),
               4);
  numbered(23001, 23003, 32, 32, 4);
  out.Bitmap("23004", Picture(26, 25, 23004), 4);
  out.Bitmap("23005", Picture(12, 12, 0, [](Pen p) { Cylinder(p); }), 4);
  {
    Canvas c(20, 16, kSilver);
    // Moved two pixels to centre the 16-pixel folder in a picture 20 wide.
    Folder(Pen{c, 2, 0, 16});
    out.Bitmap("23006", c, 4);
  }
  numbered(23009, 23012, 16, 15, 4);
  out.Bitmap("23013", Picture(48, 12, 23013), 4);
  out.Bitmap("23014", Picture(48, 12, 23014), 1);
  numbered(23024, 23030, 16, 11, 4);
  numbered(23032, 23034, 16, 11, 4);
  numbered(23036, 23050, 16, 11, 4);
  numbered(23052, 23059, 16, 16, 4);
  numbered(23060, 23060, 16, 15, 4);
  numbered(23081, 23083, 16, 16, 4);
  // These four need 8 bits: the gradient uses cube colours from 16 up, which do not fit in the
  // 16-colour palette.
  out.Bitmap("23085", AboutBanner(477, 288, "ARDEL"), 8);
  out.Bitmap("23086", Banner(486, 440, "ARDEL", true), 8);
  out.Bitmap("23087", AboutBanner(477, 288, "ARDEL"), 8);
  out.Bitmap("23088", Banner(486, 440, "ARDEL", true), 8);
  out.Bitmap("26567", Picture(70, 39, 26567), 4);
  {
    Canvas c(8, 8, kWhite);  // a diagonal hatch
    // Sets the pixels where x + y is 7, a diagonal that carries on into the next tile when the
    // pattern is repeated.
    for (int i = 0; i < 8; ++i) c.Set(i, 7 - i, kBlack);
    out.Bitmap("287", c, 1);
  }
  out.Bitmap("30994", Picture(12, 10, 30994), 4);
  out.Bitmap("30995", Picture(39, 13, 30995), 4);
  out.Bitmap("30996", Picture(33, 11, 30996), 4);

  // Cursors: 32 x 32, 1 bit, with an AND mask; hot spots on the 32-pixel grid.
  out.script << "\n";
  struct CursorDef {
    int id;
    Glyph glyph;
    int hot_x, hot_y;
  };
  auto badge_box = [](Pen p) { ActivityBox(p, kWhite); };
  // A hot spot must follow its picture: (4, 1) is the pointer's tip, (16, 16) the centre of a
  // crosshair and (11, 11) the middle of the lens, which spans pixels 2 to 21.
  std::vector<CursorDef> cursors = {
      {300, [](Pen p) { Hourglass(p); }, 16, 16},
      {301, PointerWith([](Pen p) {
         p.c.Box(p.X(2), p.Y(2), p.L(12), p.L(12), kWhite, kBlack);
         Letter(p, "+", kBlack);
       }),
       4, 1},
      {302, [](Pen p) { NoEntry(p); }, 16, 16},
      {303,
       [](Pen p) {
         Hourglass(Pen{p.c, p.x + 2, p.y + 2, p.s - 4});
       },
       16, 16},
      {304, [](Pen p) { Magnifier(p, kWhite); }, 11, 11},
      {305, CrossWith(badge_box), 16, 16},
  };
  // Tool cursors 307-318 carry the picture of their tool.
  const int tool_commands[] = {25903, 25904, 25905, 25906, 25907, 25908,
                               25909, 25910, 25914, 25913, 25911, 25916};
  for (int i = 0; i < 12; ++i) {
    // The place in tool_commands decides the cursor's id, so entries must not be moved: the first,
    // 25903, belongs to 307 and the last, 25916, to 318.
    int id = 307 + i;
    Glyph g = CommandGlyphs().at(tool_commands[i]);
    // Replaces the picture of 25907, which the table gives for this id, so 311 looks like 315.
    if (id == 311) g = CommandGlyphs().at(25914);  // child diagram
    cursors.push_back({id, CrossWith(g), 16, 16});
  }
  // Organisation chart cursors 319-325.
  auto org = [](int kind) {
    // Captured by value, because the glyph is drawn in the loop further down, after org has
    // returned.
    return PointerWith([kind](Pen p) {
      auto& c = p.c;
      switch (kind) {
        case 0:  // sibling on the right
          c.Box(p.X(0), p.Y(5), p.L(6), p.L(6), kWhite, kBlack);
          c.Box(p.X(9), p.Y(5), p.L(6), p.L(6), kBlack, kBlack);
          break;
        case 1:  // sibling on the left
          c.Box(p.X(0), p.Y(5), p.L(6), p.L(6), kBlack, kBlack);
          c.Box(p.X(9), p.Y(5), p.L(6), p.L(6), kWhite, kBlack);
          break;
        case 2:  // subordinate
          c.Box(p.X(5), p.Y(0), p.L(6), p.L(6), kWhite, kBlack);
          c.Box(p.X(5), p.Y(10), p.L(6), p.L(6), kBlack, kBlack);
          c.Line(p.X(8), p.Y(6), p.X(8), p.Y(10), kBlack);
          break;
        case 3:  // into the subordinates, left half
        case 4:  // right half
          c.Box(p.X(5), p.Y(0), p.L(6), p.L(5), kWhite, kBlack);
          c.Line(p.X(2), p.Y(8), p.X(14), p.Y(8), kBlack);
          // The two halves differ just in the place of the black box: column 0 for kind 3 and
          // column 10 for kind 4.
          c.Box(p.X(kind == 3 ? 0 : 10), p.Y(10), p.L(6), p.L(6), kBlack, kBlack);
          break;
        case 5:  // not over a box
          NoEntry(Pen{c, p.x + 2, p.y + 2, p.s - 4});
          break;
        default:  // 319: a box being moved
          c.Box(p.X(2), p.Y(4), p.L(12), p.L(8), kWhite, kBlack);
          break;
      }
    });
  };
  // 6 is none of the numbered kinds and so reaches the default picture; the loop below covers
  // kinds 0 to 5 as 320 to 325.
  cursors.push_back({319, org(6), 4, 1});
  for (int k = 0; k < 6; ++k) cursors.push_back({320 + k, org(k), 4, 1});
  cursors.push_back({326, [](Pen p) { Hand(p); }, 12, 2});
  // Cursors 30977 and 30979-30988, the class library's standard cursors:
  // context help, small arrows, the two split bars, no drop, the sizing
  // tracks and the four-way move.
  cursors.push_back({30977, PointerWith([](Pen p) { Letter(p, "?", kBlack); }), 4, 1});
  auto track = [](std::vector<std::array<int, 4>> arrows, int bars) {
    // An arrow is given as x0, y0, x1, y1 on the 16 grid. The list is copied into the glyph, since
    // it is used after track has returned.
    return [arrows, bars](Pen p) {
      // 1 is an upright bar and 2 a level one. Bars go first so that the arrows lie on top of
      // them.
      if (bars == 1) p.c.Box(p.X(7), p.Y(1), p.L(3), p.L(15), kWhite, kBlack);
      if (bars == 2) p.c.Box(p.X(1), p.Y(7), p.L(15), p.L(3), kWhite, kBlack);
      for (const auto& a : arrows) DoubleArrow(p, p.X(a[0]), p.Y(a[1]), p.X(a[2]), p.Y(a[3]));
    };
  };
  cursors.push_back({30979, track({{5, 8, 11, 8}, {8, 5, 8, 11}}, 0), 16, 16});
  cursors.push_back({30980, track({{2, 8, 15, 8}}, 1), 16, 16});
  cursors.push_back({30981, track({{8, 2, 8, 15}}, 2), 16, 16});
  cursors.push_back({30982, [](Pen p) { NoEntry(p); }, 16, 16});
  cursors.push_back({30983, track({{2, 2, 14, 14}}, 0), 16, 16});
  cursors.push_back({30984, track({{14, 2, 2, 14}}, 0), 16, 16});
  cursors.push_back({30985, track({{8, 1, 8, 15}}, 0), 16, 16});
  cursors.push_back({30986, track({{1, 8, 15, 8}}, 0), 16, 16});
  cursors.push_back({30987, track({{1, 8, 15, 8}, {8, 1, 8, 15}}, 0), 16, 16});
  cursors.push_back({30988,
                     [track](Pen p) {
                       track({{1, 8, 15, 8}, {8, 1, 8, 15}}, 0)(p);
                       // Drawn after the arrows, so it covers the point where they cross.
                       p.c.Box(p.X(6), p.Y(6), p.L(5), p.L(5), kWhite, kBlack);
                     },
                     16, 16});
  // Puts the script in order of id, whatever the order of the entries above.
  std::sort(cursors.begin(), cursors.end(),
            [](const CursorDef& a, const CursorDef& b) { return a.id < b.id; });
  for (const CursorDef& d : cursors) {
    std::vector<Image> images = {CursorImage(32, d.glyph, d.hot_x, d.hot_y)};
    bool small =
        d.id == 30977 || (d.id >= 30979 && d.id <= 30981) || (d.id >= 30983 && d.id <= 30988);
    // The second image is drawn afresh at 16 pixels rather than shrunk, so its lines stay a pixel
    // wide. 30982 is not in the list above and has the large image alone.
    if (small) images.push_back(CursorImage(16, d.glyph, d.hot_x, d.hot_y));
    out.Cursor(d.id, images);
  }

  // Icons: 32 x 32 and 16 x 16, 16 colours.
  out.script << "\n";
  auto icon = [&](int id, const Glyph& g) {
    std::vector<Image> images;
    // The larger image comes first in the file. Both are drawn by the same glyph, which has to
    // work at either size.
    for (int s : {32, 16}) {
      Canvas c(s, s, kClear);
      g(Pen{c, 0, 0, s});
      images.push_back(Image{c, 4, 0, 0});
    }
    out.Icon(id, images);
  };
  auto app = [](Pen p) {
    p.c.Box(p.X(0), p.Y(0), p.L(16), p.L(16), kNavy, kBlack);
    p.c.Box(p.X(2), p.Y(2), p.L(6), p.L(4), kYellow, kBlack);
    p.c.Box(p.X(8), p.Y(10), p.L(6), p.L(4), kYellow, kBlack);
    p.c.Line(p.X(8), p.Y(4), p.X(11), p.Y(4), kWhite);
    p.c.Line(p.X(11), p.Y(4), p.X(11), p.Y(10), kWhite);
  };
  icon(380, app);
  icon(13055, [](Pen p) { ActivityBox(p, kYellow); });
  icon(13056, [](Pen p) {
    Page(p);
    p.c.Box(p.X(5), p.Y(6), p.L(4), p.L(3), kCyan, kBlack);
    p.c.Box(p.X(8), p.Y(10), p.L(4), p.L(3), kCyan, kBlack);
  });
  icon(13057, [](Pen p) {
    p.c.Ellipse(p.X(1), p.Y(1), p.L(7), p.L(7), kRed, kBlack);
    p.c.Box(p.X(8), p.Y(2), p.L(7), p.L(6), kBlue, kBlack);
    p.c.Polygon({{p.X(8), p.Y(9)}, {p.X(14), p.Y(15)}, {p.X(2), p.Y(15)}}, kGreen, kBlack);
  });
  for (int id = 23060; id <= 23080; ++id) {
    if (id == 23070) continue;
    icon(id, [id](Pen p) {
      // Marker fills a whole canvas and takes no pen, so it gets one of the glyph's size. The
      // silver ground is pasted along, which makes these icons opaque.
      Canvas m(p.s, p.s, kSilver);
      Marker(m, id);
      p.c.Paste(m, p.x, p.y);
    });
  }
  icon(23084, [](Pen p) { Cylinder(p); });
  icon(25101, app);
  icon(25102, [](Pen p) {
    Page(p);
    p.c.Box(p.X(4), p.Y(6), p.L(4), p.L(3), kYellow, kBlack);
    p.c.Box(p.X(8), p.Y(11), p.L(4), p.L(3), kYellow, kBlack);
  });
  icon(25107, [](Pen p) { Grid(p); });
  icon(25110, [](Pen p) {
    p.c.Ellipse(p.X(0), p.Y(0), p.L(16), p.L(16), kWhite, kBlue);
    Letter(p, "I", kBlue);
  });
  icon(25111, [](Pen p) {
    p.c.Ellipse(p.X(0), p.Y(0), p.L(16), p.L(16), kWhite, kBlue);
    Letter(p, "?", kBlue);
  });
  icon(25112, [](Pen p) {
    p.c.Ellipse(p.X(0), p.Y(0), p.L(16), p.L(16), kRed, kMaroon);
    Letter(p, "X", kWhite);
  });
  icon(25113, [](Pen p) {
    p.c.Polygon({{p.X(8), p.Y(0)}, {p.X(15), p.Y(15)}, {p.X(0), p.Y(15)}}, kYellow, kBlack);
    // Moves the sign down by an eighth, 4 pixels at size 32, into the wider part of the triangle.
    Pen q{p.c, p.x, p.y + p.s / 8, p.s};
    Letter(q, "!", kBlack);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: uiresources_make_art <uiresources folder>\n";
    return 2;
  }
  Output out;
  out.dir = argv[1];
  // The folder calls report here instead of throwing, and the code is not looked at: a folder that
  // could not be made shows up when Write fails to open its first file.
  std::error_code ec;
  fs::create_directories(out.dir / "images", ec);
  // Clears out earlier pictures, so that one dropped from the catalogue does not stay behind. It
  // must run before Catalogue, which writes into the same folder; files with other extensions are
  // kept.
  for (const auto& e : fs::directory_iterator(out.dir / "images", ec))
    if (e.path().extension() == ".bmp" || e.path().extension() == ".cur" ||
        e.path().extension() == ".ico")
      fs::remove(e.path(), ec);
  Catalogue(out);
  // Written after the pictures, as Catalogue fills the script while it runs. Binary mode keeps the
  // line ends the same on every platform.
  std::ofstream rc(out.dir / "images.rc", std::ios::binary);
  rc << out.script.str();
  if (!rc) {
    std::cerr << "cannot write images.rc\n";
    return 1;
  }
  std::cout << out.files << " files written\n";
  return 0;
}
