#pragma once
// The element pages of the Properties sheet: each edits the format record
// of the element selected in the Report Layout list and writes every change
// into it at once, marking the template modified; nothing is committed on
// leaving a page. SetFormat gives a page its record whenever the selection
// changes (the page need not have a window then).
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/ui/page_parts.h"

namespace pm::rptdesigner::ui {
inline constexpr UINT IDD_JXR_DOC_TITLE = 165;
inline constexpr UINT IDD_JXR_DOC_HEADER = 166;
inline constexpr UINT IDD_JXR_DOC_FOOTER = 167;
inline constexpr UINT IDD_JXR_SECTION = 172;
inline constexpr UINT IDD_JXR_TABLE = 173;
inline constexpr UINT IDD_JXR_COLUMN_CELL = 174;
inline constexpr UINT IDD_JXR_DOC_DEFINITION = 196;
inline constexpr UINT IDD_JXR_COLUMN_HEADER = 207;
inline constexpr UINT IDD_JXR_DOC_EXPORT = 212;

inline constexpr int IDC_TITLE_TEXT = 1020;
inline constexpr int IDC_HEADER_ALIGNMENT = 1023;
inline constexpr int IDC_MACRO_LIST = 1024;
inline constexpr int IDC_HEADER_TEXT = 1047;
inline constexpr int IDC_FOOTER_TEXT = 1050;
inline constexpr int IDC_FOOTER_ALIGNMENT = 1051;
inline constexpr int IDC_SECTION_NAME = 1054;
inline constexpr int IDC_SECTION_ALIGNMENT = 1055;
inline constexpr int IDC_TABLE_NAME = 1059;
// The section's layout list and the table's alignment list.
inline constexpr int IDC_BLOCK_LIST = 1060;
inline constexpr int IDC_COLUMN_HEADER_TEXT = 1064;
inline constexpr int IDC_COLUMN_ALIGNMENT = 1068;
inline constexpr int IDC_COLUMN_CELL_TEXT = 1072;
inline constexpr int IDC_DEFINITION_TEXT = 1074;
inline constexpr int IDC_ADD_MACRO = 1127;
}  // namespace pm::rptdesigner::ui

// The title page (165): title text, font and colour; sizes may be typed;
// "Add Macro" inserts a macro at the caret.
class CJXRDocTitle : public CPropertyPage {
 public:
  CJXRDocTitle();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Changed(pm::rptdesigner::ui::CJXRFontGroup::Change what);
  CJXRDocFormat* m_pFormat = nullptr;
  CString m_sText;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
  CListBox m_macros;
  bool m_bShowing = false;
};

// The header (166) and footer (167) pages: twins over their part of the
// document record.
template <bool Footer>
class CJXRDocNotePage : public CPropertyPage {
 public:
  CJXRDocNotePage();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Changed(pm::rptdesigner::ui::CJXRFontGroup::Change what);
  void Store();
  CJXRDocFormat* m_pFormat = nullptr;
  CString m_sText;
  int m_nAlignment = 0;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
  CComboBox m_alignments;
  CListBox m_macros;
  bool m_bShowing = false;
};
using CJXRDocHeader = CJXRDocNotePage<false>;
using CJXRDocFooter = CJXRDocNotePage<true>;

// The definition page (196): the text the template browser shows.
class CJXRDocDefinition : public CPropertyPage {
 public:
  CJXRDocDefinition();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CJXRDocFormat* m_pFormat = nullptr;
  CString m_sText;
  CEdit m_edit;
  bool m_bShowing = false;
};

// The section (172) and table (173) pages: name, font, colours, name
// alignment and (section) layout; typing the name relabels the element in
// the Report Layout list.
template <bool Section>
class CJXRBlockPage : public CPropertyPage {
 public:
  CJXRBlockPage();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  void Changed(pm::rptdesigner::ui::CJXRFontGroup::Change what);
  CJXRBlockFormat* m_pFormat = nullptr;
  CString m_sText;
  int m_nAlignment = 0;
  int m_nLayout = 0;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
  CComboBox m_alignments;
  CComboBox m_layouts;
  bool m_bShowing = false;
};
using CJXRSection = CJXRBlockPage<true>;
using CJXRTable = CJXRBlockPage<false>;

// The column header page (207): the header text, its font, colours and the
// column alignment (with "Default").
class CJXRColumnHeader : public CPropertyPage {
 public:
  CJXRColumnHeader();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  void Changed(pm::rptdesigner::ui::CJXRFontGroup::Change what);
  CJXRColFormat* m_pFormat = nullptr;
  CString m_sText;
  int m_nAlignment = 0;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
  CComboBox m_alignments;
  bool m_bShowing = false;
};

// The column cell page (174): the font and colours of the values.
class CJXRColumnCell : public CPropertyPage {
 public:
  CJXRColumnCell();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  void Changed(pm::rptdesigner::ui::CJXRFontGroup::Change what);
  CJXRColFormat* m_pFormat = nullptr;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
};
