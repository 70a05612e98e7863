// The repository application base: construction, the pictures and their
// tables, the fonts, and the repository side of start-up and shut-down.
#include "repository/repodialogs/qn_base_app.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"
#include "reports/reportnav/reportnav.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

// Each picture member and the bitmap resource it is loaded from (0: the
// "Query" image, which has none and stays empty).
struct PictureRow {
  CBitmap CQNBaseApp::*member;
  UINT id;
};
constexpr PictureRow kPictures[] = {
    {&CQNBaseApp::m_bmpLibrary, 20266},
    {&CQNBaseApp::m_bmpDiagram, 20871},
    {&CQNBaseApp::m_bmpMapRow, 20868},
    {&CQNBaseApp::m_bmpContextUnitArchived, 20870},
    {&CQNBaseApp::m_bmpActive, 20872},
    {&CQNBaseApp::m_bmpLayout, 20873},
    {&CQNBaseApp::m_bmpQuery, 0},
    {&CQNBaseApp::m_bmpSnapshot, 20874},
    {&CQNBaseApp::m_bmpPhysical, 20882},
    {&CQNBaseApp::m_bmpStoredDisplay, 20859},
    {&CQNBaseApp::m_bmpLockedHere, 20880},
    {&CQNBaseApp::m_bmpLockedElsewhere, 20865},
    {&CQNBaseApp::m_bmpInUse, 20857},
    {&CQNBaseApp::m_bmpReadOnly, 20884},
    {&CQNBaseApp::m_bmpMapDefault, 20887},
    {&CQNBaseApp::m_bmpDiagramMask, 20875},
    {&CQNBaseApp::m_bmpActiveMask, 20879},
    {&CQNBaseApp::m_bmpLayoutMask, 20876},
    {&CQNBaseApp::m_bmpQueryMask, 20878},
    {&CQNBaseApp::m_bmpSnapshotMask, 20877},
    {&CQNBaseApp::m_bmpPhysicalMask, 20858},
    {&CQNBaseApp::m_bmpStoredDisplayMask, 20860},
    {&CQNBaseApp::m_bmpLockMask, 20881},
    {&CQNBaseApp::m_bmpInUseMask, 20885},
    {&CQNBaseApp::m_bmpReadOnlyMask, 20886},
    {&CQNBaseApp::m_bmpRepositoryFolder, 20861},
    {&CQNBaseApp::m_bmpLibraryFolder, 20862},
    {&CQNBaseApp::m_bmpDiagramThird, 20863},
    {&CQNBaseApp::m_bmpMapRowWide, 20867},
    {&CQNBaseApp::m_bmpContextUnitArchivedFolder, 20869},
    {&CQNBaseApp::m_bmpSnapshotThird, 20883},
    {&CQNBaseApp::m_bmpSubjectAreaFolder, 20864},
    {&CQNBaseApp::m_bmpMapFolderDefault, 20888},
    {&CQNBaseApp::m_bmpModelType2Folder, 30187},
    {&CQNBaseApp::m_bmpModelType1Folder, 30188},
    {&CQNBaseApp::m_bmpModelType2, 30190},
    {&CQNBaseApp::m_bmpModelType1, 30189},
    {&CQNBaseApp::m_bmpMapMask1, 30192},
    {&CQNBaseApp::m_bmpMapMask2, 30191},
    {&CQNBaseApp::m_bmpDsmModel, 20899},
    {&CQNBaseApp::m_bmpDsmModelFolder, 20901},
    {&CQNBaseApp::m_bmpProcessModel, 20911},
    {&CQNBaseApp::m_bmpTemplate1Folder, 20903},
    {&CQNBaseApp::m_bmpTemplate2Folder, 20906},
    {&CQNBaseApp::m_bmpTemplate3Folder, 20909},
    {&CQNBaseApp::m_bmpTemplate1, 20902},
    {&CQNBaseApp::m_bmpTemplate2, 20905},
    {&CQNBaseApp::m_bmpTemplate3, 20908},
    {&CQNBaseApp::m_bmpSpareMask1, 20900},
    {&CQNBaseApp::m_bmpSpareMask2, 20904},
    {&CQNBaseApp::m_bmpSpareMask3, 20907},
    {&CQNBaseApp::m_bmpSpareMask4, 20910},
};
static_assert(sizeof kPictures / sizeof kPictures[0] == 52);

// Icon and folder member of each container type 0 to 13.
struct MapRow {
  CBitmap CQNBaseApp::*icon;
  CBitmap CQNBaseApp::*folder;
};
constexpr MapRow kMapTable[CQNBaseApp::kMapTypes] = {
    {&CQNBaseApp::m_bmpMapDefault, &CQNBaseApp::m_bmpRepositoryFolder},  // repository
    {&CQNBaseApp::m_bmpLibrary, &CQNBaseApp::m_bmpLibraryFolder},        // library
    {&CQNBaseApp::m_bmpDiagram, &CQNBaseApp::m_bmpDiagramThird},         // model type 3
    {&CQNBaseApp::m_bmpModelType2, &CQNBaseApp::m_bmpModelType2Folder},  // model type 2
    {&CQNBaseApp::m_bmpModelType1, &CQNBaseApp::m_bmpModelType1Folder},  // model type 1
    {&CQNBaseApp::m_bmpLayout, &CQNBaseApp::m_bmpSubjectAreaFolder},     // subject area
    {&CQNBaseApp::m_bmpContextUnitArchived, &CQNBaseApp::m_bmpContextUnitArchivedFolder},
    {&CQNBaseApp::m_bmpSnapshot, &CQNBaseApp::m_bmpSnapshotThird},   // context unit
    {&CQNBaseApp::m_bmpDsmModel, &CQNBaseApp::m_bmpDsmModelFolder},  // DSM model
    {&CQNBaseApp::m_bmpDsmModel, &CQNBaseApp::m_bmpDsmModelFolder},  // NSM model
    {&CQNBaseApp::m_bmpTemplate1, &CQNBaseApp::m_bmpTemplate1Folder},
    {&CQNBaseApp::m_bmpTemplate2, &CQNBaseApp::m_bmpTemplate2Folder},
    {&CQNBaseApp::m_bmpTemplate3, &CQNBaseApp::m_bmpTemplate3Folder},
    {&CQNBaseApp::m_bmpProcessModel, &CQNBaseApp::m_bmpProcessModel},  // process model
};

// The diagram states: image, mask and third bitmap.
struct StateRow {
  const char* name;
  CBitmap CQNBaseApp::*image;
  CBitmap CQNBaseApp::*mask;
};
constexpr StateRow kStates[] = {
    {"Active", &CQNBaseApp::m_bmpActive, &CQNBaseApp::m_bmpActiveMask},
    {"Query", &CQNBaseApp::m_bmpQuery, &CQNBaseApp::m_bmpQueryMask},
    {"Layout", &CQNBaseApp::m_bmpLayout, &CQNBaseApp::m_bmpLayoutMask},
    {"Snapshot", &CQNBaseApp::m_bmpSnapshot, &CQNBaseApp::m_bmpSnapshotMask},
    {"Physical", &CQNBaseApp::m_bmpPhysical, &CQNBaseApp::m_bmpPhysicalMask},
    {"Stored Display", &CQNBaseApp::m_bmpStoredDisplay, &CQNBaseApp::m_bmpStoredDisplayMask},
};

// a * b / c rounded half away from zero, as the system's MulDiv.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  long long quotient = product / c;
  const long long rest = product % c;
  if (2 * std::llabs(rest) >= std::llabs(static_cast<long long>(c)))
    quotient += (product < 0) != (c < 0) ? -1 : 1;
  return static_cast<int>(quotient);
}

pm::repodialogs::TraceSink& Sink() {
  static pm::repodialogs::TraceSink sink;
  return sink;
}

// The "ujm" settings of the layer live in the application's profile.
const pm::platform::AppProfile* ProfileOfApp() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? &app->Profile() : nullptr;
}

}  // namespace

namespace pm::repodialogs {

TraceSink SetTraceSink(TraceSink sink) {
  TraceSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void Trace(const std::string& line) {
  if (Sink()) Sink()(line);
}

WORD SystemDefaultLangId() {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale == nullptr) return 0x09;
  const std::string text(locale);
  const std::string language = text.substr(0, 2);
  if (language == "ja") return 0x11;
  if (language == "ko") return 0x12;
  if (language == "zh") {
    // Simplified Chinese is the mainland's and Singapore's.
    const bool simplified = text.rfind("zh_CN", 0) == 0 || text.rfind("zh_SG", 0) == 0;
    return static_cast<WORD>(0x04 | ((simplified ? 2 : 1) << 10));
  }
  return 0x09;
}

void ResetBaseApp() { Sink() = nullptr; }

}  // namespace pm::repodialogs

// --- Construction --------------------------------------------------------------------------

CQNBaseApp::CQNBaseApp(const char* appName) : CKWBaseApp(appName) {}

CQNBaseApp::~CQNBaseApp() {
  if (m_hQueryParameters != 0) rtm_delete(m_hQueryParameters);
  m_hQueryParameters = 0;
  if (pm::repocore::ApplicationProfile() == &Profile())
    pm::repocore::SetApplicationProfile(nullptr);
  FreeBitmaps();
}

const pm::platform::ui::MessageMap* CQNBaseApp::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{CKWBaseApp::GetMessageMap(), {}};
  return &map;
}

void CQNBaseApp::FreeBitmaps() {
  for (CBitmap*& icon : m_apMapIcons) icon = nullptr;
  for (CBitmap*& folder : m_apMapFolderIcons) folder = nullptr;
  for (const PictureRow& row : kPictures) (this->*row.member).DeleteObject();
}

UINT CQNBaseApp::BitmapResourceId(const CBitmap* bitmap) const {
  if (bitmap == nullptr) return 0;
  for (const PictureRow& row : kPictures) {
    if (&(this->*row.member) == bitmap) return row.id;
  }
  return 0;
}

CQNBaseApp* QNGetBaseApp() { return dynamic_cast<CQNBaseApp*>(KWGetBaseApp()); }

HINSTANCE QNResourceSelector(bool select, HINSTANCE previous) {
  if (select) {
    HINSTANCE current = AfxGetResourceHandle();
    AfxSetResourceHandle(pm::repodialogs::RepoDialogsModule());
    return current;
  }
  AfxSetResourceHandle(previous);
  return nullptr;
}

// --- Start-up and shut-down ----------------------------------------------------------------

int CQNBaseApp::QNInitInstance() {
  {
    pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
    // A second start-up reloads the pictures rather than leaking them.
    FreeBitmaps();
    for (const PictureRow& row : kPictures) {
      if (row.id == 0) continue;
      HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(row.id), RT_BITMAP);
      (this->*row.member).LoadBitmap(row.id, module);
    }
    for (int type = 0; type < kMapTypes; ++type) {
      m_apMapIcons[type] = &(this->*kMapTable[type].icon);
      m_apMapFolderIcons[type] = &(this->*kMapTable[type].folder);
    }
    // Unset call-backs change nothing; they are only noted on the trace.
    const struct {
      bool set;
      const char* name;
    } callbacks[] = {{m_pNewWindowCallback != nullptr, "m_pNewWindowCallback"},
                     {m_pDestroyWindowCallback != nullptr, "m_pDestroyWindowCallback"},
                     {m_pConfirmSaveCallback != nullptr, "m_pConfirmSaveCallback"}};
    for (const auto& callback : callbacks) {
      if (!callback.set) {
        pm::repodialogs::Trace("QnuiApp:" + std::to_string(__LINE__) + " \"" + callback.name +
                               "\" not set!");
      }
    }
    m_hQueryParameters = 0;
  }
  // The layer reads its "ujm" settings from this application's profile.
  pm::repocore::SetApplicationProfile(ProfileOfApp());
  KwBrowseInitDll(m_pszHelpFilePath.c_str());
  return 1;
}

int CQNBaseApp::QNExitInstance() {
  if (m_hQueryParameters != 0) {
    rtm_delete(m_hQueryParameters);
    m_hQueryParameters = 0;
  }
  SetCurrentRepository(0, 0);
  DropRepositoryList();
  if (QNIsConnected() != 0) QNShutdown();
  return 0;
}

TVRRC CQNBaseApp::SetCurrentRepository(DWORD repository, DWORD sessionId) {
  (void)repository, (void)sessionId;
  if (m_hCurrentRepository != 0) KwBrowseClearDll();
  return 0;
}

TVRRC CQNBaseApp::ResumeSession(DWORD repository, DWORD sessionId) {
  return SetCurrentRepository(repository, sessionId);
}

CQNObject* CQNBaseApp::CurrentRepository() const {
  const DWORD handle = GetCurrentRepository();
  return handle != 0 ? CQNObject::Deref(handle, 0xFFFF) : nullptr;
}

// --- Pictures ------------------------------------------------------------------------------

CBitmap* CQNBaseApp::Bitmap(DWORD objectId, BitmapType_e kind) {
  if (kind == btObjectClass) {
    if (objectId == 1) return &m_bmpRepositoryFolder;
    if (objectId == 2) return &m_bmpLibraryFolder;
  }
  return &m_bmpMapFolderDefault;
}

int CQNBaseApp::GetDiagramBitmaps(const char* state, CBitmap** image, CBitmap** mask,
                                  CBitmap** third) {
  CBitmap* chosenImage = &m_bmpDiagram;
  CBitmap* chosenMask = &m_bmpDiagramMask;
  CBitmap* chosenThird = &m_bmpDiagramThird;
  int known = 0;
  for (const StateRow& row : kStates) {
    if (state != nullptr && std::strcmp(state, row.name) == 0) {
      chosenImage = &(this->*row.image);
      chosenMask = &(this->*row.mask);
      if (row.image == &CQNBaseApp::m_bmpSnapshot) chosenThird = &m_bmpSnapshotThird;
      known = 1;
      break;
    }
  }
  if (image != nullptr) *image = chosenImage;
  if (mask != nullptr) *mask = chosenMask;
  if (third != nullptr) *third = chosenThird;
  return known;
}

CBitmap* CQNBaseApp::RepositoryMapIcon(int type) {
  if (type >= 0 && type < kMapTypes && m_apMapIcons[type] != nullptr) return m_apMapIcons[type];
  return &m_bmpMapDefault;
}

CBitmap* CQNBaseApp::RepositoryMapFolderIcon(int type) {
  if (type >= 0 && type < kMapTypes && m_apMapFolderIcons[type] != nullptr)
    return m_apMapFolderIcons[type];
  return &m_bmpMapFolderDefault;
}

int CQNBaseApp::GetAccessModeBitmaps(WORD mode, CBitmap** image, CBitmap** mask) {
  CBitmap* chosenImage = nullptr;
  CBitmap* chosenMask = nullptr;
  if (mode == 1) {
    chosenImage = &m_bmpReadOnly;
    chosenMask = &m_bmpReadOnlyMask;
  } else if (mode == 2) {
    chosenImage = &m_bmpInUse;
    chosenMask = &m_bmpInUseMask;
  }
  if (image != nullptr) *image = chosenImage;
  if (mask != nullptr) *mask = chosenMask;
  return chosenImage != nullptr && chosenMask != nullptr ? 1 : 0;
}

// --- Fonts ---------------------------------------------------------------------------------

void CQNBaseApp::QNSetUpQuillonFonts(CWnd* target, CWnd* source) {
  LOGFONT lf{};
  HFONT sourceFont = source != nullptr ? source->GetFont() : nullptr;
  if (sourceFont == nullptr) sourceFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (sourceFont != nullptr) GetObject(sourceFont, sizeof lf, &lf);

  const WORD lang = pm::repodialogs::SystemDefaultLangId();
  const WORD primary = lang & 0x3FF;
  const WORD sub = lang >> 10;
  enum class Script { kOther, kChinese, kJapanese, kKorean };
  Script script = Script::kOther;
  BYTE charset = 0;
  if (primary == 0x04) {
    script = Script::kChinese;
    charset = sub == 2 ? 134 : 136;
  } else if (primary == 0x11) {
    script = Script::kJapanese;
    charset = 128;
  } else if (primary == 0x12) {
    script = Script::kKorean;
    charset = 129;
  }
  // Face names in the system's code page: the Japanese and Korean ones are
  // written in their own code pages (932 and 949), as those systems hold them.
  auto face = [script](const char* other) -> const char* {
    switch (script) {
      case Script::kChinese:
        return "Arial";
      case Script::kJapanese:
        return "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
      case Script::kKorean:
        return "\xB1\xC3\xBC\xAD\xC3\xBC";
      case Script::kOther:
        break;
    }
    return other;
  };

  // The screen's pixels per inch, as a context of the main window (or a
  // memory context of the screen) has them.
  int logPixels = 0;
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
    if (HDC dc = m_pMainWnd->GetDC(); dc != nullptr) {
      logPixels = GetDeviceCaps(dc, LOGPIXELSY);
      m_pMainWnd->ReleaseDC(dc);
    }
  }
  if (logPixels <= 0) {
    if (HDC dc = CreateCompatibleDC(nullptr); dc != nullptr) {
      logPixels = GetDeviceCaps(dc, LOGPIXELSY);
      DeleteDC(dc);
    }
  }
  if (logPixels <= 0) logPixels = 96;
  const int points = script == Script::kJapanese ? 9 : 8;
  lf.lfHeight = -MulDiv(points, logPixels, 72);
  lf.lfCharSet = charset;
  std::strncpy(lf.lfFaceName, face("MS Sans Serif"), sizeof lf.lfFaceName - 1);
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';

  for (HFONT* f : {&m_fontNormal, &m_fontBold, &m_fontUnderline, &m_fontFixed}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
  m_fontNormal = CreateFontIndirect(&lf);
  lf.lfWeight = 700;
  m_fontBold = CreateFontIndirect(&lf);
  lf.lfWeight = 400;
  lf.lfUnderline = 1;
  m_fontUnderline = CreateFontIndirect(&lf);
  m_clrLink = 0x800000;
  m_clrLinkAlternate = 0x800080;

  // The fixed-pitch font is made from the link font's description; the
  // underline is cleared so that code and numbers read plainly.
  lf.lfUnderline = 0;
  lf.lfPitchAndFamily = script == Script::kOther ? 49 : 0;
  lf.lfWeight = 400;
  lf.lfOutPrecision = 6;
  std::strncpy(lf.lfFaceName, face("Courier"), sizeof lf.lfFaceName - 1);
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
  m_fontFixed = CreateFontIndirect(&lf);

  TEXTMETRIC tm{};
  bool measured = false;
  if (target != nullptr) target->SetFont(m_fontNormal, TRUE);
  CWnd* main = m_pMainWnd;
  if (main != nullptr && main->m_hWnd != nullptr) {
    HDC dc = main->GetDC();
    if (dc != nullptr) {
      measured = GetTextMetrics(dc, &tm) != 0;
      main->ReleaseDC(dc);
    }
    if (target != nullptr) target->SetFont(main->GetFont(), TRUE);
  } else if (HDC dc = CreateCompatibleDC(nullptr); dc != nullptr) {
    measured = GetTextMetrics(dc, &tm) != 0;
    DeleteDC(dc);
  }
  m_nSpacing1 = 12;
  m_nSpacing2 = 12;
  m_nTextHeight = measured ? tm.tmHeight - tm.tmInternalLeading : 0;
  m_nItemHeight = m_nTextHeight <= 14 ? 14 : m_nTextHeight;
  m_nHalfCharWidth = measured ? tm.tmAveCharWidth / 2 : 0;
}
