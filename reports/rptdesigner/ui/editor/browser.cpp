/*
 * Runs the dialog that lists the report files of the current folder and starts editing and runs
 * from there. Selecting a line reads the file's summary into the definition and output type; New
 * and Edit open CJXRMainDlg, and Run loads the template and hands it to the report runner. Work is
 * passed on through the process-wide template, so the name and extension are set there before an
 * editor or a run starts, and CleanUpDesignerSession empties the shared objects afterwards. The
 * list is filled by window messages, which lets it keep track of its widest line.
 */
#include "reports/rptdesigner/ui/editor/browser.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <cstdlib>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/ui/editor/image_cache.h"
#include "reports/rptdesigner/ui/editor/main_dlg.h"
#include "reports/rptdesigner/ui/page_parts.h"

using namespace pm::rptdesigner::ui;

namespace {

CJXRTemplate* Tpl() { return GetJXRTemplate(); }
CJXRModelObjectInterface* Model() { return GetJXRReportRunner()->GetInterface(); }

void ShowSystemError(DWORD error) {
  MessageBox(nullptr, ::ErrorText(error).c_str(), "System Error", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// The image cache goes with the rest because its keys are addresses of ids that the editor's tree
// releases when its items are deleted; a later id may get the same address and would match an old
// entry.
void CleanUpDesignerSession() {
  Tpl()->Clear();
  CJXRLayoutManager::Instance().Clear();
  CJXRImageCache::Instance().Clear();
}

// --- The scrollable list ---

int CScrollableListBox::LineWidth(const CString& text) const {
  QWidget* w = GetWidget();
  if (w == nullptr || text.empty()) return 0;
  const QFontMetrics metrics(w->font());
  // A text 120 pixels wide in a font with an average of 7 gives 127.
  return metrics.horizontalAdvance(QString::fromLatin1(text.c_str())) + metrics.averageCharWidth();
}

// Adding can only widen the extent: with 127 kept, a line of 90 changes nothing and one of 150
// makes it 150. A failed insertion leaves it alone, as no line came in.
void CScrollableListBox::OnAddString(LRESULT result, LPCSTR text) {
  if (result == LB_ERR || result == -2 /* LB_ERRSPACE */ || text == nullptr) return;
  const int width = LineWidth(text);
  if (width > m_nExtent) m_nExtent = width;
}

// The widths of single lines are not stored, so after a deletion the remaining ones are measured
// again. Deleting the 127 of 80, 127 and 95 leaves 95.
void CScrollableListBox::OnDeleteString(LRESULT result) {
  if (result == LB_ERR) return;
  if (GetCount() == 0) {
    m_nExtent = 0;
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    std::string text;
    GetText(i, text);
    widest = std::max(widest, LineWidth(text));
  }
  QApplication::restoreOverrideCursor();
  m_nExtent = widest;
}

void CScrollableListBox::OnResetContent() { m_nExtent = 0; }

LRESULT CJXRScrollableListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base handles the message first: the handlers need its result to tell a failure, and
  // OnDeleteString must see the list without the deleted line.
  const LRESULT result = CScrollableListBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
      OnAddString(result, reinterpret_cast<LPCSTR>(lParam));
      break;
    case LB_DELETESTRING:
      OnDeleteString(result);
      break;
    case LB_RESETCONTENT:
      OnResetContent();
      break;
    default:
      break;
  }
  return result;
}

// --- The browser ---

CJXRBrowser::CJXRBrowser() : CDialog(IDD_JXR_BROWSER, nullptr) {
  module_ = pm::rptdesigner::DesignerModule();
}

// The window is destroyed here, while the control members bound to it still exist.
CJXRBrowser::~CJXRBrowser() { DestroyWindow(); }

void CJXRBrowser::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_BROWSER_OUTPUT_TYPE, m_type);
  DDX_Control(dx, IDC_BROWSER_DEFINITION, m_definition);
  DDX_Control(dx, IDC_BROWSER_LIST, m_list);
}

BOOL CJXRBrowser::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(nullptr);
  if (CWnd* w = GetDlgItem(IDC_BROWSER_NEW)) w->EnableWindow(TRUE);
  EnableTemplateButtons(FALSE);
  pm::rptdesigner::ui::SetPreviewColors(m_definition, RGB(255, 0, 0), std::nullopt);
  FillList();
  ShowFolder();
  m_type.ResetContent();
  const UINT names[] = {IDS_OUTPUT_NONE, IDS_OUTPUT_HTML, IDS_OUTPUT_RTF, IDS_OUTPUT_TEXT};
  for (int i = 0; i < 4; ++i) {
    // The loop index is the output type itself: 0 none, 1 HTML, 2 RTF, 3 text. It is kept as item
    // data, which SelectOutputType and OnRun read, so neither depends on the row a name lands in.
    const int at = m_type.AddString(pm::rptdesigner::LoadDesignerString(names[i]).c_str());
    m_type.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  m_type.SetCurSel(0);
  return TRUE;
}

void CJXRBrowser::ShowFolder() {
  SetDlgItemText(
      IDC_BROWSER_FOLDER,
      ("Directory: " + pm::rptdesigner::RemoveTrailingBackslash(Tpl()->GetReportsFolder()))
          .c_str());
  // One line: a folder too long for it loses its middle, not its end, and
  // the whole folder shows as the line's tip.
  CWnd* item = GetDlgItem(IDC_BROWSER_FOLDER);
  auto* label = item != nullptr ? qobject_cast<QLabel*>(item->GetWidget()) : nullptr;
  if (label == nullptr) return;
  const QString full = label->text();
  const QString shown = label->fontMetrics().elidedText(full, Qt::ElideMiddle, label->width());
  label->setWordWrap(false);
  label->setText(shown);
  label->setToolTip(shown == full ? QString() : full);
}

void CJXRBrowser::EnableTemplateButtons(BOOL enable) {
  for (int id : {IDC_BROWSER_EDIT, IDC_BROWSER_REMOVE, IDC_BROWSER_RUN}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
  }
}

void CJXRBrowser::SelectOutputType(int type) {
  for (int i = 0; i < m_type.GetCount(); ++i) {
    if (static_cast<int>(m_type.GetItemData(i)) == type) {
      m_type.SetCurSel(i);
      return;
    }
  }
  m_type.SetCurSel(0);
}

bool CJXRBrowser::AddMatches(const CString& extension) {
  const CString pattern = Tpl()->GetReportsFolder() + "*." + extension;
  WIN32_FIND_DATA data{};
  HANDLE search = FindFirstFile(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Finding no match is no failure: these two codes return true, so FillList goes on to the next
    // extension. Another code means the folder could not be searched.
    if (error != ERROR_NO_MORE_FILES && error != ERROR_FILE_NOT_FOUND) {
      AfxMessageBox(pm::rptdesigner::LoadDesignerString(IDS_NO_REPORT_FOLDER).c_str());
      return false;
    }
    return true;
  }
  do {
    m_list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(data.cFileName));
  } while (FindNextFile(search, &data));
  // Read before FindClose, which may change the last error.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) AfxMessageBox(kErrorLoadingReports);
  return true;
}

// The designer's own files come first, then those of each extension the host's map names. The
// first failed search ends the filling, so an unreadable folder is reported once and not for each
// extension.
void CJXRBrowser::FillList() {
  m_list.SendMessage(LB_RESETCONTENT);
  if (!AddMatches("jxr")) return;
  if (CJXRModelObjectInterface* mo = Model()) {
    if (const CMapStringToString* map = mo->GetAlienReportMap()) {
      for (const auto& [key, value] : *map) {
        if (!AddMatches(key)) return;
      }
    }
  }
}

CString CJXRBrowser::SelectedFile() const {
  const int sel = m_list.GetCurSel();
  if (sel < 0) return {};
  std::string text;
  m_list.GetText(sel, text);
  return text;
}

void CJXRBrowser::OnSelChange() {
  if (m_list.GetCurSel() < 0) {
    EnableTemplateButtons(FALSE);
    return;
  }
  EnableTemplateButtons(TRUE);
  const CString file = SelectedFile();
  // No summary is read for the host's other extensions; such a file shows an empty definition and
  // HTML as its type.
  if (pm::rptdesigner::GetExtension(file) != "jxr") {
    m_definition.SetText("");
    SelectOutputType(1);
    return;
  }
  int type = 0;
  CString definition;
  if (Tpl()->ReadSummary(file, type, definition)) {
    // The edit separates its lines with CR LF.
    CString shown;
    for (char c : definition) {
      // A line feed gets a carriage return only where none precedes it, so a bare LF becomes CR LF
      // and an existing CR LF stays as it is.
      if (c == '\n' && (shown.empty() || shown.back() != '\r')) shown += '\r';
      shown += c;
    }
    m_definition.SetText(shown);
    SelectOutputType(type);
  } else {
    m_definition.SetText("");
    SelectOutputType(0);
  }
}

void CJXRBrowser::OnNew() {
  Tpl()->SetNameAndExtension(pm::rptdesigner::LoadDesignerString(IDS_UNTITLED), "jxr");
  {
    // The block ends the editor before the cleanup: its destructor still deletes tree items and
    // may clear the layout manager.
    CJXRMainDlg editor(this, FALSE);
    editor.DoModal();
  }
  EnableTemplateButtons(FALSE);
  FillList();
  CleanUpDesignerSession();
}

void CJXRBrowser::OnEdit() {
  const CString file = SelectedFile();
  if (file.empty()) return;
  if (CJXRModelObjectInterface* mo = Model()) {
    mo->AddReportToHistory(Tpl()->GetReportsFolder() + file);
  }
  Tpl()->SetNameAndExtension(pm::rptdesigner::RemoveExtension(file),
                             pm::rptdesigner::GetExtension(file));
  if (m_type.GetCurSel() >= 0) {
    CJXRMainDlg editor(this, TRUE);
    editor.DoModal();
  }
  EnableTemplateButtons(FALSE);
  FillList();
  CleanUpDesignerSession();
}

void CJXRBrowser::OnRun() {
  // The browser stays disabled until the run is over, so no second command can start from it and
  // change the shared template.
  EnableWindow(FALSE);
  const CString file = SelectedFile();
  if (!file.empty()) {
    Tpl()->SetNameAndExtension(pm::rptdesigner::RemoveExtension(file),
                               pm::rptdesigner::GetExtension(file));
    if (Tpl()->Load()) {
      const int sel = m_type.GetCurSel();
      const int type = sel >= 0 ? static_cast<int>(m_type.GetItemData(sel)) : 0;
      if (type != Tpl()->GetOutputType()) Tpl()->SetOutputType(type);
      if (CJXRModelObjectInterface* mo = Model()) {
        mo->AddReportToHistory(Tpl()->GetReportsFolder() + file);
      }
      GetJXRReportRunner()->Run();
    }
    // Runs after a failed load as well, since Load may have left a part of the template behind.
    CleanUpDesignerSession();
  }
  EnableWindow(TRUE);
}

void CJXRBrowser::OnRemove() {
  const int sel = m_list.GetCurSel();
  if (sel < 0) return;
  if (AfxMessageBox(kConfirmRemove, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
    const CString path = Tpl()->GetReportsFolder() + SelectedFile();
    // The line goes only after the file has gone; on failure the list still shows what is on the
    // disk.
    if (!DeleteFile(path.c_str())) {
      ShowSystemError(GetLastError());
    } else {
      m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(sel));
      m_definition.SetText("");
      m_type.SetCurSel(0);
    }
  }
  EnableTemplateButtons(FALSE);
}

void CJXRBrowser::OnBrowse() {
  const CString shown = pm::rptdesigner::RemoveTrailingBackslash(Tpl()->GetReportsFolder());
  const std::string chosen =
      pm::platform::ui::ChooseFolder(m_hWnd, "Reports Folder: " + shown, shown);
  if (!chosen.empty()) {
    m_definition.SetText("");
    m_type.SetCurSel(0);
    // AddMatches joins folder and pattern directly, so the slash is put back after the trim.
    const CString folder = pm::rptdesigner::RemoveTrailingBackslash(chosen) + "/";
    Tpl()->SetReportsFolder(folder);
    if (CJXRModelObjectInterface* mo = Model()) mo->ChangeFolderHistory(folder);
    ShowFolder();
    FillList();
  }
  // Called after a cancelled choice too. After a refill nothing is selected and the buttons go
  // off; otherwise the selected file's summary is read again.
  OnSelChange();
}

BOOL CJXRBrowser::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (id) {
    case IDC_BROWSER_LIST:
      if (code == LBN_SELCHANGE) OnSelChange();
      return TRUE;
    case IDC_BROWSER_NEW:
      if (code == BN_CLICKED) OnNew();
      return TRUE;
    case IDC_BROWSER_EDIT:
      if (code == BN_CLICKED) OnEdit();
      return TRUE;
    case IDC_BROWSER_REMOVE:
      if (code == BN_CLICKED) OnRemove();
      return TRUE;
    case IDC_BROWSER_RUN:
      if (code == BN_CLICKED) OnRun();
      return TRUE;
    case IDC_BROWSER_BROWSE:
      if (code == BN_CLICKED) OnBrowse();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// --- About ---

CJXRAbout::CJXRAbout() : CDialog(IDD_JXR_ABOUT, nullptr) {
  module_ = pm::rptdesigner::DesignerModule();
}

CJXRAbout::~CJXRAbout() {
  // The text control uses the font, so its window goes before the font is deleted.
  DestroyWindow();
  if (m_font != nullptr) DeleteObject(m_font);
}

void CJXRAbout::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ABOUT_TEXT, m_text);
}

BOOL CJXRAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_font == nullptr) {
    // The font's measures are kept as strings in the resources; a text without a leading number
    // counts as 0.
    auto number = [](UINT id) {
      return std::atoi(pm::rptdesigner::LoadDesignerString(id).c_str());
    };
    m_font = CreateFont(
        15, number(pm::rptdesigner::IDS_FONT_WIDTH), number(pm::rptdesigner::IDS_FONT_ESCAPEMENT),
        number(pm::rptdesigner::IDS_FONT_ORIENTATION), FW_BOLD,
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_ITALIC)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_UNDERLINE)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_STRIKE_OUT)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_CHAR_SET)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_OUT_PRECISION)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_CLIP_PRECISION)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_QUALITY)),
        static_cast<DWORD>(number(pm::rptdesigner::IDS_FONT_PITCH_AND_FAMILY)),
        pm::rptdesigner::LoadDesignerString(pm::rptdesigner::IDS_FONT_FACE).c_str());
  }
  m_text.SetFont(m_font);
  m_text.SetText(pm::rptdesigner::LoadDesignerString(IDS_ABOUT_TEXT));
  return TRUE;
}
