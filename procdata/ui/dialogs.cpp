/*
 * Provides the base behaviour of the program's dialogs (help, placing near the cursor, moving
 * controls on a resize), the file dialogs, and a message box with a details part that unfolds. The
 * file dialogs collect their settings in m_ofn; DoModal copies these into a toolkit request,
 * routes its callbacks to the class's own handlers, and takes path, paths and filter index back
 * from the result. Dialogs find the model, page and diagram they work on through the global
 * workspace g_cww, and the help topic through g_helpid. Placement goes through
 * CenterOnCursorPosition, which only calculates, and MoveTopLevel, which turns a whole-window
 * rectangle into what Qt expects.
 */
#include "procdata/ui/dialogs.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/basicutil/string_functions.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// While these hold a value it replaces the real cursor position and screen size, which makes
// placement repeatable; SetCursorAndWorkArea sets them and ResetDialogState empties them.
std::optional<POINT> g_cursor;
std::optional<SIZE> g_workArea;
// Shared by every save dialog of the process; not reset when one closes.
bool g_typeToggle = true;

POINT CursorPos() {
  if (g_cursor) return *g_cursor;
  const QPoint p = QCursor::pos();
  return POINT{p.x(), p.y()};
}

// Only the size is returned, so positions are worked out as if the area began at 0,0. Without a
// screen a fixed size stands in, so that centring still has limits to work with.
SIZE WorkArea() {
  if (g_workArea) return *g_workArea;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return SIZE{1024, 768};
  const QRect r = s->availableGeometry();
  return SIZE{r.width(), r.height()};
}

// The file name part and extension of a path with either separator.
std::string NamePart(const std::string& path) {
  // A path that ends in a separator gives an empty name, which OnFileNameOK of the save dialog
  // refuses.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
// Splits at the last dot: "a.b.xv1" gives "a.b" and "xv1". "Trail" and "Trail." both give an empty
// extension, so a caller that must tell them apart has to look at the last character itself.
void SplitName(const std::string& name, std::string& base, std::string& ext) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

// Moves a top-level window to a whole-window rectangle (frame included, as
// GetWindowRect reads it); a dialog of fixed size gets the new fixed size.
void MoveTopLevel(CWnd& wnd, const RECT& r) {
  QWidget* w = wnd.GetWidget();
  if (!w) return;
  // Qt sizes a window without its frame, while r includes it. With a frame 16 wider than the
  // widget, a rectangle 400 wide gives a client width of 384.
  const QRect frame = w->frameGeometry();
  const int extraW = frame.width() - w->width();
  const int extraH = frame.height() - w->height();
  const QSize client(std::max(0, static_cast<int>(r.right - r.left) - extraW),
                     std::max(0, static_cast<int>(r.bottom - r.top) - extraH));
  // Equal minimum and maximum mean a fixed size, which a plain resize could not change.
  if (w->minimumSize() == w->maximumSize())
    w->setFixedSize(client);
  else
    w->resize(client);
  w->move(r.left, r.top);
  w->update();
}

}  // namespace

// --- CXVDBaseDialog ---

CXVDBaseDialog::CXVDBaseDialog(UINT templateId, CWnd* parent, LONG* values, BOOL centre)
    : CDialog(templateId, parent), m_pValues(values), m_bCentre(centre) {
  // Counts from construction to destruction, not just while the window shows, so a dialog object
  // kept alive after closing still counts as open.
  ++g_inadialog;
}

CXVDBaseDialog::~CXVDBaseDialog() {
  // The test keeps the shared counter from going below zero.
  if (g_inadialog > 0) --g_inadialog;
}

const pm::platform::ui::MessageMap* CXVDBaseDialog::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {pm::platform::ui::OnCommandEntry(IDHELP, &CXVDBaseDialog::OnHelp)}};
  return &map;
}

LRESULT CXVDBaseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the message map is consulted, so that the help key and the help button end in the
  // same OnHelp.
  if (message == WM_HELP) return OnHelpInfo();
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CXVDBaseDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Centring reads the window's size at this moment; a derived class that changes its size after
  // calling this method is not centred again.
  if (m_bCentre) CenterDialogOnCursor();
  return result;
}

// The topic is read when help is asked for, so g_helpid has to name this dialog's topic for as
// long as it is open.
void CXVDBaseDialog::OnHelp() { this_app_win_help(g_helpid, 1); }

BOOL CXVDBaseDialog::OnHelpInfo() {
  OnHelp();
  return TRUE;
}

// Looked up in the current workspace on each call, so the answer can change while the dialog
// lives; null when there is no workspace.
sModel* CXVDBaseDialog::GetActiveModel() const { return g_cww ? g_cww->model : nullptr; }

sPage* CXVDBaseDialog::GetActivePage() const { return g_cww ? g_cww->page : nullptr; }

sDiagr* CXVDBaseDialog::GetActiveDiagram() const {
  // An index of -1 means no diagram here. With four slots, 0 to 3 pass; whether the slot is in use
  // is not tested.
  if (!g_cww || !g_cww->dgrs || g_cww->dgrid < 0) return nullptr;
  // The workspace's diagram index is checked against its model's table.
  if (g_cww->model && g_cww->dgrid >= g_cww->model->dgrslots) return nullptr;
  return &g_cww->dgrs[g_cww->dgrid];
}

// Adds the differences to the control's present rectangle, so each resize may be applied once per
// control: a second call with the same values would shift it again.
void CXVDBaseDialog::MoveControl(int id, const RECT&, const RECT&, int dx, int dy, int dw, int dh) {
  CWnd* control = GetDlgItem(id);
  if (!control || !GetWidget() || !control->GetWidget()) return;
  RECT r{};
  control->GetWindowRect(&r);  // screen coordinates
  // GetWindowRect answers in screen coordinates, but a child is placed relative to its dialog, so
  // the corner is mapped back before the differences are added.
  const QPoint topLeft = GetWidget()->mapFromGlobal(QPoint(r.left, r.top));
  control->MoveWindow(topLeft.x() + dx, topLeft.y() + dy, r.right - r.left + dw,
                      r.bottom - r.top + dh, TRUE);
}

// n is the new dialog rectangle and o the old one. The control keeps its distance to the left and
// bottom edges: a dialog growing from 200 to 250 in height moves it down by 50.
void CXVDBaseDialog::LeftAlignControl(int id, const RECT& n, const RECT& o) {
  MoveControl(id, n, o, 0, (n.bottom - n.top) - (o.bottom - o.top), 0, 0);
}

// Follows the right edge by the growth in width, and the bottom edge as well only if moveDown is
// set; a shrinking dialog gives negative differences and moves it back.
void CXVDBaseDialog::RightAlignControl(int id, const RECT& n, const RECT& o, BOOL moveDown) {
  MoveControl(id, n, o, (n.right - n.left) - (o.right - o.left),
              moveDown ? (n.bottom - n.top) - (o.bottom - o.top) : 0, 0, 0);
}

// Position stays and the width takes up the whole growth, so of several controls side by side only
// one can be stretched without overlapping the next.
void CXVDBaseDialog::StretchWidth(int id, const RECT& n, const RECT& o) {
  MoveControl(id, n, o, 0, 0, (n.right - n.left) - (o.right - o.left), 0);
}

void CXVDBaseDialog::StretchHeight(int id, const RECT& n, const RECT& o) {
  MoveControl(id, n, o, 0, 0, 0, (n.bottom - n.top) - (o.bottom - o.top));
}

void CXVDBaseDialog::CenterDialogOnCursor() {
  RECT r{};
  GetWindowRect(&r);
  const SIZE size{r.right - r.left, r.bottom - r.top};
  const POINT at = pm::procdata::ui::CenterOnCursorPosition(CursorPos(), size, WorkArea());
  MoveTopLevel(*this, RECT{at.x, at.y, at.x + size.cx, at.y + size.cy});
}

// --- CXVBaseFileDialog ---

CXVBaseFileDialog::CXVBaseFileDialog(BOOL showHelp, BOOL openFileDialog, LPCSTR defaultExt,
                                     LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : m_bShowHelp(showHelp) {
  m_ofn.open = openFileDialog != FALSE;
  m_ofn.owner = parent ? parent->GetSafeHwnd() : nullptr;
  // Null arguments are turned into empty strings here, since a std::string must not be assigned
  // from a null pointer.
  m_ofn.defaultExt = defaultExt ? defaultExt : "";
  m_ofn.fileName = fileName ? fileName : "";
  m_ofn.filter = filter ? filter : "";
  m_ofn.flags = flags;
  // The toolkit's dialog is always the explorer-style one; without it the
  // old-style template would be used and could show no help button.
  m_explorer = IsExplorerAvailableInOS();
  if (!m_explorer) {
    m_ofn.flags = (m_ofn.flags | OFN_ENABLETEMPLATE) & ~OFN_EXPLORER;
  } else if (m_bShowHelp) {
    // This flag is what makes DoModal install the help callback.
    m_ofn.flags |= OFN_SHOWHELP;
  }
}

CXVBaseFileDialog::~CXVBaseFileDialog() = default;

BOOL CXVBaseFileDialog::OnInitDialog() {
  // Neither help nor the explorer-style dialog: the help button is hidden.
  if (!m_bShowHelp && !m_explorer) m_ofn.flags &= ~OFN_SHOWHELP;
  return TRUE;
}

void CXVBaseFileDialog::OnXVHelp() { this_app_win_help(g_helpid, 1); }

INT_PTR CXVBaseFileDialog::DoModal() {
  // Has to run before m_ofn is copied: it may clear OFN_SHOWHELP, and a later change would not
  // reach the request.
  OnInitDialog();
  pm::platform::ui::FileDialogRequest request = m_ofn;
  // The two sides count the other way round: OnFileNameOK answers 0 to accept a name, the request
  // expects true.
  request.fileNameOk = [this](const std::string& path) { return OnFileNameOK(path) == 0; };
  // One change of type in the toolkit's dialog stands for both of the
  // platform's notifications.
  request.typeChange = [this](int index, std::string& name) {
    OnTypeChange(index, name);
    OnTypeListSelChange(index, name);
  };
  if (request.flags & OFN_SHOWHELP) request.help = [this] { OnXVHelp(); };
  const pm::platform::ui::FileDialogResult result = pm::platform::ui::RunFileDialog(request);
  // A cancelled run returns before anything is stored, so the paths of an earlier successful run
  // stay readable.
  if (!result.ok) return IDCANCEL;
  m_path = result.path;
  m_paths = result.paths;
  // When the toolkit delivers only a single path, it is entered in the list too, so callers can go
  // through m_paths in either case.
  if (m_paths.empty() && !m_path.empty()) m_paths.push_back(m_path);
  // Kept in the settings, so showing the same object again starts with the type chosen last.
  m_ofn.filterIndex = result.filterIndex;
  return IDOK;
}

std::string CXVBaseFileDialog::GetFileName() const { return NamePart(m_path); }

std::string CXVBaseFileDialog::GetFileExt() const {
  std::string base, ext;
  SplitName(NamePart(m_path), base, ext);
  return ext;
}

// The base accepts any name and ignores a change of type; derived dialogs put their rules into
// these three handlers.
BOOL CXVBaseFileDialog::OnFileNameOK(const std::string&) { return 0; }
void CXVBaseFileDialog::OnTypeChange(int, std::string&) {}
void CXVBaseFileDialog::OnTypeListSelChange(int, std::string&) {}

// --- CXVFileSaveDialog ---

CXVFileSaveDialog::CXVFileSaveDialog()
    : CXVBaseFileDialog(TRUE, FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        nullptr, nullptr) {
  m_bExplorer = IsExplorerAvailableInOS();
}

CXVFileSaveDialog::CXVFileSaveDialog(LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                                     const char* const* extensions, WORD extensionCount,
                                     pm::uiresources::StringId messageId, CWnd* parent)
    : CXVBaseFileDialog(TRUE, FALSE, defaultExt, fileName, flags, filter, parent),
      m_nExtensions(extensions ? extensionCount : 0),
      m_nMessageId(messageId) {
  // The count was set to 0 for a null array, so the loop doesn't touch it. An entry that is null
  // becomes an empty extension.
  for (WORD i = 0; i < m_nExtensions; ++i)
    m_extensions.emplace_back(extensions[i] ? extensions[i] : "");
  m_bExplorer = IsExplorerAvailableInOS();
}

BOOL CXVFileSaveDialog::OnFileNameOK(const std::string& path) {
  const std::string name = NamePart(path);
  if (name.empty()) {
    pm::platform::WarningBox(LoadMsgStr(kStrInvalidFileNameSpecified));
    return 1;
  }
  std::string base, ext;
  SplitName(name, base, ext);
  // A name without an extension gets the type's; one ending in a dot
  // ("Trail.") keeps none, and no writer takes it: the save did nothing and
  // said nothing.
  const bool trailingDot = name.back() == '.';
  // With "xv1" as the only allowed extension, "Trail" passes here, "Trail." goes on to the list
  // and is refused, and "Trail.txt" is refused as well. Without a list, any name that isn't empty
  // is accepted.
  if (ext.empty() && !(trailingDot && m_nExtensions > 0)) return 0;
  if (m_nExtensions > 0) {
    for (const std::string& allowed : m_extensions)
      if (bstrcmpi(ext.c_str(), allowed.c_str()) == 0) return 0;
    // The message given to the constructor is shown if its number is above 0, otherwise the
    // general one.
    pm::platform::WarningBox(LoadMsgStr(
        pm::uiresources::NumberOf(m_nMessageId) > 0 ? m_nMessageId : kStrCannotSaveFileMustOne));
    return 1;
  }
  return 0;
}

void CXVFileSaveDialog::OnTypeChange(int filterIndex, std::string& fileName) {
  OnFileTypeChange(filterIndex, fileName);
}
void CXVFileSaveDialog::OnTypeListSelChange(int filterIndex, std::string& fileName) {
  OnFileTypeChange(filterIndex, fileName);
}

void CXVFileSaveDialog::OnFileTypeChange(int filterIndex, std::string& fileName) {
  // DoModal calls both type handlers for one change, and both end here. The first call does the
  // work and the second only turns the flag back, so the calls have to come in pairs. The flag is
  // switched before any of the early returns below, otherwise an unusable name would upset the
  // order for the next change.
  if (g_typeToggle) {
    g_typeToggle = false;
  } else {
    g_typeToggle = true;
    return;
  }
  if (fileName.empty()) return;
  const std::vector<pm::platform::ui::FileFilter> entries =
      pm::platform::ui::ParseFileFilter(m_ofn.filter);
  // The filter index counts from 1, so entry 1 is found at position 0.
  if (filterIndex < 1 || filterIndex > static_cast<int>(entries.size())) return;
  std::string newExt;
  if (!GetExtensionFromFilterString(entries[static_cast<size_t>(filterIndex - 1)].description,
                                    newExt))
    return;
  std::string name = fileName.substr(0, 259);
  std::string base, ext;
  SplitName(NamePart(name), base, ext);
  if (bstrcmpi(ext.c_str(), newExt.c_str()) == 0) return;
  // A name without an extension is left as typed; a change of type replaces an extension but
  // doesn't add one.
  if (ext.empty()) return;
  // base comes from the name part alone, so a directory in front of the name is dropped when the
  // extension changes.
  fileName = base + "." + newExt;
}

int CXVFileSaveDialog::GetExtensionFromFilterString(const std::string& entry,
                                                    std::string& extension) {
  extension.clear();
  if (entry.empty()) return 0;
  const size_t open = entry.find('(');
  const size_t close = entry.find(')');
  if (open == std::string::npos || close == std::string::npos) return 0;
  // In "Model (*.xv1)" the closing parenthesis stands 6 after the opening one, and the three
  // characters from open + 3 are "xv1". Only a pattern of this length fills the extension.
  if (close == open + 6) extension = entry.substr(open + 3, 3);
  return 1;
}

// --- CExDialog ---

CExDialog::CExDialog(CWnd* parent) : CDialog(IDD_EX_DIALOG, parent) {}
CExDialog::~CExDialog() = default;

const pm::platform::ui::MessageMap* CExDialog::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {pm::platform::ui::OnCommandEntry(IDC_EX_DETAILS, &CExDialog::OnDetails),
       pm::platform::ui::OnCommandEntry(IDOK, &CExDialog::OnButton1),
       pm::platform::ui::OnCommandEntry(IDCANCEL, &CExDialog::OnButton2)}};
  return &map;
}

INT_PTR CExDialog::DoModal() {
  // The template is looked up in this library's module; the handle is scoped to the call, so the
  // previous resource module is back once the dialog has closed.
  pm::platform::ScopedResourceHandle templates(pm::procdata::ui::DialogModule());
  return CDialog::DoModal();
}

BOOL CExDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_EX_MESSAGE, m_strMessage.c_str());
  // An empty caption or button text leaves the one from the template in place.
  if (!m_strCaption.empty()) SetWindowText(m_strCaption.c_str());
  if (!m_strButton1.empty()) SetDlgItemText(IDOK, m_strButton1.c_str());
  if (!m_strButton2.empty()) SetDlgItemText(IDCANCEL, m_strButton2.c_str());
  // The cast gives null if the control is absent or is no static, and the icon is then skipped.
  // The resource module is switched just for loading the icon.
  if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(65535))) {
    pm::platform::ScopedResourceHandle strings(_rcInst);
    icon->SetIconResource(25113);
  }
  return TRUE;
}

void CExDialog::OnButton1() { EndDialog(IDOK); }
void CExDialog::OnButton2() { EndDialog(IDCANCEL); }

// Switches between the folded and unfolded state. The same m_nDetailsHeight is added on opening
// and taken off on closing, so it must not change while the details are shown.
void CExDialog::OnDetails() {
  RECT window{};
  GetWindowRect(&window);
  RECT client{};
  GetClientRect(&client);
  if (!m_bDetailsShown) {
    window.bottom += m_nDetailsHeight;
    m_details = std::make_unique<CStatic>();
    // Based on the client area before it grows: with a bottom of 100 and a details height of 80
    // the text runs from 116 to 180, inside the strip that MoveTopLevel adds at the end.
    const RECT at{20, client.bottom + 16, client.right - 16, client.bottom + m_nDetailsHeight};
    m_details->Create(m_strDetails.c_str(), WS_VISIBLE, at, this, 65535);
    SetDlgItemText(IDC_EX_DETAILS, LoadMsgStr(kStrDetails));
    m_bDetailsShown = 1;
  } else {
    if (m_details) m_details->DestroyWindow();
    m_details.reset();
    window.bottom -= m_nDetailsHeight;
    SetDlgItemText(IDC_EX_DETAILS, LoadMsgStr(kStrDetails2));
    m_bDetailsShown = 0;
  }
  MoveTopLevel(*this, window);
}

// --- helpers ---

namespace pm::procdata::ui {

HINSTANCE DialogModule() { return pm::platform::FindModule("procdata_ui"); }

// Centres d on the cursor c, then pushes it back into the area w. For a dialog of 200 by 100 in
// 1024 by 768, a cursor at 1000,700 gives 900,650; 900 + 200 exceeds 1024, so x becomes 824, while
// y stays.
POINT CenterOnCursorPosition(POINT c, SIZE d, SIZE w) {
  LONG x = c.x - d.cx / 2;
  LONG y = c.y - d.cy / 2;
  x = std::max<LONG>(x, 0);
  y = std::max<LONG>(y, 0);
  if (x + d.cx > w.cx) x = w.cx - d.cx;
  if (y + d.cy > w.cy) y = w.cy - d.cy;
  // A dialog larger than the area got a negative position from the step before; 0 keeps its top
  // left corner visible.
  return POINT{std::max<LONG>(x, 0), std::max<LONG>(y, 0)};
}

// Each argument stands alone: null returns that one to the real screen, whatever the other holds.
void SetCursorAndWorkArea(const POINT* cursor, const SIZE* workArea) {
  g_cursor = cursor ? std::optional<POINT>(*cursor) : std::nullopt;
  g_workArea = workArea ? std::optional<SIZE>(*workArea) : std::nullopt;
}

void ResetDialogState() {
  // Puts the pairing of type changes back to its start, so the next change is acted on and not
  // taken for the second of a pair.
  g_typeToggle = true;
  g_cursor.reset();
  g_workArea.reset();
}

}  // namespace pm::procdata::ui
