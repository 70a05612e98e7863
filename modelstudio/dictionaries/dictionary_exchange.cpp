// The dictionary grid as the partner of the delimited-text import and
// export: export walks the shown, named rows and gives each as a record of
// texts; import finds or creates a record's row and writes its values into
// the cells, leaving Save to commit them.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/metaregistry/metadata.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/dictionaries/udp_strategies.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_calendar_cells.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/udp.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::dictionaries {
namespace {

constexpr WORD kAttrSpinMin = 51014, kAttrSpinMax = 51015;
constexpr int kKindType = 32;
constexpr int kKindValue = 46;
constexpr int kKindExchange = 39;
constexpr int kKindAttributes = 10;

// ExportCell's keys and the titles of GetUdpColumnTitles both start with this text, so a title
// finds its value in the record.
std::string UdpPrefix() { return MsgText(kStrUDP); }

// Every line feed that does not follow a carriage return gets one.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is, so converting a text twice does no
    // harm.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string WithoutCr(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

long Number(const std::string& text) {
  // Text without a leading number gives 0, just as empty text does. Where 0 is a valid index, the
  // caller has to test for empty text first, as FindImportRow does.
  return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

const sUdf* UdpOf(const sModel* model, int index) {
  // A UDP column's kind is the UDP's index in the model's array. A slot of type 0 counts as
  // unused. The pointer leads into the model and is not to be freed.
  if (!model || !model->udfs || index < 0 || index >= model->udfslots) return nullptr;
  const sUdf& u = model->udfs[index];
  return u.type ? &u : nullptr;
}

// The text of a UDP data type's display code, empty for an unknown one.
std::string TypeText(long code) {
  XVUDPTypeIter types;
  types.Reset();
  while (++types)
    if (static_cast<long>(types.GetTag()) == code) return types.GetCurrent();
  return std::string();
}

}  // namespace
}  // namespace pm::dictionaries

using namespace pm::dictionaries;

bool CDictionaryCore::ImportKeyLess::operator()(const std::pair<int, std::string>& a,
                                                const std::pair<int, std::string>& b) const {
  // The scope comes first, so one name under two entities makes two keys. Names are compared by
  // the name column's own strategy, so the index holds two names equal exactly when that strategy
  // does.
  if (a.first != b.first) return a.first < b.first;
  return names->CompareNames(a.second, b.second) < 0;
}

DWORD CDictionaryCore::GetTag() const { return GetState() == kPositioned ? kRecordTag : 0; }

CAllInOneData* CDictionaryCore::GetCurrentRecord() {
  // Hands out the core's own scratch record: the next Advance or ApplyImportRecord writes over it,
  // so a caller that wants to keep it has to copy it.
  return GetState() == kPositioned ? &m_allInOne : nullptr;
}

// --- export ---

void CDictionaryCore::Advance() {
  // The empty row at the end ends the walk.
  while (m_nExportRow < GetRowCount()) {
    // The row counter moves on before the tests, so a hidden or unnamed row is passed once and the
    // next call resumes after the row given last.
    const ROWCOL row = m_nExportRow++;
    if (IsRowHidden(row)) continue;
    const std::string name = GetValueRowCol(row, 1);
    if (name.empty()) continue;
    for (ROWCOL col = 1; col <= GetColCount(); ++col) ExportCell(row, col, m_allInOne);
    SetCurrent(name.c_str(), kRecordTag);
    return;
  }
}

void CDictionaryCore::ExportCell(ROWCOL row, ROWCOL col, CAllInOneData& record) {
  CXVColumnDescription* d = GetColumnDescription(col);
  if (!d) return;
  CGXStyle style;
  ComposeStyleRowCol(row, col, &style);
  // The text the cell's control shows, read without making it current.
  CGXControl* control = GetControl(row, col);
  const std::string raw = control ? control->TextForStyle(row, col, style) : style.GetValue();
  if (d->IsUdpColumn()) {
    std::string text = raw;
    const sUdf* u = UdpOf(GetModel(), d->GetKind());
    if (u && (u->type == XVUdpDataType::kReal || u->type == XVUdpDataType::kInteger)) {
      // A number cell shows its value in a fixed width: the file gets the
      // number without the blanks.
      const auto first = text.find_first_not_of(' ');
      const auto last = text.find_last_not_of(' ');
      // "   42 " becomes "42", and a cell of blanks becomes empty text.
      text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
      if (u->type == XVUdpDataType::kReal) {
        // A value typed into the cell is held as typed: the file gets it,
        // also once the cell shows it rounded.
        std::string held = style.GetValue();
        // The typed text counts only while the cell still holds the rounded text noted along with
        // it. Typed 7.5 and shown as 8, the cell gives 7.5; once something else has put 9 into it,
        // the note no longer fits and 9 is used.
        if (const std::string& typed = style.GetUserAttribute(pm::gridcells::kAttrTypedReal);
            !typed.empty() && held == style.GetUserAttribute(pm::gridcells::kAttrShownReal))
          held = typed;
        const auto from = held.find_first_not_of(' ');
        held = from == std::string::npos ? std::string() : held.substr(from);
        // A held value that differs from the shown text is the more exact one and is written. When
        // the two agree, the shown text may still be a rounding of the stored value, which
        // StoredRealText finds out.
        text = !held.empty() && held != text ? held : StoredRealText(row, col, text);
      }
    } else if (u && u->type == XVUdpDataType::kDate) {
      // The cell holds a date serial number; the file gets the short date.
      const std::string serial = style.GetValue();
      text.clear();
      if (!serial.empty()) {
        const uDate date = OleToDate(std::strtod(serial.c_str(), nullptr));
        char* shown = sht_date_str(static_cast<short>(date.year), date.month, date.day, 0);
        text = shown ? shown : "";
        // The date text is heap memory handed to this code, so it is freed once it has been
        // copied.
        farzfree(shown);
      }
    }
    record.m_UdpValues[UdpPrefix() + GetValueRowCol(0, col)] = text;
    return;
  }
  // Fields that can have several lines get the converted text, and the others take the raw one.
  const std::string converted = WithCrLf(raw);
  switch (d->GetKind()) {
    // Five column kinds share the one name field; ApplyImportCell reads it back for the same five.
    case 20:
    case 21:
    case 22:
    case 53:
    case 54:
      record.m_strName = converted;
      break;
    case 23:
      record.m_strDefinition = converted;
      break;
    case 24:
      record.m_strAuthor = raw;
      break;
    case 25:
      record.m_strSource = converted;
      break;
    case 26:
      record.m_strUowObjects = converted;
      break;
    case 27:
      record.m_strUowFacts = converted;
      break;
    case 28:
      record.m_strUowDescription = converted;
      break;
    case 29:
      record.m_strUowConstraints = converted;
      break;
    case 31:
      record.m_strNote = converted;
      break;
    case 30:
      record.m_Status.SetFromText(raw);
      break;
    case 33:
      record.m_JunctionType.SetFromText(raw);
      break;
    case 39:
      record.m_ExchangeFlag.SetFromCode(Number(raw));
      break;
    case 43:
      // The importance combo keeps only the code.
      if (raw.empty())
        record.m_Importance.SetFromCode(
            Number(style.GetUserAttribute(pm::gridcells::kAttrListSelection)));
      else
        record.m_Importance.SetFromText(raw);
      break;
    case 12:
      record.m_strKind12 = raw;
      break;
    case 49:
      record.m_strRoleGroup = raw;
      break;
    case 32:
      // A loaded type cell keeps only its code; its text is the code's.
      record.m_strUdpDataType =
          style.GetValue().empty()
              ? TypeText(Number(style.GetUserAttribute(pm::gridcells::kAttrListSelection)))
              : style.GetValue();
      break;
    case 47:
      record.m_strSettings = raw;
      break;
    case 48:
      record.m_strKeyword = raw;
      break;
    case 40:
      record.m_strEntity = raw;
      break;
    case 52:
      record.m_strAssociations = raw;
      break;
    case kKindValue: {
      // The record is reused from row to row, so without the clearing the values of the row before
      // would stay in front of these. Entries marked as removed are still in the cell's list and
      // are left out.
      record.m_Values.clear();
      if (const auto* list = static_cast<const CEditCtrlDataList*>(style.GetItemDataPtr()))
        for (std::size_t i = 0; i < list->entries(); ++i)
          if ((*list)[i].m_state != kListValueRemoved) record.m_Values.push_back((*list)[i].m_text);
      break;
    }
    default:
      break;
  }
}

std::string CDictionaryCore::StoredRealText(ROWCOL row, ROWCOL col, const std::string& shown) {
  // The cell shows a real value rounded to its UDP's places ("8" for 7.5
  // with none): while it still shows the stored value, the file gets that
  // value as File > Export writes it, so that an export and an import
  // change nothing.
  const CDictionaryRecord* record = GetRowRecord(row);
  const CXVColumnDescription* d = GetColumnDescription(col);
  auto* udpList = dynamic_cast<XVBaseUdpListProp*>(GetWrapper());
  XVBaseObjectUdpIter* udps = udpList ? udpList->GetUdpIter() : nullptr;
  const sUdf* u = d ? UdpOf(GetModel(), d->GetKind()) : nullptr;
  // Only a row with an object in the model has a stored value to compare with; a new row, or one
  // with a negative id, gives the shown text.
  if (!record || !d || !udps || !u || record->GetId() < 0 ||
      (record->GetState() != CDictionaryRecord::kStored &&
       record->GetState() != CDictionaryRecord::kChanged))
    return shown;
  // This moves the wrapper's UDP iterator to the row's object and leaves it there.
  udps->ResetForObject(static_cast<int>(record->GetId()));
  while (udps->Next() && udps->GetIndex() != d->GetKind()) {
  }
  // The walk also ends when the object has no more UDPs, so the position is tested again before
  // the value is read.
  if (udps->GetState() != XVBaseObjectUdpIter::kPositioned || udps->GetIndex() != d->GetKind() ||
      !udps->HasValue())
    return shown;
  const sIudf* value = udps->GetCurrentValueRecord();
  if (!value) return shown;
  // The low seven bits of the format are the number of places; the top bit is a separate flag and
  // is masked off.
  char* rounded = double_to_str(static_cast<BYTE>(u->fmt & 0x7F), 0, value->val.dval);
  std::string atPlaces = rounded ? rounded : "";
  farzfree(rounded);
  const auto first = atPlaces.find_first_not_of(' ');
  atPlaces = first == std::string::npos ? std::string() : atPlaces.substr(first);
  // A mismatch means the cell no longer shows the stored value. With 7.5 stored and no places, a
  // shown "8" lets the file get the stored value, while a shown "9" is an edit and is written as
  // 9.
  if (atPlaces != shown) return shown;
  std::map<std::string, std::string> stored;
  udps->ExportValue(stored);
  // Only a single exported text can stand for this cell; with none or several the shown text is
  // used.
  return stored.size() == 1 ? stored.begin()->second : shown;
}

void CDictionaryCore::GetUdpColumnTitles(std::vector<std::string>& titles) {
  // Titles are added behind what the list already holds, in the grid's column order.
  for (ROWCOL col = 1; col <= GetColCount(); ++col)
    if (const CXVColumnDescription* d = GetColumnDescription(col); d && d->IsUdpColumn())
      titles.push_back(UdpPrefix() + GetValueRowCol(0, col));
}

// --- import ---

ROWCOL CDictionaryCore::FindImportRow(const std::string& name, int scope) {
  // The cast is not tested here because ApplyImportRecord has already made sure that column 1 has
  // a name strategy.
  auto* names = dynamic_cast<CXVSLNameStrategy*>(
      m_strategies.GetStrategy(GetColumnDescription(1)->GetKind()));
  // Only attributes have a scope, the index of their entity. In other dictionaries each row has
  // scope -1, which is also what ApplyImportRecord passes for them.
  const ROWCOL entityCol = m_nKind == kKindAttributes ? FindColumnOfKind(40) : 0;
  auto scopeOf = [this, entityCol](ROWCOL row) {
    if (!entityCol) return -1;
    const CGXStyle* s = GetStoredStyle(row, entityCol);
    const std::string index = s ? s->GetUserAttribute(pm::gridcells::kAttrListSelection) : "";
    // Empty text must not reach Number, which would turn it into 0, the index of a real entity.
    return index.empty() ? -1 : static_cast<int>(Number(index));
  };
  // Gives three kinds of answer: a row number, 0 for a name the index does not have, and the
  // largest ROWCOL for an entry whose row no longer fits it.
  auto lookup = [&]() -> ROWCOL {
    const auto it = m_pImportIndex->find({scope, name});
    if (it == m_pImportIndex->end()) return 0;
    const ROWCOL row = it->second;
    // Rows move (sorts, deletions): a stale entry makes the index rebuilt.
    if (row >= GetRowCount() || IsRowHidden(row) ||
        names->CompareNames(GetValueRowCol(row, 1), name) != 0 || scopeOf(row) != scope)
      return static_cast<ROWCOL>(-1);
    return row;
  };
  // The first round uses the index as it is, building it if there is none; only a stale hit leads
  // to the second round, which rebuilds it. A name that is missing ends the search at once with 0.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!m_pImportIndex || attempt == 1) {
      m_pImportIndex = std::make_unique<ImportIndex>(ImportKeyLess{names});
      for (ROWCOL r = 1; r < GetRowCount(); ++r) {
        if (IsRowHidden(r)) continue;
        LoadRowOnDemand(r, false);  // the scope cell of an attribute
        // When two rows have the same key, emplace keeps the first, so the upper row is the one
        // found.
        m_pImportIndex->emplace(std::make_pair(scopeOf(r), GetValueRowCol(r, 1)), r);
      }
    }
    const ROWCOL row = lookup();
    if (row != static_cast<ROWCOL>(-1)) return row;
  }
  return 0;
}

BOOL CDictionaryCore::ApplyImportRecord(const CAllInOneData& record) {
  // The results of the record before are cleared first, so that after any return the getters speak
  // of this record only.
  m_importRefusal.clear();
  m_bImportUpdated = false;
  m_nImportTarget = -1;
  // The cells are filled from this copy and not from the argument, because an update replaces the
  // name in it below.
  m_allInOne = record;
  CXVColumnDescription* first = GetColumnDescription(1);
  if (!first) return FALSE;
  auto* names = dynamic_cast<CXVSLNameStrategy*>(m_strategies.GetStrategy(first->GetKind()));
  if (!names) return FALSE;
  if (record.m_strName.empty()) {
    m_importRefusal = LoadMsgStr(pm::uiresources::kStrPleaseSpecifyValidName);
    return FALSE;
  }
  int scope = -1;
  if (m_nKind == kKindAttributes) {
    CsEntityIndex entities(GetModel());
    LONG location = 0;
    scope = static_cast<int>(entities.FindID(record.m_strEntity.c_str(), location));
  }
  ROWCOL target = 0;
  bool created = false;
  if (names->HasName(record.m_strName, scope)) {
    // Without permission to update, a name already in use refuses the record before any cell is
    // touched.
    if (record.m_nUpdateExisting == 0) {
      m_importRefusal =
          LoadMsgStr1(pm::dictionaries::kMsgDuplicateName, GetColumns().GetKindName().c_str());
      return FALSE;
    }
    target = FindImportRow(record.m_strName, scope);
    if (!target) return FALSE;
    m_bImportUpdated = true;
    // A stored row not painted yet is loaded first, or its load would
    // overwrite the imported values.
    LoadRowOnDemand(target, false);
    // The row keeps its name as the grid has it: a match by the column's comparison does not
    // rewrite it in the file's spelling.
    m_allInOne.m_strName = GetValueRowCol(target, 1);
  } else {
    // A new record goes into the empty last row, and only if that row is really still empty.
    target = GetRowCount();
    CDictionaryRecord* empty = GetRowRecord(target);
    if (!empty || empty->GetState() != CDictionaryRecord::kEmpty) return FALSE;
    // Registered at once, so that a later record with the same name is treated as a duplicate
    // although nothing has been saved yet.
    names->RegisterName(record.m_strName, scope);
    created = true;
  }
  // The grid's read-only lock is lifted while the cells are written. Each early return lies before
  // this point; a new one before the lock is put back would leave the grid unlocked.
  const BOOL locked = IsLockReadOnly();
  SetLockReadOnly(FALSE);
  std::vector<CXVMetaProperty> props;
  CXVMetaData::GetPropsForObject(static_cast<XVMetaTypes::MetaType>(m_nKind), props);
  // The settings and values cells take the row's type from the grid, so they depend on the type
  // property being applied before them.
  for (const CXVMetaProperty& p : props)
    if (const ROWCOL col = FindColumnOfKind(p.GetMetaType()))
      ApplyImportCell(p.GetMetaType(), target, col, m_allInOne);
  for (ROWCOL col = 1; col <= GetColCount(); ++col) {
    const CXVColumnDescription* d = GetColumnDescription(col);
    if (!d || !d->IsUdpColumn()) continue;
    // A UDP without an entry in the record leaves its cell as it is.
    const auto it = m_allInOne.m_UdpValues.find(GetValueRowCol(0, col));
    if (it != m_allInOne.m_UdpValues.end()) ApplyImportUdpCell(target, col, it->second);
  }
  SetLockReadOnly(locked);
  CDictionaryRecord* targetRecord = GetRowRecord(target);
  // The filled row becomes a new one and a fresh empty row goes below it: with the record in row
  // 12, the grid then has 13 rows. Loops that stop before the last row count on that row being the
  // empty one.
  if (created) {
    targetRecord->SetState(CDictionaryRecord::kNew);
    SetRowCount(target + 1);
    PrepareRowCells(target + 1, TRUE);
    AppendEmptyRowRecord(target + 1);
    // The new row joins an index that already exists, which spares a rebuild when a later record
    // has the same name.
    if (m_pImportIndex)
      m_pImportIndex->emplace(std::make_pair(scope, GetValueRowCol(target, 1)), target);
  } else if (targetRecord && targetRecord->GetState() == CDictionaryRecord::kStored) {
    targetRecord->SetState(CDictionaryRecord::kChanged);
  }
  m_nImportTarget = static_cast<long>(target);
  m_bClean = 0;
  return TRUE;
}

void CDictionaryCore::ApplyImportCell(int kind, ROWCOL row, ROWCOL col,
                                      const CAllInOneData& record) {
  CGXStyle style;
  // An empty field leaves the style empty, and the test at the end then writes nothing: for these
  // texts an import cannot empty a cell.
  auto text = [&](const std::string& value) {
    if (!value.empty()) style.SetValue(WithCrLf(value));
  };
  const ROWCOL typeCol = FindColumnOfKind(kKindType);
  // The type is the code held in the row's type cell, and 0 when the dictionary has no type column
  // or the cell has no code.
  const long type = typeCol ? Number(GetStoredStyle(row, typeCol)
                                         ? GetStoredStyle(row, typeCol)
                                               ->GetUserAttribute(pm::gridcells::kAttrListSelection)
                                         : std::string())
                            : 0;
  switch (kind) {
    case 20:
    case 21:
    case 22:
    case 53:
    case 54:
      text(record.m_strName);
      break;
    case 23:
      text(record.m_strDefinition);
      break;
    case 24:
      text(record.m_strAuthor);
      break;
    case 25:
      text(record.m_strSource);
      break;
    case 26:
      text(record.m_strUowObjects);
      break;
    case 27:
      text(record.m_strUowFacts);
      break;
    case 28:
      text(record.m_strUowDescription);
      break;
    case 29:
      text(record.m_strUowConstraints);
      break;
    case 31:
      text(record.m_strNote);
      break;
    case 30:
      if (!record.m_Status.GetText().empty()) style.SetValue(record.m_Status.GetText());
      break;
    case 33:
    case 43: {
      const CCustomStrings& choice = kind == 33
                                         ? static_cast<const CCustomStrings&>(record.m_JunctionType)
                                         : record.m_Importance;
      // The code goes in along with the text, because export falls back on the code when an
      // importance cell has no text.
      if (!choice.GetText().empty())
        style.SetValue(choice.GetText())
            .SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(choice.GetCode()));
      break;
    }
    case kKindExchange:
      style.SetValue(std::to_string(record.m_ExchangeFlag.GetCode()));
      break;
    case 12:
      style.SetValue(WithoutCr(record.m_strKind12));
      break;
    case 49:
      style.SetValue(record.m_strRoleGroup);
      break;
    case 52:
      style.SetValue(WithoutCr(record.m_strAssociations));
      break;
    case 48: {
      style.SetControl(NumberOf(pm::gridcells::kCtlKeywordList))
          .SetValue(WithoutCr(record.m_strKeyword));
      // The keyword cell stores the ticks of its category list: the
      // imported names tick theirs.
      const CGXStyle* own = GetStoredStyle(row, col);
      // The tick list belongs to the cell's stored style and is changed in place, so the ticks
      // take effect before the text is written at the end.
      auto* categories = own ? static_cast<CCategoryIterator*>(own->GetItemDataPtr()) : nullptr;
      auto* types = dynamic_cast<XVBaseUDPTypesProp*>(GetWrapper());
      if (categories && types) {
        std::vector<std::string> keywords;
        types->GetKeywords(keywords);
        RWBitVec& bits = categories->Bits();
        // The old ticks go first: the imported keywords replace them and are not added to them.
        for (std::size_t i = 0; i < bits.length(); ++i) bits.clearBit(i);
        std::vector<std::string> lines;
        std::string line;
        // The line feed added at the end closes the last keyword, so "A\nB" yields both A and B
        // without extra code after the loop.
        for (char c : WithoutCr(record.m_strKeyword) + '\n') {
          if (c != '\n') {
            line += c;
            continue;
          }
          // Bit k stands for keyword k. A name the model does not have ticks nothing, and keywords
          // beyond the length of the bits are passed over.
          for (std::size_t k = 0; k < keywords.size() && k < bits.length(); ++k)
            if (!line.empty() && keywords[k] == line) bits.setBit(k);
          line.clear();
        }
      }
      break;
    }
    case kKindType: {
      XVUDPTypeIter types;
      types.Reset();
      long code = 0;
      while (++types)
        if (record.m_strUdpDataType == types.GetCurrent()) {
          code = static_cast<long>(types.GetTag());
          break;
        }
      // No type goes by that text, so the row keeps its type and the cells that depend on it.
      if (!code) return;
      auto* value = dynamic_cast<CXVUDPValue*>(m_strategies.GetStrategy(kKindValue));
      m_nTargetRow = row;
      m_nTargetCol = col;
      // The value column compares the new type with the row's old one.
      if (value) value->RememberTypeAndSetting();
      style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(code))
          .SetValue(types.GetCurrent());
      // The new type is written here and not by the common call at the end, since the refresh
      // below has to find it in the grid already.
      SetStyleRange(row, col, row, col, style, gxOverride, GX_UPDATENOW);
      m_nTargetRow = row;
      m_nTargetCol = col;
      if (value) {
        value->RefreshTypeDependentCells();
        value->RememberTypeAndSetting();
      }
      return;
    }
    case 47:
      if (!typeCol) return;
      // The type decides the control: 6, 11 and 17 get a check box, 7, 12 and 18 a number from 0
      // to 9. For other types the cell is left alone.
      if (type == 6 || type == 11 || type == 17) {
        style.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
            .SetUserAttribute(GX_IDS_UA_CHOICELIST, MsgText(kStrLongDate))
            .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
            .SetReadOnly(FALSE)
            .SetValue(record.m_strSettings);
      } else if (type == 7 || type == 12 || type == 18) {
        style.SetControl(NumberOf(pm::gridcells::kCtlPosNumSpin))
            .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
            .SetReadOnly(FALSE)
            .SetValue(record.m_strSettings)
            .SetUserAttribute(kAttrSpinMin, "0")
            .SetUserAttribute(kAttrSpinMax, "9");
      } else {
        return;
      }
      break;
    case kKindValue: {
      const int sortKind = typeCol ? SortKindOfUdpCode(static_cast<int>(type)) : 0;
      // A sort kind of 0 means that the type has no value list here, so the cell stays as it was.
      if (!sortKind) return;
      style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(sortKind));
      SetCurrentSortType(sortKind);
      const CGXStyle* own = GetStoredStyle(row, col);
      auto* list = own ? static_cast<CEditCtrlDataList*>(own->GetItemDataPtr()) : nullptr;
      // A list the cell already has is used again; otherwise the value strategy makes one.
      if (!list) {
        auto* value = dynamic_cast<CXVUDPValue*>(m_strategies.GetStrategy(kKindValue));
        list = value ? value->CreateListData() : nullptr;
      }
      if (!list) return;
      // Imported values replace the old ones, also when the record has none.
      list->clear();
      if (sortKind == kSortReal) {
        const long decimals = Number(record.m_strSettings);
        style.SetUserAttribute(pm::gridcells::kAttrDataFormat, std::to_string(decimals));
        // The precision is set before the values go in; "2" in the settings gives 2 decimals and
        // empty settings give 0.
        list->SetPrecision(static_cast<int>(decimals));
      }
      for (const std::string& v : record.m_Values)
        list->AddValue(
            CListEditCtrlData(v, kListValueNew, -1, 0, pm::uiresources::kStrUseAllInstancesMember));
      style.SetControl(NumberOf(kCtlUdpListButton))
          .SetValue(MsgText(kStrEditList))
          .SetReadOnly(FALSE)
          .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
          .SetItemDataPtr(list);
      break;
    }
    case 40: {
      const sModel* model = GetModel();
      int entity = -1;
      // Looks for an entity in use with exactly this name and stops at the first one. An unknown
      // name leaves the cell unchanged.
      for (int e = 0; model && model->ents && e < model->entslots && entity < 0; ++e)
        if ((model->ents[e].eflags & kEntityInUse) && model->ents[e].name &&
            record.m_strEntity == model->ents[e].name)
          entity = e;
      if (entity < 0) return;
      style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(entity))
          .SetValue(model->ents[entity].name);
      // An attribute of such an entity gets its exchange box greyed and disabled in the same row.
      // That cell is written directly, since the style being built belongs to the entity column.
      if (model->ents[entity].xvonly)
        if (const ROWCOL exchange = FindColumnOfKind(kKindExchange)) {
          CGXStyle box;
          box.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
              .SetEnabled(FALSE)
              .SetInterior(GXGetSysColor(GX_COLOR_BTNSHADOW));
          SetStyleRange(row, exchange, row, exchange, box, gxOverride, 0);
        }
      break;
    }
    default:
      return;
  }
  if (!style.IsEmpty()) SetStyleRange(row, col, row, col, style, gxOverride, 0);
}

void CDictionaryCore::ApplyImportUdpCell(ROWCOL row, ROWCOL col, const std::string& text) {
  CXVColumnDescription* d = GetColumnDescription(col);
  const sUdf* u = d ? UdpOf(GetModel(), d->GetKind()) : nullptr;
  if (!u) return;
  // SetUdpListCellStyle at the end is given no row or column, so the target cell has to be set
  // here.
  m_nTargetRow = row;
  m_nTargetCol = col;
  CGXStyle style;
  if (u->type == XVUdpDataType::kDate) {
    // An unreadable date leaves the cell as it was.
    const DWORD packed = parse_date_str(text.c_str());
    if (!packed) return;
    const uDate date = pm::procdata::UnpackDate(packed);
    char serial[40];
    // The cell holds the date as a serial number, the form ExportCell reads back.
    std::snprintf(serial, sizeof serial, "%.13g", DateToOle(date));
    style.SetNumericValue(serial);
    SetStyleRange(row, col, row, col, style, gxOverride, 0);
    return;
  }
  if (text.empty()) return;
  // The list types are tested as a range, so their codes have to stay next to one another.
  const bool list = u->type >= XVUdpDataType::kTextList && u->type <= XVUdpDataType::kCharacterList;
  style.SetValue(u->type == XVUdpDataType::kParagraph ? WithCrLf(text) : text);
  XVUdpMultiValueList* members = d->GetCachedList();
  // Without a list type, or without its members, the text goes into the cell as it is.
  if (!list || !members) {
    SetStyleRange(row, col, row, col, style, gxOverride, 0);
    // A real shows as it is stored, at its UDP's places, as a typed one
    // does once its edit ends.
    if (u->type == XVUdpDataType::kReal) ShowTypedRealRounded(row, col);
    return;
  }
  // The top bit of the format allows several choices in the cell.
  const BOOL multiple = (u->fmt & 0x80) ? TRUE : FALSE;
  std::vector<std::string> lines;
  std::string line;
  // The added line feed closes the last line: "Red\nBlue" gives two entries, and a text without
  // line feeds gives one.
  for (char c : text + '\n') {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Positions can have gaps, so the width follows the highest one: three members at positions 0, 4
  // and 7 need 8 bits, not 3.
  std::size_t width = members->entries();
  for (std::size_t i = 0; i < members->entries(); ++i)
    width = std::max(width, static_cast<std::size_t>((*members)[i]->GetPosition() + 1));
  XVUdpSelection selection;
  RWBitVec* bits = nullptr;
  if (multiple && members->entries() > 0) {
    // Kept with the display's other selections, as a loaded cell's is.
    bits = AdoptSelection(std::make_unique<RWBitVec>(width));
    selection = XVUdpSelection::Bits(bits);
  }
  for (std::size_t i = 0; i < members->entries(); ++i) {
    const XVBaseUdpMultiValue* e = (*members)[i];
    // Lines that match no member's text are dropped, so an import does not add members to the
    // list.
    if (std::find(lines.begin(), lines.end(), e->GetText()) == lines.end()) continue;
    // Bits count positions from 0, while a single choice counts from 1: position 4 sets bit 4 or
    // becomes choice 5. When several lines match a single-choice cell, the last matching member
    // wins.
    if (bits && e->GetPosition() >= 0)
      bits->setBit(static_cast<std::size_t>(e->GetPosition()));
    else if (!multiple)
      selection = XVUdpSelection::Position(e->GetPosition() + 1);
  }
  SetUdpListCellStyle(members, multiple, selection);
}
