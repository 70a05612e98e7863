/*
 * Runs the export settings on two pages that share one set of TEXT controls.
 * CJXRTextExportControls keeps a working copy in m_settings and changes it as its controls are
 * used. The element page loads that copy from the document record and writes it back after each
 * change, while output type and folder go to the current template. The preference page loads once,
 * keeps its edits in members and hands them over in StorePreferences. Both pages replay the stored
 * delimiter as button clicks when they are filled.
 */
#include "reports/rptdesigner/ui/export_pages.h"

#include <string>

#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/ui/element_pages.h"

using namespace pm::rptdesigner::ui;
using pm::rptdesigner::JXR_DELIMIT_COMMA;
using pm::rptdesigner::JXR_DELIMIT_OTHER;
using pm::rptdesigner::JXR_DELIMIT_SPACE;
using pm::rptdesigner::JXR_DELIMIT_TAB;

namespace {

// The ids of the TEXT and of the HTML settings of the element page.
constexpr int kTextIds[] = {1106, 1107, 1108, 1109, 1110, 1111, 1113, 1114, 1115, 1116, 1118, 1119};
constexpr int kHtmlIds[] = {1123, 1124, 1125, 1126, 1129, 1130, 1131, 1132};

// Types count from 1 and list positions from 0, so type 2 selects position 1, RTF. RenumberTypes
// has to follow, so that this entry carries 2 as its item data.
void FillTypes(CComboBox& list, int type) { FillChoices(list, {"HTML", "RTF", "TEXT"}, type - 1); }

// The type list's item data start at 1.
void RenumberTypes(CComboBox& list) {
  for (int i = 0; i < list.GetCount(); ++i) list.SetItemData(i, static_cast<DWORD_PTR>(i + 1));
}

}  // namespace

// --- TEXT settings --------------------------------------------------------------------

void CJXRTextExportControls::Bind(CDataExchange* dx) {
  DDX_Control(dx, IDC_DUPLICATES, m_duplicates);
  DDX_Control(dx, IDC_NO_DUPLICATES, m_noDuplicates);
  DDX_Control(dx, IDC_COMMA, m_comma);
  DDX_Control(dx, IDC_TAB, m_tab);
  DDX_Control(dx, IDC_SPACE, m_space);
  DDX_Control(dx, IDC_OTHER, m_other);
  DDX_Control(dx, IDC_QUALIFIER, m_qualifier);
  DDX_Control(dx, IDC_OTHER_TEXT, m_otherText);
}

void CJXRTextExportControls::Refresh() {
  // The qualifier is stored as the position in this list: 0 the double quote, 1 the apostrophe, 2
  // none. OnCommand stores GetCurSel unchanged, so reordering the texts would change the meaning
  // of stored settings.
  FillChoices(m_qualifier, {"\"", "'", "{none}"}, m_settings.m_nTextQualifier);
  m_duplicates.SetCheck(m_settings.m_bDuplicates != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_noDuplicates.SetCheck(m_settings.m_bDuplicates != 0 ? BST_UNCHECKED : BST_CHECKED);
}

void CJXRTextExportControls::ChooseDelimiter(int button) {
  CButton* fixed[] = {&m_comma, &m_tab, &m_space};
  if (button == IDC_OTHER) {
    m_otherText.EnableWindow(TRUE);
    for (CButton* b : fixed) b->SetCheck(BST_UNCHECKED);
    m_other.SetCheck(BST_CHECKED);
    pm::rptdesigner::ChooseDelimiter(m_settings, JXR_DELIMIT_OTHER, m_otherText.GetText());
    return;
  }
  // The ids of comma, tab and space must follow each other in the order of `fixed`. IDC_TAB then
  // gives 1, which checks fixed[1] and is also passed on as the kind, so the JXR_DELIMIT constants
  // must number them the same way.
  const int kind = button - IDC_COMMA;
  m_otherText.EnableWindow(FALSE);
  for (int i = 0; i < 3; ++i) fixed[i]->SetCheck(i == kind ? BST_CHECKED : BST_UNCHECKED);
  m_other.SetCheck(BST_UNCHECKED);
  pm::rptdesigner::ChooseDelimiter(m_settings, kind, CString());
}

// Replays the stored choice by way of another button: comma is reached through tab, the other
// kinds through comma. A stored tab gives IDC_COMMA, then IDC_TAB. The caller decides what a click
// does, so the replay can write to the record or only to the working copy.
void CJXRTextExportControls::SelectWorkingDelimiter(const std::function<void(int)>& click) {
  // Copied before the first click, because the clicks change m_settings.
  const int kind = m_settings.m_nDelimiterKind;
  if (kind == JXR_DELIMIT_COMMA) {
    click(IDC_TAB);
    click(IDC_COMMA);
    return;
  }
  // The stored text goes into the box before the detour through comma, since ChooseDelimiter takes
  // the text for IDC_OTHER from the box and not from m_settings.
  if (kind == JXR_DELIMIT_OTHER) m_otherText.SetText(m_settings.m_sDelimiter);
  click(IDC_COMMA);
  click(kind == JXR_DELIMIT_TAB ? IDC_TAB : kind == JXR_DELIMIT_SPACE ? IDC_SPACE : IDC_OTHER);
}

// TRUE means the id belongs to these controls, even if the notification changes nothing. Only
// `written` tells that m_settings changed.
BOOL CJXRTextExportControls::OnCommand(UINT id, WORD code, bool& written) {
  written = false;
  switch (id) {
    case IDC_DUPLICATES:
    case IDC_NO_DUPLICATES:
      if (code == BN_CLICKED) {
        const bool on = id == IDC_DUPLICATES;
        m_duplicates.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
        m_noDuplicates.SetCheck(on ? BST_UNCHECKED : BST_CHECKED);
        m_settings.m_bDuplicates = on ? 1 : 0;
        written = true;
      }
      return TRUE;
    case IDC_COMMA:
    case IDC_TAB:
    case IDC_SPACE:
    case IDC_OTHER:
      if (code == BN_CLICKED) {
        ChooseDelimiter(static_cast<int>(id));
        written = true;
      }
      return TRUE;
    case IDC_OTHER_TEXT:
      // Typing replaces the delimiter text but not the kind; ChooseDelimiter enables this box only
      // for IDC_OTHER.
      if (code == EN_CHANGE && m_otherText.m_hWnd != nullptr) {
        m_settings.m_sDelimiter = m_otherText.GetText();
        written = true;
      }
      return TRUE;
    case IDC_QUALIFIER:
      if (code == CBN_SELCHANGE && m_qualifier.GetCurSel() != CB_ERR) {
        m_settings.m_nTextQualifier = m_qualifier.GetCurSel();
        written = true;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void CJXRTextExportControls::Show(BOOL show, CDialog& page) {
  for (int id : kTextIds) {
    if (CWnd* w = page.GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// --- Element page ------------------------------------------------------------------------

CJXRDocExportProp::CJXRDocExportProp() : CPropertyPage(IDD_JXR_DOC_EXPORT) {
  module_ = pm::rptdesigner::DesignerModule();
}

void CJXRDocExportProp::SetFormat(CJXRFormat* format) {
  m_pFormat = dynamic_cast<CJXRDocFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_text.m_settings = m_pFormat->GetExportSettings();
  if (m_types.m_hWnd != nullptr) Refresh();
}

void CJXRDocExportProp::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_EXPORT_TYPE, m_types);
  DDX_Control(dx, IDC_GENERATED_FILE, m_file);
  DDX_Control(dx, IDC_COLUMN_WIDTH, m_width);
  m_text.Bind(dx);
}

// For a type other than TEXT and HTML, such as RTF, both groups end up hidden.
void CJXRDocExportProp::ShowGroups(int type) {
  m_text.Show(type == pm::rptdesigner::JXR_OUTPUT_TEXT, *this);
  const bool html = type == pm::rptdesigner::JXR_OUTPUT_HTML;
  for (int id : kHtmlIds) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(html ? SW_SHOW : SW_HIDE);
  }
}

// The name is built from the template's type, folder and name and from the delimiter kind, so this
// has to run after a change to type, folder or delimiter. When GeneratedFileName returns false,
// the path shown before stays.
void CJXRDocExportProp::UpdateFileName() {
  const CJXRTemplate* t = GetJXRTemplate();
  CString path;
  if (pm::rptdesigner::GeneratedFileName(t->GetOutputType(), t->GetOutputFolder(), t->GetName(),
                                         m_text.m_settings.m_nDelimiterKind, path)) {
    m_file.SetText(path);
  }
}

// Stores the TEXT settings as a whole. Column width and picture mode are not part of this; their
// branches in OnCommand write them.
void CJXRDocExportProp::Write() {
  if (m_pFormat == nullptr) return;
  m_pFormat->SetExportSettings(m_text.m_settings);
  MarkTemplateModified();
}

// The delimiter replay comes last because its clicks pass through OnCommand into Write and
// UpdateFileName, which need the settings loaded and the controls attached.
void CJXRDocExportProp::Refresh() {
  if (m_types.m_hWnd == nullptr) return;
  const int type = GetJXRTemplate()->GetOutputType();
  FillTypes(m_types, type);
  RenumberTypes(m_types);
  m_text.Refresh();
  if (m_pFormat != nullptr) {
    m_nPictureMode = m_pFormat->GetPictureReports();
    m_width.SetText(std::to_string(m_pFormat->GetMaxColumnWidth()));
  }
  CheckDlgButton(IDC_PICTURE_POPUP, m_nPictureMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PICTURE_LINKS, m_nPictureMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  ShowGroups(type);
  UpdateFileName();
  // Each choice runs as the user's click: showing the page writes the
  // values into the record again and marks the template modified.
  m_text.SelectWorkingDelimiter(
      [this](int button) { OnCommand(MAKEWPARAM(static_cast<WORD>(button), BN_CLICKED), 0); });
}

BOOL CJXRDocExportProp::OnSetActive() {
  CPropertyPage::OnSetActive();
  Refresh();
  return TRUE;
}

BOOL CJXRDocExportProp::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (m_types.m_hWnd == nullptr) return CPropertyPage::OnCommand(wParam, lParam);
  bool written = false;
  if (m_text.OnCommand(id, code, written)) {
    if (written) {
      Write();
      UpdateFileName();
    }
    return TRUE;
  }
  CJXRTemplate* t = GetJXRTemplate();
  switch (id) {
    case IDC_EXPORT_TYPE: {
      const int at = m_types.GetCurSel();
      if (code != CBN_SELCHANGE || at == CB_ERR) return TRUE;
      const int type = static_cast<int>(m_types.GetItemData(at));
      // Choosing the type already set neither writes nor marks the template.
      if (type == t->GetOutputType()) return TRUE;
      t->SetOutputType(type);
      Write();
      ShowGroups(type);
      UpdateFileName();
      return TRUE;
    }
    case IDC_PICTURE_POPUP:
    case IDC_PICTURE_LINKS:
      if (code == BN_CLICKED) {
        m_nPictureMode = id == IDC_PICTURE_LINKS ? 1 : 0;
        CheckDlgButton(IDC_PICTURE_POPUP, m_nPictureMode == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PICTURE_LINKS, m_nPictureMode == 1 ? BST_CHECKED : BST_UNCHECKED);
        if (m_pFormat != nullptr) {
          m_pFormat->SetPictureReports(m_nPictureMode);
          MarkTemplateModified();
        }
      }
      return TRUE;
    case IDC_COLUMN_WIDTH:
      if (code == EN_CHANGE && m_pFormat != nullptr) {
        int width = 0;
        // While the typed text gives no usable width, the record keeps its last one.
        if (pm::rptdesigner::TypedColumnWidth(m_width.GetText(), width)) {
          m_pFormat->SetMaxColumnWidth(width);
          MarkTemplateModified();
        }
      }
      return TRUE;
    case IDC_OUTPUT_FOLDER:
      if (code == BN_CLICKED) {
        CString folder = t->GetOutputFolder();
        CString shown = folder;
        while (!shown.empty() && (shown.back() == '\\' || shown.back() == '/')) shown.pop_back();
        const std::string chosen =
            pm::platform::ui::ChooseFolder(m_hWnd, "Output Folder: " + shown, folder);
        if (!chosen.empty()) {
          // The saved state is put back after the change, so choosing a folder does not by itself
          // count as an edit of the template.
          const int saved = t->IsSaved();
          t->SetOutputFolder(chosen);
          t->SetSaved(saved);
          UpdateFileName();
        }
      }
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

// --- Preference page --------------------------------------------------------------------------

CJXRDocExportPropPref::CJXRDocExportPropPref() : CPropertyPage(IDD_JXR_DOC_EXPORT_PREF) {
  module_ = pm::rptdesigner::DesignerModule();
}

void CJXRDocExportPropPref::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_EXPORT_TYPE, m_types);
  m_text.Bind(dx);
}

BOOL CJXRDocExportPropPref::OnSetActive() {
  CPropertyPage::OnSetActive();
  // Later activations return here, which keeps choices that are not yet stored from being
  // overwritten by the preferences.
  if (m_bLoaded != 0) return TRUE;
  m_bLoaded = 1;
  const CJXRPreferences& p = *GetJXRPreferences();
  m_text.m_settings = p.GetExportSettings();
  m_nPictureMode = p.GetPictureMode();
  m_nPreferred = p.GetPreferredExportFormat();
  FillTypes(m_types, m_nPreferred);
  RenumberTypes(m_types);
  m_text.Refresh();
  CheckDlgButton(IDC_PREF_PICTURE_POPUP, m_nPictureMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PREF_PICTURE_LINKS, m_nPictureMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Clicks go to ChooseDelimiter directly, so the replay changes the buttons and the working copy
  // and stores nothing.
  m_text.SelectWorkingDelimiter([this](int button) { m_text.ChooseDelimiter(button); });
  return TRUE;
}

void CJXRDocExportPropPref::StorePreferences() {
  // A page that was never activated holds only its initial members, which must not replace the
  // preferences.
  if (m_bLoaded == 0) return;
  CJXRPreferences& p = *GetJXRPreferences();
  p.SetExportSettings(m_text.m_settings);
  p.SetPreferredExportFormat(m_nPreferred);
  p.SetPictureMode(m_nPictureMode);
}

BOOL CJXRDocExportPropPref::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (m_bLoaded == 0) return CPropertyPage::OnCommand(wParam, lParam);
  bool written = false;
  // `written` needs no test: m_settings already has the change, and StorePreferences passes it on.
  if (m_text.OnCommand(id, code, written)) return TRUE;
  switch (id) {
    case IDC_EXPORT_TYPE:
      // Position plus 1 is the type: RTF at position 1 gives 2.
      if (code == CBN_SELCHANGE && m_types.GetCurSel() != CB_ERR)
        m_nPreferred = m_types.GetCurSel() + 1;
      return TRUE;
    case IDC_PREF_PICTURE_POPUP:
    case IDC_PREF_PICTURE_LINKS:
      if (code == BN_CLICKED) {
        m_nPictureMode = id == IDC_PREF_PICTURE_LINKS ? 1 : 0;
        CheckDlgButton(IDC_PREF_PICTURE_POPUP, m_nPictureMode == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PREF_PICTURE_LINKS, m_nPictureMode == 1 ? BST_CHECKED : BST_UNCHECKED);
      }
      return TRUE;
    case IDC_APPLY_TO_TEMPLATE:
      if (code == BN_CLICKED && ApplyToCurrentTemplate(*this, *this, JXR_SCOPE_EXPORT)) {
        CJXRTemplate* t = GetJXRTemplate();
        // The output type belongs to the template, so it is set separately once the apply has
        // succeeded. A template without elements keeps its type, and an equal type is not set
        // again.
        if (t->GetElementCount() > 0 && t->GetOutputType() != m_nPreferred)
          t->SetOutputType(m_nPreferred);
      }
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}
