#pragma once
// Copying grid lines as text: the texts of one line by column, the
// tab-separated, comma-separated and fixed-column line formats, and the
// clipboard buffer that collects the lines (each ended by CR LF).
#include <string>
#include <vector>

#include "reports/reportnav/frame/core/grid_lines.h"

namespace pm::reportnav::frame {

inline constexpr int kHeadingLine = -1;

// The texts of an item (kHeadingLine: the headings as the bar shows them,
// unquoted) by column; columns not shown stay empty. -1 failure (no report,
// an item outside the list, a special line), 0 nothing for this item (a
// continuation line when not per display line), 1 filled.
int GetLineTexts(const CGridLines& lines, std::vector<std::string>& texts, int item,
                 bool perDisplayLine, bool blankRepeats, DWORD quoteFlags);

// 0 failure, 1 success (an empty text when the item gives nothing).
int FormatTabLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats);
int FormatCsvLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats);
int FormatFixedLine(const CGridLines& lines, std::string& out, int item, bool blankRepeats);

// The text being copied, in one global memory block (movable, zeroed,
// shareable) that grows by each line plus CR LF, always zero-terminated.
// The block's room doubles when it runs out.
class CClipboardBuffer {
 public:
  CClipboardBuffer() = default;
  ~CClipboardBuffer() { Discard(); }
  CClipboardBuffer(const CClipboardBuffer&) = delete;
  CClipboardBuffer& operator=(const CClipboardBuffer&) = delete;

  // False when the block cannot grow: an error message (kind 2) is shown,
  // the length becomes 0 and the caller stops copying.
  bool Append(const char* text, size_t length);
  // Hands the text to the clipboard (opened for `owner`); the buffer is
  // empty afterwards in every case.
  void Put(HWND owner);
  void Discard();
  size_t Length() const { return length_; }
  HGLOBAL Handle() const { return block_; }
  std::string Text() const;

 private:
  HGLOBAL block_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
};

}  // namespace pm::reportnav::frame
