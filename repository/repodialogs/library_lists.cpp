// The library and model lists over a repository map.
#include "repository/repodialogs/library_lists.h"

#include <algorithm>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/strcompare.h"
#include "platform/gdi/wingdi.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uikits/uikit/uibitmaps.h"

namespace {

using pm::uicontrols::KWSysColor;

inline constexpr UINT kLibraryBitmap = 20266;
// The drop-down list shows this text through FixText while it has no current line; the list box
// has no such text.
inline constexpr UINT kNoneString = 30150;
inline constexpr int kBitmapSize = 12;

CQNBaseApp* App() { return QNGetBaseApp(); }
HFONT RegularFont() { return App() != nullptr ? App()->m_fontNormal : nullptr; }
int TextHeight() { return App() != nullptr ? App()->m_nTextHeight : 0; }
int LineHeight() {
  return App() != nullptr && App()->m_nItemHeight > 0 ? App()->m_nItemHeight : 14;
}
// The character height, internal leading included, of the font a line is
// drawn with: the window's font when the drawing context carries it, the
// context's own font otherwise; the larger of the two.
int DrawnFontHeight(CWnd* window) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return 0;
  TEXTMETRIC tm{};
  int height = GetTextMetrics(dc, &tm) != 0 ? static_cast<int>(tm.tmHeight) : 0;
  HFONT own = window != nullptr && window->GetFont() != nullptr ? window->GetFont() : RegularFont();
  if (own != nullptr) {
    // The previous font goes back before the context is deleted, because this font belongs to the
    // window or the application and must not stay selected in a context that is going away.
    HGDIOBJ old = SelectObject(dc, own);
    if (GetTextMetrics(dc, &tm) != 0) height = std::max(height, static_cast<int>(tm.tmHeight));
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  return height;
}
int HalfChar() { return App() != nullptr ? App()->m_nHalfCharWidth : 0; }

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void PaintMasked(HDC dc, const CBitmap* bitmap, int x, int y) {
  if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr) return;
  POINT at{x, y};
  KWPaintMaskedBitmap(dc, bitmap->GetSafeHandle(), &at);
}

void DrawName(HDC dc, int x, const RECT& item, const char* name, COLORREF color) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  const int length = static_cast<int>(std::strlen(name));
  SIZE size{};
  GetTextExtentPoint32(dc, name, length, &size);
  // Centres the text vertically: a 14-pixel name in a 20-pixel line starts 3 below the top. Text
  // taller than the line would give a negative offset, so it is held at 0 and loses its bottom
  // rather than its top.
  const int y = item.top + std::max(0, static_cast<int>((item.bottom - item.top - size.cy) / 2));
  TextOut(dc, x, y, name, length);
}

// Whether an item's bottom lies inside the client area of its window.
bool BottomVisible(CWnd* window, const RECT& item) {
  if (window == nullptr) return true;
  RECT client{};
  window->GetClientRect(&client);
  // A line cut off by the lower edge counts as not visible, and the two DrawItem methods that ask
  // leave it unpainted. A client height of zero or less, as before the window has a size, does not
  // suppress drawing.
  return item.bottom <= client.bottom || client.bottom <= 0;
}

}  // namespace

// --- Library lists ---------------------------------------------------------------------------

void CLibraryListBase::Init(CWnd* parent, CRepositoryMap* map, LONG libraryId) {
  BindItem(parent);
  if (CWnd* window = GetWindow(); window != nullptr && RegularFont() != nullptr)
    window->SetFont(RegularFont());
  m_pMap = map;
  SetDefaultBitmap(kLibraryBitmap);
  Load(libraryId);
}

// Walks the map from its first row and adds a line for each named library. The answer 0 is
// ambiguous: no map, nothing selected, the first line, or an id that was not found.
int CLibraryListBase::Load(LONG libraryId) {
  ClearAll();
  if (m_pMap == nullptr) return 0;
  const DWORD rows = m_pMap->GetCount();
  std::vector<LONG> ids;
  DWORD walked = 0;
  // The walk is bounded by the row count, so a map that keeps answering rows cannot hang the
  // dialog; with 5 rows the body runs at most 6 times.
  for (HRTMROW row = m_pMap->Start(); row != 0 && walked <= rows; row = m_pMap->Next(), ++walked) {
    const char* cls = m_pMap->Class(row);
    const char* name = m_pMap->Name(row);
    if (cls == nullptr || std::strcmp(cls, "Library") != 0 || name == nullptr || *name == '\0')
      continue;
    const int line = AddLine(name);
    if (line < 0) continue;
    // Going through DWORD stops sign extension where DWORD_PTR is 64 bits wide: an id of -2 is
    // stored as 0xFFFFFFFE, and the cast back to LONG in GetLibraryId gives -2 again.
    SetLineData(line, static_cast<DWORD_PTR>(static_cast<DWORD>(m_pMap->Id(row))));
    ids.push_back(m_pMap->Id(row));
  }
  if (libraryId == 0) {
    // A drop-down list may have taken its first line by itself.
    SetCurLine(-1);
    return 0;
  }
  const auto found = std::find(ids.begin(), ids.end(), libraryId);
  const int chosen = found != ids.end() ? static_cast<int>(found - ids.begin()) : 0;
  SetCurLine(chosen);
  return chosen;
}

LONG CLibraryListBase::GetLibraryId(int line) {
  if (line < 0) line = GetCurLine();
  if (line < 0) return 0;
  return static_cast<LONG>(GetLineData(line));
}

std::string CLibraryListBase::GetLibraryName(int line) {
  if (line < 0) line = GetCurLine();
  std::string text;
  if (line >= 0) GetLineText(line, text);
  return text;
}

void CLibraryListBase::GetLibraryName(char* buffer, std::size_t size, int line) {
  if (buffer == nullptr || size == 0) return;
  const std::string name = GetLibraryName(line);
  // One byte is kept for the terminator: a 10-byte name in an 8-byte buffer is copied as 7 bytes
  // and a zero. The early return above keeps size - 1 from wrapping round at size 0.
  const std::size_t n = std::min(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
}

int CLibraryList::GetLineHeight(int line) {
  (void)line;
  return m_nLineHeight != 0 ? static_cast<int>(m_nLineHeight) : LineHeight();
}
void CLibraryList::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item == nullptr) return;
  // A line is as high as the list's line height and the characters it is
  // drawn with, whatever the view's own font measures.
  item->itemHeight = static_cast<UINT>(
      std::max({static_cast<int>(item->itemHeight), GetLineHeight(0), DrawnFontHeight(this)}));
  ProcessMeasureItem(item);
}
void CLibraryList::GetLineText(int line, std::string& text) {
  if (line < 0 || line >= GetCount() || GetText(line, text) == LB_ERR) text.clear();
}
void CLibraryList::ClearAll() {
  ResetContent();
  ProcessClearAll();
}

int CLibraryCombo::GetLineHeight(int line) {
  (void)line;
  return m_nLineHeight != 0 ? static_cast<int>(m_nLineHeight) : LineHeight();
}
void CLibraryCombo::GetLineText(int line, std::string& text) {
  if (line < 0 || line >= GetCount() || GetLBText(line, text) == CB_ERR) text.clear();
}
void CLibraryCombo::ClearAll() {
  ResetContent();
  ProcessClearAll();
}
void CLibraryCombo::FixText(int line, std::string& text) {
  if (line < 0) text = pm::repodialogs::RepoDialogsText(kNoneString);
}

// --- Model list mixin ------------------------------------------------------------------------

void CDiagramList_Mixin::SetWindow(CWnd* window) {
  m_pWnd = window;
  // At most one of m_pCombo and m_pList is set, and the DLM methods choose their branch by it;
  // with neither they answer like an empty list. The derived lists call this in their
  // constructors, which works because their window bases are already built by then.
  m_pCombo = dynamic_cast<CComboBox*>(window);
  m_pList = m_pCombo == nullptr ? dynamic_cast<CListBox*>(window) : nullptr;
}

bool CDiagramList_Mixin::MultiSelect() const {
  return m_pList != nullptr && (m_pList->GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

void CDiagramList_Mixin::Empty() {
  m_rows.clear();
  m_selections.clear();
  if (m_pCombo != nullptr) {
    m_pCombo->ResetContent();
    m_pCombo->SetText("");
  } else if (m_pList != nullptr) {
    m_pList->ResetContent();
  }
}

int CDiagramList_Mixin::Load(LONG libraryId) {
  // Cleared first so that DrawItem paints nothing while rows and lines are being replaced, and so
  // that each early return below leaves the list marked as not loaded.
  m_bLoaded = FALSE;
  Empty();
  if (m_pMap == nullptr || m_pWnd == nullptr) return 0;
  if (m_pMap->GetRepositoryHandle() == 0) {
    const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
    if (repository == 0 || m_pMap->Attach(repository) == 0) return 0;
  }
  // Find also moves the map's position to the library, so the first Next in the loop answers the
  // row just below it.
  const HRTMROW library = m_pMap->Find(libraryId);
  if (library == 0) return 0;
  const WORD level = m_pMap->Level(library);
  const DWORD rows = m_pMap->GetCount();
  m_bLockGlyphs = FALSE;
  DWORD walked = 0;
  for (HRTMROW row = m_pMap->Next(); row != 0 && walked < rows; row = m_pMap->Next(), ++walked) {
    // The library's contents follow it directly with higher levels. For a library at level 1
    // followed by rows at 2, 3, 2 and 1, the first three are listed and the next level 1 ends the
    // walk.
    if (m_pMap->Level(row) <= level) break;
    // The line's data is the row's index in m_rows, not the line number, so the link survives a
    // control that sorts its lines.
    const std::size_t index = m_rows.size();
    m_rows.push_back(row);
    const char* name = m_pMap->Name(row);
    const int line = m_pCombo != nullptr ? m_pCombo->AddString(name != nullptr ? name : "")
                                         : m_pList->AddString(name != nullptr ? name : "");
    if (line >= 0) {
      if (m_pCombo != nullptr)
        m_pCombo->SetItemData(line, index);
      else
        m_pList->SetItemData(line, index);
    }
    // One locked row is enough: DrawItem then reserves the lock column on all lines, which keeps
    // names of the same level aligned.
    if (m_pMap->LockedBy(row) != 0) m_bLockGlyphs = TRUE;
  }
  m_bLoaded = DLMGetCount() > 0;
  return m_bLoaded;
}

// Resizes the window to a whole number of text lines, keeping its left, top and width. For a list
// box with line height 14 and text height 13, fixed is 17 and step 13: a height of 100 gives 6
// lines and 95 pixels.
void CDiagramList_Mixin::SetSize() {
  if (m_pWnd == nullptr) return;
  if (RegularFont() != nullptr) m_pWnd->SetFont(RegularFont());
  // The fixed part: the field or line height plus 3.
  const int line = m_pCombo != nullptr ? TextHeight() + 3 : LineHeight();
  const int fixed = line + 3;
  const int step = std::max(1, TextHeight() > 0 ? TextHeight() : LineHeight());
  RECT rect{};
  m_pWnd->GetWindowRect(&rect);
  // GetWindowRect answers screen coordinates, but MoveWindow places a child within its parent's
  // client area; without the conversion the list would jump by the parent's position.
  if (CWnd* parent = m_pWnd->GetParent()) parent->ScreenToClient(&rect);
  const int height = rect.bottom - rect.top;
  int lines = std::max(0, (height - fixed) / step);
  // Rounds up when one more line needs fewer than 4 extra pixels. With the same metrics, a height
  // of 105 holds 6 lines and a seventh would end at 108, 3 too many, so the window grows to 108.
  if (fixed + (lines + 1) * step - height < 4) ++lines;
  m_pWnd->MoveWindow(rect.left, rect.top, rect.right - rect.left, fixed + lines * step);
}

int CDiagramList_Mixin::FindDiagramName(int start, const char* name) {
  if (m_pWnd == nullptr || name == nullptr || m_pMap == nullptr) return -1;
  const int count = DLMGetCount();
  for (int line = std::max(-1, start) + 1; line < count; ++line) {
    const char* rowName = m_pMap->Name(RowOf(line));
    if (rowName != nullptr && _mbsicmp(reinterpret_cast<const unsigned char*>(rowName),
                                       reinterpret_cast<const unsigned char*>(name)) == 0)
      return line;
  }
  return -1;
}

HRTMROW CDiagramList_Mixin::RowOf(int line) const {
  if (line < 0 || line >= DLMGetCount()) return 0;
  return RowAtIndex(static_cast<std::size_t>(DLMGetItemData(line)));
}

void CDiagramList_Mixin::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item != nullptr) item->itemHeight = static_cast<UINT>(LineHeight());
}

void CDiagramList_Mixin::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || !m_bLoaded || m_pMap == nullptr || item->hDC == nullptr) return;
  if (!BottomVisible(m_pWnd, item->rcItem)) return;
  const int line = static_cast<int>(item->itemID);
  const HRTMROW row = m_rows.empty() ? 0 : RowAtIndex(static_cast<std::size_t>(item->itemData));
  if (row == 0 && !m_rows.empty()) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const char* name = m_pMap->Name(row);
  const int level = m_pMap->Level(row);
  const int half = HalfChar();
  // Level 2 starts half a character in, and each deeper level adds four half characters: with a
  // half width of 3, level 4 starts 3 + 24 = 27 pixels from the left.
  const int left = r.left + half + (level - 2) * 4 * half;
  // The picture part ends 2 pixels after the picture, or 12 later with the lock column: 41 or 53
  // in that example. It is filled in the window colour even on a selected line, so the highlight
  // starts at the name.
  int pictureEnd = left + kBitmapSize + 2 + (m_bLockGlyphs ? kBitmapSize : 0);
  RECT picture{r.left, r.top, pictureEnd, r.bottom};
  Fill(dc, picture, KWSysColor(COLOR_WINDOW));
  const int top = r.top + std::max(0, static_cast<int>((r.bottom - r.top - kBitmapSize) / 2));
  PaintMasked(dc, m_pMap->Icon(row), left, top);
  if (m_bLockGlyphs) PaintMasked(dc, m_pMap->LockIcon(row), left + kBitmapSize, top);
  const bool selected = (item->itemState & ODS_SELECTED) != 0 && line >= 0;
  RECT rest{pictureEnd, r.top, r.right, r.bottom};
  Fill(dc, rest, KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const COLORREF text = m_bGray    ? KWSysColor(COLOR_GRAYTEXT)
                        : selected ? KWSysColor(COLOR_HIGHLIGHTTEXT)
                                   : KWSysColor(COLOR_WINDOWTEXT);
  DrawName(dc, pictureEnd + 2, r, name != nullptr ? name : "", text);
  // Painting a selected line also brings the drop-down's own text into step with it. The
  // comparison avoids setting the same text on each repaint.
  if (selected && m_pCombo != nullptr && name != nullptr && m_pCombo->GetText() != name)
    m_pCombo->SetText(name);
}

std::string CDiagramList_Mixin::SelectType() {
  // The selected line's row is worked out, but no text is defined for it.
  (void)RowOf(DLMGetCurSel());
  return {};
}

int CDiagramList_Mixin::DLMGetCurSel() const {
  if (m_pCombo != nullptr) return m_pCombo->GetCurSel();
  if (m_pList != nullptr) {
    if (MultiSelect()) {
      // In a multi-selection list the caret line counts as the current one, selected or not.
      const int caret = m_pList->GetCaretIndex();
      if (caret >= 0 && caret < m_pList->GetCount()) return caret;
    }
    return m_pList->GetCurSel();
  }
  return -1;
}

void CDiagramList_Mixin::DLMSetCurSel(int line) {
  if (m_pCombo != nullptr) {
    m_pCombo->SetCurSel(line);
  } else if (m_pList != nullptr) {
    if (MultiSelect()) {
      // Adds the line to what is already selected rather than replacing it; moving the caret along
      // makes DLMGetCurSel answer the same line.
      m_pList->SetSel(line, TRUE);
      m_pList->SetCaretIndex(line);
    } else {
      m_pList->SetCurSel(line);
    }
  }
}

DWORD_PTR CDiagramList_Mixin::DLMGetItemData(int line) const {
  if (m_pCombo != nullptr) return m_pCombo->GetItemData(line);
  if (m_pList != nullptr) return m_pList->GetItemData(line);
  return 0;
}

void CDiagramList_Mixin::DLMGetText(int line, std::string& text) const {
  const char* name = m_pMap != nullptr ? m_pMap->Name(RowOf(line)) : nullptr;
  text = name != nullptr ? name : "";
}

int CDiagramList_Mixin::DLMGetSelections(const int** lines) {
  // The array is refilled on each call, so a pointer handed out earlier must not be used any more.
  // The caller's pointer stays null when there is nothing to hand out.
  m_selections.clear();
  if (lines != nullptr) *lines = nullptr;
  if (m_pCombo != nullptr) {
    const int cur = m_pCombo->GetCurSel();
    if (cur >= 0) m_selections.push_back(cur);
  } else if (m_pList != nullptr) {
    if (!MultiSelect()) return -1;
    const int count = m_pList->GetSelCount();
    if (count > 0) {
      m_selections.resize(static_cast<std::size_t>(count));
      const int got = m_pList->GetSelItems(count, m_selections.data());
      m_selections.resize(static_cast<std::size_t>(std::max(0, got)));
    }
  }
  if (lines != nullptr && !m_selections.empty()) *lines = m_selections.data();
  return static_cast<int>(m_selections.size());
}

int CDiagramList_Mixin::DLMGetCount() const {
  if (m_pCombo != nullptr) return m_pCombo->GetCount();
  if (m_pList != nullptr) return m_pList->GetCount();
  return 0;
}

int CDiagramList_Mixin::DLMGetSelCount() const {
  if (m_pCombo != nullptr) return m_pCombo->GetCurSel() >= 0 ? 1 : 0;
  if (m_pList != nullptr) {
    if (MultiSelect()) return m_pList->GetSelCount();
    return m_pList->GetCurSel() >= 0 ? 1 : 0;
  }
  return 0;
}

BOOL CDiagramList_Mixin::DLMIsSelected(int line) const {
  if (line < 0) return FALSE;
  if (m_pCombo != nullptr) return m_pCombo->GetCurSel() == line;
  if (m_pList != nullptr) {
    // The control answers a negative value for a bad line, which must count as not selected; hence
    // the comparison and not a plain truth test.
    if (MultiSelect()) return m_pList->GetSel(line) > 0;
    return m_pList->GetCurSel() == line;
  }
  return FALSE;
}

void CDiagramList_Mixin::DLMClearAllSelections() {
  if (m_pCombo != nullptr) {
    m_pCombo->SetCurSel(-1);
  } else if (m_pList != nullptr) {
    // A line of -1 means all lines to SetSel, whereas SetCurSel is meant for single-selection list
    // boxes.
    if (MultiSelect())
      m_pList->SetSel(-1, FALSE);
    else
      m_pList->SetCurSel(-1);
  }
}

// --- Session list ----------------------------------------------------------------------------

int CDiagramList::Load(HRTM selection) {
  Clear();
  if (m_pMap == nullptr || m_pMap->Attach(m_hRepository) == 0) return 0;
  if (selection != 0) m_pMap->Select(selection);
  const DWORD rows = m_pMap->GetCount();
  auto add = [this](HRTMROW row) {
    const std::size_t index = m_rows.size();
    m_rows.push_back(row);
    const char* name = m_pMap->Name(row);
    const int line = AddString(name != nullptr ? name : "");
    if (line >= 0) SetItemData(line, index);
  };
  HRTMROW library = m_pMap->Start();
  DWORD guard = 0;
  while (library != 0 && guard++ <= rows) {
    const char* cls = m_pMap->Class(library);
    if (cls != nullptr && std::strcmp(cls, "Library") == 0) break;
    library = m_pMap->Next();
  }
  guard = 0;
  while (library != 0 && guard++ <= rows) {
    const WORD level = m_pMap->Level(library);
    // The subtree is gathered before its library is added, so a library with no selected row below
    // it can be left out. With a selection covering one of its three rows, a library takes two
    // lines.
    std::vector<HRTMROW> subtree;
    m_pMap->Goto(library);
    DWORD n = 0;
    for (HRTMROW r = m_pMap->Next(); r != 0 && n++ < rows; r = m_pMap->Next()) {
      if (m_pMap->Level(r) <= level) break;
      if (selection == 0 || m_pMap->IsSelected(r)) subtree.push_back(r);
    }
    if (selection == 0 || !subtree.empty()) {
      add(library);
      for (HRTMROW row : subtree) add(row);
    }
    // The inner walk has moved the map on, so the library's own row is passed in to step from
    // there past its contents.
    library = m_pMap->GoOver(library);
  }
  return 1;
}

void CDiagramList::Clear() {
  ResetContent();
  m_rows.clear();
  m_rows.shrink_to_fit();
}

HRTMROW CDiagramList::RowOf(int line) const {
  if (line < 0 || line >= GetCount()) return 0;
  const auto index = static_cast<std::size_t>(GetItemData(line));
  return index < m_rows.size() ? m_rows[index] : 0;
}

int CDiagramList::DisplayLevel(HRTMROW row) const {
  if (m_pMap == nullptr || row == 0) return 0;
  int level = m_pMap->Level(row);
  const DWORD rows = m_pMap->GetCount();
  DWORD n = 0;
  // Climbs from the row to the top. For a row at level 4 with an unselected ancestor at level 2
  // and a selected one at level 3 the answer is 3, so the row is not indented below a line that is
  // not listed.
  for (HRTMROW up = m_pMap->Up(row); up != 0 && n++ <= rows; up = m_pMap->Up(up))
    if (m_pMap->Level(up) > 1 && !m_pMap->IsSelected(up)) --level;
  return level;
}

void CDiagramList::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item != nullptr) item->itemHeight = static_cast<UINT>(LineHeight());
}

void CDiagramList::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr || m_pMap == nullptr) return;
  if (!BottomVisible(this, item->rcItem)) return;
  const HRTMROW row = RowOf(static_cast<int>(item->itemID));
  if (row == 0) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  Fill(dc, r, KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int level = DisplayLevel(row);
  const int half = HalfChar();
  int x = r.left + half + (level - 1) * 4 * half;
  const int top = r.top + std::max(0, static_cast<int>((r.bottom - r.top - kBitmapSize) / 2));
  PaintMasked(dc, m_pMap->Icon(row), x, top);
  x += kBitmapSize - 1;
  // Lines at level 1 show no lock. The room for it is taken line by line here, so a locked row's
  // name starts further right than an unlocked one's.
  if (level > 1) {
    if (const CBitmap* lock = m_pMap->LockIcon(row); lock != nullptr) {
      PaintMasked(dc, lock, x, top);
      x += kBitmapSize;
    }
  }
  const char* name = m_pMap->Name(row);
  DrawName(dc, x + 2, r, name != nullptr ? name : "",
           KWSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
}

// --- Diagram-type list -----------------------------------------------------------------------

void CDiagramTypeCombo::Load() {
  if (RegularFont() != nullptr) SetFont(RegularFont());
  ResetContent();
  for (int value = 0; value < 6; ++value) {
    const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
    const char* name = QNDecode(repository, "Macro Relationship", static_cast<WORD>(value));
    const int line = AddString(name != nullptr ? name : "");
    // GetType and DrawItem decode this value afresh, so neither relies on the position of the line
    // in the list.
    if (line >= 0) SetItemData(line, static_cast<DWORD_PTR>(value));
  }
  // Nothing is chosen until the user or the owner chooses.
  SetCurSel(-1);
}

std::string CDiagramTypeCombo::GetType() {
  const int line = GetCurSel();
  if (line < 0) return {};
  const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
  const char* name =
      QNDecode(repository, "Macro Relationship", static_cast<WORD>(GetItemData(line)));
  return name != nullptr ? name : "";
}

void CDiagramTypeCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item != nullptr) item->itemHeight = static_cast<UINT>(std::max(1, TextHeight()));
}

void CDiagramTypeCombo::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  Fill(dc, r, KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int line = static_cast<int>(item->itemID);
  std::string text;
  // The field of a closed drop-down may be drawn with item id -1, which has no data to decode; the
  // control's own text is used there.
  if (line < 0 || line >= GetCount()) {
    text = GetText();
  } else {
    const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
    const char* name =
        QNDecode(repository, "Macro Relationship", static_cast<WORD>(GetItemData(line)));
    text = name != nullptr ? name : "";
  }
  const int half = HalfChar();
  CBitmap* image = nullptr;
  CBitmap* mask = nullptr;
  CBitmap* third = nullptr;
  if (App() != nullptr && App()->GetDiagramBitmaps(text.c_str(), &image, &mask, &third) != 0) {
    const int x = r.left + half, y = r.top + 1;
    HDC mem = CreateCompatibleDC(dc);
    if (mem != nullptr) {
      // The mask goes first because SRCCOPY overwrites its target: drawn after the image, it would
      // wipe the image out.
      if (mask != nullptr && mask->GetSafeHandle() != nullptr) {
        HGDIOBJ old = SelectObject(mem, mask->GetSafeHandle());
        BitBlt(dc, x, y, kBitmapSize, kBitmapSize, mem, 0, 0, SRCCOPY);
        // A bitmap can be selected into just one context at a time, so the application's picture
        // is released here before the context is deleted.
        SelectObject(mem, old);
      }
      if (image != nullptr && image->GetSafeHandle() != nullptr) {
        HGDIOBJ old = SelectObject(mem, image->GetSafeHandle());
        BitBlt(dc, x, y, kBitmapSize, kBitmapSize, mem, 0, 0, 0xE40748);
        SelectObject(mem, old);
      }
      DeleteDC(mem);
    }
  }
  DrawName(dc, r.left + half + 2 + kBitmapSize, r, text.c_str(),
           KWSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}
