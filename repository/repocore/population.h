#pragma once
// What the populations of a new repository and of a model's first save
// share.
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNServerProc;

namespace pm::repocore {

// On SQLite and PostgreSQL (kinds 200 and 201) a population that runs
// outside a transaction of its caller gets one of its own, so that a
// failure leaves nothing of it written (the bulk copy's batch commits are
// held back inside it). End commits for code 0 (answering 2 when the commit
// fails) and rolls back otherwise, answering the code; the destructor rolls
// back what End did not end. Elsewhere, or inside a caller's transaction,
// it does nothing.
class REPOOBJECTS_API PopulationTransaction {
 public:
  PopulationTransaction();
  ~PopulationTransaction();
  PopulationTransaction(const PopulationTransaction&) = delete;
  PopulationTransaction& operator=(const PopulationTransaction&) = delete;
  TVRRC End(TVRRC rc);
  bool IsOwn() const { return m_pProc != nullptr; }

 private:
  CQNServerProc* m_pProc = nullptr;
};

}  // namespace pm::repocore
