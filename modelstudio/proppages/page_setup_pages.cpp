/*
 * Keeps the sheet, margin, area, header and footer settings in m_values and shows them in the
 * page's controls. User input changes m_values through the rule functions, after which Refill and
 * ShowHeaderFooterState write the result back to the controls. The three subclasses differ in
 * where LoadValues reads and StoreObject writes. A store takes the pending edit first, then writes
 * the values and the units, and loads the page again. While Refill writes, m_bFilling keeps
 * OnCommand from treating the page's own changes as input.
 */
#include "modelstudio/proppages/page_setup_pages.h"

#include "platform/core/window_scroll.h"
#include "platform/core/window_services.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace pm::proppages;

namespace {

// The order must match both m_values.len and the control ids: Refill indexes len by position here,
// while OnEditKillFocus uses the id minus kEditLeftMargin.
constexpr int kEdits[6] = {kEditLeftMargin,  kEditTopMargin, kEditSheetWidth,
                           kEditSheetHeight, kEditAreaWidth, kEditAreaHeight};

// Only the first character of the locale's separator counts; a null or empty one gives a point.
char DecimalSeparator() { return g_intl.sdecimal && *g_intl.sdecimal ? g_intl.sdecimal[0] : '.'; }

bool IsLengthEdit(int id) { return id >= kEditLeftMargin && id <= kEditAreaHeight; }

CButton* Button(CWnd& page, int id) { return static_cast<CButton*>(page.GetDlgItem(id)); }
bool Checked(CWnd& page, int id) {
  CButton* b = Button(page, id);
  return b && b->GetCheck() == BST_CHECKED;
}
void Check(CWnd& page, int id, bool on) {
  if (CButton* b = Button(page, id)) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}
void Enable(CWnd& page, int id, bool on) {
  if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

CXVBasePageSetup::CXVBasePageSetup(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {}

void CXVBasePageSetup::LoadObject(XVBaseWrapper*) {
  // The values must be in place before LoadCommon, which derives the header and footer state and
  // fills the controls from them.
  LoadValues();
  m_nLastEdit = 0;
  LoadCommon();
}

void CXVBasePageSetup::LoadCommon() {
  // The U.S. system (iMeasure not 0) shows inches unless the user chose.
  const int byLocale = g_intl.imeasure != 0 ? kInches : kMillimetres;
  // A stored number other than kMillimetres counts as inches.
  m_values.units =
      GetDefaultSectProfileInt("inchormm", byLocale) == kMillimetres ? kMillimetres : kInches;
  Check(*this, IDC_HEADER, m_values.headerMode != 0);
  Check(*this, IDC_FOOTER, m_values.footerMode != 0);
  Check(*this, IDC_INCHES, m_values.units == kInches);
  Check(*this, IDC_MM, m_values.units == kMillimetres);
  ShowHeaderFooterState();
  SetUnits(m_values.units);
}

// Changes only how lengths are shown: those in m_values stay as they are, and FormatLength
// converts them for display.
void CXVBasePageSetup::SetUnits(int units) {
  m_values.units = units;
  for (int id = kFirstSheetButton; id <= kLastSheetButton; ++id) {
    if (CWnd* b = GetDlgItem(id)) b->SetWindowText(SheetButtonLabel(id, units).c_str());
  }
  SetDlgItemText(IDC_SIZE_HEADING, LoadMsgStr(units == kInches ? kStrWdtXHgt2 : kStrWdtXHgt));
  Refill();
}

void CXVBasePageSetup::Refill() {
  m_bFilling = true;
  m_nLastEdit = 0;
  const int match = MatchingSheetButton(m_values);
  for (int id = kFirstSheetButton; id <= kCustomSheet; ++id) Check(*this, id, id == match);
  m_values.sheetButton = match;
  for (int i = 0; i < 6; ++i) {
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kEdits[i]))) {
      edit->SetText(FormatLength(m_values.len[i], m_values.units));
      // Text written by the page must not count as typed, or the next loss of focus would read the
      // rounded number back.
      edit->SendMessage(EM_SETMODIFY, FALSE);
    }
  }
  m_bFilling = false;
}

// Mode 0 is off, 2 is custom and other values mean the kit or title. With headerMode 0 the kit
// button is therefore checked but disabled. The heights are derived from the modes here, so they
// follow each change.
void CXVBasePageSetup::ShowHeaderFooterState() {
  PageSetupValues& v = m_values;
  Enable(*this, IDC_KIT, v.headerMode != 0);
  Enable(*this, IDC_CUSTOM_HEADER, v.headerMode != 0);
  Enable(*this, IDC_TITLE, v.footerMode != 0);
  Enable(*this, IDC_CUSTOM_FOOTER, v.footerMode != 0);
  v.headerHeight = HeaderHeightOf(v.headerMode);
  v.footerHeight = FooterHeightOf(v.footerMode);
  Check(*this, IDC_HEADER, v.headerMode != 0);
  Check(*this, IDC_KIT, v.headerMode != 2);
  Check(*this, IDC_CUSTOM_HEADER, v.headerMode == 2);
  Check(*this, IDC_FOOTER, v.footerMode != 0);
  Check(*this, IDC_TITLE, v.footerMode != 2);
  Check(*this, IDC_CUSTOM_FOOTER, v.footerMode == 2);
}

void CXVBasePageSetup::WriteUnits() const {
  WriteDefaultSectProfileInt("inchormm", m_values.units);
}

// A store can come while the focus is still in an edit, so the last typed length is read here; 0
// means nothing is pending.
void CXVBasePageSetup::CommitPendingEdit() {
  if (m_nLastEdit != 0) OnEditKillFocus(m_nLastEdit);
}

void CXVBasePageSetup::OnSheetButton(int id) {
  // The custom choice has no size of its own, so the lengths stay and nothing is marked as
  // changed.
  if (id == kCustomSheet) {
    m_nLastEdit = id;
    return;
  }
  ChooseSheetSize(m_values, id);
  Refill();
  OnDataChanged();
  // Set after Refill, which resets it to 0.
  m_nLastEdit = id;
}

void CXVBasePageSetup::OnHeaderFooter(int id) {
  switch (id) {
    case IDC_HEADER:
      SetHeaderOn(m_values, Checked(*this, IDC_HEADER), !Checked(*this, IDC_CUSTOM_HEADER));
      break;
    case IDC_KIT:
    case IDC_CUSTOM_HEADER:
      SetHeaderKind(m_values, id == IDC_KIT);
      break;
    case IDC_FOOTER:
      SetFooterOn(m_values, Checked(*this, IDC_FOOTER), !Checked(*this, IDC_CUSTOM_FOOTER));
      break;
    default:
      SetFooterKind(m_values, id == IDC_TITLE);
      break;
  }
  ShowHeaderFooterState();
  Refill();
  OnDataChanged();
}

void CXVBasePageSetup::OnEditUpdate(int id) {
  auto* edit = static_cast<CEdit*>(GetDlgItem(id));
  if (!edit) return;
  m_nLastEdit = id;
  std::string text = edit->GetText();
  int start = 0, end = 0;
  edit->GetSel(start, end);
  int caret = end;
  // Replacing the text loses the caret position and clears the modify flag, so both are set again
  // afterwards.
  if (FilterTypedLength(text, caret, DecimalSeparator())) {
    edit->SetText(text);
    edit->SetSel(caret, caret);
    // Still the user's typing: a later loss of focus reads it.
    edit->SendMessage(EM_SETMODIFY, TRUE);
  }
}

void CXVBasePageSetup::OnEditKillFocus(int id) {
  auto* edit = static_cast<CEdit*>(GetDlgItem(id));
  // Only an edit the user changed is read back: in millimetres a length
  // shown rounded would otherwise come back different (A4 1109 shows 282,
  // which reads 1110) by tabbing through.
  if (!edit || !edit->SendMessage(EM_GETMODIFY)) return;
  const int value = ReadLength(edit->GetText(), m_values.units, DecimalSeparator());
  edit->SendMessage(EM_SETMODIFY, FALSE);
  // An accepted length can affect others, so all edits are refilled; a refused one puts the last
  // valid length back into this edit alone.
  if (ApplyEditedLength(m_values, id, value)) {
    Refill();
    OnDataChanged();
  } else {
    m_bFilling = true;
    edit->SetText(FormatLength(m_values.len[id - kEditLeftMargin], m_values.units));
    m_bFilling = false;
  }
}

BOOL CXVBasePageSetup::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == IDC_HELP && code == BN_CLICKED) {
    ShowPageHelp();
    return TRUE;
  }
  if (IsLengthEdit(id)) {
    if (m_bFilling) return TRUE;
    if (code == EN_UPDATE) OnEditUpdate(id);
    if (code == EN_KILLFOCUS) OnEditKillFocus(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CXVBasePropertyPage::OnCommand(wParam, lParam);
  if (id >= kFirstSheetButton && id <= kCustomSheet) {
    if (m_bFilling) return FALSE;
    // Acts only on the button that ends up checked, so a click notice from one being cleared
    // changes nothing.
    if (Checked(*this, id)) OnSheetButton(id);
    return TRUE;
  }
  if (m_bFilling) return TRUE;
  switch (id) {
    case IDC_INCHES:
    case IDC_MM:
      if (Checked(*this, id)) {
        SetUnits(id == IDC_MM ? kMillimetres : kInches);
        OnDataChanged();
      }
      return TRUE;
    case IDC_HEADER:
    case IDC_FOOTER:
      OnHeaderFooter(id);
      return TRUE;
    case IDC_KIT:
    case IDC_CUSTOM_HEADER:
    case IDC_TITLE:
    case IDC_CUSTOM_FOOTER:
      if (Checked(*this, id)) OnHeaderFooter(id);
      return TRUE;
    case IDC_SCALE:
      // The box is not read until the store; here the page is only marked as changed.
      OnDataChanged();
      return TRUE;
    default:
      return CXVBasePropertyPage::OnCommand(wParam, lParam);
  }
}

// --- the three sources ---

void CCurrentPageSetup::LoadValues() {
  if (g_cww && g_cww->page) {
    // The whole structure is replaced, so the units, a choice of display and not of the diagram,
    // are carried across.
    const int units = m_values.units;
    m_values = PageSetupOfPage(*g_cww->page);
    m_values.units = units;
    // The area as it was before editing; the store needs it beside the new values.
    m_old = CurrentPageArea(*g_cww->page);
  }
  Check(*this, IDC_SCALE, m_bScale != FALSE);
}

BOOL CCurrentPageSetup::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  CommitPendingEdit();
  // Without an open page there is nothing to store, and the result is still success.
  if (!g_cww || !g_cww->page) return TRUE;
  m_bScale = Checked(*this, IDC_SCALE) ? TRUE : FALSE;
  if (StoreCurrentPageSetup(g_cww, m_values, m_bScale != FALSE, m_old)) {
    const sDiagr* d =
        g_cww->model && g_cww->model->dgrs ? &g_cww->model->dgrs[g_cww->dgrid] : nullptr;
    if (d && d->hwnd) {
      ::InvalidateRect(d->hwnd, nullptr, TRUE);
      ::UpdateWindow(d->hwnd);
    }
    // Must precede the reload, which reads the units from the profile and would otherwise fall
    // back to the earlier choice. The reload also renews m_old, so a second store starts from the
    // area just stored.
    WriteUnits();
    LoadObject(GetWrapper());
  }
  return TRUE;
}

void CNewDiagramPageSetup::LoadValues() {
  const int units = m_values.units;
  if (gp_cm) m_values = PageSetupOfNewDiagrams(*gp_cm);
  m_values.units = units;
  // Storing for new diagrams takes no scale flag, so the box is hidden.
  if (CWnd* scale = GetDlgItem(IDC_SCALE)) scale->ShowWindow(SW_HIDE);
}

BOOL CNewDiagramPageSetup::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  CommitPendingEdit();
  // Without a current model only the units are saved.
  if (gp_cm) StorePageSetupOfNewDiagrams(*gp_cm, m_values);
  WriteUnits();
  LoadObject(GetWrapper());
  return TRUE;
}

void CNewModelPageSetup::LoadValues() {
  const int units = m_values.units;
  m_values = PageSetupOfNewModels();
  m_values.units = units;
  if (CWnd* scale = GetDlgItem(IDC_SCALE)) scale->ShowWindow(SW_HIDE);
}

BOOL CNewModelPageSetup::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  CommitPendingEdit();
  // Needs neither an open page nor a current model.
  StorePageSetupOfNewModels(m_values);
  WriteUnits();
  LoadObject(GetWrapper());
  return TRUE;
}
