/*
 * Shows the contents of the repository layer in three windows: a list of objects, the members of
 * one object, and the live result tables. The first two are modeless and delete themselves in
 * PostNcDestroy, so they have to be created with new and not used once their window is gone. The
 * object list keeps one contents window and reuses it; the two point at each other, and the
 * contents window clears its owner's pointer as it goes. The result table window runs modally from
 * the stack and owns the listing handle it displays.
 */
#include "repository/repodialogs/inspection_dialogs.h"

#include <QFontMetrics>
#include <QWidget>
#include <cctype>
#include <cstdio>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uiresources/string_ids.h"

namespace {

// Strings of the library's table.
constexpr UINT kIdsAllClasses = 20807;
constexpr UINT kIdsUnnamedObject = 20828;

constexpr UINT kTemplateObjects = 30131;
constexpr UINT kTemplateContents = 20895;
constexpr UINT kTemplateRtms = 30140;
constexpr int kIdClasses = 30134, kIdCount = 30132, kIdSelected = 30133, kIdObjects = 30135,
              kIdRtms = 30136, kIdContents = 30106, kIdRtmList = 30141;
constexpr const char* kSection = "object manager";
constexpr const char* kPositionKey = "object list position";
constexpr const char* kSelectKey = "object list select";
constexpr std::size_t kShownNameBytes = 48;

// Without an application object or a font the control keeps the font it has.
void UseRegularFont(CWnd* window) {
  CQNBaseApp* app = QNGetBaseApp();
  if (window != nullptr && app != nullptr && app->m_fontNormal != nullptr)
    window->SetFont(app->m_fontNormal);
}

// Pixel width of the text in the window's font.
int TextWidth(CWnd* window, const char* text) {
  QWidget* widget = window != nullptr ? window->GetWidget() : nullptr;
  // A missing window measures 0, so tab stops computed from it collapse to 0 instead of failing.
  if (widget == nullptr) return 0;
  return QFontMetrics(widget->font()).horizontalAdvance(QString::fromLatin1(text));
}

// The horizontal dialog base unit of the dialog, in pixels.
int BaseUnit(const CDialog& dialog) {
  // Four horizontal dialog units make one base unit. The result is at least 1, so callers can
  // divide by it.
  const RECT r = dialog.MapDialogRect(0, 0, 4, 8);
  return r.right - r.left > 0 ? r.right - r.left : 1;
}

// Pairs begin and end through the scope, so an early return cannot leave the wait cursor on.
struct CWaitCursor {
  CWaitCursor() { pm::platform::BeginWaitCursor(); }
  ~CWaitCursor() { pm::platform::EndWaitCursor(); }
};

// A letter, digit, punctuation character or blank of the single-byte code
// page; bytes of a multibyte character count as printable.
bool Printable(unsigned char c) { return c >= 0x80 || c == ' ' || std::isgraph(c) != 0; }

}  // namespace

// --- The object list ---

CObjectListDlg::CObjectListDlg(CWnd* parent) : CQNDialog(kTemplateObjects, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
  // OnInitDialog runs inside this call, so module_ has to be set before it, and m_bRestored and
  // m_restored are settled after it.
  Create(kTemplateObjects, parent);
  // A shown frame may sit off the point it was moved to: the place read
  // back at closing must be the one stored, or the window creeps.
  if (m_bRestored && ::IsWindow(GetSafeHwnd())) {
    // The deviation is mirrored to cancel it: if 100 was wanted and the frame sits at 108, the
    // window is moved to 2 * 100 - 108 = 92, which shows at 100 when the same offset of 8 applies
    // again.
    RECT now{};
    GetWindowRect(&now);
    if (now.left != m_restored.x || now.top != m_restored.y)
      MoveWindow(2 * m_restored.x - now.left, 2 * m_restored.y - now.top, now.right - now.left,
                 now.bottom - now.top);
  }
}

BOOL CObjectListDlg::OnInitDialog() {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  CQNDialog::OnInitDialog();
  m_pObjects = dynamic_cast<CListBox*>(GetDlgItem(kIdObjects));
  auto* classes = dynamic_cast<CComboBox*>(GetDlgItem(kIdClasses));
  if (classes != nullptr)
    classes->AddString(pm::repodialogs::RepoDialogsText(kIdsAllClasses).c_str());
  CQNBaseApp* app = QNGetBaseApp();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  // Covers a missing application as well as no open repository. Past this point app is not null,
  // which the profile calls below rely on.
  if (repository == 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (HRTM table = QNGetClassRtm(repository);
      table != 0 && classes != nullptr && rtm_col_exists(table, "ClassName")) {
    const int column = rtm_col_index(table, "ClassName");
    const DWORD rows = rtm_get_nrows(table);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      // Rows without a class name add nothing to the combo.
      if (rtm_is_null(column, row)) continue;
      if (const char* name = rtm_row_val(column, row).AsText()) classes->AddString(name);
    }
  }
  std::vector<DWORD> position;
  const std::string stored = app->GetProfileString(kSection, kPositionKey, "");
  if (!stored.empty()) KWIntArrayFromString(position, stored.c_str());
  // Anything but exactly two numbers is ignored and the window stays where it was created.
  if (position.size() == 2) {
    RECT r{};
    GetWindowRect(&r);
    // Coordinates are stored unsigned. A left edge of -8 on a second monitor is kept as
    // 4294967288, and the cast turns it back into -8.
    const int x = static_cast<int>(position[0]), y = static_cast<int>(position[1]);
    MoveWindow(x, y, r.right - r.left, r.bottom - r.top);
    m_restored = {x, y};
    m_bRestored = true;
  }
  // Must come before the measuring below, since TextWidth uses the font the list has at that
  // moment.
  for (int id : {kIdCount, kIdSelected, kIdClasses, kIdObjects}) UseRegularFont(GetDlgItem(id));
  // The running sums of the column widths, each term divided on its own.
  const int w = TextWidth(m_pObjects, "0");
  const int u = BaseUnit(*this);
  m_tabStops.clear();
  int sum = 0;
  for (int width : {24, 40, 28, 24, 16, 16, 16}) {
    // With w = 8 and u = 7 the first two terms are 192 / 7 = 27 and 320 / 7 = 45, giving stops at
    // 27 and 72. Dividing the sum once would give 73.
    sum += width * w / u;
    m_tabStops.push_back(sum);
  }
  if (classes != nullptr) {
    const std::string chosen = app->GetProfileString(
        kSection, kSelectKey, pm::repodialogs::RepoDialogsText(kIdsAllClasses).c_str());
    // A stored class that this repository lacks gives -1 and so no selection; OnDestroy then
    // writes no class, and the stored choice survives.
    classes->SetCurSel(classes->FindStringExact(-1, chosen.c_str()));
  }
  LoadObjectList();
  return TRUE;
}

void CObjectListDlg::LoadObjectList() {
  // Which objects to list is not settled: the list and its counts stay.
  CWaitCursor wait;
}

void CObjectListDlg::OnObjectDblClick() {
  // One contents window serves all double-clicks. The pointer is null again after the user closes
  // that window, so the next double-click creates a new one.
  if (m_pContents == nullptr) m_pContents = new CListContentsDlg(this);
  DWORD object = 0;
  if (m_pObjects != nullptr) {
    const int item = m_pObjects->GetCurSel();
    if (item >= 0) object = static_cast<DWORD>(m_pObjects->GetItemData(item));
  }
  // Called even without a selection: object is then 0, and the contents window is emptied.
  m_pContents->ShowContents(object);
}

void CObjectListDlg::OnRtmList() {
  // A stack object is fine here because the dialog is modal; its destructor frees the listing.
  CRtmListDlg listing(this);
  listing.DoModal();
}

// Destroying the window leads to OnDestroy, which saves the settings, and then to PostNcDestroy,
// which frees the object.
void CObjectListDlg::OnCancel() { DestroyWindow(); }

void CObjectListDlg::OnDestroy() {
  if (CQNBaseApp* app = QNGetBaseApp()) {
    // Place and class choice are read here because the window and its controls still exist; in
    // PostNcDestroy it would be too late.
    RECT r{};
    GetWindowRect(&r);
    std::string text;
    KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top)}, text);
    app->WriteProfileString(kSection, kPositionKey, text.c_str());
    auto* classes = dynamic_cast<CComboBox*>(GetDlgItem(kIdClasses));
    if (classes != nullptr && classes->GetCurSel() >= 0) {
      std::string chosen;
      classes->GetLBText(classes->GetCurSel(), chosen);
      app->WriteProfileString(kSection, kSelectKey, chosen.c_str());
    }
  }
  // The handle is zeroed after the drop so that it cannot be dropped twice.
  if (m_hObject != 0) QNObjectDrop(m_hObject);
  m_hObject = 0;
  if (m_pContents != nullptr) {
    // The contents window must go while this object still exists, since its PostNcDestroy writes
    // through m_pOwner. That write clears m_pContents during the call, hence the local copy.
    CListContentsDlg* contents = m_pContents;
    contents->DestroyWindow();
  }
  CQNDialog::OnDestroy();
}

void CObjectListDlg::PostNcDestroy() {
  CQNDialog::PostNcDestroy();
  // Has to be the last statement, as no member may be touched afterwards.
  delete this;
}

const pm::platform::ui::MessageMap* CObjectListDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {OnControlEntry(kIdClasses, CBN_SELCHANGE, &CObjectListDlg::LoadObjectList),
       OnControlEntry(kIdObjects, LBN_DBLCLK, &CObjectListDlg::OnObjectDblClick),
       OnControlEntry(kIdRtms, BN_CLICKED, &CObjectListDlg::OnRtmList)}};
  return &map;
}

// --- The contents of one object ---

CListContentsDlg::CListContentsDlg(CObjectListDlg* owner)
    : CQNDialog(kTemplateContents, owner, 3), m_pOwner(owner) {
  module_ = pm::repodialogs::RepoDialogsModule();
  Create(kTemplateContents, owner);
}

BOOL CListContentsDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  m_pList = dynamic_cast<CListBox*>(GetDlgItem(kIdContents));
  UseRegularFont(m_pList);
  const int u = BaseUnit(*this);
  const int w0 = TextWidth(m_pList, "0");
  const int w1 = TextWidth(m_pList, "x");
  // Each term is rounded down separately. With w0 = 8, w1 = 7 and u = 7 the stops are 320 / 7 = 45
  // and 45 + 616 / 7 = 133.
  m_nTabStops[0] = 40 * w0 / u;
  m_nTabStops[1] = 40 * w0 / u + 88 * w1 / u;
  return TRUE;
}

// Can be called repeatedly on the same window; the old lines are cleared first. If no iterator can
// be made, the title still names the new object and the list stays empty.
void CListContentsDlg::ShowContents(DWORD object) {
  if (m_pList == nullptr) return;
  m_pList->ResetContent();
  m_hObject = object;
  const char* name = QNObjectName(object);
  SetWindowText(name != nullptr && *name != '\0'
                    ? name
                    : pm::repodialogs::RepoDialogsText(kIdsUnnamedObject).c_str());
  DWORD iterator = 0;
  if (QNIteratorCreate(object, 0, &iterator) != 0 || iterator == 0) return;
  // A handle of 0 marks the end of the members.
  for (DWORD member = QNIteratorFirst(iterator); member != 0; member = QNIteratorNext(iterator)) {
    const char* memberName = QNObjectName(member);
    char handle[16] = {};
    // Pads to eight hex digits, so 0x1a2b becomes "00001a2b"; the 16-byte buffer has room for
    // these and the terminator.
    std::snprintf(handle, sizeof handle, "%.8x", static_cast<unsigned>(member));
    const std::string line = std::string(handle) + "\t" +
                             (memberName != nullptr && *memberName != '\0' ? memberName : " ");
    m_pList->AddString(line.c_str());
  }
  m_pList->Invalidate();
  // The iterator is a handle of its own and is released only after the last step of the loop; the
  // early return above has none to release.
  QNObjectDrop(iterator);
}

void CListContentsDlg::OnCancel() { DestroyWindow(); }

void CListContentsDlg::PostNcDestroy() {
  // Without this the owner would call into a deleted window at the next double-click. The
  // comparison keeps the pointer if it already refers to another window.
  if (m_pOwner != nullptr && m_pOwner->m_pContents == this) m_pOwner->m_pContents = nullptr;
  CQNDialog::PostNcDestroy();
  delete this;
}

// --- The live result tables ---

CRtmListDlg::CRtmListDlg(CWnd* parent) : CQNDialog(kTemplateRtms, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

CRtmListDlg::~CRtmListDlg() {
  // Frees a listing that OnCancel did not; OnCancel zeroes the handle, so it is not deleted twice.
  if (m_hListing != 0) rtm_delete(m_hListing);
}

// The caller owns the returned handle and must delete it. An override has to set memory as well,
// since OnInitDialog shows it in the title.
HRTM CRtmListDlg::TakeListing(DWORD& memory) {
  const HRTM listing = rtm_rtm_list();
  memory = rtm_memory_used();
  return listing;
}

std::string CRtmListDlg::ShownName(const std::string& name) {
  std::size_t start = 0;
  while (start < name.size() && (name[start] == ' ' || name[start] == '\t' ||
                                 !Printable(static_cast<unsigned char>(name[start]))))
    ++start;
  // In a name of blanks only, start equals the size, for which substr returns an empty string.
  // With 3 blanks and 50 visible characters, 48 are kept and, as 50 exceeds 48, "..." follows, 51
  // bytes in all.
  std::string shown = name.substr(start, kShownNameBytes);
  const bool longer = name.size() - start > kShownNameBytes;
  for (char& c : shown)
    if (!Printable(static_cast<unsigned char>(c))) c = ' ';
  if (longer) shown += "...";
  return shown;
}

BOOL CRtmListDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  DWORD memory = 0;
  // Releases the listing of an earlier run before the handle is overwritten.
  if (m_hListing != 0) rtm_delete(m_hListing);
  m_hListing = TakeListing(memory);
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kIdRtmList));
  UseRegularFont(list);
  const DWORD rows = m_hListing != 0 ? rtm_get_nrows(m_hListing) : 0;
  // With no tables the list stays empty and the title is not replaced.
  if (rows == 0 || list == nullptr) return FALSE;
  // A column the listing lacks gives -1, which number below turns into 0 and the name lookup into
  // an empty text, so the line is still shown.
  auto column = [&](const char* name) {
    return rtm_col_exists(m_hListing, name) ? rtm_col_index(m_hListing, name) : -1;
  };
  const int name = column("Name"), count = column("Rows"), cached = column("Rows In Cache"),
            size = column("Size");
  auto number = [](int col, HRTMROW row) -> unsigned long {
    return col >= 0 && !rtm_is_null(col, row)
               ? static_cast<unsigned long>(rtm_row_val(col, row).AsLong())
               : 0;
  };
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(m_hListing, i);
    const char* text =
        name >= 0 && !rtm_is_null(name, row) ? rtm_row_val(name, row).AsText() : nullptr;
    const std::string line = pm::platform::FormatPrintf(
        "%s:    %lu bytes, %u rows, %u in cache", ShownName(text != nullptr ? text : "").c_str(),
        number(size, row), static_cast<unsigned>(number(count, row)),
        static_cast<unsigned>(number(cached, row)));
    list->AddString(line.c_str());
  }
  // A KB is 1000 bytes here and the division rounds down: 1999 bytes show as 1 KB.
  SetWindowText(pm::platform::FormatPrintf("%u RTMs, %ld KB", static_cast<unsigned>(rows),
                                           static_cast<long>(memory / 1000))
                    .c_str());
  return TRUE;
}

void CRtmListDlg::OnCancel() {
  if (m_hListing != 0) rtm_delete(m_hListing);
  // Zeroed so that the destructor does not delete the same listing again.
  m_hListing = 0;
  EndDialog(IDCANCEL);
}
