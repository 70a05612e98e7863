// Fonts on Qt: LOGFONT to QFont, metrics and advances with a per-font cache
// (so that measuring does not allocate), glyphs drawn onto raster bitmaps
// with antialiasing off.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/leak_suppressions.h"
#include "platform/qt/qt_gdi_internal.h"

namespace pm::platform::ui {

using namespace pm::platform::gdi;

// Without a name the answer is the default sans face. A name not in the table goes on as UTF-8,
// and Qt's font matching settles what is used.
QString MapFaceName(const char* face) {
  struct Map {
    const char* windows;
    const char* installed;
  };
  static const Map maps[] = {
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
      {"MS Sans Serif", "DejaVu Sans"},
      {"MS Shell Dlg", "DejaVu Sans"},
      {"MS Shell Dlg 2", "DejaVu Sans"},
      {"Microsoft Sans Serif", "DejaVu Sans"},
      {"System", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"MS Serif", "DejaVu Serif"},
      {"Lucida Console", "DejaVu Sans Mono"},
      {"Fixedsys", "DejaVu Sans Mono"},
      {"Terminal", "DejaVu Sans Mono"},
  };
  if (!face || !*face) return QStringLiteral("DejaVu Sans");
  for (const Map& m : maps) {
    if (pm::cp1252::EqualsNoCase(face, m.windows)) return QString::fromLatin1(m.installed);
  }
  return QString::fromStdString(pm::cp1252::ToUtf8(face));
}

// A negative lfHeight is the em size itself, so -12 gives 12 pixels, and 0 counts as 16.
// lfEscapement is not part of the QFont; Render applies it by rotating the painter.
QFont FontFromLogFont(const LOGFONT& lf) {
  QFont f(MapFaceName(lf.lfFaceName));
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  f.setHintingPreference(QFont::PreferFullHinting);
  int h = std::abs(lf.lfHeight);
  if (h == 0) h = 16;
  f.setPixelSize(h);
  if (lf.lfHeight > 0) {
    // A positive height is the cell (ascent + descent): scale the em to fit.
    QFontMetrics fm(f);
    if (fm.height() > 0) {
      // If a font set to 16 pixels has a cell 19 high, a requested cell of 16 gives 16 * 16 / 19,
      // rounded to an em of 13.
      int em = int(std::lround(double(h) * h / fm.height()));
      f.setPixelSize(std::max(1, em));
    }
  }
  // Zero or less means no preference and becomes 400; other weights are held between 100 and 900.
  int weight = lf.lfWeight <= 0 ? 400 : std::clamp<int>(lf.lfWeight, 100, 900);
  f.setWeight(QFont::Weight(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // Comes last because the natural width depends on the size and weight set above. An average
  // width of 8 with 6 asked for gives a stretch of 75 percent.
  if (lf.lfWidth > 0) {
    QFontMetrics fm(f);
    int natural = fm.averageCharWidth();
    if (natural > 0) f.setStretch(std::clamp(lf.lfWidth * 100 / natural, 1, 4000));
  }
  return f;
}

namespace {

// A glyph's ink as a mask, placed relative to the pen on the baseline.
struct Glyph {
  // Set on the first attempt even if there is no ink, so that a blank character is not tried
  // again.
  bool built = false;
  int left = 0;
  // Measured from the baseline downwards, so it is negative for ink above the baseline.
  int top = 0;
  int width = 0;
  int height = 0;
  // One byte per pixel, row after row with no padding; nonzero is ink.
  std::vector<std::uint8_t> mask;
};

// Everything kept for one LOGFONT, which is also the search key. The arrays are indexed by the
// cp1252 byte; advances are filled at once, glyphs when first drawn.
struct CachedFont {
  LOGFONT lf;
  QFont font;
  TEXTMETRIC tm;
  int advance[256];
  Glyph glyphs[256];
};

}  // namespace

class QtTextEngine : public TextEngine {
 public:
  void Metrics(const FontInfo& f, TEXTMETRIC& out) override { out = Get(f.lf).tm; }

  void Advances(const FontInfo& f, const char* text, int count, int* out) override {
    const CachedFont& c = Get(f.lf);
    // The cast matters: a plain char from 0x80 up may be negative and would index before the
    // array.
    for (int i = 0; i < count; ++i) out[i] = c.advance[static_cast<unsigned char>(text[i])];
  }

  // Draws plain upright text from cached masks, and rotated, underlined or struck-out text through
  // a QPainter. Both ways take the pen positions from run.advances, which may differ from the
  // font's own.
  void Render(Pixmap& target, const TextRun& run, const DrawState& st) override {
    if (target.width <= 0 || target.height <= 0 || run.count <= 0) return;
    CachedFont& c = Get(run.font->lf);
    const LOGFONT& lf = run.font->lf;
    if (lf.lfEscapement == 0 && !lf.lfUnderline && !lf.lfStrikeOut) {
      // Upright text: glyph masks cached per font, blitted without a painter.
      // As in GDI, characters sit at the sum of the advances (no kerning).
      COLORREF color = st.textColor;
      if (target.mono) {
        // A monochrome target knows only black and white, so the colour's brightness decides: pure
        // green gives 150 and turns white, pure red gives 76 and turns black.
        int lum = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
        color = lum >= 128 ? RGB(255, 255, 255) : 0;
      }
      const std::uint32_t ink = PixelFromColor(color);
      int penX = run.x + run.offsetX;
      const int baseY = run.y + run.baseline;
      for (int i = 0; i < run.count; ++i) {
        const Glyph& g = GlyphOf(c, static_cast<unsigned char>(run.text[i]));
        const int gx = penX + g.left, gy = baseY + g.top;
        // The pen moves before the visibility test, so characters left of the target still push
        // the later ones into place.
        penX += run.advances[i];
        if (gx >= target.width || gy >= target.height || gx + g.width <= 0 || gy + g.height <= 0) {
          continue;
        }
        // Starts at the first row inside the target: with gy at -3, rows 0 to 2 of the mask are
        // skipped. Columns work the same way.
        for (int yy = std::max(0, -gy); yy < g.height && gy + yy < target.height; ++yy) {
          const std::uint8_t* m = g.mask.data() + size_t(yy) * g.width;
          std::uint32_t* row = target.Row(gy + yy);
          for (int xx = std::max(0, -gx); xx < g.width && gx + xx < target.width; ++xx) {
            if (!m[xx]) continue;
            if (st.clip && !st.clip->Contains(gx + xx, gy + yy)) continue;
            row[gx + xx] = ink;
          }
        }
      }
      return;
    }
    // The image wraps the target's pixels without copying, so the painter writes straight into the
    // bitmap. The painter is declared after the image and thus ends before it.
    QImage image(reinterpret_cast<uchar*>(target.pixels.data()), target.width, target.height,
                 target.width * 4, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (st.clip) p.setClipRegion(ToQRegion(*st.clip));
    COLORREF color = st.textColor;
    if (target.mono) {
      int lum = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
      color = lum >= 128 ? RGB(255, 255, 255) : 0;
    }
    p.translate(run.x, run.y);
    // lfEscapement counts tenths of a degree anticlockwise while Qt turns clockwise, so 900
    // becomes -90. The translation comes first to make the run's reference point the pivot.
    if (run.font->lf.lfEscapement != 0) p.rotate(-run.font->lf.lfEscapement / 10.0);
    int width = 0;
    bool natural = true;
    for (int i = 0; i < run.count; ++i) {
      width += run.advances[i];
      // One advance that differs from the font's own is enough to have the characters placed one
      // by one below.
      if (run.advances[i] != c.advance[static_cast<unsigned char>(run.text[i])]) natural = false;
    }
    if (run.opaque && run.font->lf.lfEscapement != 0) {
      // Unrotated cells are filled by the rasteriser; rotated ones here.
      p.fillRect(QRect(run.offsetX, run.baseline - c.tm.tmAscent, width, c.tm.tmHeight),
                 QColor(GetRValue(st.bkColor), GetGValue(st.bkColor), GetBValue(st.bkColor)));
    }
    p.setFont(c.font);
    p.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    if (natural && !run.font->lf.lfUnderline && !run.font->lf.lfStrikeOut) {
      // Whole runs are shaped by Qt (underline and strike-out drawn once).
      p.drawText(QPoint(run.offsetX, run.baseline), ToQString(run.text, run.count));
      return;
    }
    if (natural) {
      p.drawText(QPoint(run.offsetX, run.baseline), ToQString(run.text, run.count));
      return;
    }
    int x = run.offsetX;
    for (int i = 0; i < run.count; ++i) {
      p.drawText(QPoint(x, run.baseline),
                 QString(QChar(pm::cp1252::ToUnicode(static_cast<unsigned char>(run.text[i])))));
      x += run.advances[i];
    }
  }

 private:
  // Rasterises a character once per font. Control codes stay at width and height 0, so Render's
  // loops draw nothing for them.
  static const Glyph& GlyphOf(CachedFont& c, unsigned char ch) {
    Glyph& g = c.glyphs[ch];
    if (g.built) return g;
    g.built = true;
    if (ch < 0x20) return g;
    const QChar qc(pm::cp1252::ToUnicode(ch));
    QFontMetrics fm(c.font);
    // The rectangle is relative to the pen on the baseline. The two extra pixels on each side
    // catch ink that reaches past the reported bounds.
    QRect br = fm.boundingRect(qc).adjusted(-2, -2, 2, 2);
    if (br.width() <= 0 || br.height() <= 0) return g;
    QImage img(br.width(), br.height(), QImage::Format_Grayscale8);
    img.fill(0);
    {
      // The inner block ends the painter before the pixels are read.
      QPainter p(&img);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(c.font);
      p.setPen(Qt::white);
      // Shifts the pen so that the rectangle's corner falls on pixel 0, 0: with left at -1 and top
      // at -12 the text is drawn at 1, 12.
      p.drawText(QPoint(-br.left(), -br.top()), QString(qc));
    }
    g.left = br.left();
    g.top = br.top();
    g.width = br.width();
    g.height = br.height();
    g.mask.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
      // Image rows are padded to four bytes, unlike the mask's, so each row is fetched by its own
      // pointer.
      const uchar* line = img.constScanLine(y);
      for (int x = 0; x < g.width; ++x) g.mask[size_t(y) * g.width + x] = line[x] >= 128;
    }
    return g;
  }

  // Finds the font by comparing the LOGFONT bytes, or builds it with its metrics and advances. The
  // new or found entry ends up in front. The reference holds until a later call drops that entry.
  CachedFont& Get(const LOGFONT& lf) {
    for (size_t i = 0; i < cache_.size(); ++i) {
      if (std::memcmp(&cache_[i]->lf, &lf, sizeof(LOGFONT)) == 0) {
        // The hit trades places with the front entry and the others stay put: A, B, C becomes C,
        // B, A when C is found.
        if (i) std::swap(cache_[i], cache_[0]);  // keep the last used first
        return *cache_[0];
      }
    }
    auto c = std::make_unique<CachedFont>();
    c->lf = lf;
    c->font = FontFromLogFont(lf);
    QFontMetrics fm(c->font);
    TEXTMETRIC& tm = c->tm;
    tm = TEXTMETRIC{};
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the cell beyond the em: a cell of 19 with an em of 16 gives 3.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - c->font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    for (int ch = 0; ch < 256; ++ch) {
      c->advance[ch] = ch < 0x20 ? 0 : fm.horizontalAdvance(QChar(pm::cp1252::ToUnicode(BYTE(ch))));
    }
    // Dropping the last entry before inserting keeps the cache at 64 fonts at most.
    if (cache_.size() >= 64) cache_.pop_back();
    cache_.insert(cache_.begin(), std::move(c));
    return *cache_[0];
  }

  // Held by pointer, so an entry keeps its address while the vector is reordered or grows.
  std::vector<std::unique_ptr<CachedFont>> cache_;
};

// Each band holds pairs of left and right edges: 2, 5, 9, 12 gives two rectangles 3 wide, at 2 and
// at 9. setRects expects them sorted by row, then column, without overlap, so the order of the
// bands is kept.
QRegion ToQRegion(const Region& r) {
  QRegion q;
  QVector<QRect> rects;
  for (const Region::Band& b : r.Bands()) {
    const int* xs = r.Xs(b);
    for (int i = 0; i + 1 < b.count; i += 2) {
      rects.push_back(QRect(xs[i], b.top, xs[i + 1] - xs[i], b.bottom - b.top));
    }
  }
  q.setRects(rects.constData(), int(rects.size()));
  return q;
}

// Converts exactly count bytes, one character each, and does not stop at a zero byte.
QString ToQString(const char* text, int count) {
  QString s(count, Qt::Uninitialized);
  for (int i = 0; i < count; ++i)
    s[i] = QChar(pm::cp1252::ToUnicode(static_cast<unsigned char>(text[i])));
  return s;
}

TextEngine& QtText() {
  static std::shared_ptr<QtTextEngine> engine = std::make_shared<QtTextEngine>();
  return *engine;
}

void EnsureOffscreenApplication() {
  if (!QGuiApplication::instance()) {
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "processmodeller";
    static char* argv[] = {name, nullptr};
    // Must be set before the application is constructed, which is when Qt picks its platform. The
    // final 0 leaves a value already in the environment alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made before the font cache, so it is destroyed after the cache.
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
  }
  // Runs even when the program made its own application.
  InstallQtGdi();
}

}  // namespace pm::platform::ui

#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
// Sanitizer builds of programs on this layer ignore what the system's
// libraries keep to the end of the process.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return pm::platform::kLeakSuppressions;
}
#endif
#endif
