// The change manager's calls into the repository layer: its flat functions
// unless a test has put its own in.
#include "repository/repochanges/layer_calls.h"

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
  return previous;
}

const LayerCalls& Layer() { return Calls(); }

}  // namespace pm::repochanges
