#pragma once
// The controls of a report dialog as the report logic sees them: check
// boxes and radio buttons, statics, the "Standard Reports:" combo box, the
// UDP list with its item data, and the command messages a control sends
// to its dialog. The window part implements it over a dialog of the
// resource library; tests use a scripted store of a template's controls.
#include <string>

#include "platform/core/wintypes.h"

namespace pm::reports {

class ReportControls {
 public:
  virtual ~ReportControls() = default;
  virtual HWND Window() = 0;
  virtual bool IsChecked(int id) = 0;
  virtual void SetCheck(int id, bool on) = 0;
  virtual void Enable(int id, bool on) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual void Show(int id, bool on) = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string GetText(int id) = 0;
  virtual void Focus(int id) = 0;
  // A WM_COMMAND of the control with the notification code to the dialog.
  virtual void SendCommand(int id, int code = 0) = 0;
  virtual void End(int result) = 0;
  // Combo box.
  virtual void ComboReset(int id) = 0;
  virtual int ComboAdd(int id, const std::string& text, LONG data) = 0;
  virtual int ComboCount(int id) = 0;
  virtual std::string ComboText(int id, int index) = 0;
  virtual LONG ComboData(int id, int index) = 0;
  virtual void ComboDelete(int id, int index) = 0;
  // List box with item data.
  virtual int ListCount(int id) = 0;
  virtual LONG ListData(int id, int index) = 0;
  virtual void ListSetData(int id, int index, LONG data) = 0;
  virtual bool ListSelected(int id, int index) = 0;
  virtual void ListSelect(int id, int index, bool on) = 0;
  virtual int ListTop(int id) = 0;
  // Filling the UDP list, and the chosen row of a combo box (-1 none).
  virtual void ListReset(int id) = 0;
  virtual int ListAdd(int id, const std::string& text, LONG data) = 0;
  virtual void ListDelete(int id, int index) = 0;
  virtual int ComboSelection(int id) = 0;
};

}  // namespace pm::reports
