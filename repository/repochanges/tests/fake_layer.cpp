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
  auto obj = [this](DWORD o) -> const FakeObj* {
    auto it = objs.find(o);
    return it != objs.end() ? &it->second : nullptr;
  };
  c.objectClassId = [obj](DWORD o) { return obj(o) ? obj(o)->classId : 0; };
  c.objectSubclassId = [obj](DWORD o) { return obj(o) ? obj(o)->subclassId : 0; };
  c.objectId = [obj](DWORD o) { return obj(o) ? obj(o)->id : DWORD{0}; };
  c.designation = [obj](DWORD o, int size, int) {
    std::string d = obj(o) ? obj(o)->designation : std::string();
    if (size > 0 && d.size() >= static_cast<size_t>(size)) d.resize(static_cast<size_t>(size) - 1);
    return d;
  };
  c.association = [obj](DWORD o, const char* name) -> DWORD {
    const FakeObj* f = obj(o);
    if (f == nullptr) return 0;
    if (std::string(name) == "Context") return f->context;
    if (std::string(name) == "Image") return f->image;
    return 0;
  };
  c.parentCount = [obj](DWORD o) { return obj(o) ? static_cast<int>(obj(o)->parents.size()) : 0; };
  c.parent = [obj](DWORD o, int n) -> DWORD {
    const FakeObj* f = obj(o);
    return f && n >= 0 && n < static_cast<int>(f->parents.size()) ? f->parents[n] : 0;
  };
  c.fileName = [obj](DWORD o) { return obj(o) ? obj(o)->fileName : std::string(); };
  c.serverName = [](DWORD) { return std::string(); };
  c.contents = [obj](DWORD container, std::vector<DWORD>& out) {
    const FakeObj* f = obj(container);
    if (f == nullptr) return false;
    // Every object below the container, depth first.
    std::vector<DWORD> stack(f->contents.rbegin(), f->contents.rend());
    while (!stack.empty()) {
      const DWORD o = stack.back();
      stack.pop_back();
      out.push_back(o);
      if (const FakeObj* g = obj(o)) stack.insert(stack.end(), g->contents.rbegin(), g->contents.rend());
    }
    return true;
  };
  c.decode = [this](DWORD, const char*, int id) {
    auto it = classNames.find(id);
    return it != classNames.end() ? it->second : std::string();
  };
  c.objectProperty = [](pm::repochanges::Record r, int size, std::string& out) {
    FakeRecord* f = AsFake(r);
    out = f->property.substr(0, static_cast<size_t>(size));
    return f->hasProperty;
  };
  c.objectAction = [](pm::repochanges::Record r, int size, std::string& out) {
    out = AsFake(r)->action.substr(0, static_cast<size_t>(size));
    return !out.empty();
  };
  c.popupInfo = [](pm::repochanges::Record r) -> HRTM {
    FakeRecord* f = AsFake(r);
    if (f->popup.empty()) return 0;
    HRTM t = rtm_create("popup", 4, 3);
    rtm_col_add(t, RTM_COL_STRING, "property");
    rtm_col_add(t, RTM_COL_STRING, "value");
    rtm_col_add(t, RTM_COL_LONG, "editable");
    rtm_col_init_null(t, 2);
    for (const FakeRecord::Popup& p : f->popup) {
      HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Text(p.property.c_str()));
      rtm_row_set(t, row, 1, RtmValue::Text(p.value.c_str()));
      if (p.editable >= 0) rtm_row_set(t, row, 2, RtmValue::Number(p.editable));
    }
    return t;
  };
  c.parentRecord = [](CPtrList*, pm::repochanges::Record r, int n) -> pm::repochanges::Record {
    FakeRecord* f = AsFake(r);
    return n >= 0 && n < static_cast<int>(f->parents.size())
               ? static_cast<QNOChangeRecordDisplayI*>(f->parents[static_cast<size_t>(n)])
               : nullptr;
  };
  c.childRecord = [](CPtrList*, pm::repochanges::Record r, int n) -> pm::repochanges::Record {
    FakeRecord* f = AsFake(r);
    return n >= 0 && n < static_cast<int>(f->children.size())
               ? static_cast<QNOChangeRecordDisplayI*>(f->children[static_cast<size_t>(n)])
               : nullptr;
  };
  c.setEditedText = [](pm::repochanges::Record r, const std::string& t) { AsFake(r)->edited = t; };
  c.facts = [](CQNUpdateScript* s) { return s != nullptr && reinterpret_cast<FakeScript*>(s)->facts; };
  c.preImage = [](CQNUpdateScript* s) { return s ? reinterpret_cast<FakeScript*>(s)->pre : 0; };
  c.postImage = [](CQNUpdateScript* s) { return s ? reinterpret_cast<FakeScript*>(s)->post : 0; };
  c.query = [this](DWORD, const char*, DWORD object) -> HRTM {
    ++queries;
    return versionInfo ? versionInfo(object) : 0;
  };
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

FakeObj& FakeLayer::Obj(DWORD handle, int classId, const std::string& designation, DWORD context) {
  FakeObj& o = objs[handle];
  o.classId = classId;
  o.id = handle;
  o.designation = designation;
  o.name = designation.substr(0, designation.find(" ["));
  o.context = context;
  if (context != 0) objs[context].contents.push_back(handle);
  return o;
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
