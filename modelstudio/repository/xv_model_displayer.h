#pragma once
// CModelDisplayer: the program's application callback for the repository
// layer. It restores the process model of a persistence unit and opens it,
// keeps the model's repository block in step with the unit it is bound to,
// closes the model with its windows, and picks the toggle handler of a
// change review between two versions of a unit.
#include "repository/repocore/application.h"

struct sModel;

class CModelDisplayer : public CQNAbstractAppCallback {
 public:
  CModelDisplayer(sModel* model, int display, int ownsUnit)
      : m_pModel(model), m_nDisplay(display), m_nOwnsUnit(ownsUnit) {}
  ~CModelDisplayer() override = default;

  void Connect(CQNPersistenceUnit* unit) override;
  void Disconnect(CQNPersistenceUnit* unit) override;
  void Clear(CQNPersistenceUnit* unit) override;
  void Display(CQNPersistenceUnit* unit) override;
  QNToggleCallback GetToggleCallback(CQNPersistenceUnit* first,
                                     CQNPersistenceUnit* second) override;

  sModel* GetModel() const { return m_pModel; }

 private:
  sModel* m_pModel;
  int m_nDisplay;
  int m_nOwnsUnit;
};

namespace pm::repository {
// The refusing toggle handler: shows 14156 with the information icon.
void RefuseToggleAcrossVersions(void*, void*, void*, void*);
}  // namespace pm::repository
