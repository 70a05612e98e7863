// The change manager's calls into the repository layer: its flat functions
// unless a test has set a layer of its own.
#include "repository/repochanges/layer_calls.h"

#include <cstring>

#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace pm::repochanges {
namespace {

// Record is a void pointer, so this cast holds only for pointers that began as CQNUpdateDisplay;
// nothing checks it.
CQNUpdateDisplay* Line(Record r) { return static_cast<CQNUpdateDisplay*>(r); }

// A record's text from one of the layer's getters; false when it has none.
bool Text(int (*get)(CQNUpdateDisplay*, char*, int), Record r, int size, std::string& out) {
  // Cleared before the checks, so a caller that ignores a false result reads an empty text and not
  // a stale one.
  out.clear();
  if (r == nullptr || size <= 0) return false;
  // One byte more than the getter is told of: the last byte stays zero even if the getter fills
  // all of size.
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  if (get(Line(r), buffer.data(), size) == 0) return false;
  // Cuts the buffer at its first zero byte; a 10 character text fetched with size 256 ends up 10
  // long, without trailing zeros.
  buffer.resize(std::strlen(buffer.c_str()));
  out = buffer;
  return true;
}

// The repository layer's flat functions.
class FlatFunctionLayer final : public LayerHost {
 public:
  QNOChangeRecordDisplayI* asDisplay(Record r) override { return Line(r); }
  // A null record reads as 0, the same answer as an empty cell, so callers can chain lookups
  // without testing first.
  DWORD getProp(Record r, int column) override {
    return r ? QNUpdateDisplayGetProp(Line(r), column) : 0;
  }
  void setProp(Record r, int column, DWORD v) override {
    if (r) QNUpdateDisplaySetProp(Line(r), column, v);
  }
  std::string description(Record r) override {
    // The zeroed array is one byte longer than the length passed on, so a null record gives an
    // empty text and a full one stays terminated.
    char buffer[513] = {};
    if (r) QNUpdateDisplayGetDescription(Line(r), buffer, 512);
    return std::string(buffer);
  }
  Record recordOfHandle(DWORD h) override { return CQNUpdateDisplay::FromHandle(h); }
  bool isInConflict(DWORD u) override {
    return QNUpdateIsInConflict(CQNUpdate::FromHandle(u)) != 0;
  }
  bool isInternal(DWORD u) override { return QNUpdateIsInternal(CQNUpdate::FromHandle(u)) != 0; }
  bool isBlockedBySecurity(DWORD u) override {
    // The handle may resolve to no update; that counts as not blocked.
    CQNUpdate* update = CQNUpdate::FromHandle(u);
    return update != nullptr && update->IsBlockedBySecurity();
  }
  std::string objectClass(DWORD o) override {
    // Building a std::string from a null pointer is undefined, so a null answer becomes an empty
    // text here and in the other name getters below.
    const char* t = QNObjectClass(o);
    return std::string(t ? t : "");
  }
  std::string objectName(DWORD o) override {
    const char* t = QNObjectName(o);
    return std::string(t ? t : "");
  }
  bool abbreviated(CQNUpdateScript* s) override {
    return s != nullptr && QNAbbreviateDisplay(s) != 0;
  }
  int toggleConstraints(CQNUpdateScript* s) override {
    return s != nullptr ? static_cast<int>(s->ToggleConstraints()) : 0;
  }
  std::string toggleConstraintsText(CQNUpdateScript* s) override {
    return s != nullptr ? std::string(s->ToggleConstraintsText().c_str()) : std::string();
  }
  std::string scriptTitle(CQNUpdateScript* s) override {
    const char* t = s != nullptr ? QNGetUpdateScriptTitle(s) : nullptr;
    return std::string(t ? t : "");
  }
  bool twoWayConflicts(CQNUpdateScript* s) override {
    return s != nullptr && QNUpdateScriptIs2WayConflicts(s) != 0;
  }
  std::string defaultExtension(DWORD repository) override {
    const char* t = QNGetDefaultExtension(repository);
    return std::string(t ? t : "");
  }
  int objectClassId(DWORD o) override { return static_cast<int>(QNObjectClassId(o)); }
  int objectSubclassId(DWORD o) override { return static_cast<int>(QNObjectSubclassId(o)); }
  DWORD objectId(DWORD o) override { return QNObjectId(o); }
  std::string designation(DWORD o, int size, int flag) override {
    // At least one byte is allocated even for a zero or negative size, while the layer is still
    // told the caller's own size. The zero fill lets strlen below stop inside the buffer.
    std::string buffer(static_cast<size_t>(size > 0 ? size : 1), '\0');
    QNObjectDesignation(o, buffer.data(), size, flag);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  }
  DWORD association(DWORD o, const char* name) override {
    return QNObjectAssociation(o, name, nullptr);
  }
  int parentCount(DWORD o) override { return QNGetObjectParentCount(o); }
  DWORD parent(DWORD o, int n) override { return QNGetObjectParent(o, n); }
  std::string fileName(DWORD o) override {
    const char* t = QNFileName(o);
    return std::string(t ? t : "");
  }
  std::string serverName(DWORD o) override {
    const char* t = QNServerName(o);
    return std::string(t ? t : "");
  }
  // Objects are appended to the vector, which isn't cleared first. A handle of 0 ends the walk,
  // and a container without objects still answers true.
  bool contents(DWORD container, std::vector<DWORD>& objects) override {
    DWORD iterator = 0;
    if (QNIteratorCreate(container, 0, &iterator) != 0 || iterator == 0) return false;
    for (DWORD o = QNIteratorFirst(iterator); o != 0; o = QNIteratorNext(iterator))
      objects.push_back(o);
    // The iterator is itself an object of the layer and has to be dropped after the walk, or it
    // would stay allocated.
    QNObjectDrop(iterator);
    return true;
  }
  std::string decode(DWORD repository, const char* kind, int id) override {
    // The id is narrowed to 16 bits, so values from 0 to 65535 arrive unchanged.
    const char* t = QNDecode(repository, kind, static_cast<WORD>(id));
    return std::string(t ? t : "");
  }
  bool objectProperty(Record r, int size, std::string& text) override {
    return Text(&QNUpdateDisplayGetObjectProperty, r, size, text);
  }
  bool objectAction(Record r, int size, std::string& text) override {
    return Text(&QNUpdateDisplayGetObjectAction, r, size, text);
  }
  HRTM popupInfo(Record r) override {
    return r != nullptr ? QNUpdateDisplayGetPopupInfo(Line(r)) : 0;
  }
  Record parentRecord(CPtrList* list, Record r, int n) override {
    // The layer's parent and child calls answer handles, which FromHandle turns back into records;
    // callers count n upwards until they get null.
    return r ? CQNUpdateDisplay::FromHandle(QNUpdateDisplayGetParent(list, Line(r), n)) : nullptr;
  }
  Record childRecord(CPtrList* list, Record r, int n) override {
    return r ? CQNUpdateDisplay::FromHandle(QNUpdateDisplayGetChild(list, Line(r), n)) : nullptr;
  }
  void setEditedText(Record r, const std::string& t) override {
    if (r) Line(r)->SetModifiedValue(t.c_str());
  }
  bool facts(CQNUpdateScript* s) override { return s != nullptr && QNUpdateScriptIsFacts(s) != 0; }
  DWORD preImage(CQNUpdateScript* s) override {
    return s != nullptr ? QNUpdateScriptPreImage(s) : 0;
  }
  DWORD postImage(CQNUpdateScript* s) override {
    return s != nullptr ? QNUpdateScriptPostImage(s) : 0;
  }
  HRTM query(DWORD repository, const char* name, DWORD object) override {
    return QNQueryExecute(repository, name, reinterpret_cast<CArray<CString>*>(object), nullptr, 1);
  }
};

// Not owned: whoever sets a host keeps it alive until another is set. Null selects the built-in
// layer.
LayerHost* g_layer = nullptr;

}  // namespace

LayerHost& Layer() {
  // Built on the first call and kept for the life of the program. The choice is made anew on each
  // call, so a host set later takes effect at once, except for callers that kept the earlier
  // reference.
  static FlatFunctionLayer own;
  return g_layer != nullptr ? *g_layer : own;
}

LayerHost* SetLayerHost(LayerHost* host) {
  // The earlier host is handed back so that a test can restore it when it is done.
  LayerHost* const previous = g_layer;
  g_layer = host;
  return previous;
}

}  // namespace pm::repochanges
