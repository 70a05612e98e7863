// The windows of an edit in the frame's result grid: in-place editors over
// the cells (their messages relayed to the grid as its edit messages), the
// heading bar's title while an operation is edited, the "Update" question
// and the "Edit Field" dialog.
#include <QWidget>

#include <map>
#include <memory>

#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/frame/query_output_list.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"
#include "reports/reportnav/resultedit/edit_dialog.h"
#include "reports/reportnav/resultedit/edit_windows.h"
#include "reports/reportnav/resultedit/inplace_edit.h"
#include "reports/reportnav/resultedit/update_dialog.h"

namespace pm::reportnav::resultedit {
namespace {

// Holds the view set through SetEditView. While it is null, View() falls back to the output view
// of the result frame, so callers have to expect null from both.
frame::CQueryOutputView*& GivenView() {
  static frame::CQueryOutputView* view = nullptr;
  return view;
}

frame::CQueryOutputView* View() {
  if (GivenView() != nullptr) return GivenView();
  return report::ResultFrame().outputView();
}

// Hands the editors' messages to the grid as its own edit messages.
class CEditRelay : public CWnd {
 public:
  // Accept, cancel and tab pass on wParam as it came, and loss of focus is swallowed, so leaving
  // an editor does not end the edit. All are posted, so the editor's own handler has returned
  // before the grid acts.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    frame::CQueryOutputView* view = View();
    if (view == nullptr) return CWnd::WindowProc(message, wParam, lParam);
    CWnd& grid = view->Grid();
    switch (message) {
      case controls::WM_INPLACE_ACCEPT:
        grid.PostMessage(frame::WM_GRID_COMMIT, wParam, 0);
        return 0;
      case controls::WM_INPLACE_CANCEL:
        grid.PostMessage(frame::WM_GRID_END_EDIT, wParam, 0);
        return 0;
      case controls::WM_INPLACE_KILLFOCUS:
        return 0;
      case controls::WM_INPLACE_TAB:
        grid.PostMessage(frame::WM_GRID_NEXT_CELL, wParam, 0);
        return 0;
      case controls::WM_INPLACE_DIALOG:
        // The grid needs a column here and not wParam, so the one noted by the last focus() call
        // is sent.
        grid.PostMessage(frame::WM_GRID_EDIT_DIALOG, static_cast<WPARAM>(column_), 0);
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
  LONG column_ = -1;
};

class CGridEditBox : public CInplaceEditBox {
 public:
  // Called after Create, which was given the grid. From then on the relay is the box's owner and
  // can translate its messages.
  void RelayTo(CWnd* relay) { m_pOwner = relay; }
};
class CGridComboBox : public CInplaceComboBox {
 public:
  void RelayTo(CWnd* relay) { m_pOwner = relay; }
};

// The maps own the windows but are keyed by plain pointers, and focused() follows them. An item or
// operation therefore has to be closed here before it is destroyed.
struct EditorState {
  CEditRelay relay;
  bool relayMade = false;
  std::map<CEditItem*, std::unique_ptr<CInplaceBox>> open;
  std::map<CEditOperation*, std::unique_ptr<CEditDlg>> dialogs;
};
EditorState& State() {
  // Allocated once and not deleted, so no window in it is destroyed while statics are torn down at
  // exit.
  static EditorState* state = new EditorState;
  return *state;
}

HFONT Font() { return report::Graphics().normal; }

}  // namespace

void SetEditView(frame::CQueryOutputView* view) { GivenView() = view; }

bool EditWindows::open(CEditItem* item, bool choiceList, bool multiLine) {
  frame::CQueryOutputView* view = View();
  if (view == nullptr) return false;
  EditorState& s = State();
  // One relay window serves all editors. It is made when the first one opens and tried again later
  // if attaching failed.
  if (!s.relayMade) s.relayMade = s.relay.Attach(new QWidget) != FALSE;
  frame::CQueryOutputList& grid = view->Grid();
  RECT rect{};
  if (!grid.GetCellRect(item->Operation()->Row(), item->Column(), &rect)) return false;
  // The editor reaches slightly over the cell's lines: a cell from 50 to 66 gets a box from 49 to
  // 68, and its left edge moves in by one.
  rect.left += 1;
  rect.top -= 1;
  rect.bottom += 2;
  const UINT id = item->ControlId();
  if (choiceList) {
    auto box = std::make_unique<CGridComboBox>();
    // The box enters the map only after it was created, so a failure destroys it and leaves the
    // open editors as they were.
    if (!box->Create(&grid, id, rect, Font(), item->ChoiceTable())) return false;
    box->RelayTo(&s.relay);
    s.open[item] = std::move(box);
    return true;
  }
  auto box = std::make_unique<CGridEditBox>();
  WORD style = INPLACE_GROWS;
  if (multiLine) {
    style = INPLACE_MULTILINE;
    // Room for at least two lines: a line height of 10 counts as 14 and gives 32 pixels, while 18
    // gives 40. A taller cell keeps its height.
    const int h = 2 * std::max(report::Graphics().defaultLineHeight, 14) + 4;
    if (rect.bottom - rect.top < h) rect.bottom = rect.top + h;
  } else {
    // A growing box starts from the cell's width and must not become narrower than that.
    box->SetMinWidth(rect.right - rect.left);
  }
  if (!box->Create(&grid, id, rect, Font(), style, item->RowText().c_str())) return false;
  box->RelayTo(&s.relay);
  s.open[item] = std::move(box);
  return true;
}

// Erasing the entry destroys the editor's window. Without an entry nothing happens.
void EditWindows::close(CEditItem* item) { State().open.erase(item); }

bool EditWindows::text(CEditItem* item, std::string& text) {
  auto it = State().open.find(item);
  return it != State().open.end() && it->second->GetText(text);
}

bool EditWindows::choiceData(CEditItem* item, LONG& number) {
  auto it = State().open.find(item);
  // Only a combo box carries a number for its choice. For an edit box the cast gives null, so the
  // caller gets false and number stays untouched.
  auto* combo =
      it != State().open.end() ? dynamic_cast<CInplaceComboBox*>(it->second.get()) : nullptr;
  return combo != nullptr && combo->GetItemData(number) != FALSE;
}

void EditWindows::focus(CEditItem* item) {
  auto it = State().open.find(item);
  if (it != State().open.end()) it->second->GetWindow()->SetFocus();
  State().relay.column_ = item->Column();
}

CEditItem* EditWindows::focused(CEditOperation* op) {
  // The map holds the editors of all operations, so the operation is compared before the focus is.
  for (auto& [item, box] : State().open)
    if (item->Operation() == op && box->GetWindow()->GetWidget()->hasFocus()) return item;
  return nullptr;
}

LONG EditWindows::displayPosition(CReport* report, LONG column) {
  return static_cast<LONG>(report->PositionOfColumn(column));
}

std::string EditWindows::title(CReport*) {
  std::string title;
  if (frame::CQueryOutputView* view = View()) view->HeadingBar().GetTitle(title);
  return title;
}

void EditWindows::setTitle(CReport*, const std::string& title) {
  if (frame::CQueryOutputView* view = View()) view->HeadingBar().SetTitle(title.c_str());
}

void EditWindows::setActive(CReport*, bool active) {
  if (frame::CQueryOutputView* view = View()) view->HeadingBar().SetActive(active);
}

int EditWindows::confirm(CEditOperation* op) {
  frame::CQueryOutputView* view = View();
  // Without a view the question is still asked, just without a parent window.
  return AskAndApply(op, view != nullptr ? view->GetParent() : nullptr);
}

void EditWindows::editInDialog(CEditItem* item) {
  frame::CQueryOutputView* view = View();
  if (view == nullptr) return;
  auto& dialog = State().dialogs[item->Operation()];
  // There is one dialog per operation. Assigning to its slot destroys the previous one, so opening
  // another cell replaces the form.
  dialog = std::make_unique<CEditDlg>(&view->Grid(), item->ControlId());
  const char* heading = item->Operation()->Report()->GetColumnTitle(item->Column());
  dialog->SetCaption(heading);
  std::string text;
  item->GetValueText(text);
  // The text is set before Create, so the form only stores it and fills the field during its
  // initialisation.
  dialog->SetText(text.c_str());
  dialog->Create(view);
}

void EditWindows::closeDialog(CEditOperation* op) { State().dialogs.erase(op); }

}  // namespace pm::reportnav::resultedit
