#pragma once
// The RTF target: one Rich Text Format document "<name>.rtf" with a font
// and a colour table built from the template's format records, a page
// header and footer, a title page, an optional table of contents, and one
// part per section: tables (tabular or hierarchical) or embedded metafile
// pictures with the details of their objects.
//
// The document is \ansi (Windows-1252, as the model's texts are). Texts of
// the template author (title, header, footer) are written as they are;
// every text that comes from the model is escaped.
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "rptdesigner_core_export.h"

// One entry of the font table.
struct SFonts {
  CString sFaceName;
  BYTE nCharSet = 0;
  BYTE nPitchAndFamily = 0;
};

class RPTDESIGNER_CORE_API CGenRTFTarget : public CGenTarget {
 public:
  CGenRTFTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress);
  ~CGenRTFTarget() override;

  int Generate() override;
  int Show() override;

  // output folder + "\" + name + ".rtf"
  CString GetOutputPath() const;

  // Backslash, braces, "<" and ">" escaped.
  static CString EscapeText(const CString& text);
  // The 0-based font and the 1-based colour of the tables; -1 when absent.
  int FindFont(const LOGFONT& font) const;
  int FindColour(COLORREF colour) const;
  void AddFont(const LOGFONT& font);
  void AddColour(COLORREF colour);
  // Fills the tables from the open template and the preferences.
  void CollectFormats();
  const CArray<SFonts>& GetFonts() const { return m_fonts; }
  const CArray<COLORREF>& GetColours() const { return m_colours; }

  // The parts of the document, written to the file (or the capture); the
  // steps answer 0 when the user cancelled.
  int WriteBeginDocument();
  int WriteHeaderFooter();
  int WriteTitlePage();
  int WriteTableOfContents();
  int WriteBody();
  int WriteEndDocument();
  void WriteText(int alignment, const LOGFONT& font, COLORREF colour, const CString& text);
  void WriteRowDef(bool header, int border);
  void WriteCellDef(int right, int colour, int border);
  void WriteCell(int alignment, const LOGFONT& font, COLORREF colour, const CString& text,
                 int type);
  void WriteEmptyCell();
  void EndRow();
  // Tabular layout; a null parent name writes the table's own TC entry.
  void WriteTable(CJXRRecordSet* set, const CQueryNode* node, const CString* parentName, int level);
  void WriteHierarchy(CJXRRecordSet* set, const CQueryNode* node, int indent, int width);
  void WritePictureSection(const SPictureList* list, const CString& title, int section);
  void WritePicture(const SDiagramPicture* picture, int section);
  void WriteHotSpotDetails(const CQueryNode* node, CJXRRecordSet* set, const CString& name);

 private:
  void CollectTableFormats(const CQueryNode* node);
  void WriteColumnCells(CJXRRecordSet* set, const CQueryNode* node, int width, int mode);
  int WriteHierarchyCells(CJXRRecordSet* set, const CQueryNode* node, int width, int indent,
                          int cell, int mode);
  CString ExpandEscaped(const CString& text) const;

  CArray<COLORREF> m_colours;
  CArray<SFonts> m_fonts;
  const CJXRDocFormat* m_pDoc = nullptr;
};
