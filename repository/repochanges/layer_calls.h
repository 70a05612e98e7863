#pragma once
// What the change manager asks of the repository layer about display
// records, their updates and scripts. Records are the layer's display lines
// (CQNUpdateDisplay) and are only handed back, never looked into here; the
// table defaults to the layer's flat functions and tests put an in-memory
// layer in its place.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ptr_list.h"
#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "repochanges_export.h"

class CQNUpdateScript;
class QNOChangeRecordDisplayI;

namespace pm::repochanges {

using Record = void*;  // a display line of the layer

// Display-line cells the change manager reads and writes.
enum Column : int {
  kObject = 0,
  kOperation = 1,
  kUpdate = 2,
  kParents = 3,
  kTopLevel = 5,
  kStatus = 6,
  kToggleMark = 7,
  kPartner = 8,
  kNextInOrder = 9,
  kConverse = 10,
  kReferenced = 11,
  kFound = 12,
};

struct LayerCalls {
  std::function<QNOChangeRecordDisplayI*(Record)> asDisplay;  // what the filters read
  std::function<DWORD(Record, int column)> getProp;
  std::function<void(Record, int column, DWORD value)> setProp;
  std::function<std::string(Record)> description;      // with rich-text markup
  std::function<Record(DWORD handle)> recordOfHandle;  // column 8: the partner line
  std::function<bool(DWORD update)> isInConflict;      // column 2 or 10 handles
  std::function<bool(DWORD update)> isInternal;
  std::function<bool(DWORD update)> isBlockedBySecurity;
  std::function<std::string(DWORD object)> objectClass;
  std::function<std::string(DWORD object)> objectName;
  std::function<bool(CQNUpdateScript*)> abbreviated;
  std::function<int(CQNUpdateScript*)> toggleConstraints;
  std::function<std::string(CQNUpdateScript*)> toggleConstraintsText;
  std::function<std::string(CQNUpdateScript*)> scriptTitle;
  std::function<bool(CQNUpdateScript*)> twoWayConflicts;
  std::function<std::string(DWORD repository)> defaultExtension;
  // Objects.
  std::function<int(DWORD object)> objectClassId;
  std::function<int(DWORD object)> objectSubclassId;
  std::function<DWORD(DWORD object)> objectId;
  // The name and, in brackets, the class; shortened to size - 1 bytes.
  std::function<std::string(DWORD object, int size, int flag)> designation;
  // "Context", "Image" or "Twin"; 0 for none.
  std::function<DWORD(DWORD object, const char* association)> association;
  std::function<int(DWORD object)> parentCount;
  std::function<DWORD(DWORD object, int n)> parent;
  std::function<std::string(DWORD object)> fileName;
  std::function<std::string(DWORD object)> serverName;
  // Every object of a container; false when no iterator could be made.
  std::function<bool(DWORD container, std::vector<DWORD>& objects)> contents;
  std::function<std::string(DWORD repository, const char* kind, int id)> decode;
  // Display records: the object-and-property and object-and-action texts
  // (false when the record has none), its popup table (freed by the
  // caller) and its n-th parent and child records.
  std::function<bool(Record, int size, std::string& text)> objectProperty;
  std::function<bool(Record, int size, std::string& text)> objectAction;
  std::function<HRTM(Record)> popupInfo;
  std::function<Record(CPtrList* list, Record, int n)> parentRecord;
  std::function<Record(CPtrList* list, Record, int n)> childRecord;
  // Column 13 of a record: a text the record keeps its own copy of.
  std::function<void(Record, const std::string& text)> setEditedText;
  // Scripts.
  std::function<bool(CQNUpdateScript*)> facts;
  std::function<DWORD(CQNUpdateScript*)> preImage;
  std::function<DWORD(CQNUpdateScript*)> postImage;
  // A named query for an object; the table is freed by the caller.
  std::function<HRTM(DWORD repository, const char* query, DWORD object)> query;
};

// The calls in use; answers the previous set (a call left empty keeps
// the layer's own).
REPOCHANGES_API LayerCalls SetLayerCalls(const LayerCalls& calls);
REPOCHANGES_API const LayerCalls& Layer();

// The records of a display list in list order (none for a null list).
template <class F>
void ForEachRecord(CPtrList* list, F&& f) {
  if (list == nullptr) return;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) f(list->GetNext(pos));
}

}  // namespace pm::repochanges
