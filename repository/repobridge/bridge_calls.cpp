#include "repository/repobridge/bridge_calls.h"

namespace pm::repobridge {
namespace {

BridgeClassCalls& ClassCalls() {
  static BridgeClassCalls calls;
  return calls;
}
SettingVisitorCalls& VisitorCalls() {
  static SettingVisitorCalls calls;
  return calls;
}

template <class F>
void Keep(F& to, const F& from) {
  if (from) to = from;
}

}  // namespace

void SetBridgeClassCalls(const BridgeClassCalls& calls) {
  BridgeClassCalls& c = ClassCalls();
  Keep(c.createObject, calls.createObject);
  Keep(c.createPersistenceUnit, calls.createPersistenceUnit);
  Keep(c.createRepository, calls.createRepository);
  Keep(c.restoreState, calls.restoreState);
  Keep(c.createProperty, calls.createProperty);
  Keep(c.createPropertyIterator, calls.createPropertyIterator);
  Keep(c.createSubjectIterator, calls.createSubjectIterator);
}

void SetSettingVisitorCalls(const SettingVisitorCalls& calls) {
  SettingVisitorCalls& c = VisitorCalls();
  Keep(c.flagSet, calls.flagSet);
  Keep(c.rawLong, calls.rawLong);
  Keep(c.cookedLong, calls.cookedLong);
  Keep(c.rawString, calls.rawString);
  Keep(c.cookedString, calls.cookedString);
  Keep(c.rawRef, calls.rawRef);
  Keep(c.cookedRef, calls.cookedRef);
}

const BridgeClassCalls& GetBridgeClassCalls() { return ClassCalls(); }
const SettingVisitorCalls& GetSettingVisitorCalls() { return VisitorCalls(); }

void ResetBridgeCalls() {
  ClassCalls() = BridgeClassCalls{};
  VisitorCalls() = SettingVisitorCalls{};
}

}  // namespace pm::repobridge
