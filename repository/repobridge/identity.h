#pragma once
// The identity comparisons the bridge offers its host: two wrappers stand
// for the same model object when their framework Names are equal (byte for
// byte), when an integer property is equal, when either holds within the
// same repository context, or when they inherit their identity through a
// single reference whose targets are the same object. Every comparison
// answers 0 for a null argument or an object lacking the property.
#include <cstdint>

#include "repobridge_export.h"
#include "repository/repobridge/gv_compare_ident.h"

class REPOBRIDGE_API CGVNameIdentity : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
};

class REPOBRIDGE_API CGVContextAndNameIdentity : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
};

class REPOBRIDGE_API CGVIntPropIdentity : public CGVAbstractCompareIdent {
 public:
  explicit CGVIntPropIdentity(std::int16_t code) : m_nCode(code) {}
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;

 private:
  std::int16_t m_nCode;
};

class REPOBRIDGE_API CGVContextAndIntPropIdentity : public CGVAbstractCompareIdent {
 public:
  explicit CGVContextAndIntPropIdentity(std::int16_t code) : m_nCode(code) {}
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;

 private:
  std::int16_t m_nCode;
};

class REPOBRIDGE_API CGVInheritRefIdentity : public CGVAbstractCompareIdent {
 public:
  // The type code of a single-reference property.
  explicit CGVInheritRefIdentity(std::int16_t code) : m_nCode(code) {}
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;

 private:
  std::int16_t m_nCode;
};
