#pragma once
// CQNSubjectAreaCallback: builds the subject areas of a diagram or model,
// with their members, from the rows of a subject-area query; in refresh mode
// (the work area's mode flag) it updates the subject areas already in the
// object map instead of making second copies.
#include "repoobjects_export.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repomodels/object_open.h"

class REPOOBJECTS_API CQNSubjectAreaCallback : public CKWAbstractQueryCallback {
 public:
  // The context is the work area; always 0 (no row is kept). The zero row
  // ends the rows.
  LONG Filter(DWORD rowLow, DWORD rowHigh, void* context) override;
  virtual TVRRC Query(CQNObject*, OBJECT_OPEN_WORKAREA*) { return 0; }
  int FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area);
  void EndRows(OBJECT_OPEN_WORKAREA* area);
};
