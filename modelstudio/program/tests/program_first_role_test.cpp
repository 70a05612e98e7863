// The first role of a new model: Dictionary > Role... opens on a model that
// has no role group yet, a role typed there is kept, and the model file
// carries it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/services.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/role_dict.h"

namespace pm::test {
namespace {

class ProgramFirstRoleTest : public DictionaryProgramTest {
 protected:
  static std::vector<std::string> RoleNames(sModel* m) {
    std::vector<std::string> out;
    if (m == nullptr || m->role_dict == nullptr) return out;
    CRDRoleList* roles = m->role_dict->GetRoleList();
    for (long id = 0; id < roles->GetCount(); ++id) {
      std::string name;
      if (roles->GetNameFromId(id, name)) out.push_back(name);
    }
    return out;
  }
};

// A new model without role groups: Dictionary > Role... by keys opens the
// Role dictionary (it used to open nothing and say nothing), a role typed on
// its empty row is stored when the window is closed with Yes to saving, and
// the saved file opens again with the role.
TEST_F(ProgramFirstRoleTest, TheRoleDictionaryOpensOnAModelWithoutRoleGroups) {
  ASSERT_TRUE(started_);
  frame_->CreateNewModel("First roles");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->role_dict, nullptr);
  ASSERT_EQ(m->role_dict->GetRoleTypeList()->GetNumItems(), 0) << "no role group yet";
  const std::size_t said = (*boxes_)->Calls().size();

  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Role..."));
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the Role dictionary opened";
  EXPECT_EQ((*boxes_)->Calls().size(), said) << "nothing to say on the way";
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  ASSERT_NE(sub, nullptr);
  sub->resize(1200, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ASSERT_GE(core->GetRowCount(), 1u) << "the empty row";

  ClickCell(view, 1, 1);
  for (char ch : std::string("Maker")) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    PressKey(to, 0, QString(QChar(ch)));
  }
  PressKey(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  sub->close();
  QApplication::processEvents();
  (*boxes_)->DropPending();
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
  EXPECT_EQ(RoleNames(m), std::vector<std::string>{"Maker"});

  // The file keeps the role, read back by opening it as "-m" does.
  const std::string path = (TempDir() / "first_roles.xv1").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, path), 1);
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
  g_cww = gp_cww = nullptr;
  gp_cm = nullptr;
  QApplication::processEvents();
  (*boxes_)->DropPending();
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_EQ(RoleNames(gp_cm), std::vector<std::string>{"Maker"});
}

}  // namespace
}  // namespace pm::test
