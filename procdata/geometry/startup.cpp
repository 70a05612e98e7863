/*
 * Starts up and shuts down the library's global state and gives access to its stored settings.
 * NGInit1 binds the resource library and loads the font texts; NGInit2 must follow it, because it
 * loads more messages from that library, and then fills the screen, size and option globals from
 * the desktop metrics and the settings. The settings functions share one profile object. Heap
 * texts made here come from farzmalloc and are given back with farzfree, mostly in NGUnInit1 and
 * NGUnInit2. The rest converts fonts to and from text, makes the application-data folder and holds
 * the settings singleton.
 */
#include "procdata/geometry/startup.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/state_internal.h"
#include "uiresources/uiresources.h"

CArdelAppSettings* CArdelAppSettings::m_pxInstance = nullptr;

namespace {

constexpr const char* kCompanyKey = "Halvane\\NVZQr7";
constexpr const char* kProductKey = "Norvex Quorba";
constexpr const char* kSection = "Ardel";

// May be null, which NGInit1 treats like a library that does not load.
pm::procdata::ResourceLibraryBinder g_binder = &GetRC_Handle;
// Not null at any time, since SetDesktopMetricsSource puts the default in place of null; it is
// called without a test.
pm::procdata::DesktopMetricsSource g_metrics = &pm::procdata::DefaultDesktopMetrics;

// Built once, at first use, with its registry key already set, so the settings functions all work
// on the same store.
const pm::platform::AppProfile& Profile() {
  static const pm::platform::AppProfile profile = [] {
    pm::platform::AppProfile p(kProductKey);
    p.SetRegistryKey(kCompanyKey);
    return p;
  }();
  return profile;
}

// Null when the heap is exhausted. The copy belongs to whoever stores the pointer and is released
// with farzfree.
char* HeapCopy(const char* text) {
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// A heap copy of a message of the resource library (empty when missing).
char* MessageCopy(UINT id) {
  // Zeroed first, so that a message that is not found gives an empty text.
  char buffer[512] = {};
  LoadString(_rcInst, id, buffer, sizeof buffer);
  return HeapCopy(buffer);
}

void FreeTexts(char** table, int n) {
  for (int i = 0; i < n; ++i) table[i] = static_cast<char*>(farzfree(table[i]));
}

// Era start dates of entries 1-4 of g_eras.
constexpr uDate kEraStarts[5] = {
    {0, 0, 0}, {1989, 1, 8}, {1926, 12, 25}, {1912, 7, 30}, {1868, 9, 8}};

// Zoom fitting the drawing area on the screen, truncated toward zero. A
// stored area size of 0 or less would divide by zero: the scale then stays 100.
int FitScale(double numerator_x, double numerator_y) {
  // The numerators are pixels times 1000 and the sizes count times 10, which makes the result a
  // percentage. For a screen of 1000 x 700 and an area of 1040 x 638 the ratios are 96.15 and
  // 109.7; the smaller one decides, so that both directions fit, and 96 comes back.
  if (g_aawdt <= 0 || g_aahgt <= 0) return 100;
  const double sx = numerator_x / (g_aawdt * 10.0);
  const double sy = numerator_y / (g_aahgt * 10.0);
  const double s = std::min(sx, sy);
  // Converting a double outside the int range is undefined, so such a value falls back to 100.
  // Written as a negation, the test catches a NaN too.
  if (!(s > INT_MIN && s < INT_MAX)) return 100;
  return static_cast<int>(s);
}

// One decimal integer after optional white space, as %d reads it; false
// when there is none. The caller keeps the low 32 (or 8) bits.
bool ReadInt(const char*& p, long long& value) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  // The digit test comes before strtoll, because strtoll gives 0 both for "0" and for text without
  // a number. On failure p stays behind the white space, at the character that did not fit.
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') {
    p = start;
    return false;
  }
  char* end = nullptr;
  value = std::strtoll(start, &end, 10);
  p = end;
  return true;
}

}  // namespace

// --- settings section ---

int GetDefaultSectProfileInt(const char* name, int default_value) {
  return static_cast<int>(Profile().GetProfileInt(kSection, name, default_value));
}

std::string GetDefaultSectProfileString(const char* name, const char* default_value) {
  // A null default is read as an empty text.
  return Profile().GetProfileString(kSection, name, default_value ? default_value : "");
}

int WriteDefaultSectProfileString(const char* name, const char* text) {
  return Profile().WriteProfileString(kSection, name, text) ? 1 : 0;
}

int WriteDefaultSectProfileInt(const char* name, int value) {
  return Profile().WriteProfileInt(kSection, name, value) ? 1 : 0;
}

int GetAppSectProfileInt(const char* section, const char* name, int default_value) {
  // Same store as the functions above, but the caller names the section.
  return static_cast<int>(Profile().GetProfileInt(section, name, default_value));
}

int WriteAppSectProfileInt(const char* section, const char* name, int value) {
  return Profile().WriteProfileInt(section, name, value) ? 1 : 0;
}

std::string GetAppSectProfileString(const char* section, const char* name,
                                    const char* default_value) {
  return Profile().GetProfileString(section, name, default_value ? default_value : "");
}

int WriteAppSectProfileString(const char* section, const char* name, const char* text) {
  return Profile().WriteProfileString(section, name, text) ? 1 : 0;
}

// --- fonts as text ---

char* LogfontToStr(const LOGFONT* f) {
  if (!f) return nullptr;
  // One byte longer than the field and zeroed, so a face name that fills the whole field still
  // ends in a zero.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, f->lfFaceName, LF_FACESIZE);
  char buffer[400];
  // Thirteen numbers and then the face name, the order StrToLogfont reads: "-12 0 0 0 400 0 0 0 0
  // 3 2 1 34 Arial". Five numbers of up to 11 characters, eight of up to 3, the blanks and the
  // name stay far below the buffer size.
  std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d %d %d %d %d %d %d %d %s",
                static_cast<int>(f->lfHeight), static_cast<int>(f->lfWidth),
                static_cast<int>(f->lfEscapement), static_cast<int>(f->lfOrientation),
                static_cast<int>(f->lfWeight), f->lfItalic, f->lfUnderline, f->lfStrikeOut,
                f->lfCharSet, f->lfOutPrecision, f->lfClipPrecision, f->lfQuality,
                f->lfPitchAndFamily, face);
  // The caller owns the text and releases it with farzfree.
  return HeapCopy(buffer);
}

int StrToLogfont(const char* text, LOGFONT* font) {
  if (!text || !font) return 0;
  long long v[13];
  const char* p = text;
  for (long long& x : v) {
    // Nothing has been written to the caller's font yet. It is filled at the very end, so a text
    // that does not parse leaves it as it was.
    if (!ReadInt(p, x)) return 0;
  }
  // The face name is everything after the blanks that follow the numbers,
  // up to the end (without blanks at the end): a name of several words keeps
  // all of them.
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p + std::strlen(p);
  while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n')) {
    --end;
  }
  if (end == p) return 0;
  LOGFONT f = {};
  f.lfHeight = static_cast<LONG>(v[0]);
  f.lfWidth = static_cast<LONG>(v[1]);
  f.lfEscapement = static_cast<LONG>(v[2]);
  f.lfOrientation = static_cast<LONG>(v[3]);
  f.lfWeight = static_cast<LONG>(v[4]);
  BYTE* bytes[8] = {&f.lfItalic,       &f.lfUnderline,     &f.lfStrikeOut, &f.lfCharSet,
                    &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality,   &f.lfPitchAndFamily};
  // Keeps the low 8 bits: 256 becomes 0 and -1 becomes 255.
  for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<BYTE>(v[5 + i] & 0xFF);
  // A longer name is cut so that the last character of the zeroed field remains as terminator.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - p), LF_FACESIZE - 1);
  std::memcpy(f.lfFaceName, p, n);
  *font = f;
  return 1;
}

// --- application-data folder ---

BYTE GetZQAppDataDirPath(std::string& path, const char* subfolder) {
  char base[MAX_PATH] = {};
  bool ok = SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base) == 0;
  std::string folder = base;
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  // Adds one piece and makes that folder. After the first failure the remaining calls do nothing,
  // so the error reported is that of the step that failed.
  auto make = [&](const std::string& piece) {
    if (!ok) return;
    folder += piece;
    // Leaves room for the terminating zero within MAX_PATH.
    if (folder.size() > MAX_PATH - 1) {
      ok = false;
      error = ERROR_FILENAME_EXCED_RANGE;
      return;
    }
    if (!CreateDirectory(folder.c_str(), nullptr)) {
      const DWORD e = GetLastError();
      if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) {
        ok = false;
        error = e;
      }
    }
  };
  // The folder comes back as a host path, so the pieces join with '/'.
  make("/Halvane");
  make(std::string("/") + (subfolder ? subfolder : ""));
  make("/7.0");
  if (ok) {
    path = folder;
    return 1;
  }
  // The folder lookup can fail without setting a last error; the message would then describe a
  // success.
  if (error == ERROR_SUCCESS) error = ERROR_PATH_NOT_FOUND;
  MessageBox(nullptr, ErrorText(error).c_str(), "System Error", MB_OK | MB_ICONINFORMATION);
  path.clear();
  return 0;
}

// --- the settings singleton ---

// Owns the singleton; m_pxInstance is the pointer the callers see.
std::unique_ptr<CArdelAppSettings>& CArdelAppSettings::Holder() {
  // An instance that is still alive at process exit is destroyed together with this static.
  static std::unique_ptr<CArdelAppSettings> holder;
  return holder;
}

CArdelAppSettings::CArdelAppSettings()
    : m_hWaitCursor(LoadCursor(nullptr, IDC_WAIT)),
      m_hBusyCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(300))) {
  char folder[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectory(MAX_PATH, folder);
  // GetCurrentDirectory returns 0 on failure and the size it needs when the buffer is too small.
  // Both cases start with an empty path.
  m_pszFileOpenPath = HeapCopy(n > 0 && n < MAX_PATH ? folder : "");
  pm::procdata::SetBusyCursors(m_hWaitCursor, m_hBusyCursor);
}

CArdelAppSettings::~CArdelAppSettings() {
  // Withdraws the cursors that the constructor handed out, so that none is used after the object
  // is gone.
  pm::procdata::SetBusyCursors(nullptr, nullptr);
  m_pszFileOpenPath = static_cast<char*>(farzfree(m_pszFileOpenPath));
}

CArdelAppSettings* CArdelAppSettings::GetInstance() {
  // Made at the first request. When memory runs out the pointer stays null, and the next call
  // tries again.
  if (!m_pxInstance) {
    try {
      Holder().reset(new CArdelAppSettings());
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    m_pxInstance = Holder().get();
  }
  return m_pxInstance;
}

void CArdelAppSettings::Initialize() { GetInstance(); }

void CArdelAppSettings::Terminate() {
  // Cleared before the object is destroyed, so the public pointer does not refer to a dead
  // instance.
  m_pxInstance = nullptr;
  Holder().reset();
}

void CArdelAppSettings::SetFileOpenPath(const char* path) {
  m_pszFileOpenPath = static_cast<char*>(farzfree(m_pszFileOpenPath));
  if (path) m_pszFileOpenPath = HeapCopy(path);
}

int InitAppSettings() { return CArdelAppSettings::GetInstance() != nullptr ? 1 : 0; }

void TerminateAppSettings() {
  // Tests the pointer instead of calling GetInstance, which would create an instance just to end
  // it.
  if (CArdelAppSettings::m_pxInstance) CArdelAppSettings::Terminate();
}

// --- start-up ---

int NGInit1() {
  _rcInst = g_binder ? g_binder() : nullptr;
  if (!_rcInst) {
    MessageBox(nullptr, "Unable to load UIRESOURCES.DLL.", nullptr, MB_OK);
    return 0;
  }
  AfxSetResourceHandle(_rcInst);
  pm::procdata::InstallHeapHooks();
  // A repeated start-up keeps the buffer it has. g_gbufcopy is a second pointer to the same memory
  // and not an owner, so NGUnInit1 clears it and frees through g_buf.
  if (!g_buf) g_buf = static_cast<char*>(farzmalloc(kMsgBufferSize));
  g_gbufcopy = g_buf;
  const struct {
    char** text;
    UINT id;
  } fonts[] = {
      {&g_fa10, 10710}, {&g_fa10r, 10767}, {&g_fa18, 10711}, {&g_fc8, 10712}, {&g_juncfnt, 10807}};
  for (const auto& f : fonts) {
    farzfree(*f.text);  // a second start-up replaces the texts of the first
    *f.text = MessageCopy(f.id);
  }
  return 1;
}

int NGInit2() {
  // Empties the table first, so that NGInit2 can run again without losing the old texts.
  FreeTexts(g_dtypestxt, 19);
  g_dtypestxt[0] = HeapCopy("");
  // Entry 0 is the empty text and entry i has message 10220 + i. With a count of 5 the messages
  // 10221 to 10225 fill entries 1 to 5; the table ends at 18 whatever the count.
  for (int i = 1; i <= g_dtypecnt && i < 19; ++i) g_dtypestxt[i] = MessageCopy(10220 + i);
  pm::procdata::FreeCalendarNames();
  pm::procdata::LoadCalendarNames();
  g_eras[0] = static_cast<char*>(farzfree(g_eras[0]));
  std::copy(std::begin(kEraStarts), std::end(kEraStarts), g_jeras);

  g_cww = nullptr;
  gp_cww = nullptr;
  gp_cm = nullptr;

  const pm::procdata::DesktopMetrics m = g_metrics();
  g_scrnsx = m.work_area.right - m.vscroll_width;
  g_scrnsy = m.work_area.bottom - 2 * m.menu_height - m.hscroll_height - m.caption_height;
  g_sysbkgrnd = g_drbkcolor = m.window_color;
  g_systxtcolor = g_drtxtcolor = m.window_text_color;

  // Has to run before g_intl.imeasure is read below, which chooses the default sizes.
  get_intl();

  WriteDefaultSectProfileString("fitacttext", nullptr);
  WriteDefaultSectProfileString("reboxflg", nullptr);

  // The casts to BYTE keep the low 8 bits of the stored number, so 256 would read as 0.
  g_plngdate = static_cast<BYTE>(GetDefaultSectProfileInt("plngdate", 0));
  g_idefkit = static_cast<BYTE>(GetDefaultSectProfileInt("idefkit", 1));
  g_ideftitle = static_cast<BYTE>(GetDefaultSectProfileInt("ideftitle", 1));

  const bool imperial = g_intl.imeasure != 0;
  g_skwdt = g_aawdt = imperial ? 1040 : 1109;
  g_skhgt = imperial ? 790 : 767;
  g_aahgt = imperial ? 638 : 615;
  g_skoffx = GetDefaultSectProfileInt("skoffx", 0);
  g_skoffy = GetDefaultSectProfileInt("skoffy", 88);
  // Without the default kit an offset of 88 or 22 is added to the area height: in imperial measure
  // 638 + 88 gives 726, with offset 0. This comes before the stored sizes are read, so a stored
  // "aahgt" still replaces the sum.
  if (g_idefkit == 0 && (g_skoffy == 88 || g_skoffy == 22)) {
    g_aahgt += g_skoffy;
    g_skoffy = 0;
  }
  g_skwdt = GetDefaultSectProfileInt("skwdt", g_skwdt);
  g_skhgt = GetDefaultSectProfileInt("skhgt", g_skhgt);
  g_aawdt = GetDefaultSectProfileInt("aawdt", g_aawdt);
  g_aahgt = GetDefaultSectProfileInt("aahgt", g_aahgt);

  // Needs the final screen and area sizes, so it stays below the settings that can replace them.
  g_sclk = FitScale(g_scrnsx * 1000.0, g_scrnsy * 1000.0);
  g_sclbk = FitScale(g_scrnsx * 1000.0, g_scrnsy * 100.0);

  g_idloutflgs = GetDefaultSectProfileInt("idloutflgs", 0);
  g_prjobmode = GetDefaultSectProfileInt("prjobmode", 1);
  g_queuemod = GetDefaultSectProfileInt("queuemod", 10);
  g_queuenext = GetDefaultSectProfileInt("queuenext", 0);
  g_mrgdicts = GetDefaultSectProfileInt("mrgdicts", 0);
  g_nomrgarrs = GetDefaultSectProfileInt("nomrgarrs", 0);
  g_keepcolhdrs = GetDefaultSectProfileInt("keepcolhdrs", 1);

  g_xvbkgrnd = RGB(255, 251, 240);
  g_xvtxtcolor = 0;

  g_to_para_flg = static_cast<short>(GetDefaultSectProfileInt("paraflg", 1));

  std::string delimiter = GetDefaultSectProfileString("OrgBoxDelimiter", "' -- '");
  // The quotes let a delimiter begin and end with blanks: the default "' -- '" becomes " -- ", 4
  // characters. A single character is taken as it is, even a quote.
  if (delimiter.size() > 1) {
    if (delimiter.back() == '\'') delimiter.pop_back();
    if (!delimiter.empty() && delimiter.front() == '\'') delimiter.erase(0, 1);
  }
  gs_OrgBoxDelimiter = static_cast<char*>(farzfree(gs_OrgBoxDelimiter));
  gs_OrgBoxDelimiter = HeapCopy(delimiter.c_str());
  return 1;
}

void NGUnInit1() {
  for (char** text : {&g_fa10, &g_fa10r, &g_fa18, &g_fc8, &g_juncfnt}) {
    *text = static_cast<char*>(farzfree(*text));
  }
  // NGInit2 fills entry 0 and one entry for each type, hence the count plus one, limited to the
  // table's 19 entries.
  FreeTexts(g_dtypestxt, std::min(g_dtypecnt + 1, 19));
  pm::procdata::FreeCalendarNames();
  free_intl();
  g_gbufcopy = nullptr;
  g_buf = static_cast<char*>(farzfree(g_buf));
}

// Separate from NGUnInit1, as the delimiter is made in NGInit2.
void NGUnInit2() { gs_OrgBoxDelimiter = static_cast<char*>(farzfree(gs_OrgBoxDelimiter)); }

namespace pm::procdata {

ResourceLibraryBinder SetResourceLibraryBinder(ResourceLibraryBinder binder) {
  // Returns the old binder so that the caller can put it back. Null is stored as it is and makes
  // NGInit1 fail.
  ResourceLibraryBinder previous = g_binder;
  g_binder = binder;
  return previous;
}

DesktopMetrics DefaultDesktopMetrics() {
  // A plain 1024 x 768 desktop with the platform's standard metrics and a
  // white window with black text, until the window layer reports the real one.
  return {{0, 0, 1024, 768}, 17, 17, 19, 19, RGB(255, 255, 255), RGB(0, 0, 0)};
}

// Asks the source anew at each call, whereas the globals set by NGInit2 keep the values of that
// moment.
DesktopMetrics CurrentDesktopMetrics() { return g_metrics(); }

DesktopMetricsSource SetDesktopMetricsSource(DesktopMetricsSource source) {
  DesktopMetricsSource previous = g_metrics;
  g_metrics = source ? source : &DefaultDesktopMetrics;
  return previous;
}

void ResetStartupState() {
  // Ends the singleton and then restores both hooks. The texts loaded at start-up stay until
  // NGUnInit1 and NGUnInit2 run.
  TerminateAppSettings();
  g_binder = &GetRC_Handle;
  g_metrics = &DefaultDesktopMetrics;
}

}  // namespace pm::procdata
