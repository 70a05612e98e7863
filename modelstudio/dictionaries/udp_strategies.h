#pragma once
// The columns of the UDP dictionary whose cells depend on each other: the
// data type, the keywords, the settings (long dates, decimals) and the
// list of allowed values. A change of a row's type rebuilds its settings
// and value cells for the new type.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/column_strategies.h"

class XVBaseUDPTypesProp;
class CCategoryIterator;
class CEditCtrlDataList;

class CXVUDPTypes : public CXVBaseStrategy {
 public:
  CXVUDPTypes(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseUDPTypesProp* m_pTypes;
};

class CXVUDPCategories : public CXVBaseStrategy {
 public:
  CXVUDPCategories(CDictionaryCore* core, XVBaseWrapper* wrapper);
  ~CXVUDPCategories() override;
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseUDPTypesProp* m_pTypes;
  // Read once, when the grid is built.
  std::vector<std::string> m_names;
  // One per cell set up; the cells point to them.
  std::vector<std::unique_ptr<CCategoryIterator>> m_iterators;
};

class CXVUDPSettings : public CXVBaseStrategy {
 public:
  CXVUDPSettings(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;

 private:
  XVBaseUDPTypesProp* m_pTypes;
};

class CXVUDPValue : public CXVBaseStrategy, public CXVTypeDependentCells {
 public:
  CXVUDPValue(CDictionaryCore* core, XVBaseWrapper* wrapper);
  ~CXVUDPValue() override;
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }
  BOOL RefreshTypeDependentCells() override;
  BOOL RememberTypeAndSetting() override;
  // A new empty list the strategy keeps until the grid goes.
  virtual CEditCtrlDataList* CreateListData();

  int GetRememberedType() const { return m_nType; }
  int GetRememberedSetting() const { return m_nSetting; }

 private:
  // The type, settings and value columns when the grid shows all three.
  bool TypeDependentColumns(ROWCOL& type, ROWCOL& settings, ROWCOL& value) const;
  XVBaseUDPTypesProp* m_pTypes;
  std::vector<std::unique_ptr<CEditCtrlDataList>> m_lists;
  int m_nType = 1;
  int m_nSetting = 0;
};

namespace pm::dictionaries {
// The strategy of one of the classes above by class name; null for
// another name.
std::unique_ptr<CXVBaseStrategy> MakeUdpStrategy(const std::string& className,
                                                 CDictionaryCore* core, XVBaseWrapper* wrapper);
// The sort kind of a list display code (8-19), 0 for other codes.
int SortKindOfUdpCode(int code);
}  // namespace pm::dictionaries
