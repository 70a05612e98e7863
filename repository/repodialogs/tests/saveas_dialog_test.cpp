// The save-as dialog: the proposed name, the name typed with blanks, a
// forbidden character, the overwrite question answered No and Yes, the
// hidden template option, the library manager cancelled, and the models
// another process locks or opens, or that the host has open, refused at OK.
#include "repository/repodialogs/save_as_dialog.h"

#include <chrono>
#include <thread>
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace saving_test {
namespace {

// Known endings are dropped in any case, also two in a row ("x.xml.tv1" gives "x"), and so is a
// library before the slash. An ending or a slash with nothing before it stays, as in ".xml" and
// "/Orders"; an unknown ending such as ".b" is part of the name.
TEST(SaveAsName, ProposedNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"model.TV1", "model"}, {"x.xml.tv1", "x"},       {".xml", ".xml"},
      {"a.b", "a.b"},         {"Lib/Orders", "Orders"}, {"/Orders", "/Orders"},
      {"m.tvt", "m"},         {"Lib/a.Xml", "a"},       {"", ""},
  };
  for (const auto& [given, proposed] : cases)
    EXPECT_EQ(pm::repodialogs::ProposedSaveName(given), proposed) << given;
  // A longer name is cut: of 200 characters 128 remain.
  EXPECT_EQ(pm::repodialogs::ProposedSaveName(std::string(200, 'n').c_str()).size(), 128u);
}

// The library and model contexts carry data both ways: the dialog takes its proposal from the
// model context and leaves the chosen library, name and object id in the two of them.
class SaveAsTest : public SavingTest {
 protected:
  // The dialog as the main program sets it up.
  void Prepare(CQNSaveAsDlg& d, const char* proposed = "") {
    // Has to run before the dialog opens, which reads its proposal and library then.
    d.m_hRepository = repo->GetHandle();
    d.m_pLibraryContext = library_;
    d.m_pModelContext = model_;
    QNFactoryContextSetName(model_, proposed);
  }
  // Gives name, id and class of the library, then name and id of the model: "Lib 7 40 | Fresh 0".
  // A model id of 0 means a new model, any other the one to be overwritten.
  std::string Result() {
    return std::string(QNFactoryContextGetName(library_)) + " " +
           std::to_string(QNFactoryContextGetObjectId(library_)) + " " +
           std::to_string(QNFactoryContextGetClass(library_)) + " | " +
           QNFactoryContextGetName(model_) + " " +
           std::to_string(QNFactoryContextGetObjectId(model_));
  }
};

TEST_P(SaveAsTest, NamesTypedRefusedAndOverwritten) {
  // Saved first so that typing "Orders" meets an existing model, whose id the last case expects in
  // the result.
  const DWORD orders = SaveModel("Orders");
  ASSERT_NE(orders, 0u);
  struct Case {
    const char* typed;
    std::vector<int> answers;
    bool stays;
    std::string result;  // of an OK
  };
  // Each entry of `answers` stands for one expected box, so an empty list also states that no box
  // may appear. The blanks around "Fresh" are trimmed from the result.
  const std::vector<Case> cases = {
      {" Fresh ", {}, false, "Lib 7 40 | Fresh 0"},
      // Quotes and semicolons do not count as a forbidden characters: taken as typed.
      {"O'Brien; draft", {}, false, "Lib 7 40 | O'Brien; draft 0"},
      {"a.b", {IDOK}, true, ""},
      {"Orders", {IDNO}, true, ""},
      {"Orders", {IDYES}, false, "Lib 7 40 | Orders " + std::to_string(orders)},
  };
  for (const Case& c : cases) {
    // Queued before the dialog runs, because the boxes come up inside the click on OK.
    for (int a : c.answers) box->Answer(a);
    CQNSaveAsDlg dialog(nullptr, false);
    Prepare(dialog, "Lib/Draft.xml.TV1");
    bool stayed = false;
    std::string shown;
    const INT_PTR rc = RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) {
      shown = Text(d, CQNSaveAsDlg::kDiagrams);
      modelbrowser_test::Grab(&d, "save_as");
      Type(d, CQNSaveAsDlg::kDiagrams, c.typed);
      EXPECT_TRUE(Enabled(d, IDOK)) << c.typed;
      Click(d, IDOK);
      // Read while the driver still runs: once RunDialog has returned, the dialog is closed
      // whether OK was accepted or not.
      stayed = d.GetWidget()->isVisible();
    });
    EXPECT_EQ(shown, "Draft") << c.typed;
    EXPECT_EQ(stayed, c.stays) << c.typed;
    const std::vector<std::string> boxes = Boxes();
    // Stops here on a wrong count, as boxes[0] is read below. The comparison needs the boxes of
    // this case alone, not those of earlier rounds.
    ASSERT_EQ(boxes.size(), c.answers.size()) << c.typed;
    if (!c.stays) {
      EXPECT_EQ(rc, IDOK);
      EXPECT_EQ(Result(), c.result) << c.typed;
    }
    if (std::string(c.typed) == "a.b") {
      EXPECT_EQ(boxes[0],
                "The Name entered contains some invalid characters like /?:&#.|*\\<>. "
                "Please re-enter correctly");
      // The context still holds the full proposal, not the "Draft" shown in the field: a refused
      // OK writes nothing back.
      EXPECT_STREQ(QNFactoryContextGetName(model_), "Lib/Draft.xml.TV1") << "nothing changed";
    }
    if (!c.answers.empty() && std::string(c.typed) == "Orders") {
      EXPECT_EQ(boxes[0],
                "A model named 'Orders' already exists in library 'Lib'. You need both "
                "create and delete permissions to overwrite this model. Do you still "
                "want to overwrite it?");
    }
  }
}

TEST_P(SaveAsTest, HiddenTemplateOptionKeepsTheFlagAndEmptyNameDisablesOk) {
  // Both values are tried, since a hidden option that reset the flag would go unnoticed with false
  // alone.
  for (bool flag : {false, true}) {
    CQNSaveAsDlg dialog(nullptr, flag);
    // Set before the dialog runs, so that the box is already hidden when the driver looks.
    dialog.m_bOfferTemplate = 0;
    Prepare(dialog);
    const INT_PTR rc = RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) {
      EXPECT_FALSE(Visible(d, CQNSaveAsDlg::kTemplateBox));
      EXPECT_FALSE(Enabled(d, IDOK)) << "no name yet";
      Type(d, CQNSaveAsDlg::kDiagrams, "   ");
      EXPECT_FALSE(Enabled(d, IDOK)) << "blanks are no name";
      Type(d, CQNSaveAsDlg::kDiagrams, "T");
      Click(d, IDOK);
    });
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(dialog.m_bSaveAsTemplate, flag);
  }
  // Offered, the box is the user's.
  CQNSaveAsDlg dialog(nullptr, false);
  // The proposed name is needed here, as OK is disabled without one.
  Prepare(dialog, "T");
  RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) {
    EXPECT_TRUE(Visible(d, CQNSaveAsDlg::kTemplateBox));
    Click(d, CQNSaveAsDlg::kTemplateBox);
    Click(d, IDOK);
  });
  EXPECT_TRUE(dialog.m_bSaveAsTemplate);
}

TEST_P(SaveAsTest, LibraryManagerCancelledChangesNothing) {
  // A second library of class 40, so that the list has a line other than the one chosen at the
  // start.
  ASSERT_TRUE(AddRow(8010, 40, "Other", 0));
  CQNSaveAsDlg dialog(nullptr, false);
  Prepare(dialog, "Kept");
  bool managerShown = false;
  // The first callback drives the save-as dialog, the second the library manager that opens on top
  // of it.
  RunDialog<CQNSaveAsDlg>(
      dialog,
      [&](CQNSaveAsDlg& d) {
        ClickLine(d, CQNSaveAsDlg::kLibraries, 1);
        // The selection reaches the context at once, without OK; that is why 8010 is still there
        // at the end of the test.
        EXPECT_EQ(QNFactoryContextGetObjectId(library_), 8010u);
        // The manager is modal: the second callback runs within this click, and the lines after it
        // see the state once the manager is cancelled.
        Click(d, CQNSaveAsDlg::kLibraryManage);
        EXPECT_EQ(d.GetLibraryList().GetLibraryId(), 8010);
        EXPECT_EQ(d.GetLibraryList().GetCount(), 2);
        EXPECT_EQ(Text(d, CQNSaveAsDlg::kDiagrams), "Kept");
        EXPECT_EQ(d.GetModelName(), "Kept");
      },
      [&](QDialog& q) {
        managerShown = true;
        QTest::keyClick(&q, Qt::Key_Escape);
      });
  // Without this check the test would also pass if the button opened nothing.
  EXPECT_TRUE(managerShown);
  EXPECT_EQ(QNFactoryContextGetObjectId(library_), 8010u) << "the library last selected";
}

TEST_P(SaveAsTest, AModelInUseIsRefusedAtOk) {
  // The model is saved once and used by every case, so each must give back what it took before the
  // next begins.
  const DWORD orders = SaveModel("Orders");
  ASSERT_NE(orders, 0u);
  auto peer = Peer();
  const std::string id = std::to_string(orders);
  struct Case {
    const char* name;
    std::function<void()> take, undo;
  };
  // Shared by the callbacks through references: `take` stores the number the peer reports, and
  // `undo` needs that number to release the lock.
  long lock = 0;
  // Three kinds of lock held by another process and a model open in the host itself, which
  // involves no lock, must all lead to the same refusal.
  const std::vector<Case> cases = {
      {"peer locks", [&] { lock = peer->Value("lock " + id + " U"); },
       [&] { peer->Ask("unlock " + std::to_string(lock)); }},
      {"peer opens", [&] { lock = peer->Value("lock " + id + " E"); },
       [&] { peer->Ask("unlock " + std::to_string(lock)); }},
      {"peer accesses", [&] { lock = peer->Value("lock " + id + " S"); },
       [&] { peer->Ask("unlock " + std::to_string(lock)); }},
      {"host has it open", [&] { app_->openModels.insert(static_cast<long>(orders)); },
       [&] { app_->openModels.clear(); }},
  };
  for (const Case& c : cases) {
    // The order counts: Yes to the overwrite question, then OK to the message that refuses it.
    box->Answer(IDYES);
    box->Answer(IDOK);
    CQNSaveAsDlg dialog(nullptr, false);
    Prepare(dialog, "Orders");
    bool stayed = false;
    RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) {
      // Taken after the dialog read the library.
      c.take();
      Click(d, IDOK);
      stayed = d.GetWidget()->isVisible();
    });
    // Released before the assertion on the boxes, which could leave the test with the lock still
    // held.
    c.undo();
    EXPECT_TRUE(stayed) << c.name;
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << c.name;
    EXPECT_EQ(boxes[1], "You can not overwrite this diagram while it is being accessed.") << c.name;
    // Still 0 although the user said Yes: the id is set only when the overwrite is accepted.
    EXPECT_EQ(QNFactoryContextGetObjectId(model_), 0u) << c.name;
  }
  // Released, the overwrite goes through.
  box->Answer(IDYES);
  // Same steps and same model as in the cases above, so the refusals came from the use of the
  // model and not from the name.
  CQNSaveAsDlg dialog(nullptr, false);
  Prepare(dialog, "Orders");
  EXPECT_EQ(RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) { Click(d, IDOK); }), IDOK);
  EXPECT_EQ(QNFactoryContextGetObjectId(model_), orders);
}

// A lock left by a session whose program is gone (it crashed, or the
// server cut its connection) holds nobody's work: it refuses no overwrite.
// A live session's lock beside it still does.
TEST_P(SaveAsTest, ALockOfAGoneSessionRefusesNoOverwrite) {
  const DWORD orders = SaveModel("Orders");
  ASSERT_NE(orders, 0u);
  const std::string id = std::to_string(orders);
  auto gone = Peer();
  ASSERT_GT(gone->Value("lock " + id + " E"), 0);
  // Ends the process without an unlock, which leaves the lock's row behind.
  gone->Kill();
  // The server sees the connection end as soon as the process is gone.
  for (int i = 0; i < 100 && pm::repodialogs::ObjectLockSessions(repo->GetHandle(), orders) != 0;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The wait above gives up after 100 rounds of 50 ms, about 5 seconds; a session still counted by
  // then is reported here.
  EXPECT_EQ(pm::repodialogs::ObjectLockSessions(repo->GetHandle(), orders), 0u);
  // The row must still exist, or the overwrite below would succeed merely because there was no
  // lock to disregard.
  EXPECT_NE(repocore_test::QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE "
                                     "ObjectId = " +
                                     id),
            std::vector<std::string>{"0"})
      << "the gone session's lock is still recorded";
  // One answer is enough: the overwrite question is expected, the refusal is not.
  box->Answer(IDYES);
  {
    CQNSaveAsDlg dialog(nullptr, false);
    Prepare(dialog, "Orders");
    EXPECT_EQ(RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) { Click(d, IDOK); }), IDOK)
        << ::testing::PrintToString(Boxes());
    EXPECT_EQ(QNFactoryContextGetObjectId(model_), orders);
  }
  auto live = Peer();
  const long lock = live->Value("lock " + id + " E");
  ASSERT_GT(lock, 0);
  // Exactly 1: the live peer counts, the killed one adds nothing.
  EXPECT_EQ(pm::repodialogs::ObjectLockSessions(repo->GetHandle(), orders), 1u);
  live->Ask("unlock " + std::to_string(lock));
}

// The library list and the name field as a user reaches them: the lines
// are high enough for the regular font's characters, a click on the empty
// space below the only line keeps it chosen (no key could choose it again),
// and the name label's Alt+M puts the typing into the name field.
TEST_P(SaveAsTest, LibraryListAndNameFieldByMouseAndKeys) {
  CQNSaveAsDlg dialog(nullptr, false);
  Prepare(dialog, "Draft");
  RunDialog<CQNSaveAsDlg>(dialog, [&](CQNSaveAsDlg& d) {
    QListWidget* list = ListWidget(d, CQNSaveAsDlg::kLibraries);
    ASSERT_NE(list, nullptr);
    // The rest of the test relies on a single line, with empty space under it.
    ASSERT_EQ(list->count(), 1);
    TEXTMETRIC tm{};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, app_->m_fontNormal);
    ASSERT_NE(GetTextMetrics(dc, &tm), 0);
    // The former font is selected again before the DC is deleted, so that the application's font
    // is not in use by a DC at that time.
    SelectObject(dc, old);
    DeleteDC(dc);
    const QRect line = list->visualItemRect(list->item(0));
    EXPECT_GE(line.height(), tm.tmHeight) << "the line's text is cut at the bottom";
    modelbrowser_test::Grab(&d, "save_as_lines");

    ASSERT_EQ(d.GetLibraryList().GetLibraryId(), 7);
    // Three line heights under the line: with a line from 0 to 19, 20 high, the click lands at 79.
    const QPoint below(line.center().x(), line.bottom() + 3 * line.height());
    // Makes sure the point hits no line, since a click on a line would prove nothing about the
    // empty space.
    ASSERT_FALSE(list->indexAt(below).isValid());
    // Sent to the viewport, the widget that receives a list's mouse input and whose coordinates
    // visualItemRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(d.GetLibraryList().GetLibraryId(), 7) << "the empty space cleared the choice";
    EXPECT_TRUE(Enabled(d, IDOK));
    EXPECT_TRUE(list->hasFocus()) << "the click still puts the focus into the list";
    // With one line there is nowhere to move, so the choice must survive the key as well.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.GetLibraryList().GetLibraryId(), 7);

    QTest::keyClick(d.GetWidget(), Qt::Key_M, Qt::AltModifier);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The name field's typing goes to a child widget, so the focus is looked for inside the
    // control and not compared with it.
    EXPECT_TRUE(d.GetDlgItem(CQNSaveAsDlg::kDiagrams)->GetWidget()->isAncestorOf(focus))
        << "Alt+M left the focus in " << focus->metaObject()->className();
    QTest::keyClicks(focus, "Orders");
    // Text that was not selected would have kept the proposal, for instance as "DraftOrders".
    EXPECT_EQ(Text(d, CQNSaveAsDlg::kDiagrams), "Orders") << "the mnemonic selects the text";
    Click(d, IDOK);
  });
  // The id is 0 because this test saves no model named "Orders" beforehand, so no question is
  // asked either.
  EXPECT_EQ(Result(), "Lib 7 40 | Orders 0");
}

// Runs each SaveAsTest once per database; the plain SaveAsName test needs none and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, SaveAsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
