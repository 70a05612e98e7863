#pragma once
// The repository block of a process model (held in sModel::qndata): the
// repository library and persistence unit the model belongs to. The block
// only refers to them; whoever releases them closes and drops them.
#include "procdata/core/model.h"

class CQNObject;
class CQNPersistenceUnit;

class XVQNModelBlock {
 public:
  CQNObject* GetLibrary() const { return m_pLibrary; }
  CQNPersistenceUnit* GetUnit() const { return m_pUnit; }
  void SetLibrary(CQNObject* library) { m_pLibrary = library; }
  void SetUnit(CQNPersistenceUnit* unit) { m_pUnit = unit; }

  // The model's block, or none.
  static XVQNModelBlock* Of(const sModel* model) {
    return model != nullptr ? static_cast<XVQNModelBlock*>(model->qndata) : nullptr;
  }

 private:
  CQNObject* m_pLibrary = nullptr;
  CQNPersistenceUnit* m_pUnit = nullptr;
};
