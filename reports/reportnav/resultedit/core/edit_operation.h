#pragma once
// Editing results through stored procedures: the operations that column
// headings declare (update, insert, delete) with their items, the edit of
// one row, the parameter table "Stored proc parameters" of each call (long
// texts go in segments of 250 characters), and the return values read
// back. The windows (in-place editors, the heading bar's title, the
// "Update" question) are reached through EditorHost.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::resultedit {

using report::CReport;

inline constexpr WORD EDIT_UPDATE = 1;
inline constexpr WORD EDIT_INSERT = 2;
inline constexpr WORD EDIT_DELETE = 3;

// Item flags.
inline constexpr WORD ITEM_CONSTANT = 0x02;
inline constexpr WORD ITEM_SOURCE = 0x04;
inline constexpr WORD ITEM_OUTPUT = 0x08;
inline constexpr WORD ITEM_CHOICES = 0x10;
inline constexpr WORD ITEM_EDITABLE = 0x20;
inline constexpr WORD ITEM_MAY_EMPTY = 0x40;
inline constexpr WORD ITEM_EXCLUDED = 0x80;
inline constexpr WORD ITEM_ROW_LOADED = 0x100;
inline constexpr WORD ITEM_RETURNED = 0x200;
inline constexpr WORD ITEM_COUNTING = 0x400;

inline constexpr size_t kSegmentLength = 250;

class CEditOperation;
class CEditItem;

// What an edit asks of the windows; the window part installs it.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // Opens the in-place editor of the item over its cell; false fails.
  virtual bool open(CEditItem* item, bool choiceList, bool multiLine) = 0;
  virtual void close(CEditItem* item) = 0;
  // The editor's (or the edit dialog's) text; false without one (or a
  // choice list without a selection).
  virtual bool text(CEditItem* item, std::string& text) = 0;
  // The number stored with the selected choice; false without one.
  virtual bool choiceData(CEditItem* item, LONG& number) = 0;
  virtual void focus(CEditItem* item) = 0;
  // The item whose editor has the focus; null: none.
  virtual CEditItem* focused(CEditOperation* operation) = 0;
  // Display position of a column (for Tab order).
  virtual LONG displayPosition(CReport* report, LONG column) = 0;
  // The grid's per-column mark: no editor for that column.
  virtual bool columnMark(CReport* report, LONG column) = 0;
  // The heading bar's title, its change, and its active look.
  virtual std::string title(CReport* report) = 0;
  virtual void setTitle(CReport* report, const std::string& title) = 0;
  virtual void setActive(CReport* report, bool active) = 0;
  // The "Update" dialog: asks, and on OK runs operation->ExecuteCall();
  // answers the call's result, 0 when cancelled.
  virtual int confirm(CEditOperation* operation) = 0;
  // The "Edit Field" dialog of an item.
  virtual void editInDialog(CEditItem* item) = 0;
  virtual void closeDialog(CEditOperation* operation) = 0;
};

// No windows: no editor opens (opening succeeds), no editor text, no
// focus, columns in their own order, no column mark, no title, and an
// apply is called without asking.
class NoEditorWindows : public EditorHost {
 public:
  bool open(CEditItem*, bool, bool) override { return true; }
  void close(CEditItem*) override {}
  bool text(CEditItem*, std::string&) override { return false; }
  bool choiceData(CEditItem*, LONG&) override { return false; }
  void focus(CEditItem*) override {}
  CEditItem* focused(CEditOperation*) override { return nullptr; }
  LONG displayPosition(CReport*, LONG column) override { return column; }
  bool columnMark(CReport*, LONG) override { return false; }
  std::string title(CReport*) override { return std::string(); }
  void setTitle(CReport*, const std::string&) override {}
  void setActive(CReport*, bool) override {}
  int confirm(CEditOperation* operation) override;
  void editInDialog(CEditItem*) override {}
  void closeDialog(CEditOperation*) override {}
};

// The host is not owned; null puts NoEditorWindows back. Answers the host
// it replaces.
EditorHost* SetEditorHost(EditorHost* host);
EditorHost& Editors();

class CEditItem {
 public:
  CEditItem(CEditOperation* operation, LONG column, WORD sequence);
  ~CEditItem();
  CEditItem(const CEditItem&) = delete;
  CEditItem& operator=(const CEditItem&) = delete;

  void SetFlags(WORD bits) { flags_ |= bits; }
  void ClearFlags(WORD bits) { flags_ &= static_cast<WORD>(~bits); }
  WORD Flags() const { return flags_; }
  void SetQuery(const std::string& query) { query_ = query; }
  const std::string& Query() const { return query_; }
  // A constant of type 1 (number, from the text's leading digits) or 2 (text).
  void SetConstant(const std::string& text, int type);
  void SetSourceName(const std::string& name) { source_ = name; }
  const std::string& SourceName() const { return source_; }
  void SetParameterId(WORD id) { parameterId_ = id; }
  WORD ParameterId() const { return parameterId_; }

  CEditOperation* Operation() const { return operation_; }
  LONG Column() const { return column_; }
  WORD Sequence() const { return sequence_; }
  UINT ControlId() const { return static_cast<UINT>(sequence_) + 1; }
  int ValueType() const { return valueType_; }
  void SetValueType(int type) { valueType_ = type; }
  const std::string& RowText() const { return rowText_; }
  HRTM ChoiceTable() const { return choices_; }
  bool IsEditable() const { return (flags_ & ITEM_EDITABLE) != 0; }

  void SetRowValue(const RtmValue& value, bool isNull);
  // Runs the choice query once; false without a table.
  bool LoadChoices();
  bool StartInplaceEdit();
  void CloseEditor();
  bool GetValueText(std::string& text) const;
  // The value sent for the item: false when it has none (the cell stays null).
  bool GetValue(LONG& number, std::string& text);
  bool GetSpecialValue(std::string& text);
  bool IsChanged() const;
  bool HasReturned() const { return (flags_ & ITEM_RETURNED) != 0; }
  const std::string& ReturnedText() const { return returnedText_; }
  LONG ReturnedNumber() const { return returnedNumber_; }

  // The counting of a call (sequence numbers, segments).
  void BeginCall();
  void EndCall();
  bool MoreSegments() const { return more_; }
  void SetReturned(const RtmValue& value);
  void ForgetRow();

 private:
  CEditOperation* operation_;
  WORD flags_ = 0;
  LONG column_;
  WORD sequence_;
  LONG rowNumber_ = 0;
  LONG constantNumber_ = 0;
  LONG returnedNumber_ = -1;
  std::string rowText_;
  std::string constantText_;
  std::string returnedText_;
  int valueType_ = -1;
  std::string source_;
  std::string query_;
  WORD parameterId_ = 0;
  HRTM choices_ = 0;
  size_t counter_ = 0;
  bool more_ = false;
  bool editorOpen_ = false;
};

class CEditOperation {
 public:
  CEditOperation(CReport* report, WORD id, WORD kind);
  ~CEditOperation();
  CEditOperation(const CEditOperation&) = delete;
  CEditOperation& operator=(const CEditOperation&) = delete;

  // The report's operation of the id; made (and added to the report) when
  // missing; null after 6024 when the id has another kind.
  static CEditOperation* FindOrCreate(CReport* report, WORD id, WORD kind);
  // False after 6025 when another name was set before (the first stays).
  bool SetProcedure(const std::string& name);
  // Null after 6036 (sequence 0) or 6023 (sequence taken).
  CEditItem* AddItem(WORD sequence, LONG column);
  void SetTitle(const std::string& title) { title_ = title; }
  // The report's checks of a built operation (6033, 6034, 6035, 6029).
  bool Check() const;

  // The first operation with an item for the column that suits the line:
  // inserts on the new-row line only, updates and deletes on real rows only.
  static CEditOperation* FindForCell(CReport* report, QWORD lineId, LONG column);

  BOOL StartEdit(QWORD lineId, LONG column);
  void EndEdit();
  bool IsEditingRow(QWORD lineId) const { return lineId != report::kNoLineId && row_ == lineId; }
  bool IsEditingCell(QWORD lineId, LONG column) const {
    return IsEditingRow(lineId) && FindItemByColumn(column) != nullptr;
  }
  void NextField();
  void EditInDialog(UINT controlId);
  std::string ExpandTitle() const;

  bool ValidateAll() const;
  bool CanApply() const;
  int Apply();
  int ExecuteCall();
  LONG GetSession();

  // The texts the grid stores after a good apply: changed, output and,
  // for an insert, every item's value.
  std::vector<std::pair<LONG, std::string>> EditedTexts() const;
  bool GetItemValue(LONG column, LONG& number, std::string& text) const;
  bool IsColumnChanged(LONG column) const;
  bool IsColumnOutput(LONG column) const;
  bool IsColumnChoiceList(LONG column) const;

  CEditItem* GetItem(int index) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  CEditItem* FindItemByColumn(LONG column) const;
  CEditItem* FindItemByControlId(UINT id) const;

  WORD Id() const { return id_; }
  WORD Kind() const { return kind_; }
  const std::string& Procedure() const { return procedure_; }
  const std::string& Title() const { return title_; }
  CReport* Report() const { return report_; }
  QWORD Row() const { return row_; }
  LONG EditColumn() const { return column_; }
  HRTM ParameterTable() const { return parameters_; }
  LONG Session() const { return session_; }
  bool OwnsSession() const { return sessionOwned_; }
  bool Applied() const { return applied_; }
  void SetApplied(bool on) { applied_ = on; }

 private:
  void BuildParameterTable();

  WORD id_;
  WORD kind_;
  std::string procedure_;
  bool hasProcedure_ = false;
  std::string title_;
  std::string savedTitle_;
  CReport* report_;
  QWORD row_ = report::kNoLineId;
  LONG column_ = -1;
  HRTM parameters_ = 0;
  bool applied_ = false;
  LONG session_ = 0;
  bool sessionOwned_ = false;
  std::vector<CEditItem*> items_;
};

// Fills the results' edit-operation calls (heading build) and the grid's
// edit calls with these operations.
void InstallEditOperations();

}  // namespace pm::reportnav::resultedit
