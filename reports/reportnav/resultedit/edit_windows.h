#pragma once
// The windows of an edit in the result grid (in-place editors, heading
// title, the Update question, the Edit Field dialog) as the edit
// operations' EditorHost. They serve the browser frame's output view, or
// the view given (tests).
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"

namespace pm::reportnav::resultedit {

class EditWindows final : public EditorHost {
 public:
  bool open(CEditItem* item, bool choiceList, bool multiLine) override;
  void close(CEditItem* item) override;
  bool text(CEditItem* item, std::string& text) override;
  bool choiceData(CEditItem* item, LONG& number) override;
  void focus(CEditItem* item) override;
  CEditItem* focused(CEditOperation* operation) override;
  LONG displayPosition(CReport* report, LONG column) override;
  bool columnMark(CReport*, LONG) override { return false; }
  std::string title(CReport* report) override;
  void setTitle(CReport* report, const std::string& title) override;
  void setActive(CReport* report, bool active) override;
  int confirm(CEditOperation* operation) override;
  void editInDialog(CEditItem* item) override;
  void closeDialog(CEditOperation* operation) override;
};

// Installs the edit windows as the operations' host.
void InstallEditWindows();
// The view the editors serve instead of the frame's (null: the frame's).
void SetEditView(frame::CQueryOutputView* view);

}  // namespace pm::reportnav::resultedit
