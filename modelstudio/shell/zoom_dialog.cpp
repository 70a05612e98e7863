#include "modelstudio/shell/zoom_dialog.h"

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::shell::ZoomLevel;
using pm::shell::ZoomPlacement;

namespace {

int RadioOf(ZoomLevel level) { return IDC_ZOOM_SHEET + static_cast<int>(level); }

ZoomLevel LevelOf(int radio) {
  const int i = radio - IDC_ZOOM_SHEET;
  return i >= 0 && i <= static_cast<int>(ZoomLevel::Custom) ? static_cast<ZoomLevel>(i)
                                                            : ZoomLevel::Custom;
}

}  // namespace

CZoomDlg::CZoomDlg(CWnd* parent) : CXVBaseDialog(IDD_ZOOM, parent) {}

const pm::platform::ui::MessageMap* CZoomDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_ZOOM_PERCENT, EN_SETFOCUS, &CZoomDlg::OnCustomSetFocus),
       OnControlEntry(IDC_ZOOM_PERCENT, EN_KILLFOCUS, &CZoomDlg::OnCustomKillFocus),
       OnCommandEntry(NumberOf(kCmdHelp), &CZoomDlg::OnHelpButton)}};
  return &map;
}

void CZoomDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ZOOM_LABEL, m_label);
  DDX_Text(dx, IDC_ZOOM_PERCENT, m_nCustom);
  DDX_Control(dx, IDC_ZOOM_ALL, m_applyAll);
}

BOOL CZoomDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  const _sCww* ww = g_cww;
  m_nOpenZoom = ww && ww->page ? ww->page->zoom : ww ? ww->zoom : 100;
  m_nCustom = ww ? ww->zoom : m_nOpenZoom;
  m_label = LoadMsgStr1d(kStrCurrentMagnification, m_nOpenZoom);
  const int originY = ww ? ww->dispoff[1] : 0;
  m_nPreselected = RadioOf(pm::shell::PreselectedZoomLevel(m_nOpenZoom, originY));
  CheckRadioButton(IDC_ZOOM_SHEET, IDC_ZOOM_CUSTOM, m_nPreselected);
  UpdateData(FALSE);
  GotoDlgCtrl(GetDlgItem(m_nPreselected));
  return FALSE;  // the focus is set
}

void CZoomDlg::OnCustomSetFocus() {
  CheckRadioButton(IDC_ZOOM_SHEET, IDC_ZOOM_CUSTOM, IDC_ZOOM_CUSTOM);
  m_savedCustom = GetDlgItemText(IDC_ZOOM_PERCENT);
}

void CZoomDlg::OnCustomKillFocus() {
  if (GetDlgItemText(IDC_ZOOM_PERCENT).empty()) {
    SetDlgItemText(IDC_ZOOM_PERCENT, m_savedCustom.c_str());
  }
}

void CZoomDlg::OnHelpButton() { OnHelp(); }

void CZoomDlg::OnOK() {
  m_nChecked = IDC_ZOOM_CUSTOM;
  for (int id = IDC_ZOOM_SHEET; id <= IDC_ZOOM_CUSTOM; ++id) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) m_nChecked = id;
  }
  m_bApplyAll = m_applyAll.GetCheck() == BST_CHECKED ? TRUE : FALSE;
  _sCww* ww = g_cww;
  const ZoomLevel level = LevelOf(m_nChecked);
  ZoomPlacement placement = ZoomPlacement::None;
  int z = m_nOpenZoom;
  bool valid = true;
  if (level == ZoomLevel::Custom) {
    // A number the exchange refuses keeps the magnification; the refusal
    // has been shown and the dialog stays open below.
    valid = UpdateData(TRUE) != FALSE;
    if (valid)
      z = pm::shell::ZoomForLevel(level, ww && ww->page ? *ww->page : sPage{}, m_nCustom,
                                  &placement);
  } else if (ww && ww->page) {
    z = pm::shell::ZoomForLevel(level, *ww->page, m_nCustom, &placement);
  } else {
    z = pm::shell::ZoomForLevel(level, sPage{}, m_nCustom, &placement);
  }
  m_nPlacement = static_cast<int>(placement);
  if (ww) pm::shell::ApplyZoom(ww, z, level, placement, valid && m_bApplyAll);
  if (valid) CXVBaseDialog::OnOK();
}

bool RunZoomDialog(CWnd* parent, bool* accepted) {
  if (accepted) *accepted = false;
  _sCww* ww = g_cww;
  if (!ww) return false;
  const int zoom = ww->page ? ww->page->zoom : ww->zoom;
  const int x = ww->dispoff[0];
  const int y = ww->dispoff[1];
  CZoomDlg dialog(parent);
  g_helpid = pm::uiresources::kHelpZoom;
  const INT_PTR result = dialog.DoModal();
  g_helpid = kHelpNone;
  if (result != IDOK || g_cww != ww) return false;
  if (accepted) *accepted = true;
  const int now = ww->page ? ww->page->zoom : ww->zoom;
  return now != zoom || ww->dispoff[0] != x || ww->dispoff[1] != y;
}
