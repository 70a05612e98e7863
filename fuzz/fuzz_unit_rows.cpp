// Result tables of any columns (the names the object and property loaders
// look for, and others), kinds, nulls and ids through the object row
// callback of a persistence unit and the physical-property row callback,
// first on a unit's resolver, then on an object map; then the subject-area
// row callback on that map, plain or refreshing a subject area already in
// it. No crash; data errors go to the error log only; every object built is
// given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/errlog.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/message.h"
#include "repository/repocore/subject_area.h"
#include "repository/repomodels/object_open.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_object.h"
#include "repository/repomodels/subject_area_rows.h"

namespace {

// Drives three row callbacks with tables made from one input, in an order where each stage uses
// what the former left. MakeTable builds a table and Feed hands its rows to a callback; the object
// rows fill the unit's resolver, the property rows then run against that resolver, and again
// against a map of the same objects. The subject-area rows reuse the map. Factory stands in for
// the real class factory, so the callbacks build plain Items and its list of handles lets the end
// of the run drop the areas that are still alive.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  std::string Text(std::size_t max) {
    std::size_t n = Byte() % (max + 1);
    std::string s;
    while (n-- && pos_ < size_) s += static_cast<char>(data_[pos_++]);
    return s;
  }
  bool More() const { return pos_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class Item : public CQNPluginObject {
 public:
  Item(unsigned short classId, const char* name, DWORD id)
      : CQNPluginObject(classId, nullptr, name, nullptr, id) {}
  CQNObject* Clone() override { return nullptr; }
  std::string GetPluginName() override { return CQNBaseObject::GetName(); }
  const char* GetClassName() override { return GetClass() == 7 ? "007 Domain" : "Item"; }
};

// Joins both bases in one object: GetObjectA answers the unit itself, and the load hooks do
// nothing, so its contents come from the rows fed to the callbacks.
class Unit : public Item, public CQNPersistenceUnit {
 public:
  Unit() : Item(60, "unit", 1), CQNPersistenceUnit(nullptr) {}
  CQNObject* GetObjectA() override { return this; }
  int PostObjectLoad() override { return 0; }
  void PostRetrieveFromServer(CQNFactoryContext*) override {}
  int RetrieveFromClient() override { return 0; }
  void NotifySaveAsPending() override {}
};

class Factory : public CQNClassFactory {
 public:
  // The subject areas made, by handle (the callback drops some itself).
  CQNSubjectArea* CreateSubjectArea(const char* name, CQNObject* context, DWORD id) override {
    CQNSubjectArea* area = CQNClassFactory::CreateSubjectArea(name, context, id);
    areas.push_back(area->GetHandle());
    return area;
  }
  std::vector<DWORD> areas;
  using CQNClassFactory::CreateObject;
  // The new object takes its id from the factory context, or 0 when there is none; the context
  // object is ignored.
  CQNObject* CreateObject(SHORT classId, CQNObject*, CQNFactoryContext* made) override {
    return new Item(static_cast<unsigned short>(classId), "", made != nullptr ? made->m_nId : 0);
  }
};

const char* const kNames[] = {"ObjectId",  "ClassId",       "MasterId",      "StartVersion",
                              "ContextId", "OriginId",      "EndVersion",    "PropertyId",
                              "IntValue",  "+StringValue",  "ValueObjectId", "SequenceNumber",
                              "Other",     "SubjectAreaId", "Version",       "ObjectName",
                              "MemberId",  "ContainerId",   "Created",       "Updated"};
// Must equal the number of entries in kNames, as it bounds the index MakeTable draws.
constexpr int kNameCount = 20;
const int kKinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING, RTM_COL_BYTES, RTM_COL_TIME};

// Time cells point at records that live as long as the table is read.
std::vector<RtmTime> g_times;

// Clears the records the previous table's time cells point at, so that table must be deleted
// before the next one is made.
HRTM MakeTable(Input& in) {
  g_times.clear();
  // At most 39 rows of 8 columns give 312 time cells, so 400 is never exceeded. A reallocation
  // would move the records and leave earlier cells pointing at freed memory.
  g_times.reserve(400);
  const int columns = in.Byte() % 9;
  const HRTM table = rtm_create("rows", 4, columns);
  int kinds[9] = {};
  for (int c = 0; c < columns; ++c) {
    kinds[c] = kKinds[in.Byte() % 5];
    rtm_col_add(table, kinds[c], kNames[in.Byte() % kNameCount]);
  }
  // Rows stop when the input runs out, and a row cut short there gets nulls in its remaining
  // cells, since a byte of 0 means null.
  for (int rows = in.Byte() % 40; rows > 0 && in.More(); --rows) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < columns; ++c) {
      if (in.Byte() % 4 == 0) continue;  // null
      if (kinds[c] == RTM_COL_STRING) {
        const std::string text = in.Text(60);
        rtm_row_set(table, row, c, RtmValue::Text(text.c_str()));
      } else if (kinds[c] == RTM_COL_BYTES) {
        // The table takes over a block from the standard heap.
        const std::string bytes = in.Text(24);
        // The extra byte keeps the request above zero when the text is empty, as malloc(0) may
        // return null.
        void* block = std::malloc(bytes.size() + 1);
        std::memcpy(block, bytes.data(), bytes.size());
        rtm_row_set(table, row, c, RtmValue::Bytes(block, static_cast<DWORD>(bytes.size())));
      } else if (kinds[c] == RTM_COL_TIME) {
        RtmTime t;
        // Bytes 5 and 30 give 70 + 30 = 100, while a first byte of 4 gives year 0 and reads no
        // second one.
        t.tm_year = static_cast<LONG>(in.Byte() % 4 == 0 ? 0 : 70 + in.Byte());
        t.tm_mon = static_cast<LONG>(in.Byte() % 12);
        t.tm_mday = static_cast<LONG>(1 + in.Byte() % 28);
        g_times.push_back(t);
        rtm_row_set(table, row, c, RtmValue::Time(&g_times.back()));
      } else {
        // Numbers stay within 0 to 63 so that ids from separate tables can meet: bytes 0, 0, 1, 2
        // make 258, and 258 % 64 = 2.
        rtm_row_set(table, row, c, RtmValue::Number(static_cast<LONG>(in.Word() % 64)));
      }
    }
  }
  return table;
}

// A row handle is passed as its low and high 32 bits. After the last row comes one call with both
// halves 0, a value no real row has here; an empty table makes no call at all.
void Feed(CKWAbstractQueryCallback& callback, HRTM table, OBJECT_OPEN_WORKAREA& area) {
  if (rtm_get_nrows(table) == 0) return;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
    callback.Filter(static_cast<DWORD>(row), static_cast<DWORD>(row >> 32), &area);
  callback.Filter(0, 0, &area);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static because the class factory is registered by address and must outlive the call.
  static Factory factory;
  static const bool once = [] {
    pm::platform::SetErrorLogFolder("/nonexistent/fuzz_unit_rows");
    CMessage::m_nMessageFlags = kMsgNeverDisplay;
    return true;
  }();
  (void)once;
  CQNObject::SetCurrentClassFactory(&factory);
  Input in(data, size);
  auto* unit = new Unit();
  unit->SetResolver(new CQNRefResolver(unit));
  {
    OBJECT_OPEN_WORKAREA area;
    area.resolver = unit->GetResolver();
    CQNPersistenceUnitObjectCallback objects(unit);
    const HRTM table = MakeTable(in);
    Feed(objects, table, area);
    rtm_delete(table);
    unit->GetResolver()->ResolveContexts(unit);
  }
  {
    OBJECT_OPEN_WORKAREA area;
    area.object = unit;
    area.resolver = unit->GetResolver();
    CQNPhysicalPropCallback properties;
    const HRTM table = MakeTable(in);
    Feed(properties, table, area);
    rtm_delete(table);
  }
  {
    std::map<DWORD, CQNObject*> map;
    // The map only borrows the objects. When two share an id, the later one replaces the earlier
    // in the map, but both stay in the resolver.
    for (CQNObject* o = unit->GetResolver()->GetFirstObject(); o != nullptr;
         o = unit->GetResolver()->GetNextObject())
      map[o->GetId()] = o;
    OBJECT_OPEN_WORKAREA area;
    area.object = unit;
    area.objectMap = &map;
    CQNPhysicalPropCallback properties;
    const HRTM table = MakeTable(in);
    Feed(properties, table, area);
    rtm_delete(table);

    // Subject areas over the same map, one of them perhaps already there.
    CQNSubjectArea* existing = nullptr;
    const bool refresh = in.Byte() % 2 != 0;
    if (refresh) {
      // The id comes from the same 0 to 63 range as the table numbers, so a row can name this
      // area. It may displace an object in the map, which the resolver still holds.
      existing = new CQNSubjectArea("old", nullptr, in.Word() % 64);
      map[existing->GetId()] = existing;
    }
    // The factory lives across inputs, so handles from an earlier run must go first.
    factory.areas.clear();
    OBJECT_OPEN_WORKAREA areas;
    areas.object = unit;
    areas.objectMap = &map;
    areas.modeFlag = refresh ? 1 : 0;
    CQNSubjectAreaCallback rows;
    const HRTM areaTable = MakeTable(in);
    Feed(rows, areaTable, areas);
    rtm_delete(areaTable);
    for (DWORD handle : factory.areas) {
      // Checked right before each Deref, because the callback or an earlier turn of this loop may
      // already have dropped the area.
      if (!CQNObject::IsValidObject(handle)) continue;
      CQNObject* made = CQNObject::Deref(handle, kAnyClass);
      if (made->GetContext() != nullptr) {
        made->DropFromContextChain();
      } else {
        made->Drop();
      }
    }
    // This area was made with new, not through the factory, so the loop above does not meet it.
    if (existing != nullptr) existing->Drop();
  }
  // The unit gives back every object it built but those of the model class
  // (0 without a catalogue): those go here.
  std::vector<DWORD> kept;
  // Handles are gathered before DropContents, while the resolver can still be walked. The unit is
  // left out because it is dropped on its own below.
  for (CQNObject* o = unit->GetResolver()->GetFirstObject(); o != nullptr;
       o = unit->GetResolver()->GetNextObject())
    if (o != unit && o->GetClass() == QNClassNames::_ModelId()) kept.push_back(o->GetHandle());
  unit->DropContents(nullptr);
  unit->Drop();
  // Handles instead of pointers let an object that has already gone be skipped.
  for (DWORD handle : kept)
    if (CQNObject::IsValidObject(handle)) CQNObject::Deref(handle, kAnyClass)->Drop();
  CMessage::ClearEventLog();
  return 0;
}
