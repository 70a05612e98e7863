/*
 * Builds one strategy object per dictionary column kind and supplies the cell operations those
 * strategies share. The container walks a fixed table of kinds, and each entry's class name
 * selects the code that constructs it. A finished strategy works on the row and column the core
 * has saved as current; the shared operations ask for that cell first and fail without touching
 * the grid when there is none. Replacement makers live in one process-wide registry that is
 * consulted only during construction, so they must be set before the container is filled.
 */
#include "modelstudio/dictionaries/column_strategies.h"

#include <cstdlib>
#include <utility>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/dictionaries/number_strategies.h"
#include "modelstudio/dictionaries/role_strategies.h"
#include "modelstudio/dictionaries/text_strategies.h"
#include "modelstudio/dictionaries/udp_strategies.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_command_cells.h"

namespace pm::dictionaries {
namespace {

// The map is created on first use, so a maker can be registered even while other static objects
// are still being initialised.
std::map<std::string, StrategyMaker>& Makers() {
  static std::map<std::string, StrategyMaker> makers;
  return makers;
}

struct KindClass {
  int kind;
  const char* className;
  int defaultKey;  // name strategies only
};

// Which strategy class serves which column kind; kinds 35 and 42 have none.
constexpr KindClass kStrategyTable[] = {
    {13, "CXVResourceStrategy", 0},
    {20, "CXVSLNameStrategy", 14314},
    {21, "CXVMLNameStrategy", 14247},
    {22, "CXVDataBoxNameStrategy", 14267},
    {23, "CXVDefinitionStrategy", 0},
    {24, "CXVAuthorStrategy", 0},
    {25, "CXVSourceStrategy", 0},
    {26, "CXVObjectStrategy", 0},
    {27, "CXVFactsStrategy", 0},
    {28, "CXVDescriptionStrategy", 0},
    {29, "CXVConstraintsStrategy", 0},
    {30, "CXVStatusStrategy", 0},
    {31, "CXVNoteStrategy", 0},
    {32, "CXVUDPTypes", 0},
    {33, "CXVJunctionStrategy", 0},
    {34, "CXVReferenceNumberStrategy", 0},
    {36, "CXVDSReferenceNumberStrategy", 0},
    {37, "CXVExtReferenceNumberStrategy", 0},
    {38, "CXVJctReferenceNumberStrategy", 0},
    {39, "CXVArdelOnlyFlagStrategy", 0},
    {40, "CXVEntityListStrategy", 0},
    {41, "CXVBitmapStrategy", 0},
    {43, "CXVImportanceStrategy", 0},
    {44, "CXVShapeStrategy", 0},
    {45, "CXVReferenceNumberStrategy", 0},
    {46, "CXVUDPValue", 0},
    {47, "CXVUDPSettings", 0},
    {48, "CXVUDPCategories", 0},
    {49, "CXVRoleTypeStrategy", 0},
    {50, "CXVResourceStrategy", 0},
    {51, "CXVReferenceNumberStrategy", 0},
    {52, "CXVRRGAssociationStrategy", 0},
    {53, "CXVSLNonUniqueNameStrategy", 14314},
    {54, "CXVCaseSLNameStrategy", 14247},
};

// The five name classes are tested before the registry, so a maker registered under one of their
// names is not consulted. They come first because they alone need the entry's defaultKey.
std::unique_ptr<CXVBaseStrategy> MakeStrategy(const KindClass& entry, CDictionaryCore* core,
                                              XVBaseWrapper* wrapper) {
  const std::string name = entry.className;
  if (name == "CXVSLNameStrategy")
    return std::make_unique<CXVSLNameStrategy>(core, wrapper, entry.defaultKey);
  if (name == "CXVMLNameStrategy")
    return std::make_unique<CXVMLNameStrategy>(core, wrapper, entry.defaultKey);
  if (name == "CXVDataBoxNameStrategy")
    return std::make_unique<CXVDataBoxNameStrategy>(core, wrapper, entry.defaultKey);
  if (name == "CXVSLNonUniqueNameStrategy")
    return std::make_unique<CXVSLNonUniqueNameStrategy>(core, wrapper, entry.defaultKey);
  if (name == "CXVCaseSLNameStrategy")
    return std::make_unique<CXVCaseSLNameStrategy>(core, wrapper, entry.defaultKey);
  // A maker set for the class replaces the built one (tests).
  const auto it = Makers().find(name);
  // An empty maker stored under the name counts as none, and the built-in families are tried
  // instead.
  if (it != Makers().end() && it->second) return it->second(core, wrapper);
  if (auto made = MakeNumberStrategy(name, core, wrapper)) return made;
  if (auto made = MakeUdpStrategy(name, core, wrapper)) return made;
  // A class name does not always identify a kind: CXVResourceStrategy serves both 13 and 50. Of
  // these family makers, only this one is also told the kind.
  if (auto made = MakeRoleStrategy(name, entry.kind, core, wrapper)) return made;
  return MakeTextStrategy(name, core, wrapper);
}

}  // namespace

// A second call for the same class replaces the first maker. Strategies that already exist keep
// running unchanged.
void SetStrategyMaker(const std::string& className, StrategyMaker maker) {
  Makers()[className] = std::move(maker);
}

void ResetStrategyMakers() { Makers().clear(); }

// A kind without a table entry, such as 35 or 42, gives an empty string.
std::string StrategyClassOf(int kind) {
  for (const KindClass& e : kStrategyTable)
    if (e.kind == kind) return e.className;
  return std::string();
}

}  // namespace pm::dictionaries

// --- CXVBaseStrategy ---

CXVBaseStrategy::~CXVBaseStrategy() = default;

BOOL CXVBaseStrategy::OnDeleteRow() { return TRUE; }
BOOL CXVBaseStrategy::OnRestoreRow() { return TRUE; }
void CXVBaseStrategy::NoteLastRead() {}
CXVTypeDependentCells::~CXVTypeDependentCells() = default;

// Use row and col only after TRUE: the checks stop at the first failure, so the row may already be
// filled in when the column is missing. A null core also gives FALSE.
BOOL CXVBaseStrategy::Cell(ROWCOL& row, ROWCOL& col) const {
  return m_pCore && m_pCore->GetSavedCurrentRow(row) && m_pCore->GetSavedCurrentCol(col) ? TRUE
                                                                                         : FALSE;
}

// Returns a copy, so callers can change it freely and the grid sees nothing until Apply. A cell
// with no style of its own yields a default one.
CGXStyle CXVBaseStrategy::StoredStyle(ROWCOL row, ROWCOL col) const {
  const CGXStyle* own = m_pCore->GetStoredStyle(row, col);
  return own ? *own : CGXStyle();
}

void CXVBaseStrategy::Apply(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  m_pCore->SetStyleRange(row, col, row, col, style, gxOverride, GX_UPDATENOW);
}

// Starting from the stored style keeps the cell's value and other attributes while the control and
// layout settings change.
BOOL CXVBaseStrategy::SetMultiLineEdit() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXStyle style = StoredStyle(row, col);
  style.SetControl(NumberOf(pm::gridcells::kCtlScrollingText))
      .SetAutoSize(TRUE)
      .SetAllowEnter(TRUE)
      .SetWrapText(TRUE)
      .SetVerticalAlignment(gxAlignTop)
      .SetVerticalScrollBar(TRUE);
  Apply(row, col, style);
  return TRUE;
}

BOOL CXVBaseStrategy::SetSingleLineEdit() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXStyle style = StoredStyle(row, col);
  style.SetControl(NumberOf(pm::gridcells::kCtlEdit))
      .SetAutoSize(FALSE)
      .SetAllowEnter(FALSE)
      .SetWrapText(TRUE);
  Apply(row, col, style);
  return TRUE;
}

BOOL CXVBaseStrategy::SetCheckBox(std::string& label) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXStyle style = StoredStyle(row, col);
  // The kit keeps a check box's label in its choice list attribute.
  style.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
      .SetUserAttribute(GX_IDS_UA_CHOICELIST, label)
      .SetVerticalAlignment(gxAlignVCenter);
  Apply(row, col, style);
  return TRUE;
}

// While the cell is being edited, its control may hold typed text that the grid has not stored
// yet, so that text takes precedence. For another cell, a hidden row or a missing control, the
// stored value is used.
BOOL CXVBaseStrategy::GetCellText(std::string& text) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  ROWCOL curRow = 0, curCol = 0;
  CGXControl* control = m_pCore->GetCurrentCellControl();
  if (m_pCore->GetCurrentCell(&curRow, &curCol) && curRow == row && curCol == col &&
      !m_pCore->IsRowHidden(row) && control) {
    text = control->GetCurrentText();
  } else {
    text = m_pCore->GetValueRowCol(row, col);
  }
  return TRUE;
}

BOOL CXVBaseStrategy::SetCellText(std::string text) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  // A fresh style carrying only the value is enough here: gxOverride changes just the attributes
  // that are set, so the cell's control and formatting survive.
  CGXStyle style;
  style.SetValue(text);
  m_pCore->SetStyleRange(row, col, row, col, style, gxOverride, 0);
  return TRUE;
}

// The result is cleared first, so it is FALSE on failure and for an empty cell. Otherwise the
// leading number decides: "1" and "2" give TRUE, "0" and "abc" give FALSE.
BOOL CXVBaseStrategy::GetCellCheck(BOOL& checked) {
  checked = FALSE;
  std::string text;
  if (!GetCellText(text)) return FALSE;
  if (!text.empty()) checked = std::strtol(text.c_str(), nullptr, 10) != 0 ? TRUE : FALSE;
  return TRUE;
}

BOOL CXVBaseStrategy::SetCellCheck(BOOL checked) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXStyle style;
  style.SetValue(checked ? "1" : "0");
  Apply(row, col, style);
  return TRUE;
}

// Zero is returned when there is no cell, when the attribute is empty and when the stored
// selection is 0, so a caller cannot tell these apart. The int argument is ignored.
long CXVBaseStrategy::GetCellSelection(int) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return 0;
  const std::string selection =
      StoredStyle(row, col).GetUserAttribute(pm::gridcells::kAttrListSelection);
  return selection.empty() ? 0 : std::strtol(selection.c_str(), nullptr, 10);
}

// --- CXVStrategyContainer ---

CXVStrategyContainer::CXVStrategyContainer() = default;
CXVStrategyContainer::~CXVStrategyContainer() = default;

// Calling this again replaces every strategy in the table and destroys the old ones, so pointers
// obtained from GetStrategy before then become invalid.
void CXVStrategyContainer::Create(CDictionaryCore* core, XVBaseWrapper* wrapper) {
  for (const auto& entry : pm::dictionaries::kStrategyTable)
    m_strategies[entry.kind] = pm::dictionaries::MakeStrategy(entry, core, wrapper);
}

// The container keeps ownership of the strategy. Callers must check for null, which is the answer
// for a kind that has none.
CXVBaseStrategy* CXVStrategyContainer::GetStrategy(int kind) { return m_strategies[kind].get(); }
