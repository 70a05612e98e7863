#pragma once
// Base objects of the tests: a container whose iterator walks the members
// of its chains, the iterator calls that walk it, a recording double of the
// stored-procedure gate, and a class factory that makes property records.
#include <map>
#include <string>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {

// What the test iterators walk: a snapshot of objects.
struct WalkIterator {
  std::vector<CQNObject*> objects;
  std::size_t at = 0;
};

// A base object with one chain per class; its iterator yields the members
// of every chain (or none at all when it has no iterator).
class BaseContainer : public CQNBaseObject {
 public:
  BaseContainer(unsigned short classId, const char* name, CQNObject* context = nullptr,
                bool iterates = true)
      : CQNBaseObject(classId, name, context, 0), iterates_(iterates) {}
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }
  CQNIterator* GetIterator(unsigned short, long) override {
    if (!iterates_) return nullptr;
    auto* it = new WalkIterator;
    for (auto& [id, head] : heads_)
      for (CQNObject* o = head; o != nullptr; o = o->GetNextInContext()) it->objects.push_back(o);
    ++iterators;
    return reinterpret_cast<CQNIterator*>(it);
  }
  int iterators = 0;

 private:
  bool iterates_;
  std::map<SHORT, CQNObject*> heads_;
};

// The iterator calls over WalkIterator (a class given to GetFirst selects).
inline pm::repocore::ObjectWalkCalls WalkCalls(int* destroyed = nullptr) {
  pm::repocore::ObjectWalkCalls calls;
  calls.getFirst = [](CQNIterator* it, SHORT classId) -> CQNObject* {
    auto* w = reinterpret_cast<WalkIterator*>(it);
    if (classId != 0) {
      std::vector<CQNObject*> kept;
      for (CQNObject* o : w->objects)
        if (o->GetClass() == classId) kept.push_back(o);
      w->objects = kept;
    }
    w->at = 0;
    return w->at < w->objects.size() ? w->objects[w->at++] : nullptr;
  };
  calls.getNext = [](CQNIterator* it) -> CQNObject* {
    auto* w = reinterpret_cast<WalkIterator*>(it);
    return w->at < w->objects.size() ? w->objects[w->at++] : nullptr;
  };
  calls.destroy = [destroyed](CQNIterator* it) {
    if (destroyed != nullptr) ++*destroyed;
    delete reinterpret_cast<WalkIterator*>(it);
  };
  return calls;
}

// One recorded stored-procedure call, with the values its inputs held.
struct RecordedCall {
  std::string procedure;
  std::vector<pm::repocore::ServerCallParam> params;
  std::vector<long> inputs;
};

// Makes the physical property records that the handler's finders ask for.
class PropertyFactory : public CQNClassFactory {
 public:
  CQNPhysicalProperty* CreateProperty(CQNPropFactoryContext* context) override {
    auto* c = dynamic_cast<CQNPhysPropFactCtx*>(context);
    return c != nullptr ? new CQNPhysicalProperty(c->m_pHandler, c->m_nValue) : nullptr;
  }
};

// Gives up the object's last use: the way base objects are destroyed.
inline void Release(CQNObject* object) {
  if (object != nullptr) object->Drop();
}

}  // namespace repocore_test
