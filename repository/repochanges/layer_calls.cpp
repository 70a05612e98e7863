// The change manager's calls into the repository layer: its flat functions
// unless a test has put its own in.
#include "repository/repochanges/layer_calls.h"

#include <cstring>

#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace pm::repochanges {
namespace {

CQNUpdateDisplay* Line(Record r) { return static_cast<CQNUpdateDisplay*>(r); }

LayerCalls LayerOwn() {
  LayerCalls c;
  c.asDisplay = [](Record r) -> QNOChangeRecordDisplayI* { return Line(r); };
  c.getProp = [](Record r, int column) { return r ? QNUpdateDisplayGetProp(Line(r), column) : 0; };
  c.setProp = [](Record r, int column, DWORD v) {
    if (r) QNUpdateDisplaySetProp(Line(r), column, v);
  };
  c.description = [](Record r) {
    char buffer[513] = {};
    if (r) QNUpdateDisplayGetDescription(Line(r), buffer, 512);
    return std::string(buffer);
  };
  c.recordOfHandle = [](DWORD h) -> Record { return CQNUpdateDisplay::FromHandle(h); };
  c.isInConflict = [](DWORD u) { return QNUpdateIsInConflict(CQNUpdate::FromHandle(u)) != 0; };
  c.isInternal = [](DWORD u) { return QNUpdateIsInternal(CQNUpdate::FromHandle(u)) != 0; };
  c.isBlockedBySecurity = [](DWORD u) {
    CQNUpdate* update = CQNUpdate::FromHandle(u);
    return update != nullptr && update->IsBlockedBySecurity();
  };
  c.objectClass = [](DWORD o) {
    const char* t = QNObjectClass(o);
    return std::string(t ? t : "");
  };
  c.objectName = [](DWORD o) {
    const char* t = QNObjectName(o);
    return std::string(t ? t : "");
  };
  c.abbreviated = [](CQNUpdateScript* s) { return s != nullptr && QNAbbreviateDisplay(s) != 0; };
  c.toggleConstraints = [](CQNUpdateScript* s) {
    return s != nullptr ? static_cast<int>(s->ToggleConstraints()) : 0;
  };
  c.toggleConstraintsText = [](CQNUpdateScript* s) {
    return s != nullptr ? std::string(s->ToggleConstraintsText().c_str()) : std::string();
  };
  c.scriptTitle = [](CQNUpdateScript* s) {
    const char* t = s != nullptr ? QNGetUpdateScriptTitle(s) : nullptr;
    return std::string(t ? t : "");
  };
  c.twoWayConflicts = [](CQNUpdateScript* s) {
    return s != nullptr && QNUpdateScriptIs2WayConflicts(s) != 0;
  };
  c.defaultExtension = [](DWORD repository) {
    const char* t = QNGetDefaultExtension(repository);
    return std::string(t ? t : "");
  };
  c.objectClassId = [](DWORD o) { return static_cast<int>(QNObjectClassId(o)); };
  c.objectSubclassId = [](DWORD o) { return static_cast<int>(QNObjectSubclassId(o)); };
  c.objectId = [](DWORD o) { return QNObjectId(o); };
  c.designation = [](DWORD o, int size, int flag) {
    std::string buffer(static_cast<size_t>(size > 0 ? size : 1), '\0');
    QNObjectDesignation(o, buffer.data(), size, flag);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  };
  c.association = [](DWORD o, const char* name) { return QNObjectAssociation(o, name, nullptr); };
  c.parentCount = [](DWORD o) { return QNGetObjectParentCount(o); };
  c.parent = [](DWORD o, int n) { return QNGetObjectParent(o, n); };
  c.fileName = [](DWORD o) {
    const char* t = QNFileName(o);
    return std::string(t ? t : "");
  };
  c.serverName = [](DWORD o) {
    const char* t = QNServerName(o);
    return std::string(t ? t : "");
  };
  c.contents = [](DWORD container, std::vector<DWORD>& objects) {
    DWORD iterator = 0;
    if (QNIteratorCreate(container, 0, &iterator) != 0 || iterator == 0) return false;
    for (DWORD o = QNIteratorFirst(iterator); o != 0; o = QNIteratorNext(iterator))
      objects.push_back(o);
    QNObjectDrop(iterator);
    return true;
  };
  c.decode = [](DWORD repository, const char* kind, int id) {
    const char* t = QNDecode(repository, kind, static_cast<WORD>(id));
    return std::string(t ? t : "");
  };
  auto text = [](int (*get)(CQNUpdateDisplay*, char*, int)) {
    return [get](Record r, int size, std::string& out) {
      out.clear();
      if (r == nullptr || size <= 0) return false;
      std::string buffer(static_cast<size_t>(size) + 1, '\0');
      if (get(Line(r), buffer.data(), size) == 0) return false;
      buffer.resize(std::strlen(buffer.c_str()));
      out = buffer;
      return true;
    };
  };
  c.objectProperty = text(&QNUpdateDisplayGetObjectProperty);
  c.objectAction = text(&QNUpdateDisplayGetObjectAction);
  c.popupInfo = [](Record r) { return r != nullptr ? QNUpdateDisplayGetPopupInfo(Line(r)) : 0; };
  c.parentRecord = [](CPtrList* list, Record r, int n) -> Record {
    return r ? CQNUpdateDisplay::FromHandle(QNUpdateDisplayGetParent(list, Line(r), n)) : nullptr;
  };
  c.childRecord = [](CPtrList* list, Record r, int n) -> Record {
    return r ? CQNUpdateDisplay::FromHandle(QNUpdateDisplayGetChild(list, Line(r), n)) : nullptr;
  };
  c.setEditedText = [](Record r, const std::string& t) {
    if (r) Line(r)->SetModifiedValue(t.c_str());
  };
  c.facts = [](CQNUpdateScript* s) { return s != nullptr && QNUpdateScriptIsFacts(s) != 0; };
  c.preImage = [](CQNUpdateScript* s) { return s != nullptr ? QNUpdateScriptPreImage(s) : 0; };
  c.postImage = [](CQNUpdateScript* s) { return s != nullptr ? QNUpdateScriptPostImage(s) : 0; };
  c.query = [](DWORD repository, const char* name, DWORD object) -> HRTM {
    return QNQueryExecute(repository, name, reinterpret_cast<CArray<CString>*>(object), nullptr, 1);
  };
  return c;
}

LayerCalls& Calls() {
  static LayerCalls calls = LayerOwn();
  return calls;
}

template <class F>
void Take(F& into, const F& from, const F& own) {
  into = from ? from : own;
}

}  // namespace

LayerCalls SetLayerCalls(const LayerCalls& calls) {
  const LayerCalls previous = Calls();
  const LayerCalls own = LayerOwn();
  LayerCalls& c = Calls();
  Take(c.asDisplay, calls.asDisplay, own.asDisplay);
  Take(c.getProp, calls.getProp, own.getProp);
  Take(c.setProp, calls.setProp, own.setProp);
  Take(c.description, calls.description, own.description);
  Take(c.recordOfHandle, calls.recordOfHandle, own.recordOfHandle);
  Take(c.isInConflict, calls.isInConflict, own.isInConflict);
  Take(c.isInternal, calls.isInternal, own.isInternal);
  Take(c.isBlockedBySecurity, calls.isBlockedBySecurity, own.isBlockedBySecurity);
  Take(c.objectClass, calls.objectClass, own.objectClass);
  Take(c.objectName, calls.objectName, own.objectName);
  Take(c.abbreviated, calls.abbreviated, own.abbreviated);
  Take(c.toggleConstraints, calls.toggleConstraints, own.toggleConstraints);
  Take(c.toggleConstraintsText, calls.toggleConstraintsText, own.toggleConstraintsText);
  Take(c.scriptTitle, calls.scriptTitle, own.scriptTitle);
  Take(c.twoWayConflicts, calls.twoWayConflicts, own.twoWayConflicts);
  Take(c.defaultExtension, calls.defaultExtension, own.defaultExtension);
  Take(c.objectClassId, calls.objectClassId, own.objectClassId);
  Take(c.objectSubclassId, calls.objectSubclassId, own.objectSubclassId);
  Take(c.objectId, calls.objectId, own.objectId);
  Take(c.designation, calls.designation, own.designation);
  Take(c.association, calls.association, own.association);
  Take(c.parentCount, calls.parentCount, own.parentCount);
  Take(c.parent, calls.parent, own.parent);
  Take(c.fileName, calls.fileName, own.fileName);
  Take(c.serverName, calls.serverName, own.serverName);
  Take(c.contents, calls.contents, own.contents);
  Take(c.decode, calls.decode, own.decode);
  Take(c.objectProperty, calls.objectProperty, own.objectProperty);
  Take(c.objectAction, calls.objectAction, own.objectAction);
  Take(c.popupInfo, calls.popupInfo, own.popupInfo);
  Take(c.parentRecord, calls.parentRecord, own.parentRecord);
  Take(c.childRecord, calls.childRecord, own.childRecord);
  Take(c.setEditedText, calls.setEditedText, own.setEditedText);
  Take(c.facts, calls.facts, own.facts);
  Take(c.preImage, calls.preImage, own.preImage);
  Take(c.postImage, calls.postImage, own.postImage);
  Take(c.query, calls.query, own.query);
  return previous;
}

const LayerCalls& Layer() { return Calls(); }

}  // namespace pm::repochanges
