/*
 * Connects the controls of the document, section, table and column pages to the format record each
 * page holds. SetFormat copies the record's values into the page's members and its font group, and
 * OnSetActive puts them into the controls. From then on OnCommand and the font group's callback
 * carry each edit back to the record and mark the template modified. Filling an edit control can
 * raise the same EN_CHANGE as typing, so pages that store text set m_bShowing meanwhile and ignore
 * the echo. The record is not owned and may be null; edits then stay in the page.
 */
#include "reports/rptdesigner/ui/element_pages.h"

#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/layout_manager.h"

using pm::rptdesigner::ui::CJXRFontGroup;
using pm::rptdesigner::ui::kBlockFontIds;
using pm::rptdesigner::ui::kColumnCellFontIds;
using pm::rptdesigner::ui::kColumnHeaderFontIds;
using pm::rptdesigner::ui::kDocumentFontIds;
using pm::rptdesigner::ui::MarkTemplateModified;
using pm::rptdesigner::ui::PreviewBackground;
using namespace pm::rptdesigner::ui;

namespace {

// The Report Layout list shows the element of the sheet again.
void RedisplayShown(const CPropertyPage& page) {
  // A negative index means there is no shown element to redisplay, so the list is left alone.
  const int index = ShownElementIndex(page);
  if (index >= 0) CJXRLayoutManager::Instance().RedisplayElement(index);
}

// The text of an edit control as the page stores it.
CString EditText(CPropertyPage& page, int id) { return page.GetDlgItemText(id); }

// The item data of the chosen entry; false without one.
bool ChosenData(CComboBox& list, int& value) {
  // Reads the entry's item data and not its position, so a list with an additional entry, such as
  // the column alignments with Default, can still give the stored value. Without a selection
  // `value` is left as it was, and the caller's member keeps its last setting.
  const int at = list.GetCurSel();
  if (at == CB_ERR) return false;
  value = static_cast<int>(list.GetItemData(at));
  return true;
}

}  // namespace

// --- Title ---------------------------------------------------------------------

CJXRDocTitle::CJXRDocTitle()
    : CPropertyPage(IDD_JXR_DOC_TITLE),
      m_group(kDocumentFontIds, IDC_TITLE_TEXT, PreviewBackground::None, true) {
  module_ = pm::rptdesigner::DesignerModule();
  // The callback captures this page, so the page must stay where it was built: a copy would leave
  // its group calling the old object.
  m_group.changed = [this](CJXRFontGroup::Change what) { Changed(what); };
}

void CJXRDocTitle::SetFormat(CJXRFormat* format) {
  // The cast gives null for a null record or one of another kind. Text, font and colour then keep
  // their earlier values, and later edits find no record to write to.
  m_pFormat = dynamic_cast<CJXRDocFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_sText = m_pFormat->GetTitle();
  m_group.m_font = m_pFormat->GetTitleFont();
  m_group.m_foreground = m_pFormat->GetTitleColor();
}

void CJXRDocTitle::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
  DDX_Control(dx, IDC_MACRO_LIST, m_macros);
}

BOOL CJXRDocTitle::OnSetActive() {
  CPropertyPage::OnSetActive();
  // SetText below works on the title's own edit control and can come back as EN_CHANGE. Without
  // the flag, merely opening the page would store the text and mark the template modified.
  m_bShowing = true;
  m_group.Refresh();
  m_group.m_preview.SetText(m_sText);
  pm::rptdesigner::ui::FillMacroList(m_macros);
  m_bShowing = false;
  // The second colour is 0 because the title has no background colour to show. With no record, the
  // colour left in the group is used.
  m_group.UpdateButtons(m_pFormat != nullptr ? m_pFormat->GetTitleColor() : m_group.m_foreground,
                        0);
  return TRUE;
}

// The font group has already put the new value into its own member when it calls this; only the
// value named by `what` is copied to the record. The buttons are updated even without a record,
// since their colour comes from the group.
void CJXRDocTitle::Changed(CJXRFontGroup::Change what) {
  if (m_pFormat != nullptr) {
    if (what == CJXRFontGroup::kFont) m_pFormat->SetTitleFont(m_group.m_font);
    if (what == CJXRFontGroup::kForeground) m_pFormat->SetTitleColor(m_group.m_foreground);
    MarkTemplateModified();
  }
  m_group.UpdateButtons(m_group.m_foreground, 0);
}

BOOL CJXRDocTitle::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (m_group.HasWindow() && id == IDC_TITLE_TEXT && code == EN_CHANGE) {
    if (m_bShowing) return TRUE;
    m_sText = EditText(*this, IDC_TITLE_TEXT);
    if (m_pFormat != nullptr) {
      m_pFormat->SetTitle(m_sText);
      MarkTemplateModified();
      // The record must have the new title before the list entry is shown again.
      RedisplayShown(*this);
    }
    return TRUE;
  }
  if (id == IDC_ADD_MACRO && code == BN_CLICKED) {
    // This only marks the template. The title in the record changes in the EN_CHANGE branch above,
    // the one place that copies the edit's text.
    if (InsertSelectedMacro(m_macros, m_group.m_preview)) MarkTemplateModified();
    return TRUE;
  }
  // The group gets its turn after the page's own ids, and what it does not handle goes on to the
  // base class.
  if (m_group.HasWindow() && m_group.OnCommand(id, code)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

// --- Header and footer -----------------------------------------------------------

template <bool Footer>
CJXRDocNotePage<Footer>::CJXRDocNotePage()
    : CPropertyPage(Footer ? IDD_JXR_DOC_FOOTER : IDD_JXR_DOC_HEADER),
      m_group(kDocumentFontIds, Footer ? IDC_FOOTER_TEXT : IDC_HEADER_TEXT, PreviewBackground::None,
              true) {
  module_ = pm::rptdesigner::DesignerModule();
  m_group.changed = [this](CJXRFontGroup::Change what) { Changed(what); };
}

// Footer is tested with plain conditions here and below, so both sides are compiled for both
// pages. A change to the header side must still compile in the footer page, and the other way
// round.
template <bool Footer>
void CJXRDocNotePage<Footer>::SetFormat(CJXRFormat* format) {
  m_pFormat = dynamic_cast<CJXRDocFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_sText = Footer ? m_pFormat->GetFooter() : m_pFormat->GetHeader();
  m_group.m_font = Footer ? m_pFormat->GetFooterFont() : m_pFormat->GetHeaderFont();
  m_group.m_foreground = Footer ? m_pFormat->GetFooterColor() : m_pFormat->GetHeaderColor();
  m_nAlignment = Footer ? m_pFormat->GetFooterAlignment() : m_pFormat->GetHeaderAlignment();
}

template <bool Footer>
void CJXRDocNotePage<Footer>::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
  DDX_Control(dx, Footer ? IDC_FOOTER_ALIGNMENT : IDC_HEADER_ALIGNMENT, m_alignments);
  DDX_Control(dx, IDC_MACRO_LIST, m_macros);
}

template <bool Footer>
BOOL CJXRDocNotePage<Footer>::OnSetActive() {
  CPropertyPage::OnSetActive();
  m_bShowing = true;
  m_group.Refresh();
  FillAlignments(m_alignments, m_nAlignment);
  m_group.m_preview.SetText(m_sText);
  FillMacroList(m_macros);
  m_bShowing = false;
  m_group.UpdateButtons(m_group.m_foreground, 0);
  return TRUE;
}

// Writes all four values of the header or footer together, whichever of them changed. This relies
// on SetFormat having loaded the others from the same record; a member left out there would
// overwrite the record with an old value.
template <bool Footer>
void CJXRDocNotePage<Footer>::Store() {
  if (m_pFormat == nullptr) return;
  if (Footer) {
    m_pFormat->SetFooter(m_sText);
    m_pFormat->SetFooterFont(m_group.m_font);
    m_pFormat->SetFooterColor(m_group.m_foreground);
    m_pFormat->SetFooterAlignment(m_nAlignment);
  } else {
    m_pFormat->SetHeader(m_sText);
    m_pFormat->SetHeaderFont(m_group.m_font);
    m_pFormat->SetHeaderColor(m_group.m_foreground);
    m_pFormat->SetHeaderAlignment(m_nAlignment);
  }
  MarkTemplateModified();
}

// The kind of change is not looked at, because Store writes font and colour every time.
template <bool Footer>
void CJXRDocNotePage<Footer>::Changed(CJXRFontGroup::Change) {
  Store();
  m_group.UpdateButtons(m_group.m_foreground, 0);
}

template <bool Footer>
BOOL CJXRDocNotePage<Footer>::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  const int textId = Footer ? IDC_FOOTER_TEXT : IDC_HEADER_TEXT;
  const int alignId = Footer ? IDC_FOOTER_ALIGNMENT : IDC_HEADER_ALIGNMENT;
  if (m_group.HasWindow() && static_cast<int>(id) == textId && code == EN_CHANGE) {
    // The echo of OnSetActive is still answered with TRUE, but m_sText already holds that text and
    // there is nothing to store.
    if (!m_bShowing) {
      m_sText = EditText(*this, textId);
      Store();
    }
    return TRUE;
  }
  if (static_cast<int>(id) == alignId && code == CBN_SELCHANGE) {
    // ChosenData writes straight into m_nAlignment, which Store then copies to the record.
    if (ChosenData(m_alignments, m_nAlignment)) Store();
    return TRUE;
  }
  if (id == IDC_ADD_MACRO && code == BN_CLICKED) {
    if (InsertSelectedMacro(m_macros, m_group.m_preview)) MarkTemplateModified();
    return TRUE;
  }
  if (m_group.HasWindow() && m_group.OnCommand(id, code)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

// The member templates are defined in this source file, so other files can link against the two
// pages only through these explicit instantiations.
template class CJXRDocNotePage<false>;
template class CJXRDocNotePage<true>;

// --- Definition --------------------------------------------------------------------

CJXRDocDefinition::CJXRDocDefinition() : CPropertyPage(IDD_JXR_DOC_DEFINITION) {
  module_ = pm::rptdesigner::DesignerModule();
}

void CJXRDocDefinition::SetFormat(CJXRFormat* format) {
  m_pFormat = dynamic_cast<CJXRDocFormat*>(format);
  if (m_pFormat != nullptr) m_sText = m_pFormat->GetDefinition();
}

void CJXRDocDefinition::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_DEFINITION_TEXT, m_edit);
}

BOOL CJXRDocDefinition::OnSetActive() {
  CPropertyPage::OnSetActive();
  m_bShowing = true;
  m_edit.SetText(m_sText);
  m_bShowing = false;
  return TRUE;
}

BOOL CJXRDocDefinition::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_DEFINITION_TEXT && HIWORD(wParam) == EN_CHANGE) {
    // The window test keeps a notification that arrives before DoDataExchange has attached m_edit
    // from reading an unattached control.
    if (!m_bShowing && m_edit.m_hWnd != nullptr) {
      m_sText = m_edit.GetText();
      if (m_pFormat != nullptr) {
        m_pFormat->SetDefinition(m_sText);
        MarkTemplateModified();
      }
    }
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// --- Section and table ----------------------------------------------------------------

template <bool Section>
CJXRBlockPage<Section>::CJXRBlockPage()
    : CPropertyPage(Section ? IDD_JXR_SECTION : IDD_JXR_TABLE),
      m_group(kBlockFontIds, Section ? IDC_SECTION_NAME : IDC_TABLE_NAME, PreviewBackground::Own,
              false) {
  module_ = pm::rptdesigner::DesignerModule();
  m_group.changed = [this](CJXRFontGroup::Change what) { Changed(what); };
}

template <bool Section>
void CJXRBlockPage<Section>::SetFormat(CJXRFormat* format) {
  // The cast accepts any block record. The section page must in fact be given a CJXRRepFormat,
  // because it reads and writes the layout through an unchecked static_cast.
  m_pFormat = dynamic_cast<CJXRBlockFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_sText = *m_pFormat->GetName();
  m_group.m_font = m_pFormat->GetFont();
  m_group.m_foreground = m_pFormat->GetColor();
  m_group.m_background = m_pFormat->GetBkColor();
  m_nAlignment = m_pFormat->GetAlignment();
  if (Section) m_nLayout = static_cast<CJXRRepFormat*>(m_pFormat)->GetLayout();
  // With a window already there the controls are refilled at once, since the selection can change
  // while the page is open; otherwise OnSetActive fills them later. This stays last so that
  // Refresh finds every member loaded.
  if (m_group.HasWindow()) Refresh();
}

template <bool Section>
void CJXRBlockPage<Section>::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
  // IDC_BLOCK_LIST is attached to a different member on each page. On the table page m_layouts is
  // never attached, so code that touches it must test Section first.
  if (Section) {
    DDX_Control(dx, IDC_SECTION_ALIGNMENT, m_alignments);
    DDX_Control(dx, IDC_BLOCK_LIST, m_layouts);
  } else {
    DDX_Control(dx, IDC_BLOCK_LIST, m_alignments);
  }
}

template <bool Section>
void CJXRBlockPage<Section>::Refresh() {
  m_bShowing = true;
  m_group.Refresh();
  FillAlignments(m_alignments, m_nAlignment);
  // The last argument selects by position, so layout 1 shows Hierarchical. The order of the texts
  // has to match the layout numbers in the record.
  if (Section) FillChoices(m_layouts, {"Tabular", "Hierarchical"}, m_nLayout);
  m_group.m_preview.SetText(m_sText);
  // The flag is dropped only after SetText, the last step here that changes the name's edit
  // control.
  m_bShowing = false;
  m_group.UpdateButtons(m_group.m_foreground, m_group.m_background);
}

template <bool Section>
BOOL CJXRBlockPage<Section>::OnSetActive() {
  CPropertyPage::OnSetActive();
  Refresh();
  return TRUE;
}

template <bool Section>
void CJXRBlockPage<Section>::Changed(CJXRFontGroup::Change what) {
  if (m_pFormat != nullptr) {
    if (what == CJXRFontGroup::kFont) m_pFormat->SetFont(m_group.m_font);
    if (what == CJXRFontGroup::kForeground) m_pFormat->SetColor(m_group.m_foreground);
    if (what == CJXRFontGroup::kBackground) m_pFormat->SetBkColor(m_group.m_background);
    MarkTemplateModified();
  }
  m_group.UpdateButtons(m_group.m_foreground, m_group.m_background);
}

template <bool Section>
BOOL CJXRBlockPage<Section>::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  const int nameId = Section ? IDC_SECTION_NAME : IDC_TABLE_NAME;
  // Id 1060 has two meanings. On the table page it is the alignment list and the first list test
  // below takes it. On the section page alignment is 1055, so 1060 falls through to the layout
  // test, which checks Section as well.
  const int alignId = Section ? IDC_SECTION_ALIGNMENT : IDC_BLOCK_LIST;
  if (m_group.HasWindow() && id == nameId && code == EN_CHANGE) {
    if (!m_bShowing) {
      m_sText = EditText(*this, nameId);
      if (m_pFormat != nullptr) {
        m_pFormat->SetName(m_sText);
        MarkTemplateModified();
        RedisplayShown(*this);
      }
    }
    return TRUE;
  }
  if (id == alignId && code == CBN_SELCHANGE) {
    // ChosenData runs before the null test, so the page remembers the choice even when there is no
    // record.
    if (ChosenData(m_alignments, m_nAlignment) && m_pFormat != nullptr) {
      m_pFormat->SetAlignment(m_nAlignment);
      MarkTemplateModified();
    }
    return TRUE;
  }
  if (Section && id == IDC_BLOCK_LIST && code == CBN_SELCHANGE) {
    if (ChosenData(m_layouts, m_nLayout) && m_pFormat != nullptr) {
      static_cast<CJXRRepFormat*>(m_pFormat)->SetLayout(m_nLayout);
      MarkTemplateModified();
    }
    return TRUE;
  }
  if (m_group.HasWindow() && m_group.OnCommand(id, code)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

template class CJXRBlockPage<true>;
template class CJXRBlockPage<false>;

// --- Column header -------------------------------------------------------------------

CJXRColumnHeader::CJXRColumnHeader()
    : CPropertyPage(IDD_JXR_COLUMN_HEADER),
      m_group(kColumnHeaderFontIds, IDC_COLUMN_HEADER_TEXT, PreviewBackground::Own, false) {
  module_ = pm::rptdesigner::DesignerModule();
  m_group.changed = [this](CJXRFontGroup::Change what) { Changed(what); };
}

// This page and the column cell page both take a CJXRColFormat, but they use separate getters and
// setters for font and colours. The name and the alignment are edited only here.
void CJXRColumnHeader::SetFormat(CJXRFormat* format) {
  m_pFormat = dynamic_cast<CJXRColFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_sText = *m_pFormat->GetName();
  m_group.m_font = m_pFormat->GetHeaderFont();
  m_group.m_foreground = m_pFormat->GetHeaderColor();
  m_group.m_background = m_pFormat->GetHeaderBkColor();
  m_nAlignment = m_pFormat->GetAlignment();
  if (m_group.HasWindow()) Refresh();
}

void CJXRColumnHeader::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
  DDX_Control(dx, IDC_COLUMN_ALIGNMENT, m_alignments);
}

void CJXRColumnHeader::Refresh() {
  m_bShowing = true;
  m_group.Refresh();
  // The last argument asks for the Default entry, which the other alignment lists are filled
  // without.
  FillAlignments(m_alignments, m_nAlignment, true);
  m_group.m_preview.SetText(m_sText);
  m_bShowing = false;
  // The button colours come from the record here, so without one the buttons are left as they are.
  if (m_pFormat != nullptr)
    m_group.UpdateButtons(m_pFormat->GetHeaderColor(), m_pFormat->GetHeaderBkColor());
}

BOOL CJXRColumnHeader::OnSetActive() {
  CPropertyPage::OnSetActive();
  Refresh();
  return TRUE;
}

void CJXRColumnHeader::Changed(CJXRFontGroup::Change what) {
  // Returns early because the button update at the end reads the record too. A change made without
  // a record stays in the group.
  if (m_pFormat == nullptr) return;
  if (what == CJXRFontGroup::kFont) m_pFormat->SetHeaderFont(m_group.m_font);
  if (what == CJXRFontGroup::kForeground) m_pFormat->SetHeaderColor(m_group.m_foreground);
  if (what == CJXRFontGroup::kBackground) m_pFormat->SetHeaderBkColor(m_group.m_background);
  MarkTemplateModified();
  // Read after the setters, so the buttons show the colours the record now holds.
  m_group.UpdateButtons(m_pFormat->GetHeaderColor(), m_pFormat->GetHeaderBkColor());
}

BOOL CJXRColumnHeader::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (m_group.HasWindow() && id == IDC_COLUMN_HEADER_TEXT && code == EN_CHANGE) {
    if (!m_bShowing) {
      m_sText = EditText(*this, IDC_COLUMN_HEADER_TEXT);
      if (m_pFormat != nullptr) {
        m_pFormat->SetName(m_sText);
        MarkTemplateModified();
        RedisplayShown(*this);
      }
    }
    return TRUE;
  }
  if (id == IDC_COLUMN_ALIGNMENT && code == CBN_SELCHANGE) {
    if (ChosenData(m_alignments, m_nAlignment) && m_pFormat != nullptr) {
      m_pFormat->SetAlignment(m_nAlignment);
      MarkTemplateModified();
    }
    return TRUE;
  }
  if (m_group.HasWindow() && m_group.OnCommand(id, code)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

// --- Column cell ---------------------------------------------------------------------

CJXRColumnCell::CJXRColumnCell()
    : CPropertyPage(IDD_JXR_COLUMN_CELL),
      m_group(kColumnCellFontIds, IDC_COLUMN_CELL_TEXT, PreviewBackground::Own, false) {
  module_ = pm::rptdesigner::DesignerModule();
  m_group.changed = [this](CJXRFontGroup::Change what) { Changed(what); };
}

void CJXRColumnCell::SetFormat(CJXRFormat* format) {
  m_pFormat = dynamic_cast<CJXRColFormat*>(format);
  if (m_pFormat == nullptr) return;
  m_group.m_font = m_pFormat->GetCellFont();
  m_group.m_foreground = m_pFormat->GetCellColor();
  m_group.m_background = m_pFormat->GetCellBkColor();
  if (m_group.HasWindow()) Refresh();
}

void CJXRColumnCell::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
}

// No m_bShowing is needed: the sample text is fixed, and this page has no branch that copies the
// edit's text into the record.
void CJXRColumnCell::Refresh() {
  m_group.Refresh();
  m_group.m_preview.SetText("Sample Text");
  if (m_pFormat != nullptr)
    m_group.UpdateButtons(m_pFormat->GetCellColor(), m_pFormat->GetCellBkColor());
}

BOOL CJXRColumnCell::OnSetActive() {
  CPropertyPage::OnSetActive();
  Refresh();
  return TRUE;
}

void CJXRColumnCell::Changed(CJXRFontGroup::Change what) {
  if (m_pFormat == nullptr) return;
  if (what == CJXRFontGroup::kFont) m_pFormat->SetCellFont(m_group.m_font);
  if (what == CJXRFontGroup::kForeground) m_pFormat->SetCellColor(m_group.m_foreground);
  if (what == CJXRFontGroup::kBackground) m_pFormat->SetCellBkColor(m_group.m_background);
  MarkTemplateModified();
  m_group.UpdateButtons(m_pFormat->GetCellColor(), m_pFormat->GetCellBkColor());
}

BOOL CJXRColumnCell::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The font group has the only controls this page reacts to. The window test keeps commands away
  // from it until it is bound.
  if (m_group.HasWindow() && m_group.OnCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}
