// Clipboard text pasted into a grid: split into rows of cells and stored
// from a target cell, clipped to the grid; the grid keeps its size and
// every cell it reports holds a piece of the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/services.h"
#include "platform/qt/gridmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static auto clipboard = std::make_shared<pm::platform::HeadlessClipboard>();
  static bool installed = [] {
    pm::platform::InstallService(std::shared_ptr<pm::platform::ClipboardService>(clipboard));
    return true;
  }();
  (void)installed;
  const ROWCOL top = data[0] % 6, left = data[1] % 6;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto rows = CGXGridCore::SplitClipboardText(text);
  std::size_t cells = 0;
  for (const auto& r : rows) cells += r.size();
  if (cells > text.size() + 1) std::abort();
  CGXGridCore grid;
  grid.SetRowCount(4);
  grid.SetColCount(3);
  if (!OpenClipboard(nullptr)) return 0;
  EmptyClipboard();
  pm::platform::SetClipboardText(text);
  CloseClipboard();
  grid.PasteToRange(CGXRange{top, left, top, left});
  if (grid.GetRowCount() != 4 || grid.GetColCount() != 3) std::abort();
  for (ROWCOL r = 1; r <= 4; ++r)
    for (ROWCOL c = 1; c <= 3; ++c)
      if (grid.GetValueRowCol(r, c).size() > text.size()) std::abort();
  return 0;
}
