/*
 * Supplies the dialogs and routines that the diagram window and the off-page arrow code call
 * through host interfaces. InstallReleaseCalls registers one object for each of the three
 * interfaces; from then on a call on a host either opens a modal dialog, moves a chart subtree or
 * is passed straight to a dictionary routine. The hosts hold no data of their own, so what a call
 * needs comes in its arguments or from globals.
 */
#include "modelstudio/proppages/release_calls_install.h"

#include "modelstudio/arrows/offpage_ref_dlg.h"
#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/dictionaries/core/offpage_refs.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/proppages/border_arrow_dlg.h"
#include "modelstudio/proppages/box_decomposition_dialog.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"

namespace pm::proppages {

// The three members only forward, with arguments and results unchanged, so the rules for off-page
// references stay in the dictionary routines.
int DictionaryOffPageRefs::hasOffpageRef(const sPage* page, int actid, int icom, int atEnd) {
  return has_offpage_ref(page, actid, icom, atEnd);
}
void DictionaryOffPageRefs::addOffpageBorderStub(sModel* model, int target, int source, int side,
                                                 double ratio, int icom) {
  add_offpage_border_stub(model, target, source, side, ratio, icom);
}
int DictionaryOffPageRefs::fillDgrListbox(HWND dialog, int id, sModel* model, int filter,
                                          int includeFeo, int combo) {
  return fill_dgr_listbox(dialog, id, model, filter, includeFeo, combo);
}

namespace {
// The release's chart move, border segment dialogs and box count.
class ChartAndBorderDialogs final : public pm::diagramwin::CompletionHost {
 public:
  BOOL moveOrgChartNode(_sCww* ww, long source, long target, BYTE placement, BOOL copy) override {
    if (ww == nullptr) return FALSE;
    // The chart object is built for this one move and dropped afterwards; without a window there
    // is no chart to build, and the answer is FALSE.
    COrgChart chart(ww);
    return chart.MoveSubtree(source, target, placement, copy);
  }
  void borderArrowDialog(sDiagr* diagram, int segment, int horizontal) override {
    BorderArrowDlg dialog(diagram, segment, horizontal);
    // The help id is global, so it is switched to this dialog's template only while DoModal runs
    // and then put back for the window underneath.
    const pm::platform::HelpId help = g_helpid;
    g_helpid = pm::platform::HelpIdOfNumber(BorderArrowDlg::IDD);
    dialog.DoModal();
    g_helpid = help;
  }
  void offPageRefDialog(_sCww* ww, int segment, int horizontal, HWND parent) override {
    pm::arrows::RunOffPageRefDlg(ww, segment, horizontal, parent);
  }
  // The Activity Box Count before a decomposition.
  void boxDecompositionDialog() override {
    CBoxDecompositionDialog dialog(AfxGetMainWnd(), CBoxDecompositionDialog::kDecomposition);
    dialog.DoModal();
  }
};

// The Activity Box Count dialog for the subordinates of a chart box.
class SubordinateCountDialog final : public pm::diagramwin::BoxCountDialogHost {
 public:
  void activityBoxCount(HWND frame) override {
    // Same dialog class as in boxDecompositionDialog, but opened for subordinates and owned by the
    // frame passed in instead of the main window.
    CBoxDecompositionDialog dialog(CWnd::FromHandle(frame), CBoxDecompositionDialog::kSubordinates);
    dialog.DoModal();
  }
};
}  // namespace

void InstallReleaseCalls() {
  // The setters take addresses, so the hosts are static and outlive this function. A second call
  // registers the same objects again.
  static ChartAndBorderDialogs completion;
  pm::diagramwin::SetCompletionHost(&completion);

  // The Activity Box Count for the boxes under an organization chart box
  // (before a decomposition it is the completion host's).
  static SubordinateCountDialog boxCount;
  pm::diagramwin::SetBoxCountDialogHost(&boxCount);

  static DictionaryOffPageRefs refs;
  pm::arrows::SetOffPageRefHost(&refs);
}

}  // namespace pm::proppages
