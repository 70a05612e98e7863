/*
 * Edits one report row through a stored procedure: an operation holds the items, each a parameter
 * that may belong to a column, and the items give the values sent. StartEdit loads the row's
 * values and opens the editors, Apply prepares the items and leads to ExecuteCall, directly or
 * through the host's confirmation, and EndEdit closes the editors and forgets the row. An item's
 * value can come from a constant, an open editor, the stored row or a special source. Windows are
 * reached through one shared EditorHost, and operations are found again through their report's
 * list.
 */
#include "reports/reportnav/resultedit/core/edit_operation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/host_slot.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::resultedit {
namespace {

pm::platform::HostSlot<EditorHost, NoEditorWindows>& Slot() {
  return pm::platform::SharedHostSlot<EditorHost, NoEditorWindows>();
}
EditorHost& Host() { return Slot().Get(); }

template <typename... Args>
void ShowMessage(UINT id, Args... args) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, args...);
  message->Log();
  message->Display();
}

bool Unattended() { return (Browser().flags & KWBR_UNATTENDED) != 0; }
LONG_PTR SessionHandle() { return Browser().session.session; }

// Leading decimal digits (with a sign) as a number, as the row text is read.
LONG LeadingNumber(const std::string& text) {
  // "12ab" gives 12, and a text without leading digits gives 0 rather than an error. A value
  // beyond the range of long is clamped to its end by strtol.
  return static_cast<LONG>(std::strtol(text.c_str(), nullptr, 10));
}

report::CReportRowCursor RowOf(CReport* report, QWORD lineId) {
  return report::CReportRowCursor(report, lineId);
}

// Operations of a report are found through the report's list.
std::vector<CEditOperation*> OperationsOf(CReport* report) {
  // The list has no count here: the first null ends it. The pointers are borrowed, and the vector
  // is a snapshot of the list at this moment.
  std::vector<CEditOperation*> ops;
  for (int i = 0; report != nullptr; ++i) {
    void* op = report->GetEditOperation(i);
    if (op == nullptr) break;
    ops.push_back(static_cast<CEditOperation*>(op));
  }
  return ops;
}

}  // namespace

EditorHost* SetEditorHost(EditorHost* host) { return Slot().Set(host); }
EditorHost& Editors() { return Host(); }

// With no window to ask in, confirming means going straight on to the call, and Apply still gets
// the call's result.
int NoEditorWindows::confirm(CEditOperation* operation) { return operation->ExecuteCall(); }

// --- items ---------------------------------------------------------------------

CEditItem::CEditItem(CEditOperation* operation, LONG column, WORD sequence)
    : operation_(operation), column_(column), sequence_(sequence) {
  // An item without a column takes no type here; Check later refuses an item whose type is still
  // below 0.
  if (column >= 0 && operation != nullptr && operation->Report() != nullptr)
    valueType_ = operation->Report()->GetColumnType(column);
}

// The editor goes first, because the host is handed this item to close it. The choice table
// belongs to the item and is freed here.
CEditItem::~CEditItem() {
  CloseEditor();
  if (choices_ != 0) rtm_delete(choices_);
}

void CEditItem::SetConstant(const std::string& text, int type) {
  constantText_ = text;
  valueType_ = type;
  if (type == 1) constantNumber_ = LeadingNumber(text);
}

// Sets the text that IsChanged compares with. A null leaves it empty, so an editor left empty over
// a null cell counts as unchanged. Short and long values are kept as decimal text, the form in
// which an editor's text is compared; a type other than these and string also leaves it empty.
void CEditItem::SetRowValue(const RtmValue& value, bool isNull) {
  flags_ |= ITEM_ROW_LOADED;
  rowText_.clear();
  rowNumber_ = 0;
  if (isNull) return;
  if (valueType_ == RTM_COL_SHORT || valueType_ == RTM_COL_LONG) {
    rowNumber_ = static_cast<LONG>(value.low);
    rowText_ = std::to_string(rowNumber_);
  } else if (valueType_ == RTM_COL_STRING && value.AsText() != nullptr) {
    rowText_ = value.AsText();
  }
}

// The query runs once and its table is kept until the item is destroyed, across rows too. A failed
// query leaves 0, so the next edit tries it again.
bool CEditItem::LoadChoices() {
  if (choices_ != 0) return true;
  choices_ = Repository().queryExecute(SessionHandle(), query_.c_str(), nullptr, nullptr, 100);
  return choices_ != 0;
}

// Unattended, this answers true without opening an editor, and the value then comes from the
// constant or the row. A choice list that fails to load or an editor that fails to open gives
// false, on which StartEdit gives up the whole edit.
bool CEditItem::StartInplaceEdit() {
  if (!IsEditable()) return false;
  if (Unattended()) return true;
  const bool choiceList = (flags_ & ITEM_CHOICES) != 0;
  if (choiceList) {
    if (!LoadChoices()) return false;
    // From here on the item's value is the chosen text, so GetValue answers text and the parameter
    // goes into the Strings column.
    valueType_ = RTM_COL_STRING;
  }
  bool multiLine = false;
  if (CReport* report = operation_->Report(); report != nullptr && report->RowSet() != nullptr)
    multiLine = report->RowSet()->IsColumnWrapped(column_) != 0;
  if (!Host().open(this, choiceList, multiLine)) return false;
  editorOpen_ = true;
  return true;
}

// The flag makes a second call harmless: both ForgetRow and the destructor come here.
void CEditItem::CloseEditor() {
  if (editorOpen_) Host().close(this);
  editorOpen_ = false;
}

// The order decides which text wins: a constant, then what the host holds for the item, then the
// stored cell. An item without a column, or one on the new row, has an empty text and still
// succeeds. An empty constant answers false, so its parameter stays null.
bool CEditItem::GetValueText(std::string& text) const {
  if (flags_ & ITEM_CONSTANT) {
    text = constantText_;
    return !text.empty();
  }
  if (Host().text(const_cast<CEditItem*>(this), text)) return true;
  text.clear();
  if (column_ < 0 || operation_->Row() == report::kNewRowLineId) return true;
  const report::CReportRowCursor row = RowOf(operation_->Report(), operation_->Row());
  if (!row.IsValid()) return false;
  row.GetText(column_, text, FALSE);
  return true;
}

// True means that the source supplied the text. On false GetValue falls back to the ordinary text,
// except for "segment", where false means no value at all. "sequence" and "segment" move their
// counter with each read, but only between BeginCall and EndCall.
bool CEditItem::GetSpecialValue(std::string& text) {
  if (!(flags_ & ITEM_SOURCE)) return false;
  if (source_ == "session") {
    text = std::to_string(operation_->GetSession());
    return true;
  }
  if (source_ == "sequence") {
    if (!(flags_ & ITEM_COUNTING)) return false;
    // Each round of ExecuteCall reads this once, so successive rounds send 0, 1, 2 and so on.
    text = std::to_string(counter_++);
    return true;
  }
  if (source_ == "segment") {
    if (!(flags_ & ITEM_COUNTING)) return false;
    std::string whole;
    GetValueText(whole);
    // An empty text sends null, and clearing more_ keeps this item from asking for another round.
    if (whole.empty()) {
      more_ = false;
      return false;
    }
    // Reached when this item is used up but another segment item still needs rounds: it sends an
    // empty text until they end.
    if (counter_ >= whole.size()) {
      more_ = false;
      text.clear();
      return true;
    }
    // Were kSegmentLength 10, the text "abcdefgh", two blanks and "xyz" would first be cut at 10,
    // then trimmed to 8 and sent as "abcdefgh". The counter stands at 8, so the next piece is the
    // two blanks with "xyz", and more_ becomes false. No blank is lost between pieces.
    size_t length = std::min(kSegmentLength, whole.size() - counter_);
    more_ = counter_ + length < whole.size();
    if (more_) {
      // Blanks at the cut start the next piece (unless the piece is all blanks).
      size_t trimmed = length;
      while (trimmed > 0 && whole[counter_ + trimmed - 1] == ' ') --trimmed;
      if (trimmed > 0) length = trimmed;
    }
    text = whole.substr(counter_, length);
    counter_ += length;
    return true;
  }
  if (source_ == "itemdata") {
    // The number comes from this item's own choice list, or else from the first item of the
    // operation that has one. Without a list, or without a number from the host, the text is empty
    // but still counts as supplied.
    const CEditItem* list = (flags_ & ITEM_CHOICES) ? this : nullptr;
    for (int i = 0; list == nullptr && i < operation_->ItemCount(); ++i) {
      const CEditItem* item = operation_->GetItem(i);
      if (item != nullptr && (item->Flags() & ITEM_CHOICES)) list = item;
    }
    LONG number = 0;
    text.clear();
    if (list != nullptr && Host().choiceData(const_cast<CEditItem*>(list), number))
      text = std::to_string(number);
    return true;
  }
  return false;
}

// A value returned by the procedure hides the others until BeginCall or ForgetRow clears it.
// During a call a read can advance the item's counter, so each round must read an item just once.
// False means that the parameter is left null.
bool CEditItem::GetValue(LONG& number, std::string& text) {
  number = 0;
  text.clear();
  if (flags_ & ITEM_RETURNED) {
    if (valueType_ == RTM_COL_STRING) {
      text = returnedText_;
    } else {
      number = returnedNumber_;
      text = std::to_string(number);
    }
    return true;
  }
  if (!GetSpecialValue(text)) {
    if ((flags_ & ITEM_SOURCE) && source_ == "segment") return false;
    if (!GetValueText(text)) return false;
  }
  switch (valueType_) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      number = LeadingNumber(text);
      return true;
    case RTM_COL_STRING:
      return true;
    default:
      return false;  // a time column sends no value
  }
}

// Compares with the text loaded by SetRowValue. On the new row nothing is loaded, so there any
// text that is not empty is a change.
bool CEditItem::IsChanged() const {
  if (!IsEditable()) return false;
  std::string text;
  if (!GetValueText(text)) return false;
  return text != rowText_;
}

// Must run before the first parameter table is built: it lets the counters move, starts them at 0
// and drops the values returned by an earlier call, which GetValue would otherwise send again.
// more_ starts true and the item's last segment clears it.
void CEditItem::BeginCall() {
  flags_ |= ITEM_COUNTING;
  flags_ &= static_cast<WORD>(~ITEM_RETURNED);
  returnedNumber_ = -1;
  returnedText_.clear();
  counter_ = 0;
  more_ = true;
}

// Stops the counters, so that later reads through GetValue do not move them. Returned values are
// left in place.
void CEditItem::EndCall() {
  flags_ &= static_cast<WORD>(~ITEM_COUNTING);
  counter_ = 0;
  more_ = false;
}

void CEditItem::SetReturned(const RtmValue& value) {
  flags_ |= ITEM_RETURNED;
  if (valueType_ == RTM_COL_STRING) {
    returnedText_ = value.AsText() != nullptr ? value.AsText() : "";
  } else {
    returnedNumber_ = static_cast<LONG>(value.low);
    returnedText_ = std::to_string(returnedNumber_);
  }
}

// Returns the item to its state before a row was loaded. The choice table stays, so the next row
// does not query it again.
void CEditItem::ForgetRow() {
  CloseEditor();
  flags_ &= static_cast<WORD>(~(ITEM_ROW_LOADED | ITEM_RETURNED));
  rowText_.clear();
  returnedText_.clear();
  rowNumber_ = 0;
  returnedNumber_ = -1;
}

// --- operations ---------------------------------------------------------------------

CEditOperation::CEditOperation(CReport* report, WORD id, WORD kind)
    : id_(id), kind_(kind), report_(report) {
  // The operation enters itself in the report's list, which is where FindOrCreate and FindForCell
  // look for it.
  if (report != nullptr) report->AddEditOperation(this);
}

// EndEdit must come first, since it walks the items to close their editors. The items are owned
// here; empty places hold null, which delete accepts.
CEditOperation::~CEditOperation() {
  EndEdit();
  for (CEditItem* item : items_) delete item;
}

// An id stands for one operation of one kind within a report. The same id with another kind shows
// a message and gives null, so callers must test the result.
CEditOperation* CEditOperation::FindOrCreate(CReport* report, WORD id, WORD kind) {
  for (CEditOperation* op : OperationsOf(report)) {
    if (op->Id() != id) continue;
    if (op->Kind() == kind) return op;
    ShowMessage(kStrConflictingOperationTypes, static_cast<int>(id));
    return nullptr;
  }
  return new CEditOperation(report, id, kind);
}

// Giving the same name again is accepted; a different one is refused and the first name stays. The
// separate flag makes even an empty first name count as given.
bool CEditOperation::SetProcedure(const std::string& name) {
  if (hasProcedure_ && procedure_ != name) {
    ShowMessage(kStrConflictingProcedures, static_cast<int>(id_));
    return false;
  }
  procedure_ = name;
  hasProcedure_ = true;
  return true;
}

// Sequences start at 1 and item n sits at index n - 1, whatever the order of adding. Adding 3
// first makes three places, the first two null, so code that walks items_ must expect nulls until
// the gaps are filled. A place already taken is not overwritten.
CEditItem* CEditOperation::AddItem(WORD sequence, LONG column) {
  if (sequence == 0) {
    ShowMessage(kStrInvalidColumnSequence, static_cast<int>(column));
    return nullptr;
  }
  if (items_.size() < sequence) items_.resize(sequence, nullptr);
  if (items_[sequence - 1] != nullptr) {
    ShowMessage(kStrDuplicateEditSequence, static_cast<int>(sequence), static_cast<long>(column));
    return nullptr;
  }
  auto* item = new CEditItem(this, column, sequence);
  items_[sequence - 1] = item;
  return item;
}

// Shows the first problem found and answers false. The search for gaps must precede the test of
// the types, because that loop uses each item without a null test. For items 1 and 3 the message
// names 2 as skipped.
bool CEditOperation::Check() const {
  auto fail = [](UINT id, int a, int b = 0) {
    auto* message = new CMessage(id, kMessageError, kStyleOk, a, b);
    message->Log();
    message->Display();
    return false;
  };
  if (items_.empty()) return fail(kStrEditOperationNoColumns, id_);
  if (procedure_.empty()) return fail(kStrNoStoredProcedure, id_);
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == nullptr) return fail(kStrEditItemSkipped, static_cast<int>(i + 1), id_);
  for (const CEditItem* item : items_)
    if (item->ValueType() < 0) return fail(kStrNoItemDataType, item->Sequence(), id_);
  return true;
}

// Insert operations answer for the new row alone and the other kinds for existing rows alone. The
// first operation in the report's list with an item for the column is taken.
CEditOperation* CEditOperation::FindForCell(CReport* report, QWORD lineId, LONG column) {
  if (lineId == report::kNoLineId) return nullptr;
  const bool newRow = lineId == report::kNewRowLineId;
  for (CEditOperation* op : OperationsOf(report)) {
    if ((op->Kind() == EDIT_INSERT) != newRow) continue;
    if (op->FindItemByColumn(column) != nullptr) return op;
  }
  return nullptr;
}

BOOL CEditOperation::StartEdit(QWORD lineId, LONG column) {
  // Set before the editors open, because the items and the title read the row from here and
  // EndEdit uses it to tell whether an edit was under way.
  row_ = lineId;
  column_ = column;
  EditorHost& host = Host();
  const report::CReportRowCursor row = RowOf(report_, lineId);
  for (CEditItem* item : items_) {
    if (item == nullptr || !item->IsEditable()) continue;
    // The value is loaded even for a column that the host marks and that gets no editor below, so
    // IsChanged has a text to compare with. The new row has no stored values to load.
    if (lineId != report::kNewRowLineId && row.IsValid() && item->Column() >= 0) {
      RtmValue value;
      row.GetValue(item->Column(), value);
      item->SetRowValue(value, row.IsNull(item->Column()) != 0);
    }
    if (host.columnMark(report_, item->Column())) continue;
    if (!item->StartInplaceEdit()) {
      // Closes the editors already opened for earlier items, so a failed start leaves no half-open
      // row.
      EndEdit();
      return FALSE;
    }
  }
  if (!Unattended()) {
    if (!title_.empty()) {
      // Kept before the title is replaced, for EndEdit to put back.
      savedTitle_ = host.title(report_);
      host.setTitle(report_, ExpandTitle());
    }
    host.setActive(report_, true);
    if (CEditItem* item = FindItemByColumn(column); item != nullptr) host.focus(item);
  }
  return TRUE;
}

// Also called by the destructor and by a failed StartEdit, so it must work when nothing is being
// edited: the title and the active state are touched only if a row was set.
void CEditOperation::EndEdit() {
  EditorHost& host = Host();
  // A session that was already running when GetSession asked is left alone; just one started for
  // this operation is ended.
  if (sessionOwned_) Repository().sessionEnd(SessionHandle(), session_);
  sessionOwned_ = false;
  session_ = 0;
  host.closeDialog(this);
  if (parameters_ != 0) rtm_delete(parameters_);
  parameters_ = 0;
  // Read before row_ is cleared below, or the title and the active state would never be restored.
  const bool wasEditing = row_ != report::kNoLineId;
  for (CEditItem* item : items_)
    if (item != nullptr) item->ForgetRow();
  row_ = report::kNoLineId;
  column_ = -1;
  if (wasEditing && !Unattended()) {
    if (!title_.empty()) host.setTitle(report_, savedTitle_);
    host.setActive(report_, false);
  }
}

// Replaces "@" and a column number with that column's text in the row. With "Smith" in column 2,
// "Edit @2: name" becomes "Edit Smith: name". An "@" without digits, or with a column the report
// lacks, vanishes from the title.
std::string CEditOperation::ExpandTitle() const {
  std::string out;
  const report::CReportRowCursor row = RowOf(report_, row_);
  for (size_t i = 0; i < title_.size(); ++i) {
    if (title_[i] != '@') {
      out += title_[i];
      continue;
    }
    size_t j = i + 1;
    LONG column = 0;
    while (j < title_.size() && title_[j] >= '0' && title_[j] <= '9')
      column = column * 10 + (title_[j++] - '0');
    if (j > i + 1 && column >= 0 && report_ != nullptr &&
        static_cast<DWORD>(column) < report_->GetColumnCount() && row.IsValid()) {
      std::string text;
      row.GetText(column, text, FALSE);
      out += text;
    }
    // The loop's own step then lands on the first character after the digits.
    i = j - 1;
  }
  return out;
}

// Moves by the columns' displayed positions, not by item order. With editable items at positions
// 1, 4 and 6, the focus goes from 4 to 6, and from 6, where nothing lies further on, round to 1.
// Without a focused item nothing moves.
void CEditOperation::NextField() {
  if (items_.size() < 2) return;
  EditorHost& host = Host();
  CEditItem* current = host.focused(this);
  if (current == nullptr) return;
  auto position = [&](const CEditItem* item) {
    return host.displayPosition(report_, item->Column());
  };
  const LONG here = position(current);
  CEditItem* after = nullptr;
  CEditItem* lowest = nullptr;
  for (CEditItem* item : items_) {
    if (item == nullptr || !item->IsEditable() || item == current) continue;
    const LONG p = position(item);
    if (p > here && (after == nullptr || p < position(after))) after = item;
    if (p < here && (lowest == nullptr || p < position(lowest))) lowest = item;
  }
  if (CEditItem* next = after != nullptr ? after : lowest) host.focus(next);
}

void CEditOperation::EditInDialog(UINT controlId) {
  CEditItem* item = FindItemByControlId(controlId);
  if (item != nullptr) Host().editInDialog(item);
}

// Tests just the changed items that have a column and are not output, and stops at the first bad
// one with a message.
bool CEditOperation::ValidateAll() const {
  report::CReportRowSet* set = report_ != nullptr ? report_->RowSet() : nullptr;
  for (const CEditItem* item : items_) {
    if (item == nullptr || (item->Flags() & ITEM_OUTPUT) || !item->IsChanged() ||
        item->Column() < 0)
      continue;
    std::string text;
    item->GetValueText(text);
    // The row set is given a copy, so the message shows the text as it was typed.
    std::string checked = text;
    if (set != nullptr && !set->IsValidCellText(item->Column(), checked)) {
      const char* heading = report_->GetColumnTitle(item->Column());
      ShowMessage(kStrNotValidValue, text.c_str(), heading != nullptr ? heading : "");
      return false;
    }
  }
  return true;
}

// True when at least one item changed and no changed item was emptied without ITEM_MAY_EMPTY. An
// unchanged empty item does not stop the call, and excluded items have no say.
bool CEditOperation::CanApply() const {
  bool changed = false;
  for (const CEditItem* item : items_) {
    if (item == nullptr || !item->IsEditable() || (item->Flags() & ITEM_EXCLUDED) ||
        !item->IsChanged())
      continue;
    changed = true;
    std::string text;
    item->GetValueText(text);
    if (text.empty() && !(item->Flags() & ITEM_MAY_EMPTY)) return false;
  }
  return changed;
}

int CEditOperation::Apply() {
  if (!CanApply()) return 0;
  // Done here because ExecuteCall does not do it, whichever way it is reached; without it the
  // "sequence" and "segment" sources would supply nothing.
  for (CEditItem* item : items_)
    if (item != nullptr && !(item->Flags() & ITEM_EXCLUDED)) item->BeginCall();
  CReportDef* def = report_ != nullptr && report_->RowSet() != nullptr
                        ? report_->RowSet()->GetReportDef()
                        : nullptr;
  const bool served = def != nullptr && def->OwnerServer() != nullptr;
  // A report owned by a server, or an unattended run, skips the confirmation. Otherwise the answer
  // is whatever the host's confirm returns.
  if (served || Unattended()) return ExecuteCall();
  return Host().confirm(this);
}

// Builds one row per item that is not excluded, in item order; ExecuteCall relies on that order to
// find the returned values. Building it also advances the "sequence" and "segment" sources, so it
// must run exactly once per round. The previous round's table is freed first.
void CEditOperation::BuildParameterTable() {
  if (parameters_ != 0) rtm_delete(parameters_);
  parameters_ = rtm_create("Stored proc parameters", static_cast<DWORD>(items_.size()), 8);
  const char* const names[8] = {"Flags",   "Type",  "Is Return",    "Strings",
                                "Numbers", "Dates", "Parameter Id", "Changed"};
  const int types[8] = {RTM_COL_LONG, RTM_COL_LONG, RTM_COL_LONG, RTM_COL_STRING,
                        RTM_COL_LONG, RTM_COL_TIME, RTM_COL_LONG, RTM_COL_LONG};
  for (int c = 0; c < 8; ++c) rtm_col_add(parameters_, types[c], names[c]);
  // Columns 2 and 7 are left out because each row below gets a value in them. In the others a cell
  // not set stays null, which is how an item without a value is sent.
  for (int c : {0, 1, 3, 4, 5, 6}) rtm_col_init_null(parameters_, c);
  for (CEditItem* item : items_) {
    if (item == nullptr || (item->Flags() & ITEM_EXCLUDED)) continue;
    const HRTMROW row = rtm_row_add(parameters_);
    if (item->ParameterId() != 0)
      rtm_row_set(parameters_, row, 6, RtmValue::Number(item->ParameterId()));
    rtm_row_set(parameters_, row, 1, RtmValue::Number(item->ValueType()));
    rtm_row_set(parameters_, row, 7, RtmValue::Number(item->IsChanged() ? 1 : 0));
    LONG number = 0;
    std::string text;
    if (item->GetValue(number, text)) {
      if (item->ValueType() == RTM_COL_STRING) {
        rtm_row_set(parameters_, row, 3, RtmValue::Text(text.c_str()));
      } else {
        rtm_row_set(parameters_, row, 4, RtmValue::Number(number));
      }
    }
    rtm_row_set(parameters_, row, 2, RtmValue::Number((item->Flags() & ITEM_OUTPUT) ? 1 : 0));
  }
}

// Calls the procedure once per round until no segment item has more text or a call answers 0. With
// kSegmentLength at 10, a text of 25 letters takes three rounds of 10, 10 and 5, while a
// "sequence" item beside it sends 0, 1 and 2. Without a report definition the result is 0 after
// one table is built.
int CEditOperation::ExecuteCall() {
  CReportDef* def = report_ != nullptr && report_->RowSet() != nullptr
                        ? report_->RowSet()->GetReportDef()
                        : nullptr;
  int result = 0;
  for (;;) {
    BuildParameterTable();
    // The call comes after the table is built, so MoreSegments below already tells whether text
    // remains after the piece just sent.
    result = def != nullptr ? def->CallServer(procedure_.c_str(), parameters_) : 0;
    if (result == 0) break;
    bool more = false;
    for (const CEditItem* item : items_)
      if (item != nullptr && !(item->Flags() & ITEM_EXCLUDED) && item->SourceName() == "segment" &&
          item->MoreSegments())
        more = true;
    if (!more) break;
  }
  for (CEditItem* item : items_)
    if (item != nullptr) item->EndCall();
  // Counts rows, not items: the skip below must match the one in BuildParameterTable, or values
  // would go to the wrong items. The table read is that of the last round.
  DWORD index = 0;
  for (CEditItem* item : items_) {
    if (item == nullptr || (item->Flags() & ITEM_EXCLUDED)) continue;
    const HRTMROW row = rtm_nth_row(parameters_, index++);
    if (!(item->Flags() & ITEM_OUTPUT) || row == 0) continue;
    const int col = item->ValueType() == RTM_COL_STRING ? 3 : 4;
    // A null cell leaves the item without a returned value, so its own text stays in force.
    if (!rtm_is_null(col, row)) item->SetReturned(rtm_row_val(col, row));
  }
  if (procedure_ == "tvr_property_create")
    Repository().refreshSystemTable(SessionHandle(), "Property");
  return result;
}

// Uses the session already running and starts one only when there is none. The owned flag tells
// EndEdit to end it. If starting fails the answer is 0 and the next request tries again.
LONG CEditOperation::GetSession() {
  if (session_ != 0) return session_;
  session_ = Repository().sessionId(SessionHandle());
  if (session_ == 0) {
    session_ = Repository().sessionStart(SessionHandle());
    sessionOwned_ = session_ != 0;
  }
  return session_;
}

// Pairs columns with their texts in item order. A returned text goes before what was typed. An
// insert gives each column's text, changed or not, since its row has no stored values to fall back
// on.
std::vector<std::pair<LONG, std::string>> CEditOperation::EditedTexts() const {
  std::vector<std::pair<LONG, std::string>> out;
  for (const CEditItem* item : items_) {
    if (item == nullptr || item->Column() < 0) continue;
    std::string text;
    if (item->HasReturned()) {
      out.emplace_back(item->Column(), item->ReturnedText());
    } else if ((item->IsEditable() && item->IsChanged()) || kind_ == EDIT_INSERT) {
      if (item->GetValueText(text)) out.emplace_back(item->Column(), text);
    }
  }
  return out;
}

bool CEditOperation::GetItemValue(LONG column, LONG& number, std::string& text) const {
  CEditItem* item = FindItemByColumn(column);
  return item != nullptr && item->GetValue(number, text);
}

bool CEditOperation::IsColumnChanged(LONG column) const {
  const CEditItem* item = FindItemByColumn(column);
  return item != nullptr && item->IsChanged();
}

bool CEditOperation::IsColumnOutput(LONG column) const {
  const CEditItem* item = FindItemByColumn(column);
  return item != nullptr && (item->Flags() & ITEM_OUTPUT);
}

bool CEditOperation::IsColumnChoiceList(LONG column) const {
  const CEditItem* item = FindItemByColumn(column);
  return item != nullptr && (item->Flags() & ITEM_CHOICES);
}

CEditItem* CEditOperation::GetItem(int index) const {
  // Null stands both for an index out of range and for a sequence not yet filled.
  return index >= 0 && index < ItemCount() ? items_[index] : nullptr;
}

CEditItem* CEditOperation::FindItemByColumn(LONG column) const {
  // Items without a column have a negative one, and without this test a search for -1 would find
  // them.
  if (column < 0) return nullptr;
  for (CEditItem* item : items_)
    if (item != nullptr && item->Column() == column) return item;
  return nullptr;
}

CEditItem* CEditOperation::FindItemByControlId(UINT id) const {
  for (CEditItem* item : items_)
    if (item != nullptr && item->ControlId() == id) return item;
  return nullptr;
}

}  // namespace pm::reportnav::resultedit
