#pragma once
// The visitors of reference properties. Each is made on its caller's
// stack for one visit:
// - the propagating ones hand each target's wrapper to the repository
//   layer's update machinery: create and delete ordering in an update
//   script, the links of a property update with its targets' updates
//   (and the wait of a property update for the creates of its targets),
//   and the undoing of cancelled deletes;
// - the setting ones point a reference at one target (a list gets it
//   appended), raw while a stored model is read back, else as an edit;
// - the comparing one decides whether two objects' reference properties
//   point to the same objects; the copying one copies a reference property
//   to an object's image in another persistence unit.
// The comparing and copying visitors report in `visited` whether they met
// a reference property at all.
#include <cstdint>
#include <vector>

#include "framework/coremeta/gv_ref_visitor.h"
#include "repobridge_export.h"
#include "repository/repobridge/gv_visitor_bases.h"

class CGVBaseObject;
class CGVClassFactory;
class CQNObject;
class CQNPropUpdate;
class CQNUpdate;
class CQNUpdateScript;

// The target's create becomes a parent of the visitor's update.
class REPOBRIDGE_API CGVCreateLinkVisitor : public CGVBaseRefPropogateVisitor {
 public:
  CGVCreateLinkVisitor(CQNUpdate* update, CQNUpdateScript* script, CGVBaseObject* object)
      : m_pxUpdate(update), m_pxScript(script), m_pxObject(object) {}
  ~CGVCreateLinkVisitor() override;
  int VisitReferencedObject(CQNObject* wrapper, int position) override;

 private:
  CQNUpdate* m_pxUpdate;
  CQNUpdateScript* m_pxScript;
  CGVBaseObject* m_pxObject;
};

// The visitor's update becomes a parent of the target's delete.
class REPOBRIDGE_API CGVDeleteLinkVisitor : public CGVBaseRefPropogateVisitor {
 public:
  CGVDeleteLinkVisitor(CQNUpdate* update, CQNUpdateScript* script, CGVBaseObject* object)
      : m_pxUpdate(update), m_pxScript(script), m_pxObject(object) {}
  ~CGVDeleteLinkVisitor() override;
  int VisitReferencedObject(CQNObject* wrapper, int position) override;

 private:
  CQNUpdate* m_pxUpdate;
  CQNUpdateScript* m_pxScript;
  CGVBaseObject* m_pxObject;
};

// Each target, with its position, to CQNPropUpdate::LinkRefUpdate.
class REPOBRIDGE_API CGVPropUpdateVisitor : public CGVBaseRefPropogateVisitor {
 public:
  CGVPropUpdateVisitor(CQNPropUpdate* update, CGVBaseObject* owner, unsigned short propertyId)
      : m_pxUpdate(update), m_pxOwner(owner), m_nPropertyId(propertyId) {}
  ~CGVPropUpdateVisitor() override;
  int VisitReferencedObject(CQNObject* wrapper, int position) override;

 private:
  CQNPropUpdate* m_pxUpdate;
  CGVBaseObject* m_pxOwner;
  unsigned short m_nPropertyId;
};

// Each target to CQNPropUpdate::RemoveCancelledDeletes.
class REPOBRIDGE_API CGVRemoveDeleteVisitor : public CGVBaseRefPropogateVisitor {
 public:
  CGVRemoveDeleteVisitor(CQNPropUpdate* update, CGVBaseObject* owner)
      : m_pxUpdate(update), m_pxOwner(owner) {}
  ~CGVRemoveDeleteVisitor() override;
  int VisitReferencedObject(CQNObject* wrapper, int position) override;

 private:
  CQNPropUpdate* m_pxUpdate;
  CGVBaseObject* m_pxOwner;
};

// A property update that sets a reference to an object the same script
// creates becomes a child of that create, so that it runs after it.
class REPOBRIDGE_API CGVLinkRefToCreateVisitor : public CGVBaseRefPropogateVisitor {
 public:
  CGVLinkRefToCreateVisitor(CQNUpdate* update, CQNUpdateScript* script)
      : m_pxUpdate(update), m_pxScript(script) {}
  ~CGVLinkRefToCreateVisitor() override;
  int VisitReferencedObject(CQNObject* wrapper, int position) override;

 private:
  CQNUpdate* m_pxUpdate;
  CQNUpdateScript* m_pxScript;
};

// Points the owner's reference at the target, without semantics.
class REPOBRIDGE_API CGVRawRefSettingVisitor : public GVRefVisitor {
 public:
  CGVRawRefSettingVisitor(GVObject* owner, GVObject* target)
      : m_pxOwner(owner), m_pxTarget(target) {}
  ~CGVRawRefSettingVisitor() override;
  void VisitType(GVVRef* reference) override;
  void VisitType(GVSRef* reference) override;

 private:
  GVObject* m_pxOwner;
  GVObject* m_pxTarget;
};

// The same as an edit: property semantics and notification.
class REPOBRIDGE_API CGVCookedRefSettingVisitor : public GVRefVisitor {
 public:
  CGVCookedRefSettingVisitor(GVObject* owner, GVObject* target)
      : m_pxOwner(owner), m_pxTarget(target) {}
  ~CGVCookedRefSettingVisitor() override;
  void VisitType(GVVRef* reference) override;
  void VisitType(GVSRef* reference) override;

 private:
  GVObject* m_pxOwner;
  GVObject* m_pxTarget;
};

// Two targets match when both have wrappers that compare identical (3).
// A list compares ordered unless ordered is 0; then every target of the
// visited list must match some target of the other's, lengths equal.
class REPOBRIDGE_API CGVRefCompareVisitor : public GVRefVisitor {
 public:
  CGVRefCompareVisitor(GVObject* other, std::int16_t propertyType, CGVClassFactory* factory)
      : m_pxOther(other), m_nPropertyType(propertyType), m_pxFactory(factory) {}
  ~CGVRefCompareVisitor() override;
  void VisitType(GVVRef* reference) override;
  void VisitType(GVSRef* reference) override;

  void SetOrdered(int ordered) { m_nOrdered = ordered; }
  // The other object's property of the type, held and found by the caller
  // (what a lookup of the type with nulls included answers), so that the
  // visit need not look it up again.
  void SetTheirProperty(const GVProperty* held) { m_pxTheirs = held; }
  int GetVisited() const { return m_nVisited; }
  int GetEqual() const { return m_nEqual; }
  int GetOrdered() const { return m_nOrdered; }

 private:
  bool Match(GVObject* mine, GVObject* theirs) const;
  // The other object's single reference of the type as GetProperty with a
  // reference accessor reads it; false when that read fails.
  bool ReadTheirTarget(GVObject*& target) const;

  GVObject* m_pxOther;
  std::int16_t m_nPropertyType;
  CGVClassFactory* m_pxFactory;
  const GVProperty* m_pxTheirs = nullptr;
  int m_nVisited = 0;
  int m_nEqual = 0;
  int m_nOrdered = 1;
};

// Copies the source's reference property to the target object, each
// referenced object replaced by its image on the target's side; targets
// without an image are left out. A null reference nulls the target's
// property; an empty list empties the target's list (it never keeps a list
// the source no longer has).
class REPOBRIDGE_API CGVRefCopyVisitor : public GVRefVisitor {
 public:
  CGVRefCopyVisitor(CGVBaseObject* source, CGVBaseObject* target, std::int16_t propertyType)
      : m_pxSource(source), m_pxTarget(target), m_nPropertyType(propertyType) {}
  ~CGVRefCopyVisitor() override;
  void VisitType(GVVRef* reference) override;
  void VisitType(GVSRef* reference) override;
  int GetVisited() const { return m_nVisited; }

 private:
  GVObject* ImageOf(GVObject* referenced) const;

  CGVBaseObject* m_pxSource;
  CGVBaseObject* m_pxTarget;
  std::int16_t m_nPropertyType;
  int m_nVisited = 0;
};

// The wrappers of the objects a wrapped framework object refers to through
// any of its reference properties (none for another object).
REPOBRIDGE_API std::vector<CQNObject*> ReferencedWrappers(CQNObject* object);
