#pragma once
// The small classes through which the bridge and its host cooperate:
// - CGVBaseNameVisitor, the base of the host's name visitor, which composes
//   the display name of a framework object for update scripts;
// - CGVNameVisitorFactory, the host's maker of name visitors, owned by the
//   class factory once registered;
// - CGVBaseRefPropogateVisitor, the base of the visitors that hand the
//   wrappers of the objects a reference property refers to, one by one, to
//   their subclass;
// - CGVPartialUpdateCallback, the host's callback after a partial update.
#include <cstdint>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "repobridge_export.h"

class CQNObject;

class REPOBRIDGE_API CGVBaseNameVisitor : public virtual GVVisitor {
 public:
  CGVBaseNameVisitor() = default;
  CGVBaseNameVisitor(const CGVBaseNameVisitor&) = default;
  CGVBaseNameVisitor& operator=(const CGVBaseNameVisitor&) = default;
  ~CGVBaseNameVisitor() override;

  // The object's Name becomes the name; an object without one leaves the
  // name of an earlier visit.
  void Visit(GVObject* object) override;
  KWTString GetName() const { return m_xName; }

  // Read a property of the code through the semantic accessor; false (or
  // null) for a null object or a property without value, the value left.
  KWTBoolean GetStringProp(GVObject* object, std::int16_t code, KWTString& value) const;
  KWTBoolean GetLongProp(GVObject* object, std::int16_t code, long& value) const;
  GVObject* GetRefProp(GVObject* object, std::int16_t code) const;

 protected:
  KWTString m_xName;
};

class REPOBRIDGE_API CGVNameVisitorFactory {
 public:
  CGVNameVisitorFactory() = default;
  CGVNameVisitorFactory(const CGVNameVisitorFactory&) = default;
  CGVNameVisitorFactory& operator=(const CGVNameVisitorFactory&) { return *this; }

  // A new visitor; the caller deletes it.
  virtual CGVBaseNameVisitor* CreateNameVisitor() = 0;
  virtual ~CGVNameVisitorFactory();
};

class REPOBRIDGE_API CGVBaseRefPropogateVisitor : public GVRefVisitor {
 public:
  CGVBaseRefPropogateVisitor() = default;
  CGVBaseRefPropogateVisitor(const CGVBaseRefPropogateVisitor&) = default;
  CGVBaseRefPropogateVisitor& operator=(const CGVBaseRefPropogateVisitor&) = default;
  ~CGVBaseRefPropogateVisitor() override;

  // A reference list: its wrapped targets in list order, numbered from 0,
  // while the last answer was not 0 (targets without wrapper are skipped).
  void VisitType(GVVRef* reference) override;
  // A single reference: its target's wrapper at position 0, whatever the
  // last answer was.
  void VisitType(GVSRef* reference) override;
  // The wrapper is always a CGVBaseObject; non-zero to go on.
  virtual int VisitReferencedObject(CQNObject* wrapper, int position) = 0;

 protected:
  int m_nGoOn = 1;
};

class REPOBRIDGE_API CGVPartialUpdateCallback {
 public:
  CGVPartialUpdateCallback() = default;
  CGVPartialUpdateCallback(const CGVPartialUpdateCallback&) = default;
  CGVPartialUpdateCallback& operator=(const CGVPartialUpdateCallback&) { return *this; }

  // The unit's model and the objects the partial update re-created by
  // cloning; the unit empties the list after the call.
  virtual void OnPartialUpdate(GVObject* model, KWTSList<GVObject*>& objects) = 0;

 protected:
  // Not virtual: callbacks are never deleted through this base.
  ~CGVPartialUpdateCallback() = default;
};
