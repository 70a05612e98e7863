// The in-memory layer of the change manager's tests.
#include "repository/repochanges/tests/fake_layer.h"

namespace repochanges_test {

int g_toggleCalls = 0;
void* g_toggleArgs[4] = {};

namespace {
FakeRecord* AsFake(pm::repochanges::Record r) {
  return static_cast<FakeRecord*>(static_cast<QNOChangeRecordDisplayI*>(r));
}
}  // namespace

FakeLayer::FakeLayer() {
  pm::repochanges::LayerCalls c;
  c.asDisplay = [](pm::repochanges::Record r) { return static_cast<QNOChangeRecordDisplayI*>(r); };
  c.getProp = [](pm::repochanges::Record r, int column) {
    return column >= 0 && column < 14 ? AsFake(r)->cells[column] : DWORD{0};
  };
  c.setProp = [](pm::repochanges::Record r, int column, DWORD v) {
    if (column >= 0 && column < 14) AsFake(r)->cells[column] = v;
  };
  c.description = [](pm::repochanges::Record r) { return AsFake(r)->description; };
  c.recordOfHandle = [this](DWORD h) -> pm::repochanges::Record {
    for (FakeRecord& r : records_)
      if (r.handle == h) return static_cast<QNOChangeRecordDisplayI*>(&r);
    return nullptr;
  };
  auto find = [this](DWORD h) -> FakeRecord* {
    for (FakeRecord& r : records_)
      if (r.handle == h) return &r;
    return nullptr;
  };
  c.isInConflict = [find](DWORD u) {
    FakeRecord* r = find(u);
    return r != nullptr && r->conflicted;
  };
  c.isInternal = [find](DWORD u) {
    FakeRecord* r = find(u);
    return r != nullptr && r->internal;
  };
  c.isBlockedBySecurity = [find](DWORD u) {
    FakeRecord* r = find(u);
    return r != nullptr && r->blocked;
  };
  c.objectClass = [this](DWORD o) {
    auto it = objects.find(o);
    return it != objects.end() ? it->second.first : std::string();
  };
  c.objectName = [this](DWORD o) {
    auto it = objects.find(o);
    return it != objects.end() ? it->second.second : std::string();
  };
  c.abbreviated = [](CQNUpdateScript* s) {
    return s != nullptr && reinterpret_cast<FakeScript*>(s)->abbreviated;
  };
  c.toggleConstraints = [](CQNUpdateScript* s) {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->constraints : 0;
  };
  c.toggleConstraintsText = [](CQNUpdateScript* s) {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->constraintsText : std::string();
  };
  c.scriptTitle = [](CQNUpdateScript* s) {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->title : std::string();
  };
  c.twoWayConflicts = [](CQNUpdateScript* s) {
    return s != nullptr && reinterpret_cast<FakeScript*>(s)->twoWay;
  };
  c.defaultExtension = [this](DWORD) { return defaultExtension; };
  previous_ = pm::repochanges::SetLayerCalls(c);
  g_toggleCalls = 0;
}

FakeLayer::~FakeLayer() { pm::repochanges::SetLayerCalls(previous_); }

FakeRecord& FakeLayer::Add(int list, DWORD operation, const std::string& description, bool topLevel,
                           DWORD parents) {
  FakeRecord& r = records_.emplace_back();
  r.handle = static_cast<DWORD>(records_.size()) + 100;
  r.cells[1] = operation;
  r.cells[2] = r.handle;
  r.cells[3] = parents;
  r.cells[5] = topLevel ? 1 : 0;
  r.description = description;
  (list == 1 ? list1 : list2).AddTail(static_cast<QNOChangeRecordDisplayI*>(&r));
  return r;
}

void FakeLayer::Pair(FakeRecord& left, FakeRecord& right) {
  left.cells[8] = right.handle;
  right.cells[8] = left.handle;
  left.conflicted = right.conflicted = true;
}

void FakeToggle(void* list1, void* script1, void* list2, void* script2) {
  ++g_toggleCalls;
  g_toggleArgs[0] = list1;
  g_toggleArgs[1] = script1;
  g_toggleArgs[2] = list2;
  g_toggleArgs[3] = script2;
  pm::repochanges::ForEachRecord(static_cast<CPtrList*>(list1), [](pm::repochanges::Record r) {
    FakeRecord* f = AsFake(r);
    if (f->cells[7] != 0) f->cells[6] = f->cells[6] == 0 ? 1 : 0;
    f->cells[7] = 0;
  });
  pm::repochanges::ForEachRecord(static_cast<CPtrList*>(list2),
                                 [](pm::repochanges::Record r) { AsFake(r)->cells[7] = 0; });
}

}  // namespace repochanges_test
