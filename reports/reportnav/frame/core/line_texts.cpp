/*
 * Turns grid items into lines of text and gathers them for the clipboard. CopyLinesAsText picks
 * one formatter and runs it over the heading and the items; the formatter gets the cell texts by
 * column from GetLineTexts and joins them in display order. Each finished line goes into the
 * CClipboardBuffer, and Put hands over the whole text at the end. A failed Append or a stop from
 * the progress call empties the buffer, so no partial text is put on the clipboard then.
 */
#include "reports/reportnav/frame/core/line_texts.h"

#include <algorithm>
#include <cstring>

#include "platform/core/global_memory.h"
#include "platform/core/services.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::frame {

namespace {
constexpr DWORD kTabQuoting = kCsvBlankControls;
constexpr DWORD kCsvQuoting =
    kCsvKeepLineFeeds | kCsvQuoteComma | kCsvQuoteQuote | kCsvQuoteLineFeed;  // 0x3a
constexpr const char* kNoMemoryText = "There is not enough memory to copy the result set.";

// The shown display positions with their columns, in display order.
template <class Fn>
void ForShownPositions(const CGridLines& lines, Fn fn) {
  // The report must not be null here; callers get this far only after GetLineTexts has tested it.
  const CReport* report = lines.Report();
  const std::vector<DWORD>& order = report->ColumnsInOrder();
  for (size_t p = 0; p < order.size(); ++p) {
    const LONG c = static_cast<LONG>(order[p]);
    if (lines.IsColumnShown(c)) fn(static_cast<int>(p), c);
  }
}

int Separated(const CGridLines& lines, std::string& out, int item, bool blank, char separator,
              DWORD quoting) {
  out.clear();
  std::vector<std::string> texts;
  const int got = GetLineTexts(lines, texts, item, false, blank, quoting);
  // A special line fails with 0, but a continuation line succeeds with an empty text, so that the
  // copying loop stops at the first and passes over the second.
  if (got < 0) return 0;
  if (got == 0) return 1;
  bool first = true;
  ForShownPositions(lines, [&](int, LONG c) {
    // Empty cells keep their separators, so a, nothing and c come out as a,,c.
    if (!first) out += separator;
    first = false;
    out += texts[static_cast<size_t>(c)];
  });
  return 1;
}
}  // namespace

int GetLineTexts(const CGridLines& lines, std::vector<std::string>& texts, int item,
                 bool perDisplayLine, bool blankRepeats, DWORD quoteFlags) {
  texts.clear();
  CReport* report = lines.Report();
  if (report == nullptr || item >= lines.Count() || item < kHeadingLine) return -1;
  texts.resize(report->GetColumnCount());
  if (item == kHeadingLine) {
    const CHeadingLayout* bar = lines.Bar();
    ForShownPositions(lines, [&](int p, LONG c) {
      if (bar != nullptr && p < bar->ColumnCount()) texts[static_cast<size_t>(c)] = bar->Heading(p);
    });
    return 1;
  }
  const QWORD id = lines.GetLineId(item);
  if (!IsDataLine(id)) return -1;
  CReportRowCursor cursor(report, id);
  if (!cursor.IsValid()) return -1;
  int number = 0, count = 1;
  const int kind = cursor.GetLineKind(number, count);
  // A wrapped row is one line of text here, taken by GetText at its first item; its other items
  // give nothing.
  if ((kind == 2 || kind == 3) && !perDisplayLine) return 0;

  auto store = [&](LONG c) {
    std::string text;
    const BOOL got =
        perDisplayLine ? cursor.GetLineText(c, text, TRUE) : cursor.GetText(c, text, TRUE);
    if (!got || text.empty()) return;
    QuoteCsvValue(text, quoteFlags);
    texts[static_cast<size_t>(c)] = std::move(text);
  };
  if (!blankRepeats) {
    ForShownPositions(lines, [&](int, LONG c) { store(c); });
    return 1;
  }
  const int previousItem = lines.PreviousRowItem(item);
  // Without an earlier row the item is -1 and the cursor is built on no line, which havePrevious
  // tells the blanking. Both cursors must outlive it, as it holds references to them.
  CReportRowCursor previous(report, lines.GetLineId(previousItem));
  const bool havePrevious = previousItem >= 0 && previous.IsValid();
  // Unlike the grid, the row-number column is compared like any other.
  CRepeatBlanking blanking(cursor, previous, havePrevious);
  // Hidden columns are walked too, because a '|' code on one of them still starts a new chain.
  // Restart therefore comes before the shown test, and Step before Active, which reads its result.
  for (DWORD p = 0; p < report->ColumnsInOrder().size(); ++p) {
    const LONG c = static_cast<LONG>(report->ColumnAtPosition(p));
    blanking.Restart(c);
    if (!lines.IsColumnShown(c)) continue;
    blanking.Step(c);
    const bool blank = blanking.Active() || blanking.MinusBlank(c);
    if (!blank) store(c);
  }
  return 1;
}

int FormatTabLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats) {
  return Separated(lines, out, item, blankRepeats, '\t', kTabQuoting);
}

int FormatCsvLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats) {
  return Separated(lines, out, item, blankRepeats, ',', kCsvQuoting);
}

int FormatFixedLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats) {
  out.clear();
  std::vector<std::string> texts;
  const int got = GetLineTexts(lines, texts, item, true, blankRepeats, kTabQuoting);
  if (got < 0) return 0;
  if (got == 0) return 1;
  const CReport* report = lines.Report();
  ForShownPositions(lines, [&](int p, LONG c) {
    const size_t w = report->ColumnTextLength(c);
    if (w == 0) return;
    std::string text = texts[static_cast<size_t>(c)];
    if (text.size() > w) {
      text.resize(w);
    } else if (text.size() < w) {
      // A text of 4 in a width of 7 leaves 3 blanks to spread: centred, 1 goes left and 2 go
      // right.
      const size_t d = w - text.size();
      const int align = lines.Bar() ? lines.Bar()->GetColumnAlign(p) : 0;
      if (align == 1)
        text.insert(0, d, ' ');
      else if (align == 2)
        text = std::string(d / 2, ' ') + text + std::string(d - d / 2, ' ');
      else
        text.append(d, ' ');
    }
    out += text;
    out += ' ';
  });
  return 1;
}

int CopyLinesAsText(const CGridLines& lines, CClipboardBuffer& buffer, HWND owner, int format,
                    bool selectedOnly, bool blankRepeats,
                    int (*progress)(LONG done, LONG total, void* context), void* context) {
  using Formatter = int (*)(const CGridLines&, std::string&, int, bool);
  const Formatter formatter = format == 2   ? &FormatCsvLine
                              : format == 3 ? &FormatFixedLine
                                            : &FormatTabLine;
  const LONG total = static_cast<LONG>(lines.Count());
  std::string text;
  for (int item = kHeadingLine; item < lines.Count(); ++item) {
    // The heading is item -1 and is copied even when only selected lines are wanted.
    if (item >= 0 && selectedOnly && !lines.IsLineSelected(item)) continue;
    if (!formatter(lines, text, item, blankRepeats)) break;  // the lines so far are copied
    // A fixed line is padded, so one of blanks alone counts as empty; a tab or comma line of
    // several empty cells still has its separators and is kept.
    const bool blank =
        format == 3 ? text.find_first_not_of(" \t") == std::string::npos : text.empty();
    if (!blank && !buffer.Append(text.data(), text.size())) return 0;
    // The heading reports 0 and the first item 1; a zero answer drops all the text gathered and
    // leaves the clipboard alone.
    if (progress != nullptr && !progress(item + 1, total, context)) {
      buffer.Discard();
      return 0;
    }
  }
  buffer.Put(owner);
  return 1;
}

bool CClipboardBuffer::Append(const char* text, size_t length) {
  const size_t grown = length_ + length + 2;
  // One byte beyond grown holds the final zero. Two lines of 10 need 13 bytes and then 25; the
  // second time the block gets 26, twice the old room.
  if (block_ == nullptr || grown + 1 > capacity_) {
    // The platform's blocks do not resize: a block of twice the room takes
    // the text so far, so that a long copy moves its text only a few times.
    const size_t room = std::max(grown + 1, capacity_ * 2);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, room);
    char* to = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (to == nullptr) {
      if (block) GlobalFree(block);
      CMessage failure(kNoMemoryText, 2, 1);
      failure.Display();
      Discard();
      return false;
    }
    if (block_ != nullptr && length_ > 0) {
      const char* from = static_cast<const char*>(GlobalLock(block_));
      if (from) std::memcpy(to, from, length_);
      GlobalUnlock(block_);
    }
    GlobalUnlock(block);
    if (block_ != nullptr) GlobalFree(block_);
    block_ = block;
    capacity_ = room;
  }
  char* to = static_cast<char*>(GlobalLock(block_));
  if (length > 0) std::memcpy(to + length_, text, length);
  to[length_ + length] = '\r';
  to[length_ + length + 1] = '\n';
  // length_ leaves the zero out, so the next line overwrites it.
  to[grown] = '\0';
  GlobalUnlock(block_);
  length_ = grown;
  return true;
}

std::string CClipboardBuffer::Text() const {
  if (block_ == nullptr || length_ == 0) return std::string();
  const char* from = static_cast<const char*>(GlobalLock(block_));
  std::string text = from ? std::string(from, length_) : std::string();
  GlobalUnlock(block_);
  return text;
}

void CClipboardBuffer::Put(HWND owner) {
  if (block_ != nullptr && OpenClipboard(owner)) {
    EmptyClipboard();
    // A string built from the block is handed over, not the block itself, so Discard below still
    // has to free it.
    pm::platform::SetClipboardText(Text());
    CloseClipboard();
  }
  Discard();
}

// Resets the handle and the sizes too, so that a second call, such as the destructor's after Put,
// frees nothing twice.
void CClipboardBuffer::Discard() {
  if (block_ != nullptr) GlobalFree(block_);
  block_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

}  // namespace pm::reportnav::frame
