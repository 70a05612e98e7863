/*
 * One shared preferences object is created on first use, filled from a binary file or with
 * defaults, and written back whole. Load reads the file into memory, ReadBytes finds the version
 * and Read takes the fields; Save goes the other way through Store. The file has no field names or
 * lengths, so Store and Read must name the same fields in the same order.
 */
#include "reports/rptdesigner/core/preferences.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/binio.h"
#include "platform/core/winfile.h"
#include "reports/rptdesigner/core/designer_strings.h"

namespace pm::rptdesigner {

namespace {

// The array has an eighth byte, the terminating zero, which is neither written nor compared;
// kMagicSize leaves it out.
constexpr char kMagic[] = "JXRPREF";
constexpr std::size_t kMagicSize = 7;
// Written by Store. Data without the magic counts as version 0.
constexpr std::int32_t kVersion = 1;

// Never destroyed: emptied by ResetDesignerState, also at the library's unload.
std::unique_ptr<CJXRPreferences>& Instance() {
  static auto* instance = new std::unique_ptr<CJXRPreferences>;
  return *instance;
}

// atoi gives 0 when the string does not start with a number.
int StringNumber(UINT id) { return std::atoi(LoadDesignerString(id).c_str()); }

}  // namespace

// The size goes into lfHeight as a positive number. The remaining numbers come from eleven strings
// with consecutive ids from IDS_FONT_WIDTH on, so these ids must stay together and in this order.
LOGFONT DefaultFont(int size, int weight) {
  LOGFONT f{};
  f.lfHeight = size;
  f.lfWeight = weight;
  f.lfWidth = StringNumber(IDS_FONT_WIDTH);
  f.lfEscapement = StringNumber(IDS_FONT_WIDTH + 1);
  f.lfOrientation = StringNumber(IDS_FONT_WIDTH + 2);
  f.lfItalic = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 3));
  f.lfUnderline = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 4));
  f.lfStrikeOut = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 5));
  f.lfCharSet = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 6));
  f.lfOutPrecision = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 7));
  f.lfClipPrecision = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 8));
  f.lfQuality = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 9));
  f.lfPitchAndFamily = static_cast<BYTE>(StringNumber(IDS_FONT_WIDTH + 10));
  const CString face = LoadDesignerString(IDS_FONT_FACE);
  // At most LF_FACESIZE - 1 characters are copied, and the record was zeroed above, so the name is
  // always terminated.
  std::strncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return f;
}

// Pointers obtained from GetJXRPreferences before this call are invalid afterwards; the next call
// there makes a new object.
void ResetPreferences() { Instance().reset(); }

}  // namespace pm::rptdesigner

using namespace pm::rptdesigner;

// The object stays owned here. Creating it runs neither SetDefaults nor Load; filling it is up to
// the caller.
CJXRPreferences* GetJXRPreferences() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<CJXRPreferences>();
  return instance.get();
}

CJXRPreferences::CJXRPreferences() = default;

void CJXRPreferences::SetDefaults() {
  m_titleFont = DefaultFont(36, 700);
  m_titleColor = 0;
  m_headerFont = DefaultFont(8, 400);
  // A colour value holds red in its lowest byte, so 128 is a dark red.
  m_headerColor = 128;
  m_nHeaderAlignment = 0;
  m_footerFont = DefaultFont(8, 400);
  m_footerColor = 128;
  m_nFooterAlignment = 0;
  m_nPreferredFormat = 1;
  m_nPictureMode = 0;
  m_sAuthor = LoadDesignerString(IDS_YOUR_NAME);
  m_sOrganization = LoadDesignerString(IDS_YOUR_ORGANIZATION);
  m_sCompanyLink = kDefaultCompanyLink;
  m_sLogoPath = LoadDesignerString(IDS_LOGO_INTERNAL);
  m_nLogo = 1;
  m_nInternalLogo = 1;
  m_sectionFont = DefaultFont(13, 700);
  m_sectionColor = 0;
  m_sectionBkColor = RGB(255, 255, 170);
  m_nSectionAlignment = 0;
  m_nSectionLayout = 0;
  m_tableFont = DefaultFont(10, 700);
  m_tableColor = 0;
  m_tableBkColor = RGB(255, 157, 157);
  m_nTableAlignment = 0;
  m_colHeaderFont = DefaultFont(8, 700);
  m_colHeaderColor = 0;
  m_colHeaderBkColor = RGB(100, 177, 255);
  m_nColumnAlignment = 3;
  m_cellFont = DefaultFont(8, 400);
  m_cellColor = 0;
  m_cellBkColor = RGB(255, 255, 255);
}

// The order of these calls is the file format. A new or moved field needs the same change in Read,
// and a version check there if older files are still to be read.
void CJXRPreferences::Store(CArchive& ar) const {
  ar.Write(kMagic, kMagicSize);
  ar.WriteInt(kVersion);
  ar.WriteDword(m_titleColor);
  ar.WriteLogFont(m_titleFont);
  ar.WriteDword(m_headerColor);
  ar.WriteInt(m_nHeaderAlignment);
  ar.WriteLogFont(m_headerFont);
  ar.WriteDword(m_footerColor);
  ar.WriteInt(m_nFooterAlignment);
  ar.WriteLogFont(m_footerFont);
  // Any nonzero flag is written as 1, and Read reduces it to 0 or 1 in the same way.
  ar.WriteInt(m_export.m_bDuplicates != 0 ? 1 : 0);
  ar.WriteInt(m_export.m_nDelimiterKind);
  ar.WriteInt(m_export.m_nTextQualifier);
  ar.WriteString(m_export.m_sDelimiter);
  ar.WriteInt(m_nPreferredFormat);
  ar.WriteInt(m_nPictureMode);
  ar.WriteString(m_sAuthor);
  ar.WriteString(m_sOrganization);
  ar.WriteString(m_sCompanyLink);
  ar.WriteString(m_sLogoPath);
  ar.WriteInt(m_nLogo);
  ar.WriteInt(m_nInternalLogo);
  ar.WriteDword(m_sectionColor);
  ar.WriteDword(m_sectionBkColor);
  ar.WriteInt(m_nSectionAlignment);
  ar.WriteInt(m_nSectionLayout);
  ar.WriteLogFont(m_sectionFont);
  ar.WriteDword(m_tableColor);
  ar.WriteDword(m_tableBkColor);
  ar.WriteInt(m_nTableAlignment);
  ar.WriteLogFont(m_tableFont);
  // Column headers and cells break the pattern of the groups above: all four colours come first,
  // then the shared alignment, then both fonts.
  ar.WriteDword(m_colHeaderColor);
  ar.WriteDword(m_colHeaderBkColor);
  ar.WriteDword(m_cellColor);
  ar.WriteDword(m_cellBkColor);
  ar.WriteInt(m_nColumnAlignment);
  ar.WriteLogFont(m_colHeaderFont);
  ar.WriteLogFont(m_cellFont);
}

// Stops at the first field that cannot be read. The fields before it already hold the new values,
// so after false the object is a mix of old and new.
bool CJXRPreferences::Read(CArchive& ar, int version) {
  std::int32_t duplicates = 0;
  // The && chain fixes the reading order from left to right, which has to match Store.
  if (!(ar.ReadDword(m_titleColor) && ar.ReadLogFont(m_titleFont) && ar.ReadDword(m_headerColor) &&
        ar.ReadInt(m_nHeaderAlignment) && ar.ReadLogFont(m_headerFont) &&
        ar.ReadDword(m_footerColor) && ar.ReadInt(m_nFooterAlignment) &&
        ar.ReadLogFont(m_footerFont) && ar.ReadInt(duplicates))) {
    return false;
  }
  m_export.m_bDuplicates = duplicates != 0 ? 1 : 0;
  if (!(ar.ReadInt(m_export.m_nDelimiterKind) && ar.ReadInt(m_export.m_nTextQualifier) &&
        ar.ReadString(m_export.m_sDelimiter) && ar.ReadInt(m_nPreferredFormat) &&
        ar.ReadInt(m_nPictureMode) && ar.ReadString(m_sAuthor) && ar.ReadString(m_sOrganization))) {
    return false;
  }
  // Version 0 data lacks the company link, the logo path and the two logo flags. They get the
  // values SetDefaults uses, and the section fields follow directly.
  if (version >= 1) {
    if (!(ar.ReadString(m_sCompanyLink) && ar.ReadString(m_sLogoPath) && ar.ReadInt(m_nLogo) &&
          ar.ReadInt(m_nInternalLogo))) {
      return false;
    }
  } else {
    m_sCompanyLink = kDefaultCompanyLink;
    m_sLogoPath = LoadDesignerString(IDS_LOGO_INTERNAL);
    m_nLogo = 1;
    m_nInternalLogo = 1;
  }
  return ar.ReadDword(m_sectionColor) && ar.ReadDword(m_sectionBkColor) &&
         ar.ReadInt(m_nSectionAlignment) && ar.ReadInt(m_nSectionLayout) &&
         ar.ReadLogFont(m_sectionFont) && ar.ReadDword(m_tableColor) &&
         ar.ReadDword(m_tableBkColor) && ar.ReadInt(m_nTableAlignment) &&
         ar.ReadLogFont(m_tableFont) && ar.ReadDword(m_colHeaderColor) &&
         ar.ReadDword(m_colHeaderBkColor) && ar.ReadDword(m_cellColor) &&
         ar.ReadDword(m_cellBkColor) && ar.ReadInt(m_nColumnAlignment) &&
         ar.ReadLogFont(m_colHeaderFont) && ar.ReadLogFont(m_cellFont);
}

// Works on bytes in memory, so it needs no file and shows no message.
bool CJXRPreferences::ReadBytes(const void* data, std::size_t size) {
  // A versioned file starts with the magic and the version; an older one
  // holds the fields from its first byte.
  int version = 0;
  std::size_t start = 0;
  // The size test comes first, so memcmp never reads past the end of a short or empty input.
  if (size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0) {
    CArchive head(static_cast<const char*>(data) + kMagicSize, size - kMagicSize);
    std::int32_t v = 0;
    if (!head.ReadInt(v)) return false;
    // Zero and negative versions are read as version 0. Versions above 1 are read with the layout
    // of version 1, as Read only asks for at least 1.
    version = v <= 0 ? 0 : v;
    // The seven bytes of the magic and the four of the version put the first field at byte 11. The
    // version was read successfully above, so the size subtraction below cannot go under zero.
    start = kMagicSize + 4;
  }
  CArchive ar(static_cast<const char*>(data) + start, size - start);
  return Read(ar, version);
}

// Each failure shows its own message: one for a file that cannot be opened, another for contents
// that cannot be read. Callers need not report it again.
BOOL CJXRPreferences::Load(const std::string& path) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowDesignerMessage(IDS_PREF_CANNOT_OPEN);
    return FALSE;
  }
  std::string bytes;
  bool read = false;
  {
    // The inner block ends the archive's life before the handle it reads from is closed.
    CArchive ar(file, CArchive::load);
    bytes.resize(static_cast<std::size_t>(ar.Remaining()));
    read = ar.Read(bytes.data(), bytes.size());
  }
  CloseHandle(file);
  if (!read || !ReadBytes(bytes.data(), bytes.size())) {
    ShowDesignerMessage(IDS_PREF_NOT_LOADED);
    return FALSE;
  }
  return TRUE;
}

// The whole image is built in memory first, so the file is opened only once all fields have been
// stored.
BOOL CJXRPreferences::Save(const std::string& path) {
  CArchive ar;
  Store(ar);
  // The old file stays until the new one is complete on disk.
  pm::platform::AtomicFile file;
  if (!file.Open(path)) {
    ShowDesignerMessage(IDS_PREF_CANNOT_OPEN);
    return FALSE;
  }
  pm::platform::BinaryWriter out(file.handle());
  out.WriteBytes(ar.bytes().data(), ar.bytes().size());
  // The order matters: Commit runs only after the archive proved good and the buffered bytes were
  // flushed. Any failure abandons the new file.
  if (!ar.ok() || !out.Flush() || !file.Commit()) {
    file.Abandon();
    ShowDesignerMessage(IDS_PREF_NOT_SAVED);
    return FALSE;
  }
  return TRUE;
}

// A missing file and an unreadable one are treated alike: after Load's message the defaults are
// set and written to the path, replacing what was there. The result of Save is not used, so the
// defaults apply in memory even when they cannot be written.
void CJXRPreferences::LoadOrCreate(const std::string& path) {
  if (!Load(path)) {
    SetDefaults();
    Save(path);
  }
}
