#pragma once
// What the change manager asks of the repository layer about display
// records, their updates and scripts. Records are the layer's display lines
// (CQNUpdateDisplay) and are only handed back, never looked into here; the
// host defaults to the layer's flat functions and tests put an in-memory
// layer in its place.
#include <string>
#include <vector>

#include "platform/core/ptr_list.h"
#include "platform/core/wintypes.h"
#include "repochanges_export.h"
#include "reportdata/resulttable/resulttable.h"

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

// The repository layer as the change manager sees it; the layer's flat
// functions unless a test has set a layer of its own.
class LayerHost {
 public:
  virtual ~LayerHost() = default;
  virtual QNOChangeRecordDisplayI* asDisplay(Record) = 0;  // what the filters read
  virtual DWORD getProp(Record, int column) = 0;
  virtual void setProp(Record, int column, DWORD value) = 0;
  virtual std::string description(Record) = 0;      // with rich-text markup
  virtual Record recordOfHandle(DWORD handle) = 0;  // column 8: the partner line
  virtual bool isInConflict(DWORD update) = 0;      // column 2 or 10 handles
  virtual bool isInternal(DWORD update) = 0;
  virtual bool isBlockedBySecurity(DWORD update) = 0;
  virtual std::string objectClass(DWORD object) = 0;
  virtual std::string objectName(DWORD object) = 0;
  virtual bool abbreviated(CQNUpdateScript*) = 0;
  virtual int toggleConstraints(CQNUpdateScript*) = 0;
  virtual std::string toggleConstraintsText(CQNUpdateScript*) = 0;
  virtual std::string scriptTitle(CQNUpdateScript*) = 0;
  virtual bool twoWayConflicts(CQNUpdateScript*) = 0;
  virtual std::string defaultExtension(DWORD repository) = 0;
  // Objects.
  virtual int objectClassId(DWORD object) = 0;
  virtual int objectSubclassId(DWORD object) = 0;
  virtual DWORD objectId(DWORD object) = 0;
  // The name and, in brackets, the class; shortened to size - 1 bytes.
  virtual std::string designation(DWORD object, int size, int flag) = 0;
  // "Context", "Image" or "Twin"; 0 for none.
  virtual DWORD association(DWORD object, const char* association) = 0;
  virtual int parentCount(DWORD object) = 0;
  virtual DWORD parent(DWORD object, int n) = 0;
  virtual std::string fileName(DWORD object) = 0;
  virtual std::string serverName(DWORD object) = 0;
  // Every object of a container; false when no iterator could be made.
  virtual bool contents(DWORD container, std::vector<DWORD>& objects) = 0;
  virtual std::string decode(DWORD repository, const char* kind, int id) = 0;
  // Display records: the object-and-property and object-and-action texts
  // (false when the record has none), its popup table (freed by the
  // caller) and its n-th parent and child records.
  virtual bool objectProperty(Record, int size, std::string& text) = 0;
  virtual bool objectAction(Record, int size, std::string& text) = 0;
  virtual HRTM popupInfo(Record) = 0;
  virtual Record parentRecord(CPtrList* list, Record, int n) = 0;
  virtual Record childRecord(CPtrList* list, Record, int n) = 0;
  // Column 13 of a record: a text the record keeps its own copy of.
  virtual void setEditedText(Record, const std::string& text) = 0;
  // Scripts.
  virtual bool facts(CQNUpdateScript*) = 0;
  virtual DWORD preImage(CQNUpdateScript*) = 0;
  virtual DWORD postImage(CQNUpdateScript*) = 0;
  // A named query for an object; the table is freed by the caller.
  virtual HRTM query(DWORD repository, const char* query, DWORD object) = 0;
};

// The layer in use: the repository layer's flat functions unless another
// is set.
REPOCHANGES_API LayerHost& Layer();
// Sets the layer (nullptr: the repository layer's own); answers the one set
// before (nullptr when it was the repository layer's own).
REPOCHANGES_API LayerHost* SetLayerHost(LayerHost* host);

// The records of a display list in list order (none for a null list).
template <class F>
void ForEachRecord(CPtrList* list, F&& f) {
  if (list == nullptr) return;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) f(list->GetNext(pos));
}

}  // namespace pm::repochanges
