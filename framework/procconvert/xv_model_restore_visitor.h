#pragma once
// The model restore visitor fills the model-level records of every object
// it visits through the restore driver's accessors. Its visits are not
// built yet: it visits nothing, so a restore leaves the records as the
// driver allocated them.
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_base_restore.h"

class xvModelRestore;

class xvModelRestoreVisitor : public GVVisitor, public xvBaseRestore {
 public:
  explicit xvModelRestoreVisitor(xvModelRestore* restore) : m_pxRestore(restore) {}
  ~xvModelRestoreVisitor() override;
  xvModelRestore* GetRestore() const { return m_pxRestore; }

 private:
  xvModelRestore* m_pxRestore;
};
