/*
 * Reads and writes the format records and fills them from the preferences. The small helpers
 * handle both directions, so a single sequence of calls in each Serialize defines the stored field
 * order for saving and loading alike. Changing that order, or adding a field without a schema
 * check, breaks the reading of existing template files. The naming constructors call
 * ApplyPreferences, which can also be called later with a scope to reset just one part of a
 * record.
 */
#include "reports/rptdesigner/core/formats.h"

#include "reports/rptdesigner/core/designer_strings.h"

using pm::rptdesigner::LoadDesignerString;

namespace {

// Flags live in a byte and travel as 32-bit integers; any nonzero is 1.
void SerializeFlag(CArchive& ar, BYTE& flag) {
  if (ar.IsStoring()) {
    ar.WriteInt(flag != 0 ? 1 : 0);
  } else {
    std::int32_t v = 0;
    // A failed read keeps the flag's present value, so a default set at construction survives.
    if (ar.ReadInt(v)) flag = v != 0 ? 1 : 0;
  }
}

void SerializeText(CArchive& ar, CString& s) {
  if (ar.IsStoring()) {
    ar.WriteString(s);
  } else {
    ar.ReadString(s);
  }
}

// As with flags, the value is replaced only when the read succeeds.
void SerializeInt(CArchive& ar, int& v) {
  if (ar.IsStoring()) {
    ar.WriteInt(v);
  } else {
    std::int32_t r = 0;
    if (ar.ReadInt(r)) v = r;
  }
}

void SerializeColor(CArchive& ar, COLORREF& c) {
  if (ar.IsStoring()) {
    ar.WriteDword(c);
  } else {
    ar.ReadDword(c);
  }
}

void SerializeFont(CArchive& ar, LOGFONT& f) {
  if (ar.IsStoring()) {
    ar.WriteLogFont(f);
  } else {
    ar.ReadLogFont(f);
  }
}

// These four values are stored inline in the document record, with no count or marker of their
// own.
void SerializeExport(CArchive& ar, CJXRExportSettings& e) {
  SerializeFlag(ar, e.m_bDuplicates);
  SerializeInt(ar, e.m_nDelimiterKind);
  SerializeInt(ar, e.m_nTextQualifier);
  SerializeText(ar, e.m_sDelimiter);
}

// A section named Orders gives 'Orders' in single quotes, a space and the word loaded from the
// strings.
CString QuotedLabel(const CString& name, UINT word) {
  return "'" + name + "' " + LoadDesignerString(word);
}

}  // namespace

CJXRFormat::~CJXRFormat() = default;
void CJXRFormat::Serialize(CArchive&) {}

// --- Document -------------------------------------------------------------

CJXRDocFormat::CJXRDocFormat(const CString& title) : m_sTitle(title), m_sDefinition(title) {
  // Within a constructor the virtual call runs this class's own version. It leaves the title and
  // definition just set untouched.
  ApplyPreferences(JXR_SCOPE_ALL);
}

// The fields are numbered in call order: the title takes 1 to 3, the header 4 to 7, the footer 8
// to 11, the definition 12, the export settings 13 to 16, the output folder 17, its default flag
// 18, the picture mode 19 and the column width 20.
void CJXRDocFormat::Serialize(CArchive& ar) {
  SerializeText(ar, m_sTitle);
  SerializeFont(ar, m_titleFont);
  SerializeColor(ar, m_titleColor);
  SerializeText(ar, m_sHeader);
  SerializeFont(ar, m_headerFont);
  SerializeColor(ar, m_headerColor);
  SerializeInt(ar, m_nHeaderAlignment);
  SerializeText(ar, m_sFooter);
  SerializeFont(ar, m_footerFont);
  SerializeColor(ar, m_footerColor);
  SerializeInt(ar, m_nFooterAlignment);
  SerializeText(ar, m_sDefinition);
  SerializeExport(ar, m_export);
  SerializeText(ar, m_sOutputFolder);
  SerializeFlag(ar, m_bDefaultFolder);
  SerializeInt(ar, m_nPictureReports);
  // The maximum column width came with template files of version 4.
  if (ar.IsStoring() || ar.GetObjectSchema() >= 4) {
    // Storing writes this field without a schema test; only loading has to ask whether the file
    // contains it.
    SerializeInt(ar, m_nMaxColumnWidth);
  } else {
    // Without this, loading an older file into a record already in use would keep that record's
    // previous width.
    m_nMaxColumnWidth = 0;
  }
}

// Scopes that belong to other records change nothing here, so a caller can pass one scope to every
// record of a template. The texts, the output folder and the maximum column width are not covered
// by any scope.
void CJXRDocFormat::ApplyPreferences(int scope) {
  const CJXRPreferences& p = *GetJXRPreferences();
  const bool all = scope == JXR_SCOPE_ALL;
  if (all || scope == JXR_SCOPE_TITLE) {
    m_titleFont = p.GetTitleFont();
    m_titleColor = p.GetTitleColor();
  }
  if (all || scope == JXR_SCOPE_HEADER) {
    m_headerFont = p.GetHeaderFont();
    m_headerColor = p.GetHeaderColor();
    m_nHeaderAlignment = p.GetHeaderAlignment();
  }
  if (all || scope == JXR_SCOPE_FOOTER) {
    m_footerFont = p.GetFooterFont();
    m_footerColor = p.GetFooterColor();
    m_nFooterAlignment = p.GetFooterAlignment();
  }
  if (all || scope == JXR_SCOPE_EXPORT) {
    m_export = p.GetExportSettings();
    m_nPictureReports = p.GetPictureMode();
  }
}

// --- Section and table ------------------------------------------------------

void CJXRBlockFormat::SerializeBlock(CArchive& ar) {
  // Sections and tables both start with these five fields, so a change here alters the stored form
  // of both.
  SerializeText(ar, m_sName);
  SerializeFont(ar, m_font);
  SerializeColor(ar, m_color);
  SerializeColor(ar, m_bkColor);
  SerializeInt(ar, m_nAlignment);
}

CString CJXRBlockFormat::LabelWith(UINT word) const { return QuotedLabel(m_sName, word); }

// Leaves the name alone, which is why applying preferences never renames a section or table.
void CJXRBlockFormat::SetBlock(const LOGFONT& font, COLORREF color, COLORREF bkColor,
                               int alignment) {
  m_font = font;
  m_color = color;
  m_bkColor = bkColor;
  m_nAlignment = alignment;
}

CJXRRepFormat::CJXRRepFormat(const CString& name) : CJXRBlockFormat(name) {
  ApplyPreferences(JXR_SCOPE_SECTIONS);
}

void CJXRRepFormat::Serialize(CArchive& ar) {
  SerializeBlock(ar);
  // The layout follows the shared block; a table record ends where this field begins.
  SerializeInt(ar, m_nLayout);
}

CString CJXRRepFormat::GetLabel() const { return LabelWith(pm::rptdesigner::IDS_SECTION_WORD); }

void CJXRRepFormat::ApplyPreferences(int scope) {
  // Reacts to its own scope and to the one for all; with any other scope the section keeps its
  // look.
  if (scope != JXR_SCOPE_ALL && scope != JXR_SCOPE_SECTIONS) return;
  const CJXRPreferences& p = *GetJXRPreferences();
  SetBlock(p.GetSectionFont(), p.GetSectionColor(), p.GetSectionBkColor(), p.GetSectionAlignment());
  m_nLayout = p.GetSectionLayout();
}

CJXRTabFormat::CJXRTabFormat(const CString& name) : CJXRBlockFormat(name) {
  ApplyPreferences(JXR_SCOPE_TABLES);
}

CString CJXRTabFormat::GetLabel() const { return LabelWith(pm::rptdesigner::IDS_TABLE_WORD); }

std::unique_ptr<CJXRFormat> CJXRTabFormat::Clone() const {
  // The copy constructor carries over the name as well as the look, so a caller that needs a
  // distinct name has to set it.
  return std::make_unique<CJXRTabFormat>(*this);
}

void CJXRTabFormat::ApplyPreferences(int scope) {
  if (scope != JXR_SCOPE_ALL && scope != JXR_SCOPE_TABLES) return;
  const CJXRPreferences& p = *GetJXRPreferences();
  SetBlock(p.GetTableFont(), p.GetTableColor(), p.GetTableBkColor(), p.GetTableAlignment());
}

// --- Column ---------------------------------------------------------------

CJXRColFormat::CJXRColFormat(const CString& name) : m_sName(name) {
  ApplyPreferences(JXR_SCOPE_ALL);
}

// The stored order puts the name first, then the three header values, the three cell values and
// finally the alignment.
void CJXRColFormat::Serialize(CArchive& ar) {
  SerializeText(ar, m_sName);
  SerializeFont(ar, m_headerFont);
  SerializeColor(ar, m_headerColor);
  SerializeColor(ar, m_headerBkColor);
  SerializeFont(ar, m_cellFont);
  SerializeColor(ar, m_cellColor);
  SerializeColor(ar, m_cellBkColor);
  SerializeInt(ar, m_nAlignment);
}

CString CJXRColFormat::GetLabel() const {
  return QuotedLabel(m_sName, pm::rptdesigner::IDS_COLUMN_WORD);
}

std::unique_ptr<CJXRFormat> CJXRColFormat::Clone() const {
  return std::make_unique<CJXRColFormat>(*this);
}

void CJXRColFormat::ApplyPreferences(int scope) {
  const CJXRPreferences& p = *GetJXRPreferences();
  if (scope == JXR_SCOPE_ALL || scope == JXR_SCOPE_COLUMN_HEADERS) {
    m_headerFont = p.GetColumnHeaderFont();
    m_headerColor = p.GetColumnHeaderColor();
    m_headerBkColor = p.GetColumnHeaderBkColor();
    // The alignment goes with the header scope, so applying the cell preferences alone does not
    // change it.
    m_nAlignment = p.GetColumnAlignment();
  }
  // A separate test rather than an else, because the scope for all has to run both parts.
  if (scope == JXR_SCOPE_ALL || scope == JXR_SCOPE_COLUMN_CELLS) {
    m_cellFont = p.GetColumnCellFont();
    m_cellColor = p.GetColumnCellColor();
    m_cellBkColor = p.GetColumnCellBkColor();
  }
}
