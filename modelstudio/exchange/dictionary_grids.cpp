/*
 * Moves dictionary records between delimited text and a grid in which the user can adjust them
 * first. Row 0 holds the column names with their binding and mark attributes, column 1 the switch
 * that says whether a record takes part, and the fields begin at column 2. Import cuts the file
 * text into rows, binds columns by name and commits the enabled rows through CStorage; a stored
 * row is hidden, so a further Run takes up those left. Export fills the grid from the storage and
 * writes the enabled rows to a file. Both sides use the same property codes and cut or join text
 * by m_format.
 */
#include "modelstudio/exchange/dictionary_grids.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/binio.h"
#include "platform/core/file_paths.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "platform/core/trim.h"
#include "platform/core/winfile.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/status_texts.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kColorGrayText = 17;

using MetaType = XVMetaTypes::MetaType;

std::vector<CXVMetaProperty> PropsOf(int kind) {
  std::vector<CXVMetaProperty> props;
  // Kinds of 0 or less stand for no object type and give an empty list, so loops over it do
  // nothing.
  if (kind > 0) CXVMetaData::GetPropsForObject(static_cast<MetaType>(kind), props);
  return props;
}

bool TakesUdps(int kind) {
  return kind > 0 && CXVMetaData::HasUDP(static_cast<MetaType>(kind)) != 0;
}

// Puts one item on a line, the form in which list texts travel; Lines takes it apart again. Empty
// items do not survive the round trip: "a", "" and "b" come back as "a" and "b".
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += '\n';
    out += items[i];
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The bound includes the size itself, where substr still gives an empty string. For "a\n" the
  // second pass starts at 2, finds no further line end and leaves the loop.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The carriage return goes before the test for an empty line, so a blank line ending in CR LF
    // is dropped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The user's documents folder, made when missing.
std::string DocumentsFolder() {
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

}  // namespace

namespace pm::exchange {

// Finds a record's field by its property code; a code without a field gives an empty text. Five
// codes share m_strName, the same five that IsNameCode lists, and PutRecordField mirrors this
// switch, so a new code belongs in both and a new name code in all three.
std::string RecordField(const CAllInOneData& r, int code) {
  switch (code) {
    case 20:
    case 21:
    case 22:
    case 53:
    case 54:
      return r.m_strName;
    case 23:
      return r.m_strDefinition;
    case 24:
      return r.m_strAuthor;
    case 25:
      return r.m_strSource;
    case 26:
      return r.m_strUowObjects;
    case 27:
      return r.m_strUowFacts;
    case 28:
      return r.m_strUowDescription;
    case 29:
      return r.m_strUowConstraints;
    case 30:
      return r.m_Status.GetText();
    case 31:
      return r.m_strNote;
    case 32:
      return r.m_strUdpDataType;
    case 33:
      return r.m_JunctionType.GetText();
    case 39:
      return r.m_ExchangeFlag.GetText();
    case 40:
      return r.m_strEntity;
    case 43:
      return r.m_Importance.GetText();
    case 46:
      return Joined(r.m_Values);
    case 47:
      return r.m_strSettings;
    case 48:
      return r.m_strKeyword;
    case 49:
      return r.m_strRoleGroup;
    case 52:
      return r.m_strAssociations;
    default:
      return {};
  }
}

void PutRecordField(CAllInOneData& r, int code, const std::string& text) {
  switch (code) {
    case 20:
    case 21:
    case 22:
    case 53:
    case 54:
      r.m_strName = text;
      break;
    case 23:
      r.m_strDefinition = text;
      break;
    case 24:
      r.m_strAuthor = text;
      break;
    case 25:
      r.m_strSource = text;
      break;
    case 26:
      r.m_strUowObjects = text;
      break;
    case 27:
      r.m_strUowFacts = text;
      break;
    case 28:
      r.m_strUowDescription = text;
      break;
    case 29:
      r.m_strUowConstraints = text;
      break;
    case 30:
      r.m_Status.SetFromText(text);
      break;
    case 31:
      r.m_strNote = text;
      break;
    case 32:
      r.m_strUdpDataType = text;
      break;
    case 33:
      r.m_JunctionType.SetFromText(text);
      break;
    case 39:
      r.m_ExchangeFlag.SetFromText(text);
      break;
    case 40:
      r.m_strEntity = text;
      break;
    case 43:
      r.m_Importance.SetFromText(text);
      break;
    case 46:
      // Appends, where the other codes replace, so the record must be empty beforehand. The import
      // resets it after each commit attempt.
      for (const std::string& item : Lines(text)) r.m_Values.push_back(item);
      break;
    case 47:
      r.m_strSettings = text;
      break;
    case 48:
      r.m_strKeyword = text;
      break;
    case 49:
      r.m_strRoleGroup = text;
      break;
    case 52:
      r.m_strAssociations = text;
      break;
    default:
      break;
  }
}

// Writes everything before it commits, and abandons the file when a write fails. The error
// argument is set only when the result is false.
bool WriteWholeFile(const std::string& path, const std::string& text, DWORD& error) {
  pm::platform::AtomicFile file;
  if (!file.Open(path)) {
    error = GetLastError();
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // WriteFile takes a 32-bit length, so the text goes out in pieces of at most 1 MiB: 2.5 MiB
    // take three calls, the last for the remaining half.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.handle(), text.data() + done, chunk, &written, nullptr) ||
        written != chunk) {
      error = GetLastError();
      // A short write may leave no error code behind; this one then stands in, so that the message
      // does not report error 0.
      if (error == 0) error = ERROR_DISK_FULL;
      file.Abandon();
      return false;
    }
    done += chunk;
  }
  if (!file.Commit()) {
    error = GetLastError();
    return false;
  }
  return true;
}

}  // namespace pm::exchange

// --- CIsEnabled ---

CIsEnabled::CIsEnabled(CDelimiterGrid* grid, UINT id)
    : CGXCheckBox(grid, id, TRUE), m_pGrid(grid) {}

BOOL CIsEnabled::LButtonUp(POINT) {
  if (!m_pGrid) return FALSE;
  // The toggle stores the new value itself; the box then shows it.
  SetActive(FALSE);
  // Cleared before the toggle, so that the control has no pending value of its own to set against
  // the one ToggleRecord stores, or against its refusal.
  SetModify(FALSE);
  m_pGrid->ToggleRecord();
  Init(GetRow(), GetCol());
  return TRUE;
}

// The space bar counts as a click. The position does not matter, because ToggleRecord works on the
// current cell.
BOOL CIsEnabled::OnChar(char c) { return c == ' ' ? LButtonUp(POINT{}) : FALSE; }

// --- MetaComboBox ---

MetaComboBox::MetaComboBox(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}

XVBaseNameListIter* MetaComboBox::GetChoiceIterator() {
  auto* grid = dynamic_cast<CDelimiterGrid*>(Grid());
  // The iterator is kept until the grid's object type changes, then replaced. The control owns it,
  // so a pointer returned earlier is no longer valid after such a change.
  if (grid && grid->GetObjectType() != m_nKind) {
    m_nKind = grid->GetObjectType();
    m_pChoiceIter = std::make_unique<XVMetaDataIterator>(m_nKind);
  }
  return m_pChoiceIter.get();
}

// --- CDelimiterGrid ---

CDelimiterGrid::CDelimiterGrid(CStorage* storage, const std::string& path)
    : m_pStorage(storage), m_strPath(path) {}

CDelimiterGrid::~CDelimiterGrid() = default;

// Name validation, FirstNameColumn and the rule of one name column in BindColumnsByHeader all
// depend on this list.
bool CDelimiterGrid::IsNameCode(int code) {
  return code == 20 || code == 21 || code == 22 || code == 53 || code == 54;
}

// The order matters: controls are registered before cells refer to them, the two user attributes
// before headers store them, and Reload comes last because it fills the grid using both.
void CDelimiterGrid::InitializeGrid() {
  Initialize();
  RegisterControl(NumberOf(kEnabledControl),
                  std::make_unique<CIsEnabled>(this, NumberOf(kEnabledControl)));
  RegisterControl(NumberOf(kMetaCombo), std::make_unique<MetaComboBox>(this, kMetaCombo));
  RegisterControl(
      NumberOf(kListControl),
      std::make_unique<CGXComboBoxWnd>(this, NumberOf(kListControl), NumberOf(kListControl), 0));
  if (!IsControlRegistered(NumberOf(kEditControl)))
    RegisterControl(NumberOf(kEditControl),
                    std::make_unique<CGXEditControl>(this, NumberOf(kEditControl)));
  SetRowCount(0);
  SetColCount(2);
  HideCols(0, 0);
  StandardStyle()
      .SetControl(NumberOf(kEditControl))
      .SetWrapText(TRUE)
      .SetAllowEnter(TRUE)
      .SetAutoSize(TRUE)
      .SetMaxLength(8)
      .SetEnabled(TRUE);
  CGXStyle attr;
  GetStylesMap().RegisterUserAttribute(kBindingAttr, attr);
  GetStylesMap().RegisterUserAttribute(kMarkAttr, attr);
  Reload();
}

void CDelimiterGrid::SetObjectType(int kind) { m_nKind = kind; }

void CDelimiterGrid::SetTextQualifier(char c) {
  // The qualifier is part of the format that CutRecords works with, so the records are cut anew
  // from the file text. The delimiters split fields within a record, and their setters refill from
  // the records already cut.
  m_format.SetTextQualifier(c);
  Reload();
}

void CDelimiterGrid::SetFieldDelimiter(const std::string& text) {
  // A refill writes the cells from the records again and loses what the user typed into them, so
  // it happens only when the format reports a change.
  if (m_format.SetFieldDelimiter(text)) FillFromRecords();
}

void CDelimiterGrid::SetSubFieldDelimiter(const std::string& text) {
  if (m_format.SetSubFieldDelimiter(text)) FillFromRecords();
}

// The binding is a number kept as text on the header cell: "23" ties the column to the definition.
// A header without the attribute gives 0, which stands for unbound.
int CDelimiterGrid::GetBinding(ROWCOL col) const {
  const CGXStyle* st = GetStoredStyle(0, col);
  if (!st || !st->GetIncludeUserAttribute(kBindingAttr)) return 0;
  return std::atoi(st->GetUserAttribute(kBindingAttr).c_str());
}

void CDelimiterGrid::SetHeader(ROWCOL col, const std::string& text, int binding) {
  CGXStyle st;
  st.SetValue(text).SetUserAttribute(kBindingAttr, std::to_string(binding));
  // gxOverride changes just the attributes set in st; a control or mark already on the header cell
  // stays.
  StoreStyleRowCol(0, col, st, gxOverride);
}

// A column is found by its binding or by its header's property name, whatever the case, so the
// search also works before the columns are bound. The leftmost match wins, and 0 means there is
// none.
int CDelimiterGrid::FindColumnByProperty(int code) const {
  if (code < 0) return 0;
  const char* name = CXVMetaData::GetItemName(static_cast<MetaType>(code));
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    if (GetBinding(c) == code) return static_cast<int>(c);
    if (name && *name && lstrcmpi(GetValueRowCol(0, c).c_str(), name) == 0)
      return static_cast<int>(c);
  }
  return 0;
}

int CDelimiterGrid::FindColumnByHeader(const std::string& text) const {
  // An empty text would match the blank header of the check box column. The comparison below is
  // exact, upper and lower case included.
  if (text.empty()) return 0;
  for (ROWCOL c = 1; c <= GetColCount(); ++c)
    if (GetValueRowCol(0, c) == text) return static_cast<int>(c);
  return 0;
}

void CDelimiterGrid::MarkPropertyColumn(int code, BOOL hide) {
  m_nLastMark = hide;
  // An unnamed column cannot be found by property, so names are given by position first.
  NameColumnsByPosition();
  if (code == kUdpCode) {
    // The UDP columns carry one common code, so they are hidden or shown together.
    for (ROWCOL c = 1; c <= GetColCount(); ++c)
      if (GetBinding(c) == kUdpCode) HideCols(c, c, hide ? TRUE : FALSE);
    return;
  }
  const int col = FindColumnByProperty(code);
  if (col <= 0) return;
  CGXStyle st;
  // The mark is stored for a shown column too. The import tests whether the attribute is there,
  // not what it holds.
  st.SetUserAttribute(kMarkAttr, std::to_string(hide));
  StoreStyleRowCol(0, col, st, gxOverride);
  HideCols(col, col, hide ? TRUE : FALSE);
}

void CDelimiterGrid::SetFirstRowNames(BOOL flag) {
  // Compares truth values, so 2 after 1 is no change. A repeated call must stop here, because
  // ApplyFirstRowNames would take another row out of the grid or insert the first record twice.
  if ((flag != 0) == (m_bFirstRowNames != 0)) return;
  for (ROWCOL c = 0; c <= GetColCount(); ++c) {
    CGXStyle st;
    st.SetUserAttribute(kBindingAttr, "0").SetUserAttribute(kMarkAttr, "0");
    StoreStyleRowCol(0, c, st, gxOverride);
  }
  m_bFirstRowNames = flag ? 1 : 0;
  ApplyFirstRowNames();
}

// Works from what an import leaves behind: stored rows are hidden, and those that were no new
// objects are in one of the two sets. Five hidden rows with one updated and one repeated give 3.
int CDelimiterGrid::CountAddedRows() const {
  int n = 0;
  for (ROWCOL r = 1; r <= GetRowCount(); ++r)
    if (IsRowHidden(r) && m_updatedRows.count(r) == 0 && m_repeatedRows.count(r) == 0) ++n;
  return n;
}

std::string CDelimiterGrid::LeftOutText() const {
  std::string text;
  for (const std::string& column : m_leftOut) {
    if (!text.empty()) text += '\n';
    text += LoadMsgStr1(pm::uiresources::kStrColumnNotImported, column.c_str());
  }
  return text;
}

BOOL CDelimiterGrid::IsRecordOn(ROWCOL row) const {
  // A blank cell reads as 0 and so counts as off.
  return std::atoi(GetValueRowCol(row, 1).c_str()) != 0;
}

void CDelimiterGrid::SetRecordOn(ROWCOL row, bool on) { SetValueRange(row, 1, on ? "1" : "0"); }

int CDelimiterGrid::FirstNameColumn() const {
  for (ROWCOL c = 1; c <= GetColCount(); ++c)
    if (IsNameCode(GetBinding(c))) return static_cast<int>(c);
  return 0;
}

void CDelimiterGrid::ToggleRecord() {
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(&row, &col)) return;
  if (IsRecordOn(row)) {
    SetRecordOn(row, false);
    return;
  }
  // Switching off needs no check, but switching on needs a text in the name column. As long as no
  // column is bound as the name there is nothing to test, and the record is enabled.
  const int nameCol = FirstNameColumn();
  if (nameCol == 0 || !GetValueRowCol(row, nameCol).empty()) {
    SetRecordOn(row, true);
    return;
  }
  AfxMessageBox(LoadMsgStr(pm::uiresources::kStrNameFieldCannotEmpty), MB_OK | MB_ICONEXCLAMATION);
}

// Keeps the name and the check box in step. Text in the name of a disabled record offers to enable
// it, and answering No still accepts the text. Emptying the name of an enabled record asks to
// disable it, and answering No returns FALSE, which rejects the edit.
BOOL CDelimiterGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
  if (row == 0 || !IsNameCode(GetBinding(col))) return CGXGridCore::OnValidateCell(row, col);
  CGXControl* control = GetCurrentCellControl();
  if (!control) return CGXGridCore::OnValidateCell(row, col);
  // The control holds what is being typed, while the grid still has the value from before the
  // edit.
  const std::string text = control->GetCurrentText();
  const bool on = IsRecordOn(row) != FALSE;
  if (!text.empty() && !on) {
    if (AfxMessageBox(LoadMsgStr(pm::uiresources::kStrDoYouWantEnable),
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
      SetRecordOn(row, true);
  } else if (text.empty() && on) {
    if (AfxMessageBox(LoadMsgStr(pm::uiresources::kStrSettingNameFieldEmpty),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
      return FALSE;
    SetRecordOn(row, false);
  }
  return CGXGridCore::OnValidateCell(row, col);
}

void CDelimiterGrid::OnStoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  // Goes on only for a new value in the check box column. The shading below stores styles as well,
  // but for columns from 2 on and without a value, so it does not start another round.
  if (row == 0 || col != 1 || !style.GetIncludeValue()) return;
  const std::string value = style.GetValue();
  const bool off = std::atoi(value.c_str()) == 0;
  CGXStyle shade;
  shade.SetInterior(GXGetSysColor(off ? kColorGrayText : GX_COLOR_WINDOW));
  for (ROWCOL c = 2; c <= GetColCount(); ++c) StoreStyleRowCol(row, c, shade, gxOverride);
}

// --- CImportIntoDataStructure ---

CImportIntoDataStructure::CImportIntoDataStructure(CStorage* storage, const std::string& path)
    : CDelimiterGrid(storage, path) {
  // The text and the format have to be in place before InitializeGrid, whose Reload cuts the
  // records from them.
  pm::exchange::ReadDelimitedFile(path, m_strFileText);
  pm::exchange::ApplyExtensionRule(path, m_format);
}

CImportIntoDataStructure::~CImportIntoDataStructure() { m_records.clear(); }

void CImportIntoDataStructure::Reload() {
  // Starts over from the file text. The row sets and the taken objects belong to an earlier import
  // of the old rows, so they are emptied too.
  m_records = pm::exchange::CutRecords(m_strFileText, m_format);
  m_updatedRows.clear();
  m_repeatedRows.clear();
  m_takenObjects.clear();
  ROWCOL rows = static_cast<ROWCOL>(m_records.size());
  // The record that names the columns has no row of its own: ten records with the names in the
  // first give nine rows.
  if (m_bFirstRowNames && rows > 0) --rows;
  SetRowCount(rows);
  FillFromRecords();
  EmptyUndoList();
  EmptyRedoList();
}

void CImportIntoDataStructure::CutIntoRow(ROWCOL row, const std::string& record) {
  const std::vector<std::string> fields = pm::exchange::CutFields(record, m_format);
  // Column 1 is the check box, so field k goes to column k + 2 and three fields fill columns 2 to
  // 4. The grid only widens here, so the longest record sets its width.
  if (GetColCount() < fields.size() + 1) SetColCount(static_cast<ROWCOL>(fields.size() + 1));
  for (size_t k = 0; k < fields.size(); ++k) {
    CGXStyle st;
    st.SetValue(fields[k]);
    StoreStyleRowCol(row, static_cast<ROWCOL>(k + 2), st, gxOverride);
  }
  // Row 0 takes the column names and has nothing to switch; any other row starts out enabled.
  if (row > 0) {
    CGXStyle box;
    box.SetControl(NumberOf(kEnabledControl)).SetValue("1").SetInterior(g_drbkcolor);
    StoreStyleRowCol(row, 1, box, gxOverride);
  }
}

void CImportIntoDataStructure::FillFromRecords() {
  m_bHeaderLineChecked = false;
  // LockUpdate returns the earlier state, which is put back at the end, so that a lock set by a
  // caller outlasts this call.
  const bool locked = LockUpdate(TRUE);
  // Shrinking to the check box column first drops the fields of the previous cut; otherwise a
  // narrower result would keep the surplus columns of a wider one.
  SetColCount(1);
  for (size_t i = 0; i < m_records.size(); ++i) {
    // With names in the first record, record 0 becomes the header in row 0 and record 1 goes to
    // row 1. Without them everything moves down by one and row 0 stays free.
    const ROWCOL row = static_cast<ROWCOL>(m_bFirstRowNames ? i : i + 1);
    if (row > GetRowCount() && row > 0) SetRowCount(row);
    CutIntoRow(row, m_records[i]);
  }
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    CGXStyle st;
    // Unbound and not marked hidden, as turning "first row names" on or off
    // leaves a header: Run keeps only the columns whose header has a mark.
    st.SetControl(NumberOf(kMetaCombo))
        .SetUserAttribute(kBindingAttr, "0")
        .SetUserAttribute(kMarkAttr, "0");
    StoreStyleRowCol(0, c, st, gxOverride);
  }
  LockUpdate(locked);
  Redraw();
}

void CImportIntoDataStructure::ApplyFirstRowNames() {
  if (m_records.empty()) return;
  m_bHeaderLineChecked = false;
  // The names the columns had go: the header line, or the places in the
  // export's order, name them again.
  for (ROWCOL c = 2; c <= GetColCount(); ++c) {
    CGXStyle st;
    st.SetValue(std::string());
    StoreStyleRowCol(0, c, st, gxOverride);
  }
  // Only the first record changes its place, so edits in the other rows are kept. It is cut again
  // from m_records in both directions, which drops the user's changes to that record or to the
  // header names.
  if (m_bFirstRowNames) {
    if (GetRowCount() >= 1) RemoveRows(1, 1);
    CutIntoRow(0, m_records.front());
  } else {
    InsertRows(1, 1);
    CutIntoRow(1, m_records.front());
    for (ROWCOL c = 0; c <= GetColCount(); ++c) {
      CGXStyle st;
      st.SetUserAttribute(kBindingAttr, "0");
      StoreStyleRowCol(0, c, st, gxOverride);
    }
  }
  // The result is not needed here: the columns are bound by the time the name columns are counted,
  // and Run makes the same check again.
  BindColumnsByHeader();
  ShowListColumns();
}

// A list cell has the index of the shown item as its value and its text in the choice list. Code
// that needs the field's text has to read it from there, or it would get a number such as 0.
std::string CImportIntoDataStructure::CellText(ROWCOL row, ROWCOL col) const {
  const CGXStyle* cell = GetStoredStyle(row, col);
  const bool list =
      cell && cell->GetIncludeControl() && cell->GetControl() == NumberOf(kListControl);
  return list ? cell->GetUserAttribute(GX_IDS_UA_CHOICELIST) : GetValueRowCol(row, col);
}

void CImportIntoDataStructure::NameColumnsByPosition() {
  // Names by position apply only where the file brings none, and only once the object type is
  // known.
  if (m_bFirstRowNames || m_nKind <= 0) return;
  std::vector<std::string> names;
  for (const CXVMetaProperty& p : PropsOf(m_nKind))
    if (p.IsExportable()) names.push_back(p.GetName());
  // Taken before the UDP names are added, because the header test below compares the properties
  // alone.
  const std::size_t properties = names.size();
  if (m_pStorage && m_bUdpColumns && TakesUdps(m_nKind)) m_pStorage->GetUdpColumnNames(names);
  auto text = [this](ROWCOL row, ROWCOL col) { return CellText(row, col); };
  auto unnamed = [this](ROWCOL col) {
    return pm::platform::Trim(GetValueRowCol(0, col), pm::platform::kLineSpace).empty();
  };
  auto name = [this](ROWCOL col, const std::string& value) {
    CGXStyle st;
    st.SetValue(value);
    StoreStyleRowCol(0, col, st, gxOverride);
  };
  if (!m_bHeaderLineChecked && GetRowCount() >= 1) {
    // Tested once per fill. A user who enables the first row again would otherwise see it switched
    // off by the next call.
    m_bHeaderLineChecked = true;
    // A first line whose property fields are the export's column names in
    // its order is the header the export writes: it names every column
    // (its UDP columns too) and does not count as a record.
    bool header = properties > 0 && GetColCount() >= 2;
    // Column c is compared with names[c - 2], and case does not matter. With the two properties
    // Name and Definition, a first line "name", "definition", "x" passes: the third field lies
    // beyond the properties and is not compared.
    for (ROWCOL c = 2; header && c <= GetColCount() && c - 2 < properties; ++c)
      header = lstrcmpi(text(1, c).c_str(), names[c - 2].c_str()) == 0;
    if (header) {
      for (ROWCOL c = 2; c <= GetColCount(); ++c)
        if (unnamed(c)) name(c, text(1, c));
      SetRecordOn(1, false);
    }
  }
  // Fills the names still missing, in the export's order. Columns past the last name stay blank,
  // and Run reports values in such columns as surplus fields.
  for (ROWCOL c = 2; c <= GetColCount() && c - 2 < names.size(); ++c)
    if (unnamed(c)) name(c, names[c - 2]);
}

BOOL CImportIntoDataStructure::BindColumnsByHeader() {
  NameColumnsByPosition();
  const std::vector<CXVMetaProperty> props = PropsOf(m_nKind);
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    const CGXStyle* st = GetStoredStyle(0, c);
    // A hidden column takes no part in the import, so it is neither bound here nor counted below.
    if (IsColHidden(c) || !st || !st->GetIncludeUserAttribute(kBindingAttr)) continue;
    const std::string text = pm::platform::Trim(GetValueRowCol(0, c), pm::platform::kLineSpace);
    if (text.empty()) continue;
    for (const CXVMetaProperty& p : props) {
      if (lstrcmpi(text.c_str(), p.GetName()) == 0) {
        CGXStyle bind;
        bind.SetUserAttribute(kBindingAttr, std::to_string(static_cast<int>(p.GetMetaType())));
        StoreStyleRowCol(0, c, bind, gxOverride);
        break;
      }
    }
  }
  // Exactly one visible column may hold the name; none fails just as two do. The name codes all
  // write to the same record field, so of two such columns the right one would replace the other's
  // value.
  int names = 0;
  for (ROWCOL c = 1; c <= GetColCount(); ++c)
    if (!IsColHidden(c) && IsNameCode(GetBinding(c))) ++names;
  if (names != 1) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrTooManyNames), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

// Shows list properties as combo boxes: the cell's text becomes the choice list, and the value 0
// selects its first item. From then on the text has to be read through CellText.
void CImportIntoDataStructure::ShowListColumns() {
  for (const CXVMetaProperty& p : PropsOf(m_nKind)) {
    if (!p.IsDelimited() || !p.IsExportable()) continue;
    const int col = FindColumnByProperty(static_cast<int>(p.GetMetaType()));
    if (col <= 0) continue;
    for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
      CGXStyle st;
      st.SetControl(NumberOf(kListControl))
          .SetUserAttribute(GX_IDS_UA_CHOICELIST, GetValueRowCol(r, col))
          .SetValue(0L);
      StoreStyleRowCol(r, col, st, gxOverride);
    }
  }
}

BOOL CImportIntoDataStructure::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags,
                                                      POINT point) {
  if (row > 0) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (IsRecordOn(row) ? MF_CHECKED : MF_UNCHECKED),
                    NumberOf(kEnableCommand), "&Enable");
    // ToggleRecord works on the current cell, so the clicked cell must become current before the
    // menu is evaluated.
    SetCurrentCell(row, col);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is closed without
    // a choice.
    const UINT chosen = menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_RETURNCMD, point.x, point.y,
                                            m_pWindow ? m_pWindow : AfxGetMainWnd());
    if (pm::uiresources::CommandIdOfNumber(chosen) == kEnableCommand) ToggleRecord();
  }
  return CGXGridCore::OnRButtonClickedRowCol(row, col, flags, point);
}

// Returns -1 when no row was tried, 0 when all enabled rows were stored, and otherwise the number
// of rows that stayed. Rows already stored are hidden and skipped, so after corrections the same
// grid can be run again.
int CImportIntoDataStructure::Run() {
  if (!m_pStorage) return -1;
  // Nothing to store (an empty file, or one whose only line is its header):
  // the user is told, and the wizard stays for other settings or Cancel. A
  // file without a line has no column to name either.
  const auto noRecord = [] {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrFileHoldsNoRecord), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  };
  if (m_records.empty()) return noRecord();
  if (!BindColumnsByHeader()) return -1;
  bool any = false;
  for (ROWCOL r = 1; r <= GetRowCount() && !any; ++r) any = IsRecordOn(r) && !IsRowHidden(r);
  if (!any) return noRecord();
  // The storage is prepared only after the checks above, so an import that ends at one of them has
  // not touched it.
  m_pStorage->Prepare(m_nKind);
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    const CGXStyle* st = GetStoredStyle(0, c);
    if (!st || !st->GetIncludeUserAttribute(kMarkAttr)) HideCols(c, c);
  }
  const std::string prefix = LoadMsgStr(pm::uiresources::kStrUDP);
  const bool udps = TakesUdps(m_nKind) && m_bUdpColumns;
  const sModel* target = m_pStorage->TargetModel();
  // The named columns nothing of the target takes (no property of the
  // kind, no UDP of that name in the target): their values would go
  // nowhere, so the result names them.
  std::vector<std::string> takenUdps;
  if (udps) m_pStorage->GetUdpColumnNames(takenUdps);
  m_leftOut.clear();
  for (ROWCOL c = 2; c <= GetColCount(); ++c) {
    const std::string header = pm::platform::Trim(GetValueRowCol(0, c), pm::platform::kLineSpace);
    if (IsColHidden(c) || header.empty() || GetBinding(c) != 0) continue;
    if (std::find(takenUdps.begin(), takenUdps.end(), GetValueRowCol(0, c)) != takenUdps.end())
      continue;
    m_leftOut.push_back(header);
  }
  // A record without a status takes none of its own: it shows the status
  // its model gives, as the others do (not the record's default UNKNOWN).
  const char* shownStatus = target ? get_shown_status_str(target, nullptr) : nullptr;
  int failed = 0;
  std::string refusals;
  CAllInOneData record;
  for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
    if (!IsRecordOn(r) || IsRowHidden(r)) continue;
    // A value the record's field cannot hold, or a field past the file's
    // columns, keeps the whole record out: the row stays for a retry.
    const std::string line = std::to_string(r + (m_bFirstRowNames ? 1 : 0));
    std::string refused;
    bool surplus = false;
    // The whole row is checked before a value reaches the record, so a refused row stores nothing.
    for (ROWCOL c = 2; c <= GetColCount(); ++c) {
      const std::string value = CellText(r, c);
      const std::string header = GetValueRowCol(0, c);
      if (value.empty()) continue;
      // Comes before the test for hidden columns: an unnamed column may have been hidden above for
      // lack of a mark, and its value must still be reported.
      if (pm::platform::Trim(header, pm::platform::kLineSpace).empty() && GetBinding(c) == 0) {
        // One message covers the record, however many surplus fields it has.
        if (!surplus) {
          if (!refused.empty()) refused += '\n';
          refused += LoadMsgStr1(pm::uiresources::kStrLineSurplusFields, line.c_str());
        }
        surplus = true;
      } else if (IsColHidden(c)) {
        continue;
      } else if ((udps && header.compare(0, prefix.size(), prefix) == 0 &&
                  !pm::exchange::IsUdpValueText(target, header.substr(prefix.size()), value)) ||
                 (GetBinding(c) == 48 && !pm::exchange::IsKeywordText(target, value))) {
        // Reached for a UDP value, recognised by its header's prefix, or a keyword, code 48, that
        // the target does not accept. The messages collect, so the user sees all refused fields of
        // a record together.
        if (!refused.empty()) refused += '\n';
        refused += LoadMsgStr3(pm::uiresources::kStrLineFieldNotValue, line.c_str(), header.c_str(),
                               value.c_str());
      }
    }
    // The record is still empty at this point, so going on without a Reset carries nothing into
    // the next row.
    if (!refused.empty()) {
      if (!refusals.empty()) refusals += '\n';
      refusals += refused;
      ++failed;
      continue;
    }
    bool statusGiven = false;
    for (ROWCOL c = 1; c <= GetColCount(); ++c) {
      if (IsColHidden(c)) continue;
      const int code = GetBinding(c);
      const CGXStyle* cell = GetStoredStyle(r, c);
      std::string text = GetValueRowCol(r, c);
      const bool listCell =
          cell && cell->GetIncludeControl() && cell->GetControl() == NumberOf(kListControl);
      if (listCell) text = cell->GetUserAttribute(GX_IDS_UA_CHOICELIST);
      if (text.empty()) continue;
      if (code > 0) {
        const bool listCode = code == 46 || code == 48 || code == 49 || code == 52;
        // List values come only from list cells; a plain cell carries none.
        // Without a header line the cells stay plain, and carry the lists.
        if (!listCode || listCell || !m_bFirstRowNames)
          pm::exchange::PutRecordField(record, code, text);
        // Remembers that the file brought a status, which the model's shown status must not
        // replace further down.
        if (code == 30) statusGiven = true;
      }
      const std::string header = GetValueRowCol(0, c);
      // UDP columns go by their header, not by a binding. The value is stored under the header
      // without its prefix.
      if (udps && header.compare(0, prefix.size(), prefix) == 0)
        record.m_UdpValues[header.substr(prefix.size())] = GetValueRowCol(r, c);
    }
    if (!statusGiven && shownStatus && *shownStatus) record.m_Status.SetFromText(shownStatus);
    // Set to 1 only when both options are on; with just one of them the record goes in with 0.
    record.m_nUpdateExisting = (m_bOverrideExisting && m_bRetry) ? 1 : 0;
    if (m_pStorage->CommitRecord(record)) {
      // Hiding marks the row as done: a further Run passes over it, and CountAddedRows finds it by
      // this.
      HideRows(r, r);
      // A further record of an object this import took already (a name
      // the file repeats) is neither a new record nor another existing one.
      const long object = m_pStorage->CommittedObject();
      // The insertion reports false when the object is there already. If rows 2 and 5 both commit
      // object 7, row 2 counts as new or updated and row 5 as repeated. An object number below 0
      // is not tracked.
      if (object >= 0 && !m_takenObjects.insert(object).second)
        m_repeatedRows.insert(r);
      else if (m_pStorage->CommitUpdated())
        m_updatedRows.insert(r);
    } else {
      // The record stays out: the user is told why, by its line.
      std::string why = m_pStorage->CommitRefusal();
      if (why.empty()) why = MsgText(pm::uiresources::kStrRecordCouldNotBeStored);
      if (!refusals.empty()) refusals += '\n';
      refusals += LoadMsgStr2(pm::uiresources::kStrLineS, line.c_str(), why.c_str());
      ++failed;
    }
    // Needed after success and refusal alike: skipped empty cells write nothing, so the next
    // record would otherwise keep this one's texts, list items and UDP values.
    record.Reset();
  }
  if (!refusals.empty()) {
    // The list may be longer than a message slot holds.
    std::string box = MsgText(pm::uiresources::kStrRecordsNotImported);
    if (const std::size_t at = box.find("%s"); at != std::string::npos)
      box.replace(at, 2, refusals);
    // The retry page has room for the counts only: the columns nothing
    // took are said here too.
    if (const std::string columns = LeftOutText(); !columns.empty()) box += "\n\n" + columns;
    AfxMessageBox(box.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  return failed;
}

// --- CExportInfoDataStrucure ---

CExportInfoDataStrucure::CExportInfoDataStrucure(CStorage* storage)
    : CDelimiterGrid(storage, std::string()) {}

void CExportInfoDataStrucure::InitializeGrid() {
  CDelimiterGrid::InitializeGrid();
  // An object type chosen before the grid existed was merely noted; it is loaded now. -1 means
  // that none was chosen.
  if (m_nKind != -1) SetObjectType(m_nKind);
}

// Lays out the exportable properties from column 2 on, followed by the UDP columns. FillRow walks
// the same properties with the same test, and the two must stay in step or values land under the
// wrong names.
void CExportInfoDataStrucure::BuildColumns() {
  // One row stays even when the storage has no records. Its check box is blank and reads as off,
  // so FileText leaves it out.
  if (GetRowCount() == 0) SetRowCount(1);
  ROWCOL col = 2;
  for (const CXVMetaProperty& p : PropsOf(m_nKind)) {
    if (!p.IsExportable()) continue;
    if (GetColCount() < col) SetColCount(col);
    SetHeader(col++, p.GetName(), static_cast<int>(p.GetMetaType()));
  }
  if (m_bUdpColumns && TakesUdps(m_nKind)) {
    std::vector<std::string> names;
    m_pStorage->GetUdpColumnNames(names);
    for (const std::string& name : names) {
      if (GetColCount() < col) SetColCount(col);
      SetHeader(col++, name, kUdpCode);
    }
  }
  if (GetColCount() < 1) SetColCount(1);
  SetHeader(1, "", 0);
}

void CExportInfoDataStrucure::FillRow(ROWCOL row, const CAllInOneData& record) {
  if (GetRowCount() < row) SetRowCount(row);
  ROWCOL col = 2;
  for (const CXVMetaProperty& p : PropsOf(m_nKind)) {
    if (!p.IsExportable()) continue;
    const std::string text = pm::exchange::RecordField(record, static_cast<int>(p.GetMetaType()));
    CGXStyle st;
    if (p.IsDelimited())
      st.SetControl(NumberOf(kListControl))
          .SetUserAttribute(GX_IDS_UA_CHOICELIST, text)
          .SetValue(0L);
    else
      st.SetValue(text);
    StoreStyleRowCol(row, col++, st, gxOverride);
  }
  if (m_bUdpColumns && TakesUdps(m_nKind)) {
    // UDP values are placed by column name rather than by position, since a record need not have
    // them all. A value whose name has no column is left out.
    for (const auto& [name, value] : record.m_UdpValues) {
      const int c = FindColumnByHeader(name);
      if (c > 0) StoreStyleRowCol(row, c, CGXStyle().SetValue(value), gxOverride);
    }
  }
  CGXStyle box;
  box.SetControl(NumberOf(kEnabledControl)).SetValue("1").SetInterior(g_drbkcolor);
  StoreStyleRowCol(row, 1, box, gxOverride);
}

void CExportInfoDataStrucure::SetObjectType(int kind) {
  // Before the grid is created there is nothing to fill, so the type is kept for InitializeGrid.
  if (!m_bCreated) {
    m_nKind = kind;
    return;
  }
  if (!m_pStorage) return;
  m_nKind = kind;
  m_pStorage->Prepare(kind);
  const bool locked = LockUpdate(TRUE);
  // Both counts go to 0 so that nothing of the former type remains. The columns must then be built
  // before the first FillRow, which looks up the UDP headers.
  SetColCount(0);
  SetRowCount(0);
  BuildColumns();
  // The check boxes are out of sight on export but still count: FillRow sets them to 1, and
  // FileText asks for them.
  HideCols(1, 1);
  m_pStorage->Reset();
  CAllInOneData record;
  ROWCOL row = 1;
  set_decurse();
  int shape = 0;
  while (m_pStorage->GetNextRecord(record)) {
    FillRow(row, record);
    // One record serves all rows, so it is emptied before the storage fills it again.
    record.Reset();
    if (row % 10 != 0) shape = toggle_cursor(shape);
    ++row;
  }
  end_decurse();
  LockUpdate(locked);
  EmptyUndoList();
  EmptyRedoList();
  Redraw();
}

std::string CExportInfoDataStrucure::FileText() const {
  std::string out;
  std::vector<std::string> fields;
  std::vector<bool> lists;
  auto rowOut = [&](ROWCOL r) {
    fields.clear();
    lists.clear();
    for (ROWCOL c = 2; c <= GetColCount(); ++c) {
      if (IsColHidden(c)) continue;
      const CGXStyle* st = GetStoredStyle(r, c);
      // Names in row 0 are plain text even above a list column, so the header is not treated as a
      // list.
      const bool list =
          r > 0 && st && st->GetIncludeControl() && st->GetControl() == NumberOf(kListControl);
      fields.push_back(list ? st->GetUserAttribute(GX_IDS_UA_CHOICELIST) : GetValueRowCol(r, c));
      // Runs parallel to the fields and tells AppendRecord which of them are lists.
      lists.push_back(list);
    }
    pm::exchange::AppendRecord(out, fields, lists, m_format);
  };
  // The column names go out first, even when no record follows. An import can recognise this line
  // by NameColumnsByPosition as long as no property column was hidden.
  rowOut(0);
  for (ROWCOL r = 1; r <= GetRowCount(); ++r)
    if (IsRecordOn(r)) rowOut(r);
  return out;
}

// Returns -1 for Cancel and 0 for a written file. After a failed write it returns the row count,
// so all rows count as not exported.
int CExportInfoDataStrucure::Run() {
  // A comma as delimiter selects the CSV extension and the first filter entry; any other delimiter
  // selects the text extension and the second.
  const bool comma = m_format.fieldDelimiter == ",";
  const std::string ext = LoadMsgStr(comma ? pm::uiresources::kStrCSV : pm::uiresources::kStrTXT);
  const std::string filter = LoadMsgStr(pm::uiresources::kStrCSVCsvCsvText);
  CXVBaseFileDialog dialog(
      TRUE, FALSE, ext.c_str(), nullptr,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST, filter.c_str(),
      AfxGetMainWnd());
  dialog.m_ofn.filterIndex = comma ? 1 : 2;
  std::string folder = pm::shell::HookGetDefaultSectProfileString("DICTIONARY_PATH", "");
  if (folder.empty()) folder = DocumentsFolder();
  dialog.m_ofn.initialDir = folder;
  if (dialog.DoModal() != IDOK) return -1;
  m_strPath = dialog.GetPathName();
  // The folder is stored before the file is written, so it is remembered even when the write
  // fails.
  pm::shell::HookWriteDefaultSectProfileString("DICTIONARY_PATH",
                                               pm::platform::FolderOf(m_strPath).c_str());
  DWORD error = 0;
  if (!pm::exchange::WriteWholeFile(m_strPath, FileText(), error)) {
    AfxMessageBox(LoadMsgStr1d(pm::uiresources::kStrFileOpenedError, static_cast<int>(error)),
                  MB_OK | MB_ICONEXCLAMATION);
    return static_cast<int>(GetRowCount());
  }
  return 0;
}
