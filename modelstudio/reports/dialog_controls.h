/*
 * Adapts a live dialog window to the ReportControls interface, so that report logic can read and
 * change controls without handling windows itself. A dialog procedure wraps its window handle in
 * an instance and passes that to the logic, which names each control by its id.
 */
#pragma once
// The report logic's view of a dialog of the resource library: its
// controls by id through the platform's dialog calls.
#include "modelstudio/reports/core/report_controls.h"

namespace pm::reports {

class DialogControls : public ReportControls {
 public:
  explicit DialogControls(HWND dialog) : dialog_(dialog) {}
  HWND Window() override { return dialog_; }
  bool IsChecked(int id) override;
  void SetCheck(int id, bool on) override;
  void Enable(int id, bool on) override;
  bool IsEnabled(int id) override;
  void Show(int id, bool on) override;
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) override;
  void Focus(int id) override;
  void SendCommand(int id, int code) override;
  void End(int result) override;
  void ComboReset(int id) override;
  int ComboAdd(int id, const std::string& text, LONG data) override;
  int ComboCount(int id) override;
  std::string ComboText(int id, int index) override;
  LONG ComboData(int id, int index) override;
  void ComboDelete(int id, int index) override;
  int ListCount(int id) override;
  LONG ListData(int id, int index) override;
  void ListSetData(int id, int index, LONG data) override;
  bool ListSelected(int id, int index) override;
  void ListSelect(int id, int index, bool on) override;
  int ListTop(int id) override;
  void ListReset(int id) override;
  int ListAdd(int id, const std::string& text, LONG data) override;
  void ListDelete(int id, int index) override;
  int ComboSelection(int id) override;

 private:
  // Borrowed, not owned: nothing here closes it, so the window must exist for as long as the
  // object is used. Making a new object for each message costs no more than copying this handle.
  HWND dialog_;
};

}  // namespace pm::reports
