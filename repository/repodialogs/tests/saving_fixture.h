#pragma once
// What the saving and version dialog tests share: the model browser's
// repository fixture with the layer's built-in "Library Trees" query, two
// factory contexts, a runner that drives the dialog under test once it is
// up (and other dialogs it opens through a second handler), typing into a
// control as a user does, and the message boxes' answers.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "repository/repocore/tests/peer_process.h"
#include "repository/repodialogs/tests/modelbrowser_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace saving_test {

using modelbrowser_test::Backend;

class SavingTest : public modelbrowser_test::BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    AddLibraryTrees();
    library_ = QNNewSimpleFactoryContext();
    model_ = QNNewSimpleFactoryContext();
    // The library and version procedures.
    const std::filesystem::path server =
        pm::test::DataFile("x").parent_path().parent_path().parent_path().parent_path() /
        "repocore" / "server";
    std::filesystem::copy_file(server / "QuillonLibrary.SQL",
                               folder->Folder() / "QuillonLibrary.SQL",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonLibrary"), 0) << LastLogged();
  }
  void TearDown() override {
    if (library_ != nullptr) QNDeleteFactoryContext(library_);
    if (model_ != nullptr) QNDeleteFactoryContext(model_);
    library_ = model_ = nullptr;
    BrowserTest::TearDown();
  }

  // The repository map reads the layer's built-in "Library Trees": a
  // catalogue row without text.
  void AddLibraryTrees() {
    const HRTM queries = repo->Queries();
    const HRTMROW row = rtm_row_add(queries);
    rtm_row_set(queries, row, 0, RtmValue::Text("Library Trees"));
    rtm_set_null(queries, row, 1);
  }

  // Runs a dialog; `drive` acts once it is up and may end it; `other`
  // handles any dialog it opens in turn.
  template <typename D>
  INT_PTR RunDialog(D& dialog, const std::function<void(D&)>& drive,
                    const std::function<void(QDialog&)>& other = {}) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      if (&q != dialog.GetWidget()) {
        if (other) other(q);
        return;
      }
      drive(dialog);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }

  std::unique_ptr<repocore_test::PeerProcess> Peer() {
    auto peer = std::make_unique<repocore_test::PeerProcess>(std::vector<std::string>{
        std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db.dataSource, db.user, db.password,
        GetParam() == Backend::kSQLite ? "main" : "public"});
    EXPECT_TRUE(peer->Started());
    EXPECT_EQ(peer->Ask("session").rfind("session ", 0), 0u);
    return peer;
  }

  static QListWidget* ListWidget(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w != nullptr ? qobject_cast<QListWidget*>(w->GetWidget()) : nullptr;
  }
  static void ClickLine(CDialog& d, int id, int line) {
    QListWidget* list = ListWidget(d, id);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(line, list->count());
    const QRect r = list->visualItemRect(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Replaces the text of an edit field or an editable combo box by typing.
  static void Type(CDialog& d, int id, const std::string& text) {
    CWnd* w = d.GetDlgItem(id);
    ASSERT_NE(w, nullptr);
    QWidget* target = w->GetWidget();
    if (auto* combo = qobject_cast<QComboBox*>(target); combo != nullptr && combo->lineEdit())
      target = combo->lineEdit();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, QString::fromStdString(text));
  }
  static std::string Text(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w != nullptr ? w->GetWindowText() : std::string();
  }
  static bool Visible(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w != nullptr && w->GetWidget()->isVisible();
  }
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    const auto& calls = box->Calls();
    for (std::size_t i = seen_; i < calls.size(); ++i) out.push_back(calls[i].text);
    seen_ = calls.size();
    return out;
  }

  CQNFactoryContext* library_ = nullptr;
  CQNFactoryContext* model_ = nullptr;
  std::size_t seen_ = 0;
};

}  // namespace saving_test
