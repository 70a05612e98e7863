#pragma once
// Base objects of the tests: a container whose iterator walks the members
// of its chains, a recording double of the
// stored-procedure gate, and a class factory that makes property records.
#include <map>
#include <string>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {

// Counts the ChainIterators deleted (null: not counted).
inline int* g_deletedIterators = nullptr;

// A client layer's iterator over a snapshot of objects: what a container
// of the tests yields.
class ChainIterator : public CQNIterator {
 public:
  ChainIterator(CQNObject* container, unsigned short order, std::vector<CQNObject*> objects)
      : CQNIterator(container, order, -1), objects_(std::move(objects)) {}
  ~ChainIterator() override {
    if (g_deletedIterators != nullptr) ++*g_deletedIterators;
  }
  void Initialize(int select) override {
    CQNIterator::Initialize(select);
    at_ = 0;
  }
  using CQNIterator::Get;
  CQNObject* Get() override { return at_ < objects_.size() ? objects_[at_++] : nullptr; }

 private:
  std::vector<CQNObject*> objects_;
  std::size_t at_ = 0;
};

// A base object with one chain per class; its iterator yields the members
// of every chain (or none at all when it has no iterator).
class BaseContainer : public CQNBaseObject {
 public:
  BaseContainer(unsigned short classId, const char* name, CQNObject* context = nullptr,
                bool iterates = true)
      : CQNBaseObject(classId, name, context, 0), iterates_(iterates) {}
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }
  CQNIterator* GetIterator(unsigned short order, long) override {
    if (!iterates_) return nullptr;
    std::vector<CQNObject*> objects;
    for (auto& [id, head] : heads_)
      for (CQNObject* o = head; o != nullptr; o = o->GetNextInContext()) objects.push_back(o);
    ++iterators;
    return new ChainIterator(this, order, std::move(objects));
  }
  int iterators = 0;

 private:
  bool iterates_;
  std::map<SHORT, CQNObject*> heads_;
};

// Counts the iterators deleted into the counter for the object's life.
struct CountDeletedIterators {
  explicit CountDeletedIterators(int* counter) { g_deletedIterators = counter; }
  ~CountDeletedIterators() { g_deletedIterators = nullptr; }
  CountDeletedIterators(const CountDeletedIterators&) = delete;
  CountDeletedIterators& operator=(const CountDeletedIterators&) = delete;
};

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
