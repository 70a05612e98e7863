#pragma once
// CGVLinkRelUpdateSem: a host's rule that links one update of an update
// script to the updates it depends on. The host registers its semantics
// with the class factory per type code, per property type code or per
// pair, and keeps them; the factory fires the matching one while the
// repository layer links the updates of a script.
#include "repobridge_export.h"

class CGVBaseObject;
class CQNUpdate;
class CQNUpdateScript;

class REPOBRIDGE_API CGVLinkRelUpdateSem {
 public:
  CGVLinkRelUpdateSem() = default;
  CGVLinkRelUpdateSem(const CGVLinkRelUpdateSem&) = default;
  CGVLinkRelUpdateSem& operator=(const CGVLinkRelUpdateSem&) { return *this; }

  virtual void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) = 0;
  virtual ~CGVLinkRelUpdateSem();
};
