#pragma once
// The HTML target: a framed web site in the template's output folder. The
// main page holds the component list on the left and the report window on
// the right; every record-set section gets a tabular and a hierarchical
// page, every JPEG diagram a page with an image map whose areas lead to
// detail pages of the objects shown.
//
// Texts of the template author (document title, header, footer) reach the
// pages as written; every text that comes from the model (names, values,
// macro values) is HTML-encoded on its way into a page.
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "rptdesigner_core_export.h"

// The built-in bitmaps of the site: the link image of the link cells and
// the logo.
inline constexpr UINT IDB_JXR_LINK = 220;
inline constexpr UINT IDB_JXR_COMPANY = 217;

class RPTDESIGNER_CORE_API CGenHTMLTarget : public CGenTarget {
 public:
  CGenHTMLTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress);
  ~CGenHTMLTarget() override;

  int Generate() override;
  int Show() override;

  // Text formatting.
  // "%02x%02x%02x" of red, green, blue.
  static CString ColorText(COLORREF color);
  // The HTML font size (1 to 7) of a size in points.
  static int FontSize(int points);
  // The text in a FONT element of the font's size, face and the colour,
  // inside B, I, U and S by the font's style; in PRE when it holds a line
  // feed, a tab or two blanks in a row. The text is not encoded here.
  static CString FormatText(const CString& text, const LOGFONT& font, COLORREF color);
  // Breaks a value longer than width characters at white space; a width of
  // zero or less leaves it as it is.
  static CString WrapValue(const CString& text, int width);
  // "&", "<", ">" and '"' as entities, and with apostrophe also "'" (for
  // texts inside single-quoted attributes).
  static CString Encode(const CString& text, bool apostrophe = true);
  // A cell value wrapped at the template's maximum column width and encoded.
  static CString PrepareValue(const CString& text, int width);
  // A section's file title as it may stand in an unquoted HREF and in a
  // file name: letters, digits, "-", "_" and the bytes above 127.
  static CString SafeFileTitle(const CString& title);

  // The tables of a page, written to the current page (or the capture).
  void WriteTableOpening(int border);
  void WriteCaption(const CQueryNode* table, const CString& parentValue);
  void WriteHeaderCell(const CQueryNode* table, std::size_t child, const CString& width, int type,
                       bool prefixed);
  void WriteValueCell(const CString& text, const CJXRFormat* format, int type);
  void WriteLinkCell(const CString& anchor);
  void WriteEmptyLinkCell();
  void WriteTabularTable(CJXRRecordSet* set, const CQueryNode* table, const CString& parentValue,
                         const CString& prefix);
  void WriteHierarchicalTable(CJXRRecordSet* set, const CQueryNode* table, int depth, int width);

  void SetMaxColumnWidth(int width) { m_nMaxWidth = width; }

  // The process-wide number of the next detail page.
  static int GetPictureCounter();
  static void SetPictureCounter(int counter);

 private:
  // Closes the current page and opens folder + name + ".htm"; FALSE after
  // "Cannot open file %s for writing!" with the name.
  BOOL OpenPage(const CString& name);
  // Closes the current page; false (after the message) when a write or the
  // close failed.
  bool ClosePage();
  void PageHeader(bool body);
  void PageEnd();
  CString ScalarCell(CJXRRecord* record, int column, int type) const;
  CString ExpandEncoded(const CString& text) const;
  CString AlignedCell(int alignment, int type) const;

  int MainPage();
  int ComponentList();
  void LogoBlock();
  int TitlePage();
  int SectionPages();
  void SectionPage(int section, bool hierarchical);
  void FormatsBar(const CString& file, int current);
  void HeaderBlock();
  void FooterBlock();
  void SectionCaption(int section);
  void PicturePages(int section);
  void DiagramPage(int section, int index, const SDiagramPicture* picture);
  void DetailPage(const CQueryNode* node, CJXRRecordSet* set, const SPictureDetails* spot, int n);
  bool FramePage();
  void NoInformationPage();

  CString m_sLinkImage;
  BYTE m_bFramePage = 0;
  CString m_sPage;
  int m_nMaxWidth = 0;
  bool m_bBroken = false;
  const CJXRDocFormat* m_pDoc = nullptr;
  CString m_sImages;
};
