/*
 * Reads and writes the synchronizer's records in the current repository. Reads run a query text
 * and interpret its rows; writes are stored-procedure calls, each checked against the procedure
 * gate first. While a PropertyRowBatch exists, property rows and deletions collect in one shared
 * queue and go out in grouped calls, so a write may be reported as done before it is sent. The
 * other writing procedures flush that queue before they run, except object creation, which does so
 * only when it fails. The owner of a batch must call Flush before the batch ends, since its
 * destructor discards what is left. Errors travel in a SyncFailure that keeps the first one.
 */
#include "repository/reposync/sync_records.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/core/guid.h"
#include "platform/core/strcompare.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/phys_prop_writers.h"
#include "repository/reposync/sync_reads.h"

namespace pm::reposync {
namespace {

constexpr int kNumberArg = 0x1, kTextArg = 0x2, kBinaryArg = 0x40;
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

bool Empty(const char* t) { return t == nullptr || *t == '\0'; }

// The rows of a query text on the current repository; the table is freed
// by the caller's guard.
struct Table {
  explicit Table(const std::string& text)
      : handle(QNQueryExecuteText(CurrentRepositoryHandle(), nullptr, text.c_str(), nullptr)) {}
  ~Table() {
    if (handle != 0) rtm_delete(handle);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  // A failed query and an empty result both count as 0 rows, so callers need no separate check of
  // the handle.
  DWORD Rows() const { return handle != 0 ? rtm_get_nrows(handle) : 0; }
  static DWORD CurrentRepositoryHandle() {
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    return repository != nullptr ? repository->GetHandle() : 0;
  }
  HRTM handle;
};

std::string Format(const char* pattern, long a, long b) {
  char text[512];
  // The text is cut at 511 characters. A pattern with one placeholder may be used too, since
  // surplus arguments are ignored.
  std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
  return text;
}

bool Fail(SyncFailure& failure, const char* what, long code) {
  // Only the first failure is recorded; later ones, often its consequences, do not overwrite it.
  // The constant false lets callers report and return in one statement.
  if (!failure.failed()) {
    failure.what = what;
    failure.code = code;
  }
  return false;
}

ProcedureGate& Gate() {
  static ProcedureGate gate;
  return gate;
}

// A nonzero code from the gate stands for a refusal: the callers report it and do not call the
// procedure. Without a gate everything passes.
long GateCode(const char* procedure) { return Gate() ? Gate()(procedure) : 0; }

// What a PropertyRowBatch holds back: the property deletions, then the
// rows, each in the callers' order. A deletion always precedes the rows
// queued after it, and no row of a pair is queued ahead of that pair's
// deletion (DeletePropertyRows sends the queue first then), so sending
// every queued deletion before the rows gives the tables the callers'
// result.
struct QueuedRow {
  LONG object = 0, property = 0, sequence = 0, piece = 0, reference = 0, integer = 0;
  bool hasReference = false, hasInteger = false, hasText = false;
  std::string text;
};
// The queue holds 20 rows, that is four full calls of five, before PropertyRow sends it.
constexpr std::size_t kRowsPerCall = 5, kRowsQueued = 4 * kRowsPerCall, kDeletesPerCall = 20;
// Depth counts the batches alive at the moment, so nested batches share one queue and only the
// outermost one ends the queuing.
struct RowQueue {
  int depth = 0;
  std::vector<std::pair<LONG, LONG>> deletes;
  std::vector<QueuedRow> rows;
};
RowQueue& Queue() {
  static RowQueue queue;
  return queue;
}

// One argument of a call: kind, address, length.
struct Slot {
  int kind = 0;
  void* address = nullptr;
  int length = 0;
};
// Turns a flat argument number into a part of a slot: J = 7 gives slot 2 and remainder 1, its
// address. Three numbers per slot yield the kind, address, length order ServerCall takes.
template <std::size_t J, std::size_t N>
auto SlotPart(const std::array<Slot, N>& slots) {
  if constexpr (J % 3 == 0)
    return slots[J / 3].kind;
  else if constexpr (J % 3 == 1)
    return slots[J / 3].address;
  else
    return slots[J / 3].length;
}
template <std::size_t N>
TVRRC CallWithSlots(const char* procedure, const std::array<Slot, N>& slots) {
  // The index sequence expands to 3 * N arguments, so the argument list always has the fixed size
  // of the procedure, however few slots are filled.
  return [&]<std::size_t... J>(std::index_sequence<J...>) {
    return CQNObject::ServerCall(procedure, nullptr, static_cast<WORD>(N), SlotPart<J>(slots)...);
  }
  (std::make_index_sequence<3 * N>());
}

// Sends the queued deletions, twenty pairs a call (object, property; null
// pairs for the rest). The list is empty afterwards whatever the outcome.
TVRRC SendDeletes() {
  std::vector<std::pair<LONG, LONG>> pairs;
  // Swapping empties the shared list at once and keeps the pairs in a local vector, so the
  // addresses put into the slots stay valid during the calls.
  pairs.swap(Queue().deletes);
  for (std::size_t first = 0; first < pairs.size(); first += kDeletesPerCall) {
    std::array<Slot, 2 * kDeletesPerCall> slots{};
    for (std::size_t g = 0; g < kDeletesPerCall; ++g) {
      // With 23 pairs the first call carries 20, the second carries 3 and 17 null pairs.
      const bool used = first + g < pairs.size();
      slots[2 * g] = {kNumberArg, used ? &pairs[first + g].first : nullptr, 4};
      slots[2 * g + 1] = {kNumberArg, used ? &pairs[first + g].second : nullptr, 4};
    }
    // The first refused call ends the loop; the pairs not yet sent are dropped with the local
    // vector.
    if (const TVRRC rc = CallWithSlots("qn_Property_DeleteRows", slots)) return rc;
  }
  return 0;
}

// Sends the queued rows, five a call in their order: object, property,
// sequence, piece, reference, integer, text per row, null groups for the
// rest. The list is empty afterwards whatever the outcome.
TVRRC SendRows() {
  std::vector<QueuedRow> rows;
  rows.swap(Queue().rows);
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerCall) {
    std::array<Slot, 7 * kRowsPerCall> slots{};
    for (std::size_t g = 0; g < kRowsPerCall; ++g) {
      Slot* s = &slots[7 * g];
      // Every group starts as nulls with the right kinds and lengths, so unused groups and absent
      // values need no further handling.
      for (int k = 0; k < 6; ++k) s[k] = {kNumberArg, nullptr, 4};
      s[6] = {kTextArg, nullptr, 0};
      if (first + g >= rows.size()) continue;
      QueuedRow& r = rows[first + g];
      s[0].address = &r.object;
      s[1].address = &r.property;
      s[2].address = &r.sequence;
      s[3].address = &r.piece;
      // An absent value stays a null address and is stored as NULL, which differs from a stored 0.
      if (r.hasReference) s[4].address = &r.reference;
      if (r.hasInteger) s[5].address = &r.integer;
      // The length includes the terminating zero, so "abc" is passed with length 4.
      if (r.hasText) s[6] = {kTextArg, r.text.data(), static_cast<int>(r.text.size() + 1)};
    }
    if (const TVRRC rc = CallWithSlots("qn_Property_NewRows", slots)) return rc;
  }
  return 0;
}

// Sends the whole queue; a refusal is named by the procedure the callers
// asked for.
bool FlushQueued(SyncFailure& failure) {
  if (const TVRRC rc = SendDeletes()) {
    // The rows were to follow the deletions; after a refused deletion they are thrown away so that
    // they do not land beside old rows.
    Queue().rows.clear();
    return Fail(failure, "qn_Property_Delete", rc);
  }
  const TVRRC rc = SendRows();
  return rc == 0 || Fail(failure, "qn_Property_New", rc);
}

// A failure reported after the queue, whose own failure came first.
bool Stop(SyncFailure& failure, const char* what, long code) {
  // The queued writes were asked for earlier, so they are sent first. If one of them fails, its
  // error is the one that remains, because Fail keeps an earlier entry.
  FlushQueued(failure);
  return Fail(failure, what, code);
}

}  // namespace

ProcedureGate SetProcedureGate(ProcedureGate gate) {
  // After the swap the parameter holds the former gate, which the caller can hand back later to
  // restore it.
  std::swap(Gate(), gate);
  return gate;
}

std::vector<long> QueryLongs(const std::string& text) {
  Table t(text);
  std::vector<long> values;
  values.reserve(t.Rows());
  for (DWORD i = 0; i < t.Rows(); ++i) {
    const HRTMROW row = rtm_nth_row(t.handle, i);
    // A null cell becomes 0 instead of being skipped, so the result has one entry per row.
    values.push_back(rtm_is_null(0, row) ? 0 : rtm_row_val(0, row).AsLong());
  }
  return values;
}

std::unordered_map<long, std::vector<long>> QueryLongsBySecond(const std::string& text) {
  Table t(text);
  std::unordered_map<long, std::vector<long>> groups;
  for (DWORD i = 0; i < t.Rows(); ++i) {
    const HRTMROW row = rtm_nth_row(t.handle, i);
    const long key = rtm_is_null(1, row) ? 0 : rtm_row_val(1, row).AsLong();
    // Column 0 is collected under the value of column 1, in row order: rows (5, 9), (6, 9), (7, 2)
    // give 9 -> {5, 6} and 2 -> {7}. A null key falls into group 0.
    groups[key].push_back(rtm_is_null(0, row) ? 0 : rtm_row_val(0, row).AsLong());
  }
  return groups;
}

std::string FormatQuery(const char* pattern, long a, long b) { return Format(pattern, a, b); }

long CounterpartProperty(long propertyId) {
  static constexpr long kPairs[][2] = {{kDataName, ZQProperty::kName},
                                       {kDataType, ZQProperty::kTVEntityType},
                                       {kDataDefinition, ZQProperty::kDefinitionString}};
  // The pairs are searched in both directions, so the same call maps a data property to its
  // process property and back; 0 means there is no partner.
  for (const auto& pair : kPairs) {
    if (pair[0] == propertyId) return pair[1];
    if (pair[1] == propertyId) return pair[0];
  }
  return 0;
}

bool SyncTextsEqual(const char* a, const char* b) {
  // Null and "" count as equal, and lstrcmp only ever sees two texts with content.
  if (Empty(a) || Empty(b)) return Empty(a) && Empty(b);
  return lstrcmp(a, b) == 0;
}

bool SyncTextsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return SyncTextsEqual(a ? a->c_str() : nullptr, b ? b->c_str() : nullptr);
}

std::string OriginText(const BYTE* originId) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(40, '0');
  for (int i = 0; i < 20; ++i) {
    // The high half of the byte comes first: 0x3F becomes "3F", and 20 bytes fill exactly 40
    // digits.
    text[2 * i] = kDigits[originId[i] >> 4];
    text[2 * i + 1] = kDigits[originId[i] & 0x0F];
  }
  return text;
}

bool IsNoOriginText(const char* text) {
  if (Empty(text)) return true;
  // Both tests are needed: strspn alone would accept 40 zeros followed by other characters, and
  // the length alone would accept any 40.
  return std::strlen(text) == 40 && std::strspn(text, "0") == 40;
}

bool NewOriginId(BYTE* originId) {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) return false;
  static_assert(sizeof(GUID) == 16);
  std::memcpy(originId, &guid, 16);
  // The GUID fills bytes 0 to 15 and these four complete the 20. As the last two are not zero, the
  // text of such an id never passes IsNoOriginText.
  originId[16] = 0x00;
  originId[17] = 0x00;
  originId[18] = 0xFF;
  originId[19] = 0xFF;
  return true;
}

void SyncerPropertyValue::CarryTo(SyncerRecord& target) const {
  const long id = CounterpartProperty(propertyId);
  // A value the target already has is left alone, so carrying never overwrites it or adds a second
  // entry for the property.
  if (id == 0 || target.FindValue(id) != nullptr) return;
  SyncerPropertyValue copy = *this;
  copy.propertyId = id;
  // The copy did not come from the target's own rows, so it is marked as changed and not as
  // loaded.
  copy.loaded = false;
  copy.changed = true;
  // Appending can move the vector's storage, so pointers obtained earlier from the target's
  // FindValue must not be used afterwards.
  target.properties.push_back(std::move(copy));
}

bool SyncerPropertyValue::AssignTo(SyncerPropertyValue& target) const {
  // Values of different kinds, or without a kind, are not assigned; the result false then looks
  // the same as "no difference".
  if (kind != target.kind || kind == kNone) return false;
  switch (kind) {
    case kInteger: {
      const bool differs = target.integer != integer;
      target.integer = integer;
      return differs;
    }
    case kReference: {
      const bool differs = target.reference != reference;
      target.reference = reference;
      return differs;
    }
    default: {
      // A target without a text counts as different even if the source has none either; two
      // present texts are compared with null and empty treated alike. The text is copied in both
      // cases.
      const bool differs = !target.text || !SyncTextsEqual(text, target.text);
      target.text = text;
      return differs;
    }
  }
}

void SyncerRecord::AddLoadedText(long id, std::optional<std::string> text) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kText;
  v.propertyId = id;
  v.text = std::move(text);
  v.loaded = true;
  properties.push_back(std::move(v));
}

void SyncerRecord::AddChangedText(long id, std::optional<std::string> text) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kText;
  v.propertyId = id;
  v.text = std::move(text);
  v.changed = true;
  properties.push_back(std::move(v));
}

void SyncerRecord::AddInteger(long id, long value) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kInteger;
  v.propertyId = id;
  v.integer = value;
  properties.push_back(std::move(v));
}

void SyncerRecord::AddChangedInteger(long id, long value) {
  AddInteger(id, value);
  // AddInteger has just appended the entry, so back() is the one to mark.
  properties.back().changed = true;
}

void SyncerRecord::AddReference(long id, long object) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kReference;
  v.propertyId = id;
  v.reference = object;
  properties.push_back(std::move(v));
}

void SyncerRecord::AddChangedReference(long id, long object) {
  AddReference(id, object);
  properties.back().changed = true;
}

SyncerPropertyValue* SyncerRecord::FindValue(long id) {
  // The first entry with the id wins. The pointer refers into the vector and holds only until
  // entries are added or removed.
  for (SyncerPropertyValue& v : properties)
    if (v.propertyId == id) return &v;
  return nullptr;
}

const SyncerPropertyValue* SyncerRecord::FindValue(long id) const {
  for (const SyncerPropertyValue& v : properties)
    if (v.propertyId == id) return &v;
  return nullptr;
}

void SyncerRecord::ForgetValue(long id) {
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    if (it->propertyId == id) {
      // Erasing invalidates the iterator, so the method leaves at once; a second entry with the
      // same id would remain.
      properties.erase(it);
      return;
    }
  }
}

void SyncerRecord::SetName(std::optional<std::string> text, bool loaded) {
  // A data-side record without a name text keeps its name and gets no entry, whereas the process
  // side records the missing text.
  if (side == SyncSide::kData && !text) return;
  // The copy must come before the moves below, which leave the parameter without a dependable
  // value.
  name = text;
  const long id = side == SyncSide::kProcess ? ZQProperty::kName : kDataName;
  loaded ? AddLoadedText(id, std::move(text)) : AddChangedText(id, std::move(text));
}

void SyncerRecord::SetDefinition(std::optional<std::string> text, bool loaded) {
  if (!text) {
    // A missing process-side definition is represented by two blanks in the field alone; no
    // property entry is added, so there is nothing to write for it.
    if (side == SyncSide::kProcess) definition = "  ";
    return;
  }
  definition = text;
  const long id = side == SyncSide::kProcess ? ZQProperty::kDefinitionString : kDataDefinition;
  loaded ? AddLoadedText(id, std::move(text)) : AddChangedText(id, std::move(text));
}

void SyncerRecord::SetOrigin(const BYTE* id) {
  std::memcpy(originId, id, 20);
  // The 21st byte is kept at zero because CreateObject passes 21 bytes for data-side records.
  originId[20] = 0;
  originText = OriginText(originId);
}

std::optional<std::string> ReadText(SyncSide side, long objectId, long propertyId) {
  // The process query leaves out null texts, so it finds the last value that has one. The data
  // query keeps them, so a last value without text gives no text even if an earlier one had some.
  const char* pattern =
      side == SyncSide::kProcess
          ? "SELECT \t\tStringValue, SequenceNumber\t\tFROM \t\t\tqnObjectProperty \t\tWHERE "
            "\t\t\tObjectId= %d \t\t\tand StringValue is NOT NULL \t\t\tand PropertyId= %d "
            "ORDER BY SequenceNumber, ValueSequenceCount"
          : "SELECT \t\tStringValue, SequenceNumber\t\tFROM \t\t\tqnObjectProperty \t\tWHERE "
            "\t\t\tObjectId= %d \t\t\tand PropertyId= %d ORDER BY SequenceNumber, "
            "ValueSequenceCount";
  Table t(Format(pattern, objectId, propertyId));
  if (t.Rows() == 0) return std::nullopt;
  // A text longer than one row is stored in pieces of one value: the last
  // value's pieces, joined in their order.
  auto sequenceOf = [&](DWORD i) {
    const HRTMROW row = rtm_nth_row(t.handle, i);
    return rtm_is_null(1, row) ? 0L : static_cast<long>(rtm_row_val(1, row).AsLong());
  };
  // The rows are sorted by sequence, so the last row names the last value, and walking back finds
  // its first piece. With sequences 0, 1, 1 the join starts at row 1.
  const long last = sequenceOf(t.Rows() - 1);
  DWORD first = t.Rows() - 1;
  while (first > 0 && sequenceOf(first - 1) == last) --first;
  std::optional<std::string> text;
  for (DWORD i = first; i < t.Rows(); ++i) {
    const HRTMROW row = rtm_nth_row(t.handle, i);
    const char* piece = rtm_is_null(0, row) ? nullptr : rtm_row_val(0, row).AsText();
    // The result stays empty unless some piece has a text, which keeps "no text" apart from "".
    if (piece != nullptr) text = text.value_or(std::string()) + piece;
  }
  return text;
}

long ReadInteger(SyncSide side, long objectId, long propertyId) {
  const char* pattern =
      side == SyncSide::kProcess
          ? "SELECT \tIntValue \tFROM \t\tqnObjectProperty \tWHERE \t\tObjectId = %d\t\tand "
            "PropertyId= %d "
          : "SELECT \t\t\t\tIntValue \tFROM \t\tqnObjectProperty  \tWHERE \t\tObjectId = %d\t\tand "
            "PropertyId= %d ";
  Table t(Format(pattern, objectId, propertyId));
  for (DWORD i = 0; i < t.Rows(); ++i) {
    const HRTMROW row = rtm_nth_row(t.handle, i);
    // Zero and null are both passed over, so a placeholder row does not hide a value stored in
    // another row. The result 0 can mean no rows as well as only zeros.
    if (!rtm_is_null(0, row) && rtm_row_val(0, row).AsLong() != 0)
      return rtm_row_val(0, row).AsLong();
  }
  return 0;
}

long ReadReference(long objectId, long propertyId) {
  Table t(
      Format(" SELECT \t\tValueObjectId \tFROM \t\tqnObjectProperty  \tWHERE \t\tObjectId = %d "
             "and PropertyId=%d \t\tand ValueObjectId is NOT NULL  \t\tand ValueObjectId != 0",
             objectId, propertyId));
  // The query already excludes null and zero references, so the first row is the answer.
  if (t.Rows() == 0) return 0;
  const HRTMROW row = rtm_nth_row(t.handle, 0);
  return rtm_is_null(0, row) ? 0 : rtm_row_val(0, row).AsLong();
}

bool LoadOrigin(SyncerRecord& record) {
  if (record.objectId == 0) return false;
  Table t(
      Format("SELECT mo.ObjectId,mo.OriginId \tFROM\tqnObject mo\tWHERE mo.MasterId=mo.ObjectId "
             "\tand (mo.EndVersion is NULL or mo.EndVersion =0) \tand mo.ObjectId=%d",
             record.objectId, 0));
  // Only exactly one current master row is accepted; a failed query gives 0 rows and ends here as
  // well.
  if (t.Rows() != 1) return false;
  BYTE value[20];
  if (!OriginOfCell(t.handle, 1, rtm_nth_row(t.handle, 0), value)) return false;
  // The record is touched only after the cell proved readable, so a failed load leaves its former
  // origin in place.
  record.SetOrigin(value);
  return true;
}

bool CreateObject(SyncerRecord& record, long modelId, long containerId, long classId,
                  SyncFailure& failure) {
  LONG model = modelId, container = containerId, cls = classId, zero = 0, made = 0;
  // The origin's length depends on the side: the 20 id bytes, or those and the zero byte behind
  // them.
  const int originBytes = record.side == SyncSide::kProcess ? 20 : 21;
  if (const long code = GateCode("qn_Object_New_i")) return Stop(failure, "qn_Object_New_i", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Object_New_i", nullptr, 6, kNumberArg, static_cast<void*>(&model), 4, kNumberArg,
      static_cast<void*>(&container), 4, kNumberArg, static_cast<void*>(&cls), 4, kNumberArg,
      static_cast<void*>(&zero), 4, kBinaryArg, static_cast<void*>(record.originId), originBytes,
      kOutNumber, static_cast<void*>(&made), 4);
  if (rc != 0) return Stop(failure, "qn_Object_New_i", rc);
  // A successful call that returns no new id is treated as a failure with code -1, so objectId is
  // never set to 0 here.
  if (made == 0) return Stop(failure, "qn_Object_New_i", -1);
  record.objectId = made;
  return true;
}

namespace {

// One "qn_Property_New" row (one piece of a value); null pointers are NULL
// values. Inside a PropertyRowBatch the row is queued instead, but for the
// first piece of a data-side name (see there). A later piece goes as a new
// row, never by "qn_Property_New": for a data-side name that procedure
// would rename the object after the piece, and the first piece has
// deleted the value's old rows already.
bool PropertyRow(long objectId, long propertyId, long sequence, long piece, const LONG* reference,
                 const LONG* integer, const char* text, SyncFailure& failure) {
  // The gate is asked when a row is requested, not when it is sent, so it sees the rows in the
  // callers' order even inside a batch.
  if (const long code = GateCode("qn_Property_New")) return Stop(failure, "qn_Property_New", code);
  RowQueue& queue = Queue();
  // Outside a batch a later piece also takes this path, but the return below then flushes it at
  // once. Only a data-side name at sequence 0 has its first piece sent directly during a batch.
  if (piece > 0 || (queue.depth > 0 && !(propertyId == kDataName && sequence == 0))) {
    QueuedRow& row = queue.rows.emplace_back();
    row.object = objectId;
    row.property = propertyId;
    row.sequence = sequence;
    row.piece = piece;
    row.hasReference = reference != nullptr;
    row.reference = reference != nullptr ? *reference : 0;
    row.hasInteger = integer != nullptr;
    row.integer = integer != nullptr ? *integer : 0;
    row.hasText = text != nullptr;
    // The queue owns a copy of the text, since the caller's string may be gone when the row is
    // sent.
    if (text != nullptr) row.text = text;
    // Inside a batch the 20th row triggers the sending. True for an earlier row means only that it
    // is queued; its failure may show up in a later call.
    return (queue.depth > 0 && queue.rows.size() < kRowsQueued) || FlushQueued(failure);
  }
  // A direct call must not overtake writes still waiting in the queue.
  if (!FlushQueued(failure)) return false;
  LONG zero = 0, object = objectId, id = propertyId, seq = sequence;
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Property_New", nullptr, 8, kNumberArg, static_cast<void*>(&zero), 4, kNumberArg,
      static_cast<void*>(&object), 4, kNumberArg, static_cast<void*>(&id), 4, kNumberArg,
      static_cast<void*>(&seq), 4, kNumberArg, static_cast<void*>(&zero), 4, kNumberArg,
      const_cast<void*>(static_cast<const void*>(reference)), 4, kNumberArg,
      const_cast<void*>(static_cast<const void*>(integer)), 4, kTextArg,
      const_cast<void*>(static_cast<const void*>(text)),
      text != nullptr ? static_cast<int>(std::strlen(text) + 1) : 0);
  return rc == 0 || Fail(failure, "qn_Property_New", rc);
}

// A text value at one sequence number, in the pieces the program's own
// writer cuts (pieces 0, 1, ... of at most one row's length each).
bool TextRows(long objectId, long propertyId, long sequence, const std::string& text,
              SyncFailure& failure) {
  long piece = 0;
  for (const std::string& part :
       pm::repocore::ProcedurePieces(text.c_str(), CQNPhysPropBulkSave::kPieceLength))
    if (!PropertyRow(objectId, propertyId, sequence, piece++, nullptr, nullptr, part.c_str(),
                     failure))
      return false;
  return true;
}

}  // namespace

bool WriteProperty(const SyncerRecord& record, const SyncerPropertyValue& value,
                   SyncFailure& failure) {
  // Local copies give the addresses passed on a LONG type; only the one that fits the kind is
  // used, and the others stay null.
  LONG reference = value.reference, integer = value.integer;
  const LONG* ref = value.kind == SyncerPropertyValue::kReference ? &reference : nullptr;
  const LONG* num = value.kind == SyncerPropertyValue::kInteger ? &integer : nullptr;
  const bool isText = value.kind == SyncerPropertyValue::kText;
  std::string text;
  if (isText) text = value.text.value_or(std::string());
  // The data side stores the value at sequence 0, with no row ahead of it.
  if (record.side == SyncSide::kData)
    return isText
               ? TextRows(record.objectId, value.propertyId, 0, text, failure)
               : PropertyRow(record.objectId, value.propertyId, 0, 0, ref, num, nullptr, failure);
  LONG flag = value.propertyId == ZQProperty::kName ? 256 : 0;
  // The process side first writes a row at sequence 0, with an integer flag for texts (256 for the
  // name, otherwise 0) and no value for other kinds. The value itself follows at sequence 1, where
  // ReadText finds it as the last value.
  if (!PropertyRow(record.objectId, value.propertyId, 0, 0, nullptr, isText ? &flag : nullptr,
                   nullptr, failure))
    return false;
  if (!isText)
    return PropertyRow(record.objectId, value.propertyId, 1, 0, ref, num, nullptr, failure);
  // An empty process-side text is stored as one blank.
  if (text.empty()) text = " ";
  return TextRows(record.objectId, value.propertyId, 1, text, failure);
}

PropertyRowBatch::PropertyRowBatch() { ++Queue().depth; }

PropertyRowBatch::~PropertyRowBatch() {
  // What is still queued is discarded, not sent: a destructor cannot report a failure. An inner
  // batch leaves the queue to the outer one.
  if (--Queue().depth == 0) {
    Queue().deletes.clear();
    Queue().rows.clear();
  }
}

bool PropertyRowBatch::Flush(SyncFailure& failure) { return FlushQueued(failure); }

bool DeletePropertyRows(long objectId, long propertyId, SyncFailure& failure) {
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId()), object = objectId,
       id = propertyId;
  RowQueue& queue = Queue();
  if (queue.depth > 0) {
    if (const long code = GateCode("qn_Property_Delete"))
      return Stop(failure, "qn_Property_Delete", code);
    // Deletions are sent ahead of rows, so a waiting row of this same pair would be written after
    // its deletion and survive it. Sending the queue first keeps the requested order.
    for (const QueuedRow& row : queue.rows)
      if (row.object == object && row.property == id) {
        if (!FlushQueued(failure)) return false;
        break;
      }
    queue.deletes.emplace_back(object, id);
    // The first 19 deletions only wait; the 20th fills a call and sends them, while the queued
    // rows stay behind.
    if (queue.deletes.size() < kDeletesPerCall) return true;
    if (const TVRRC rc = SendDeletes()) return Stop(failure, "qn_Property_Delete", rc);
    return true;
  }
  if (const long code = GateCode("qn_Property_Delete"))
    return Fail(failure, "qn_Property_Delete", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Property_Delete", nullptr, 3, kNumberArg, static_cast<void*>(&session), 4, kNumberArg,
      static_cast<void*>(&object), 4, kNumberArg, static_cast<void*>(&id), 4);
  return rc == 0 || Fail(failure, "qn_Property_Delete", rc);
}

bool IncrementVersion(long modelId, SyncFailure& failure) {
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId()), model = modelId, zero = 0;
  // The waiting property writes go out before the version is raised; if they fail, the version is
  // left alone.
  if (!FlushQueued(failure)) return false;
  if (const long code = GateCode("qn_PU_IncrementVersion"))
    return Fail(failure, "qn_PU_IncrementVersion", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_PU_IncrementVersion", nullptr, 3, kNumberArg, static_cast<void*>(&session), 4, kNumberArg,
      static_cast<void*>(&model), 4, kNumberArg, static_cast<void*>(&zero), 4);
  return rc == 0 || Fail(failure, "qn_PU_IncrementVersion", rc);
}

bool KeepObject(long modelId, long objectId, bool* kept, SyncFailure& failure) {
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId()), model = modelId,
       object = objectId, contents = 0;
  // The output is a two-byte value, matching the length 2 given in the call.
  SHORT made = 0;
  if (!FlushQueued(failure)) return false;
  if (const long code = GateCode("qn_PU_KeepObject"))
    return Fail(failure, "qn_PU_KeepObject", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_PU_KeepObject", nullptr, 5, kNumberArg, static_cast<void*>(&session), 4, kNumberArg,
      static_cast<void*>(&model), 4, kNumberArg, static_cast<void*>(&object), 4, kNumberArg,
      static_cast<void*>(&contents), 4, kOutNumber, static_cast<void*>(&made), 2);
  if (rc != 0) return Fail(failure, "qn_PU_KeepObject", rc);
  // The caller's flag is set only on success and may be omitted with a null pointer.
  if (kept != nullptr) *kept = made != 0;
  return true;
}

bool NewSubjectArea(long modelId, const BYTE* areaOrigin, const BYTE* displayOrigin,
                    const std::string& name, short areaClass, short displayClass, long* areaId,
                    SyncFailure& failure) {
  LONG model = modelId, made = 0;
  SHORT area = areaClass, display = displayClass;
  char displayName[] = "Display1";
  if (!FlushQueued(failure)) return false;
  if (const long code = GateCode("qn_SA_New")) return Fail(failure, "qn_SA_New", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_SA_New", nullptr, 8, kNumberArg, static_cast<void*>(&model), 4, kBinaryArg,
      const_cast<void*>(static_cast<const void*>(areaOrigin)), 20, kBinaryArg,
      const_cast<void*>(static_cast<const void*>(displayOrigin)), 20, kTextArg,
      const_cast<char*>(name.c_str()), static_cast<int>(name.size()), kTextArg,
      static_cast<void*>(displayName), 8, kNumberArg, static_cast<void*>(&area), 2, kNumberArg,
      static_cast<void*>(&display), 2, kOutNumber, static_cast<void*>(&made), 4);
  if (rc != 0) return Fail(failure, "qn_SA_New", rc);
  if (made == 0) return Fail(failure, "qn_SA_New", -1);
  // The new id is handed over only after it proved to be nonzero; a null pointer means the caller
  // does not need it.
  if (areaId != nullptr) *areaId = made;
  return true;
}

bool AddEntityToSubjectArea(long modelId, long areaId, long entityId, const BYTE* entityOrigin,
                            short drawingClass, short areaClass, short displayClass,
                            SyncFailure& failure) {
  LONG model = modelId, area = areaId, entity = entityId;
  SHORT drawing = drawingClass, areaCls = areaClass, display = displayClass, zero = 0;
  // The entity may have property rows waiting, so they are sent before it is placed in the area.
  if (!FlushQueued(failure)) return false;
  if (const long code = GateCode("qn_SA_AddEntity")) return Fail(failure, "qn_SA_AddEntity", code);
  const TVRRC rc = CQNObject::ServerCall(
      "qn_SA_AddEntity", nullptr, 8, kNumberArg, static_cast<void*>(&model), 4, kNumberArg,
      static_cast<void*>(&area), 4, kNumberArg, static_cast<void*>(&entity), 4, kBinaryArg,
      const_cast<void*>(static_cast<const void*>(entityOrigin)), 21, kNumberArg,
      static_cast<void*>(&drawing), 2, kNumberArg, static_cast<void*>(&areaCls), 2, kNumberArg,
      static_cast<void*>(&display), 2, kNumberArg, static_cast<void*>(&zero), 2);
  return rc == 0 || Fail(failure, "qn_SA_AddEntity", rc);
}

}  // namespace pm::reposync
