#pragma once
// The two kinds of identity comparison a host registers with the class
// factory per framework type code; the factory keeps plain pointers and
// never deletes them.
#include "repobridge_export.h"

class CGVBaseObject;

// Non-zero from CompareIdentity: a and b stand for the same model object.
class REPOBRIDGE_API CGVAbstractCompareIdent {
 public:
  CGVAbstractCompareIdent() = default;
  CGVAbstractCompareIdent(const CGVAbstractCompareIdent&) = default;
  CGVAbstractCompareIdent& operator=(const CGVAbstractCompareIdent&) { return *this; }

  virtual int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const = 0;
  virtual ~CGVAbstractCompareIdent();

 protected:
  // 1 when both repository contexts are missing or the first's identity
  // with the second is the same object; else 0.
  int SameContext(CGVBaseObject* a, CGVBaseObject* b) const;
  // 1 when both objects are there and of one repository class.
  int Precondition(CGVBaseObject* a, CGVBaseObject* b) const;
};

// Asked before the repository layer's own identity rules.
class REPOBRIDGE_API CGVAbstractBaseCompareIdent {
 public:
  enum CompareResult { kSame = 0, kDifferent = 1, kNoDecision = 2 };

  CGVAbstractBaseCompareIdent() = default;
  CGVAbstractBaseCompareIdent(const CGVAbstractBaseCompareIdent&) = default;
  CGVAbstractBaseCompareIdent& operator=(const CGVAbstractBaseCompareIdent&) { return *this; }

  virtual CompareResult CompareBaseIdentity(CGVBaseObject* a, CGVBaseObject* b) = 0;
  virtual ~CGVAbstractBaseCompareIdent();
};
