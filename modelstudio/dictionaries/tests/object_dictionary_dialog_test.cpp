// The diagram object dictionary editor as a user meets it offscreen: keys
// typed into its fields, Next and Previous, the list, Add, Clear, Delete,
// Escape and the window's close box, on small models built by the
// library's own functions, with scripted message boxes.
#include "modelstudio/dictionaries/object_dictionary_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/object_dictionary.h"
#include "modelstudio/dictionaries/core/tests/editor_fixture.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/drawing/dict_kind_tabs.h"
#include "modelstudio/shell/ardel2app.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

using namespace pm::platform::ui;
using pm::test::dialogs::Click;
using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Key;
using pm::test::dialogs::Picture;
using pm::test::dialogs::TextOf;

bool Enabled(QDialog& d, int id) { return ItemOf(d, id).IsWindowEnabled() != FALSE; }
// Visibility is asked relative to the dialog, so the answer concerns the control's own state and
// holds even if the dialog is not on the screen.
bool Visible(QDialog& d, int id) { return ItemOf(d, id).GetWidget()->isVisibleTo(&d); }

// Replaces the field's text by typing, as a user does: all of it selected,
// erased (unless typed over) and the new text typed.
void Type(QDialog& d, int id, const std::string& text, bool typeOver = false) {
  QWidget* w = ItemOf(d, id).GetWidget();
  w->setFocus();
  Key(w, Qt::Key_A, Qt::ControlModifier);
  // With typeOver the selection is left standing and the first character replaces it, so the field
  // is never empty in between.
  if (!typeOver) Key(w, Qt::Key_Delete);
  for (char c : text) {
    // A line break goes in as the Return key. The edit stores it as carriage return and line feed,
    // which is how the activity name is checked later.
    if (c == '\n') {
      Key(w, Qt::Key_Return, Qt::NoModifier, "\r");
    } else {
      Key(w, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
    }
  }
}
// Reads the list box anew at each call, so a test sees the order and the names as they are at that
// moment.
std::vector<std::string> Lines(QDialog& d) {
  auto& list = static_cast<CListBox&>(ItemOf(d, 829));
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    list.GetText(i, text);
    out.push_back(text);
  }
  return out;
}
void Choose(QDialog& d, const char* text) {
  auto& list = static_cast<CListBox&>(ItemOf(d, 829));
  // Only an exact entry counts, and the ASSERT ends this helper alone, not the driver that called
  // it.
  const int row = list.FindStringExact(-1, text);
  ASSERT_GE(row, 0) << text;
  list.Choose(row);
}

using Lists = std::vector<std::string>;

// The chosen view and the cost host live outside the dialog and outlast it. They are reset around
// each test so that no test depends on the one before.
class ObjectDictionaryTest : public pm::test::DictionaryEditorTest {
 protected:
  ObjectDictionaryTest() {
    pm::dictionaries::SetObjectDictionaryView(0);
    // Starting with no flags means that a changed mark found later was set during the test.
    m_->mflags = 0;
  }
  ~ObjectDictionaryTest() override {
    SetDialogDriver({});
    pm::dictionaries::SetCostDialogHost(nullptr);
    pm::dictionaries::SetObjectDictionaryView(0);
  }

  // A record: box type (0 activity, 4 data store, 5 external, 6 referent,
  // 7 junction) and kind (0 activity, 2 arrow name, 4 own name, 5 junction).
  int Object(const char* name, BYTE boxtype, BYTE kind, int num = -1) {
    return Rec(m_, name, boxtype, kind, -1, num);
  }

  // Runs the editor with the driver through the procedure form of
  // dialog_box_with_help; answers its result.
  INT_PTR Run(std::function<void(QDialog&)> driver) {
    // Nothing here closes the dialog, so every driver has to end with a step that does; otherwise
    // the modal call would not return.
    SetDialogDriver([&](QDialog& d) { driver(d); });
    const INT_PTR result = dialog_box_with_help(IDD_OBJECT_DICTIONARY, static_cast<HWND>(nullptr),
                                                &objdict_dlg_proc, 0, pm::platform::kNoHelp);
    SetDialogDriver({});
    return result;
  }
  // The key goes to the dialog itself and not to a field, so no edit can use it up first.
  void Escape(QDialog& d) { Key(&d, Qt::Key_Escape); }
};

TEST_F(ObjectDictionaryTest, OpeningShowsTheObjectOfGActividElseTheFirstEntry) {
  const int alpha = Object("Alpha", 0, 0);
  const int beta = Object("Beta", 0, 0);
  const int master = Object("Store", 4, 4, 1);
  // The instance shares name and number with its master and has no line of its own in the list,
  // which is why it serves as the case that is not listed.
  const int instance = Rec(m_, "Store", 4, 4, master, 1);
  struct Case {
    const char* name;
    int activid;
    const char* shown;
    int actividAfter;
  };
  // An object in the list is shown and stays in g_activid. With -1 or an object that has no line,
  // the first entry is shown and g_activid ends at -1.
  for (const Case& c : {Case{"none", -1, "Alpha", -1}, Case{"listed", beta, "Beta", beta},
                        Case{"not listed", instance, "Alpha", -1}}) {
    SCOPED_TRACE(c.name);
    g_activid = c.activid;
    std::string shown;
    EXPECT_EQ(Run([&](QDialog& d) {
                shown = TextOf(d, 544);
                EXPECT_EQ(Lines(d), (Lists{"Alpha", "Beta", "Store"}));
                // Button 2 is the close button of the editor. It saves the form, as the later
                // tests rely on, and the call returns 1.
                Click(d, 2);
              }),
              1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(g_activid, c.actividAfter);
  }
  (void)alpha;
}

TEST_F(ObjectDictionaryTest, TheCostsButtonShowsTheActivitysCostsThroughTheHost) {
  struct Costs : pm::dictionaries::NoCostDialog {
    void showCosts(sModel* model, int actid, const std::string& title, HWND parent) override {
      // The parent handle is kept only as a yes or no, since the window no longer exists when the
      // test looks at the record.
      shown.push_back({model, actid, title, parent != nullptr});
    }
    struct Shown {
      sModel* model;
      int actid;
      std::string title;
      bool hasParent;
    };
    std::vector<Shown> shown;
  } costs;
  pm::dictionaries::SetCostDialogHost(&costs);
  Object("Alpha", 0, 0);
  const int drill = Object("Drill", 0, 0);
  // Drill is not the first entry, so the test would notice if the button took the first activity
  // instead of the shown one.
  g_activid = drill;
  Run([&](QDialog& d) {
    Click(d, 808);
    Click(d, 2);
  });
  ASSERT_EQ(costs.shown.size(), 1u);
  EXPECT_EQ(costs.shown[0].model, m_);
  EXPECT_EQ(costs.shown[0].actid, drill);
  EXPECT_EQ(costs.shown[0].title, "Drill");
  EXPECT_TRUE(costs.shown[0].hasParent) << "over the editor";
  EXPECT_EQ(g_activid, drill) << "the current object is put back";
}

TEST_F(ObjectDictionaryTest, NextAndPreviousWrapAroundTheList) {
  Object("A", 0, 0);
  Object("B", 0, 0);
  Object("C", 0, 0);
  g_activid = -1;
  std::vector<std::string> seen;
  // Starting at A, three steps forward give B, C and A again, past the end. One step back from A
  // goes past the start to C, and another gives B.
  Run([&](QDialog& d) {
    for (int i = 0; i < 3; ++i) {
      Click(d, 12010);
      seen.push_back(TextOf(d, 544));
    }
    Click(d, 12011);
    seen.push_back(TextOf(d, 544));
    Click(d, 12011);
    seen.push_back(TextOf(d, 544));
    Click(d, 2);
  });
  EXPECT_EQ(seen, (Lists{"B", "C", "A", "C", "B"}));
}

TEST_F(ObjectDictionaryTest, EscapeAndTheCloseBoxSaveTheFormAndEndWithOne) {
  const int a = Object("A", 0, 0);
  g_activid = a;
  struct Case {
    const char* name;
    std::function<void(QDialog&)> leave;
    const char* definition;
  };
  // Both cases work on the same object with different texts, so the second text proves that its
  // own way of leaving saved the form.
  const Case cases[] = {{"Escape", [this](QDialog& d) { Escape(d); }, "typed before Escape"},
                        {"close box", [](QDialog& d) { d.close(); }, "typed before closing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool stillOpen = true;
    EXPECT_EQ(Run([&](QDialog& d) {
                Type(d, 573, c.definition);
                c.leave(d);
                // Read inside the driver, right after the step, to show that the step itself
                // closed the dialog.
                stillOpen = d.isVisible();
              }),
              1);
    EXPECT_FALSE(stillOpen);
    EXPECT_STREQ(m_->acts[a].defn, c.definition);
    EXPECT_TRUE(m_->mflags & kModelChanged);
  }
}

TEST_F(ObjectDictionaryTest, TheChosenViewIsThereAtTheNextOpening) {
  Object("Act", 0, 0);
  g_activid = -1;
  Run([&](QDialog& d) {
    EXPECT_TRUE(Visible(d, 573));
    EXPECT_FALSE(Visible(d, 834));
    Picture(d, "dictionaries_object_dictionary_idef0.png");
    // Switches to the other tab and then closes at once. The view has to be remembered outside the
    // dialog, because the next Run builds a new one.
    Click(d, 861);
    Click(d, 2);
  });
  // Both flags start at the opposite of what is expected, so a driver that never ran could not
  // pass.
  bool definition = true, objects = false;
  Run([&](QDialog& d) {
    definition = Visible(d, 573);
    objects = Visible(d, 834);
    EXPECT_FALSE(Visible(d, 544));
    EXPECT_TRUE(Visible(d, 587));
    Picture(d, "dictionaries_object_dictionary_idef3.png");
    Click(d, 2);
  });
  EXPECT_FALSE(definition);
  EXPECT_TRUE(objects);
}

TEST_F(ObjectDictionaryTest, LoadingFitsTheFormToTheObject) {
  const int arrow = Icom(m_, "Orders");
  const int act = Object("Act", 0, 0);
  // This record is made without a name and then points at the arrow's name string, which is why
  // its name field is read-only.
  const int shown = Object(nullptr, 4, 2, 3);
  m_->acts[shown].xref = arrow;
  m_->acts[shown].name = m_->icoms[arrow].name;
  const int referent = Object("Ref", 6, 4);
  const int junction = Object("J1", 7, 5, 4);
  struct Case {
    const char* name;
    int actid;
    bool nameEnabled;
    const char* nameLabel;
    bool costs;
    bool refnum;
    const char* listLabel;
  };
  // The reference number and its label appear for the data store and the junction, the costs
  // button is enabled for the activity only, and the name can be edited unless it belongs to an
  // arrow.
  const Case cases[] = {
      {"activity", act, true, "Name", true, false, "Activit&y:"},
      {"arrow's name", shown, false, "Name (Read Only)", false, true, "&Data Store:"},
      {"referent", referent, true, "Name", false, false, "&Referent:"},
      {"junction", junction, true, "Name", false, true, "&Junction:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_activid = c.actid;
    Run([&](QDialog& d) {
      EXPECT_EQ(Enabled(d, 544), c.nameEnabled);
      EXPECT_EQ(TextOf(d, 851), c.nameLabel);
      EXPECT_EQ(Enabled(d, 808), c.costs);
      EXPECT_EQ(Visible(d, 12025), c.refnum);
      EXPECT_EQ(Visible(d, 859), c.refnum);
      EXPECT_EQ(TextOf(d, 634), c.listLabel);
      if (c.actid == shown) {
        EXPECT_EQ(TextOf(d, 544), "Orders");
      }
      Click(d, 2);
    });
    // The flags are cleared between the cases so that each one opens on a model without a changed
    // mark.
    m_->mflags = 0;
  }
  // The pointers are compared, not the texts: closing the editor must not replace the shared
  // string by a copy.
  EXPECT_EQ(m_->acts[shown].name, m_->icoms[arrow].name);
}

TEST_F(ObjectDictionaryTest, AnAuthorEqualToTheModelsIsStoredAsNone) {
  const int a = Object("A", 0, 0);
  m_->acts[a].author = pm::procdata::DupText("Someone");
  g_activid = a;
  Run([&](QDialog& d) {
    EXPECT_EQ(TextOf(d, 587), "Someone");
    // Typing the model's own author counts as having no separate author. The record gets null, and
    // the next opening shows the model's author in its place.
    Type(d, 587, "Model Author");
    Click(d, 2);
  });
  EXPECT_EQ(m_->acts[a].author, nullptr);
  EXPECT_TRUE(m_->mflags & kModelChanged);
  Run([&](QDialog& d) {
    EXPECT_EQ(TextOf(d, 587), "Model Author");
    Click(d, 2);
  });
}

TEST_F(ObjectDictionaryTest, StatusIsWrittenOnlyWhenChosen) {
  const int plain = Object("Plain", 0, 0);
  const int other = Object("Other", 0, 0);
  m_->acts[other].status = pm::procdata::DupText("Mine");
  // Plain has no status of its own and therefore shows the model's draft status as its checked
  // button.
  m_->status = status_.GetDraft();
  g_activid = plain;
  Run([&](QDialog& d) {
    EXPECT_EQ(IsDlgButtonChecked(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), 580), 1u);
    // Moving on saves the form of Plain. The inherited status must not be written into the record,
    // or it would stop following the model.
    Click(d, 12010);  // untouched: nothing written
    EXPECT_TRUE(Enabled(d, 584));
    EXPECT_EQ(TextOf(d, 584), "Mine");
    // The object is at this choice already, so the click changes nothing by itself, but it makes
    // the typed text count as chosen.
    Click(d, 583);  // Other again on an object at Other
    Type(d, 584, "Yours");
    Click(d, 2);
  });
  EXPECT_EQ(m_->acts[plain].status, nullptr);
  EXPECT_STREQ(m_->acts[other].status, "Yours");
}

TEST_F(ObjectDictionaryTest, ChoosingAStatusMarksTheModelChanged) {
  const int a = Object("A", 0, 0);
  g_activid = a;
  Run([&](QDialog& d) {
    Click(d, 581);
    Click(d, 2);
  });
  EXPECT_EQ(m_->acts[a].status, status_.GetRecommended());
  EXPECT_TRUE(m_->mflags & kModelChanged);
}

// Names are compared without regard to case, so beta clashes with Beta. Only the name is dropped;
// the source typed into the same form is still stored.
TEST_F(ObjectDictionaryTest, ATakenNameShowsTheMessageAndTheRestIsSaved) {
  const int a = Object("Alpha", 0, 0);
  Object("Beta", 0, 0);
  g_activid = a;
  box_->Answer(IDOK);
  Run([&](QDialog& d) {
    Type(d, 544, "beta");
    Type(d, 586, "kept source");
    Click(d, 2);
  });
  EXPECT_EQ(Shown(), (Lists{"Name already defined."}));
  EXPECT_STREQ(m_->acts[a].name, "Alpha");
  EXPECT_STREQ(m_->acts[a].source, "kept source");
}

// Each step away from an object saves it. The store's line break turns into a blank, and the
// emptied activity name is stored as null and listed by its id. With two entries, Previous from
// the store leads to the activity.
TEST_F(ObjectDictionaryTest, RenamesKeepOrLoseCarriageReturnsAndEmptyNamesListAsUntitled) {
  const int act = Object("Act", 0, 0);
  const int store = Object("Store", 4, 4, 1);
  Lists after;
  g_activid = act;
  Run([&](QDialog& d) {
    Type(d, 544, "Two\nLines");
    Choose(d, "Store");
    Type(d, 544, "Data\nStore");
    Click(d, 12011);
    Type(d, 544, "");
    Click(d, 12010);
    after = Lines(d);
    Click(d, 2);
  });
  EXPECT_STREQ(m_->acts[act].name, nullptr);
  EXPECT_STREQ(m_->acts[store].name, "Data Store");
  EXPECT_EQ(after, (Lists{"Data Store", "Untitled Object " + std::to_string(act)}));
}

TEST_F(ObjectDictionaryTest, AnActivityNameKeepsItsCarriageReturns) {
  const int act = Object("Act", 0, 0);
  g_activid = act;
  Run([&](QDialog& d) {
    Type(d, 544, "Two\nLines");
    Click(d, 2);
  });
  // Unlike the data store's name, an activity's name keeps the break, stored as carriage return
  // and line feed.
  EXPECT_STREQ(m_->acts[act].name, "Two\r\nLines");
}

// BETA matches Beta, so Add makes no record. It writes the form into Beta, keeps Beta's own
// spelling, and leaves Alpha without the definition that was typed while Alpha was shown.
TEST_F(ObjectDictionaryTest, AddWithAnExistingNameCopiesTheFormIntoThatObject) {
  const int a = Object("Alpha", 0, 0);
  const int b = Object("Beta", 0, 0);
  const int count = m_->nacts;
  g_activid = a;
  Run([&](QDialog& d) {
    Type(d, 573, "copied definition");
    Type(d, 544, "BETA");
    Click(d, 646);
    EXPECT_EQ(TextOf(d, 573), "copied definition");
    Click(d, 2);
  });
  EXPECT_EQ(m_->nacts, count);
  EXPECT_STREQ(m_->acts[b].defn, "copied definition");
  EXPECT_STREQ(m_->acts[b].name, "Beta");
  EXPECT_EQ(m_->acts[a].defn, nullptr);
}

TEST_F(ObjectDictionaryTest, AddWithANewNameMakesARecordOfTheChosenType) {
  Object("Alpha", 0, 0);
  const int count = m_->nacts;
  g_activid = -1;
  Lists after;
  Run([&](QDialog& d) {
    Type(d, 544, "New Store");
    // The type is chosen after the name is typed and before Add, which reads both from the form.
    Click(d, 41901);
    Type(d, 573, "its definition");
    Click(d, 646);
    after = Lines(d);
    Click(d, 2);
  });
  EXPECT_EQ(after, (Lists{"Alpha", "New Store"}));
  ASSERT_EQ(m_->nacts, count + 1);
  const int id = find_actid_by_name(m_, "New Store", 4);
  ASSERT_GE(id, 0);
  EXPECT_EQ(m_->acts[id].kind, 4);
  EXPECT_EQ(m_->acts[id].boxtype, 4);
  EXPECT_STREQ(m_->acts[id].defn, "its definition");
  // No number was typed, so a value of 0 or more shows that Add gave the new store one itself.
  EXPECT_GE(m_->acts[id].num, 0);
}

// Clear empties the form, and closing stores the emptied fields as null and not as empty strings.
// What identifies the object, its name and number, stays.
TEST_F(ObjectDictionaryTest, ClearKeepsNameAndNumberAndStoresNoStatus) {
  const int s = Object("Store", 4, 4, 7);
  m_->acts[s].defn = pm::procdata::DupText("old");
  m_->acts[s].author = pm::procdata::DupText("Someone");
  g_activid = s;
  Run([&](QDialog& d) {
    Click(d, 694);
    EXPECT_EQ(TextOf(d, 573), "");
    EXPECT_EQ(TextOf(d, 544), "Store");
    EXPECT_EQ(TextOf(d, 12025), "7");
    Click(d, 2);
  });
  EXPECT_STREQ(m_->acts[s].name, "Store");
  EXPECT_EQ(m_->acts[s].num, 7);
  EXPECT_EQ(m_->acts[s].defn, nullptr);
  EXPECT_EQ(m_->acts[s].author, nullptr);
  EXPECT_EQ(m_->acts[s].status, nullptr);
}

TEST_F(ObjectDictionaryTest, ANumberAnotherStoreCarriesIsRefusedAndTheOldOneReturns) {
  const int a = Object("A", 4, 4, 1);
  Object("B", 4, 4, 2);
  g_activid = a;
  box_->Answer(IDOK);
  std::string back;
  Run([&](QDialog& d) {
    // Typing over the selection keeps the number field from being empty at any moment before the
    // check.
    Type(d, 12025, "2", true);
    // Focus leaving the field, as the edit tells its dialog.
    CWnd::FromOwnWidget(&d)->SendMessage(WM_COMMAND, MAKEWPARAM(12025, EN_KILLFOCUS), 0);
    // The 2 belongs to B, so the field must show A's own 1 again as soon as the message is
    // answered.
    back = TextOf(d, 12025);
    // The 5 is free. It passes the same check and is stored on closing, which shows that the
    // refusal left the field usable.
    Type(d, 12025, "5", true);
    CWnd::FromOwnWidget(&d)->SendMessage(WM_COMMAND, MAKEWPARAM(12025, EN_KILLFOCUS), 0);
    Click(d, 2);
  });
  EXPECT_EQ(Shown(), (Lists{"Number is already in use."}));
  EXPECT_EQ(back, "1");
  EXPECT_EQ(m_->acts[a].num, 5);
  EXPECT_TRUE(m_->mflags & kModelChanged);
}

TEST_F(ObjectDictionaryTest, DeletingTheLastEntryLeavesNothingForCloseToWrite) {
  const int a = Object("Only", 4, 4, 1);
  g_activid = a;
  Lists after;
  Run([&](QDialog& d) {
    Click(d, 648);
    after = Lines(d);
    // With no entry left the form has no object behind it. Text typed now must not reach the freed
    // slot, which is still readable through its index.
    Type(d, 573, "written nowhere");
    Click(d, 2);
  });
  EXPECT_TRUE(after.empty());
  EXPECT_FALSE(m_->acts[a].inuse);
  EXPECT_EQ(m_->acts[a].defn, nullptr);
}

TEST_F(ObjectDictionaryTest, AnObjectInUseIsNotDeleted) {
  const int top = TopActivity(m_, "Top");
  g_activid = top;
  box_->Answer(IDOK);
  Run([&](QDialog& d) {
    // The activity stands in a diagram, so Delete shows one message and keeps the record; closing
    // afterwards works as usual.
    Click(d, 648);
    Click(d, 2);
  });
  EXPECT_EQ(Shown(), (Lists{"This activity name is already in use."}));
  EXPECT_TRUE(m_->acts[top].inuse);
}

// A press on the IDEF3 tab, as the mouse gives it, chooses that tab: the
// IDEF0 tab repaints closed (its bottom edge 4 pixels above the bottom).
TEST_F(ObjectDictionaryTest, PressingTheIdef3TabChoosesItAndClosesTheOther) {
  Object("Act", 0, 0);
  g_activid = -1;
  // The resource handle is global, so the old one is kept and put back at the end for the tests
  // that follow.
  const HINSTANCE strings = _rcInst;
  _rcInst = GetRC_Handle();  // the tab names come from the string table
  int chosenAtStart = 0, chosenAfter = 0;
  QImage idef0;
  Run([&](QDialog& d) {
    chosenAtStart = ChosenDictKindTab();
    QWidget* tab = ItemOf(d, 861).GetWidget();
    const QPointF at(tab->width() / 2.0, tab->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, tab->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the grab that follows paints the button
    // while it is held down.
    QApplication::sendEvent(tab, &press);
    tab->grab();  // the pressed button paints
    QMouseEvent release(QEvent::MouseButtonRelease, at, tab->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &release);
    chosenAfter = ChosenDictKindTab();
    // The picture is taken after the choice and copied into an image, so the pixels can be checked
    // once the dialog is gone.
    idef0 = ItemOf(d, 860).GetWidget()->grab().toImage();
    Picture(d, "dictionaries_object_dictionary_tabs.png");
    Click(d, 2);
  });
  EXPECT_EQ(chosenAtStart, 860);
  EXPECT_EQ(chosenAfter, 861);
  ASSERT_FALSE(idef0.isNull());
  // In the middle column the edge lies 4 pixels above the bottom in grey 128, and below it the
  // background shows in grey 192.
  EXPECT_EQ(idef0.pixelColor(idef0.width() / 2, idef0.height() - 4), QColor(128, 128, 128));
  EXPECT_EQ(idef0.pixelColor(idef0.width() / 2, idef0.height() - 2), QColor(192, 192, 192));
  int dark = 0;
  // Counts the pixels with a lightness below 100. The edge at 128 and the background at 192 are
  // both lighter, so neither is mistaken for the text.
  for (int y = 0; y < idef0.height(); ++y)
    for (int x = 0; x < idef0.width(); ++x) dark += idef0.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 10) << "the name is drawn";
  _rcInst = strings;
}

}  // namespace
