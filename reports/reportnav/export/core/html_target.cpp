/*
 * Writes the export's events as an HTML page, keeping the open elements on a stack. OpenTag pushes
 * an element and CloseTag pops down to the one named, closing whatever is still open inside it, so
 * the event methods need not track nested fonts and styles. BeginExport opens the head,
 * BeginReport fills it, BeginBody replaces it with the body, and EndExport closes all that is
 * left. Text from the report goes through HtmlText, while markup goes straight to WriteText.
 */
#include <string>

#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {
namespace {

// These numbers also serve as string resource numbers: TagName loads the tag's or attribute's text
// by them.
constexpr UINT kTagHtml = 6219, kTagHead = 6220, kTagTitle = 6221, kTagBody = 6223, kTagFont = 6224,
               kTagFace = 6225, kTagSize = 6226, kTagH1 = 6227, kTagAlign = 6228, kTagLeft = 6229,
               kTagCenter = 6230, kTagRight = 6231, kTagB = 6232, kTagI = 6233, kTagU = 6234,
               kTagTable = 6235, kTagTr = 6236, kTagTh = 6237, kTagTd = 6239, kTagBorder = 6241,
               kTagP = 6242;

// Open-tag flags: 1 push, 4 write, 8 new line, 16 indent; close: 2 pop.
constexpr int kPushWriteLine = 13, kPushWrite = 5, kWrite = 4, kPopWrite = 6, kPopWriteLine = 14;

constexpr const char* kTitleFont = "Title Font";
constexpr const char* kHeadingFont = "Heading Font";
constexpr const char* kNormalFont = "Normal Font";

// The page's character set: the browser's texts are of code page 1252.
constexpr const char* kCharsetMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">";

}  // namespace

CHtmlTarget::CHtmlTarget() : CLocalExportTarget("HTML") {
  defaultExt_ = LoadBrowserString(kStrHtmExtension);
  filter_ = LoadBrowserString(kStrHtmlFileFilter);
  description_ = LoadBrowserString(kStrHtmlTargetDescription);
  presentations_ = kPresentTabular | kPresentMasterDetail | kPresentItemPerLine;
  Reset();
}

// Loads each name once and keeps it, since the same few tags recur for every cell.
const std::string& CHtmlTarget::TagName(UINT tag) {
  for (const auto& [number, name] : names_)
    if (number == tag) return name;
  names_.emplace_back(tag, LoadBrowserString(tag));
  return names_.back().second;
}

void CHtmlTarget::OpenTag(UINT tag, int flags, const char* attributes) {
  // The indent level is saved before flag 16 can raise it, so closing the element brings back the
  // level it was opened at.
  if (flags & 1) tags_.push_back({tag, (flags & 8) ? TRUE : FALSE, IndentLevel()});
  if (flags & 4) {
    std::string text = "<" + TagName(tag);
    if (attributes != nullptr) {
      text += ' ';
      text += attributes;
    }
    text += '>';
    WriteText(text);
  }
  if (flags & 16) SetIndentLevel(IndentLevel() + 1);
  if (flags & 8) NewLine();
}

// With flag 2, closes the innermost elements up to and including the given tag: closing a cell
// that holds a font and bold writes the ends of bold, font and cell in that order. A tag that is
// not on the stack empties it. Without flag 2 the stack is left alone.
void CHtmlTarget::CloseTag(UINT tag, int flags) {
  if (flags & 2) {
    while (!tags_.empty()) {
      const TAG_STACK_ENTRY entry = tags_.back();
      SetIndentLevel(entry.indent);
      if (flags & 4) WriteText("</" + TagName(entry.tag) + ">");
      // An element opened with a line break also gets one after its end tag, even if the caller
      // did not ask for it.
      if ((flags & 8) || entry.newLine) NewLine();
      tags_.pop_back();
      if (entry.tag == tag) break;
    }
    return;
  }
  if (flags & 16) SetIndentLevel(IndentLevel() - 1);
  if (flags & 4) WriteText("</" + TagName(tag) + ">");
  if (flags & 8) NewLine();
}

// Opens a font element, with bold, italic and underline inside it, from the named property. A
// missing or unreadable property opens nothing.
void CHtmlTarget::SetFont(const char* property) {
  const auto it = Properties().find(property);
  if (it == Properties().end()) return;
  std::string face;
  int size = 0, style = 0;
  if (!ParseFontSpec(it->second.c_str(), face, size, style)) return;
  static const int kThresholds[] = {30, 60, 110, 160, 200, 280, 1000};
  // The HTML size is the position of the first threshold not below the font's size: 110 gives 3,
  // 120 gives 4, and anything above 1000 keeps 8.
  int index = 8;
  for (int i = 0; i < 7; ++i) {
    if (kThresholds[i] >= size) {
      index = i + 1;
      break;
    }
  }
  const std::string attributes = TagName(kTagFace) + "=\"" + face + "\" " + TagName(kTagSize) +
                                 "=\"" + std::to_string(index) + "\"";
  OpenTag(kTagFont, kPushWrite, attributes.c_str());
  if (style & kFontBold) OpenTag(kTagB, kPushWrite, nullptr);
  if (style & kFontItalic) OpenTag(kTagI, kPushWrite, nullptr);
  if (style & kFontUnderline) OpenTag(kTagU, kPushWrite, nullptr);
  NewLine();
}

void CHtmlTarget::EndFont() {
  // Only a font opened inside the innermost element ends: a label's font
  // is closed with its cell, and ending the font around the table then
  // closed the table and its row too.
  for (auto it = tags_.rbegin(); it != tags_.rend(); ++it) {
    // Bold, italic and underline are passed over in this search; closing the font then pops them
    // with it.
    if (it->tag == kTagFont) {
      CloseTag(kTagFont, kPopWriteLine);
      return;
    }
    if (it->tag == kTagTable || it->tag == kTagTr || it->tag == kTagTd || it->tag == kTagTh ||
        it->tag == kTagH1 || it->tag == kTagBody)
      return;
  }
}

// Escapes the characters that HTML would read as markup and turns line feeds into breaks.
std::string CHtmlTarget::HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  bool previousSpace = false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool space = c == ' ';
    if (space) {
      // Browsers fold runs of spaces into one, so each space after the first becomes a
      // non-breaking one: three spaces give one plain and two non-breaking.
      out += previousSpace ? "&nbsp;" : " ";
    } else {
      switch (c) {
        case '\n':
          out += "<br>";
          break;
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        // These three quotation marks of code page 1252 are written as numeric references; other
        // bytes not listed here pass unchanged.
        case 0x91:
          out += "&#145;";
          break;
        case 0x93:
          out += "&#147;";
          break;
        case 0x94:
          out += "&#148;";
          break;
        default:
          out += ch;
          break;
      }
    }
    previousSpace = space;
  }
  return out;
}

void CHtmlTarget::WriteHtmlText(const std::string& text) { WriteText(HtmlText(text)); }

KWBRRC CHtmlTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  // Drops elements left from an export that did not reach its end, which would otherwise be closed
  // in the new page.
  tags_.clear();
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK) return r;
  if (!OpenOutputFile()) return KWBR_FAILED;
  OpenTag(kTagHtml, kPushWriteLine, nullptr);
  OpenTag(kTagHead, kPushWriteLine, nullptr);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::EndExport() {
  // No element is opened with tag 0, so this closes everything still open, down to the page
  // element itself.
  CloseTag(0, kPopWrite);
  return CLocalExportTarget::EndExport();
}

// Must come while the head is open, before BeginBody closes it, since the title and character set
// belong there.
KWBRRC CHtmlTarget::BeginReport(const char* title, DWORD alignment, const char* details) {
  CLocalExportTarget::BeginReport(title, alignment, details);
  OpenTag(kTagTitle, kPushWriteLine, nullptr);
  WriteHtmlText(TitleDetails());
  NewLine();
  CloseTag(kTagTitle, kPopWrite);
  WriteText(kCharsetMeta);
  NewLine();
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginBody() {
  CloseTag(kTagHead, kPopWrite);
  OpenTag(kTagBody, kPushWriteLine, nullptr);
  if (!Title().empty()) {
    SetFont(kTitleFont);
    const DWORD a = TitleAlignment();
    // Bit 4 is tested before bit 16, so left wins if both are set; with neither, the title is
    // aligned right.
    const UINT side = (a & 4) ? kTagLeft : (a & 16) ? kTagCenter : kTagRight;
    const std::string attributes = " " + TagName(kTagAlign) + "=\"" + TagName(side) + "\"";
    OpenTag(kTagH1, kPushWrite, attributes.c_str());
    WriteHtmlText(Title());
    CloseTag(kTagH1, kPopWrite);
    NewLine();
    // The heading element is closed first, because EndFont stops at an open one and would leave
    // the title font in force.
    EndFont();
  }
  // Stays open for the content that follows and is closed with an enclosing element or by
  // EndExport.
  SetFont(kNormalFont);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginTable(LONG rows, LONG columns) {
  CLocalExportTarget::BeginTable(rows, columns);
  OpenTag(kTagTable, kPushWriteLine, BorderPen() != 0 ? TagName(kTagBorder).c_str() : nullptr);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::EndTable() {
  CloseTag(kTagTable, kPopWriteLine);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginHeadings() {
  // EndHeadings makes the same test, so a row is closed only if one was opened here.
  if (!ExportsHeadings()) return KWBR_OK;
  OpenTag(kTagTr, kPushWriteLine, nullptr);
  SetFont(kHeadingFont);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::EndHeadings() {
  if (!ExportsHeadings()) return KWBR_OK;
  EndFont();
  CloseTag(kTagTr, kPopWriteLine);
  // Opened inside the table, after the heading row, so it is the table's end that closes it.
  SetFont(kNormalFont);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginRow() {
  OpenTag(kTagTr, kPushWriteLine, nullptr);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::EndRow() {
  CloseTag(kTagTr, kPopWriteLine);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginLine() {
  CLocalExportTarget::BeginLine();
  if (!IsInState(kInTable)) {
    NewLine();
    // The paragraph tag is written without being pushed, so no end tag follows it.
    OpenTag(kTagP, kWrite, nullptr);
  }
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginCell(DWORD flags, LONG row, LONG column) {
  CLocalExportTarget::BeginCell(flags, row, column);
  OpenTag(kTagTd, kPushWrite, nullptr);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::EndCell() {
  CloseTag(kTagTd, kPopWriteLine);
  return KWBR_OK;
}

KWBRRC CHtmlTarget::Heading(const char* text, LONG column, DWORD flags) {
  // The base class hears the heading even when headings are not exported.
  CLocalExportTarget::Heading(text, column, flags);
  if (!ExportsHeadings()) return KWBR_OK;
  std::string attributes, value;
  if (GetAttribute("ALIGN", value)) attributes += " " + TagName(kTagAlign) + "=" + value;
  if (FindAttribute("NOWRAP") >= 0) attributes += " " + LoadBrowserString(kStrNowrap);
  OpenTag(kTagTh, kPushWrite, attributes.empty() ? nullptr : attributes.c_str());
  WriteHtmlText(text != nullptr ? text : "");
  CloseTag(kTagTh, kPopWriteLine);
  return KWBR_OK;
}

// In an item table this opens the row and writes the label's cell; WriteItemText adds the value's
// cell and ends the row, so the two calls must come in pairs.
KWBRRC CHtmlTarget::Item(const char* text, LONG column, DWORD flags) {
  CLocalExportTarget::Item(text, column, flags);
  const bool inItems = IsInState(kInItemTable);
  if (inItems) {
    OpenTag(kTagTr, kPushWriteLine, nullptr);
    OpenTag(kTagTd, kPushWrite, LoadBrowserString(kStrNowrap).c_str());
  }
  SetFont(kHeadingFont);
  WriteHtmlText(text != nullptr ? text : "");
  // This also closes the label's font. EndFont then meets the open row and stops, leaving fonts
  // outside the table alone.
  if (inItems) CloseTag(kTagTd, kPopWriteLine);
  EndFont();
  return KWBR_OK;
}

KWBRRC CHtmlTarget::WriteCellText(const char* text) {
  CLocalExportTarget::WriteCellText(text);
  // A suppressed cell gets a non-breaking space instead of its value. It bypasses WriteHtmlText,
  // which would escape the ampersand and show the entity as text.
  if (SuppressesCell())
    WriteText("&nbsp;");
  else
    WriteHtmlText(text != nullptr ? text : "");
  return KWBR_OK;
}

KWBRRC CHtmlTarget::WriteItemText(const char* text) {
  CLocalExportTarget::WriteItemText(text);
  const bool inItems = IsInState(kInItemTable);
  if (inItems) OpenTag(kTagTd, kPushWrite, nullptr);
  WriteHtmlText(text != nullptr ? text : "");
  if (inItems) {
    CloseTag(kTagTd, kPopWriteLine);
    CloseTag(kTagTr, kPopWriteLine);
  }
  return KWBR_OK;
}

KWBRRC CHtmlTarget::BeginItemTable(LONG rows) {
  // Two columns: the label and its value.
  CLocalExportTarget::BeginTable(rows, 2);
  OpenTag(kTagTable, kPushWriteLine, BorderPen() != 0 ? TagName(kTagBorder).c_str() : nullptr);
  return KWBR_OK;
}

}  // namespace pm::reportnav
