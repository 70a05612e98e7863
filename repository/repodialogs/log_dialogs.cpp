/*
 * Runs three dialogs: a resizable list of logged messages, a trace archive's name and figures, and
 * a timing note. The list's window position and the archive name are read from the application
 * profile on opening and written back on OK. In the log dialog an edit of the name drops
 * m_bArchiveValid, OnArchive then has MakeSureOfArchive check the new text, and RefreshFigures
 * rereads the file for display. Reading the header and building the texts is left to the
 * log_archive functions.
 */
#include "repository/repodialogs/log_dialogs.h"

#include <ctime>
#include <filesystem>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repodialogs/log_archive.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uikit/uikit_module.h"

namespace {

constexpr UINT kEventLogTemplate = 30138;
constexpr UINT kLogTemplate = 20306;
constexpr UINT kTimingTemplate = 20896;

constexpr int kIdHeadline = 30012;
constexpr int kIdMessages = 30139;
constexpr int kIdArchiveFile = 30125;
constexpr int kIdArchiveName = 30118;
constexpr int kIdFigures = 30121;
constexpr int kIdArchive = 30127;
constexpr int kIdPurge = 30130;
constexpr int kIdLogThisSession = 30123;
constexpr int kIdLogAllSessions = 30124;
constexpr int kIdTimingState = 30107;
constexpr int kIdNote = 30108;

constexpr UINT kIdsArchiveMissing = 20715;
constexpr UINT kIdsMessagesCaption = 20741;
constexpr UINT kIdsHeadline = 20742;
constexpr UINT kIdsFailed = 20743;
constexpr UINT kIdsSucceeded = 20744;
constexpr UINT kIdsNoArchiveFile = 20753;
constexpr UINT kIdsFigures = 20756;
constexpr UINT kIdsIllegalArchiveName = 20757;
constexpr UINT kIdsArchiveWriteError = 20759;
constexpr UINT kIdsTimingStarted = 20840;
constexpr UINT kIdsTimingStopped = 20841;

constexpr const char* kSection = "object manager";
// Longest full path MakeSureOfArchive accepts, in bytes: 260 passes, 261 is refused.
constexpr std::size_t kMaxPath = 260;

// Null when there is no application object; callers then skip loading or saving and carry on.
const pm::platform::AppProfile* Profile() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? &app->Profile() : nullptr;
}

HFONT AppFont(HFONT CKWBaseApp::*which) {
  CQNBaseApp* app = QNGetBaseApp();
  return app != nullptr ? app->*which : nullptr;
}

std::string PrintedTime(std::int32_t seconds) {
  const std::time_t t = seconds;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  char out[kKWPrintTimeSize] = {};
  KWPrintTime(out, &local, 0);
  return out;
}

void Box(UINT id, const std::string& insert, UINT type) {
  const std::string text = pm::platform::FormatMessageTextF(
      pm::repodialogs::RepoDialogsText(id).c_str(), insert.c_str());
  AfxMessageBox(text.c_str(), type);
}

}  // namespace

// --- Event log ---

CEventLogDlg::CEventLogDlg(std::uint32_t firstSerial, std::uint32_t lastSerial,
                           const char* operation, CWnd* parent, TVRRC rc)
    : CQNDialog(kEventLogTemplate, parent, 3),
      m_nFirstSerial(firstSerial),
      m_nLastSerial(lastSerial),
      m_strOperation(operation != nullptr ? operation : ""),
      m_nReturnCode(rc) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

// The order matters: the margins are measured before the saved rectangle is applied, because
// Relayout places the controls by them. The messages go in last.
BOOL CEventLogDlg::OnInitDialog() {
  if (!CQNDialog::OnInitDialog()) return FALSE;
  std::string caption = pm::repodialogs::RepoDialogsText(kIdsMessagesCaption);
  if (!m_strOperation.empty()) caption += " - " + m_strOperation;
  SetWindowText(caption.c_str());
  m_pMessages = dynamic_cast<CEdit*>(GetDlgItem(kIdMessages));
  m_pHeadline = dynamic_cast<CStatic*>(GetDlgItem(kIdHeadline));
  if (m_pMessages != nullptr) m_pMessages->SetFont(AppFont(&CKWBaseApp::m_fontNormal));
  if (m_pHeadline != nullptr) {
    m_pHeadline->SetFont(AppFont(&CKWBaseApp::m_fontBold));
    m_pHeadline->SetText(pm::platform::FormatMessageTextF(
        pm::repodialogs::RepoDialogsText(kIdsHeadline).c_str(), m_strOperation.c_str(),
        pm::repodialogs::RepoDialogsText(m_nReturnCode != 0 ? kIdsFailed : kIdsSucceeded).c_str()));
  }
  // Screen coordinates make the rectangles comparable, since each client rectangle starts at its
  // own origin. Relayout needs only the differences: a client area 300 high with a list window 200
  // high gives a vertical space of 100, so at 400 high the list becomes 300.
  RECT dialog{}, list{}, ok{};
  GetClientRect(&dialog);
  ClientToScreen(&dialog);
  CWnd* okButton = GetDlgItem(IDOK);
  if (m_pMessages != nullptr) {
    m_pMessages->GetClientRect(&list);
    m_pMessages->ClientToScreen(&list);
    RECT listWindow{};
    m_pMessages->GetWindowRect(&listWindow);
    m_nLeftMargin = list.left - dialog.left;
    m_nTopMargin = list.top - dialog.top;
    m_nVerticalSpace = (dialog.bottom - dialog.top) - (listWindow.bottom - listWindow.top);
  }
  if (okButton != nullptr) {
    okButton->GetClientRect(&ok);
    okButton->ClientToScreen(&ok);
    m_nButtonMargin = dialog.bottom - ok.bottom;
  }
  // A saved position counts only if it holds exactly four numbers and passes KWIsValidWindowRect;
  // otherwise the window stays where it opened.
  if (const pm::platform::AppProfile* profile = Profile()) {
    const std::string saved = profile->GetProfileString(kSection, "event log position", "");
    std::vector<DWORD> values;
    KWIntArrayFromString(values, saved.c_str());
    if (!saved.empty() && values.size() == 4) {
      RECT r{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
             static_cast<LONG>(values[2]), static_cast<LONG>(values[3])};
      if (KWIsValidWindowRect(&r)) {
        // The rectangle OnOK stores: the window's own, without the window
        // manager's frame, which is not there yet.
        pm::uikit::SetWindowScreenRect(this, r);
        Relayout();
      }
    }
  }
  if (m_pMessages != nullptr)
    m_pMessages->SetText(pm::repodialogs::EventLogText(
        m_nFirstSerial, m_nLastSerial,
        [](std::uint32_t serial) { return QNGetMessageText(serial); }));
  return TRUE;
}

// Keeps the left margin on both sides and the button centred: with a client width of 400, a margin
// of 10 and a button 80 wide, the list is 380 wide and the button starts at 160. Nothing moves
// while either control is missing.
void CEventLogDlg::Relayout() {
  CWnd* ok = GetDlgItem(IDOK);
  if (ok == nullptr || m_pMessages == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  m_pMessages->MoveWindow(m_nLeftMargin, m_nTopMargin, w - 2 * m_nLeftMargin, h - m_nVerticalSpace);
  RECT button{};
  ok->GetWindowRect(&button);
  const int bw = button.right - button.left;
  const int bh = button.bottom - button.top;
  ok->MoveWindow((w - bw) / 2, h - (m_nButtonMargin + bh), bw, bh);
}

void CEventLogDlg::OnSize(UINT type, int cx, int cy) {
  CQNDialog::OnSize(type, cx, cy);
  Relayout();
}

// Stores left, top, right, bottom, the order in which OnInitDialog reads them back. The rectangle
// is taken before EndDialog, while the window is still up.
void CEventLogDlg::OnOK() {
  const RECT r = pm::uikit::WindowScreenRect(this);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom)},
                     text);
  if (const pm::platform::AppProfile* profile = Profile())
    profile->WriteProfileString(kSection, "event log position", text.c_str());
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CEventLogDlg::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{CQNDialog::GetMessageMap(), {}};
  return &map;
}

// --- Log dialog ---

CLogDlg::CLogDlg(CWnd* parent) : CQNDialog(kLogTemplate, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

BOOL CLogDlg::OnInitDialog() {
  // The repository dialog base's set-up is left out: no placeholder, no centring.
  CDialog::OnInitDialog();
  if (const pm::platform::AppProfile* profile = Profile())
    m_strArchiveFile = profile->GetProfileString(kSection, "log archive file", "");
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kIdArchiveFile))) {
    combo->SetFont(AppFont(&CKWBaseApp::m_fontNormal));
    combo->SetText(m_strArchiveFile);
  }
  // A remembered name is taken as valid for now; RefreshFigures resets the flag if the file does
  // not open.
  m_bArchiveValid = m_strArchiveFile.empty() ? 0 : 1;
  CQNBaseApp* app = QNGetBaseApp();
  // Needs an application object, a connection, a current repository and an administrator, all
  // four. It must be set before UpdateArchiveButton, which reads it.
  m_bArchivePermitted =
      app != nullptr && QNIsConnected() && app->GetCurrentRepository() != 0 && app->IsUserAdmin()
          ? 1
          : 0;
  // The refresh leaves the button alone for a file too short for a
  // header: it starts in the state the permission gives.
  UpdateArchiveButton();
  RefreshFigures();
  return TRUE;
}

// Shows what is on disk now. Without a file the name is forgotten and the flag dropped, so the
// next archive run has to check the typed text; a short file keeps its name. The figures are
// blanked first, so neither case leaves old ones standing.
void CLogDlg::RefreshFigures() {
  if (CWnd* figures = GetDlgItem(kIdFigures)) figures->SetFont(AppFont(&CKWBaseApp::m_fontNormal));
  SetDlgItemText(kIdFigures, "");
  const pm::repodialogs::ArchiveFileState state =
      pm::repodialogs::ReadArchiveFile(m_strArchiveFile, m_Header);
  if (state == pm::repodialogs::ArchiveFileState::kNoFile) {
    m_strArchiveFile.clear();
    SetDlgItemText(kIdArchiveName, pm::repodialogs::RepoDialogsText(kIdsNoArchiveFile).c_str());
    m_bArchiveValid = 0;
    UpdateArchiveButton();
    return;
  }
  SetDlgItemText(kIdArchiveName, m_strArchiveFile.c_str());
  if (state == pm::repodialogs::ArchiveFileState::kShort) return;
  const bool times = m_Header.firstTime != 0;
  SetDlgItemText(kIdFigures, pm::repodialogs::ArchiveFiguresText(
                                 pm::repodialogs::RepoDialogsText(kIdsFigures), m_Header,
                                 times ? PrintedTime(m_Header.firstTime) : "",
                                 times ? PrintedTime(m_Header.lastTime) : "")
                                 .c_str());
  UpdateArchiveButton();
}

// Looks at the typed text and not at m_bArchiveValid, so that a new name can be clicked through to
// MakeSureOfArchive, which does the checking.
void CLogDlg::UpdateArchiveButton() {
  if (CWnd* button = GetDlgItem(kIdArchive))
    button->EnableWindow(m_bArchivePermitted != 0 && !GetDlgItemText(kIdArchiveFile).empty());
}

// m_strArchiveFile keeps the last accepted name while the user types; dropping the flag makes
// OnArchive check the new text.
void CLogDlg::OnArchiveNameEdited() {
  m_bArchiveValid = 0;
  UpdateArchiveButton();
}

// Returns true only when QNArchiveStatus accepts the file or a new one was created. On false the
// accepted name, the header and the flag stay as they were.
bool CLogDlg::MakeSureOfArchive() {
  const std::string typed = GetDlgItemText(kIdArchiveFile);
  if (typed.empty()) return false;
  std::error_code error;
  // Makes a relative name absolute and folds the dots: with /data as current directory,
  // "logs/../a.trc" becomes "/data/a.trc". A name ending in a slash has no file part and is
  // refused below.
  const std::string full = std::filesystem::absolute(typed, error).lexically_normal().string();
  if (error || full.empty() || full.size() > kMaxPath ||
      std::filesystem::path(full).filename().empty()) {
    Box(kIdsIllegalArchiveName, typed, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CQNBaseApp* app = QNGetBaseApp();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  ARCHIVE_HEADER header;
  const TVRRC rc = QNArchiveStatus(repository, full.c_str(), &header);
  // Only this result leads to the offer to create the file; other failures return false with no
  // message from here.
  if (rc == kTvrFileUnusable) {
    const std::string question = pm::platform::FormatMessageTextF(
        pm::repodialogs::RepoDialogsText(kIdsArchiveMissing).c_str(), full.c_str());
    if (AfxMessageBox(question.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
    const char* name = QNObjectName(repository);
    if (!pm::repocore::CreateTraceArchive(full.c_str(), name != nullptr ? name : "")) {
      Box(kIdsArchiveWriteError, full, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    header = ARCHIVE_HEADER::Make(static_cast<std::int32_t>(std::time(nullptr)),
                                  name != nullptr ? name : "");
  } else if (rc != 0) {
    return false;
  }
  m_strArchiveFile = full;
  m_Header = header;
  RefreshFigures();
  m_bArchiveValid = 1;
  return true;
}

// A name already accepted and not edited since skips the check; otherwise a refused name or a
// Cancel ends the run here. The figures are read again afterwards because archiving may have
// changed the file.
void CLogDlg::OnArchive() {
  if (m_bArchivePermitted == 0) return;
  if (m_bArchiveValid == 0 && !MakeSureOfArchive()) return;
  CQNBaseApp* app = QNGetBaseApp();
  {
    pm::platform::WaitCursor wait;
    QNTraceArchive(app != nullptr ? app->GetCurrentRepository() : 0, m_strArchiveFile.c_str());
  }
  RefreshFigures();
}

void CLogDlg::OnLogThisSession() {
  m_nLogThisSession = static_cast<short>(IsDlgButtonChecked(kIdLogThisSession));
}

void CLogDlg::OnLogAllSessions() {
  m_nLogAllSessions = static_cast<short>(IsDlgButtonChecked(kIdLogAllSessions));
}

void CLogDlg::OnOK() {
  // An empty name is not written, so the profile keeps its earlier entry when the file could not
  // be opened.
  if (!m_strArchiveFile.empty()) {
    if (const pm::platform::AppProfile* profile = Profile())
      profile->WriteProfileString(kSection, "log archive file", m_strArchiveFile.c_str());
  }
  EndDialog(IDOK);
}

void CLogDlg::OnCancel() { EndDialog(IDCANCEL); }

const pm::platform::ui::MessageMap* CLogDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built on the first call and shared by all CLogDlg objects, which works because the entries
  // name member functions and no particular object.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kIdArchiveFile, CBN_EDITCHANGE, &CLogDlg::OnArchiveNameEdited),
          OnControlEntry(kIdArchive, BN_CLICKED, &CLogDlg::OnArchive),
          OnControlEntry(kIdPurge, BN_CLICKED, &CLogDlg::OnPurge),
          OnControlEntry(kIdLogThisSession, BN_CLICKED, &CLogDlg::OnLogThisSession),
          OnControlEntry(kIdLogAllSessions, BN_CLICKED, &CLogDlg::OnLogAllSessions),
      }};
  return &map;
}

// --- Timing ---

CTimingDlg::CTimingDlg(CWnd* parent) : CQNDialog(kTimingTemplate, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

BOOL CTimingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* note = GetDlgItem(kIdNote)) note->SetFont(AppFont(&CKWBaseApp::m_fontFixed));
  // The text is chosen once, so m_bStarted must be set before the dialog is shown.
  SetDlgItemText(kIdTimingState, pm::repodialogs::RepoDialogsText(
                                     m_bStarted != 0 ? kIdsTimingStarted : kIdsTimingStopped)
                                     .c_str());
  return TRUE;
}

void CTimingDlg::OnOK() {
  // Copied while the control still exists, so the note can be read after the dialog has closed.
  m_strNote = GetDlgItemText(kIdNote);
  EndDialog(IDOK);
}
