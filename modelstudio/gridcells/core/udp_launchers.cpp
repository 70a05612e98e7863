/*
 * Opens the UDP value dialog for one activity or arrow and runs its button actions against that
 * object. A launcher builds an iterator, a handler and a wrapper on its stack, puts their
 * addresses in a request and passes it to RunDialog, which calls the installed dialog function.
 * When a button press reaches the handler, WithCurrentObject points the global object indexes at
 * the object for that one call. The dialog function, the name host and the editor host are
 * process-wide settings, each with a fallback.
 */
#include "modelstudio/gridcells/core/udp_launchers.h"

#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
namespace {

constexpr int kMsgArrowName = 14188;
constexpr int kMsgObjectName = 14234;
constexpr int kMsgActivityName = 13078;
constexpr int kMsgDataStoreName = 14214;
constexpr int kMsgExternalName = 14230;
constexpr int kMsgJunctionName = 14273;
constexpr int kIdCancel = 2;

// The function-local static is constructed on first use, so a dialog can be installed even while
// other files' globals are still being initialised.
std::function<int(const UdpValueDialogRequest&)>& DialogCall() {
  static std::function<int(const UdpValueDialogRequest&)> call;
  return call;
}

RecordActivityName g_recordName;
ActivityDisplayNameHost* g_activityName = &g_recordName;

// Both indexes are set, not just the one in use: the caller passes -1 for the other kind, so code
// run by the dialog cannot pick up a stale activity or arrow. The old values are saved on the
// stack, so nested calls unwind correctly.
template <class Handler>
BOOL WithCurrentObject(int activity, int arrow, Handler run) {
  const int savedActivity = g_activid;
  const int savedArrow = g_icomid;
  g_activid = activity;
  g_icomid = arrow;
  const BOOL result = run();
  g_activid = savedActivity;
  g_icomid = savedArrow;
  return result;
}

int RunDialog(const UdpValueDialogRequest& request, pm::platform::HelpId help) {
  const pm::platform::HelpId savedHelp = g_helpid;
  g_helpid = help;
  // An empty std::function would throw when called, so it is tested first and answered like a
  // cancelled dialog.
  const int result = DialogCall() ? DialogCall()(request) : kIdCancel;
  g_helpid = savedHelp;
  return result;
}

NoUdpEditors g_noEditors;
UdpEditorHost* g_editors = &g_noEditors;

}  // namespace

void SetUdpEditorHost(UdpEditorHost* host) { g_editors = host ? host : &g_noEditors; }
UdpEditorHost& CurrentUdpEditorHost() { return *g_editors; }

void SetUdpValueDialogCall(std::function<int(const UdpValueDialogRequest&)> call) {
  DialogCall() = std::move(call);
}

// The index is checked against actslots before the record is read; a missing model, a bad index
// and a null or empty name all end at the unnamed text.
std::string RecordActivityName::activityDisplayName(sModel* model, int activity) {
  if (model && model->acts && activity >= 0 && activity < model->actslots) {
    const char* name = model->acts[activity].name;
    if (name && *name) return name;
  }
  const char* unnamed = LoadMsgStr(pm::uiresources::kStrUnnamed);
  return unnamed ? unnamed : "";
}

void SetActivityDisplayNameHost(ActivityDisplayNameHost* host) {
  g_activityName = host ? host : &g_recordName;
}
ActivityDisplayNameHost& CurrentActivityDisplayNameHost() { return *g_activityName; }

void ResetGridcellsCalls() {
  DialogCall() = nullptr;
  g_editors = &g_noEditors;
  g_activityName = &g_recordName;
}

int ActivityLabelMessage(const sActiv* record) {
  if (!record) return kMsgObjectName;
  const int k = record->kind;
  const int s = record->boxtype;
  if (k == 0) return kMsgActivityName;
  if (k == 1) return kMsgDataStoreName;
  // For kinds 2 to 4 the box type decides: kind 3 with boxtype 4 is labelled as a data store, kind
  // 3 with boxtype 2 as an external.
  if (k >= 2 && k <= 4) return s == 4 ? kMsgDataStoreName : kMsgExternalName;
  if (k >= 5 && k <= 9) return kMsgJunctionName;
  return kMsgObjectName;
}

}  // namespace pm::gridcells

XVAbstractUdpValueDialog::~XVAbstractUdpValueDialog() = default;
XVBaseUdpEventHandler::~XVBaseUdpEventHandler() = default;

XVActivityUdpEventHandler::~XVActivityUdpEventHandler() { m_nObject = -1; }
BOOL XVActivityUdpEventHandler::OnFilter(XVAbstractUdpValueDialog* dialog) {
  if (!dialog) return FALSE;
  return pm::gridcells::WithCurrentObject(m_nObject, -1, [dialog] { return dialog->OnFilter(); });
}
BOOL XVActivityUdpEventHandler::OnDictionary(XVAbstractUdpValueDialog* dialog) {
  if (!dialog) return FALSE;
  return pm::gridcells::WithCurrentObject(m_nObject, -1,
                                          [dialog] { return dialog->OnDictionary(); });
}

XVArrowUdpEventHandler::~XVArrowUdpEventHandler() { m_nObject = -1; }
BOOL XVArrowUdpEventHandler::OnFilter(XVAbstractUdpValueDialog* dialog) {
  if (!dialog) return FALSE;
  return pm::gridcells::WithCurrentObject(-1, m_nObject, [dialog] { return dialog->OnFilter(); });
}
BOOL XVArrowUdpEventHandler::OnDictionary(XVAbstractUdpValueDialog* dialog) {
  if (!dialog) return FALSE;
  return pm::gridcells::WithCurrentObject(-1, m_nObject,
                                          [dialog] { return dialog->OnDictionary(); });
}

XVObjectUdpIterWrapper::~XVObjectUdpIterWrapper() = default;

XVBaseObjectUdpIter* XVObjectUdpIterWrapper::GetUdpIter() {
  if (m_pIter) m_pIter->Reset();
  return m_pIter;
}

// The request carries bare pointers to these locals, so the installed dialog must be finished with
// them when it returns. The dialog is opened even if the activity does not exist; the request then
// has no name and the general object label.
int edit_activity_udps(const XVModel& model, int activity, HWND parent) {
  XVActivityUdpIter iter(model, activity);
  XVActivityUdpEventHandler handler(activity);
  XVObjectUdpIterWrapper wrapper(&iter);
  sModel* m = model.GetModel();
  const sActiv* record =
      m && m->acts && activity >= 0 && activity < m->actslots ? &m->acts[activity] : nullptr;
  pm::gridcells::UdpValueDialogRequest request;
  request.wrapper = &wrapper;
  request.handler = &handler;
  if (record) {
    request.hasName = true;
    request.name = pm::gridcells::g_activityName->activityDisplayName(m, activity);
  }
  request.labelMessage = pm::gridcells::ActivityLabelMessage(record);
  request.parent = parent;
  return pm::gridcells::RunDialog(request, pm::uiresources::kHelpUdpValues);
}

int edit_arrow_udps(const XVModel& model, int arrow, HWND parent) {
  XVArrowUdpIter iter(model, arrow);
  XVArrowUdpEventHandler handler(arrow);
  XVObjectUdpIterWrapper wrapper(&iter);
  const sIcom* record = model.GetIcom(arrow);
  pm::gridcells::UdpValueDialogRequest request;
  request.wrapper = &wrapper;
  request.handler = &handler;
  if (record) {
    request.hasName = true;
    // An arrow without a name still sets hasName and passes empty text, whereas a nameless
    // activity gets its text from the display name host.
    request.name = record->name ? record->name : "";
  }
  request.labelMessage = pm::gridcells::kMsgArrowName;
  request.parent = parent;
  return pm::gridcells::RunDialog(request, pm::uiresources::kHelpArrowUdpValues);
}
