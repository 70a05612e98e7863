// The list-box editor: its hooks in their order with their vetoes, the
// trailing new-item row, moves, keys and tool tips, driven with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_listbox_editor.h"

using namespace pm::platform::ui;

namespace {

using Texts = std::vector<std::string>;
// Drives an editor that Initialize places over an existing list box, by key events and by its own
// Do methods. RecordingEditor logs the hooks it overrides and can refuse a deletion at two points,
// so the tests compare the log as well as the items. Start fills the editor and, with LBE_NEWROW,
// adds an empty last row; Type then enters text in the field that a key or a call has opened. The
// checks follow items, their data and the selection together, since moves, edits and deletions
// must keep them in step.
constexpr DWORD kVisible = 0x10000000;  // WS_VISIBLE

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
}

// Records every hook; the vetoes are set by the test.
class RecordingEditor : public SECListBoxEditor {
 public:
  void OnItemEdited(int index, const std::string& oldText, const std::string& newText) override {
    log.push_back("edited " + std::to_string(index) + " " + oldText + ">" + newText);
    SECListBoxEditor::OnItemEdited(index, oldText, newText);
  }
  void OnItemAdded(int index, const std::string& text) override {
    log.push_back("added " + std::to_string(index) + " " + text);
  }
  BOOL OnItemDeleting(int index, const std::string& text) override {
    log.push_back("deleting " + std::to_string(index) + " " + text);
    return allowDeleting;
  }
  BOOL OnDeleteRequest(int index) override {
    log.push_back("request " + std::to_string(index));
    // With allowRequest FALSE the base is not asked and the deletion stops before OnItemDeleting.
    // Otherwise the base decides, and it refuses an index such as -1.
    return allowRequest && SECListBoxEditor::OnDeleteRequest(index);
  }
  Texts log;
  BOOL allowRequest = TRUE;
  BOOL allowDeleting = TRUE;
};

class ListBoxEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    auto* widget = new QWidget();
    widget->resize(320, 240);
    ASSERT_TRUE(parent_.Attach(widget));
    ASSERT_TRUE(list_.Create("", kVisible | WS_VSCROLL, RECT{10, 10, 210, 200}, &parent_, 50));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    ResetWindowState();
  }
  // The editor over the list with items and, with LBE_NEWROW, the empty row.
  void Start(RecordingEditor& e, DWORD style, const Texts& items) {
    // The list box is looked up in the parent by its id, 50, so SetUp has to create it first.
    ASSERT_TRUE(e.Initialize(&parent_, 50, style));
    for (std::size_t i = 0; i < items.size(); ++i) {
      e.AddString(items[i].c_str());
      // The data marks an item by its first place: "c" at 2 carries 102 wherever it is moved.
      e.SetItemData(static_cast<int>(i), 100 + i);
    }
    // AddString answers the index of the new row, and -1 is the same data the editor gives an
    // empty row it adds itself.
    if (style & LBE_NEWROW) e.SetItemData(e.AddString(""), static_cast<DWORD_PTR>(-1));
    e.SetCurSel(0);
  }
  static Texts Items(const SECListBoxEditor& e) {
    Texts out;
    for (int i = 0; i < e.GetCount(); ++i) out.push_back(e.GetItemText(i));
    return out;
  }
  // Replaces the field's text by one key event per character, then sends the ending key, Return
  // unless told otherwise. An edit must be open already; if none is, the assertion leaves only
  // this helper and the calling test runs on.
  static void Type(SECListBoxEditor& e, const std::string& text, int end = Qt::Key_Return) {
    QWidget* field = e.EditField();
    ASSERT_NE(field, nullptr);
    static_cast<QLineEdit*>(field)->clear();
    // The key code can be 0 because a line edit inserts the text the event carries.
    for (char c : text) Key(field, 0, Qt::NoModifier, QString(QChar(c)));
    Key(field, end);
  }

  CWinApp app_{"List Box Editor Test"};
  CWnd parent_;
  CListBox list_;
};

constexpr DWORD kAll =
    LBE_AUTOEDIT | LBE_BUTTONS | LBE_TOOLTIPS | LBE_SHORTCUTS | LBE_NEWROW | LBE_MOVEBUTTONS;

TEST_F(ListBoxEditorTest, DeletingAsksTheRequestThenTheItemAndEitherMayRefuse) {
  RecordingEditor e;
  Start(e, kAll, {"a", "b"});
  QWidget* list = e.GetWidget();
  e.allowRequest = FALSE;
  Key(list, Qt::Key_Delete);
  EXPECT_EQ(e.log, (Texts{"request 0"}));
  e.allowRequest = TRUE;
  e.allowDeleting = FALSE;
  Key(list, Qt::Key_Delete);
  // The log was not cleared, so its first entry is from the refused request; the second try gets
  // as far as the item and is refused there.
  EXPECT_EQ(e.log, (Texts{"request 0", "request 0", "deleting 0 a"}));
  EXPECT_EQ(Items(e), (Texts{"a", "b", ""}));
  e.allowDeleting = TRUE;
  static_cast<QWidget*>(e.ButtonWidget(SECListBoxEditor::kDelete))->setFocus();
  e.DoDelete();
  EXPECT_EQ(Items(e), (Texts{"b", ""}));
  // "b" moved up with its data 101, and the selection stays at index 0, which is now "b".
  EXPECT_EQ(e.GetItemData(0), 101u);
  EXPECT_EQ(e.GetCurSel(), 0);
  // The base refuses an index outside the list.
  e.SetCurSel(-1);
  e.log.clear();
  e.DoDelete();
  // The request is made even for -1, but the base answers no, so no "deleting" entry follows.
  EXPECT_EQ(e.log, (Texts{"request -1"}));
}

TEST_F(ListBoxEditorTest, NewEditAndTheNewItemRowCallTheirHooks) {
  RecordingEditor e;
  Start(e, kAll, {"a", "b"});
  QWidget* list = e.GetWidget();
  Key(list, Qt::Key_Insert);
  Type(e, "c");
  EXPECT_EQ(Items(e), (Texts{"a", "b", "c", ""})) << "new items go before the empty row";
  Key(list, Qt::Key_Insert);
  Type(e, "dropped", Qt::Key_Escape);
  EXPECT_EQ(Items(e), (Texts{"a", "b", "c", ""}));
  e.SetCurSel(1);
  Key(list, Qt::Key_F2);
  Type(e, "b");  // unchanged: no hook
  Key(list, Qt::Key_F2);
  Type(e, "x");
  // Index 3 is the empty row after a, x and c. Filling it is reported as an edit from an empty
  // text, "edited 3 >z", and not as an addition.
  e.SetCurSel(3);
  Key(list, Qt::Key_Return);
  Type(e, "z");
  EXPECT_EQ(e.log, (Texts{"added 2 c", "edited 1 b>x", "edited 3 >z"}));
  EXPECT_EQ(Items(e), (Texts{"a", "x", "c", "z", ""})) << "a filled row gets a new empty one";
  EXPECT_EQ(e.GetItemData(4), static_cast<DWORD_PTR>(-1));
  EXPECT_EQ(e.GetItemData(1), 101u) << "an edit keeps the item data";
  EXPECT_FALSE(e.IsEditing());
}

TEST_F(ListBoxEditorTest, MovesKeepTheDataAndNeverPassTheEmptyRow) {
  RecordingEditor e;
  Start(e, kAll, {"a", "b", "c"});
  QWidget* list = e.GetWidget();
  e.SetCurSel(2);
  Key(list, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Items(e), (Texts{"a", "b", "c", ""}));
  Key(list, Qt::Key_Up, Qt::AltModifier);
  Key(list, Qt::Key_Up, Qt::AltModifier);
  // Two moves take "c" from 2 to 0; this third one has nowhere to go and must change nothing.
  Key(list, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Items(e), (Texts{"c", "a", "b", ""}));
  EXPECT_EQ(e.GetItemData(0), 102u);
  EXPECT_EQ(e.GetCurSel(), 0);
  e.SetCurSel(3);
  e.DoMoveUp();  // the empty row stays where it is
  EXPECT_EQ(Items(e), (Texts{"c", "a", "b", ""}));
  // Moving items calls none of the recorded hooks.
  EXPECT_TRUE(e.log.empty());
}

TEST_F(ListBoxEditorTest, StyleFlagsChooseButtonsKeysAndTheEmptyRow) {
  struct Case {
    DWORD style;
    bool buttons, moves, keys;
  };
  // A widget counts as visible only when its ancestors are shown, so without this the buttons
  // would all read as hidden.
  parent_.GetWidget()->show();
  // Raised before each use, so the cases get ids from 61 on, apart from each other and from the
  // fixture's 50.
  UINT id = 60;
  for (const Case& c :
       {Case{kAll, true, true, true}, Case{kAll & ~LBE_MOVEBUTTONS, true, false, true},
        Case{kAll & ~LBE_BUTTONS, false, false, true},
        Case{kAll & ~LBE_SHORTCUTS, true, true, false}}) {
    SCOPED_TRACE(c.style);
    CListBox list;
    ASSERT_TRUE(list.Create("", kVisible, RECT{10, 10, 210, 200}, &parent_, ++id));
    RecordingEditor e;
    ASSERT_TRUE(e.Initialize(&parent_, id, c.style));
    e.AddString("a");
    e.SetCurSel(0);
    EXPECT_EQ(e.ButtonWidget(SECListBoxEditor::kNew)->isVisible(), c.buttons);
    EXPECT_EQ(e.ButtonWidget(SECListBoxEditor::kMoveUp)->isVisible(), c.moves);
    Key(e.GetWidget(), Qt::Key_Insert);
    EXPECT_EQ(e.IsEditing() != FALSE, c.keys);
    // Without shortcuts no edit was begun, so here cancelling has nothing to end and adds no empty
    // row.
    e.CancelEditing();
    // A finished edit leaves the empty row the style keeps.
    EXPECT_EQ(Items(e), c.keys ? (Texts{"a", ""}) : (Texts{"a"}));
  }
  // Without LBE_NEWROW no empty row is kept.
  RecordingEditor plain;
  Start(plain, LBE_AUTOEDIT, {"a"});
  plain.DoNew();
  Type(plain, "b");
  EXPECT_EQ(Items(plain), (Texts{"a", "b"}));
}

TEST_F(ListBoxEditorTest, ToolTipsShowOnceActiveAndAToolIdReplacesItsEarlierTool) {
  RecordingEditor e;
  Start(e, kAll, {"a"});
  e.SetText("Members:");
  EXPECT_EQ(e.GetText(), "Members:");
  e.AddButtonToolTip(7, SECListBoxEditor::kNew, "New one");
  EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kNew), "") << "not active yet";
  e.ActivateToolTips(TRUE);
  EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kNew), "New one");
  e.AddButtonToolTip(7, SECListBoxEditor::kDelete, "Gone");
  // Tool 7 now belongs to the delete button, so the new button has lost its tip.
  EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kNew), "");
  EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kDelete), "Gone");
  e.ActivateToolTips(FALSE);
  EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kDelete), "");
}

}  // namespace
