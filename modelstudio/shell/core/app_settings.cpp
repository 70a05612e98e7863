/*
 * Moves the program's settings between the profile and the fields and globals that hold them while
 * it runs. LoadSettings fills these and creates the bitmaps, brushes and font texts; SaveSettings
 * writes the list built by SettingsToSave; SaveAndFreeAtExit writes the frame texts and positions
 * and then releases what was loaded. Printer orientations and report texts pass through
 * replaceable hooks, which have to be set before LoadSettings to take part in it. At the end, one
 * settings object can be published through SetHookSettings, for drawing and for callers that have
 * no object of their own.
 */
#include "modelstudio/shell/core/app_settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "platform/core/resources.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

// Both orientations stay empty here, so without a query LoadSettings has no printer to give the
// saved orientation to.
PrinterOrientations NoPrinter() { return {}; }
void NoReportTexts() {}

// These hooks are never null: their setters put the default back when given null, so the calls
// below need no check.
DefaultPrinterQuery g_printerQuery = NoPrinter;
NoPrinterOrientations g_noOrientations;
PrinterOrientationHost* g_orientations = &g_noOrientations;
ReportTextsHook g_loadReportTexts = NoReportTexts;
ReportTextsHook g_freeReportTexts = NoReportTexts;
// Not owned. While it is null, the Hook functions at the end answer with defaults.
const CArdel2Settings* g_hookSettings = nullptr;

constexpr const char* kIniFile = "modelstudio.ini";

// The string a table of the program's texts holds, "Not Localized", where
// its fonts are not chosen for its language. The program's own table has no
// such string.
constexpr StringId kNotLocalizedMarker = pm::uiresources::StringIdOfNumber(11141);

struct LocalText {
  const char* key;
  StringId defaultId;
};
// Entry i belongs to gs_localstrs[i], both when loading and when writing at exit, so the order
// here fixes the order of that array. The size 18 is repeated in LoadSettings and has to change
// with it.
constexpr LocalText kLocalTexts[18] = {
    {"UsedAt:", kStrUSED},
    {"Author:", kStrAUTHOR},
    {"Date:", kStrDATE},
    {"Rev:", kStrREV},
    {"Project:", kStrPROJECT},
    {"Notes:", kStrNOTES123},
    {"Working", kStrWORKING},
    {"Draft", kStrDRAFT},
    {"Recommended", kStrRECOMMENDED},
    {"Publication", kStrPUBLICATION},
    {"Reader", kStrREADER},
    {"Date", kStrDATE2},
    {"Context:", kStrCONTEXT},
    {"Node:", kStrNODE},
    {"Title:", kStrTITLE},
    {"Number:", kStrNUMBER},
    {"Top", kStrTOP},
    {"untitled", kStrUntitled2},
};
// Ties a profile key to a slot of g_bx. The value is held twice: in g_locallongs by table position
// and in g_bx by bxIndex.
struct LocalLong {
  const char* key;
  int bxIndex;
};
// The two positions differ: "ReaderX1" is entry 2, so its value goes to g_locallongs[2] and to
// g_bx[4].
constexpr LocalLong kLocalLongs[6] = {{"UsedAtX2", 0}, {"StatusX1", 3}, {"ReaderX1", 4},
                                      {"TitleX1", 1},  {"NumberX1", 5}, {"PageX1", 7}};

// The library's font text form with 80 before the face name.
std::string FontText(const LOGFONT& f, int weight) {
  // The extra byte stays zero, so a face name that fills all LF_FACESIZE bytes is still
  // terminated.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, f.lfFaceName, LF_FACESIZE);
  char buffer[256];
  // The weight comes from the parameter and not from f.lfWeight, which lets LoadSettings make the
  // normal and the bold text from one LOGFONT.
  std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d %d %d %d %d %d %d %d 80 '%s",
                static_cast<int>(f.lfHeight), static_cast<int>(f.lfWidth),
                static_cast<int>(f.lfEscapement), static_cast<int>(f.lfOrientation), weight,
                f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily, face);
  return buffer;
}

HBITMAP RcBitmap(UINT id) { return LoadBitmap(_rcInst, MAKEINTRESOURCE(id)); }

// The pointer is taken by reference and nulled, so freeing the same text twice does nothing the
// second time.
void FreeText(char*& text) {
  if (text) farzfree(text);
  text = nullptr;
}

}  // namespace

// The file argument of the Ini functions only chooses a section of the one profile. Null and
// "modelstudio.ini" give the default section; another name, say "other.ini", is itself used as the
// section name.
std::string CArdel2Settings::Section(LPCSTR file) const {
  if (!file || bstrcmpi(file, kIniFile) == 0) return m_strDefaultSection;
  return file;
}

// Without a profile the write functions answer FALSE and nothing is stored, while the read
// functions answer the caller's default.
BOOL CArdel2Settings::WriteDefaultSectProfileInt(LPCSTR key, int value) const {
  return profile_ && profile_->WriteProfileInt(m_strDefaultSection.c_str(), key, value);
}
BOOL CArdel2Settings::WriteDefaultSectProfileString(LPCSTR key, LPCSTR value) const {
  return profile_ && profile_->WriteProfileString(m_strDefaultSection.c_str(), key, value);
}
// A negative default comes back as a large unsigned number, -1 as 4294967295, so callers that want
// a signed value cast the result to int.
UINT CArdel2Settings::GetDefaultSectProfileInt(LPCSTR key, int defaultValue) const {
  if (!profile_) return static_cast<UINT>(defaultValue);
  return profile_->GetProfileInt(m_strDefaultSection.c_str(), key, defaultValue);
}
std::string CArdel2Settings::GetDefaultSectProfileString(LPCSTR key, LPCSTR defaultValue) const {
  if (!profile_) return defaultValue ? defaultValue : "";
  return profile_->GetProfileString(m_strDefaultSection.c_str(), key, defaultValue);
}

BOOL CArdel2Settings::WriteIniString(LPCSTR key, LPCSTR value, LPCSTR file) const {
  return profile_ && profile_->WriteProfileString(Section(file).c_str(), key, value);
}
BOOL CArdel2Settings::WriteIniInt(LPCSTR key, int value, LPCSTR file) const {
  return profile_ && profile_->WriteProfileInt(Section(file).c_str(), key, value);
}
// Returns the number of characters copied, without the terminator. With size 5 and the text
// "Author" the buffer receives "Auth" and the result is 4. A null buffer or a size below 1 gives 0
// and writes nothing.
int CArdel2Settings::GetIniString(LPCSTR key, LPCSTR defaultValue, char* buffer, int size,
                                  LPCSTR file) const {
  if (!buffer || size <= 0) return 0;
  std::string text = profile_ ? profile_->GetProfileString(Section(file).c_str(), key, defaultValue)
                              : std::string(defaultValue ? defaultValue : "");
  if (text.size() > static_cast<size_t>(size - 1)) text.resize(static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}
UINT CArdel2Settings::GetIniInt(LPCSTR key, int defaultValue, LPCSTR file) const {
  if (!profile_) return static_cast<UINT>(defaultValue);
  return profile_->GetProfileInt(Section(file).c_str(), key, defaultValue);
}

void CArdel2Settings::LoadSettings() {
  g_activeditor = kCmdActivityDefinitionNote;
  const UINT threeItems[3] = {13030, 13031, 13032};
  for (int i = 0; i < 3; ++i) m_ahThreeItemBitmaps[i] = RcBitmap(threeItems[i]);
  const UINT actBitmaps[7] = {13036, 13037, 13038, 13033, 13034, 13035, 13039};
  for (int i = 0; i < 7; ++i) m_ahActBitmaps[i] = RcBitmap(actBitmaps[i]);
  m_bmpRepositoryMapIcon = RcBitmap(23005);
  m_bmpRepositoryMapFolderIcon = RcBitmap(23006);

  NGInit2();

  // Frame texts: a non-empty text is kept as a copy, an empty one stays null.
  if (gs_localstrs) {
    // The old array is released with its own count, so this has to come before g_localstrcnt is
    // set to 18.
    for (int i = 0; i < g_localstrcnt; ++i) FreeText(gs_localstrs[i]);
    std::free(gs_localstrs);
  }
  g_localstrcnt = 18;
  gs_localstrs = static_cast<char**>(std::calloc(18, sizeof(char*)));
  if (gs_localstrs) {
    static thread_local char buffer[801];
    for (int i = 0; i < 18; ++i) {
      const std::string def = MsgText(kLocalTexts[i].defaultId);
      // The default is the program's own text for the entry, so a key missing from the profile
      // still gives a usable text. At most 799 characters are kept, since the size of 800 includes
      // the terminator.
      if (GetIniString(kLocalTexts[i].key, def.c_str(), buffer, 800, kIniFile) > 0)
        gs_localstrs[i] = CopyStr(buffer);
    }
  }
  if (g_locallongs) std::free(g_locallongs);
  g_locallongcnt = 6;
  g_locallongs = static_cast<LONG*>(std::calloc(6, sizeof(LONG)));
  for (int i = 0; i < 6; ++i) {
    const LocalLong& l = kLocalLongs[i];
    // The present value of g_bx is the default and is then overwritten, so on a second load a
    // missing key keeps the position already in use. g_bx is updated even when the array could not
    // be allocated.
    const int value = static_cast<int>(GetIniInt(l.key, g_bx[l.bxIndex], kIniFile));
    if (g_locallongs) g_locallongs[i] = value;
    g_bx[l.bxIndex] = value;
  }

  m_bStatusBar = GetDefaultSectProfileInt("statusbar", 1);

  FreeText(g_gridfnt);
  FreeText(g_treefnt);
  FreeText(g_treeboldfnt);
  const std::string grid = MsgText(kStrGridFont), tree = MsgText(kStrTreeFont),
                    bold = MsgText(kStrTreeBoldFont);
  // With the marker present, the fonts come from the system's GUI font and pass through the
  // profile; otherwise the table's own font texts are used and the profile is not consulted.
  if (MsgText(kNotLocalizedMarker) == "Not Localized") {
    LOGFONT gui{};
    // When the stock font can be read, its texts replace the saved ones before they are read back
    // below. When it cannot, the saved font is used, or the table's text if none was saved.
    if (GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui) == sizeof gui) {
      const std::string normal = FontText(gui, static_cast<int>(gui.lfWeight));
      WriteDefaultSectProfileString("GrdFnt", normal.c_str());
      WriteDefaultSectProfileString("TreeFnt", normal.c_str());
      WriteDefaultSectProfileString("BoldTreeFnt", FontText(gui, 700).c_str());
    }
    // Reading back instead of using the text directly also covers a missing profile: the writes
    // then do nothing and the read answers the table's font. The final write stores whichever text
    // was chosen.
    g_gridfnt = CopyStr(GetDefaultSectProfileString("GrdFnt", grid.c_str()).c_str());
    WriteDefaultSectProfileString("GrdFnt", g_gridfnt ? g_gridfnt : "");
    g_treefnt = CopyStr(GetDefaultSectProfileString("TreeFnt", tree.c_str()).c_str());
    WriteDefaultSectProfileString("TreeFnt", g_treefnt ? g_treefnt : "");
    g_treeboldfnt = CopyStr(GetDefaultSectProfileString("BoldTreeFnt", bold.c_str()).c_str());
    WriteDefaultSectProfileString("BoldTreeFnt", g_treeboldfnt ? g_treeboldfnt : "");
  } else {
    g_gridfnt = CopyStr(grid.c_str());
    g_treefnt = CopyStr(tree.c_str());
    g_treeboldfnt = CopyStr(bold.c_str());
  }

  // The field is a byte, so only the values 0 to 255 can be held.
  m_nArrowWidth = static_cast<BYTE>(GetDefaultSectProfileInt("ArrowWidth", 1));
  m_bDisplayUOWProp = GetDefaultSectProfileInt("DisplayUOWProp", 1);
  m_bShowUDPMarker = GetDefaultSectProfileInt("ShowUDPMarker", 1);
  m_bShowJunctionNumbers = GetDefaultSectProfileInt("ShowJunctionNumbers", 1);
  m_bPrintUDPMarker = GetDefaultSectProfileInt("PrintUDPMarker", 1);
  m_bExplorer = GetDefaultSectProfileInt("explorer", 1);
  m_bShowStartup = GetDefaultSectProfileInt("ShowStartup", 1);
  // Kept in locals for now, because m_printers is replaced as a whole by the printer query further
  // down.
  const short orientation = static_cast<short>(GetDefaultSectProfileInt("orientation", 2));
  const short rorientation = static_cast<short>(GetDefaultSectProfileInt("rorientation", 1));
  m_bPrintPing = GetDefaultSectProfileInt("printping", 1);
  m_bPrintColors = GetDefaultSectProfileInt("printcolors", 0);
  m_bPrintParent = GetDefaultSectProfileInt("printparent", 0);
  m_bDlgObjectRpt = GetDefaultSectProfileInt("dlgobjectrpt", 0);
  m_bPrintSheet = GetDefaultSectProfileInt("printsheet", 0);

  g_metawiz = static_cast<int>(GetDefaultSectProfileInt("metawiz", 64));
  // A stored 0 counts as not set and gives the default of 64.
  if (g_metawiz == 0) g_metawiz = 64;
  g_autosave = static_cast<int>(GetDefaultSectProfileInt("autosave", 0));
  g_autosavemode = static_cast<int>(GetDefaultSectProfileInt("autosavemode", 0));

  // The brushes and the pen are deleted before being made again, so loading a second time does not
  // leak the earlier handles.
  if (gh_bkbrush) DeleteObject(gh_bkbrush);
  gh_bkbrush = CreateSolidBrush(0x02F0FBFF);
  if (gh_dotpen) DeleteObject(gh_dotpen);
  gh_dotpen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  if (gh_shadowbrush) DeleteObject(gh_shadowbrush);
  // The bitmap is needed only to make the brush and is released straight after. If it cannot be
  // loaded, gh_shadowbrush stays null.
  HBITMAP shadow = RcBitmap(287);
  gh_shadowbrush = shadow ? CreatePatternBrush(shadow) : nullptr;
  if (shadow) DeleteObject(shadow);
  m_bUseModelColors = GetDefaultSectProfileInt("XVbkgrnd", 1);

  // The default printers: an orientation is kept (and later written back)
  // only for printer settings the platform gave.
  m_printers = g_printerQuery();
  // Only an orientation that is present is replaced. If the query gives a diagram printer but no
  // report printer, the diagram one takes the saved value and the report one stays empty, which
  // apply then sees.
  if (m_printers.diagram) m_printers.diagram = orientation;
  if (m_printers.report) m_printers.report = rorientation;
  g_orientations->apply(m_printers);

  g_loadReportTexts();
  light_border(nullptr, -1, nullptr);
}

// The keys have to match those read by LoadSettings, or a changed option would be lost at the next
// start. Some globals that LoadSettings does not read, such as g_skoffx, are saved here as well.
std::vector<std::pair<std::string, int>> CArdel2Settings::SettingsToSave() const {
  std::vector<std::pair<std::string, int>> v = {
      {"XVbkgrnd", m_bUseModelColors},
      {"idefkit", g_idefkit},
      {"ideftitle", g_ideftitle},
      {"plngdate", g_plngdate},
      {"skoffx", g_skoffx},
      {"skoffy", g_skoffy},
      {"skwdt", g_skwdt},
      {"skhgt", g_skhgt},
      {"aawdt", g_aawdt},
      {"aahgt", g_aahgt},
      {"statusbar", m_bStatusBar},
      {"DisplayUOWProp", m_bDisplayUOWProp},
      {"ShowUDPMarker", m_bShowUDPMarker},
      {"ShowJunctionNumbers", m_bShowJunctionNumbers},
      {"PrintUDPMarker", m_bPrintUDPMarker},
      {"explorer", m_bExplorer},
      {"ShowStartup", m_bShowStartup},
      {"printping", m_bPrintPing},
      {"printcolors", m_bPrintColors},
      {"printparent", m_bPrintParent},
      {"dlgobjectrpt", m_bDlgObjectRpt},
      {"printsheet", m_bPrintSheet},
      {"metawiz", g_metawiz},
      {"idloutflgs", g_idloutflgs},
      {"prjobmode", g_prjobmode},
      {"queuemod", g_queuemod},
      {"queuenext", g_queuenext},
      {"mrgdicts", g_mrgdicts},
      {"nomrgarrs", g_nomrgarrs},
      {"keepcolhdrs", g_keepcolhdrs},
      {"ArrowWidth", m_nArrowWidth},
  };
  // The host's present orientations win over those found at load, so a change made during the run
  // is saved. An empty one adds no entry, which leaves its earlier saved value untouched.
  const PrinterOrientations now = g_orientations->current().value_or(m_printers);
  if (now.diagram) v.emplace_back("orientation", *now.diagram);
  if (now.report) v.emplace_back("rorientation", *now.report);
  return v;
}

void CArdel2Settings::SaveSettings() const {
  for (const auto& [key, value] : SettingsToSave()) WriteDefaultSectProfileInt(key.c_str(), value);
}

// This does not call SaveSettings. It clears m_printers, the fallback of SettingsToSave, so the
// settings have to be saved before it runs.
void CArdel2Settings::SaveAndFreeAtExit() {
  g_freeReportTexts();
  if (gh_juncfont) DeleteFontObject(gh_juncfont);
  gh_juncfont = nullptr;
  // The printers' name and settings blocks go with the program.
  for (HGLOBAL* block : {&gh_devmode, &gh_devnames, &gh_rdevmode, &gh_rdevnames})
    *block = farzfree(*block);
  m_printers = {};
  if (gh_shadowbrush) DeleteObject(gh_shadowbrush);
  gh_shadowbrush = nullptr;
  if (gh_dotpen) DeleteObject(gh_dotpen);
  gh_dotpen = nullptr;

  if (gs_localstrs) {
    // A null text is written as an empty string, which LoadSettings reads back as null, so a
    // blanked text stays blank. The bound of 17 leaves out the last entry, "untitled".
    for (int i = 0; i < 17 && i < g_localstrcnt; ++i)
      WriteIniString(kLocalTexts[i].key, gs_localstrs[i] ? gs_localstrs[i] : "", kIniFile);
  }
  // The values come from g_locallongs, so a position changed only in g_bx is not written.
  if (g_locallongs) {
    for (int i = 0; i < 6 && i < g_locallongcnt; ++i)
      WriteIniInt(kLocalLongs[i].key, static_cast<int>(g_locallongs[i]), kIniFile);
  }
  // The texts may be freed only now, after the loop above has written them.
  if (gs_localstrs) {
    for (int i = 0; i < g_localstrcnt; ++i) FreeText(gs_localstrs[i]);
    std::free(gs_localstrs);
    gs_localstrs = nullptr;
  }
  std::free(g_locallongs);
  g_locallongs = nullptr;

  FreeWindowResources();
  // Each handle is nulled after its deletion, so a second call finds nothing left to delete.
  for (HBITMAP& b : m_ahThreeItemBitmaps) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  for (HBITMAP& b : m_ahActBitmaps) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  for (HBITMAP* b : {&m_bmpRepositoryMapIcon, &m_bmpRepositoryMapFolderIcon}) {
    if (*b) DeleteObject(*b);
    *b = nullptr;
  }
  FreeText(g_gridfnt);
  FreeText(g_treefnt);
  FreeText(g_treeboldfnt);
  NGUnInit1();
}

// The previous query is returned so that a caller can put it back later.
DefaultPrinterQuery SetDefaultPrinterQuery(DefaultPrinterQuery query) {
  DefaultPrinterQuery old = g_printerQuery;
  g_printerQuery = query ? query : NoPrinter;
  return old;
}
// The host is kept by address and not owned, so it has to live until another one is set. The
// returned reference may be the built-in default, which can be passed back in to restore it.
PrinterOrientationHost& SetPrinterOrientationHost(PrinterOrientationHost* host) {
  PrinterOrientationHost& old = *g_orientations;
  g_orientations = host != nullptr ? host : &g_noOrientations;
  return old;
}
PrinterOrientationHost& CurrentPrinterOrientationHost() { return *g_orientations; }

// The value is remembered before it is passed on, because current falls back on it when the next
// host has no answer. The rest of the chain is served before this host's own part.
void ChainedPrinterOrientations::apply(const PrinterOrientations& orientations) {
  applied_ = orientations;
  next_->apply(orientations);
  applyOwn(orientations);
}
// Starts from the next host's answer, or from the last applied value, and hands it to currentOwn
// before returning it. The result is never empty, so with such a host installed SettingsToSave
// does not fall back on m_printers.
std::optional<PrinterOrientations> ChainedPrinterOrientations::current() {
  PrinterOrientations o = next_->current().value_or(applied_);
  currentOwn(o);
  return o;
}
// The load hook runs near the end of LoadSettings, the free hook first in SaveAndFreeAtExit.
// Either may be null, which makes that step do nothing.
void SetReportDdeTextHooks(ReportTextsHook load, ReportTextsHook free) {
  g_loadReportTexts = load ? load : NoReportTexts;
  g_freeReportTexts = free ? free : NoReportTexts;
}

namespace {

// Drawing's settings are the hook object's: drawing reads the display and
// print options through it, and the print dialog changes them there.
class HookDrawingSettings final : public pm::drawing::DrawingSettings {
 public:
  BOOL GetShowUDPMarker() const override { return Read().GetShowUDPMarker(); }
  BOOL GetShowJunctionNumbers() const override { return Read().GetShowJunctionNumbers(); }
  BOOL GetPrintColors() const override { return Read().GetPrintColors(); }
  void SetPrintColors(BOOL on) override { Write().SetPrintColors(on); }
  BOOL GetPrintPing() const override { return Read().GetPrintPing(); }
  void SetPrintPing(BOOL on) override { Write().SetPrintPing(on); }
  BOOL GetPrintParent() const override { return Read().GetPrintParent(); }
  void SetPrintParent(BOOL on) override { Write().SetPrintParent(on); }
  BOOL GetDlgObjectRpt() const override { return Read().GetDlgObjectRpt(); }
  void SetDlgObjectRpt(BOOL on) override { Write().SetDlgObjectRpt(on); }
  BOOL GetPrintSheet() const override { return Read().GetPrintSheet(); }
  void SetPrintSheet(BOOL on) override { Write().SetPrintSheet(on); }
  BOOL GetPrintUDPMarker() const override { return Read().GetPrintUDPMarker(); }
  void SetPrintUDPMarker(BOOL on) override { Write().SetPrintUDPMarker(on); }
  int GetPrintBorder() const override {
    // The border has no entry in SettingsToSave: it is read from the profile at each call, 3 when
    // absent, and SetPrintBorder writes it there at once.
    return static_cast<int>(Read().GetDefaultSectProfileInt("prborder", 3));
  }
  void SetPrintBorder(int bits) override { Write().WriteDefaultSectProfileInt("prborder", bits); }

 private:
  // Installed only while there is a hook object.
  static const CArdel2Settings& Read() { return *g_hookSettings; }
  static CArdel2Settings& Write() { return *const_cast<CArdel2Settings*>(g_hookSettings); }
};
// Holds no state of its own, so one instance serves whichever object g_hookSettings points to.
HookDrawingSettings g_drawingSettings;

}  // namespace

// The object is not owned. Call this with null before it is destroyed, since drawing and the Hook
// functions reach it through the stored pointer.
void SetHookSettings(const CArdel2Settings* settings) {
  g_hookSettings = settings;
  pm::drawing::SetDrawingSettings(settings ? &g_drawingSettings : nullptr);
}
const CArdel2Settings* HookSettings() { return g_hookSettings; }
std::string HookGetDefaultSectProfileString(const char* name, const char* defaultValue) {
  if (!g_hookSettings) return defaultValue ? defaultValue : "";
  return g_hookSettings->GetDefaultSectProfileString(name, defaultValue);
}
// The answer is 1 only when the value was really written; no hook object, no profile or a failed
// write all give 0.
int HookWriteDefaultSectProfileString(const char* name, const char* value) {
  return g_hookSettings && g_hookSettings->WriteDefaultSectProfileString(name, value) ? 1 : 0;
}
// The fallback of 1 equals the default that LoadSettings uses for "ArrowWidth".
unsigned char HookGetAppArrowWidth() { return g_hookSettings ? g_hookSettings->m_nArrowWidth : 1; }

// Only the hooks go back to their defaults; what LoadSettings allocated is released by
// SaveAndFreeAtExit.
void ResetSettingsState() {
  g_printerQuery = NoPrinter;
  g_orientations = &g_noOrientations;
  g_loadReportTexts = g_freeReportTexts = NoReportTexts;
  SetHookSettings(nullptr);
}

}  // namespace pm::shell
