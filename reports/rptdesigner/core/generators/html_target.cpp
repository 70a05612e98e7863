/*
 * Writes a report run as a set of linked HTML pages in the template's output folder. Generate
 * writes a frameset, a component list, a title page and then the pages of each section, in that
 * order, and stops when a step fails. One page is open at a time: OpenPage closes the page before
 * it, and Put sends the markup to the open one. A failed write therefore shows up only when its
 * page is closed, and m_bBroken then carries it to the end of the run. Pages refer to each other
 * by file names built separately in several methods, which have to stay in step.
 */
#include "reports/rptdesigner/core/generators/html_target.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/macros.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"

using pm::rptdesigner::FindColumn;
using pm::rptdesigner::FormatName;
using pm::rptdesigner::JoinPath;

namespace {

// Shown both when a page cannot be opened and when writing or closing it failed.
constexpr const char* kCannotOpenPage = "Cannot open file %s for writing!";
constexpr const char* kCannotRunBrowser = "Cannot run the Internet Browser (IE, Netscape, etc)!";
// Stands for "no parent" in WriteCaption. An empty string would not do, because a parent's name
// value can itself be empty.
constexpr const char* kNoParent = "--**--";
// Ready markup, so it goes into a cell as it is; passing it through Encode would show the entity's
// letters to the reader.
constexpr const char* kBlankCell = "&nbsp";

// Number of the first detail page of the next diagram. All targets in the process share it and
// Generate does not reset it, so numbering runs on from one diagram to the next.
int g_pictureCounter = 0;

CString Number(long long n) { return std::to_string(n); }

// Compares against a fixed list instead of calling isspace, which must not be given the negative
// values a plain char can hold for bytes from 0x80 up.
bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void ReplaceAll(CString& text, const CString& from, const CString& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot make the loop endless.
  for (std::size_t p = text.find(from); p != CString::npos; p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
}

// Compares byte by byte. The casts keep bytes from 0x80 up in the range that tolower accepts.
bool EqualNoCase(const CString& a, const CString& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool HasChildren(const CQueryNode* node) { return node->GetChildCount() != 0; }
bool Included(const CQueryNode* node) { return node->GetData().GetIncluded() != 0; }

// Ends in the middle of the tag: the caller has to add six colour digits and the closing bracket.
// Any alignment other than 1 and 2 gives left.
const char* AlignedOpening(int alignment) {
  switch (alignment) {
    case 1:
      return "<TD ALIGN=RIGHT VALIGN=TOP BGCOLOR=#";
    case 2:
      return "<TD ALIGN=CENTER VALIGN=TOP BGCOLOR=#";
    default:
      return "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#";
  }
}

// Unlike AlignedOpening this is a complete tag, for cells without a background colour.
const char* PlainOpening(int alignment) {
  switch (alignment) {
    case 1:
      return "<TD ALIGN=RIGHT VALIGN=TOP>\n";
    case 2:
      return "<TD ALIGN=CENTER VALIGN=TOP>\n";
    default:
      return "<TD ALIGN=LEFT VALIGN=TOP>\n";
  }
}

// The form of Encode for names and titles, which may end up in attributes quoted with apostrophes,
// such as alt in DiagramPage. Having a single parameter, it can also be handed to
// ExpandTextMacros.
CString EncodeAll(const CString& text) { return CGenHTMLTarget::Encode(text, true); }

// Every page opens with this head: the texts are written in the model's code
// page, which the page declares, so that a reader whose default is another
// encoding shows them as written.
const CString kPageHead =
    "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
    "charset=windows-1252\">\n";

// The part of a path after its last separator.
CString FileNameOf(const CString& path) {
  // A path without a separator comes back whole, and one that ends in a separator gives an empty
  // name, for which Generate has a fallback.
  const std::size_t p = path.find_last_of("/\\");
  return p == CString::npos ? path : path.substr(p + 1);
}

// Mode 2 asks for write permission. A missing file fails the test too, so callers check that the
// path exists before they take false to mean write-protected.
bool FileWritable(const CString& path) { return _access(path.c_str(), 2) == 0; }

}  // namespace

CGenHTMLTarget::CGenHTMLTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress)
    : CGenTarget(std::move(data), progress) {}

// Closes a page that is still open without reporting a failure; Generate itself ends with
// ClosePage, which does report.
CGenHTMLTarget::~CGenHTMLTarget() {
  if (m_pOutput != nullptr) m_pOutput->Close();
}

int CGenHTMLTarget::GetPictureCounter() { return g_pictureCounter; }
void CGenHTMLTarget::SetPictureCounter(int counter) { g_pictureCounter = counter; }

// --- Text formatting ---

CString CGenHTMLTarget::ColorText(COLORREF color) {
  // A COLORREF holds red in its lowest byte, while HTML wants red first, so the bytes are printed
  // from low to high: 0x000080FF becomes "ff8000". The buffer takes the six digits and the
  // terminator.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return buffer;
}

// Maps a font height to the seven sizes of the HTML FONT tag. The bounds are inclusive: 12 gives 3
// and 13 gives 4. Zero and negative heights give 1.
int CGenHTMLTarget::FontSize(int s) {
  if (s <= 7) return 1;
  if (s <= 9) return 2;
  if (s <= 12) return 3;
  if (s <= 18) return 4;
  if (s <= 25) return 5;
  if (s <= 30) return 6;
  return 7;
}

// The text goes into the markup unchanged, so callers pass it already encoded.
CString CGenHTMLTarget::FormatText(const CString& text, const LOGFONT& font, COLORREF color) {
  CString t = text;
  ReplaceAll(t, "\r\n", "\n");
  // HTML folds line breaks, tabs and repeated blanks into one blank, so text with any of them is
  // set in PRE. This is also what makes the breaks inserted by WrapValue visible.
  const bool pre = t.find_first_of("\n\t") != CString::npos || t.find("  ") != CString::npos;
  // The length is bounded because a face name that fills the whole array has no terminator.
  const CString face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  CString r = "<FONT SIZE=" + Number(FontSize(font.lfHeight)) + " COLOR=#" + ColorText(color) +
              " FACE='" + face + "'>" + t + "</FONT>";
  // Each style wraps the result so far, so the tags nest properly, with PRE outermost.
  if (font.lfWeight == 700) r = "<B>" + r + "</B>";
  if (font.lfItalic != 0) r = "<I>" + r + "</I>";
  if (font.lfUnderline != 0) r = "<U>" + r + "</U>";
  if (font.lfStrikeOut != 0) r = "<S>" + r + "</S>";
  if (pre) r = "<PRE>" + r + "</PRE>\n";
  return r;
}

// Breaks long text at white space by overwriting a blank with a line break, so the length never
// changes. With width 5, "abc def ghi" becomes "abc\ndef\nghi". Text no longer than the width, or
// a width of zero or less, leaves the value as it is.
CString CGenHTMLTarget::WrapValue(const CString& text, int width) {
  CString s = text;
  if (width <= 0 || s.size() <= static_cast<std::size_t>(width)) return s;
  const std::size_t n = s.size();
  const std::size_t none = CString::npos;
  std::size_t p = 0;
  int c = 0;
  std::size_t b = none;
  while (p < n) {
    // Remembers the latest white space of the current line as the place to break it.
    if (IsWhite(s[p])) b = p;
    // A line break already in the text starts a new line, so the count and the remembered blank
    // start over.
    if (s[p] == '\n') {
      c = 0;
      b = none;
      ++p;
    } else if (c < width - 1) {
      ++c;
      ++p;
    } else {
      // The line is full. Breaking at the remembered blank sends the scan back to the word behind
      // it. In the example the fifth character is the "d" at index 4, the blank at 3 becomes the
      // break, and the scan goes on at 5.
      if (b != none) {
        s[b] = '\n';
        p = b + 2;
      } else {
        while (p < n && !IsWhite(s[p])) ++p;
        while (p < n && IsWhite(s[p])) ++p;
        // A word longer than the width is not split: the scan runs to its end and turns the last
        // blank behind it into the break. If nothing follows, the text stays as it is. "abcdefg
        // hi" at width 5 becomes "abcdefg\nhi".
        if (p < n) {
          s[p - 1] = '\n';
          ++p;
        }
      }
      c = 0;
      b = none;
    }
  }
  return s;
}

// Replaces the characters that have a meaning in markup. The text is read once and the output is
// not read again, so the ampersands of new entities are not encoded a second time. Apostrophes are
// replaced on request, for attributes quoted with them.
CString CGenHTMLTarget::Encode(const CString& text, bool apostrophe) {
  CString out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += apostrophe ? "&#39;" : "'";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Wraps before encoding, so that an entity counts as the one character it shows and cannot be torn
// apart. Apostrophes may stay, as cell values go between tags and not into attributes.
CString CGenHTMLTarget::PrepareValue(const CString& text, int width) {
  return Encode(WrapValue(text, width), false);
}

// Drops blanks, dots, separators and other punctuation, so "Sales (2)" gives "Sales2". The links
// to section pages are written without quotes, where a blank would end the address. Writers of
// links and of pages both need this same form of the title.
CString CGenHTMLTarget::SafeFileTitle(const CString& title) {
  CString out;
  for (char ch : title) {
    const auto u = static_cast<unsigned char>(ch);
    if (std::isalnum(u) || ch == '-' || ch == '_' || u >= 0x80) out += ch;
  }
  return out;
}

// --- Output ---

bool CGenHTMLTarget::ClosePage() {
  if (m_pOutput == nullptr) return true;
  const bool closed = m_pOutput->Close();
  m_pOutput.reset();
  if (m_bWriteFailed || !closed) {
    // The write flag belongs to one page and is cleared for the next, while m_bBroken stays set
    // until the next Generate and makes the run fail.
    m_bWriteFailed = false;
    m_bBroken = true;
    AfxMessageBox(pm::rptdesigner::FormatMessageText(kCannotOpenPage, m_sPage).c_str(), MB_OK);
    return false;
  }
  return true;
}

// Takes the name without folder or extension. FALSE means that either the previous page failed on
// closing or this one could not be opened; the user has been told in both cases.
BOOL CGenHTMLTarget::OpenPage(const CString& name) {
  if (!ClosePage()) return FALSE;
  // Set only after ClosePage, whose message has to name the page that was being closed.
  m_sPage = name;
  const CString path = JoinPath(GetJXRTemplate()->GetOutputFolder(), name + ".htm");
  m_pOutput = pm::platform::TextStream::Open(path, pm::platform::TextStream::Mode::kWrite);
  if (m_pOutput == nullptr) {
    AfxMessageBox(pm::rptdesigner::FormatMessageText(kCannotOpenPage, name).c_str(), MB_OK);
    return FALSE;
  }
  return TRUE;
}

// With body false the caller must write its own BODY tag, which is how pages get their own colours
// or scripts.
void CGenHTMLTarget::PageHeader(bool body) {
  Put(kPageHead + "<TITLE>\nHalvane's Yembra - " + EncodeAll(m_pData->GetName()) +
      " Document\n</TITLE>\n</HEAD>\n");
  if (body) Put("<BODY>\n");
}

// Writes the closing tags only. The file stays open until the next OpenPage or ClosePage.
void CGenHTMLTarget::PageEnd() { Put("</BODY>\n</HTML>"); }

// Expands the macros in a copy with EncodeAll as the callback; the result goes straight to
// FormatText.
CString CGenHTMLTarget::ExpandEncoded(const CString& text) const {
  CString t = text;
  ExpandTextMacros(t, &EncodeAll);
  return t;
}

// --- Tables and cells ---

void CGenHTMLTarget::WriteTableOpening(int border) {
  Put("<TABLE CELLPADING=2 BORDER=" + Number(border) + " WIDTH=100%>\n");
}

// Writes the caption as a table of its own above the data. With a parent value it reads, for a
// format name "Column", the value "Orders" and a parent node "Table": Column(s) of "Orders" Table.
void CGenHTMLTarget::WriteCaption(const CQueryNode* table, const CString& parentValue) {
  Put("<TABLE CELLPADING=1 BORDER=2 WIDTH=100%>\n<TR>\n");
  CString caption = EncodeAll(FormatName(table));
  if (parentValue != kNoParent) {
    const CQueryNode* parent = table->GetParent();
    caption += "(s) of \"" + EncodeAll(parentValue) + "\" " +
               (parent != nullptr ? EncodeAll(parent->GetData().GetName()) : CString());
  }
  // The cast gives null for a missing format as well as for one of another kind, and the zero
  // defaults below then apply.
  const auto* format = dynamic_cast<const CJXRTabFormat*>(table->GetData().GetFormat());
  LOGFONT font{};
  COLORREF color = 0;
  COLORREF bk = 0;
  int alignment = 0;
  if (format != nullptr) {
    font = format->GetFont();
    color = format->GetColor();
    bk = format->GetBkColor();
    alignment = format->GetAlignment();
  }
  Put(AlignedOpening(alignment) + ColorText(bk) + ">\n");
  Put(FormatText(caption, font, color));
  Put("</TD>\n</TR>\n</TABLE>");
}

CString CGenHTMLTarget::AlignedCell(int alignment, int type) const {
  // Alignment 3 lets the column type decide: text goes left, everything else right.
  if (alignment == 3) alignment = type == JXR_COLUMN_TEXT ? 0 : 1;
  return AlignedOpening(alignment);
}

void CGenHTMLTarget::WriteHeaderCell(const CQueryNode* table, std::size_t child,
                                     const CString& width, int type, bool prefixed) {
  // A blank filler cell. The child index is not used here, so callers may pass 0 even for a table
  // without children.
  if (type == JXR_COLUMN_NONE) {
    Put("<TD VALIGN=TOP BGCOLOR=#FFFFFF WIDTH=" + width +
        ">\n<B><FONT SIZE=2 FACE=Arial>&nbsp</FONT></B>\n</TD>\n");
    return;
  }
  const CQueryNode* k = table->GetChild(child);
  // A nested table is headed by its node's own name, a scalar column by the name of its format.
  // The prefix follows the same choice for the table.
  CString text = type == JXR_COLUMN_RECORDSET ? k->GetData().GetName() : FormatName(k);
  if (prefixed) {
    text = (type == JXR_COLUMN_RECORDSET ? table->GetData().GetName() : FormatName(table)) + " " +
           text;
  }
  text = EncodeAll(text);
  // Columns that lead to nested tables have fixed colours and need no column format.
  if (HasChildren(k)) {
    Put("<TD VALIGN=TOP BGCOLOR=#64B1FF WIDTH=" + width + ">\n<B><FONT SIZE=2 FACE=Arial>" + text +
        "</FONT></B>\n</TD>\n");
    return;
  }
  const auto* format = dynamic_cast<const CJXRColFormat*>(k->GetData().GetFormat());
  // WriteValueCell drops the cell on the same condition, so a scalar column without a format is
  // missing from header and rows alike and the others stay aligned.
  if (format == nullptr) return;
  Put(AlignedCell(format->GetAlignment(), type) + ColorText(format->GetHeaderBkColor()) +
      " WIDTH=" + width + ">\n");
  Put(FormatText(text, format->GetHeaderFont(), format->GetHeaderColor()));
  Put("</TD>\n");
}

// Expects encoded text, as ScalarCell and PrepareValue return it. The filler type needs neither
// text nor format.
void CGenHTMLTarget::WriteValueCell(const CString& text, const CJXRFormat* f, int type) {
  if (type == JXR_COLUMN_NONE) {
    Put("<TD VALIGN=CENTER BGCOLOR=#FFFFFF>\n<B><FONT SIZE=2 FACE=Arial>&nbsp</FONT></B>\n</TD>\n");
    return;
  }
  const auto* format = dynamic_cast<const CJXRColFormat*>(f);
  if (format == nullptr) return;
  Put(AlignedCell(format->GetAlignment(), type) + ColorText(format->GetCellBkColor()) + ">\n");
  Put(FormatText(text, format->GetCellFont(), format->GetCellColor()));
  Put("</TD>\n");
}

// The anchor must be spelled exactly like the A NAME that WriteTabularTable puts in front of the
// nested table.
void CGenHTMLTarget::WriteLinkCell(const CString& anchor) {
  Put("<TD ALIGN=CENTER VALIGN=CENTER>\n<A HREF=#" + anchor + "><IMG src=" + m_sLinkImage +
      " border=0></A>\n</TD>\n");
}

void CGenHTMLTarget::WriteEmptyLinkCell() {
  Put("<TD ALIGN=CENTER VALIGN=CENTER>\n<FONT SIZE=1 FACE=Arial></FONT>\n&nbsp</TD>\n");
}

// Returns finished cell markup. Null text, and text that is missing or blank, becomes a
// non-breaking space so that the cell is not empty.
CString CGenHTMLTarget::ScalarCell(CJXRRecord* record, int j, int type) const {
  if (type == JXR_COLUMN_TEXT) {
    if (record->IsNull(j)) return kBlankCell;
    const char* raw = record->GetValue(j).pszText;
    const CString text = raw != nullptr ? raw : "";
    if (IsBlank(text)) return kBlankCell;
    // Tested on the raw value, because after encoding the angle brackets would no longer match.
    if (text == "<unknown>") return "UNKNOWN";
    return PrepareValue(text, m_nMaxWidth);
  }
  if (record->IsNull(j)) return kBlankCell;
  return PrepareValue(record->GetValueAsString(j), m_nMaxWidth);
}

// Writes one table for the set, with a link in place of each nested set, and then the nested
// tables themselves below it by recursion. The prefix starts the anchor names of this table's
// links.
void CGenHTMLTarget::WriteTabularTable(CJXRRecordSet* set, const CQueryNode* table,
                                       const CString& parentValue, const CString& prefix) {
  if (set == nullptr || table == nullptr) return;
  const int c = set->GetColumnCount();
  WriteCaption(table, parentValue);
  int e = 0;
  for (int j = 0; j < c; ++j) {
    if (set->GetColumnType(j) == JXR_COLUMN_RECORDSET) ++e;
  }
  const std::size_t children = table->GetChildCount();
  // With nothing but nested sets there is no row to show, so the nested tables follow directly.
  // Leaving here also keeps the width division below from dividing by zero, including for a set
  // without columns.
  if (c == e) {
    for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
      for (std::size_t i = 0; i < children; ++i) {
        const CQueryNode* k = table->GetChild(i);
        const int j = FindColumn(r, c, k->GetData().GetId());
        // A negative index must be ruled out before the column is asked for its type, and the
        // nested set is read only after the type and null tests.
        if (j < 0 || r->GetColumnType(j) != JXR_COLUMN_RECORDSET || r->IsNull(j)) continue;
        WriteTabularTable(r->GetValue(j).pRecordSet, k, kNoParent, "linkTab");
      }
    }
    return;
  }
  // Link columns take 80 each and the others share what is left of 800. With five columns, two of
  // them nested, that is (800 - 160) / 3 = 213.
  const CString w = Number((800 - 80 * e) / (c - e));
  WriteTableOpening(2);
  Put("<TR>\n");
  for (std::size_t i = 0; i < children; ++i) {
    const CQueryNode* k = table->GetChild(i);
    if (!Included(k)) continue;
    const int j = FindColumn(set, k->GetData().GetId());
    if (j < 0) continue;
    const int type = set->GetColumnType(j);
    WriteHeaderCell(table, i, type == JXR_COLUMN_RECORDSET ? CString("80") : w, type, false);
  }
  Put("</TR>\n");
  // Adds a count of at least three digits to the prefix. A nested table gets its own anchor as
  // prefix, so below "linkTab001" the first link is "linkTab001000".
  auto anchor = [&prefix](int a) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", a);
    return prefix + digits;
  };
  int a = 0;
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    Put("<TR>\n");
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* k = table->GetChild(i);
      if (!Included(k)) continue;
      const int j = FindColumn(r, c, k->GetData().GetId());
      if (j < 0) continue;
      const int t = r->GetColumnType(j);
      if (t >= 0 && t <= 4) {
        WriteValueCell(ScalarCell(r, j, t), k->GetData().GetFormat(), t);
      } else if (t == JXR_COLUMN_RECORDSET) {
        // A null nested set gets an empty cell and uses up no anchor number; the second pass skips
        // it as well.
        if (r->IsNull(j)) {
          WriteEmptyLinkCell();
        } else {
          WriteLinkCell(anchor(a++));
        }
      } else if (t == JXR_COLUMN_NONE) {
        WriteValueCell(CString(), nullptr, JXR_COLUMN_NONE);
      }
    }
    Put("</TR>\n");
  }
  Put("</TABLE>\n");
  const int key = FindNameColumn(table, set);
  // The captions of the nested tables quote the name value of the record they belong to, so they
  // are written only when there is a name column.
  if (key < 0) return;
  // Counting starts again at 0. This pass has to meet the nested sets in the order of the rows
  // above, or links would lead to the wrong table.
  a = 0;
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* k = table->GetChild(i);
      if (!HasChildren(k) || !Included(k)) continue;
      const int j = FindColumn(r, c, k->GetData().GetId());
      if (j < 0 || r->GetColumnType(j) != JXR_COLUMN_RECORDSET || r->IsNull(j)) continue;
      const CString name = anchor(a++);
      Put("<A NAME = \"" + name + "\"></A>\n");
      const char* raw = r->IsNull(key)                             ? nullptr
                        : r->GetColumnType(key) == JXR_COLUMN_TEXT ? r->GetValue(key).pszText
                                                                   : nullptr;
      const CString value = raw != nullptr ? CString(raw) : r->GetValueAsString(key);
      WriteTabularTable(r->GetValue(j).pRecordSet, k, value, name);
    }
  }
}

// Puts all levels into a single HTML table: only depth 0 opens and closes it, and deeper calls add
// rows. d is the number of blank cells that indent a row, n the number of cells across the whole
// hierarchy, which stays the same through the recursion.
void CGenHTMLTarget::WriteHierarchicalTable(CJXRRecordSet* set, const CQueryNode* table, int d,
                                            int n) {
  if (n <= 0 || set == nullptr || table == nullptr) return;
  // All cells are equally wide, so six cells get 133 each. The test above has excluded zero.
  const CString w = Number(800 / n);
  const int c = set->GetColumnCount();
  const std::size_t children = table->GetChildCount();
  if (d == 0) WriteTableOpening(0);
  Put("<TR>\n");
  for (int i = 0; i < d; ++i) WriteHeaderCell(table, 0, w, JXR_COLUMN_NONE, false);
  int m = 0;
  for (std::size_t i = 0; i < children; ++i) {
    const CQueryNode* k = table->GetChild(i);
    if (!Included(k)) continue;
    const int j = FindColumn(set, k->GetData().GetId());
    if (j < 0) continue;
    const int type = set->GetColumnType(j);
    // Nested sets have no column of their own in this layout. They are counted here and become
    // blank cells at the end of the header row.
    if (type == JXR_COLUMN_RECORDSET) {
      ++m;
    } else {
      WriteHeaderCell(table, i, w, type, true);
    }
  }
  for (int i = 0; i < m; ++i) WriteHeaderCell(table, 0, w, JXR_COLUMN_NONE, false);
  Put("</TR>\n");
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    Put("<TR>\n");
    for (int i = 0; i < d; ++i) WriteValueCell(CString(), nullptr, JXR_COLUMN_NONE);
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* k = table->GetChild(i);
      if (!Included(k)) continue;
      const int j = FindColumn(r, c, k->GetData().GetId());
      if (j < 0) continue;
      const int t = r->GetColumnType(j);
      if (t >= 0 && t <= 4) {
        WriteValueCell(ScalarCell(r, j, t), k->GetData().GetFormat(), t);
      } else if (t == JXR_COLUMN_NONE) {
        WriteValueCell(CString(), nullptr, JXR_COLUMN_NONE);
      }
    }
    Put("</TR>\n");
    // The nested sets of a record follow directly below its row, each with its own header row, one
    // cell further in.
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* k = table->GetChild(i);
      if (!Included(k) || !HasChildren(k)) continue;
      const int j = FindColumn(r, c, k->GetData().GetId());
      if (j < 0 || r->GetColumnType(j) != JXR_COLUMN_RECORDSET || r->IsNull(j)) continue;
      WriteHierarchicalTable(r->GetValue(j).pRecordSet, k, d + 1, n);
    }
  }
  if (d == 0) Put("</TABLE>\n");
}

// --- The site ---

int CGenHTMLTarget::Generate() {
  if (m_pData == nullptr) return 0;
  CJXRTemplate* t = GetJXRTemplate();
  const CString folder = t->GetOutputFolder();
  if (!pm::rptdesigner::MakeOutputFolder(folder)) return 0;
  // Null when there is no document format of this kind; the page writers test for that and leave
  // out title, header and footer text.
  m_pDoc = dynamic_cast<const CJXRDocFormat*>(CJXRLayoutManager::Instance().GetFormat(0, nullptr));
  m_nMaxWidth = t->GetMaxColumnWidth();
  m_bBroken = false;
  m_bWriteFailed = false;
  // The host writes the diagram pictures into "Images"; the pages name the
  // folder as it is spelled on disk, so a case-sensitive reader finds it.
  m_sImages =
      FileNameOf(pm::platform::FromHostPath(pm::platform::ResolvePath(JoinPath(folder, "images"))));
  if (m_sImages.empty()) m_sImages = "images";

  m_sLinkImage = "link.jpeg";
  const CString link = JoinPath(folder, m_sLinkImage);
  // A write-protected link picture is reported but does not stop the run; the pages then use the
  // file that is already there.
  if (pm::platform::PathExists(link) && !FileWritable(link)) {
    AfxMessageBox(pm::rptdesigner::FormatMessageText(kCannotOpenPage, link).c_str(), MB_OK);
  } else {
    pm::rptdesigner::WriteImage(IDB_JXR_LINK, link);
  }
  m_bFramePage = 0;
  // The chain stops at the first step that fails or is cancelled, so later pages are not started.
  int result = MainPage() != 0 && ComponentList() != 0 && TitlePage() != 0 && SectionPages() != 0;
  // The last section page is still open at this point. Closing it can bring up a write failure, so
  // it has to happen before the result is final.
  if (!ClosePage()) result = 0;
  if (m_bBroken) result = 0;
  m_bFramePage = 0;
  return result;
}

// Builds the path from the same name that MainPage gives its file.
int CGenHTMLTarget::Show() {
  const CString path = JoinPath(GetJXRTemplate()->GetOutputFolder(), m_pData->GetName() + ".htm");
  if (!pm::rptdesigner::OpenDocument(path)) {
    AfxMessageBox(kCannotRunBrowser, MB_OK);
    return 0;
  }
  return 1;
}

// Writes the frameset with the component list on the left and the report on the right. The file
// names must match those opened by ComponentList and TitlePage, and links elsewhere use REPWINDOW
// to load into the right frame.
int CGenHTMLTarget::MainPage() {
  if (!StepProgress("Generating Main Page")) return 0;
  if (!OpenPage(m_pData->GetName())) return 0;
  Put(kPageHead + "<TITLE> Halvane's Yembra - " + EncodeAll(m_pData->GetName()) +
      " Document</TITLE>\n</HEAD>\n<FRAMESET COLS=\"200,*\">\n"
      "<FRAME SRC = Components.htm SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 MARGINWIDTH=2>\n"
      "<FRAME SRC = Title.htm NAME=REPWINDOW SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 "
      "MARGINWIDTH=2>\n</FRAMESET>\n</HTML>\n");
  return ClosePage() ? 1 : 0;
}

// Writes the navigation page. Its links are written before the section pages exist, so names are
// built here by the same rules as in SectionPage and DiagramPage.
int CGenHTMLTarget::ComponentList() {
  if (!StepProgress("Generating List Components")) return 0;
  if (!OpenPage("Components")) return 0;
  PageHeader(false);
  Put("<BODY BGCOLOR=#FFFF99 TEXT=#000000 LINK=#000000 VLINK=#000000 ALINK=#990000>\n");
  LogoBlock();
  Put("<P>&nbsp<P><P>&nbsp<P>\n<P><TABLE>\n<B><FONT FACE=Arial SIZE=2 COLOR=#0033FF>"
      "Report Components:</FONT></B>\n<P><TABLE>\n");
  CJXRTemplate* t = GetJXRTemplate();
  for (int i = 0; i < m_pData->GetTitleCount(); ++i) {
    const CString title = EncodeAll(m_pData->GetTitle(i));
    const CString f = SafeFileTitle(m_pData->GetFileTitle(i));
    // The index is checked first because there can be more titles than sections.
    const bool pictures =
        i < m_pData->GetSectionCount() && m_pData->GetSectionKind(i) == JXR_SECTION_PICTURES;
    // A picture section shows its title as plain text, followed by one link per picture. The
    // picture's index in the list is part of the file name, as in DiagramPage.
    if (pictures) {
      Put("<TR><TD ALIGN = LEFT>\n<FONT FACE=Arial SIZE=2 COLOR=#0033FF>" + title +
          "\n</FONT></TD></TR>\n");
      const SPictureList* list = m_pData->GetPictures(i);
      for (DWORD j = 0; list != nullptr && list->ppPictures != nullptr && j < list->nCount; ++j) {
        const SDiagramPicture* p = list->ppPictures[j];
        Put("<TR><TD ALIGN = LEFT>\n<A HREF = " + f + Number(j) +
            ".htm TARGET=REPWINDOW><FONT FACE=Arial SIZE=2>" +
            (p != nullptr ? EncodeAll(p->sName) : CString()) + "\n</FONT></TD></TR>\n");
      }
      continue;
    }
    Put("<TR><TD ALIGN = LEFT>\n");
    // Title i belongs to template element i + 1, an offset used wherever a section looks up its
    // element.
    const CJXRElement* element = t->GetElement(i + 1);
    const auto* format =
        element != nullptr ? dynamic_cast<const CJXRRepFormat*>(element->GetFormat()) : nullptr;
    const int layout = format != nullptr ? format->GetLayout() : 0;
    // The layout only picks which of the section's two pages opens first. Without a report format
    // that is the tabular one; a layout other than 0 and 1 gets no link.
    if (layout == 0) {
      Put("<A HREF = " + f + "TabLkd.htm TARGET=REPWINDOW>");
    } else if (layout == 1) {
      Put("<A HREF = " + f + "LS.htm TARGET=REPWINDOW>");
    }
    Put("<FONT FACE=Arial SIZE=2>" + title + "\n</FONT></TD></TR>\n");
  }
  Put("</TABLE>\n");
  PageEnd();
  return ClosePage() ? 1 : 0;
}

// Brings the logo file into the output folder and writes the image, so that the pages refer to it
// by bare file name.
void CGenHTMLTarget::LogoBlock() {
  const CJXRPreferences* prefs = GetJXRPreferences();
  if (prefs->GetLogoFlag() == 0) return;
  const CString folder = GetJXRTemplate()->GetOutputFolder();
  CString source;
  if (prefs->GetInternalLogoFlag() != 0) {
    const CString path = JoinPath(folder, "company.jpeg");
    // A write-protected old picture is reported and the logo is left out of the page.
    if (pm::platform::PathExists(path) && !FileWritable(path)) {
      AfxMessageBox(pm::rptdesigner::FormatMessageText(kCannotOpenPage, path).c_str(), MB_OK);
      return;
    }
    pm::rptdesigner::WriteImage(IDB_JXR_COMPANY, path);
    source = "company.jpeg";
  } else {
    const CString logo = prefs->GetLogoPath();
    source = FileNameOf(logo);
    // FALSE allows an existing copy to be overwritten. The error code is fetched straight after
    // the copy, before another call can change it. A failure is shown, but the image tag is still
    // written.
    if (!CopyFile(logo.c_str(), JoinPath(folder, source).c_str(), FALSE)) {
      const CString text = ErrorText(GetLastError());
      MessageBox(nullptr, text.c_str(), "System Error", MB_OK | MB_ICONINFORMATION);
    }
  }
  CString link = prefs->GetCompanyLink();
  if (!link.empty() && link.find("http://") == CString::npos) link = "http://" + link;
  const CString image = "<IMG src=\"" + EncodeAll(source) + "\">";
  if (!link.empty()) {
    Put("<P><A HREF=" + link + " TARGET=REPWINDOW>" + image + "</A><P>");
  } else {
    Put("<P>" + image + "<P>");
  }
}

int CGenHTMLTarget::TitlePage() {
  if (!StepProgress("Generating Title Page")) return 0;
  if (!OpenPage("Title")) return 0;
  PageHeader(false);
  Put("<BODY BGCOLOR=#7aa9d8>\n<TABLE CELLPADING=1 BORDER=0 WIDTH=100% HEIGHT=100%>\n<TR>\n"
      "<TD ALIGN=CENTER VALIGN=MIDDLE BGCOLOR=#7aa9d8>\n");
  if (m_pDoc != nullptr) {
    Put(FormatText(ExpandEncoded(m_pDoc->GetTitle()), m_pDoc->GetTitleFont(),
                   m_pDoc->GetTitleColor()));
  }
  Put("</TD>\n</TR>\n</TABLE>\n");
  PageEnd();
  return ClosePage() ? 1 : 0;
}

// Returns 0 when the user cancels or a page could not be written completely. A tabular section
// gets both layouts whatever its format says, because FormatsBar links each page to the other.
int CGenHTMLTarget::SectionPages() {
  for (int i = 0; i < m_pData->GetSectionCount(); ++i) {
    if (!StepProgress(pm::rptdesigner::kGeneratingSection + m_pData->GetFileTitle(i))) return 0;
    const int kind = m_pData->GetSectionKind(i);
    if (kind == JXR_SECTION_EMPTY) continue;
    if (kind == JXR_SECTION_PICTURES) {
      PicturePages(i);
    } else {
      SectionPage(i, false);
      SectionPage(i, true);
    }
    if (m_bBroken) return 0;
  }
  return 1;
}

// Leaves its page open at the end; the next OpenPage or the end of Generate closes it. Both
// layouts walk the same record set, each from its first record.
void CGenHTMLTarget::SectionPage(int i, bool hierarchical) {
  const CString f = SafeFileTitle(m_pData->GetFileTitle(i));
  if (!OpenPage(f + (hierarchical ? "LS" : "TabLkd"))) return;
  PageHeader(false);
  Put("<BODY LINK=#000000 VLINK=#000000 ALINK=#990000>\n");
  FormatsBar(f, hierarchical ? 1 : 0);
  HeaderBlock();
  SectionCaption(i);
  const CJXRElement* element = GetJXRTemplate()->GetElement(i + 1);
  const CQueryNode* root =
      element != nullptr && element->GetTree() != nullptr ? element->GetTree()->GetRoot() : nullptr;
  CJXRRecordSet* set = m_pData->GetRecordSet(i);
  if (hierarchical) {
    WriteHierarchicalTable(set, root, 0, GetHierarchyWidth(set));
  } else {
    WriteTabularTable(set, root, kNoParent, "linkTab");
  }
  FooterBlock();
  PageEnd();
}

// Writes the bar that switches between the two layouts, with the current one (0 tabular, 1
// hierarchical) in its own colour. The suffixes must match the page names in SectionPage.
void CGenHTMLTarget::FormatsBar(const CString& f, int current) {
  Put("<P>\n<TABLE CELLPADING=1 BORDER=0 WIDTH=100%>\n<TR>\n<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n"
      "<B><FONT SIZE=2 FACE=Arial>FORMATS:</FONT></B>\n</TD>\n<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n");
  if (current == 0) {
    Put("<A HREF=" + f +
        "TabLkd.htm><B><FONT SIZE=2 FACE=Arial COLOR=#990000>TABULAR</FONT></B></A>\n");
  } else {
    Put("<B><FONT SIZE=2 FACE=Arial><A HREF=" + f + "TabLkd.htm>TABULAR</A></FONT></B>\n");
  }
  Put("</TD>\n<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n");
  if (current == 1) {
    Put("<A HREF=" + f +
        "LS.htm><B><FONT SIZE=2 FACE=Arial COLOR=#990000>HIERARCHICAL</FONT></B></A>\n");
  } else {
    Put("<B><FONT SIZE=2 FACE=Arial><A HREF=" + f + "LS.htm>HIERARCHICAL</A></FONT></B>\n");
  }
  Put("</TD>\n</TR>\n</TABLE>\n</P>\n");
}

// Without a document format the cell is still written, left-aligned and empty, so the table stays
// complete. FooterBlock does the same.
void CGenHTMLTarget::HeaderBlock() {
  Put("<TABLE CELLPADING=1 BORDER=0 WIDTH=100%>\n<TR>\n");
  if (m_pDoc != nullptr) {
    Put(PlainOpening(m_pDoc->GetHeaderAlignment()));
    Put(FormatText(ExpandEncoded(m_pDoc->GetHeader()), m_pDoc->GetHeaderFont(),
                   m_pDoc->GetHeaderColor()));
  } else {
    Put(PlainOpening(0));
  }
  Put("</TD>\n</TR>\n</TABLE>\n");
}

void CGenHTMLTarget::FooterBlock() {
  Put("<P></P><TABLE CELLPADING=1 BORDER=0 WIDTH=100%>\n<TR>\n");
  if (m_pDoc != nullptr) {
    Put(PlainOpening(m_pDoc->GetFooterAlignment()));
    Put(FormatText(ExpandEncoded(m_pDoc->GetFooter()), m_pDoc->GetFooterFont(),
                   m_pDoc->GetFooterColor()));
  } else {
    Put(PlainOpening(0));
  }
  Put("</TD>\n</TR>\n</TABLE>\n");
}

// Writes the section's name in the style of its report format, or an empty cell when there is
// none.
void CGenHTMLTarget::SectionCaption(int i) {
  const CJXRElement* element = GetJXRTemplate()->GetElement(i + 1);
  const auto* format =
      element != nullptr ? dynamic_cast<const CJXRRepFormat*>(element->GetFormat()) : nullptr;
  Put("<TABLE CELLPADING=1 BORDER=2 WIDTH=100%>\n<TR>\n");
  if (format != nullptr) {
    Put(AlignedOpening(format->GetAlignment()) + ColorText(format->GetBkColor()) + ">\n");
    Put(FormatText(EncodeAll(*format->GetName()), format->GetFont(), format->GetColor()));
  } else {
    Put(AlignedOpening(0) + ColorText(0) + ">\n");
  }
  Put("</TD>\n</TR>\n</TABLE>\n");
}

// Empty entries are skipped but keep their index, so page names still agree with the links in
// ComponentList.
void CGenHTMLTarget::PicturePages(int i) {
  const SPictureList* list = m_pData->GetPictures(i);
  for (DWORD j = 0; list != nullptr && list->ppPictures != nullptr && j < list->nCount; ++j) {
    if (list->ppPictures[j] != nullptr) DiagramPage(i, static_cast<int>(j), list->ppPictures[j]);
    if (m_bBroken) return;
  }
}

// Writes the diagram as an image map and then a detail page for each spot that can be matched to a
// record set. Pictures of a kind other than 2 get no page.
void CGenHTMLTarget::DiagramPage(int i, int index, const SDiagramPicture* p) {
  if (p->nKind != 2) return;
  if (!OpenPage(SafeFileTitle(m_pData->GetFileTitle(i)) + Number(index))) return;
  // With this setting the spots link directly to the detail pages; otherwise a script opens them
  // in a window of their own.
  const bool links = m_pDoc != nullptr && m_pDoc->GetPictureReports() == 1;
  PageHeader(false);
  if (!links) {
    // The script keeps one report window. If it is still open, only its second frame is replaced,
    // with the "_2" page; otherwise the whole frameset page is opened. Leaving the diagram closes
    // the window.
    Put("<BODY ONUNLOAD=\"close_winrep();\">\n"
        "<SCRIPT>\nvar win = null;\n"
        "function close_winrep()\n{\n"
        " if (win && !win.closed)\n {\n"
        "  win.close();\n }\n}\n"
        "function show_rep(rep_pict)\n"
        "{\n"
        " if (win && !win.closed)\n {\n"
        "  win.frames[1].location.replace(rep_pict + \"_2.htm\");\n  win.focus();\n  return;\n }\n"
        " win = window.open(rep_pict + \".htm\", \"JXRViewReportPicture\",\"titlebar=no,"
        "scrollbars=yes,top=0,left=0,resizable=yes,height=350,width=400\");\n}\n"
        "</SCRIPT>\n");
  }
  const auto* jpeg = dynamic_cast<const SJPEGPicture*>(p->pPicture);
  // Without a picture there are no spots either, so the page ends here and the counter does not
  // move.
  if (p->pPicture == nullptr) {
    PageEnd();
    return;
  }
  const CString file = jpeg != nullptr ? jpeg->sFileName : CString();
  Put("<P><IMG src='" + EncodeAll(m_sImages + "/" + file) + "' usemap ='#mapdiagram'>\n");
  Put("<MAP name='mapdiagram'>\n");
  const auto& spots = p->pPicture->m_details;
  for (std::size_t k = 0; k < spots.size(); ++k) {
    const SPictureDetails* spot = spots[k];
    if (spot == nullptr) continue;
    // The number comes from the spot's position, counting empty entries. With the counter at 5,
    // the spot at index 2 links to PictureTabLkd7, and the loop below must call DetailPage with
    // the same 7.
    const CString n = Number(static_cast<long long>(k) + g_pictureCounter);
    // Large enough for any rectangle: four 32-bit numbers of up to 11 characters, three commas and
    // the terminator need 48.
    char coords[64];
    std::snprintf(coords, sizeof coords, "%d,%d,%d,%d", static_cast<int>(spot->rect.left),
                  static_cast<int>(spot->rect.top), static_cast<int>(spot->rect.right),
                  static_cast<int>(spot->rect.bottom));
    const CString tail =
        " alt='" + EncodeAll(spot->sName) + "' shape='rect' coords='" + coords + "'>\n";
    if (links) {
      Put("<AREA HREF=PictureTabLkd" + n + ".htm" + tail);
    } else {
      Put("<AREA HREF=\"JAVASCRIPT:var rep='PictureTabLkd" + n + "'; show_rep(rep);\"" + tail);
    }
  }
  Put("</MAP>\n</IMG>\n</P>\n");
  // The diagram page has to be complete here, since the first DetailPage call closes it to open
  // its own.
  PageEnd();
  const CJXRElement* element = GetJXRTemplate()->GetElement(i + 1);
  const CQueryNode* root =
      element != nullptr && element->GetTree() != nullptr ? element->GetTree()->GetRoot() : nullptr;
  if (root != nullptr && root->GetChildCount() > 1) {
    for (std::size_t k = 0; k < spots.size() && !m_bBroken; ++k) {
      const SPictureDetails* spot = spots[k];
      if (spot == nullptr || spot->pCategoryId == nullptr) continue;
      // Finds the query node for the spot's category: the first child of the root with an equal
      // id.
      const CQueryNode* q = nullptr;
      for (std::size_t c = 0; c < root->GetChildCount() && q == nullptr; ++c) {
        const ID_OBJECT* id = root->GetChild(c)->GetData().GetId();
        if (id != nullptr && *id == *spot->pCategoryId) q = root->GetChild(c);
      }
      // The position of the category in the picture's list also selects its record set. The list
      // size stands for "not found", and the bounds test below covers a shorter list of record
      // sets.
      std::size_t m = p->categoryIds.size();
      for (std::size_t c = 0; c < p->categoryIds.size() && m == p->categoryIds.size(); ++c) {
        if (p->categoryIds[c] != nullptr && *p->categoryIds[c] == *spot->pCategoryId) m = c;
      }
      if (q == nullptr || m == p->categoryIds.size() || m >= p->recordSets.size()) continue;
      DetailPage(q, p->recordSets[m], spot, static_cast<int>(k) + g_pictureCounter);
    }
  }
  // Moved on only after the detail pages, because links and pages above are both numbered from the
  // old value. It grows by all spots, so the next diagram cannot reuse a number.
  g_pictureCounter += static_cast<int>(spots.size());
}

// Writes the record behind one spot as a two-column table, followed by its nested tables. In
// window mode the numbered page is only a frameset, and the content goes into a second page with
// "_2" added.
void CGenHTMLTarget::DetailPage(const CQueryNode* q, CJXRRecordSet* set,
                                const SPictureDetails* spot, int n) {
  const CString page = "PictureTabLkd" + Number(n);
  if (!OpenPage(page)) return;
  const bool links = m_pDoc != nullptr && m_pDoc->GetPictureReports() == 1;
  if (links) {
    PageHeader(false);
  } else {
    Put(kPageHead + "<TITLE> Halvane's Yembra - " + EncodeAll(m_pData->GetName()) +
        " Document</TITLE>\n</HEAD>\n<FRAMESET ROWS=\"33,*\">\n"
        "<FRAME SRC=PictureFrame.htm FRAMEBORDER=1 MARGINHEIGHT=2 MARGINWIDTH=2>\n"
        "<FRAME SRC=" +
        page +
        "_2.htm SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 MARGINWIDTH=2>\n"
        "</FRAMESET>\n</HTML>\n");
    // The button frame is the same for all detail pages, so it is written once per run, when first
    // needed. OpenPage in here closes the frameset page just written.
    if (m_bFramePage == 0 && !FramePage()) return;
    if (!OpenPage(page + "_2")) return;
  }
  const int key = set != nullptr ? FindNameColumn(q, set) : -1;
  if (key < 0) {
    NoInformationPage();
    return;
  }
  CJXRRecord* record = nullptr;
  // Takes the first record whose name equals the spot's, ignoring case. The match is kept in its
  // own variable because the loop step moves r on once more before the condition ends the loop.
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr && record == nullptr;
       r = set->GetNextRecord()) {
    if (EqualNoCase(r->GetValueAsString(key), spot->sName)) record = r;
  }
  if (record == nullptr) {
    NoInformationPage();
    return;
  }
  PageHeader(true);
  HeaderBlock();
  Put("<P></P>\n");
  WriteCaption(q, kNoParent);
  WriteTableOpening(2);
  const int c = set->GetColumnCount();
  // The table is turned on its side: each scalar column becomes a row, with its heading in the
  // left third and the value beside it.
  for (std::size_t i = 0; i < q->GetChildCount(); ++i) {
    const CQueryNode* k = q->GetChild(i);
    if (HasChildren(k) || !Included(k)) continue;
    const int j = FindColumn(record, c, k->GetData().GetId());
    if (j < 0) continue;
    Put("<TR>\n");
    WriteHeaderCell(q, i, "33%", set->GetColumnType(j), false);
    CString text = kBlankCell;
    if (!record->IsNull(j)) {
      const CString value = record->GetValueAsString(j);
      if (!IsBlank(value)) text = PrepareValue(value, m_nMaxWidth);
    }
    WriteValueCell(text, k->GetData().GetFormat(), record->GetColumnType(j));
    Put("</TR>\n");
  }
  Put("</TABLE>\n<P></P>\n<P></P>\n");
  // Nested sets could not be shown as a value in the rows above, so each follows as a full table
  // of its own.
  for (std::size_t i = 0; i < q->GetChildCount(); ++i) {
    const CQueryNode* k = q->GetChild(i);
    if (!HasChildren(k) || !Included(k)) continue;
    const int j = FindColumn(record, c, k->GetData().GetId());
    if (j < 0 || record->GetColumnType(j) != JXR_COLUMN_RECORDSET || record->IsNull(j)) continue;
    WriteTabularTable(record->GetValue(j).pRecordSet, k, kNoParent, "linkTab");
  }
  FooterBlock();
  PageEnd();
}

// Writes the frame with the print and close buttons. The script addresses the second frame of the
// parent, so the order of the frames in DetailPage matters.
bool CGenHTMLTarget::FramePage() {
  if (!OpenPage("PictureFrame")) return false;
  PageHeader(false);
  Put("<BODY BGCOLOR=#800000>\n<SCRIPT>\n"
      "function print_window()\n{\n parent.frames[1].focus();\n parent.frames[1].print();\n}\n"
      "function close_window()\n{\n parent.close();\n}"
      "</SCRIPT>\n<FORM>\n"
      "<INPUT TYPE=\"BUTTON\" Value=\"Print Report\" ONCLICK=\"print_window()\">\n"
      "<INPUT TYPE=\"BUTTON\" Value=\"Close Window\" ONCLICK=\"close_window()\">\n"
      "</FORM>\n");
  // Set only after the page could be opened, so after a failure the next detail page tries again.
  m_bFramePage = 1;
  return true;
}

// Takes the place of the record when the set has no name column or no record matches the spot. It
// also ends the page, so callers return right after it.
void CGenHTMLTarget::NoInformationPage() {
  Put("<TABLE CELLPADING=1 BORDER=0 WIDTH=100% HEIGHT=100%>\n<TR>\n"
      "<TD ALIGN=CENTER VALIGN=MIDDLE>\n"
      "<B><FONT SIZE=4 FACE=Arial>There is no information associated to this object!</FONT></B>\n"
      "</TD>\n</TR>\n</TABLE>\n");
  PageEnd();
}
