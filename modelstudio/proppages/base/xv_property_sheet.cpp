/*
 * Runs a tabbed property sheet, and its wizard form, over one wrapped object. Pages are added
 * first, then RunModal picks the opening tab and blocks until the sheet closes. The accept step
 * works in passes over the same page list: check the pages, store the modified ones, then refresh
 * their object names. Page positions in that list double as tab indexes, so the list and the tabs
 * must be kept in the same order. A replaceable host object supplies services such as centring the
 * window.
 */
#include "modelstudio/proppages/base/xv_property_sheet.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/sheet_calls.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/core/services.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::proppages {
namespace {
NoDictionaryEditors g_noEditors;
// Never null: SetSheetHost(nullptr) puts the default host back, so CurrentSheetHost can
// dereference it unchecked. The host is not owned and must stay alive while it is installed.
SheetHost* g_sheetHost = &g_noEditors;
}  // namespace

int NoDictionaryEditors::findTreeItemByName(CSftTree* tree, const char* name) {
  return tree && name ? FindTreeText(*tree, name) : -1;
}

// Compares whole texts without regard to case and returns the first matching index, or -1. "Order"
// matches "ORDER" but not "Orders", because the lengths are compared first; that test also keeps
// std::equal from reading past the end of `text`.
int FindTreeText(const CSftTree& tree, const std::string& text) {
  for (int i = 0; i < tree.GetCount(); ++i) {
    const std::string item = tree.GetItemText(i);
    if (item.size() == text.size() &&
        std::equal(item.begin(), item.end(), text.begin(), [](char a, char b) {
          // The cast matters for characters above 127: where char is signed they would reach
          // tolower as negative values, which is undefined behaviour.
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return i;
    }
  }
  return -1;
}

void SetSheetHost(SheetHost* host) { g_sheetHost = host ? host : &g_noEditors; }
SheetHost& CurrentSheetHost() { return *g_sheetHost; }
}  // namespace pm::proppages

namespace {

// The wait cursor while the sheet is built and reloads; the arrow after.
// (The sheet sits below the application object, so it takes the system's
// cursors rather than the application's copies of them.)
void ShowAppCursor(bool wait) { ::SetCursor(::LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

}  // namespace

// The wrapper and the parent are kept as plain pointers and never deleted here, so both must
// outlive the sheet.
CXVPropertySheet::CXVPropertySheet(XVBaseWrapper* wrapper, UINT captionId, UINT helpBase,
                                   CWnd* parent, UINT selectedPage)
    : CPropertySheet(captionId, parent, selectedPage),
      m_nHelpBase(helpBase),
      m_pOwner(parent),
      m_pWrapper(wrapper) {
  SetHelpButton(TRUE);
  ShowAppCursor(true);
}

CXVPropertySheet::~CXVPropertySheet() {
  // Drops the pointers only. The pages belong to whoever created them, for instance as locals
  // declared before the sheet.
  m_pages.clear();
  ShowAppCursor(false);
}

void CXVPropertySheet::ShowActivePageHelp() {
  // Does nothing when there is no active page or when it is of another page class.
  if (auto* page = dynamic_cast<CXVBasePropertyPage*>(GetActivePage())) page->ShowPageHelp();
}

INT_PTR CXVPropertySheet::DoModal() { return CPropertySheet::DoModal(); }

void CXVPropertySheet::AddObjectPage(CXVBasePropertyPage* page) {
  if (page == nullptr) return;
  page->AttachToSheet(this);
  m_pages.push_back(page);
  // Before the window exists there are no tabs to measure, so the row check applies only to pages
  // added while the sheet is open.
  CSheetTabCtrl* tabs = m_hWnd != nullptr ? GetTabControl() : nullptr;
  const int rowsBefore = tabs != nullptr ? tabs->GetRowCount() : 0;
  AddPage(page);
  if (tabs != nullptr && tabs->GetRowCount() > rowsBefore) {
    // Room for one more row of tabs: buttons down, sheet and tabs taller,
    // and the active page laid out again in the larger area.
    GrowTabArea(tabs->GetRowHeight());
    if (CPropertyPage* active = GetActivePage()) active->OnSetActive();
  }
}

int CXVPropertySheet::RunModal(UINT startPageId) {
  m_nStartPage = startPageId;
  if (startPageId != 0) {
    // Every matching page is chosen in turn, so the last one wins.
    int index = 0;
    for (CXVBasePropertyPage* page : m_pages) {
      if (page->IsPage(startPageId)) SetSelectedPage(static_cast<UINT>(index));
      ++index;
    }
  }
  // A counter rather than a flag, so a sheet opened from another dialog does not clear the state
  // when it closes. The clamp below covers a count that was reset to 0 in the meantime, which
  // would otherwise end at -1.
  ++g_inadialog;
  const int result = static_cast<int>(DoModal());
  if (--g_inadialog < 0) g_inadialog = 0;
  return result;
}

// Nothing is stored unless every initialised page passes. With three pages where the second was
// never initialised and the third fails, the index becomes 2, that tab is activated and FALSE is
// returned. A failure in the storing pass is different: pages stored before it stay stored.
BOOL CXVPropertySheet::ValidateAndStoreAll() {
  m_nFailingIndex = 0;
  bool valid = true;
  // By index throughout: storing a page may add pages to the sheet (a named
  // arrow gains its object pages), which would invalidate an iterator.
  int position = 0;
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    CXVBasePropertyPage* page = m_pages[i];
    if (page->IsInitialised()) {
      // The order matters: UpdateData(TRUE) moves the control values into the page's members, and
      // validation runs only if that transfer succeeded.
      valid = page->UpdateData(TRUE) && page->ValidateObject(m_pWrapper, this);
    }
    if (!valid) {
      m_nFailingIndex = position;
      break;
    }
    ++position;
  }
  bool stored = true;
  if (valid) {
    bool anyStored = false;
    position = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
      CXVBasePropertyPage* page = m_pages[i];
      if (page->IsModified()) {
        // Set before the attempt, so even a failed store marks the model as changed.
        anyStored = true;
        if (!page->ApplyChanges(m_pWrapper, this)) {
          stored = false;
          m_nFailingIndex = position;
          break;
        }
      }
      ++position;
    }
    if (anyStored) MarkModelChanged();
    if (m_pWrapper != nullptr) m_pWrapper->UpdateDisplay();
  }
  if (valid && stored) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) m_pages[i]->ShowObjectName();
    return TRUE;
  }
  SetActivePage(m_nFailingIndex);
  return FALSE;
}

void CXVPropertySheet::NotifyModifiedPages() {
  m_nFailingIndex = 0;
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i]->IsModified()) m_pages[i]->OnSheetNotify(m_pWrapper);
  }
}

BOOL CXVPropertySheet::IsActivePage(const CXVBasePropertyPage* page) const {
  // Without the null test, a null page would compare equal when the sheet has no active page.
  return page != nullptr && GetActivePage() == page;
}

void CXVPropertySheet::ReloadAllPages() {
  ShowAppCursor(true);
  for (std::size_t i = 0; i < m_pages.size(); ++i) m_pages[i]->ReloadPage();
  ShowAppCursor(false);
}

void CXVPropertySheet::MarkModelChanged() {
  // The cast also gives null for a null owner, so a sheet without a parent falls through to the
  // wrapper's model.
  if (auto* window = dynamic_cast<pm::propframework::DiagramWindow*>(m_pOwner)) {
    window->SetModified();
  } else if (m_pWrapper != nullptr && m_pWrapper->GetBaseModel() != nullptr) {
    dirty_mod(m_pWrapper->GetBaseModel());
  }
}

int CXVPropertySheet::ShowReport(const char* text, pm::platform::HelpId helpId) {
  if (m_pOwner == nullptr) return 0;
  AfxMessageBox(text != nullptr ? text : "", MB_OK, helpId);
  return 0;
}

int CXVPropertySheet::ReportMessage(pm::uiresources::StringId messageId,
                                    pm::platform::HelpId helpId) {
  return ShowReport(LoadMsgStr(messageId), helpId);
}

int CXVPropertySheet::ReportMessage(pm::uiresources::StringId messageId, const char* text,
                                    pm::platform::HelpId helpId) {
  return ShowReport(LoadMsgStr1(messageId, text != nullptr ? text : ""), helpId);
}

int CXVPropertySheet::ReportMessage(pm::uiresources::StringId messageId, const char* text1,
                                    const char* text2, pm::platform::HelpId helpId) {
  return ShowReport(
      LoadMsgStr2(messageId, text1 != nullptr ? text1 : "", text2 != nullptr ? text2 : ""), helpId);
}

BOOL CXVPropertySheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // Runs after the base initialisation, so the host receives a sheet that is already set up.
  pm::proppages::CurrentSheetHost().centerWindow(this);
  return TRUE;
}

void CXVPropertySheet::OnHelpCommand() { ShowActivePageHelp(); }

LRESULT CXVPropertySheet::OnHelpMessage(WPARAM, LPARAM) {
  ShowActivePageHelp();
  return TRUE;
}

const pm::platform::ui::MessageMap* CXVPropertySheet::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once, on the first call; being static, it remains valid after the returned pointer
  // leaves this function. Messages not listed here go on to the base map.
  static const MessageMap map{CPropertySheet::GetMessageMap(),
                              {OnCommandEntry(IDHELP, &CXVPropertySheet::OnHelpCommand),
                               OnMessageEntry(WM_HELP, &CXVPropertySheet::OnHelpMessage)}};
  return &map;
}

// --- CXVWizardSheet ---

CXVWizardSheet::CXVWizardSheet(XVBaseWrapper* wrapper, UINT captionId, UINT helpBase, CWnd* parent,
                               UINT selectedPage)
    : CXVPropertySheet(wrapper, captionId, helpBase, parent, selectedPage),
      m_nCaptionId(captionId) {}

INT_PTR CXVWizardSheet::DoModal() {
  // Wizard mode has to be set before the base DoModal creates the window, since it decides which
  // buttons the sheet gets.
  SetWizardMode();
  return CXVPropertySheet::DoModal();
}

BOOL CXVWizardSheet::OnInitDialog() {
  CXVPropertySheet::OnInitDialog();
  // The row of buttons keeps Back and Next beside each other; Finish is
  // shown beside Next rather than in its place.
  if (GetDlgItem(IDCANCEL) == nullptr || GetDlgItem(ID_WIZNEXT) == nullptr ||
      GetDlgItem(ID_WIZBACK) == nullptr) {
    return TRUE;
  }
  ShowFinishWithNext();
  return TRUE;
}

void CXVWizardSheet::BuildStepCaption(std::string& out) {
  const std::string caption = LoadMsgStr(pm::uiresources::StringIdOfNumber(m_nCaptionId));
  // The active index counts from 0, hence the +1: index 2 of 5 pages reads as step 3 of 5.
  out = LoadMsgStrsdd(kStrStep, caption.c_str(), GetActiveIndex() + 1, GetPageCount());
}
