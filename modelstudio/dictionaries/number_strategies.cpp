/*
 * Runs the entity column of the attribute grid and the reference number columns. Choosing an
 * entity moves the row's name to that entity's scope through the name strategy, offers the entity
 * to the last row and restyles the exchange tick. A reference number is first proposed and then
 * replaced by the object's own, with the numbers in use held in the CUnique set. LoadEveryNumber
 * reads rows not yet loaded into that set, so proposals and edits are checked against them too.
 * MakeNumberStrategy creates the classes by name.
 */
#include "modelstudio/dictionaries/number_strategies.h"

#include <cmath>
#include <cstdlib>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace {

// The default key the four number classes give to CUnique; their calls on the set pass -1 as the
// key.
constexpr int kNumberScope = 14195;
constexpr int kKindExchange = 39;
constexpr int kKindAttributeName = 53;
constexpr BYTE kEntityInUse = 0x10;

std::string Decimal(long n) { return std::to_string(n); }

// Accepts any index, -1 included. A slot without the in-use bit counts as no entity, so a
// remembered index can go stale without harm.
bool EntityAt(const sModel* model, long index) {
  return model && model->ents && index >= 0 && index < model->entslots &&
         (model->ents[index].eflags & kEntityInUse) != 0;
}

std::string FullEntityName(sModel* model, long index) {
  if (!EntityAt(model, index)) return std::string();
  char* name = mk_FullEntityDisplayName(model, static_cast<int>(index));
  std::string out = name ? name : "";
  // The name returned is a heap string owned by the caller; freeing null does nothing.
  std::free(name);
  return out;
}

}  // namespace

// --- entity column ---

CXVEntityListStrategy::CXVEntityListStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pEntity(dynamic_cast<XVBaseAttEntityListProp*>(wrapper)) {
  m_nKind = 40;
}

// Starts a row on the entity remembered in m_nEntity, so attributes entered one after another stay
// with the same entity.
void CXVEntityListStrategy::SetupCell() {
  const sModel* model = gp_cm;
  ROWCOL row = 0, col = 0;
  if (!model || !model->ents || model->nents <= 0 || !Cell(row, col)) return;
  // Entities deleted since the index was remembered: the first live one.
  if (!EntityAt(model, m_nEntity)) {
    long first = -1;
    for (long e = 0; e < model->entslots && first < 0; ++e)
      if (EntityAt(model, e)) first = e;
    if (first < 0) return;
    m_nEntity = first;
  }
  const char* name = model->ents[m_nEntity].name;
  CGXStyle style;
  style.SetUserAttribute(pm::gridcells::kAttrListSelection, Decimal(m_nEntity))
      .SetControl(NumberOf(pm::gridcells::kCtlEntityCombo))
      .SetValue(name ? name : "");
  Apply(row, col, style);
  // Passing false marks this as a default and not the user's choice, so the tick is not forced on.
  RestyleExchangeCell(row, m_nEntity, false);
}

BOOL CXVEntityListStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pEntity || !Cell(row, col)) return FALSE;
  const int index = m_pEntity->GetEntityIndex();
  std::string name;
  m_pEntity->GetEntityDisplayName(name);
  CGXStyle style;
  style.SetValue(name).SetUserAttribute(pm::gridcells::kAttrListSelection, Decimal(index));
  Apply(row, col, style);
  // An index of -1 is written to the cell but not remembered, so new rows keep the last real
  // entity.
  if (index >= 0) m_nEntity = index;
  RestyleExchangeCell(row, index, false);
  return TRUE;
}

// Remembers the wrapper's entity without touching a cell.
void CXVEntityListStrategy::NoteLastRead() {
  if (!m_pEntity) return;
  const int index = m_pEntity->GetEntityIndex();
  if (index >= 0) m_nEntity = index;
}

BOOL CXVEntityListStrategy::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pEntity || !Cell(row, col)) return FALSE;
  const std::string selection =
      StoredStyle(row, col).GetUserAttribute(pm::gridcells::kAttrListSelection);
  // The stored value is the index in the cell's attribute, not the shown name; without one the
  // object is left as it is.
  if (selection.empty()) return FALSE;
  m_pEntity->SetEntityIndex(static_cast<int>(std::strtol(selection.c_str(), nullptr, 10)));
  return TRUE;
}

// Looks at the row asked for, whereas the cell methods work on the core's target row.
long CXVEntityListStrategy::ShownEntity(ROWCOL row) const {
  const ROWCOL col = m_pCore->FindColumnOfKind(m_nKind);
  if (col == 0) return -1;
  const std::string selection =
      StoredStyle(row, col).GetUserAttribute(pm::gridcells::kAttrListSelection);
  return selection.empty() ? -1 : std::strtol(selection.c_str(), nullptr, 10);
}

// Sets the tick by the entity's marks: an exchanged entity gives ticked and locked, one kept here
// gives clear and locked. Any other entity leaves the tick free, switched on if the user has just
// chosen the entity.
void CXVEntityListStrategy::RestyleExchangeCell(ROWCOL row, long entity, bool chosen) {
  const ROWCOL col = m_pCore->FindColumnOfKind(kKindExchange);
  if (col == 0 || row == 0) return;
  const sModel* model = m_pCore->GetModel();
  const bool known = EntityAt(model, entity);
  // The stored rule (the attribute wrapper's forced flag): an attribute of
  // an entity with the exchange mark is exchanged with it.
  const bool forced = known && model->ents[entity].generated;
  // An entity kept in this program only clears and locks the tick, chosen
  // or loaded: such an entity is not exchanged, nor are its attributes (the
  // stored rule again).
  const bool programOnly = !forced && known && pm::procdata::KeptHereOnly(model->ents[entity]);
  const CDictionaryRecord* record = m_pCore->GetRowRecord(row);
  const bool newRow = record == nullptr || record->GetState() == CDictionaryRecord::kEmpty ||
                      record->GetState() == CDictionaryRecord::kNew;
  // A loaded row with an unmarked entity keeps its own tick and style.
  if (!forced && !programOnly && !chosen && !newRow) return;
  const bool locked = forced || programOnly;
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
      .SetInterior(GXGetSysColor(locked ? GX_COLOR_BTNSHADOW : GX_COLOR_WINDOW))
      .SetEnabled(locked ? FALSE : TRUE);
  if (locked || chosen)
    style.SetValue(programOnly ? "0" : "1");
  else if (StoredStyle(row, col).GetEnabled() == FALSE)
    style.SetValue("0");  // a new row's lock lifted: the row's own default
  Apply(row, col, style);
}

// Accepts a newly chosen entity, moving the row's name from the old entity's scope to the new one.
// Without a selection, a name column or its strategy nothing can be checked, and the cell is
// refused with a message.
BOOL CXVEntityListStrategy::ValidateCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pEntity || !Cell(row, col)) return FALSE;
  const CGXStyle cell = StoredStyle(row, col);
  const std::string selection = cell.GetUserAttribute(pm::gridcells::kAttrListSelection);
  const long chosen = selection.empty() ? -1 : std::strtol(selection.c_str(), nullptr, 10);
  const ROWCOL nameCol = m_pCore->FindColumnOfKind(kKindAttributeName);
  auto* names =
      dynamic_cast<CXVSLNameStrategy*>(m_pCore->GetStrategies().GetStrategy(kKindAttributeName));
  if (chosen < 0 || nameCol < 1 || nameCol > m_pCore->GetColCount() || !names) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrMissingEntityName),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  long shown = chosen;
  const std::string name = m_pCore->GetValueRowCol(row, nameCol);
  if (!name.empty()) {
    const std::string before = cell.GetUserAttribute(pm::gridcells::kAttrPreviousSelection);
    const long previous = before.empty() ? -1 : std::strtol(before.c_str(), nullptr, 10);
    int index = 0;
    // If the entity did not change, the name found is the row's own entry and no duplicate. Moving
    // "Id" from entity 3 to 5, where "Id" exists, shows the message and puts the cell back to 3.
    if (names->LookupName(name, index, static_cast<int>(chosen)) && previous != chosen) {
      AfxMessageBox("Duplicate Attribute", MB_OK);
      // With no earlier entity to return to, the cell is refused and stays open to correction.
      if (previous < 0) return FALSE;
      CGXStyle back;
      back.SetUserAttribute(pm::gridcells::kAttrListSelection, Decimal(previous))
          .SetValue(FullEntityName(m_pCore->GetModel(), previous));
      Apply(row, col, back);
      RestyleExchangeCell(row, previous, true);
      return TRUE;
    }
    if (previous != chosen) {
      // The old entry has to go, or the entity left behind would go on refusing this name to other
      // attributes.
      if (previous >= 0) names->RemoveName(name, static_cast<int>(previous));
      names->RegisterName(name, static_cast<int>(chosen));
    }
  }
  m_nEntity = chosen;
  const ROWCOL last = m_pCore->GetRowCount();
  // The last row takes over the chosen entity as its starting value, unless it is the row being
  // edited.
  if (last > 0 && last != row) {
    CGXStyle next;
    next.SetValue(m_pCore->GetValueRowCol(row, col))
        .SetUserAttribute(pm::gridcells::kAttrListSelection, Decimal(chosen));
    m_pCore->SetStyleRange(last, col, last, col, next, gxOverride, 0);
    RestyleExchangeCell(last, chosen, false);
  }
  RestyleExchangeCell(row, shown, true);
  return TRUE;
}

// --- reference numbers ---

CXVBaseReferenceNumberStrategy::CXVBaseReferenceNumberStrategy(CDictionaryCore* core,
                                                               XVBaseWrapper* wrapper,
                                                               int defaultKey)
    : CXVBaseStrategy(core),
      CUnique(defaultKey),
      m_pNumber(dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper)) {
  m_nKind = 34;
}

int CXVBaseReferenceNumberStrategy::CompareNames(const std::string& a, const std::string& b) {
  // Empty text sorts before any number and equals other empty text. The rest compare by value, so
  // "007" equals "7" and "9" comes before "10".
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  const long x = std::strtol(a.c_str(), nullptr, 10);
  const long y = std::strtol(b.c_str(), nullptr, 10);
  return x < y ? -1 : (x > y ? 1 : 0);
}

long CXVBaseReferenceNumberStrategy::RecordIdOf(ROWCOL row) const {
  const CDictionaryRecord* record = m_pCore->GetRowRecord(row);
  return record ? record->GetId() : -1;
}

// Puts the numbers of rows whose cells are not loaded yet into the set, once per strategy. Without
// it a proposal or a typed number could repeat one held further down the grid.
void CXVBaseReferenceNumberStrategy::LoadEveryNumber() {
  // The loading flag stops a nested run while the loop is at work; the other flag makes later
  // calls return at once.
  if (m_bEveryNumberLoaded || m_bLoadingEvery || !m_pNumber) return;
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(m_pNumber);
  if (!id) return;
  m_bLoadingEvery = true;
  // Propose and Load work on the core's target cell and the wrapper's current object. The loop
  // moves both, so the caller's positions are saved here and put back at the end.
  const ROWCOL savedRow = m_pCore->m_nTargetRow, savedCol = m_pCore->m_nTargetCol;
  const int savedObject = id->GetObjectId();
  m_pCore->LockUpdate(TRUE);
  for (ROWCOL r = 1; r <= m_pCore->GetRowCount(); ++r) {
    const CDictionaryRecord* record = m_pCore->GetRowRecord(r);
    // Passes over the row the caller is working on, rows already loaded, and rows with no object
    // to read.
    if (r == savedRow || !record || record->GetCellsLoaded() || record->GetId() < 0) continue;
    // Marks the row so that SetupCell and LoadCell leave its number alone when its turn comes.
    if (!m_preloaded.insert(record->GetId()).second) continue;
    m_pCore->m_nTargetRow = r;
    if (!id->SetObjectId(static_cast<int>(record->GetId()))) continue;
    Propose();
    Load();
  }
  m_pCore->LockUpdate(FALSE);
  m_pCore->m_nTargetRow = savedRow;
  m_pCore->m_nTargetCol = savedCol;
  id->SetObjectId(savedObject);
  m_bLoadingEvery = false;
  m_bEveryNumberLoaded = true;
}

void CXVBaseReferenceNumberStrategy::Propose() {
  ROWCOL row = 0, col = 0;
  if (!m_pNumber || !Cell(row, col)) return;
  int next = 1;
  m_pNumber->FindNextFreeNumber(next);
  long n = next;
  int at = 0;
  // The free number offered may already be in the set, for instance as another row's proposal. The
  // last name plus one is used then: 5 is offered but taken, the last is "8", so 9 is proposed. An
  // empty set gives 1.
  if (n > 0 && FindName(Decimal(n), at, -1)) n = -1;
  if (n <= 0) {
    n = 1;
    const std::string last = GetLastName(-1);
    if (!last.empty()) n = static_cast<long>(std::strtol(last.c_str(), nullptr, 10) + 1.0);
  }
  if (n <= 0) return;
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlPosNumSpin))
      .SetValue(Decimal(n))
      .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "1");
  Apply(row, col, style);
  AddName(Decimal(n), -1);
}

BOOL CXVBaseReferenceNumberStrategy::Load() {
  ROWCOL row = 0, col = 0;
  if (!m_pNumber || !Cell(row, col)) return FALSE;
  int number = -1;
  m_pNumber->GetReferenceNumber(number);
  if (number <= -1) return FALSE;
  const std::string old = m_pCore->GetValueRowCol(row, col);
  const std::string fresh = Decimal(number);
  // Swaps the proposal for the object's own number: with 9 proposed and 4 stored, the set ends up
  // holding 4 and 9 is free again. Propose must therefore have run before. A negative number or a
  // refused rename leaves the proposal in the cell.
  if (!RenameName(old, fresh, -1)) return FALSE;
  return SetCellText(fresh);
}

void CXVBaseReferenceNumberStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pNumber || !Cell(row, col)) return;
  // A row loaded ahead already holds its number (or its proposal).
  if (m_preloaded.count(RecordIdOf(row)) != 0) return;
  // Has to come before Propose, so that the proposal is checked against the rows not loaded yet.
  LoadEveryNumber();
  Propose();
}

BOOL CXVBaseReferenceNumberStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pNumber || !Cell(row, col)) return FALSE;
  const long id = RecordIdOf(row);
  // A row read ahead is already right. Its mark is used up here, so a later load reads the object
  // again.
  if (m_preloaded.erase(id) != 0) return TRUE;
  return Load();
}

BOOL CXVBaseReferenceNumberStrategy::ValidateCell() {
  ROWCOL row = 0, col = 0;
  std::string typed;
  if (!Cell(row, col) || !GetCellText(typed)) return FALSE;
  // Done before the comparison, so the typed number is checked against rows the user has not
  // scrolled to.
  LoadEveryNumber();
  const std::string old = StoredStyle(row, col).GetValue();
  // Empty text reads as 0 and passes this test; the next one catches it with its own message.
  if (std::strtol(typed.c_str(), nullptr, 10) < 0) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrNegativeNumbersAllowed), MB_OK);
    return FALSE;
  }
  if (typed.empty()) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrPleaseSpecifyValidReference),
                  MB_OK);
    return FALSE;
  }
  // Compared by value, so "07" typed over "7" is accepted without touching the set.
  if (CompareNames(old, typed) == 0) return TRUE;
  if (RenameName(old, typed, -1)) return TRUE;
  AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrReferenceNumberSameValue), MB_OK);
  return FALSE;
}

BOOL CXVBaseReferenceNumberStrategy::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pNumber || !Cell(row, col)) return FALSE;
  const long n = std::strtol(m_pCore->GetValueRowCol(row, col).c_str(), nullptr, 10);
  // Empty text or text without digits reads as 0, and the object keeps its number.
  if (n <= 0) return FALSE;
  m_pNumber->SetReferenceNumber(static_cast<int>(n));
  return TRUE;
}

BOOL CXVBaseReferenceNumberStrategy::OnDeleteRow() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  // Forgets the read-ahead mark along with the number, which becomes free for other rows.
  m_preloaded.erase(RecordIdOf(row));
  return RemoveName(StoredStyle(row, col).GetValue(), -1);
}

// This class and the three after it differ only in the column kind; their behaviour is all in the
// base class.
CXVReferenceNumberStrategy::CXVReferenceNumberStrategy(CDictionaryCore* core,
                                                       XVBaseWrapper* wrapper)
    : CXVBaseReferenceNumberStrategy(core, wrapper, kNumberScope) {
  m_nKind = 34;
}
CXVDSReferenceNumberStrategy::CXVDSReferenceNumberStrategy(CDictionaryCore* core,
                                                           XVBaseWrapper* wrapper)
    : CXVBaseReferenceNumberStrategy(core, wrapper, kNumberScope) {
  m_nKind = 36;
}
CXVExtReferenceNumberStrategy::CXVExtReferenceNumberStrategy(CDictionaryCore* core,
                                                             XVBaseWrapper* wrapper)
    : CXVBaseReferenceNumberStrategy(core, wrapper, kNumberScope) {
  m_nKind = 37;
}
CXVJctReferenceNumberStrategy::CXVJctReferenceNumberStrategy(CDictionaryCore* core,
                                                             XVBaseWrapper* wrapper)
    : CXVBaseReferenceNumberStrategy(core, wrapper, kNumberScope) {
  m_nKind = 38;
}

namespace pm::dictionaries {
// Matches the class name exactly and gives null for a name it does not know, so the caller must
// test the result.
std::unique_ptr<CXVBaseStrategy> MakeNumberStrategy(const std::string& name, CDictionaryCore* core,
                                                    XVBaseWrapper* wrapper) {
  if (name == "CXVEntityListStrategy")
    return std::make_unique<CXVEntityListStrategy>(core, wrapper);
  if (name == "CXVReferenceNumberStrategy")
    return std::make_unique<CXVReferenceNumberStrategy>(core, wrapper);
  if (name == "CXVDSReferenceNumberStrategy")
    return std::make_unique<CXVDSReferenceNumberStrategy>(core, wrapper);
  if (name == "CXVExtReferenceNumberStrategy")
    return std::make_unique<CXVExtReferenceNumberStrategy>(core, wrapper);
  if (name == "CXVJctReferenceNumberStrategy")
    return std::make_unique<CXVJctReferenceNumberStrategy>(core, wrapper);
  return nullptr;
}
}  // namespace pm::dictionaries
