// The find sheet and the search text window.
#include "repository/repochanges/find_sheet.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"

using namespace pm::repochanges;

namespace {

// The kinds' marks on the "Type" page, where the kinds' icons go.
COLORREF KindColour(DWORD code) {
  switch (code) {
    case kOpCreate:
      return 0x008000;
    case kOpDelete:
      return 0x000080;
    case kOpUpdate:
      return 0x808000;
    default:
      return 0x0000FF;
  }
}

// Owner-drawn list for the page whose list control is 9000. A row's item data is the kind's code,
// and both the coloured mark and the text are worked out from that code at drawing time.
class COpTypeList : public CListBox {
 public:
  void MeasureItem(MEASUREITEMSTRUCT* item) override {
    item->itemHeight = static_cast<UINT>(UpdateApp().m_nRowHeight);
  }
  void DrawItem(DRAWITEMSTRUCT* item) override {
    const RECT rc = item->rcItem;
    // A list box may ask for drawing with item id -1 when it has no rows. The cast to int makes
    // that negative, so no row is drawn for it.
    if (item->hDC == nullptr || static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH back = CreateSolidBrush(selected ? kHighlight : kWindowColour);
    FillRect(dc, &rc, back);
    DeleteObject(back);
    CQNUpdateApp& app = UpdateApp();
    const DWORD code = static_cast<DWORD>(item->itemData);
    const int x = rc.left + app.m_nMargin + 2;
    RECT icon{x, rc.top + 1, x + app.m_nIconWidth, rc.top + 1 + app.m_nIconHeight};
    HBRUSH mark = CreateSolidBrush(KindColour(code));
    FillRect(dc, &icon, mark);
    DeleteObject(mark);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? kHighlightText : kWindowText);
    const std::string text = COperationFilter::CodeText(code);
    RECT textRect{rc.left, rc.top, rc.right, rc.bottom};
    // The text position is passed as a distance from the row's left edge, hence the subtraction:
    // with a margin of 4 and icons 16 wide it is 4 + 2 + 16 + 2 = 24.
    DrawRichText(dc, text, &textRect, x + app.m_nIconWidth + 2 - rc.left);
  }
};

}  // namespace

// --- pages -------------------------------------------------------------------

CFilterPage::CFilterPage(UINT templateId, int listId, CFilter* filter, CSelectionSheet* sheet)
    : CPropertyPage(templateId), m_pFilter(filter), m_pSheet(sheet), m_nListId(listId) {
  // The choice of class has to be made here, because OnInitDialog only attaches the object to the
  // template's control and can no longer change how it draws.
  m_pList = listId == 9000 ? std::make_unique<COpTypeList>() : std::make_unique<CListBox>();
}

// The list is attached to its control before Fill runs, since Fill adds its rows through that
// window.
BOOL CFilterPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_pList->SubclassDlgItem(m_nListId, this);
  if (CWnd* check = GetDlgItem(kPageNonMatches)) {
    check->SetWindowText(ChangeString(kIdsFindNonMatches).c_str());
    static_cast<CButton*>(check)->SetCheck(m_pFilter->m_bPageNonMatches ? 1 : 0);
  }
  Fill();
  return TRUE;
}

// Rebuilds the rows from the filter's items and marks those in its working selection. Before the
// page has a window only the stale flag is reset. That loses nothing, as OnInitDialog calls Fill
// again once the control exists.
void CFilterPage::Fill() {
  m_bStale = false;
  if (GetSafeHwnd() == nullptr) return;
  // Done before the items are read, so that the rows and their marks show the filter as this call
  // leaves it.
  if (auto* objects = dynamic_cast<CObjectFilter*>(m_pFilter)) objects->DropRefused();
  CListBox& list = *m_pList;

  list.ResetContent();
  int widest = 0, firstSelected = -1;
  for (const CFilter::Item& item : m_pFilter->Items()) {
    // AddString answers the row's actual position, which in a sorted list need not be the last
    // one. Item data and selection therefore go by this index and not by a counter.
    const int i = list.AddString(item.text.c_str());
    list.SetItemData(i, item.value);
    if (m_pFilter->IsWorkingSelected(item.value)) {
      list.SetSel(i, TRUE);
      if (firstSelected < 0) firstSelected = i;
    }
    widest = std::max(widest, TextWidth(item.text));
  }
  list.SetHorizontalExtent(widest + 2 * UpdateApp().m_nMargin);
  RECT client{};
  list.GetClientRect(&client);
  // The check keeps a text height of 0 from being a divisor; the count is then 0.
  const int rows =
      UpdateApp().m_nTextHeight > 0 ? (client.bottom - client.top) / UpdateApp().m_nTextHeight : 0;
  // A first selected row further down is scrolled into view with two rows above it: when 10 rows
  // fit and row 14 is the first selected, row 12 becomes the top one.
  if (firstSelected > rows) list.SetTopIndex(firstSelected - 2);

  list.Invalidate();
}

// Makes up for a refill that CandidatesChanged put off while another page was in front.
BOOL CFilterPage::OnSetActive() {
  CPropertyPage::OnSetActive();
  if (m_bStale) Fill();
  m_pSheet->UpdateButtons();
  return TRUE;
}

// Clears the filter and the list together so that they don't drift apart; index -1 addresses all
// rows. Changing rows from code sends no LBN_SELCHANGE, so the callers refresh the sheet's buttons
// themselves.
void CFilterPage::ClearSelection() {
  m_pFilter->ClearWorkingSelection();
  if (GetSafeHwnd() != nullptr) m_pList->SetSel(-1, FALSE);
}

// Only a page with an object filter reacts. It lists again at once when it is the active page,
// otherwise it is marked stale and waits for OnSetActive.
void CFilterPage::CandidatesChanged() {
  if (dynamic_cast<CObjectFilter*>(m_pFilter) == nullptr) return;
  m_bStale = true;
  if (m_pSheet->GetActivePage() == this) Fill();
}

BOOL CFilterPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const bool classPage = dynamic_cast<CClassFilter*>(m_pFilter) != nullptr;
  if (id == m_nListId && code == LBN_SELCHANGE) {
    // The notification doesn't say which rows changed, so the whole selection is gathered and
    // replaces the filter's previous one. With rows 0 and 2 selected, exactly their two item
    // values are passed.
    std::vector<DWORD> values;
    for (int i = 0; i < m_pList->GetCount(); ++i)
      if (m_pList->GetSel(i) > 0) values.push_back(static_cast<DWORD>(m_pList->GetItemData(i)));
    m_pFilter->SetWorkingSelection(values);
    // A change on the class page is passed on through the sheet, because the object page's
    // candidates have to be listed again. The buttons follow afterwards and so see the result.
    if (classPage) m_pSheet->CandidatesChanged();
    m_pSheet->UpdateButtons();
    return TRUE;
  }
  if (id == kPageClear && code == BN_CLICKED) {
    ClearSelection();
    if (classPage) m_pSheet->CandidatesChanged();
    m_pSheet->UpdateButtons();
    return TRUE;
  }
  // The mark goes into the filter right away and does not wait for ApplyAll. Anything but a
  // checked state counts as 0.
  if (id == kPageNonMatches && code == BN_CLICKED) {
    if (auto* check = static_cast<CButton*>(GetDlgItem(kPageNonMatches)))
      m_pFilter->m_bPageNonMatches = check->GetCheck() == 1 ? 1 : 0;
    if (classPage) m_pSheet->CandidatesChanged();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// --- sheet -------------------------------------------------------------------

void (*CSelectionSheet::s_onOpen)(CSelectionSheet&) = nullptr;

// Holds the list by reference and its filters by pointer, so the list has to outlive the sheet.
// The help context pushed here is taken off again by the destructor.
CSelectionSheet::CSelectionSheet(CUserFilterList& list, CUpdateFrame* frame, int startPage)
    : CPropertySheet(ChangeString(kIdsFindInScript).c_str(), frame, static_cast<UINT>(startPage)),
      m_list(list),
      m_pFrame(frame) {
  // One page per filter, in the filters' order.
  const UINT templates[4] = {8006, 8009, 8008, 8010};
  // Runs parallel to the templates: filter i gets templates[i] and lists[i]. The order matters, as
  // the list id also selects the list class: filter 0 gets 9000 and with it the drawn kind list.
  const int lists[4] = {9000, 3003, 3002, 3267};
  for (int i = 0; i < 4 && i < list.Count(); ++i) {
    CFilter* filter = list.Filter(i);
    auto p = std::make_unique<CFilterPage>(templates[i], lists[i], filter, this);
    AddPage(p.get());
    // The index can be asked for only after AddPage has put the page into the sheet. UpdateButtons
    // uses it to address the page's tab.
    p->m_nIndex = GetPageIndex(p.get());
    p->m_strCaption = p->GetCaption();
    filter->LoadSelection();
    m_pages.push_back(std::move(p));
  }
  if (frame != nullptr) frame->m_helpContexts.push_back(kHelpFind);
}

// Removes the help context only while it is still the topmost one, so a context pushed by another
// window isn't taken by mistake. The frame must still exist at this point.
CSelectionSheet::~CSelectionSheet() {
  if (m_pFrame != nullptr && !m_pFrame->m_helpContexts.empty() &&
      m_pFrame->m_helpContexts.back() == kHelpFind)
    m_pFrame->m_helpContexts.pop_back();
}

// Answers null for an unknown id, and for every id until OnInitDialog has made the buttons.
CButton* CSelectionSheet::Control(int id) const {
  for (const auto& b : m_buttons)
    if (b->GetDlgCtrlID() == id) return b.get();
  return nullptr;
}

// Hides the standard buttons, widens the window and places the sheet's own column of six controls
// to the right of the page area. The OK button is measured first because its size sets the height
// of the new ones.
BOOL CSelectionSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  FreezeLayout();
  RECT okRect{0, 0, 75, 23};
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW})
    if (CWnd* b = GetDlgItem(id)) {
      if (id == IDOK) b->GetClientRect(&okRect);
      b->ShowWindow(SW_HIDE);
    }
  const int okWidth = okRect.right - okRect.left;
  const int height = okRect.bottom - okRect.top;
  // The longest wanted caption gets a sixth more room: a text 120 wide gives 140, which then wins
  // over an OK button 75 wide.
  const int width = std::max(okWidth, TextWidth(ChangeString(kIdsHideUnmatched)) * 7 / 6);
  const RECT area = GetPageAreaRect();
  RECT window{};
  GetWindowRect(&window);
  RECT client{};
  GetClientRect(&client);
  const int gap = area.left;  // the page area's left edge in the sheet
  const int frameX = (window.right - window.left) - (client.right - client.left);
  const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
  // The width grows by the column and two gaps, while the height is set anew from the page area,
  // dropping the strip of hidden buttons. With area.bottom 250, a gap of 7 and 30 for the frame,
  // the window becomes 287 high.
  MoveWindow(window.left, window.top, window.right - window.left + width + 2 * gap,
             area.bottom + gap + frameY);
  (void)frameX;
  const int x = area.right + 2 * gap;
  int y = area.top;
  const struct {
    int id;
    UINT text;
    DWORD style;
  } controls[6] = {{kFindFirst, kIdsFindFirst, BS_PUSHBUTTON},
                   {kFindAll, kIdsFindAll, BS_PUSHBUTTON},
                   {kClearAll, kIdsFindClearAll, BS_PUSHBUTTON},
                   {kFindCancel, kIdsFindCancel, BS_PUSHBUTTON},
                   {kHideUnmatched, kIdsHideUnmatched, BS_AUTOCHECKBOX},
                   {kSelectMatched, kIdsSelectMatched, BS_AUTOCHECKBOX}};
  // For a height of 23 the controls start at 0, 27, 58, 85, 116 and 139 below the top of the page
  // area.
  for (int i = 0; i < 6; ++i) {
    if (i == 2 || i == 4) y += 4;  // wider steps before the third and the fifth
    auto b = std::make_unique<CButton>();
    b->Create(ChangeString(controls[i].text).c_str(),
              controls[i].style | WS_CHILD | WS_VISIBLE | WS_TABSTOP,
              RECT{x, y, x + width, y + height}, this, static_cast<UINT>(controls[i].id));
    b->SetFont(UpdateApp().NormalFont());
    m_buttons.push_back(std::move(b));
    y += i == 4 ? height : height + 4;  // the last two touch
  }
  // Both marks are set before UpdateButtons, which reads the hide mark to decide whether "find
  // first" is available.
  Control(kHideUnmatched)->SetCheck(m_list.m_bHideUnmatched ? 1 : 0);
  Control(kSelectMatched)->SetCheck(m_list.m_bSelectMatched ? 1 : 0);
  UpdateButtons();
  if (s_onOpen != nullptr) s_onOpen(*this);
  return TRUE;
}

// Works out the state of buttons, tabs and captions afresh from the pages' selections, so it may
// be called at any time and any number of times. Pages without a window still count and still get
// their tab marked.
void CSelectionSheet::UpdateButtons() {
  int n = 0;
  for (const auto& p : m_pages) {
    const bool has = p->HasSelection();
    if (has) ++n;
    if (p->GetSafeHwnd() != nullptr) {
      if (CWnd* c = p->GetDlgItem(kPageClear)) c->EnableWindow(has);
      if (CWnd* c = p->GetDlgItem(kPageNonMatches)) c->EnableWindow(has);
    }
    std::string caption = p->m_strCaption;
    // The old star is removed before a new one is added, so repeated calls don't pile them up:
    // "Type*" becomes "Type" and then "Type*" again, or stays "Type" without a selection.
    if (!caption.empty() && caption.back() == '*') caption.pop_back();
    if (has) caption += '*';
    p->m_strCaption = caption;
    if (CSheetTabCtrl* tabs = GetTabControl()) tabs->SetItemText(p->m_nIndex, caption);
  }
  CButton* hide = Control(kHideUnmatched);
  const bool hiding = hide != nullptr && hide->GetCheck() == 1;
  // Finding the first match needs a selection and the hide mark off; finding all needs only a
  // selection.
  if (CButton* b = Control(kFindFirst)) b->EnableWindow(n > 0 && !hiding);
  if (CButton* b = Control(kFindAll)) b->EnableWindow(n > 0);
  // The third button's action and its text are set from the same count, so that a click does what
  // the button says. It stays enabled in both modes.
  m_nThirdMode = n > 0 ? 1 : 0;
  if (CButton* b = Control(kClearAll)) {
    b->EnableWindow(TRUE);
    b->SetText(ChangeString(n > 0 ? kIdsClearAll : kIdsClose));
  }
}

void CSelectionSheet::CandidatesChanged() {
  for (const auto& p : m_pages) p->CandidatesChanged();
}

// Puts the pages' working selections into effect and stores the sheet's marks and active page. It
// reads the controls, so it must run after OnInitDialog and before EndDialog. Cancelling doesn't
// come through here.
void CSelectionSheet::ApplyAll() {
  for (int i = 0; i < m_list.Count(); ++i) m_list.Filter(i)->Apply();
  m_list.m_bHideUnmatched = Control(kHideUnmatched)->GetCheck() == 1 ? 1 : 0;
  m_list.m_bSelectMatched = Control(kSelectMatched)->GetCheck() == 1 ? 1 : 0;
  m_list.m_nStartPage = GetActiveIndex();
}

BOOL CSelectionSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kFindFirst:
      case kFindAll:
        ApplyAll();
        // The two find buttons differ in this flag alone.
        m_list.m_bFindFirst = id == kFindFirst ? 1 : 0;
        m_list.m_bSearchActive = 1;
        EndDialog(IDOK);
        return TRUE;
      case kClearAll:
        // In mode 1 the button clears every page and the sheet stays open. The object page is
        // renewed after the clearing, so it lists without a class selection.
        if (m_nThirdMode == 1) {
          for (const auto& p : m_pages) p->ClearSelection();
          CandidatesChanged();
          UpdateButtons();
        } else {
          // Closing in this mode is not a cancel: the empty selections are applied, the search is
          // switched off and the caller gets IDOK.
          ApplyAll();
          m_list.m_bFindFirst = 0;
          m_list.m_bSearchActive = 0;
          EndDialog(IDOK);
        }
        return TRUE;
      case kFindCancel:
        EndDialog(IDCANCEL);
        return TRUE;
      case kHideUnmatched:
        // The automatic check box has already changed its mark when the click arrives, so the new
        // state is what gets read.
        UpdateButtons();
        return TRUE;
      case kSelectMatched:
        // Nothing depends on this mark while the sheet is open; ApplyAll reads it.
        return TRUE;
      default:
        break;
    }
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

// --- search text window ------------------------------------------------------

void CEnglishFilter::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(UpdateApp().m_nTextHeight);
}

void CEnglishFilter::DrawItem(DRAWITEMSTRUCT* item) {
  const RECT rc = item->rcItem;
  const int row = static_cast<int>(item->itemID);
  // The text comes from m_rows and not from the list box, so the row number is checked against
  // that vector.
  if (item->hDC == nullptr || row < 0 || row >= static_cast<int>(m_rows.size())) return;
  HDC dc = item->hDC;
  HBRUSH back = CreateSolidBrush(kWindowColour);
  FillRect(dc, &rc, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWindowText);
  RECT textRect = rc;
  const int width =
      DrawRichText(dc, m_rows[static_cast<size_t>(row)], &textRect, UpdateApp().m_nMargin);
  const int extent = width + 2 * UpdateApp().m_nMargin;
  // The scroll range only grows while drawing, for rows that turn out wider than Fill measured.
  // Fill starts it again from 0.
  if (extent > m_nExtent) {
    m_nExtent = extent;
    SetHorizontalExtent(extent);
  }
}

// Keeps the rows with their markers for drawing and gives the list box the plain texts. A null
// list empties the window. Without a window only m_rows is renewed.
void CEnglishFilter::Fill(const CUserFilterList* list) {
  m_rows = list != nullptr ? list->DescribeLines() : std::vector<std::string>{};
  m_nExtent = 0;
  if (GetSafeHwnd() == nullptr) return;
  ResetContent();
  for (const std::string& row : m_rows) {
    AddString(PlainText(row).c_str());
    m_nExtent = std::max(m_nExtent, TextWidth(row) + 2 * UpdateApp().m_nMargin);
  }
  SetHorizontalExtent(m_nExtent);
  Invalidate();
}

CEnglishFilterDlg::CEnglishFilterDlg(CUpdateFrame* frame) : m_pFrame(frame) {
  if (frame != nullptr) frame->m_helpContexts.push_back(kHelpSearchText);
}

CEnglishFilterDlg::~CEnglishFilterDlg() {
  // Takes off the context the constructor pushed, and only if it is still on top.
  if (m_pFrame != nullptr && !m_pFrame->m_helpContexts.empty() &&
      m_pFrame->m_helpContexts.back() == kHelpSearchText)
    m_pFrame->m_helpContexts.pop_back();
}

BOOL CEnglishFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT r{};
  // A missing or unusable stored position leaves the window where the dialog template put it.
  if (UsablePosition(UpdateApp().GetSetting("english filter position"), ScreenWidth(),
                     ScreenHeight(), &r))
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_list.SubclassDlgItem(9008, this);
  m_list.SetFont(UpdateApp().NormalFont());
  Refill();
  RECT client{};
  GetClientRect(&client);
  // The move above may already have sent a size message, but the list wasn't attached then and
  // OnSize passed it over. It is therefore fitted to the client area here.
  m_list.MoveWindow(0, 0, client.right, client.bottom);
  return TRUE;
}

void CEnglishFilterDlg::Refill() { m_list.Fill(CurrentUserFilters()); }

void CEnglishFilterDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_list.GetSafeHwnd() != nullptr) m_list.MoveWindow(0, 0, cx, cy);
}

// Also reached through OnOK. The position is read while the window still exists and saved in the
// form UsablePosition reads back, such as "10,20,410,320".
void CEnglishFilterDlg::OnCancel() {
  RECT r{};
  GetWindowRect(&r);
  UpdateApp().WriteSetting("english filter position",
                           JoinNumbers({r.left, r.top, r.right, r.bottom}));
  // Copied first, so that no member is read once the window is destroyed. The frame is told last.
  CUpdateFrame* frame = m_pFrame;
  DestroyWindow();
  if (frame != nullptr) frame->SearchTextClosed(this);
}
