#pragma once
// Copying an object tree and collecting its ids: visitors run by a visitor
// agent over a depth-first walker (an object before its ownees, the ownees
// of one owner from last to first). The cloner maps each source id to its
// clone in a translation id space, by which the clones' references to
// objects of the tree are led to the copies afterwards.
#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"

// Clones take fresh ids and fire no creation semantics.
class COREMETA_API GVTreeClonerFactoryContext : public GVFactoryContext {
 public:
  KWTBoolean SemanticsNeeded() const override;
  std::int32_t RequestId() override;
};

class COREMETA_API GVTreeClonerVisitor : public GVVisitor {
 public:
  explicit GVTreeClonerVisitor(GVIdSpace& translation) : m_pxTranslation(&translation) {}
  // One clone of the source under its owner's clone (none for the root),
  // with the source's values and flags and its id as clone id (582).
  void Visit(GVObject* source) override;
  GVObject* GetRootClone() const { return m_pxRoot; }
  const KWTSList<GVObject*>& GetClones() const { return m_xClones; }

 private:
  GVIdSpace* m_pxTranslation;
  GVTreeClonerFactoryContext m_xContext;
  GVObject* m_pxRoot = nullptr;
  KWTSList<GVObject*> m_xClones;
};

class COREMETA_API GVTreeVisitor : public GVVisitor {
 public:
  explicit GVTreeVisitor(KWTHSetT<long>& ids) : m_pxIds(&ids) {}
  void Visit(GVObject* object) override;

 private:
  KWTHSetT<long>* m_pxIds;
};
