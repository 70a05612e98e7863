#pragma once
// Column strategies: for each column kind an object that gives the cell its
// control, loads the row object's value into it, stores it back and checks
// an edit. Every operation acts on the grid core's remembered cell (the
// working row and column) and answers FALSE when there is none.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/qt/gridcontrols.h"
#include "platform/qt/gridmodel.h"

class CDictionaryCore;
class XVBaseWrapper;

class CXVBaseStrategy {
 public:
  explicit CXVBaseStrategy(CDictionaryCore* core) : m_pCore(core) {}
  virtual ~CXVBaseStrategy();
  CXVBaseStrategy(const CXVBaseStrategy&) = delete;
  CXVBaseStrategy& operator=(const CXVBaseStrategy&) = delete;

  virtual void SetupCell() = 0;
  virtual BOOL LoadCell() = 0;
  virtual BOOL StoreCell() = 0;
  virtual BOOL ValidateCell() = 0;
  virtual BOOL OnDeleteRow();
  // Gives back what OnDeleteRow gave up when a later column refused the
  // deletion. The base: nothing, TRUE.
  virtual BOOL OnRestoreRow();
  // The wrapper stands on the object read last into the grid, whose row's
  // cells may not be loaded yet, before the empty row is set up: a column
  // whose new rows start from the last value loaded takes that object's.
  // The base: nothing.
  virtual void NoteLastRead();
  virtual BOOL SetMultiLineEdit();
  virtual BOOL SetSingleLineEdit();
  virtual BOOL SetCheckBox(std::string& label);
  // The remembered cell's text: the live text of its control while it is
  // the current cell of a shown row, else its stored value.
  virtual BOOL GetCellText(std::string& text);
  // Stores the text without redrawing.
  virtual BOOL SetCellText(std::string text);
  virtual BOOL GetCellCheck(BOOL& checked);
  virtual BOOL SetCellCheck(BOOL checked);
  // The list selection kept in user attribute 14312; 0 when none.
  virtual long GetCellSelection(int unused);

  int GetKind() const { return m_nKind; }
  CDictionaryCore* GetCore() const { return m_pCore; }

 protected:
  // The remembered cell; FALSE when the core has none.
  BOOL Cell(ROWCOL& row, ROWCOL& col) const;
  // The cell's stored style as a copy (empty when it has none).
  CGXStyle StoredStyle(ROWCOL row, ROWCOL col) const;
  // Applied: overriding, redrawn at once.
  void Apply(ROWCOL row, ROWCOL col, const CGXStyle& style);

  CDictionaryCore* m_pCore;
  int m_nKind = 0;
};

namespace pm::dictionaries {
// Makes the strategy of a class that another part of the program builds
// (the text, status, flag, entity, reference-number, UDP definition and
// role columns), by the class's name; the made strategy stores its class's
// own kind.
using StrategyMaker =
    std::function<std::unique_ptr<CXVBaseStrategy>(CDictionaryCore* core, XVBaseWrapper* wrapper)>;
void SetStrategyMaker(const std::string& className, StrategyMaker maker);
void ResetStrategyMakers();

// The strategy class of a column kind; empty for a kind that has none.
std::string StrategyClassOf(int kind);
}  // namespace pm::dictionaries

// The UDP value column's type-dependent cells, which the core refreshes
// when a cell control reports a change (the UDP type drop-down, the spin
// edit).
class CXVTypeDependentCells {
 public:
  virtual ~CXVTypeDependentCells();
  virtual BOOL RefreshTypeDependentCells() = 0;
  virtual BOOL RememberTypeAndSetting() = 0;
};

class CXVStrategyContainer {
 public:
  CXVStrategyContainer();
  virtual ~CXVStrategyContainer();
  CXVStrategyContainer(const CXVStrategyContainer&) = delete;
  CXVStrategyContainer& operator=(const CXVStrategyContainer&) = delete;

  void Create(CDictionaryCore* core, XVBaseWrapper* wrapper);
  // Null for a kind without strategy; the lookup enters the kind.
  CXVBaseStrategy* GetStrategy(int kind);

 private:
  std::map<int, std::unique_ptr<CXVBaseStrategy>> m_strategies;
};
