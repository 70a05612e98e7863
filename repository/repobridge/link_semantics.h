#pragma once
// CGVBaseLinkRelUpdateSem: the base of a host's link semantics, with the
// finders a semantic needs to find the updates it links. Every finder
// answers null when it finds nothing.
#include <cstdint>

#include "framework/coretools/kwt_string.h"
#include "repobridge_export.h"
#include "repository/repobridge/gv_link_sem.h"

class GVObject;

class REPOBRIDGE_API CGVBaseLinkRelUpdateSem : public CGVLinkRelUpdateSem {
 public:
  CGVBaseLinkRelUpdateSem() = default;
  CGVBaseLinkRelUpdateSem(const CGVBaseLinkRelUpdateSem&) = default;
  CGVBaseLinkRelUpdateSem& operator=(const CGVBaseLinkRelUpdateSem&) { return *this; }
  ~CGVBaseLinkRelUpdateSem() override;

 protected:
  // The create or delete update of the object's wrapper.
  CQNUpdate* FindCreateDeleteOf(GVObject* object) const;
  // The wrapper's create or delete update, else its update of the property.
  CQNUpdate* FindUpdateInObject(GVObject* object, std::int16_t propertyType) const;
  // FindUpdateInObject on the nearest owner (framework ownership) of the
  // type or a type derived from it.
  CQNUpdate* FindUpdateInAncestor(GVObject* object, std::int16_t type,
                                  std::int16_t propertyType) const;
  CQNUpdate* FindUpdateInAncestor(CGVBaseObject* object, std::int16_t type,
                                  std::int16_t propertyType) const;
  // The property update of the nearest repository context of exactly the
  // type.
  CQNUpdate* FindPropUpdateInAncestor(CGVBaseObject* object, std::int16_t type,
                                      std::int16_t propertyType) const;
  // The nearest repository context (never the object itself) that is a
  // bridge object of exactly the type; the walk ends at the first context
  // that is missing or no bridge object.
  CGVBaseObject* FindAncestor(CGVBaseObject* object, std::int16_t type) const;
  // Whether the candidate is the update or one of its ancestors.
  KWTBoolean IsAncestorOf(CQNUpdate* update, CQNUpdate* candidate) const;
  // Links the child under the topmost first-parent ancestor of the
  // ancestor.
  void LinkChildUnderAncestor(CQNUpdate* child, CQNUpdate* ancestor, CQNUpdateScript* script) const;
};
