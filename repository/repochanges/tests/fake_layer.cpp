// The in-memory layer of the change manager's tests.
#include "repository/repochanges/tests/fake_layer.h"

namespace repochanges_test {

// Set back to 0 by each FakeLayer constructed. g_toggleArgs isn't reset with it, so its pointers
// mean something only once the count has risen.
int g_toggleCalls = 0;
void* g_toggleArgs[4] = {};

namespace {
// Records travel as pointers to their QNOChangeRecordDisplayI base. FakeRecord has a second base
// as well, so the way back goes through that same base before the step down; code that hands out a
// record must cast to it first, as Add and the lookups below do.
FakeRecord* AsFake(pm::repochanges::Record r) {
  return static_cast<FakeRecord*>(static_cast<QNOChangeRecordDisplayI*>(r));
}
}  // namespace

// The layer the change manager sees: the fake's records, objects and
// scripts.
class FakeLayer::Host final : public pm::repochanges::LayerHost {
 public:
  explicit Host(FakeLayer& fake) : f_(fake) {}
  QNOChangeRecordDisplayI* asDisplay(pm::repochanges::Record r) override {
    return static_cast<QNOChangeRecordDisplayI*>(r);
  }
  DWORD getProp(pm::repochanges::Record r, int column) override {
    // Columns run from 0 to 13. Outside that range a read gives 0 and a write is dropped, so a
    // wrong column can't touch the record's other fields.
    return column >= 0 && column < 14 ? AsFake(r)->cells[column] : DWORD{0};
  }
  void setProp(pm::repochanges::Record r, int column, DWORD v) override {
    if (column >= 0 && column < 14) AsFake(r)->cells[column] = v;
  }
  std::string description(pm::repochanges::Record r) override { return AsFake(r)->description; }
  pm::repochanges::Record recordOfHandle(DWORD h) override {
    for (FakeRecord& r : f_.records_)
      if (r.handle == h) return static_cast<QNOChangeRecordDisplayI*>(&r);
    return nullptr;
  }
  bool isInConflict(DWORD u) override {
    // Looked up by the record's own handle. Add puts the same number into cell 2, so a handle read
    // from that cell leads back to its record. An unknown handle answers false, here and in the
    // next two methods.
    FakeRecord* r = find(u);
    return r != nullptr && r->conflicted;
  }
  bool isInternal(DWORD u) override {
    FakeRecord* r = find(u);
    return r != nullptr && r->internal;
  }
  bool isBlockedBySecurity(DWORD u) override {
    FakeRecord* r = find(u);
    return r != nullptr && r->blocked;
  }
  std::string objectClass(DWORD o) override {
    // Class and name come from `objects`, whereas ids, designations, parents and contents come
    // from `objs`. A test has to fill the map that the code it exercises will ask; an object in
    // one isn't known to the other.
    auto it = f_.objects.find(o);
    return it != f_.objects.end() ? it->second.first : std::string();
  }
  std::string objectName(DWORD o) override {
    auto it = f_.objects.find(o);
    return it != f_.objects.end() ? it->second.second : std::string();
  }
  bool abbreviated(CQNUpdateScript* s) override {
    // Valid only for pointers made by FakeLayer::Script, which are FakeScript objects under
    // another type. A null script gets the neutral answer in each of these methods.
    return s != nullptr && reinterpret_cast<FakeScript*>(s)->abbreviated;
  }
  int toggleConstraints(CQNUpdateScript* s) override {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->constraints : 0;
  }
  std::string toggleConstraintsText(CQNUpdateScript* s) override {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->constraintsText : std::string();
  }
  std::string scriptTitle(CQNUpdateScript* s) override {
    return s != nullptr ? reinterpret_cast<FakeScript*>(s)->title : std::string();
  }
  bool twoWayConflicts(CQNUpdateScript* s) override {
    return s != nullptr && reinterpret_cast<FakeScript*>(s)->twoWay;
  }
  std::string defaultExtension(DWORD) override { return f_.defaultExtension; }
  int objectClassId(DWORD o) override { return obj(o) ? obj(o)->classId : 0; }
  int objectSubclassId(DWORD o) override { return obj(o) ? obj(o)->subclassId : 0; }
  DWORD objectId(DWORD o) override { return obj(o) ? obj(o)->id : DWORD{0}; }
  std::string designation(DWORD o, int size, int) override {
    std::string d = obj(o) ? obj(o)->designation : std::string();
    // The size counts a terminating null, as for a C buffer: with size 6, "Order [Process]"
    // becomes "Order", five characters. A size of 0 or less leaves the text whole.
    if (size > 0 && d.size() >= static_cast<size_t>(size)) d.resize(static_cast<size_t>(size) - 1);
    return d;
  }
  DWORD association(DWORD o, const char* name) override {
    const FakeObj* f = obj(o);
    if (f == nullptr) return 0;
    if (std::string(name) == "Context") return f->context;
    if (std::string(name) == "Image") return f->image;
    return 0;
  }
  int parentCount(DWORD o) override {
    return obj(o) ? static_cast<int>(obj(o)->parents.size()) : 0;
  }
  DWORD parent(DWORD o, int n) override {
    const FakeObj* f = obj(o);
    return f && n >= 0 && n < static_cast<int>(f->parents.size()) ? f->parents[n] : 0;
  }
  std::string fileName(DWORD o) override { return obj(o) ? obj(o)->fileName : std::string(); }
  std::string serverName(DWORD) override { return std::string(); }
  bool contents(DWORD container, std::vector<DWORD>& out) override {
    const FakeObj* f = obj(container);
    // An unknown container answers false and leaves `out` alone; a known but empty one answers
    // true and adds nothing.
    if (f == nullptr) return false;
    // Every object below the container, depth first.
    std::vector<DWORD> stack(f->contents.rbegin(), f->contents.rend());
    // Children are pushed in reverse so that they pop in their stored order. For a container
    // holding A and B, with C inside A, the stack goes from B, A to B, C, and the result is A, C,
    // B. Results are appended to whatever `out` holds. The contents must form a tree, since an
    // object that contains itself would keep the loop going.
    while (!stack.empty()) {
      const DWORD o = stack.back();
      stack.pop_back();
      out.push_back(o);
      if (const FakeObj* g = obj(o))
        stack.insert(stack.end(), g->contents.rbegin(), g->contents.rend());
    }
    return true;
  }
  std::string decode(DWORD, const char*, int id) override {
    auto it = f_.classNames.find(id);
    return it != f_.classNames.end() ? it->second : std::string();
  }
  bool objectProperty(pm::repochanges::Record r, int size, std::string& out) override {
    FakeRecord* f = AsFake(r);
    // Here the size is the number of characters kept, with no room taken off for a terminator as
    // in designation. The text is filled in even when the answer is false.
    out = f->property.substr(0, static_cast<size_t>(size));
    return f->hasProperty;
  }
  bool objectAction(pm::repochanges::Record r, int size, std::string& out) override {
    out = AsFake(r)->action.substr(0, static_cast<size_t>(size));
    // There is no flag for the action: an empty text, whether stored so or cut to nothing, means
    // there is none.
    return !out.empty();
  }
  HRTM popupInfo(pm::repochanges::Record r) override {
    FakeRecord* f = AsFake(r);
    // No rows means no table at all, handle 0, rather than an empty table.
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
      // The column starts out null, so an editable of -1 stays null while 0 and 1 are stored as
      // numbers.
      if (p.editable >= 0) rtm_row_set(t, row, 2, RtmValue::Number(p.editable));
    }
    return t;
  }
  pm::repochanges::Record parentRecord(CPtrList*, pm::repochanges::Record r, int n) override {
    // Answers from the vector the test filled, not from the list passed in. The parent count given
    // to Add goes to cell 3 only, so a test that needs both the count and the records must set
    // both.
    FakeRecord* f = AsFake(r);
    return n >= 0 && n < static_cast<int>(f->parents.size())
               ? static_cast<QNOChangeRecordDisplayI*>(f->parents[static_cast<size_t>(n)])
               : nullptr;
  }
  pm::repochanges::Record childRecord(CPtrList*, pm::repochanges::Record r, int n) override {
    FakeRecord* f = AsFake(r);
    return n >= 0 && n < static_cast<int>(f->children.size())
               ? static_cast<QNOChangeRecordDisplayI*>(f->children[static_cast<size_t>(n)])
               : nullptr;
  }
  void setEditedText(pm::repochanges::Record r, const std::string& t) override {
    AsFake(r)->edited = t;
  }
  bool facts(CQNUpdateScript* s) override {
    return s != nullptr && reinterpret_cast<FakeScript*>(s)->facts;
  }
  DWORD preImage(CQNUpdateScript* s) override {
    return s ? reinterpret_cast<FakeScript*>(s)->pre : 0;
  }
  DWORD postImage(CQNUpdateScript* s) override {
    return s ? reinterpret_cast<FakeScript*>(s)->post : 0;
  }
  HRTM query(DWORD, const char*, DWORD object) override {
    // Counted before the lookup, so a query is recorded even when the test supplied no versionInfo
    // and the answer is 0.
    ++f_.queries;
    return f_.versionInfo ? f_.versionInfo(object) : 0;
  }

 private:
  FakeRecord* find(DWORD h) {
    for (FakeRecord& r : f_.records_)
      if (r.handle == h) return &r;
    return nullptr;
  }
  const FakeObj* obj(DWORD o) {
    // Uses find rather than [], so asking about an unknown handle doesn't create an object for it.
    auto it = f_.objs.find(o);
    return it != f_.objs.end() ? &it->second : nullptr;
  }
  FakeLayer& f_;
};

// Installs its host and remembers the one it displaced, so layers can nest: a test may build its
// own inside the fixture's.
FakeLayer::FakeLayer() : host_(std::make_unique<Host>(*this)) {
  previous_ = pm::repochanges::SetLayerHost(host_.get());
  g_toggleCalls = 0;
}

// Nested layers must go in reverse order of construction, each putting back its predecessor. The
// body runs before the members are destroyed, so the host is already out of use when host_ frees
// it.
FakeLayer::~FakeLayer() { pm::repochanges::SetLayerHost(previous_); }

// The lists keep raw pointers and callers keep the returned reference, which holds because a deque
// doesn't move its elements when it grows at the end. Handles count up from 101, and any list
// number other than 1 means list 2.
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
  // Cuts the name off before the bracket: "Order [Process]" gives "Order". Without " [" the search
  // finds nothing and the whole designation is the name.
  o.name = designation.substr(0, designation.find(" ["));
  o.context = context;
  // Creates the context's entry if it isn't there yet. That insertion leaves `o` valid, as a
  // std::map doesn't move its elements. A second call for the same handle and context would list
  // the object twice.
  if (context != 0) objs[context].contents.push_back(handle);
  return o;
}

// Links the two by handle in cell 8. The converse pointer is a separate field that this leaves as
// it is.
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
    // Cell 7 is the mark and cell 6 the cancelled state: 0 becomes 1, anything else becomes 0. The
    // mark has to be read before it is cleared.
    if (f->cells[7] != 0) f->cells[6] = f->cells[6] == 0 ? 1 : 0;
    f->cells[7] = 0;
  });
  // In list 2 only the marks go; the cancelled state there stays unchanged.
  pm::repochanges::ForEachRecord(static_cast<CPtrList*>(list2),
                                 [](pm::repochanges::Record r) { AsFake(r)->cells[7] = 0; });
}

}  // namespace repochanges_test
