#pragma once
// The row source of a dictionary grid: a name list whose tags are object
// ids, and the one row wrapper that every step positions on the current
// entry's object (through its object-id interface).
#include "modelstudio/propframework/core/name_lists.h"

class XVBaseWrapper;

class XVWrapperDictionaryIter : public XVListDictionaryIter {
 public:
  // Neither the list nor the wrapper is owned.
  XVWrapperDictionaryIter(sModel* model, XVBaseNameListIter* names, XVBaseWrapper* wrapper);

  // Positions the wrapper on the object of the list's current tag; 0 when
  // the wrapper refuses it.
  int LoadCurrent() override;
  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }
  sModel* GetModel() const { return m_pModel; }

 private:
  XVBaseWrapper* m_pWrapper;
};
