// The toolkit's installed fonts as the catalogue of the font enumeration:
// each family in each character set its writing systems cover, each of its
// styles with weight and italic. Smoothly scalable families count as
// TrueType fonts, the others as raster fonts.
#include <QFontDatabase>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/gdi/font_enum.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_services_internal.h"
#include "platform/qt/qt_window_internal.h"

namespace pm::platform::ui {

namespace {

// A writing system outside the cases gives no character set, so a family that covers none of those
// listed adds no entry to the catalogue. Latin alone gives five.
std::vector<BYTE> CharsetsOf(QFontDatabase::WritingSystem system) {
  switch (system) {
    case QFontDatabase::Latin:
      return {ANSI_CHARSET, EASTEUROPE_CHARSET, TURKISH_CHARSET, BALTIC_CHARSET,
              VIETNAMESE_CHARSET};
    case QFontDatabase::Greek:
      return {GREEK_CHARSET};
    case QFontDatabase::Cyrillic:
      return {RUSSIAN_CHARSET};
    case QFontDatabase::Hebrew:
      return {HEBREW_CHARSET};
    case QFontDatabase::Arabic:
      return {ARABIC_CHARSET};
    case QFontDatabase::Thai:
      return {THAI_CHARSET};
    case QFontDatabase::SimplifiedChinese:
      return {GB2312_CHARSET};
    case QFontDatabase::TraditionalChinese:
      return {CHINESEBIG5_CHARSET};
    case QFontDatabase::Japanese:
      return {SHIFTJIS_CHARSET};
    case QFontDatabase::Korean:
      return {HANGUL_CHARSET};
    case QFontDatabase::Symbol:
      return {SYMBOL_CHARSET};
    default:
      return {};
  }
}

class QtFontCatalogue : public pm::platform::gdi::FontCatalogue {
 public:
  // The database is read at the first call and kept; fonts installed after that do not show up.
  // The caller gets a copy of the list.
  std::vector<pm::platform::gdi::CatalogueFont> Fonts() override {
    if (!read_) Read();
    return fonts_;
  }

 private:
  void Read() {
    read_ = true;
    for (const QString& family : QFontDatabase::families()) {
      if (QFontDatabase::isPrivateFamily(family)) continue;
      const std::string face = FromQString(family);
      // The limit counts bytes of the converted name and leaves room for the terminating null that
      // a LOGFONT face needs. Longer names are left out, not cut.
      if (face.empty() || face.size() >= LF_FACESIZE) continue;
      const DWORD type =
          QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
      std::vector<BYTE> charsets;
      for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(family)) {
        for (BYTE c : CharsetsOf(system)) charsets.push_back(c);
      }
      // One entry for each pair of character set and style: a family covering Latin and Greek with
      // four styles gives 6 x 4 = 24.
      for (BYTE charset : charsets) {
        for (const QString& style : QFontDatabase::styles(family)) {
          pm::platform::gdi::CatalogueFont font;
          font.face = face;
          font.charset = charset;
          // Weights fold into two: 600 and up count as bold, so a light style of 300 is listed as
          // FW_NORMAL.
          font.weight = QFontDatabase::weight(family, style) >= 600 ? FW_BOLD : FW_NORMAL;
          font.italic = QFontDatabase::italic(family, style);
          font.type = type;
          font.fixedPitch = QFontDatabase::isFixedPitch(family, style);
          // A bold italic style carries both flags; NTM_REGULAR stands just for a style with
          // neither.
          font.ntmFlags = (font.italic ? NTM_ITALIC : 0) | (font.weight >= FW_BOLD ? NTM_BOLD : 0);
          if (font.ntmFlags == 0) font.ntmFlags = NTM_REGULAR;
          font.script = pm::platform::gdi::ScriptOfCharset(charset);
          fonts_.push_back(std::move(font));
        }
      }
    }
  }
  bool read_ = false;
  std::vector<pm::platform::gdi::CatalogueFont> fonts_;
};

}  // namespace

// Cheap to call, as the font database is not touched until Fonts is first asked.
std::shared_ptr<pm::platform::gdi::FontCatalogue> MakeQtFontCatalogue() {
  return std::make_shared<QtFontCatalogue>();
}

}  // namespace pm::platform::ui
