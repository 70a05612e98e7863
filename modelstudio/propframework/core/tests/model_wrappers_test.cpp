// The wrappers of an open model and of the defaults for new models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"

namespace {

// Checks what the wrapper of an open model does to the display and to the model's draw style
// bytes. The fixture installs a window host that notes each invalidated handle in this list, so
// repaints can be checked without real windows. The list is global and is emptied for each test.
std::vector<HWND> g_invalidated;

class RecordingWindows : public pm::shell::NoMainWindow {
 public:
  void invalidateWindow(HWND hwnd, bool) override { g_invalidated.push_back(hwnd); }
};

class ModelWrapperTest : public pm::test::PropFrameworkTest {
 protected:
  ModelWrapperTest() {
    g_invalidated.clear();
    pm::shell::SetMainWindowHost(&windows_);
  }
  ~ModelWrapperTest() override {
    // The tests store made-up handles in the diagram entries; they are cleared here so that
    // nothing takes them for windows during teardown.
    for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) m->dgrs[i].hwnd = nullptr;
    pm::shell::ResetXVModelState();
  }
  RecordingWindows windows_;
};

// UpdateDisplay marks the model as changed, lays out the node tree and invalidates the window of
// the wrapped diagram. Without a diagram entry it repaints nothing.
TEST_F(ModelWrapperTest, ModelWrapperDisplayUpdateRepaintsTheSheetsWindowAndLaysOutTrees) {
  BuildTree();
  struct Layout : pm::shell::NodeTreeLayoutHost {
    void layoutNodeTree(_sCww* ww) override { laidOut.push_back(ww); }
    std::vector<_sCww*> laidOut;
  } layout;
  pm::shell::SetNodeTreeLayoutHost(&layout);
  std::vector<_sCww*>& laidOut = layout.laidOut;
  XVModelWrapper none(m, nullptr);
  none.UpdateDisplay();
  EXPECT_TRUE(g_invalidated.empty()) << "no diagram entry: nothing to repaint";
  const int tree = NewNodeTree(m, top);
  _sCww* ww = Open(m, tree);
  m->dgrs[tree].hwnd = reinterpret_cast<HWND>(0x40);
  // Cleared first, so that finding the flag set afterwards proves UpdateDisplay did it.
  m->mflags &= ~kModelChanged;
  XVModelWrapper w(m, &m->dgrs[tree]);
  w.UpdateDisplay();
  EXPECT_TRUE(m->mflags & kModelChanged);
  EXPECT_EQ(laidOut, std::vector<_sCww*>{ww});
  EXPECT_EQ(g_invalidated, std::vector<HWND>{reinterpret_cast<HWND>(0x40)});
  EXPECT_EQ(w.GetNameLabel(), "Model Name:");
  EXPECT_TRUE(w.SetDiagramDrawStyle(0xFF)) << "stored as given";
  EXPECT_EQ(w.GetDiagramDrawStyle(), 0xFF);
  w.SetNameLabel(0);
  EXPECT_EQ(w.GetNameLabel(), "");
  // The answer is 1 even though the null is ignored, so it does not tell whether the model was
  // exchanged.
  EXPECT_EQ(w.SetModel(nullptr), 1);
  EXPECT_EQ(w.GetBaseModel(), m) << "a null model keeps the old one";
  // Null counts as an empty text, while case makes a difference.
  EXPECT_TRUE(XVBaseWrapper::IsSameText("", nullptr));
  EXPECT_FALSE(XVBaseWrapper::IsSameText("A", "a"));
}

// The two styles have a byte each and are stored uncut, unlike a diagram's model style, which
// keeps two bits: there 0x83 would become 3.
TEST_F(ModelWrapperTest, TheTwoDrawStyleBytesAreKeptAsGivenAndNothingWithoutAModel) {
  m = NewModel();
  XVModelWrapper w(m, nullptr);
  XVDrawStyleProp& style = w;
  EXPECT_TRUE(style.SetModelDrawStyle(0x83));
  EXPECT_TRUE(style.SetDiagramDrawStyle(0x2B));
  EXPECT_EQ(m->pgflags4, 0x83) << "the model's own draw style, not masked";
  EXPECT_EQ(m->pgflags, 0x2B) << "the draw style byte for diagrams";
  EXPECT_EQ(style.GetModelDrawStyle(), 0x83);
  EXPECT_EQ(style.GetDiagramDrawStyle(), 0x2B);
  XVModelWrapper none(nullptr, nullptr);
  EXPECT_FALSE(none.SetModelDrawStyle(1));
  EXPECT_FALSE(none.SetDiagramDrawStyle(1));
  EXPECT_EQ(none.GetModelDrawStyle(), 0);
  EXPECT_EQ(none.GetDiagramDrawStyle(), 0);
}

}  // namespace
