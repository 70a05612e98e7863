/*
 * Moves text, status, junction type and a flag between dictionary cells and the object behind the
 * grid's wrapper. Each strategy asks the wrapper for one property interface when it is
 * constructed; without it, the cell methods do nothing or return FALSE. SetupCell gives a cell its
 * control and a new row's default, LoadCell puts the object's value over that, ValidateCell judges
 * the entry and StoreCell writes it back. The interface pointers are borrowed, so the wrapper must
 * outlive its strategies.
 */
#include "modelstudio/dictionaries/text_strategies.h"

#include "modelstudio/dictionaries/core/dictionary_records.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/number_strategies.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace pm::dictionaries {
namespace {
constexpr int kKindAttributeEntity = 40;         // the attribute dictionary's "Entity" column
constexpr const char* kFirstStatus = "WORKING";  // string 14173, a new row's status

// Null comes back both for a null wrapper and for one without the interface, so callers need a
// single test.
template <class Interface>
Interface* As(XVBaseWrapper* wrapper) {
  return dynamic_cast<Interface*>(wrapper);
}

// The getter and setter of one text of an interface (null interface: none).
template <class Interface>
TextColumnStrategy::Getter Get(Interface* p, void (Interface::*get)(std::string&)) {
  // The pointer is captured as it is and not tested on the call, so a getter may be made only from
  // an interface that exists.
  return [p, get](std::string& text) { (p->*get)(text); };
}
template <class Interface>
TextColumnStrategy::Setter Set(Interface* p, BOOL (Interface::*set)(std::string)) {
  return [p, set](std::string text) { return (p->*set)(std::move(text)); };
}
}  // namespace

// The bound flag must agree with the two functions: unbound strategies carry empty ones, and
// calling an empty std::function throws. The methods therefore test the flag before they use
// either.
TextColumnStrategy::TextColumnStrategy(CDictionaryCore* core, int kind, bool multiLine, bool bound,
                                       Getter get, Setter set)
    : CXVBaseStrategy(core),
      m_bMultiLine(multiLine),
      m_bBound(bound),
      m_get(std::move(get)),
      m_set(std::move(set)) {
  // The kind is a member of the base class, so it is assigned here and cannot stand in the
  // initializer list.
  m_nKind = kind;
}

void TextColumnStrategy::SetupCell() {
  if (!m_bBound) return;
  if (m_bMultiLine) {
    SetMultiLineEdit();
  } else {
    SetSingleLineEdit();
  }
}

BOOL TextColumnStrategy::LoadCell() {
  if (!m_bBound) return FALSE;
  std::string text;
  m_get(text);
  return SetCellText(text);
}

// TRUE says that the cell's text was read and handed to the setter; the setter's own result is not
// passed on.
BOOL TextColumnStrategy::StoreCell() {
  std::string text;
  if (!m_bBound || !GetCellText(text)) return FALSE;
  m_set(text);
  return TRUE;
}

// A bound text column accepts any entry, an empty one included; only a missing interface fails.
BOOL TextColumnStrategy::ValidateCell() { return m_bBound ? TRUE : FALSE; }

// Names are compared exactly, case included, and an unknown name gives null, which the caller has
// to expect. The caller owns the strategy returned. A further strategy class needs its own line
// here before it can be made by name.
std::unique_ptr<CXVBaseStrategy> MakeTextStrategy(const std::string& name, CDictionaryCore* core,
                                                  XVBaseWrapper* wrapper) {
  if (name == "CXVFactsStrategy") return std::make_unique<CXVFactsStrategy>(core, wrapper);
  if (name == "CXVObjectStrategy") return std::make_unique<CXVObjectStrategy>(core, wrapper);
  if (name == "CXVDescriptionStrategy")
    return std::make_unique<CXVDescriptionStrategy>(core, wrapper);
  if (name == "CXVConstraintsStrategy")
    return std::make_unique<CXVConstraintsStrategy>(core, wrapper);
  if (name == "CXVDefinitionStrategy")
    return std::make_unique<CXVDefinitionStrategy>(core, wrapper);
  if (name == "CXVNoteStrategy") return std::make_unique<CXVNoteStrategy>(core, wrapper);
  if (name == "CXVSourceStrategy") return std::make_unique<CXVSourceStrategy>(core, wrapper);
  if (name == "CXVAuthorStrategy") return std::make_unique<CXVAuthorStrategy>(core, wrapper);
  if (name == "CXVStatusStrategy") return std::make_unique<CXVStatusStrategy>(core, wrapper);
  if (name == "CXVJunctionStrategy") return std::make_unique<CXVJunctionStrategy>(core, wrapper);
  if (name == "CXVArdelOnlyFlagStrategy")
    return std::make_unique<CXVArdelOnlyFlagStrategy>(core, wrapper);
  return nullptr;
}
}  // namespace pm::dictionaries

using pm::dictionaries::As;
using pm::dictionaries::Get;
using pm::dictionaries::Set;
using pm::dictionaries::TextColumnStrategy;

// The unit-of-work texts, the definition, note, source and author. An
// interface the wrapper lacks leaves the getter and setter unbound.
#define PM_TEXT_STRATEGY(Class, kind, multi, Interface, getter, setter)              \
  Class::Class(CDictionaryCore* core, XVBaseWrapper* wrapper)                        \
      : TextColumnStrategy(                                                          \
            core, kind, multi, As<Interface>(wrapper) != nullptr,                    \
            As<Interface>(wrapper) ? Get(As<Interface>(wrapper), &Interface::getter) \
                                   : TextColumnStrategy::Getter(),                   \
            As<Interface>(wrapper) ? Set(As<Interface>(wrapper), &Interface::setter) \
                                   : TextColumnStrategy::Setter()) {}

// The arguments are the class, its column kind, whether the edit is multi-line, the interface and
// its getter and setter. The first four share XVBaseUOWProp, so a wrapper without it leaves all
// four unbound together. Author alone gets a single-line edit.
PM_TEXT_STRATEGY(CXVFactsStrategy, 27, true, XVBaseUOWProp, GetFacts, SetFacts)
PM_TEXT_STRATEGY(CXVObjectStrategy, 26, true, XVBaseUOWProp, GetObjects, SetObjects)
PM_TEXT_STRATEGY(CXVDescriptionStrategy, 28, true, XVBaseUOWProp, GetDescription, SetDescription)
PM_TEXT_STRATEGY(CXVConstraintsStrategy, 29, true, XVBaseUOWProp, GetConstraints, SetConstraints)
PM_TEXT_STRATEGY(CXVDefinitionStrategy, 23, true, XVBaseDefinitionProp, GetDefinition,
                 SetDefinition)
PM_TEXT_STRATEGY(CXVNoteStrategy, 31, true, XVBaseNoteProp, GetNote, SetNote)
PM_TEXT_STRATEGY(CXVSourceStrategy, 25, true, XVBaseSourceProp, GetSource, SetSource)
PM_TEXT_STRATEGY(CXVAuthorStrategy, 24, false, XVBaseAuthorProp, GetAuthor, SetAuthor)
#undef PM_TEXT_STRATEGY

// --- status ---

CXVStatusStrategy::CXVStatusStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pStatus(As<XVBaseStatusProp>(wrapper)) {
  m_nKind = 30;
}

// Starts from the stored style so that the cell's other settings survive, then adds the combo and
// the default status. That default is what a row shows when LoadCell returns FALSE.
void CXVStatusStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pStatus || !Cell(row, col)) return;
  CGXStyle style = StoredStyle(row, col);
  style.SetControl(NumberOf(pm::gridcells::kCtlStatusCombo))
      .SetValue(std::string(pm::dictionaries::kFirstStatus));
  Apply(row, col, style);
}

BOOL CXVStatusStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pStatus || !Cell(row, col)) return FALSE;
  m_pStatus->GetStatusKind();
  // Only 0 to 4 are loaded; a code of 5 or more is turned away just as -1 is.
  const int code = m_pStatus->GetStatusIndex();
  // The unknown status (-1) keeps the value the set-up gave.
  if (code < 0 || code > 4) return FALSE;
  std::string text;
  m_pStatus->GetStatusText(text);
  // This style carries the text alone; the combo control was chosen in SetupCell.
  CGXStyle style;
  style.SetValue(text);
  Apply(row, col, style);
  return TRUE;
}

// The typed text is turned into a status code, and both go to the property. Unlike the plain text
// columns, this returns the property's own answer.
BOOL CXVStatusStrategy::StoreCell() {
  std::string text;
  if (!m_pStatus || !GetCellText(text)) return FALSE;
  CStatusString status;
  status.SetFromText(text);
  const long code = status.GetCode();
  // Codes 4 and -1 are stored with mode 2, the rest with mode 1: code 2 gives mode 1, code 4 gives
  // mode 2. The text is passed in either mode.
  const int mode = code == 4 || code == -1 ? 2 : 1;
  return m_pStatus->SetStatus(mode, static_cast<int>(code), text);
}

// A missing interface fails silently, while an empty or unreadable cell also brings up a message
// asking for the status.
BOOL CXVStatusStrategy::ValidateCell() {
  if (!m_pStatus) return FALSE;
  std::string text;
  if (GetCellText(text) && !text.empty()) return TRUE;
  AfxMessageBox(LoadMsgStr(pm::uiresources::kStrPleaseEnterStatusDescription), MB_OK);
  return FALSE;
}

// --- junction type ---

CXVJunctionStrategy::CXVJunctionStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pJunction(As<XVBaseJunctionTypeProp>(wrapper)) {
  m_nKind = 33;
}

// The selection is kept as a number in text form in a user attribute, not as the cell's value.
// LoadCell writes the same attribute, so a loaded type replaces this default.
void CXVJunctionStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pJunction || !Cell(row, col)) return;
  CGXStyle style = StoredStyle(row, col);
  style.SetControl(NumberOf(pm::gridcells::kCtlJunctionCombo))
      .SetUserAttribute(pm::gridcells::kAttrListSelection, "5");
  Apply(row, col, style);
}

BOOL CXVJunctionStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pJunction || !Cell(row, col)) return FALSE;
  // Starting at -1 means that a getter which sets nothing counts as no type. Type 0 is valid and
  // is stored as "0".
  int type = -1;
  m_pJunction->GetJunctionType(type);
  // A type of no kind keeps the set-up's selection 5.
  if (type < 0) return FALSE;
  CGXStyle style;
  style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(type));
  Apply(row, col, style);
  return TRUE;
}

// Stores the number of the selected line, not the text shown.
BOOL CXVJunctionStrategy::StoreCell() {
  if (!m_pJunction) return FALSE;
  m_pJunction->SetJunctionType(static_cast<int>(GetCellSelection(0)));
  return TRUE;
}

// Checks the shown text although StoreCell uses the selection; an empty cell fails without a
// message.
BOOL CXVJunctionStrategy::ValidateCell() {
  std::string text;
  return m_pJunction && GetCellText(text) && !text.empty() ? TRUE : FALSE;
}

// --- exchange flag ---

CXVArdelOnlyFlagStrategy::CXVArdelOnlyFlagStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pFlag(As<XVBaseTorFFlagProp>(wrapper)) {
  m_nKind = 39;
}

void CXVArdelOnlyFlagStrategy::SetupCell() {
  if (!m_pFlag) return;
  std::string label = m_pFlag->GetLabel();
  SetCheckBox(label);
  // A new row is an object of this program, not exchanged; in the
  // attribute dictionary, unless its entity is ticked for the exchange.
  SetCellCheck(FALSE);
  ROWCOL row = 0, col = 0;
  // The cast gives null when there is no strategy of that kind or it is of another class, and the
  // box then stays unticked. The restyling comes after SetCellCheck so that the entity can still
  // change the tick just cleared.
  auto* entity = dynamic_cast<CXVEntityListStrategy*>(
      m_pCore->GetStrategies().GetStrategy(pm::dictionaries::kKindAttributeEntity));
  if (entity && Cell(row, col)) entity->RestyleExchangeCell(row, entity->ShownEntity(row), false);
}

BOOL CXVArdelOnlyFlagStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pFlag || !Cell(row, col)) return FALSE;
  BOOL flag = m_pFlag->GetFlag();
  if (m_pFlag->IsFlagForced()) {
    // An attribute of an entity kept in this program only: grey, disabled.
    flag = TRUE;
    // Built on the stored style so that settings not named here are kept. It is applied before the
    // tick is written at the end.
    CGXStyle style = StoredStyle(row, col);
    style.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
        .SetInterior(GXGetSysColor(GX_COLOR_BTNSHADOW))
        .SetEnabled(FALSE);
    Apply(row, col, style);
  }
  // The box under "Exchange with Tevro" is ticked for an object that takes
  // part in the exchange: the record's exchange mark.
  return SetCellCheck(flag);
}

// If the check state cannot be read, the flag is left untouched and FALSE is returned.
BOOL CXVArdelOnlyFlagStrategy::StoreCell() {
  BOOL checked = FALSE;
  if (!m_pFlag || !GetCellCheck(checked)) return FALSE;
  m_pFlag->SetFlag(checked);
  return TRUE;
}

// Ticked and unticked are both valid, so only the interface matters.
BOOL CXVArdelOnlyFlagStrategy::ValidateCell() { return m_pFlag ? TRUE : FALSE; }
