#pragma once
// An in-memory repository layer for the change manager's tests: display
// records with the layer's cells, their updates, objects and scripts, put
// in place of the layer's flat functions.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repository/repochanges/layer_calls.h"
#include "repository/repocore/base_object.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"

namespace repochanges_test {

// A repository object that answers the category questions as it is told.
class FakeObject : public CQNBaseObject {
 public:
  FakeObject() : CQNBaseObject(10, "object", nullptr, 0) {}
  int IsCategoryMember() override { return graphical ? 1 : 0; }
  int PropertyIsCategoryMember(unsigned short) override { return graphicalProperty ? 1 : 0; }
  bool graphical = false;
  bool graphicalProperty = false;
};

// A display record and its change record in one.
class FakeRecord : public QNOChangeRecordDisplayI, public QNOChangeRecordI {
 public:
  QNOChangeRecordDisplayI* Converse() override { return converse; }
  bool IsTopLevel() override { return cells[5] != 0; }
  QNOChangeRecordI* Record() override { return this; }
  bool IsCancelled() override { return cells[6] == 1; }
  bool IsConflicted() override { return conflicted; }
  IQNObject* Object() override { return object; }
  int OperationType() override { return static_cast<int>(cells[1]); }
  unsigned short PropertyId() override { return 7; }
  bool ReadOnly() override { return readOnly; }
  IQNObject* TargetObject() override { return nullptr; }

  DWORD handle = 0;
  DWORD cells[14] = {};
  std::string description;
  FakeRecord* converse = nullptr;
  IQNObject* object = nullptr;
  bool conflicted = false;
  bool internal = false;
  bool blocked = false;
  bool readOnly = false;
  // Texts the layer gives for the record; `hasProperty` false: none.
  bool hasProperty = false;
  std::string property;
  std::string action;
  // The popup table's rows: property, value, editable (-1: null).
  struct Popup {
    std::string property, value;
    int editable = -1;
  };
  std::vector<Popup> popup;
  std::vector<FakeRecord*> parents, children;
  std::string edited;  // column 13
};

// What the layer tells of an object.
struct FakeObj {
  int classId = 0;
  int subclassId = 0;
  DWORD id = 0;
  std::string name;
  std::string designation;
  DWORD context = 0;
  DWORD image = 0;
  std::vector<DWORD> parents;
  std::vector<DWORD> contents;
  std::string fileName;
};

struct FakeScript {
  int constraints = 0;
  std::string constraintsText;
  std::string title;
  bool twoWay = false;
  bool abbreviated = false;
  bool facts = false;
  DWORD pre = 0, post = 0;
};

class FakeLayer {
 public:
  FakeLayer();
  ~FakeLayer();
  // A record appended to list (1 or 2): operation, top-level, parents.
  FakeRecord& Add(int list, DWORD operation, const std::string& description, bool topLevel = true,
                  DWORD parents = 0);
  // Makes two records partners (cell 8 both ways) and in conflict.
  void Pair(FakeRecord& left, FakeRecord& right);
  CQNUpdateScript* Script(int n) { return reinterpret_cast<CQNUpdateScript*>(&scripts[n - 1]); }
  FakeScript& ScriptData(int n) { return scripts[n - 1]; }
  CPtrList list1, list2;
  std::map<DWORD, std::pair<std::string, std::string>> objects;  // class, name
  std::string defaultExtension = "XV1";
  std::map<DWORD, FakeObj> objs;
  std::map<int, std::string> classNames;  // what decoding a class id gives
  // The "Object Version Get Info" table of an object (0: none).
  std::function<HRTM(DWORD object)> versionInfo;
  int queries = 0;
  // Adds an object with that handle.
  FakeObj& Obj(DWORD handle, int classId, const std::string& designation, DWORD context = 0);
  FakeScript scripts[2];

 private:
  class Host;
  std::deque<FakeRecord> records_;
  std::unique_ptr<Host> host_;
  pm::repochanges::LayerHost* previous_ = nullptr;
};

// The toggle callback of the layer, carried out on the fake records: marked
// records of list 1 flip between executable and cancelled; every record's
// mark is cleared. Counts its calls.
void FakeToggle(void* list1, void* script1, void* list2, void* script2);
extern int g_toggleCalls;
extern void* g_toggleArgs[4];  // the pointers of the last call

}  // namespace repochanges_test
