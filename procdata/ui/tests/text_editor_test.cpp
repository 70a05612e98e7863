/*
 * Exercises the modal text editor and its error-report variant by running them with DoModal and
 * acting on them from a dialog driver. The fixture replaces the settings hooks with an in-memory
 * map and takes message boxes from a scripted service, so a test can read back what was stored and
 * what was shown. A script runs while the editor is up. It clicks buttons, drives the find dialog
 * and copies results into locals, which the test compares after DoModal has returned. File dialogs
 * and the spelling dialog opened by a script come back through the same driver.
 */
#include "procdata/ui/text_editor.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/core/testing/test_env.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/hooks.h"
#include "procdata/ui/install.h"
#include "ui_fixture.h"

namespace {

constexpr int IDC_EDIT_WRAP = 38101, IDC_EDIT_NOWRAP = 38102, IDC_FIND = 38105, IDC_REPLACE = 38106,
              IDC_CUT = 38107, IDC_PASTE = 38109, IDC_SPELL = 38110, IDC_COPY = 38108,
              IDC_SAVE = 38103, IDC_PRINT = 38104, IDC_LABEL = 38100;

// The settings section of the host, in memory.
std::map<std::string, std::string>& Settings() {
  // One map for the whole process, so values outlive a test unless the fixture clears them.
  static std::map<std::string, std::string> s;
  return s;
}
// The returned pointer refers to the string inside the map, so it holds only until that entry is
// written or the map is cleared. A name that was never stored gives the caller's default back.
std::string ReadSetting(const char* name, const char* def) {
  auto it = Settings().find(name);
  return it == Settings().end() ? def : it->second;
}
int WriteSetting(const char* name, const char* value) {
  Settings()[name] = value;
  return 1;
}

// Adds the settings hooks and the modal runner to the base fixture, whose constructor runs first
// and resets the library.
class Editor : public pm::test::ProcdataUiTest {
 protected:
  Editor() {
    // Without this a folder stored by one test would be the starting folder of the next, and the
    // check that no "textpath" was kept could fail.
    Settings().clear();
    get_default_sect_profile_string = &ReadSetting;
    write_default_sect_profile_string = &WriteSetting;
  }
  // Runs the editor modally; `script` acts on it while it is up, and the
  // dialog closes with `end` (IDOK or IDCANCEL) unless the script ended it.
  // Dialogs opened by the script (file dialogs, the spelling dialog) go to
  // `nested`.
  INT_PTR Run(XVTextFieldEditorDlg& dlg, std::function<void()> script,
              std::function<void(QDialog&)> nested = nullptr, int end = IDCANCEL) {
    // The driver is called for the editor itself first and for nested dialogs after that; this
    // flag tells the two apart.
    bool first = true;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (!first) {
        if (nested) nested(d);
        return;
      }
      // Cleared before the script runs, because a script that opens a dialog enters this driver
      // again while script() is still on the stack.
      first = false;
      script();
      // The window handle is null once the script has ended the dialog; otherwise the click on
      // `end` is what lets DoModal return.
      if (dlg.m_hWnd) static_cast<CButton*>(dlg.GetDlgItem(end))->Click();
    });
    return dlg.DoModal();
  }
  // For use inside a script: the dialog drops its edit pointer when DoModal returns, so text
  // needed later has to be copied out.
  static CXVMultiEdit& Edit(XVTextFieldEditorDlg& d) { return *d.EditControl(); }
  static bool Enabled(XVTextFieldEditorDlg& d, int id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
  }
};

TEST_F(Editor, OkKeepsEditedTextAndDirtyFlagCancelDoesNot) {
  XVTextFieldEditorDlg dlg(nullptr, "first\r\nsecond", "Definition:", "Activity A1", 0, 0);
  std::string shown, label, caption;
  EXPECT_EQ(Run(
                dlg,
                [&] {
                  shown = Edit(dlg).GetText();
                  label = dlg.GetDlgItemText(IDC_LABEL);
                  caption = dlg.GetWindowText();
                  // The text goes in through the Qt widget because CXVMultiEdit::SetText clears
                  // the modified flag, and OnOK would then record the text as not dirty.
                  auto* q = qobject_cast<QPlainTextEdit*>(Edit(dlg).GetWidget());
                  q->moveCursor(QTextCursor::End);
                  q->insertPlainText("\nthird");  // as the user types
                },
                nullptr, IDOK),
            IDOK);
  EXPECT_EQ(shown, "first\r\nsecond");
  EXPECT_EQ(label, "Definition:");
  EXPECT_EQ(caption, "Activity A1");
  EXPECT_EQ(dlg.IsTextDirty(), 1);
  char* copy = dlg.GetEditFieldText();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "first\r\nsecond\r\nthird");
  // The line breaks count as two characters each: 5 + 2 + 6 + 2 + 5 = 20, without the terminating
  // zero.
  EXPECT_EQ(dlg.GetEditFieldTextLength(), 20);
  // GetEditFieldText allocates with farzmalloc, so the caller has to release the copy with the
  // matching farzfree.
  farzfree(copy);

  XVTextFieldEditorDlg cancelled(nullptr, "keep", "", "", 0, 0);
  // Run closes with IDCANCEL by default. OnOK is not reached, so the dialog keeps its
  // four-character "keep".
  EXPECT_EQ(Run(cancelled, [&] { Edit(cancelled).SetText("changed"); }), IDCANCEL);
  EXPECT_EQ(cancelled.IsTextDirty(), 0);
  EXPECT_EQ(cancelled.GetEditFieldTextLength(), 4);
}

TEST_F(Editor, NoWrapFlagUsesTheSecondEditAreaAndButtonsShowTheirPictures) {
  XVTextFieldEditorDlg dlg(nullptr, "text", "", "", 1, 0);
  // Both start with the opposite of the expected value, so the test fails if the script never
  // runs.
  bool wrapShown = true, noWrapShown = false;
  Run(dlg, [&] {
    wrapShown = dlg.GetDlgItem(IDC_EDIT_WRAP)->IsWindowVisible();
    noWrapShown = dlg.GetDlgItem(IDC_EDIT_NOWRAP)->IsWindowVisible();
    EXPECT_EQ(dlg.EditControl(), dlg.GetDlgItem(IDC_EDIT_NOWRAP));
    // The tool-bar buttons show the resource library's pictures their texts name.
    for (int id = IDC_SAVE; id <= IDC_SPELL; ++id) {
      auto* b = dynamic_cast<CBitmapButton*>(dlg.GetDlgItem(id));
      // A failed ASSERT inside a lambda leaves only the lambda; the expectations after Run are
      // still evaluated.
      ASSERT_NE(b, nullptr) << id;
      EXPECT_NE(b->GetBitmap(0), nullptr) << id;
    }
  });
  EXPECT_FALSE(wrapShown);
  EXPECT_TRUE(noWrapShown);
}

TEST_F(Editor, ReadOnlyDisablesReplaceSpellCutPasteAndReplaceStaysOffAfterFind) {
  XVTextFieldEditorDlg dlg(nullptr, "report text", "", "", 0, 1);
  // Filled inside the script, since the controls can be asked for their state only while the
  // dialog is up.
  std::map<int, bool> enabled;
  bool findBack = false, replaceBack = true, readOnly = false;
  Run(dlg, [&] {
    for (int id :
         {IDC_SAVE, IDC_PRINT, IDC_FIND, IDC_REPLACE, IDC_CUT, IDC_COPY, IDC_PASTE, IDC_SPELL})
      enabled[id] = Enabled(dlg, id);
    readOnly = qobject_cast<QPlainTextEdit*>(Edit(dlg).GetWidget())->isReadOnly();
    // Opening the find dialog disables both Find and Replace, and closing it is what decides which
    // of them come back.
    static_cast<CButton*>(dlg.GetDlgItem(IDC_FIND))->Click();
    ASSERT_NE(dlg.FindDialog(), nullptr);
    EXPECT_FALSE(Enabled(dlg, IDC_FIND));
    // Closing sends the terminating message at once, so the two button states can be read on the
    // next lines.
    pm::procdata::ui::DriveFindDialog(dlg, "", "", 0, "close");
    findBack = Enabled(dlg, IDC_FIND);
    replaceBack = Enabled(dlg, IDC_REPLACE);
  });
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(enabled[IDC_SAVE] && enabled[IDC_PRINT] && enabled[IDC_FIND] && enabled[IDC_COPY]);
  EXPECT_FALSE(enabled[IDC_REPLACE] || enabled[IDC_SPELL] || enabled[IDC_CUT] ||
               enabled[IDC_PASTE]);
  EXPECT_TRUE(findBack);
  EXPECT_FALSE(replaceBack);
}

TEST_F(Editor, FindNextWrapsFromTheEndAndFindsTextBeforeTheCaret) {
  XVTextFieldEditorDlg dlg(nullptr, "alpha beta\r\ngamma beta", "", "", 0, 0);
  std::vector<std::pair<int, int>> selections;
  // Covers the single box this test expects, the one for "ALPHA"; the wrapped searches before it
  // must not raise any.
  boxes_->Answer(IDOK);
  Run(dlg, [&] {
    auto sel = [&] {
      int s = 0, e = 0;
      Edit(dlg).GetSel(s, e);
      selections.emplace_back(s, e);
    };
    static_cast<CButton*>(dlg.GetDlgItem(IDC_FIND))->Click();
    // Puts the caret at the top, so that the first search starts from offset 0.
    Edit(dlg).SetSel(0, 0);
    pm::procdata::ui::DriveFindDialog(dlg, "beta", "", 0, "find");
    sel();  // the first "beta"
    pm::procdata::ui::DriveFindDialog(dlg, "beta", "", 0, "find");
    sel();  // the second, after the CR LF (counted as two)
    pm::procdata::ui::DriveFindDialog(dlg, "beta", "", 0, "find");
    sel();  // wrapped to the first
    // The text is 22 characters long: 10 for "alpha beta", 2 for CR LF and 10 for "gamma beta".
    const int end = static_cast<int>(Edit(dlg).GetText().size());
    Edit(dlg).SetSel(end, end);  // caret at the end
    pm::procdata::ui::DriveFindDialog(dlg, "alpha", "", 0, "find");
    sel();
    // With match case set, the search from the selection's end at 5 misses, and so does the second
    // one from 0, which leads to the message box.
    pm::procdata::ui::DriveFindDialog(dlg, "ALPHA", "", FR_MATCHCASE, "find");
    pm::procdata::ui::DriveFindDialog(dlg, "", "", 0, "close");
  });
  ASSERT_EQ(selections.size(), 4u);
  EXPECT_EQ(selections[0], std::make_pair(6, 10));
  // The second line starts at 12, after CR at 10 and LF at 11, and "gamma " takes 6 more, which
  // gives 18.
  EXPECT_EQ(selections[1], std::make_pair(18, 22));
  EXPECT_EQ(selections[2], std::make_pair(6, 10));
  EXPECT_EQ(selections[3], std::make_pair(0, 5));
  ASSERT_EQ(Boxes().size(), 1u) << "case-sensitive ALPHA is not there";
  EXPECT_EQ(Boxes()[0].text, "Cannot find the string 'ALPHA'.");
}

TEST_F(Editor, ReplaceAllWithoutMatchShowsCannotFindAndChangesNothingElseReplacesEvery) {
  XVTextFieldEditorDlg dlg(nullptr, "one two one", "", "", 0, 0);
  std::string afterMiss, afterAll, cancelText;
  // Preset to the wrong answers, as a miss must leave the flag off and a replacement must turn it
  // on.
  bool modifiedAfterMiss = true, modifiedAfterAll = false;
  boxes_->Answer(IDOK);
  Run(dlg, [&] {
    static_cast<CButton*>(dlg.GetDlgItem(IDC_REPLACE))->Click();
    // A miss returns without calling SetText, so neither the text nor the modified flag is
    // touched.
    pm::procdata::ui::DriveFindDialog(dlg, "three", "3", 0, "replaceall");
    afterMiss = Edit(dlg).GetText();
    modifiedAfterMiss = Edit(dlg).GetModify();
    pm::procdata::ui::DriveFindDialog(dlg, "one", "1", 0, "replaceall");
    afterAll = Edit(dlg).GetText();
    modifiedAfterAll = Edit(dlg).GetModify();
    // The button is looked up by its object name "2". Its text changes from "Cancel" once a
    // replacement has been made.
    cancelText = dlg.FindDialog()->findChild<QPushButton*>("2")->text().toStdString();
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Cannot find the string 'three'.");
  EXPECT_EQ(afterMiss, "one two one");
  EXPECT_FALSE(modifiedAfterMiss);
  EXPECT_EQ(afterAll, "1 two 1");
  EXPECT_TRUE(modifiedAfterAll);
  EXPECT_EQ(cancelText, "Close");
}

TEST_F(Editor, ReplaceWithNothingSelectedReplacesTheNextOccurrenceAfterTheCaret) {
  XVTextFieldEditorDlg dlg(nullptr, "cat dog cat dog", "", "", 0, 0);
  std::string after;
  std::pair<int, int> selected;
  Run(dlg, [&] {
    static_cast<CButton*>(dlg.GetDlgItem(IDC_REPLACE))->Click();
    // Offset 5 is the "o" of "dog". The search sees "og cat dog", finds "cat" 3 further on and
    // replaces at 5 + 3 = 8, which leaves the "cat" at 0 alone.
    Edit(dlg).SetSel(5, 5);  // caret inside the first "dog"
    pm::procdata::ui::DriveFindDialog(dlg, "cat", "cow", 0, "replace");
    after = Edit(dlg).GetText();
    Edit(dlg).GetSel(selected.first, selected.second);
  });
  EXPECT_EQ(after, "cat dog cow dog");
  // After replacing, the editor searches the new text from the top, so the selection is the
  // remaining "cat" at 0 to 3 and not the new "cow".
  EXPECT_EQ(selected, std::make_pair(0, 3)) << "the first occurrence of the text is selected";
}

TEST_F(Editor, PrintingAnEmptyEditorShowsNothingToPrintAndPrintsNothing) {
  XVTextFieldEditorDlg dlg(nullptr, "", "", "", 0, 0);
  boxes_->Answer(IDOK);
  // Empty text stops the handler before the print buffer is set up, so the message box is the only
  // effect.
  Run(dlg, [&] { static_cast<CButton*>(dlg.GetDlgItem(IDC_PRINT))->Click(); });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Nothing to print.");
}

TEST_F(Editor, ShrinkingBelow200PixelsLeavesTheControlsWhereTheyWere) {
  XVTextFieldEditorDlg dlg(nullptr, "x", "", "", 0, 0);
  RECT before{}, afterSmall{}, afterBig{}, editBefore{}, editAfter{};
  Run(dlg, [&] {
    QWidget* w = dlg.GetWidget();
    const int width = w->width(), height = w->height();
    // OnSize uses its first accepted size message just to clear a flag. This small resize makes
    // sure that message has passed before the positions are measured.
    w->resize(width + 10, height + 10);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&before);
    dlg.GetDlgItem(IDC_EDIT_WRAP)->GetWindowRect(&editBefore);
    // At 150 pixels OnSize returns before moving anything and before storing the new size.
    w->resize(150, 150);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&afterSmall);
    // The move is worked out from the last size that was accepted, not from 150, so the controls
    // end up further right and lower than before.
    w->resize(width + 110, height + 60);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&afterBig);
    dlg.GetDlgItem(IDC_EDIT_WRAP)->GetWindowRect(&editAfter);
  });
  EXPECT_EQ(afterSmall.left, before.left);
  EXPECT_EQ(afterSmall.top, before.top);
  EXPECT_GT(afterBig.left, before.left) << "a larger window moves OK right";
  EXPECT_GT(afterBig.top, before.top) << "and down";
  EXPECT_GT(editAfter.right - editAfter.left, editBefore.right - editBefore.left);
  EXPECT_GT(editAfter.bottom - editAfter.top, editBefore.bottom - editBefore.top);
}

TEST_F(Editor, SpellButtonChecksThroughTheDictionaryAndTheInstalledDialog) {
  // Installs the hooks through which the check reaches its dialog; the fixture's destructor resets
  // them.
  pm::procdata::ui::InstallProcdataUi();
  XVTextFieldEditorDlg dlg(nullptr, "The cat sat on teh mat", "", "", 0, 0);
  std::string asked, after;
  bool modified = false;
  boxes_->Answer(IDOK);  // "The spelling check is complete."
  Run(
      dlg,
      [&] {
        static_cast<CButton*>(dlg.GetDlgItem(IDC_SPELL))->Click();
        after = Edit(dlg).GetText();
        modified = Edit(dlg).GetModify();
      },
      [&](QDialog& spell) {
        // The check waits in this modal dialog, so the answer has to be given here, in the nested
        // callback.
        asked = spell.findChild<QLabel*>("word")->text().toStdString();
        spell.findChild<QLineEdit*>("changeTo")->setText("the");
        spell.findChild<QPushButton*>("change")->click();
      },
      IDOK);
  EXPECT_EQ(asked, "teh");
  EXPECT_EQ(after, "The cat sat on the mat");
  // Setting the corrected text clears the modified flag, so a true value shows that the check set
  // it again afterwards.
  EXPECT_TRUE(modified);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The spelling check is complete.");
  // Needs the run to end with IDOK, since the dirty flag is taken from the edit control in OnOK.
  EXPECT_EQ(dlg.IsTextDirty(), 1);
}

TEST_F(Editor, SaveWritesTheTextAndKeepsTheFolderAsTextpath) {
  XVTextFieldEditorDlg dlg(nullptr, "line one\r\nline two", "", "Save definition", 0, 0);
  const std::string dir = pm::test::TempDir().string();
  // Seeds the folder, which the save dialog should then open in.
  Settings()["textpath"] = dir;
  std::string title, shownDir;
  Run(
      dlg, [&] { static_cast<CButton*>(dlg.GetDlgItem(IDC_SAVE))->Click(); },
      [&](QDialog& d) {
        auto& f = dynamic_cast<QFileDialog&>(d);
        title = f.windowTitle().toStdString();
        shownDir = f.directory().absolutePath().toStdString();
        // A bare name is resolved in the folder the dialog shows, which puts the file in the
        // temporary directory.
        f.selectFile("def.txt");
        d.accept();
      });
  EXPECT_EQ(title, "Save definition");
  EXPECT_EQ(shownDir, dir);
  // The CR LF has to reach the file unchanged, as exactly one CR and one LF.
  EXPECT_EQ(pm::test::ReadFile(pm::test::TempDir() / "def.txt"), "line one\r\nline two");
  EXPECT_EQ(Settings()["textpath"], dir);
  EXPECT_TRUE(Boxes().empty());
}

// An editor whose file dialog answers a path of a folder that does not exist.
class EditorSavingTo : public XVTextFieldEditorDlg {
 public:
  EditorSavingTo(std::string path)
      : XVTextFieldEditorDlg(nullptr, "text", "", "", 0, 0), path_(path) {}
  // The message map entry names the base method, but a call through a pointer to a virtual member
  // reaches this override, so the ordinary Save button leads here.
  void OnSaveButton() override {
    class Answering : public CXVBaseFileDialog {
     public:
      Answering(std::string p) : CXVBaseFileDialog(FALSE, FALSE), p_(std::move(p)) {}
      INT_PTR DoModal() override {
        // Answers at once with the given path, and no file dialog is shown.
        m_path = p_;
        return IDOK;
      }
      std::string p_;
    } dialog(path_);
    SaveText(dialog, "textpath");
  }
  std::string path_;
};

TEST_F(Editor, SaveIntoAMissingFolderShowsUnableToOpenWithTheSystemsReason) {
  const std::string missing = (pm::test::TempDir() / "gone" / "x.txt").string();
  EditorSavingTo dlg(missing);
  boxes_->Answer(IDOK);
  Run(dlg, [&] { static_cast<CButton*>(dlg.GetDlgItem(IDC_SAVE))->Click(); });
  ASSERT_EQ(Boxes().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The reason that
  // follows differs between systems and is not compared.
  EXPECT_EQ(Boxes()[0].text.rfind("Unable to open file " + missing +
                                      ".\n\nThe operating system reported the following error "
                                      "message:\n",
                                  0),
            0u)
      << Boxes()[0].text;
  // The fixed wording takes 82 characters besides the path, so a length above 90 leaves at least 9
  // for the reason.
  EXPECT_GT(Boxes()[0].text.size(), missing.size() + 90) << "the system's reason follows";
  // SaveText returns as soon as the file cannot be opened, before it reaches the line that stores
  // the folder.
  EXPECT_EQ(Settings().count("textpath"), 0u) << "nothing was saved, no folder kept";
}

TEST_F(Editor, ErrorReportHidesOkSaysCloseUsesFixedFontAndSavesToReportpath) {
  CErrorReportDlg dlg(nullptr, "E1\tbad value\r\n", "Errors:", "Import errors", "txt",
                      "Text Files (*.txt)|*.txt||", "Save Report");
  const std::string dir = pm::test::TempDir().string();
  bool okShown = true;
  std::string closeText, saveTitle;
  bool fixed = false;
  INT_PTR result = 0;
  bool first = true;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (!first) {
      // The second dialog to arrive is the save dialog, opened by the click on Save below. The
      // reference cast throws if it is anything else.
      auto& f = dynamic_cast<QFileDialog&>(d);
      saveTitle = f.windowTitle().toStdString();
      // No "reportpath" is stored yet, so the dialog starts in another folder and has to be
      // pointed at the temporary one.
      f.setDirectory(QString::fromStdString(dir));
      f.selectFile("report.txt");
      d.accept();
      return;
    }
    first = false;
    okShown = dlg.GetDlgItem(IDOK)->IsWindowVisible();
    closeText = dlg.GetDlgItemText(IDCANCEL);
    // QFontInfo describes the face that was really chosen, whereas the QFont would just repeat
    // what was asked for.
    const QFontInfo info(qobject_cast<QPlainTextEdit*>(dlg.EditControl()->GetWidget())->font());
    // One of the monospaced families the test command installs, whatever
    // the machine's generic "monospace" is.
    fixed = info.fixedPitch() &&
            (info.family() == "DejaVu Sans Mono" || info.family() == "Liberation Mono");
    static_cast<CButton*>(dlg.GetDlgItem(IDC_SAVE))->Click();
    static_cast<CButton*>(dlg.GetDlgItem(IDCANCEL))->Click();
  });
  result = dlg.DoModal();
  // 2 is IDCANCEL, the result the report's Close button gives.
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(okShown);
  EXPECT_EQ(closeText, "Close");
  EXPECT_TRUE(fixed);
  EXPECT_EQ(saveTitle, "Save Report");
  EXPECT_EQ(pm::test::ReadFile(pm::test::TempDir() / "report.txt"), "E1\tbad value\r\n");
  EXPECT_EQ(Settings()["reportpath"], dir);
}

}  // namespace

namespace {

TEST_F(Editor, EditorOutOfMemoryEndsOnlyTheErrorReportWithEditorOutOfMemory) {
  XVTextFieldEditorDlg editor(nullptr, "x", "", "", 0, 0);
  // The base handler is empty, so the dialog stays up until Run clicks Cancel.
  EXPECT_EQ(Run(editor, [&] { editor.OnErrorInEditCtrl(); }), IDCANCEL);
  EXPECT_TRUE(Boxes().empty()) << "the editor itself does nothing";

  CErrorReportDlg report(nullptr, "log", "", "", "txt", "", "");
  boxes_->Answer(IDOK);
  // No button is clicked here: the handler of the report ends the dialog itself, after the message
  // box has been answered.
  pm::platform::ui::SetDialogDriver([&](QDialog&) { report.OnErrorInEditCtrl(); });
  EXPECT_EQ(report.DoModal(), 2);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Editor out of memory.");
}

}  // namespace
