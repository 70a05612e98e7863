/*
 * Writes a report as one RTF file, front to back in a single pass. Generate opens the stream and
 * runs the document parts in a fixed order: head, header and footer, title page, table of
 * contents, body, end. RTF wants its font and colour tables in the head, so the formats of the
 * template are gathered before the first byte goes out, and text and cells later refer to them by
 * number. The body turns each record-set section into plain tables or an indented hierarchy, and
 * each picture section into embedded metafiles with detail tables. A table row is built in strict
 * order: row definition, cell definitions, cell contents, row end. Hidden TC entries written along
 * the way feed the table of contents.
 */
#include "reports/rptdesigner/core/generators/rtf_target.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/services.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/macros.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"

using pm::rptdesigner::FindColumn;
using pm::rptdesigner::FormatName;

namespace {

constexpr const char* kCannotRunRtfReader =
    "Cannot run the RTF reader (MS Word, WordPerfect, etc)!";
// In twips, 1440 to the inch, so a full-width table measures 6.25 inches.
constexpr int kTableWidth = 9000;
// The background of blank cells and of columns without a format. CollectTableFormats registers it,
// so that FindColour has a number for it.
constexpr COLORREF kWhite = 0xFFFFFF;

CString Number(long long n) { return std::to_string(n); }

// The search resumes behind the inserted text. WriteText relies on this: it replaces a line feed
// by a string that itself begins with a line feed, which would otherwise be found again without
// end. The from text must not be empty.
void ReplaceAll(CString& text, const CString& from, const CString& to) {
  for (std::size_t p = text.find(from); p != CString::npos; p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
}

// The length is bounded because a face name that fills the whole array has no terminating zero.
CString FaceOf(const LOGFONT& font) {
  return CString(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

bool Included(const CQueryNode* node) { return node->GetData().GetIncluded() != 0; }
bool HasChildren(const CQueryNode* node) { return node->GetChildCount() != 0; }

// Null when the node has no format or one of another kind. The writers then fall back to left
// alignment, an empty LOGFONT and colour 0.
const CJXRColFormat* ColumnFormat(const CQueryNode* node) {
  return dynamic_cast<const CJXRColFormat*>(node->GetData().GetFormat());
}
const CJXRTabFormat* TableFormat(const CQueryNode* node) {
  return dynamic_cast<const CJXRTabFormat*>(node->GetData().GetFormat());
}

// The first column of the set with the id that does not hold nested sets.
int ScalarColumn(CJXRRecordSet* set, const ID_OBJECT* id) {
  if (id == nullptr) return -1;
  for (int j = 0; j < set->GetColumnCount(); ++j) {
    const ID_OBJECT* c = set->GetColumnId(j);
    if (c != nullptr && *c == *id && set->GetColumnType(j) != JXR_COLUMN_RECORDSET) return j;
  }
  return -1;
}

// The text of a record's scalar column as the tables show it: empty for
// null, "UNKNOWN" for the model's unknown text, else the value.
CString CellText(CJXRRecord* record, int column, int type) {
  if (record->IsNull(column)) return CString();
  if (type == JXR_COLUMN_TEXT) {
    const char* raw = record->GetValue(column).pszText;
    const CString text = raw != nullptr ? raw : "";
    // The blank test comes before the comparison, so a text that counts as blank leaves the cell
    // empty, just as null does.
    if (CGenTarget::IsBlank(text)) return CString();
    if (text == "<unknown>") return "UNKNOWN";
    return text;
  }
  return record->GetValueAsString(column);
}

CString EscapeMacroValue(const CString& text) { return CGenRTFTarget::EscapeText(text); }

// The frame of an enhanced metafile (its header's rclFrame, in 0.01 mm):
// width and height, or false when the bytes hold no header.
bool MetafileFrame(const BYTE* bytes, DWORD count, long& width, long& height) {
  if (bytes == nullptr || count < 40) return false;
  // Reads a little-endian 32-bit value byte by byte, which needs no alignment of the buffer. The
  // bytes 10 27 00 00 give 0x2710, that is 10000, or 100 mm in a frame. The last field read starts
  // at 36 and ends at 40, hence the minimum count.
  auto word = [bytes](int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return static_cast<std::int32_t>(v);
  };
  // The first record of an enhanced metafile is its header, and that record has type 1.
  if (word(0) != 1) return false;
  width = static_cast<long>(word(32)) - word(24);
  height = static_cast<long>(word(36)) - word(28);
  return width > 0 && height > 0;
}

}  // namespace

CGenRTFTarget::CGenRTFTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress)
    : CGenTarget(std::move(data), progress) {}

// Generate drops the stream once it has closed it, so a stream still held here belongs to a run
// that did not get that far.
CGenRTFTarget::~CGenRTFTarget() {
  if (m_pOutput != nullptr) m_pOutput->Close();
}

// Both Generate and Show take the path from here, so the file that is opened is the one that was
// written.
CString CGenRTFTarget::GetOutputPath() const {
  return pm::rptdesigner::JoinPath(GetJXRTemplate()->GetOutputFolder(),
                                   (m_pData != nullptr ? m_pData->GetName() : CString()) + ".rtf");
}

// Apply this exactly once to a text, and before any control words are added to it. A second pass
// would escape the backslashes of the first: "{a}" becomes "\{a\}", and that would become
// "\\\{a\\\}", which shows the backslashes to the reader.
CString CGenRTFTarget::EscapeText(const CString& text) {
  CString out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '{':
        out += "\\{";
        break;
      case '}':
        out += "\\}";
        break;
      case '<':
        out += "\\<<";
        break;
      case '>':
        out += "\\>>";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Only the values put in for macros are escaped. The text around them goes out as written, so
// control words in it take effect.
CString CGenRTFTarget::ExpandEscaped(const CString& text) const {
  CString t = text;
  ExpandTextMacros(t, &EscapeMacroValue);
  return t;
}

// --- Font and colour tables ---

int CGenRTFTarget::FindFont(const LOGFONT& font) const {
  const CString face = FaceOf(font);
  for (std::size_t p = 0; p < m_fonts.size(); ++p) {
    const SFonts& f = m_fonts[p];
    if (f.sFaceName == face && f.nCharSet == font.lfCharSet &&
        f.nPitchAndFamily == font.lfPitchAndFamily) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

// Numbers start at 1, because entry 0 of the RTF colour table is the reader's automatic colour.
// The second colour collected, at position 1, is therefore colour 2. A colour that was never
// collected gives -1.
int CGenRTFTarget::FindColour(COLORREF colour) const {
  for (std::size_t p = 0; p < m_colours.size(); ++p) {
    if (m_colours[p] == colour) return static_cast<int>(p) + 1;
  }
  return -1;
}

void CGenRTFTarget::AddFont(const LOGFONT& font) {
  if (FindFont(font) >= 0) return;
  m_fonts.Add(SFonts{FaceOf(font), font.lfCharSet, font.lfPitchAndFamily});
}

void CGenRTFTarget::AddColour(COLORREF colour) {
  if (FindColour(colour) < 0) m_colours.Add(colour);
}

// Walks the query tree the way the table writers do: a node with children is a table of its own
// and is entered, a leaf is a column with one format for its header and one for its cells. A
// format the writers use but this walk misses would have no number in the tables.
void CGenRTFTarget::CollectTableFormats(const CQueryNode* node) {
  AddColour(kWhite);
  if (const CJXRTabFormat* table = TableFormat(node)) {
    AddFont(table->GetFont());
    AddColour(table->GetColor());
    AddColour(table->GetBkColor());
  }
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (HasChildren(child)) {
      CollectTableFormats(child);
    } else if (const CJXRColFormat* column = ColumnFormat(child)) {
      AddFont(column->GetHeaderFont());
      AddFont(column->GetCellFont());
      AddColour(column->GetHeaderColor());
      AddColour(column->GetHeaderBkColor());
      AddColour(column->GetCellColor());
      AddColour(column->GetCellBkColor());
    }
  }
}

// Has to reach every format the later parts look up, since the tables can't grow once the head is
// written. When a new part of the document uses another font or colour, add it here too.
void CGenRTFTarget::CollectFormats() {
  if (m_pDoc != nullptr) {
    AddFont(m_pDoc->GetTitleFont());
    AddFont(m_pDoc->GetHeaderFont());
    AddFont(m_pDoc->GetFooterFont());
    AddColour(m_pDoc->GetTitleColor());
    AddColour(m_pDoc->GetHeaderColor());
    AddColour(m_pDoc->GetFooterColor());
  }
  const CJXRPreferences* prefs = GetJXRPreferences();
  AddFont(prefs->GetSectionFont());
  AddColour(prefs->GetSectionColor());
  AddColour(prefs->GetSectionBkColor());
  CJXRTemplate* t = GetJXRTemplate();
  CJXRModelObjectInterface* model = GetJXRReportRunner()->GetInterface();
  // Element 0 is left out; the sections begin at element 1, which is why the body pairs section k
  // with element k + 1.
  for (int i = 1; i < t->GetElementCount(); ++i) {
    const CJXRElement* element = t->GetElement(i);
    const CQueryNode* root =
        element->GetTree() != nullptr ? element->GetTree()->GetRoot() : nullptr;
    if (model != nullptr && element->GetId() != nullptr) {
      CArray<ID_OBJECT*> path;
      path.Add(element->GetId());
      // Pictures are titled in the section font and colours of the preferences, added above, so
      // the element's own format isn't needed. With fewer than two children in the tree no detail
      // tables follow either, and nothing of the element has to be collected.
      if (model->IsPicturePath(&path) && (root == nullptr || root->GetChildCount() < 2)) continue;
    }
    if (const auto* section = dynamic_cast<const CJXRRepFormat*>(element->GetFormat())) {
      AddFont(section->GetFont());
      AddColour(section->GetColor());
      AddColour(section->GetBkColor());
    }
    if (root != nullptr) CollectTableFormats(root);
  }
}

// --- Primitives ---

void CGenRTFTarget::WriteText(int alignment, const LOGFONT& font, COLORREF colour,
                              const CString& text) {
  CString fragment;
  switch (alignment) {
    // 3 is the automatic alignment. WriteCell resolves it by column type before it gets here; for
    // other text it means left.
    case 0:
    case 3:
      fragment = "\\ql";
      break;
    case 1:
      fragment = "\\qr";
      break;
    case 2:
      fragment = "\\qc";
      break;
    default:
      break;
  }
  if (font.lfWeight == 700) fragment += " \\b";
  if (font.lfItalic != 0) fragment += "\\i";
  if (font.lfUnderline != 0) fragment += "\\ul";
  if (font.lfStrikeOut != 0) fragment += "\\strike";
  CString t = text;
  // The blank after \tab and \par ends the control word. Without it, a tab before "le" would read
  // as the unknown word \table. The reader swallows that blank, so it doesn't show.
  ReplaceAll(t, "\t", "\\tab ");
  ReplaceAll(t, "\n", "\n\\par ");
  // RTF counts font sizes in half points, so a height of 12 becomes \fs24.
  Put(fragment + "\\f" + Number(FindFont(font)) + "\\fs" + Number(2LL * font.lfHeight) + "\\cf" +
      Number(FindColour(colour)) + " {" + t + "}");
}

// Starts a row: \trowd clears the properties of the row before, so the cell definitions must come
// after this call. A header row is also marked \trhdr, which lets a reader repeat it at the top of
// each page the table runs on to. The width w applies to all borders; the hierarchy passes 0 for
// rows without lines.
void CGenRTFTarget::WriteRowDef(bool header, int w) {
  const CString b = Number(w);
  Put(CString(header ? "\\qc" : "") + "\\trowd\\trgaph70\\trleft-70" + (header ? "\\trhdr" : "") +
      "\\trbrdrt\\brdrs\\brdrw" + b + "\n\\trbrdrh\\brdrs\\brdrw" + b +
      "\n\\trbrdrb\\brdrs\\brdrw" + b + "\n\\trbrdrl\\brdrs\\brdrw" + b +
      "\n\\trbrdrr\\brdrs\\brdrw" + b + "\n\\trbrdrv\\brdrs\\brdrw" + b + "\n");
}

// x is the right edge of the cell, not its width, and has to grow from cell to cell. \cellx closes
// the definition of one cell, so it must stay the last word here; borders and background written
// after it would go to the next cell. c is a number from FindColour, not a colour value.
void CGenRTFTarget::WriteCellDef(int x, int c, int w) {
  const CString b = Number(w);
  Put("\\clbrdrt\\brdrs\\brdrw" + b + "\n\\clbrdrb\\brdrs\\brdrw" + b +
      "\n\\clbrdrt\\brdrs\\brdrw" + b + "\n\\clbrdrb\\brdrs\\brdrw" + b +
      "\n\\clbrdrl\\brdrs\\brdrw" + b + "\n\\clbrdrr\\brdrs\\brdrw" + b + "\n\\clcbpat" +
      Number(c) + "\\cltxlrtb\\cellx" + Number(x));
}

// Fills the next defined cell of the row; \cell ends it. A row needs as many of these calls,
// counting WriteEmptyCell, as it has cell definitions.
void CGenRTFTarget::WriteCell(int alignment, const LOGFONT& font, COLORREF colour,
                              const CString& text, int type) {
  // Automatic alignment puts text on the left and every other type, such as numbers, on the right.
  if (alignment == 3) alignment = type == JXR_COLUMN_TEXT ? 0 : 1;
  Put("\\pard\\nowidctlpar\\intbl\\adjustright {\\cgrid0");
  WriteText(alignment, font, colour, text);
  Put("\\cell }\\pard\n");
}

void CGenRTFTarget::WriteEmptyCell() {
  Put("\\pard\\nowidctlpar\\intbl\\adjustright {\\cgrid0 \\cell }\\pard\n");
}

// Must follow the last cell of the row; until \row is written, the reader keeps the cells as part
// of an open row.
void CGenRTFTarget::EndRow() { Put("\\widctlpar\\intbl\\adjustright {\\cgrid0 \\row }\n"); }

// --- Document parts ---

int CGenRTFTarget::WriteBeginDocument() {
  if (!StepProgress("Generating Begin Document")) return 0;
  // Before the first Put, because the two tables written below list what this call gathers.
  CollectFormats();
  Put("{\\rtf1\\ansi\\deff0\n{\\info {\\title " + (m_pDoc != nullptr ? m_pDoc->GetTitle() : "") +
      " }\n{\\subject Document generated by using Yembra }\n{\\comment Halvane's Yembra } }\n");
  Put("{\\fonttbl\n");
  static const char* const families[] = {"\\fnil",    "\\froman",  "\\fswiss",
                                         "\\fmodern", "\\fscript", "\\fdecor"};
  for (std::size_t p = 0; p < m_fonts.size(); ++p) {
    const SFonts& f = m_fonts[p];
    // The high four bits hold the font family of Windows, the low two the pitch. 0x22 gives family
    // 2, \fswiss, and pitch 2, \fprq2. Families past the end of the list are written as \fnil.
    const int family = (f.nPitchAndFamily & 0xF0) >> 4;
    // Character set 1 (the default set) makes a reader show every byte
    // above 127 as a replacement; the document is Windows-1252 (set 0).
    const int charset = f.nCharSet == 1 ? 0 : f.nCharSet;
    Put("{\\f" + Number(static_cast<long long>(p)) + (family <= 5 ? families[family] : "\\fnil") +
        "\\fcharset" + Number(charset) + "\\fprq" + Number(f.nPitchAndFamily & 3) + " " +
        f.sFaceName + ";}\n");
  }
  // The lone semicolon is entry 0, the automatic colour, and the reason why FindColour counts from
  // 1.
  Put("}\n{\\colortbl;\n");
  for (COLORREF c : m_colours) {
    // A COLORREF keeps red in the lowest byte and blue in the third, so 0x0000FF is written as
    // \red255\green0\blue0.
    Put("\\red" + Number(c & 0xFF) + "\\green" + Number((c >> 8) & 0xFF) + "\\blue" +
        Number((c >> 16) & 0xFF) + ";\n");
  }
  Put("}\n");
  return 1;
}

int CGenRTFTarget::WriteHeaderFooter() {
  if (!StepProgress("Generating Header and Footer")) return 0;
  // A missing document format counts as success: the report goes on without header and footer.
  if (m_pDoc == nullptr) return 1;
  auto prepare = [this](const CString& text) {
    CString t = ExpandEscaped(text);
    // The pair goes first; replacing single line feeds first would leave the carriage returns
    // behind. As no line feed remains afterwards, WriteText adds no second \par for the same
    // break.
    ReplaceAll(t, "\r\n", "\\par ");
    ReplaceAll(t, "\n", "\\par ");
    return t;
  };
  Put("{\\header");
  WriteText(m_pDoc->GetHeaderAlignment(), m_pDoc->GetHeaderFont(), m_pDoc->GetHeaderColor(),
            prepare(m_pDoc->GetHeader()));
  Put("{\\par}}\n{\\footer");
  WriteText(m_pDoc->GetFooterAlignment(), m_pDoc->GetFooterFont(), m_pDoc->GetFooterColor(),
            prepare(m_pDoc->GetFooter()));
  Put("\\par\\qc{{\\field{\\*\\fldinst \\cs16 PAGE  }}}{\\par}}\n");
  return 1;
}

int CGenRTFTarget::WriteTitlePage() {
  if (!StepProgress("Generating Title Document")) return 0;
  // The last brace of this text opens a group that the tail below closes, so the tail is written
  // even when there is no document format and hence no title.
  Put("\\pard\\plain\\s19\\sb80\\sa60\\keep\\widctlpar\\adjustright\\cgrid {\n"
      "\\par\n\\par\n\\par\n\\par\n\\par\n\\par\\par\n"
      "\\par }\n\\par \\pard \\qr\\widctlpar\\brdrt\\brdrth\\brdrw30\\brsp20 {");
  if (m_pDoc != nullptr) {
    WriteText(1, m_pDoc->GetTitleFont(), m_pDoc->GetTitleColor(),
              "{\\loch\\af5\\hich\\af5\\dbch " + ExpandEscaped(m_pDoc->GetTitle()) + "}");
  }
  CString tail = "\n\\par }\n";
  for (int i = 0; i < 18; ++i) tail += "\\par\n";
  Put(tail);
  return 1;
}

int CGenRTFTarget::WriteTableOfContents() {
  if (!StepProgress("Generating Table Of Content")) return 0;
  if (!GetJXRTemplate()->HasTableOfContents()) return 1;
  // The field collects the hidden \tc entries, but a reader fills it in only on an update. Until
  // then it shows the hint given as the field's result. The doubled backslash reaches the file so
  // that the field instruction itself reads TOC \f.
  Put("\\page\\pard\\plain\n"
      "\\s\\ql\\fi0\\li0\\ri0\\sb200\\sa60\\sl000\\nowidctlpar\\b\\f1\\fs24 Table of Contents\n"
      "\\par\\pard\\plain\\s\\ql\\fi0\\li0\\ri0\\sb0\\sa0\\sl000\\nowidctlpar\n"
      "\\f1\\fs20{\\field{\\*\\fldinst {\\f1\\fs20  TOC \\\\f }}\n"
      "{\\*\\fldrslt {\\b 'Table of Contents' needs to be generated! For instance, if this is "
      "Microsoft Word then you need to select this text, bring up the context menu - right mouse "
      "click, and choose 'Update Field'.}}}\n");
  return 1;
}

int CGenRTFTarget::WriteEndDocument() {
  if (!StepProgress("Generating End Document")) return 0;
  Put("}\n");
  return 1;
}

// Section titles are entries of level 1 in the table of contents, tables and pictures start at
// level 2. A section that holds neither pictures nor a record set only moves the progress on.
int CGenRTFTarget::WriteBody() {
  CJXRTemplate* t = GetJXRTemplate();
  for (int k = 0; k < m_pData->GetSectionCount(); ++k) {
    if (!StepProgress(pm::rptdesigner::kGeneratingSection + m_pData->GetFileTitle(k))) return 0;
    const int kind = m_pData->GetSectionKind(k);
    if (kind == JXR_SECTION_PICTURES) {
      WritePictureSection(m_pData->GetPictures(k), m_pData->GetTitle(k), k);
      continue;
    }
    // From here on the section is a record set. Its title row shows the name from the section
    // format, while the entry in the contents takes the title from the run's data.
    if (kind != JXR_SECTION_RECORDSET) continue;
    const CJXRElement* element = t->GetElement(k + 1);
    const auto* section =
        element != nullptr ? dynamic_cast<const CJXRRepFormat*>(element->GetFormat()) : nullptr;
    Put("\\page\\pard\\par\n");
    WriteRowDef(true, 15);
    if (section != nullptr) {
      WriteCellDef(kTableWidth, FindColour(section->GetBkColor()), 15);
      WriteCell(section->GetAlignment(), section->GetFont(), section->GetColor(),
                EscapeText(*section->GetName()), JXR_COLUMN_TEXT);
    } else {
      WriteCellDef(kTableWidth, -1, 15);
      WriteEmptyCell();
    }
    EndRow();
    Put("\\pard\\par\\par\n{\\tc\\tcl1\\v " + EscapeText(m_pData->GetTitle(k)) + "}\n");
    const CQueryNode* root = element != nullptr && element->GetTree() != nullptr
                                 ? element->GetTree()->GetRoot()
                                 : nullptr;
    CJXRRecordSet* set = m_pData->GetRecordSet(k);
    // Without a section format the layout is 0, the plain tables. A layout other than 0 and 1
    // leaves just the title row and its entry.
    const int layout = section != nullptr ? section->GetLayout() : 0;
    if (layout == 0) {
      WriteTable(set, root, nullptr, 2);
    } else if (layout == 1) {
      WriteHierarchy(set, root, 0, GetHierarchyWidth(set));
    }
  }
  return 1;
}

// --- Tables ---

void CGenRTFTarget::WriteTable(CJXRRecordSet* set, const CQueryNode* node,
                               const CString* parentName, int level) {
  if (set == nullptr || node == nullptr) return;
  const CJXRTabFormat* table = TableFormat(node);
  CString text = EscapeText(FormatName(node));
  // For a node "Column" below a node "Table" and the record ORDERS, the title reads: Column(s) of
  // "ORDERS" Table.
  if (parentName != nullptr) {
    const CQueryNode* parent = node->GetParent();
    text += "(s) of \"" + EscapeText(*parentName) + "\" " +
            (parent != nullptr ? EscapeText(parent->GetData().GetName()) : CString());
    Put("{\\tc\\tcl" + Number(level) + "\\v " + text + "}\n");
  } else {
    Put("{\\tc\\tcl" + Number(level) + "\\v " + text + " Table}\n");
  }
  WriteRowDef(true, 15);
  WriteCellDef(kTableWidth, table != nullptr ? FindColour(table->GetBkColor()) : -1, 15);
  WriteCell(table != nullptr ? table->GetAlignment() : 0,
            table != nullptr ? table->GetFont() : LOGFONT{},
            table != nullptr ? table->GetColor() : 0, text, JXR_COLUMN_TEXT);
  EndRow();
  const int m = set->GetColumnCount();
  int nested = 0;
  for (int j = 0; j < m; ++j) {
    if (set->GetColumnType(j) == JXR_COLUMN_RECORDSET) ++nested;
  }
  const std::size_t children = node->GetChildCount();
  // With no scalar column, or no column at all, there is nothing to put in a row. The nested sets
  // then follow directly as tables without a parent name, and the return keeps the division below
  // from dividing by zero.
  if (m == nested) {
    for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
      for (std::size_t i = 0; i < children; ++i) {
        const CQueryNode* child = node->GetChild(i);
        const int c = FindColumn(r, m, child->GetData().GetId());
        if (c < 0 || r->GetColumnType(c) != JXR_COLUMN_RECORDSET || r->IsNull(c)) continue;
        WriteTable(r->GetValue(c).pRecordSet, child, nullptr, 2);
      }
    }
    return;
  }
  // The scalar columns share the width evenly: five columns, two of them nested sets, give 9000 /
  // 3 = 3000 each.
  const int w = kTableWidth / (m - nested);
  WriteRowDef(true, 15);
  // All definitions of the header row come first, then all its texts. A reader pairs them by
  // position.
  WriteColumnCells(set, node, w, 0);
  WriteColumnCells(set, node, w, 1);
  EndRow();
  // The definition of the data rows, written once before the first; a
  // table without records leaves none behind (a reader would take what
  // follows into it).
  bool defined = false;
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    if (!defined) {
      WriteRowDef(false, 15);
      WriteColumnCells(set, node, w, 2);
      defined = true;
    }
    // Goes through the children in the same order as WriteColumnCells, because the first cell
    // written fills the first cell defined, and so on.
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* child = node->GetChild(i);
      if (!Included(child)) continue;
      const int c = FindColumn(r, m, child->GetData().GetId());
      if (c < 0) continue;
      const int type = r->GetColumnType(c);
      if (type < 0 || type > 4) continue;
      const CJXRColFormat* column = ColumnFormat(child);
      const CString value = EscapeText(CellText(r, c, type));
      // Automatic alignment only asks whether a column is text, so the other types are all passed
      // as JXR_COLUMN_INT.
      WriteCell(column != nullptr ? column->GetAlignment() : 0,
                column != nullptr ? column->GetCellFont() : LOGFONT{},
                column != nullptr ? column->GetCellColor() : 0, value,
                type == JXR_COLUMN_TEXT ? JXR_COLUMN_TEXT : JXR_COLUMN_INT);
    }
    EndRow();
  }
  // Nested sets can't be written while the rows are under way, as their tables would cut this one
  // apart. So the records are read a second time, and each nested table is titled with the value
  // of the name column. Without such a column there are no nested tables.
  const int key = FindNameColumn(node, set);
  if (key < 0) return;
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    for (std::size_t i = 0; i < children; ++i) {
      const CQueryNode* child = node->GetChild(i);
      if (!HasChildren(child) || !Included(child)) continue;
      const int c = FindColumn(r, m, child->GetData().GetId());
      if (c < 0 || r->GetColumnType(c) != JXR_COLUMN_RECORDSET || r->IsNull(c)) continue;
      Put("\\pard\\par\n");
      const CString name = r->GetValueAsString(key);
      WriteTable(r->GetValue(c).pRecordSet, child, &name, level);
    }
  }
  Put("\\pard\n");
}

// Mode 0 defines the header cells, 1 writes the header texts and 2 defines the data cells. The
// modes share one loop so that they skip the same children and stay in step.
void CGenRTFTarget::WriteColumnCells(CJXRRecordSet* set, const CQueryNode* node, int w, int mode) {
  int k = 1;
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (!Included(child)) continue;
    const int j = ScalarColumn(set, child->GetData().GetId());
    if (j < 0) continue;
    const CJXRColFormat* column = ColumnFormat(child);
    if (mode == 1) {
      WriteCell(column != nullptr ? column->GetAlignment() : 0,
                column != nullptr ? column->GetHeaderFont() : LOGFONT{},
                column != nullptr ? column->GetHeaderColor() : 0, EscapeText(FormatName(child)),
                set->GetColumnType(j));
    } else {
      const COLORREF bk = column == nullptr ? kWhite
                          : mode == 0       ? column->GetHeaderBkColor()
                                            : column->GetCellBkColor();
      // k counts the cells defined rather than the children passed, so a skipped child leaves no
      // gap. With w at 3000 the right edges are 3000, 6000 and 9000.
      WriteCellDef(w * k, FindColour(bk), 15);
      ++k;
    }
  }
}

// Modes as in WriteColumnCells. The row always has b cells, as long as the columns fit: a blank
// ones as the indent, the node's columns, then blanks up to b. With a = 1, b = 4, w = 2250 and two
// columns, the edges are 2250 for the indent, 4500 and 6750 for the columns and 9000 for the
// filler. The result is the number of columns, which the caller needs to pad its data rows.
int CGenRTFTarget::WriteHierarchyCells(CJXRRecordSet* set, const CQueryNode* node, int w, int a,
                                       int b, int mode) {
  auto blanks = [&](int from, int to) {
    for (int pos = from; pos < to; ++pos) {
      if (mode == 1) {
        WriteEmptyCell();
      } else {
        WriteCellDef(w * (pos + 1), FindColour(kWhite), 0);
      }
    }
  };
  blanks(0, a);
  int count = 0;
  const CString tableName = EscapeText(FormatName(node));
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (!Included(child)) continue;
    const int j = ScalarColumn(set, child->GetData().GetId());
    if (j < 0) continue;
    const CJXRColFormat* column = ColumnFormat(child);
    if (mode == 1) {
      WriteCell(column != nullptr ? column->GetAlignment() : 0,
                column != nullptr ? column->GetHeaderFont() : LOGFONT{},
                column != nullptr ? column->GetHeaderColor() : 0,
                tableName + " " + EscapeText(FormatName(child)), set->GetColumnType(j));
    } else {
      const COLORREF bk = column == nullptr ? kWhite
                          : mode == 0       ? column->GetHeaderBkColor()
                                            : column->GetCellBkColor();
      WriteCellDef(w * (a + count + 1), FindColour(bk), 0);
    }
    ++count;
  }
  blanks(a + count, b);
  return count;
}

// Every record's row gets its own row definition, written after the
// record's TC entry: a reader takes whatever follows a row definition into
// that row, so an entry there would show in a cell, and a definition left
// without a row after the last record would swallow what follows the table.
// The entries stand in paragraphs of their own between the rows.
void CGenRTFTarget::WriteHierarchy(CJXRRecordSet* set, const CQueryNode* node, int a, int b) {
  // a is the depth of the node and also the number of blank cells on its left; b is the number of
  // cells across the whole hierarchy. Each nested call gets the same b, so the cells of all depths
  // have the same width and line up. A b of zero or less is turned away before it becomes the
  // divisor.
  if (b <= 0 || set == nullptr || node == nullptr) return;
  const int w = kTableWidth / b;
  WriteRowDef(true, 0);
  const int count = WriteHierarchyCells(set, node, w, a, b, 0);
  WriteHierarchyCells(set, node, w, a, b, 1);
  EndRow();
  // A node without included nested tables gets one entry for the whole table. Otherwise each
  // record gets its own, named after its first column, so that the nested entries have a record to
  // stand under.
  bool flat = true;
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    if (Included(node->GetChild(i)) && HasChildren(node->GetChild(i))) flat = false;
  }
  // Level 1 belongs to the section title, so depth 0 starts at level 2.
  const CString level = Number(a + 2);
  const CString tableName = EscapeText(FormatName(node));
  if (flat) Put("\\pard {\\tc\\tcl" + level + "\\v " + tableName + "(s)}\n");
  const int m = set->GetColumnCount();
  struct STmp {
    int nChild = -1;
    CJXRRecordSet* pSet = nullptr;
  };
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr; r = set->GetNextRecord()) {
    if (!flat) {
      const CString first = m > 0 ? r->GetValueAsString(0) : CString();
      Put("\\pard {\\tc\\tcl" + level + "\\v " + EscapeText(first) + " " + tableName + "}\n");
    }
    WriteRowDef(false, 0);
    WriteHierarchyCells(set, node, w, a, b, 2);
    for (int i = 0; i < a; ++i) WriteEmptyCell();
    CArray<STmp> nested;
    for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
      const CQueryNode* child = node->GetChild(i);
      if (!Included(child)) continue;
      const int c = FindColumn(r, m, child->GetData().GetId());
      if (c < 0) continue;
      const int type = r->GetColumnType(c);
      if (type >= 0 && type <= 4) {
        if (r->IsNull(c)) {
          // A null still needs its cell, otherwise the values after it would move one column to
          // the left.
          WriteEmptyCell();
        } else {
          const CJXRColFormat* column = ColumnFormat(child);
          WriteCell(column != nullptr ? column->GetAlignment() : 0,
                    column != nullptr ? column->GetCellFont() : LOGFONT{},
                    column != nullptr ? column->GetCellColor() : 0,
                    EscapeText(r->GetValueAsString(c)), type);
        }
      } else if (type == JXR_COLUMN_RECORDSET && !r->IsNull(c)) {
        // Only noted here, because a nested table may not begin before this row has ended. The
        // index leads back to the child node that describes the set.
        nested.Add(STmp{static_cast<int>(i), r->GetValue(c).pRecordSet});
      }
    }
    for (int pos = a + count; pos < b; ++pos) WriteEmptyCell();
    EndRow();
    for (const STmp& tmp : nested) {
      WriteHierarchy(tmp.pSet, node->GetChild(static_cast<std::size_t>(tmp.nChild)), a + 1, b);
    }
  }
}

// --- Pictures ---

void CGenRTFTarget::WritePictureSection(const SPictureList* list, const CString& title, int k) {
  if (list == nullptr || list->ppPictures == nullptr) return;
  for (DWORD i = 0; i < list->nCount; ++i) {
    Put("\\page\\pard\\par\n");
    if (i == 0) Put("{\\tc\\tcl1\\v " + EscapeText(title) + "}\n");
    if (list->ppPictures[i] != nullptr) WritePicture(list->ppPictures[i], k);
  }
}

void CGenRTFTarget::WritePicture(const SDiagramPicture* p, int k) {
  const auto* emf = dynamic_cast<const SEMFPicture*>(p->pPicture);
  // Just enhanced metafiles of kind 1 are written; for others neither a title nor an entry
  // appears.
  if (p->nKind != 1 || emf == nullptr) return;
  const CString name = EscapeText(p->sName);
  Put("{\\tc\\tcl2\\v " + name + "}\n");
  const CJXRPreferences* prefs = GetJXRPreferences();
  WriteRowDef(true, 15);
  WriteCellDef(kTableWidth, FindColour(prefs->GetSectionBkColor()), 15);
  WriteCell(prefs->GetSectionAlignment(), prefs->GetSectionFont(), prefs->GetSectionColor(), name,
            JXR_COLUMN_TEXT);
  EndRow();
  Put("\\pard\\par\\par\n");
  // The picture's size (its frame): without it a reader shows the
  // metafile at next to no size.
  CString size;
  long width = 0;
  long height = 0;
  if (MetafileFrame(emf->pBytes, emf->nBytes, width, height)) {
    // For metafiles \picw and \pich are in 0.01 mm, the unit of the frame, so the values need no
    // conversion.
    size = "\\picw" + Number(width) + "\\pich" + Number(height);
  }
  const CString scale = Number(emf->nScale);
  Put("{\\pict" + size + "\\picscalex" + scale + "\\picscaley" + scale + "\\emfblip ");
  static const char digits[] = "0123456789abcdef";
  CString hex;
  hex.reserve(emf->pBytes != nullptr ? 2 * static_cast<std::size_t>(emf->nBytes) : 0);
  // Two hex digits per byte, high half first: 0x4F becomes "4f". Null bytes give an empty picture
  // group.
  for (DWORD i = 0; emf->pBytes != nullptr && i < emf->nBytes; ++i) {
    hex += digits[emf->pBytes[i] >> 4];
    hex += digits[emf->pBytes[i] & 0x0F];
  }
  Put(hex + "}\n");
  const auto& spots = emf->m_details;
  if (!spots.empty()) Put("\\pard\\par\\par\n");
  const CJXRElement* element = GetJXRTemplate()->GetElement(k + 1);
  const CQueryNode* root =
      element != nullptr && element->GetTree() != nullptr ? element->GetTree()->GetRoot() : nullptr;
  // One child means that no details are shown. CollectFormats goes by the same limit, so change
  // both together; otherwise the fonts and colours of the details would be absent from the tables.
  if (root == nullptr || root->GetChildCount() == 1) return;
  for (const SPictureDetails* spot : spots) {
    if (spot == nullptr || spot->pCategoryId == nullptr) continue;
    // A spot names its category by id. That id leads to the template node with the columns to
    // show, and to a position in categoryIds, which is also the position of the record set. m
    // starts at the size of the list, which stands for not found. A spot lacking either one is
    // passed over.
    const CQueryNode* q = nullptr;
    for (std::size_t c = 0; c < root->GetChildCount() && q == nullptr; ++c) {
      const ID_OBJECT* id = root->GetChild(c)->GetData().GetId();
      if (id != nullptr && *id == *spot->pCategoryId) q = root->GetChild(c);
    }
    std::size_t m = p->categoryIds.size();
    for (std::size_t c = 0; c < p->categoryIds.size() && m == p->categoryIds.size(); ++c) {
      if (p->categoryIds[c] != nullptr && *p->categoryIds[c] == *spot->pCategoryId) m = c;
    }
    if (q == nullptr || m >= p->recordSets.size()) continue;
    WriteHotSpotDetails(q, p->recordSets[m], spot->sName);
  }
  Put("\\pard\\par\\par\n");
}

// Shows one record upright, a row per attribute with the name on the left and the value on the
// right, followed by tables for its nested sets. The record is found by comparing its key column
// with the name of the spot.
void CGenRTFTarget::WriteHotSpotDetails(const CQueryNode* node, CJXRRecordSet* set,
                                        const CString& name) {
  if (set == nullptr || node->GetChildCount() == 0) return;
  const CQueryNode* keyChild = nullptr;
  for (std::size_t i = 0; i < node->GetChildCount() && keyChild == nullptr; ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (Included(child) && !HasChildren(child) && child->GetData().GetName() == "Name") {
      keyChild = child;
    }
  }
  // Without an included scalar column called "Name", the first child serves as the key.
  if (keyChild == nullptr) keyChild = node->GetChild(0);
  const int key = FindColumn(set, keyChild->GetData().GetId());
  if (key < 0) return;
  CJXRRecord* record = nullptr;
  // The first record with the name wins; later ones of the same name are not shown.
  for (CJXRRecord* r = set->GetFirstRecord(); r != nullptr && record == nullptr;
       r = set->GetNextRecord()) {
    if (r->GetValueAsString(key) == name) record = r;
  }
  if (record == nullptr) return;
  Put("{\\tc\\tcl3\\v " + EscapeText(name) + " " + EscapeText(FormatName(node)) + "}\n");
  const int m = set->GetColumnCount();
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (!Included(child) || HasChildren(child)) continue;
    const int c = FindColumn(record, m, child->GetData().GetId());
    if (c < 0) continue;
    const CJXRColFormat* column = ColumnFormat(child);
    const int alignment = column != nullptr ? column->GetAlignment() : 0;
    // Each attribute is a row of its own with two cells: the label ends at 2250, the value takes
    // the rest up to 9000.
    WriteRowDef(false, 15);
    WriteCellDef(2250, FindColour(column != nullptr ? column->GetHeaderBkColor() : kWhite), 15);
    WriteCellDef(kTableWidth, FindColour(column != nullptr ? column->GetCellBkColor() : kWhite),
                 15);
    // Passed as text whatever the column holds, so an automatic alignment puts the label left,
    // while the value below follows its real type.
    WriteCell(alignment, column != nullptr ? column->GetHeaderFont() : LOGFONT{},
              column != nullptr ? column->GetHeaderColor() : 0, EscapeText(FormatName(child)),
              JXR_COLUMN_TEXT);
    WriteCell(alignment, column != nullptr ? column->GetCellFont() : LOGFONT{},
              column != nullptr ? column->GetCellColor() : 0,
              EscapeText(record->GetValueAsString(c)), record->GetColumnType(c));
    EndRow();
  }
  Put("\\pard\\par\n");
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const CQueryNode* child = node->GetChild(i);
    if (!Included(child) || !HasChildren(child)) continue;
    const int c = FindColumn(record, m, child->GetData().GetId());
    if (c < 0 || record->GetColumnType(c) != JXR_COLUMN_RECORDSET || record->IsNull(c)) continue;
    // The record's name becomes the parent name in the title, and level 3 puts the table beside
    // the record's own entry, below the picture at level 2.
    WriteTable(record->GetValue(c).pRecordSet, child, &name, 3);
  }
  Put("\\pard\\par\n");
}

// --- Run ---

int CGenRTFTarget::Generate() {
  if (m_pData == nullptr) return 0;
  CJXRTemplate* t = GetJXRTemplate();
  if (!pm::rptdesigner::MakeOutputFolder(t->GetOutputFolder())) return 0;
  m_pDoc = dynamic_cast<const CJXRDocFormat*>(CJXRLayoutManager::Instance().GetFormat(0, nullptr));
  // The numbers in a document refer to its own tables, so a second run must not start with the
  // entries of the first.
  m_fonts.clear();
  m_colours.clear();
  const CString path = GetOutputPath();
  const CString message =
      pm::rptdesigner::FormatMessageText(pm::rptdesigner::kCannotOpenForReader, path, "RTF");
  // The user can free the file, for instance by closing it in the reader, and choose Retry; any
  // other answer ends the run.
  for (;;) {
    m_pOutput = pm::platform::TextStream::Open(path, pm::platform::TextStream::Mode::kWrite);
    if (m_pOutput != nullptr) break;
    if (AfxMessageBox(message.c_str(), MB_RETRYCANCEL) != IDRETRY) return 0;
  }
  m_bWriteFailed = false;
  // The order of the calls is the order of the document, and && stops at the first part that
  // returns 0.
  const int result = WriteBeginDocument() != 0 && WriteHeaderFooter() != 0 &&
                     WriteTitlePage() != 0 && WriteTableOfContents() != 0 && WriteBody() != 0 &&
                     WriteEndDocument() != 0;
  // Closed before the outcome is judged, since a failure may only show when the last data is
  // flushed. The reset afterwards keeps the destructor from closing the stream again.
  const bool closed = m_pOutput->Close();
  m_pOutput.reset();
  // A short document (a full disk, a failed close) does not count as a report.
  if (m_bWriteFailed || !closed) {
    AfxMessageBox(message.c_str(), MB_OK);
    return 0;
  }
  return result;
}

// Opens the file from the last Generate; it doesn't create one itself.
int CGenRTFTarget::Show() {
  if (!pm::rptdesigner::OpenDocument(GetOutputPath())) {
    AfxMessageBox(kCannotRunRtfReader, MB_OK);
    return 0;
  }
  return 1;
}
