// Saving and versions as a user meets them in the test host: "Save As..."
// from the host's menu with the library chosen by the keyboard and the
// name typed, "Confirm Save..." with the review box checked, the
// close of the saved model with "Close without saving" and the lock kept,
// then "Version Manager..." where one version is marked and an earlier one
// purged. Runs offscreen and, with QT_QPA_PLATFORM=xcb, under a real X
// server; each step leaves a picture in /tmp.
#include <cctype>
#include <map>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/tests/saving_fixture.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"

namespace saving_test {
namespace {

// Every access key of the host's menu bar and of each of its menus names
// one item only, so Alt and a letter always reach the item it shows.
void ExpectUniqueAccessKeys(const std::vector<pm::platform::MenuItem>& items,
                            const std::string& menu) {
  std::map<char, std::string> keys;
  for (const pm::platform::MenuItem& item : items) {
    if ((item.flags & MF_SEPARATOR) != 0 || item.text.empty()) continue;
    const std::size_t amp = item.text.find('&');
    ASSERT_NE(amp, std::string::npos) << menu << ": " << item.text << " has no access key";
    ASSERT_LT(amp + 1, item.text.size()) << item.text;
    const char key =
        static_cast<char>(std::toupper(static_cast<unsigned char>(item.text[amp + 1])));
    const auto [at, added] = keys.emplace(key, item.text);
    EXPECT_TRUE(added) << menu << ": " << item.text << " and " << at->second << " share " << key;
    if ((item.flags & MF_POPUP) != 0) ExpectUniqueAccessKeys(item.items, item.text);
  }
}

TEST(HostMenu, EachAccessKeyNamesOneItemOfItsMenu) {
  const HINSTANCE module = pm::platform::FindModule("repodialogs_test");
  ASSERT_NE(module, nullptr);
  const auto menu =
      pm::platform::LoadMenuTemplate(module, MAKEINTRESOURCE(repodialogs_test::kHostMenu));
  ASSERT_TRUE(menu.has_value());
  ASSERT_GE(menu->items.size(), 2u);
  ExpectUniqueAccessKeys(menu->items, "menu bar");
}

void Shot(QWidget* w, const char* name) {
  w->grab().save(QString("/tmp/saving_path_") + name + ".png");
}

// Waits for the dialog of that class to be active.
template <typename D>
D* Active(QDialog& q) {
  q.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
  return dynamic_cast<D*>(CWnd::FromWidget(&q));
}

// A control pressed by the keyboard: the focus moved to it, then Space.
void Press(CDialog& d, int id) {
  QWidget* w = d.GetDlgItem(id)->GetWidget();
  w->setFocus();
  QTest::keyClick(w, Qt::Key_Space);
}

class SavingUserPathTest : public SavingTest {};

TEST_P(SavingUserPathTest, SaveConfirmCloseThenMarkAndPurge) {
  ASSERT_TRUE(AddRow(8010, 40, "Archive", 0));
  CFrameWnd* frame = app_->MainWindow();
  ASSERT_NE(frame, nullptr);

  // Save As: the second library by Down, the name typed, Return.
  std::string chosenLibrary;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = Active<CQNSaveAsDlg>(q);
    ASSERT_NE(d, nullptr);
    QWidget* libraries = d->GetDlgItem(CQNSaveAsDlg::kLibraries)->GetWidget();
    libraries->setFocus();
    QTest::keyClick(libraries, Qt::Key_Home);
    QTest::keyClick(libraries, Qt::Key_Down);
    QTest::keyClick(libraries, Qt::Key_Up);
    chosenLibrary = d->GetLibraryList().GetLibraryName();
    Type(*d, CQNSaveAsDlg::kDiagrams, "Orders");
    Shot(d->GetWidget(), "1_save_as");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  box->Answer(IDOK);
  frame->SendMessage(WM_COMMAND, 40501, 0);
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Save as 'Orders' into 'Lib' (model id 0)");
  EXPECT_EQ(chosenLibrary, "Lib");
  // The host saves the model where the dialog said.
  const DWORD orders = SaveModel("Orders");
  ASSERT_NE(orders, 0u);

  // Confirm with review on: the box by its mnemonic, then Return.
  app_->m_bReviewChanges = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = Active<CQNConfirmServerSaveDlg>(q);
    ASSERT_NE(d, nullptr);
    Press(*d, CQNConfirmServerSaveDlg::kReview);
    EXPECT_TRUE(d->IsDlgButtonChecked(CQNConfirmServerSaveDlg::kReview) != 0);
    Shot(d->GetWidget(), "2_confirm");
    Click(*d, IDOK);
  });
  frame->SendMessage(WM_COMMAND, 40502, 0);
  EXPECT_EQ(app_->m_bReviewChanges, 1);

  // Close the saved model: "Close without saving", keep the lock.
  save_test::ClientUnit* unit = Retrieve("Orders", orders);
  CQNObject* object = static_cast<save_test::ClientObject*>(unit);
  object->SetAccessMode(2);
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(orders, &lock, 3, 2), 1);
  {
    CDispositionDlg dialog(frame);
    dialog.m_hModel = object->GetHandle();
    dialog.m_bModified = 1;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = Active<CDispositionDlg>(q);
      ASSERT_NE(d, nullptr);
      Press(*d, CDispositionDlg::kDiscard);
      Press(*d, CDispositionDlg::kKeepLock);
      Shot(d->GetWidget(), "3_close");
      Click(*d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nDisposition, kDispositionDiscard);
    EXPECT_EQ(dialog.m_nKeepLock, 1u);
  }
  EXPECT_FALSE(
      Rows("SELECT LockType FROM qnLock WHERE ObjectId = " + std::to_string(orders)).empty())
      << "the lock is kept";
  QNLockGroupUnlock(lock);

  // Two earlier versions of the model, then the version manager from the
  // menu: mark the later one, purge the earlier one.
  for (const auto& [id, name] :
       {std::pair<DWORD, const char*>{9101, "Orders 1"}, {9102, "Orders 2"}}) {
    ASSERT_TRUE(
        Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version, MasterId) VALUES (" +
            std::to_string(id) + ", " + std::to_string(object->GetClass()) + ", '" + name + "', " +
            std::to_string(orders) + ", " + std::to_string(orders) + ", 1, " +
            std::to_string(orders) + ")"));
    ASSERT_TRUE(Sql("INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" +
                    std::to_string(id) + ", '" + name + "', 1)"));
  }
  // The version manager's tree reads these flags through the query it names.
  AddLibraryTrees();
  ASSERT_EQ(app_->QNInitInstance(), 1);
  CQNSelectDiffDlg::UnitClass().clear();
  auto lineOf = [](CQNSelectDiffDlg& d, const char* name) {
    for (int i = 0; i < d.Tree().GetLineCount(); ++i)
      if (d.Tree().NodeAt(i) != nullptr && d.Tree().NodeAt(i)->m_strName == name) return i;
    return -1;
  };
  auto pick = [&](CQNSelectDiffDlg& d, const char* name) {
    d.Tree().OpenAll();
    const int line = lineOf(d, name);
    ASSERT_GE(line, 0) << name;
    ClickLine(d, CQNSelectDiffDlg::kTree, line);
  };
  int step = 0;
  box->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    if (auto* label = dynamic_cast<QNUILabelVersionDlg*>(CWnd::FromWidget(&q))) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      Shot(label->GetWidget(), "5_label");
      QTest::keyClick(label->GetDlgItem(QNUILabelVersionDlg::kName)->GetWidget(), Qt::Key_Return);
      return;
    }
    auto* d = Active<CQNSelectDiffDlg>(q);
    ASSERT_NE(d, nullptr);
    ++step;
    pick(*d, "Orders 2");
    Shot(d->GetWidget(), "4_manager");
    Press(*d, IDC_STD_VERSION);
    d->Tree().OpenAll();
    EXPECT_EQ(lineOf(*d, "Orders 2"), -1) << "marked under its new name";
    EXPECT_GE(lineOf(*d, "MS1: Orders 2"), 0);
    pick(*d, "Orders 1");
    Press(*d, IDC_STD_DELETE);
    d->Tree().OpenAll();
    EXPECT_EQ(lineOf(*d, "Orders 1"), -1) << "purged";
    Shot(d->GetWidget(), "6_purged");
    Click(*d, IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, 40504, 0);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(
      Rows("SELECT ObjectName FROM qnObject WHERE ObjectId IN (9101, 9102) ORDER BY ObjectId"),
      (std::vector<std::string>{"MS1: Orders 2"}));
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("You have selected a version for purging.", 0), 0u) << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Backends, SavingUserPathTest, ::testing::Values(Backend::kSQLite),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
