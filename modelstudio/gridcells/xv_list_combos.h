#pragma once
// The combo cells of the dictionary grids that pick one entry of a named
// list (the data box of a referent, external reference or data store, an
// attribute's entity, a role type's importance, a junction's type), and the
// data-box mixin that switches a data-box cell between naming something,
// an arrow or an entity through the "Reference Object Type" dialog.
#include <functional>

#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "uiresources/command_ids.h"

class CWnd;

namespace pm::gridcells {
inline constexpr CellKind kCtlDataBoxName{14267};
inline constexpr CellKind kCtlDataBoxArrow{14268};
inline constexpr CellKind kCtlDataBoxEntity{14269};
inline constexpr CellKind kCtlEntityCombo{14302};
inline constexpr CellKind kCtlImportanceCombo{14317};
inline constexpr CellKind kCtlJunctionCombo{14279};

// What the data-box cells ask of the dictionary grid that owns them: its
// dictionary kind (5 referents, 6 external references, 7 data stores) and
// the type of the dictionary view that shows it. The dictionaries hand
// their host over at start-up; until then NoDictionaryGrids answers.
class DictionaryGridHost {
 public:
  virtual ~DictionaryGridHost() = default;
  virtual int dictionaryKind(CGXGridCore* grid) = 0;
  virtual int viewType(CGXGridCore* grid) = 0;
};

// No grid is a dictionary grid: 0 for both.
class NoDictionaryGrids : public DictionaryGridHost {
 public:
  int dictionaryKind(CGXGridCore*) override { return 0; }
  int viewType(CGXGridCore*) override { return 0; }
};

// The host is not owned; null puts NoDictionaryGrids back.
void SetDictionaryGridHost(DictionaryGridHost* host);
DictionaryGridHost& CurrentDictionaryGridHost();
// The host's answers: 0 for a grid that is not a dictionary grid.
int DictionaryKindOf(CGXGridCore* grid);
int DictionaryViewTypeOf(CGXGridCore* grid);
}  // namespace pm::gridcells

class XVBaseDataBox {
 public:
  virtual void SetArrowAllowed(BOOL allowed) { m_bArrowAllowed = allowed; }
  virtual void SetEntityAllowed(BOOL allowed) { m_bEntityAllowed = allowed; }
  virtual BOOL IsArrowAllowed() const { return m_bArrowAllowed; }
  virtual BOOL IsEntityAllowed() const { return m_bEntityAllowed; }
  // Runs "Reference Object Type" for the cell kind `currentId`; on OK with
  // another kind, sends the grid's window that kind's command.
  virtual void ChooseReferenceKind(CWnd* gridWnd, int dictionaryKind,
                                   pm::gridcells::CellKind currentId);
  virtual ~XVBaseDataBox();

  // The command a cell kind sends to the grid's window (kCmdDataBoxName,
  // ...Arrow, ...Entity); the id of number 0 for a kind that is none of the three.
  static pm::uiresources::CommandId CommandOfKind(pm::gridcells::CellKind controlId);

 private:
  BOOL m_bArrowAllowed = FALSE;
  BOOL m_bEntityAllowed = FALSE;
};

// The standard combo with a second button (child 1) right of the arrow,
// which opens the reference kind dialog.
class XVCGXBaseComboBox : public XVCGXStandardComboBox, public XVBaseDataBox {
 public:
  XVCGXBaseComboBox(CGXGridCore* grid, pm::gridcells::CellKind id);
  CGXChild* DataBoxButton() const { return GetChild(1); }

  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  void OnClickedButton(CGXChild* child) override;

  static constexpr int kDataBoxButtonWidth = 15;
};

class XVCGXDataBoxArrow : public XVCGXBaseComboBox {
 public:
  XVCGXDataBoxArrow(CGXGridCore* grid,
                    pm::gridcells::CellKind id = pm::gridcells::kCtlDataBoxArrow);
  XVBaseNameListIter* GetChoiceIterator() override;
};

class XVCGXDataBoxEntity : public XVCGXBaseComboBox {
 public:
  XVCGXDataBoxEntity(CGXGridCore* grid,
                     pm::gridcells::CellKind id = pm::gridcells::kCtlDataBoxEntity);
  XVBaseNameListIter* GetChoiceIterator() override;
};

class XVCGXEntityCombo : public XVCGXStandardComboBox {
 public:
  XVCGXEntityCombo(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlEntityCombo);
  XVBaseNameListIter* GetChoiceIterator() override;
};

class XVCGXImportanceCombo : public XVCGXStandardComboBox {
 public:
  XVCGXImportanceCombo(CGXGridCore* grid,
                       pm::gridcells::CellKind id = pm::gridcells::kCtlImportanceCombo);
  XVBaseNameListIter* GetChoiceIterator() override;
};

class XVCGXJunctionCombo : public XVCGXStandardComboBox {
 public:
  XVCGXJunctionCombo(CGXGridCore* grid,
                     pm::gridcells::CellKind id = pm::gridcells::kCtlJunctionCombo);
  XVBaseNameListIter* GetChoiceIterator() override;
};
