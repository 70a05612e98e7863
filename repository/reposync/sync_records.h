#pragma once
// What the synchronizer keeps of one repository object: its record (name,
// definition, object id, origin id and its text, the property values that
// carry changes), the text rule of every name comparison, the readers of
// single properties and the stored procedures that write objects and
// properties. Every server call answers its code; the caller stops at the
// first failure and names the procedure (SyncFailure).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace pm::reposync {

// Property ids of the data model and their counterparts in the process
// model; a property not in the table is never carried over.
inline constexpr long kDataName = 1, kDataType = 2, kDataDefinition = 3;
// The process model's properties the synchronizer reads and writes (the
// process modeller declares its properties to the repository under their
// framework codes).
struct ProcessProperty {
  long id;
  const char* name;
};
inline constexpr ProcessProperty kProcessProperties[] = {{147, "Name"},
                                                         {838, "XVDefinitionString"},
                                                         {858, "XVTVEntityId"},
                                                         {1303, "XVTVModelRef"},
                                                         {798, "XVArdelOnlyFlag"},
                                                         {799, "XVArdelGeneratedFlag"},
                                                         {856, "XVTVAttributeId"},
                                                         {859, "XVTVEntityType"},
                                                         {1312, "XVTVModelQNId"},
                                                         {861, "XVEntityRef"},
                                                         {795, "XVAttributeRef"},
                                                         {788, "XVActivityRef"}};
// The counterpart of a property id in the other model, 0 when none.
long CounterpartProperty(long propertyId);

// Two texts are equal when both are absent or empty, or both non-empty
// and equal by the platform's case-sensitive comparison (lstrcmp).
bool SyncTextsEqual(const char* a, const char* b);
bool SyncTextsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b);

// 40 upper-case hexadecimal digits of the 20 bytes, high half first.
std::string OriginText(const BYTE* originId);
// Empty, absent or forty "0" digits: no id.
bool IsNoOriginText(const char* text);
// A fresh origin id: a new GUID's 16 bytes, then 00 00 FF FF. False (the
// id left as it was) when no GUID can be made.
bool NewOriginId(BYTE* originId);

struct SyncerRecord;

struct SyncerPropertyValue {
  enum Kind : int { kNone = -1, kInteger = 0, kText = 1, kReference = 2 };
  int kind = kNone;
  long propertyId = 0;
  std::optional<std::string> text;
  long integer = 0;
  long reference = 0;
  bool loaded = false;
  bool changed = false;

  // Appends to the target a copy under the counterpart id, flagged
  // changed; nothing when there is no counterpart or the target holds a
  // value of that id already.
  void CarryTo(SyncerRecord& target) const;
  // Gives the target this content when both are of one kind (not none);
  // whether the target changed.
  bool AssignTo(SyncerPropertyValue& target) const;
};

// Which model an object belongs to: the name and definition properties
// and the write forms differ.
enum class SyncSide { kProcess, kData };

struct SyncerRecord {
  explicit SyncerRecord(SyncSide side) : side(side) {}
  SyncSide side;
  bool changed = false;
  bool isNew = false;
  std::optional<std::string> name;
  std::optional<std::string> definition;
  long objectId = 0;
  std::vector<SyncerPropertyValue> properties;
  BYTE originId[21] = {};
  std::string originText;

  void AddLoadedText(long propertyId, std::optional<std::string> text);
  void AddChangedText(long propertyId, std::optional<std::string> text);
  void AddInteger(long propertyId, long value);
  void AddChangedInteger(long propertyId, long value);
  void AddReference(long propertyId, long objectId);
  void AddChangedReference(long propertyId, long objectId);
  // The first value of that id, null when none.
  SyncerPropertyValue* FindValue(long propertyId);
  const SyncerPropertyValue* FindValue(long propertyId) const;
  // Drops the first value of that id from the list (the server's rows are
  // deleted with DeletePropertyRows).
  void ForgetValue(long propertyId);

  // Name and definition with their properties (147/838 or 1/3): the
  // process side stores an absent definition as two blanks and appends
  // nothing; the data side stores nothing for an absent value.
  void SetName(std::optional<std::string> text, bool loaded);
  void SetDefinition(std::optional<std::string> text, bool loaded);
  // Sets the origin id (20 bytes) and its text.
  void SetOrigin(const BYTE* id);
};

// The first failure of a run: the procedure or query and its code.
struct SyncFailure {
  std::string what;
  long code = 0;
  bool failed() const { return !what.empty(); }
};

// --- Reading single properties (the current repository's queries) ---
// The text of the last value (by sequence number), its pieces joined in
// piece order; none when it has no text. The process form takes only
// non-null values.
std::optional<std::string> ReadText(SyncSide side, long objectId, long propertyId);
// The first nonzero integer, else 0.
long ReadInteger(SyncSide side, long objectId, long propertyId);
// The first nonzero reference, else 0.
long ReadReference(long objectId, long propertyId);
// The record's origin from its one current master row; false (the record
// as it was) without an id, a table, exactly one row or a value.
bool LoadOrigin(SyncerRecord& record);

// The first column of every row of a query text, as integers (null cells
// as 0); empty when the query yields no table.
std::vector<long> QueryLongs(const std::string& text);
// The first column of a query's rows grouped by the second, each group in
// the rows' order (nulls read 0).
std::unordered_map<long, std::vector<long>> QueryLongsBySecond(const std::string& text);
// The pattern with up to two integers put in.
std::string FormatQuery(const char* pattern, long a, long b = 0);

// --- Writing (stored procedures; every code checked) ---
// Asked before each stored procedure of this file with its name; a nonzero
// answer is taken as the procedure's code and the procedure is not called.
// Tests put failures in through it; answers the previous one.
using ProcedureGate = std::function<long(const char* procedure)>;
ProcedureGate SetProcedureGate(ProcedureGate gate);
// A new object of the class in the container of the model; the record's
// object id becomes the server's. The origin goes with 20 bytes for
// process-model objects, 21 for data-model objects.
bool CreateObject(SyncerRecord& record, long modelId, long containerId, long classId,
                  SyncFailure& failure);
// One property value: the data side at sequence 0, the process side at
// two (sequence 0 with the flag word, then 1 with the value; an absent or
// empty text as one blank). A text longer than one row goes in pieces of
// the program's own cut, numbered from 0.
bool WriteProperty(const SyncerRecord& record, const SyncerPropertyValue& value,
                   SyncFailure& failure);
// While one lives, the rows WriteProperty writes and the deletions of
// DeletePropertyRows are queued and sent several per server call (rows five
// a call by "qn_Property_NewRows", deletions twenty a call by
// "qn_Property_DeleteRows") instead of one call each: the gate is still
// asked once per row or deletion, in the same order, and a refused call
// stops the caller naming "qn_Property_New" or "qn_Property_Delete". The
// queue goes to the server, deletions first, before every other procedure
// of this file except CreateObject (which touches no property row), before
// the deletion of a pair that has queued rows, before any failure is
// reported (an earlier row's failure comes first) and at Flush. Only for
// rows that cannot exist yet: on an object made in this transaction, or
// after DeletePropertyRows of that property. A data-side name row (property
// 1, sequence 0) is always written alone, its procedure renaming the object
// too. What is still queued when it ends is dropped (the failed run is
// rolled back). One at a time; outside it every call is made at once.
class PropertyRowBatch {
 public:
  PropertyRowBatch();
  ~PropertyRowBatch();
  PropertyRowBatch(const PropertyRowBatch&) = delete;
  PropertyRowBatch& operator=(const PropertyRowBatch&) = delete;
  // Sends the queue.
  bool Flush(SyncFailure& failure);
};
// Deletes every row of the object's property.
bool DeletePropertyRows(long objectId, long propertyId, SyncFailure& failure);
// A new version of the stored model.
bool IncrementVersion(long modelId, SyncFailure& failure);
// Keeps an object of the model as the version IncrementVersion just made
// holds it, before the run changes its rows in place; *kept is false when
// the model's library keeps no versions (nothing is written then, and no
// later object needs the call).
bool KeepObject(long modelId, long objectId, bool* kept, SyncFailure& failure);
// A new subject area of the data model with its stored display ("Display1");
// *areaId gets the subject area's id.
bool NewSubjectArea(long modelId, const BYTE* areaOrigin, const BYTE* displayOrigin,
                    const std::string& name, short areaClass, short displayClass, long* areaId,
                    SyncFailure& failure);
// Makes the entity a member of the subject area (property 467) with a
// drawing object in the area's stored display; a member stays one.
bool AddEntityToSubjectArea(long modelId, long areaId, long entityId, const BYTE* entityOrigin,
                            short drawingClass, short areaClass, short displayClass,
                            SyncFailure& failure);

}  // namespace pm::reposync
