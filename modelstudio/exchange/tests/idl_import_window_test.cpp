// An IDL file as the user opens it: "-m" with a two-diagram file and
// "winsonload" on opens a window per diagram with the context diagram
// active and the explorer showing the model; the main window is grabbed
// offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <cstdlib>
#include <string>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/exchange/core/idl_import.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"

namespace pm::test {
namespace {

// The context diagram (Make Parts with Orders in and Parts out) and its
// decomposition (Cut, then Weld).
constexpr const char* kFile =
    "KIT ;\n IDL VERSION 1.2.8 ;\n PROJECT NAME 'Plant' ;\n AUTHOR 'Kim' ;\n"
    " MODEL 'Plant' ;\n"
    " DIAGRAM GRAPHIC A-0 ;\n  TITLE 'Make Parts' ;\n"
    "  BOX 0 ;\n   NAME 'Make Parts' ;\n   BOX COORDINATES (0.25000,0.60000) (0.75000,0.40000) ;\n"
    "  ENDBOX ;\n"
    "  ARROWSEG 1 ;\n   SOURCE BORDER ;\n   PATH (0.00000,0.50000) (0.25000,0.50000) ;\n"
    "   LABEL 'Orders' ;\n   LABEL COORDINATES (0.10000,0.47000) ;\n   SINK BOX 0I1 ;\n"
    "  ENDSEG ;\n"
    "  ARROWSEG 2 ;\n   SOURCE BOX 0O1 ;\n   PATH (0.75000,0.50000) (1.00000,0.50000) ;\n"
    "   LABEL 'Parts' ;\n   LABEL COORDINATES (0.80000,0.47000) ;\n   SINK BORDER ;\n"
    "  ENDSEG ;\n"
    " ENDDIAGRAM ;\n"
    " DIAGRAM GRAPHIC A0 ;\n  TITLE 'Make Parts' ;\n"
    "  BOX 1 ;\n   NAME 'Cut' ;\n   BOX COORDINATES (0.15000,0.40000) (0.35000,0.25000) ;\n"
    "  ENDBOX ;\n"
    "  BOX 2 ;\n   NAME 'Weld' ;\n   BOX COORDINATES (0.60000,0.70000) (0.80000,0.55000) ;\n"
    "  ENDBOX ;\n"
    "  ARROWSEG 1 ;\n   SOURCE BORDER ;\n   PATH (0.00000,0.32500) (0.15000,0.32500) ;\n"
    "   LABEL 'Orders' ;\n   LABEL COORDINATES (0.03000,0.30000) ;\n   SINK BOX 1I1 ;\n"
    "  ENDSEG ;\n"
    "  ARROWSEG 2 ;\n   SOURCE BOX 1O1 ;\n   PATH (0.35000,0.32500) (0.45000,0.32500)"
    " (0.45000,0.62500) (0.60000,0.62500) ;\n"
    "   LABEL 'Blanks' ;\n   LABEL COORDINATES (0.46000,0.45000) ;\n   SINK BOX 2I1 ;\n"
    "  ENDSEG ;\n"
    "  ARROWSEG 3 ;\n   SOURCE BOX 2O1 ;\n   PATH (0.80000,0.62500) (1.00000,0.62500) ;\n"
    "   LABEL 'Parts' ;\n   LABEL COORDINATES (0.85000,0.60000) ;\n   SINK BORDER ;\n"
    "  ENDSEG ;\n"
    " ENDDIAGRAM ;\n"
    " ENDMODEL ;\nENDKIT ;\n";

// A started program with the diagram windows, drawing, model files and exchange parts installed
// over it, so that an import opens real child windows in the main frame. Teardown goes in the
// opposite direction: windows first, then models, then the hosts and factories.
class IdlImportWindowTest : public StartedProgramTest {
 protected:
  pm::modelfiles::DiagramPageWindows windows_;
  IdlImportWindowTest() {
    // The child frame class keeps state that outlives one test, and the window count checked below
    // would include it.
    CChildFrame::ResetClassState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::modelfiles::InstallModelFiles();
    // The host is kept by pointer. The destructor sets it back to null before windows_ is
    // destroyed.
    pm::diagramwin::SetPageWindowHost(&windows_);
    pm::exchange::InstallExchange();
  }
  ~IdlImportWindowTest() override {
    // The frame may be missing or already closed, so both the pointer and its window handle are
    // tested before the close message is sent.
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      // Answers are queued before the close, so that a question raised by closing finds a No
      // waiting.
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      // Lets events queued by the close run while the models they may refer to still exist.
      QApplication::processEvents();
    }
    // The workspaces these pointers name go with the models, so they are cleared before the loop
    // frees them.
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::exchange::SetExchangeWindowHost(nullptr);
    pm::drawing::ResetDrawingCalls();
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
  }
  // Gives null when no child window is active or the active one is of another class, so callers
  // assert the result before using it.
  CChildFrame* Active() const { return dynamic_cast<CChildFrame*>(frame_->MDIGetActive()); }
};

TEST_F(IdlImportWindowTest, DashMOpensEveryDiagramWithTheContextDiagramActive) {
  ASSERT_TRUE(started_);
  const std::string path = WriteTempFile("plant.idl", kFile).string();
  // Must be written before the argument is handled, as the setting is what makes the import open a
  // window for each diagram.
  WriteDefaultSectProfileInt("winsonload", 1);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // Models left from the start are freed and the current pointers cleared, so that whatever is
  // current afterwards came from the file.
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;

  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  // The text after << is evaluated when the expectation fails, that is when the list has an entry,
  // so front() is not called on an empty one.
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_STREQ(m->name, "Plant");
  // Two DIAGRAM blocks in kFile, A-0 and A0, give two windows.
  EXPECT_EQ(CChildFrame::OpenWindowCount(), 2);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  // The window class tells the kinds of diagram apart: the context diagram has its own, and the
  // decomposition brought forward below has another.
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  EXPECT_EQ(f->GetWorkspace(), m->dgrs[0].ww);
  EXPECT_EQ(g_cww, m->dgrs[0].ww);
  ASSERT_NE(m->dgrs[1].hwnd, nullptr);
  // The link between parent and child: diagram A0 carries the activity id of box 0, 'Make Parts',
  // on the context diagram.
  EXPECT_EQ(m->dgrs[1].actid, m->dgrs[0].page->dabs[0].actid);
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  // An item index of 0 or more means that the explorer has the diagram.
  EXPECT_GE(tree->FindDiagramItem(m, 0), 0);
  EXPECT_GE(tree->FindDiagramItem(m, 1), 0);

  const QImage shot = frame_->GetWidget()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((TempDir() / "idl_context.png").string()));
  // With the variable set, a copy of the picture is kept under the name it holds.
  if (const char* keep = std::getenv("PM_KEEP_PNG")) shot.save(keep);

  // The decomposition's window, brought forward as the explorer does.
  pm::diagramwin::CurrentPageWindowHost().activateWindow(m->dgrs[1].hwnd);
  // Activation may finish through queued events, so they are run before the active window is asked
  // for.
  QApplication::processEvents();
  CChildFrame* other = Active();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(dynamic_cast<CXVDecompWnd*>(other), nullptr);
  // The active window must show the second diagram's workspace, not just be of the right class.
  EXPECT_EQ(other->GetWorkspace(), m->dgrs[1].ww);
  const QImage decomposition = frame_->GetWidget()->grab().toImage();
  if (const char* keep = std::getenv("PM_KEEP_PNG2")) decomposition.save(keep);
}

}  // namespace
}  // namespace pm::test
