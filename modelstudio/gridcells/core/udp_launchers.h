#pragma once
// Handing an object's UDP values to the UDP value dialog: the wrapper around
// an iterator, the event handlers of the dialog's Filter and Dictionary
// buttons, and the launchers that open the dialog for an activity or an
// arrow from the dictionary editors.
#include <functional>
#include <memory>
#include <string>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

// The dialog or page whose Filter and Dictionary buttons were pressed.
class XVAbstractUdpValueDialog {
 public:
  virtual ~XVAbstractUdpValueDialog();
  // FALSE when the values on screen did not pass their check.
  virtual BOOL OnFilter() = 0;
  virtual BOOL OnDictionary() = 0;
};

class XVBaseUdpEventHandler {
 public:
  virtual BOOL OnFilter(XVAbstractUdpValueDialog* dialog) = 0;
  virtual BOOL OnDictionary(XVAbstractUdpValueDialog* dialog) = 0;
  virtual ~XVBaseUdpEventHandler();
};

// Both make their object current (g_activid / g_icomid) while the dialog's
// operation runs and restore the two globals afterwards.
class XVActivityUdpEventHandler : public XVBaseUdpEventHandler {
 public:
  explicit XVActivityUdpEventHandler(int activity) : m_nObject(activity) {}
  ~XVActivityUdpEventHandler() override;
  BOOL OnFilter(XVAbstractUdpValueDialog* dialog) override;
  BOOL OnDictionary(XVAbstractUdpValueDialog* dialog) override;

 private:
  int m_nObject;
};

class XVArrowUdpEventHandler : public XVBaseUdpEventHandler {
 public:
  explicit XVArrowUdpEventHandler(int arrow) : m_nObject(arrow) {}
  ~XVArrowUdpEventHandler() override;
  BOOL OnFilter(XVAbstractUdpValueDialog* dialog) override;
  BOOL OnDictionary(XVAbstractUdpValueDialog* dialog) override;

 private:
  int m_nObject;
};

// A wrapper around an iterator it does not own.
class XVObjectUdpIterWrapper : public XVBaseWrapper, public XVBaseUdpListProp {
 public:
  explicit XVObjectUdpIterWrapper(XVBaseObjectUdpIter* iter) : m_pIter(iter) {}
  ~XVObjectUdpIterWrapper() override;
  void UpdateDisplay() override {}
  int GetWrapperKind() override { return 0; }
  // Resets the iterator first: its object's values may have changed.
  XVBaseObjectUdpIter* GetUdpIter() override;
  BOOL WasObjectCreated() override { return FALSE; }
  XVBaseUdpEventHandler* GetUdpEventHandler() override { return nullptr; }

 private:
  XVBaseObjectUdpIter* m_pIter;
};

namespace pm::gridcells {

// What the launchers hand to the UDP value dialog.
struct UdpValueDialogRequest {
  XVBaseWrapper* wrapper = nullptr;
  XVBaseUdpEventHandler* handler = nullptr;
  bool hasName = false;  // no name text when the object does not exist
  std::string name;
  int labelMessage = 0;
  HWND parent = nullptr;
};

// The UDP value dialog run modally; answers the dialog's result. Without
// one installed nothing is shown and the answer is IDCANCEL.
void SetUdpValueDialogCall(std::function<int(const UdpValueDialogRequest&)> call);
// The display name of an activity the UDP value dialog shows.
class ActivityDisplayNameHost {
 public:
  virtual ~ActivityDisplayNameHost() = default;
  virtual std::string activityDisplayName(sModel* model, int activity) = 0;
};
// The record's name, or "Unnamed" (10169) for a record without one.
class RecordActivityName : public ActivityDisplayNameHost {
 public:
  std::string activityDisplayName(sModel* model, int activity) override;
};
// The caller keeps the host; null puts RecordActivityName back.
void SetActivityDisplayNameHost(ActivityDisplayNameHost* host);
ActivityDisplayNameHost& CurrentActivityDisplayNameHost();
// The keyword filter dialog of UDPs (449) and the UDP dictionary editor
// (447) that the Filter and Dictionary buttons of the UDP values run with
// their window as owner. The dictionaries hand their host over at start-up;
// until then NoUdpEditors runs nothing (the buttons still check, store and
// reload).
class UdpEditorHost {
 public:
  virtual ~UdpEditorHost() = default;
  virtual INT_PTR filter(HWND owner) = 0;
  virtual void dictionary(HWND owner) = 0;
};

class NoUdpEditors : public UdpEditorHost {
 public:
  INT_PTR filter(HWND) override { return 0; }
  void dictionary(HWND) override {}
};

// The host is not owned; null puts NoUdpEditors back.
void SetUdpEditorHost(UdpEditorHost* host);
UdpEditorHost& CurrentUdpEditorHost();
// The value dialog, the editors and the display name back to their
// defaults.
void ResetGridcellsCalls();

// The label message of the activity launcher for a box record (null: none).
int ActivityLabelMessage(const sActiv* record);

}  // namespace pm::gridcells

// The activity and arrow launchers; each answers the dialog's result.
int edit_activity_udps(const XVModel& model, int activity, HWND parent);
int edit_arrow_udps(const XVModel& model, int arrow, HWND parent);
