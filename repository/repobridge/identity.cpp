/*
 * Decides whether two wrappers stand for the same model object, by name, by an integer property or
 * by the object a reference leads to, some of them only within the same context. The comparisons
 * read framework values through the wrappers and answer 0 whenever a needed value is missing, so
 * incomplete objects never match. Contexts and reference targets are compared through their own
 * CompareIdentity, which can carry the decision on to further objects.
 */
#include "repository/repobridge/identity.h"

#include <cstring>

#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_ref.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"

namespace {

// Two objects that both lack a name are not equal, but two names that are present and empty are.
bool NamesEqual(CGVBaseObject* a, CGVBaseObject* b) {
  GVSPropertyAccessorT<KWTString> first;
  GVSPropertyAccessorT<KWTString> second;
  if (a->GetCorePropertyValue(ZQProperty::kName, first) != KWTTrue ||
      b->GetCorePropertyValue(ZQProperty::kName, second) != KWTTrue)
    return false;
  const KWTString x = first.GetValue();
  const KWTString y = second.GetValue();
  // The lengths must agree before memcmp, which keeps it from reading past the shorter name. The
  // comparison is by bytes, so "Key" and "KEY" differ.
  return x.length() == y.length() && std::memcmp(x.data(), y.data(), x.length()) == 0;
}

// Both values must be present: 0 against a missing value is false, 0 against 0 is true.
bool IntegersEqual(CGVBaseObject* a, CGVBaseObject* b, std::int16_t code) {
  GVSPropertyAccessorT<long> first;
  GVSPropertyAccessorT<long> second;
  if (a->GetCorePropertyValue(code, first) != KWTTrue ||
      b->GetCorePropertyValue(code, second) != KWTTrue)
    return false;
  return first.GetValue() == second.GetValue();
}

}  // namespace

int CGVAbstractCompareIdent::SameContext(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  CQNObject* first = a->GetContext();
  CQNObject* second = b->GetContext();
  // Two objects without context count as being in the same one; when just one has a context, they
  // do not.
  if (first == nullptr && second == nullptr) return 1;
  if (first == nullptr || second == nullptr) return 0;
  // Any result other than kTvrCompSame, an undecided one included, counts as different.
  return first->CompareIdentity(second) == kTvrCompSame ? 1 : 0;
}

int CGVAbstractCompareIdent::Precondition(CGVBaseObject* a, CGVBaseObject* b) const {
  return a != nullptr && b != nullptr && a->GetClass() == b->GetClass() ? 1 : 0;
}

int CGVNameIdentity::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  return NamesEqual(a, b) ? 1 : 0;
}

int CGVContextAndNameIdentity::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  // The context is compared before the names, so equal names under different parents do not match.
  if (a == nullptr || b == nullptr || SameContext(a, b) == 0) return 0;
  return NamesEqual(a, b) ? 1 : 0;
}

int CGVIntPropIdentity::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  return IntegersEqual(a, b, m_nCode) ? 1 : 0;
}

int CGVContextAndIntPropIdentity::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr || SameContext(a, b) == 0) return 0;
  return IntegersEqual(a, b, m_nCode) ? 1 : 0;
}

// Matches two objects of the same context whose references of type m_nCode lead to the same
// object, so their own names play no part.
int CGVInheritRefIdentity::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  GVSRefAccessor first;
  GVSRefAccessor second;
  if (a->GetCorePropertyValue(m_nCode, first) != KWTTrue ||
      b->GetCorePropertyValue(m_nCode, second) != KWTTrue)
    return 0;
  CQNObject* contextA = a->GetContext();
  CQNObject* contextB = b->GetContext();
  // Stricter than SameContext: two objects that both lack a context do not match here.
  if (contextA == nullptr || contextB == nullptr ||
      contextA->CompareIdentity(contextB) != kTvrCompSame)
    return 0;
  CGVClassFactory* factory = CGVClassFactory::Existing();
  // A reference can be present and still hold null, so the targets are checked apart from the
  // property reads above.
  if (factory == nullptr || first.GetValue() == nullptr || second.GetValue() == nullptr) return 0;
  CGVBaseObject* targetA = factory->FindWrapperFor(first.GetValue());
  CGVBaseObject* targetB = factory->FindWrapperFor(second.GetValue());
  // Targets are compared through their wrappers, so a target that has none in the factory's map
  // makes the answer 0, even if both references hold the same framework object.
  if (targetA == nullptr || targetB == nullptr) return 0;
  return targetA->CompareIdentity(targetB) == kTvrCompSame ? 1 : 0;
}
