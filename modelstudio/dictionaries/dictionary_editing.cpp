// The dictionary grid's row and cell commands and its clipboard rules:
// Hide Column, Zoom Out, Run, the data-box name modes, the cell controls'
// change notice, Purge, the mouse test of a row without a name, and Cut,
// Copy, Paste, clearing and drag copy, each of which checks and marks the
// rows it changes.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/gridcells/core/command_launcher.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::dictionaries {
namespace {
constexpr int kDataBoxTitle = 14267;
constexpr int kUdpValueKind = 46;
constexpr DWORD kPasteFlag = 0x200;

// A message with its numbered inserts (%1, %2) filled.
std::string Inserted(pm::uiresources::StringId id, const std::vector<std::string>& inserts) {
  // Works in one pass from left to right, so text brought in by an insert is not searched for
  // markers again. A marker without a matching insert vanishes, and a percent sign not followed by
  // 1 to 9 is copied as it stands. With the inserts "Entity" and "Name", "%1 %2 Editor" gives
  // "Entity Name Editor"; with "Entity" alone it gives "Entity  Editor".
  const char* raw = LoadMsgStr(id);
  const std::string text = raw ? raw : "";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < inserts.size()) out += inserts[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Row 0 holds the column titles. One range that reaches it is enough for the callers to turn down
// the whole list.
bool TouchesHeader(const CGXRangeList& list) {
  return std::any_of(list.begin(), list.end(), [](const CGXRange& r) { return r.top == 0; });
}
bool TouchesName(const CGXRangeList& list) {
  return std::any_of(list.begin(), list.end(), [](const CGXRange& r) { return r.left <= 1; });
}
}  // namespace
}  // namespace pm::dictionaries

// --- row and cell commands ---

// The column whose header opened the context menu, else the current cell's.
void CDictionaryCore::HideCurrentColumn() {
  ROWCOL r = 0, c = m_nMenuCol;
  if (c == 0) GetCurrentCell(&r, &c);
  // The name column cannot be hidden: OnLButtonHitRowCol lets a row without a name be entered
  // through column 1 only.
  if (c <= 1) return;
  CXVColumnDescription* d = GetColumnDescription(c);
  if (!d) return;
  // Hidden is held twice, in the column description and in the grid, so both have to change
  // together.
  d->SetHidden(1);
  HideCols(c, c);
  Redraw();
  ResetUndo();
}

void CDictionaryCore::ZoomCell(ROWCOL row, ROWCOL col) {
  const CDictionaryRecord* record = GetRowRecord(row);
  auto* view = dynamic_cast<CDictionaryView*>(m_pView);
  if (!record || !view) return;
  std::string text = GetValueRowCol(row, col);
  const std::string column = GetValueRowCol(0, col);
  // A read-only row still opens in the editor, for reading: the flag picks the prompt and is
  // passed on to the editor.
  const bool editable = record->IsEditable() != 0;
  const std::string prompt = pm::dictionaries::Inserted(
      editable ? pm::uiresources::kStrArgColon : pm::uiresources::kStrArgReadOnly, {column});
  const char* kind = CXVMetaData::GetItemName(static_cast<XVMetaTypes::MetaType>(m_nKind));
  const std::string title =
      pm::dictionaries::Inserted(pm::uiresources::kStrArgArgEditor, {kind ? kind : "", column});
  if (!view->EditCellText(text, prompt, title, editable ? FALSE : TRUE)) return;
  CGXStyle value;
  value.SetValue(text);
  SetStyleRange(row, col, row, col, value, gxOverride, GX_SMART);
  // When the zoomed cell is also the current one, its control still holds the old text. Init makes
  // it read the cell again.
  if (CGXControl* control = GetCurrentCellControl();
      control && control->GetRow() == row && control->GetCol() == col)
    control->Init(row, col);
  // The text came from the editor window and not from typing in the cell, so the flag is set by
  // hand before the cell is checked like a left one.
  m_bModified = 1;
  OnValidateCell(row, col);
}

void CDictionaryCore::RunCellCommand() {
  CGXControl* control = GetCurrentCellControl();
  if (!control) return;
  XVCommandLauncher launcher(m_pView ? m_pView->m_hWnd : nullptr);
  if (!launcher.Launch(control->GetCurrentText())) launcher.ReportError();
}

void CDictionaryCore::SetDataBoxNameMode(pm::uiresources::CommandId command) {
  XVBaseWrapper* wrapper = GetWrapper();
  ROWCOL r = 0, c = 0;
  if (!wrapper || !GetCurrentCell(&r, &c)) return;
  // Strategies get no cell as an argument; they work on the target row and column, which must be
  // set before one is used.
  m_nTargetRow = r;
  m_nTargetCol = c;
  OnModifyCell(r, c);
  CXVDataBoxNameStrategy strategy(this, wrapper, pm::dictionaries::kDataBoxTitle);
  strategy.SetDataBoxMode(command);
}

LRESULT CDictionaryCore::OnCellChangeNotify(WPARAM, LPARAM) {
  auto* udpValue = dynamic_cast<CXVTypeDependentCells*>(
      m_strategies.GetStrategy(pm::dictionaries::kUdpValueKind));
  ROWCOL r = 0, c = 0;
  if (udpValue && GetCurrentCell(&r, &c)) {
    m_nTargetRow = r;
    m_nTargetCol = c;
    // The order matters: the refresh compares the row's type with the remembered one, so
    // remembering first would make a new type look unchanged.
    udpValue->RefreshTypeDependentCells();
    udpValue->RememberTypeAndSetting();
  }
  return 1;
}

// --- purge ---

BOOL CDictionaryCore::Purge() {
  XVBaseWrapper* wrapper = GetWrapper();
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper);
  auto* modify = dynamic_cast<XVBaseModifyObjectProp*>(wrapper);
  if (!id || !modify) return FALSE;
  const ROWCOL entityCol = FindColumnOfKind(40);
  // Attribute labels also need the entity cell, which is filled only when its row is loaded; the
  // name alone would be there already.
  if (entityCol) LoadAllRowCells();
  // The help id is global and is put back on both ways out below; a new return after this point
  // has to restore it too.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = pm::uiresources::kHelpPurge;
  const bool attributes = dynamic_cast<AttributeDTWrapper*>(wrapper) != nullptr;
  struct Candidate {
    std::string label;
    ROWCOL row;
  };
  std::vector<Candidate> found;
  // The last row is the empty one for typing, so the loop stops before it.
  for (ROWCOL r = 1; r < GetRowCount(); ++r) {
    const CDictionaryRecord* record = GetRowRecord(r);
    if (!record || IsRowHidden(r) || record->GetState() == CDictionaryRecord::kEmpty) continue;
    // A new row has no stored object to ask about, so it is a candidate at once. For other rows
    // the wrapper is moved to the row's object and asked whether it can be deleted.
    bool candidate = record->GetState() == CDictionaryRecord::kNew;
    if (!candidate) {
      id->SetObjectId(static_cast<int>(record->GetId()));
      candidate = modify->CanDelete() != FALSE;
    }
    if (!candidate) continue;
    std::string label = GetValueRowCol(r, 1);
    if (attributes && entityCol > 1) label = GetValueRowCol(r, entityCol) + " \\ " + label;
    found.push_back({std::move(label), r});
  }
  if (found.empty()) {
    g_helpid = help;
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrAllObjectsDictionaryUse));
    return FALSE;
  }
  // The dialog's list: the labels linked in order, each with its flag.
  std::vector<pm::shell::PurgeCandidate> list(found.size());
  // The entries point into the strings of found and at each other, so neither vector may grow or
  // shrink until the dialog's answers have been read.
  for (std::size_t i = 0; i < found.size(); ++i) {
    list[i].name = found[i].label.data();
    list[i].next = i + 1 < found.size() ? &list[i + 1] : nullptr;
  }
  const char* word = CXVMetaData::GetItemName(static_cast<XVMetaTypes::MetaType>(m_nKind));
  CPurgeDictionaryDlg dialog(word ? word : "", list.data(), m_pView);
  BOOL done = FALSE;
  if (dialog.DoModal() == IDOK) {
    LockUpdate(TRUE);
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!list[i].purge) continue;
      // DeleteCurrentRow takes no row number, so the row to delete has to be made the current one
      // first.
      SetCurrentCell(found[i].row, 1, GX_SMART);
      DeleteCurrentRow();
    }
    LockUpdate(FALSE);
    Redraw();
    // OK counts as done even when no entry was ticked.
    done = TRUE;
  }
  g_helpid = help;
  return done;
}

// --- the mouse ---

BOOL CDictionaryCore::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) {
  // A row is entered through its name.
  if (row > 0 && col != 1 && GetValueRowCol(row, 1).empty()) return FALSE;
  return CXVBaseGridCore::OnLButtonHitRowCol(row, col, flags, point);
}

// --- clipboard ---

BOOL CDictionaryCore::ChangeCells(const CGXRangeList& ranges, const std::function<BOOL()>& change) {
  // Rows not painted yet would have their cells overwritten by the load.
  std::map<std::pair<ROWCOL, ROWCOL>, std::string> before;
  // Keeps the old text of every cell in the ranges, leaving out headers and whatever lies past the
  // grid's end: rows 0 to 3 by columns 0 to 2 keep rows 1 to 3 by columns 1 and 2. A cell covered
  // by two ranges is kept once.
  for (const CGXRange& range : ranges) {
    for (ROWCOL r = std::max<ROWCOL>(range.top, 1); r <= range.bottom && r <= GetRowCount(); ++r) {
      LoadRowOnDemand(r, false);
      for (ROWCOL c = std::max<ROWCOL>(range.left, 1); c <= range.right && c <= GetColCount(); ++c)
        before.emplace(std::make_pair(r, c), GetValueRowCol(r, c));
    }
  }
  const BOOL done = change();
  const ROWCOL previousRow = m_nTargetRow, previousCol = m_nTargetCol;
  // The map is ordered by row and then by column, so a row's name cell is checked before its other
  // cells.
  for (const auto& [cell, old] : before) {
    const ROWCOL r = cell.first, c = cell.second;
    if (GetValueRowCol(r, c) == old) continue;
    CXVColumnDescription* d = GetColumnDescription(c);
    // UDP columns have no strategy here and their changes are accepted as they are. An ordinary
    // column without a strategy counts as refused, and its cell goes back to the old text.
    CXVBaseStrategy* s = d && !d->IsUdpColumn() ? m_strategies.GetStrategy(d->GetKind()) : nullptr;
    m_nTargetRow = r;
    m_nTargetCol = c;
    if (d && !d->IsUdpColumn() && (!s || !s->ValidateCell())) {
      CGXStyle back;
      back.SetValue(old);
      SetStyleRange(r, c, r, c, back, gxOverride, 0);
      // A cell that was put back leaves the clean flag and its row's state alone.
      continue;
    }
    m_bClean = 0;
    // Only stored rows become changed; a new row stays new, so that it is not mistaken for an
    // object that exists already.
    if (CDictionaryRecord* record = GetRowRecord(r);
        record && record->GetState() == CDictionaryRecord::kStored)
      record->SetState(CDictionaryRecord::kChanged);
  }
  m_nTargetRow = previousRow;
  m_nTargetCol = previousCol;
  // A control with unfinished typing is left alone, since Init would replace that typing with the
  // cell's text.
  if (CGXControl* control = GetCurrentCellControl(); control && !control->GetModify()) {
    ROWCOL r = 0, c = 0;
    if (GetCurrentCell(&r, &c)) control->Init(r, c);
  }
  Redraw();
  // This is the operation's own answer; cells put back by the check do not turn it into a failure.
  return done;
}

BOOL CDictionaryCore::CanClipboardCurrentCell() {
  ROWCOL r = 0, c = 0;
  if (!GetCurrentCell(&r, &c) || c == 1) return FALSE;
  return TRUE;
}

BOOL CDictionaryCore::Cut() {
  ROWCOL r = 0, c = 0;
  if (GetCurrentCell(&r, &c) && r == 0) return FALSE;
  if (!GetSelectedRanges().empty()) return CutRangeList(GetSelectedRanges(), TRUE);
  return CXVBaseGridCore::Cut();
}

BOOL CDictionaryCore::CutRangeList(const CGXRangeList& list, BOOL) {
  if (pm::dictionaries::TouchesHeader(list)) return FALSE;
  // The values only: the cells keep their styles and controls.
  return ChangeCells(list, [this, &list] { return CXVBaseGridCore::CutRangeList(list, TRUE); });
}

BOOL CDictionaryCore::ClearRangeList(const CGXRangeList& list, BOOL valuesOnly) {
  // TRUE here does not mean that anything was cleared: a list reaching the header or the name
  // column is left untouched as a whole.
  if (pm::dictionaries::TouchesHeader(list) || pm::dictionaries::TouchesName(list)) return TRUE;
  return ChangeCells(list, [this, &list, valuesOnly] {
    return CXVBaseGridCore::ClearRangeList(list, valuesOnly);
  });
}

BOOL CDictionaryCore::Clear(BOOL) {
  ROWCOL r = 0, c = 0;
  // The current cell decides first, even when the selection to clear lies elsewhere.
  if (GetCurrentCell(&r, &c) && (c == 1 || r == 0)) return FALSE;
  if (GetSelectedRanges().empty()) return CXVBaseGridCore::Clear(TRUE);
  return ClearRangeList(GetSelectedRanges(), TRUE);
}

BOOL CDictionaryCore::Copy() {
  const CGXRangeList& list = GetSelectedRanges();
  if (pm::dictionaries::TouchesHeader(list)) return TRUE;
  if (list.empty()) return CXVBaseGridCore::Copy() ? TRUE : TRUE;
  // Only whole one-column ranges, each in another column than the one
  // before it, none in the name column.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].left != list[i].right || list[i].left <= 1) return TRUE;
    if (i > 0 && list[i].left == list[i - 1].left) return TRUE;
  }
  CopyRangeList(list);
  return TRUE;
}

BOOL CDictionaryCore::CopyRangeList(const CGXRangeList& list) {
  // An empty list keeps the block remembered from the copy before.
  if (!list.empty()) m_copied = list.front();
  return CXVBaseGridCore::CopyRangeList(list);
}

BOOL CDictionaryCore::PasteToRange(const CGXRange& target) {
  if (target.top == 0 || target.left == 0) return FALSE;
  std::string text;
  if (OpenClipboard(nullptr)) {
    pm::platform::GetClipboardText(text);
    CloseClipboard();
  }
  const auto block = SplitClipboardText(text);
  ROWCOL height = static_cast<ROWCOL>(block.size()), width = 0;
  // The block's rows may differ in length; the longest one sets the width.
  for (const auto& row : block) width = std::max(width, static_cast<ROWCOL>(row.size()));
  if (height == 0 || width == 0) return FALSE;
  // The block again and again down the target: its height over the
  // block's, rounded up, or until a paste fails.
  const ROWCOL times = (target.GetHeight() + height - 1) / height;
  const CGXRange changed{target.top, target.left, target.top + times * height - 1,
                         target.left + width - 1};
  return ChangeCells(CGXRangeList{changed}, [&] {
    BOOL all = TRUE;
    for (ROWCOL i = 0; i < times; ++i) {
      m_bClean = 0;
      m_dwGridFlags |= pm::dictionaries::kPasteFlag;
      CGXRange at = target;
      at.top = target.top + i * height;
      if (!CXVBaseGridCore::PasteToRange(at)) {
        // Pieces pasted before the failure stay in the grid, and ChangeCells still checks and
        // marks them.
        all = FALSE;
        break;
      }
    }
    return all;
  });
}

BOOL CDictionaryCore::Paste() {
  ROWCOL r = 0, c = 0;
  const bool current = GetCurrentCell(&r, &c);
  if (current && r == 0) return FALSE;
  if (current) {
    CXVColumnDescription* d = GetColumnDescription(c);
    if (d && !d->IsUdpColumn()) {
      CXVBaseStrategy* s = m_strategies.GetStrategy(d->GetKind());
      if (!s) return FALSE;
      m_nTargetRow = r;
      m_nTargetCol = c;
      // The current cell must pass its column's check before anything is pasted; if it fails, the
      // clipboard's text is not used at all.
      if (!s->ValidateCell()) {
        m_bModified = 1;
        return FALSE;
      }
    }
  }
  const BOOL pasted = CXVBaseGridCore::Paste();
  if (pasted) {
    if (CGXControl* control = GetCurrentCellControl()) control->SetModify(TRUE);
  }
  return pasted;
}

BOOL CDictionaryCore::CopyCells(const CGXRange& source, ROWCOL toRow, ROWCOL toCol, UINT flags) {
  // Only between cells of the same control.
  if (GetControl(source.bottom, source.right) != GetControl(toRow, toCol)) return TRUE;
  // Only the target is watched for changes. Two rows by three columns copied to row 5, column 4
  // cover rows 5 to 6 and columns 4 to 6.
  const CGXRange target{toRow, toCol, toRow + source.GetHeight() - 1,
                        toCol + source.GetWidth() - 1};
  return ChangeCells(CGXRangeList{target},
                     [&] { return CXVBaseGridCore::CopyCells(source, toRow, toCol, flags); });
}
