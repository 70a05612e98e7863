// In-place label editing of the list and the tree controls: the parent is
// asked at the start and told at the end, refuses by its answers, Escape
// cancels, Enter and the loss of the focus end with the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_listctrl.h"
#include "platform/qt/qt_treectrl.h"

using namespace pm::platform::ui;

namespace {

// Runs the same label-edit checks on a list and a tree, under a parent window that records the
// begin and end notifications and answers as the test tells it. Editable hides which control is in
// use, and Control() picks its codes and calls by the test parameter. A test starts an edit, sends
// key or focus events straight to the edit's widget, then compares what the parent heard with the
// item's text. The widget outlives the end of its edit until events are processed, so tests call
// processEvents where that matters.
struct Heard {
  UINT code;
  std::optional<std::string> text;  // none: a null text
  LPARAM param;
};

class Parent : public CWnd {
 public:
  std::vector<Heard> heard;
  // The two answers have opposite senses: TRUE to a begin refuses the edit, while TRUE to an end
  // accepts the new text.
  BOOL refuseBegin = FALSE;
  BOOL acceptEnd = TRUE;
  std::function<void()> onEnd;
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    *result = 0;
    LPSTR text = nullptr;
    LPARAM param = 0;
    if (h->code == LVN_BEGINLABELEDIT || h->code == LVN_ENDLABELEDIT) {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
      text = info->item.pszText;
      param = info->item.lParam;
    } else if (h->code == TVN_BEGINLABELEDIT || h->code == TVN_ENDLABELEDIT) {
      auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
      text = info->item.pszText;
      param = info->item.lParam;
    } else {
      // Other notifications are neither handled nor recorded, so the size of heard counts
      // label-edit notifications alone.
      return FALSE;
    }
    // The text is copied, so the record does not depend on the control's buffer after the
    // notification. A null pointer stays apart from an empty text, because null means the edit was
    // cancelled.
    heard.push_back({h->code, text ? std::optional<std::string>(text) : std::nullopt, param});
    const bool begin = h->code == LVN_BEGINLABELEDIT || h->code == TVN_BEGINLABELEDIT;
    *result = begin ? refuseBegin : acceptEnd;
    // Runs last, when the record and the answer are complete, because onEnd may start a new edit
    // and so enter OnNotify again.
    if (!begin && onEnd) onEnd();
    return TRUE;
  }
};

// The list and the tree behind one face.
struct Editable {
  const char* name;
  UINT begin, end;
  std::function<CEdit*()> edit;  // starts editing the item "Start" (data 7)
  std::function<CEdit*()> current;
  std::function<std::string()> text;
};

class LabelEditTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    auto* w = new QWidget();
    w->resize(300, 300);
    ASSERT_TRUE(parent_.Attach(w));
    ASSERT_TRUE(list_.Create(nullptr, 0x10000000 | LVS_REPORT | LVS_EDITLABELS,
                             RECT{0, 0, 280, 120}, &parent_, 31));
    list_.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    list_.InsertItem(0, "First");
    list_.InsertItem(1, "Start");
    // Item 1 has the same text and data as the tree's item, so one set of expectations fits both
    // controls.
    list_.SetItemData(1, 7);
    ASSERT_TRUE(
        tree_.Create(nullptr, 0x10000000 | TVS_EDITLABELS, RECT{0, 130, 280, 280}, &parent_, 32));
    const HTREEITEM root = tree_.InsertItem("Model");
    item_ = tree_.InsertItem("Start", root);
    tree_.SetItemData(item_, 7);
    parent_.GetWidget()->show();
  }
  void TearDown() override {
    // The controls go before their parent, and pending events run before the window state is
    // reset, so that deferred deletions are finished by then.
    tree_.DestroyWindow();
    list_.DestroyWindow();
    parent_.DestroyWindow();
    QApplication::processEvents();
    ResetWindowState();
  }
  // The returned functions capture the fixture, so they are valid only while it lives. A parameter
  // other than "list" gives the tree.
  Editable Control() {
    if (std::string(GetParam()) == "list") {
      return {"list",
              LVN_BEGINLABELEDIT,
              LVN_ENDLABELEDIT,
              [this] { return list_.EditLabel(1); },
              [this] { return list_.GetEditControl(); },
              [this] { return list_.GetItemText(1, 0); }};
    }
    return {"tree",
            TVN_BEGINLABELEDIT,
            TVN_ENDLABELEDIT,
            [this] { return tree_.EditLabel(item_); },
            [this] { return tree_.GetEditControl(); },
            [this] { return tree_.GetItemText(item_); }};
  }
  // Sends the press directly and synchronously: the edit has already reacted when this returns,
  // and the widget does not need the real keyboard focus.
  static void Key(CEdit* edit, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(edit->GetWidget(), &press);
  }
  CWinApp app_{"Label Edit Test"};
  Parent parent_;
  CListCtrl list_;
  CTreeCtrl tree_;
  HTREEITEM item_{};
};

}  // namespace

TEST_P(LabelEditTest, EnterEndsWithTheNewTextWhichTheItemTakesWhenTheParentAccepts) {
  Editable c = Control();
  // The accepting round comes first, so the refusing one starts with an item already called
  // "Renamed"; that is why the earlier text is read anew in each round.
  for (const BOOL accept : {TRUE, FALSE}) {
    SCOPED_TRACE(accept ? "accepted" : "refused");
    parent_.heard.clear();
    parent_.acceptEnd = accept;
    const std::string before = c.text();
    CEdit* edit = c.edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(c.current(), edit);
    EXPECT_EQ(edit->GetText(), before);  // starts with the item's text, selected
    auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText().toStdString(), before);
    ASSERT_EQ(parent_.heard.size(), 1u);
    EXPECT_EQ(parent_.heard[0].code, c.begin);
    EXPECT_EQ(parent_.heard[0].text, before);
    EXPECT_EQ(parent_.heard[0].param, 7);

    edit->SetText("Renamed");
    Key(edit, Qt::Key_Return);
    ASSERT_EQ(parent_.heard.size(), 2u);
    EXPECT_EQ(parent_.heard[1].code, c.end);
    EXPECT_EQ(parent_.heard[1].text, "Renamed");
    EXPECT_EQ(parent_.heard[1].param, 7);
    EXPECT_EQ(c.current(), nullptr);
    EXPECT_EQ(c.text(), accept ? "Renamed" : before);
    QApplication::processEvents();  // the edit's object goes
  }
}

TEST_P(LabelEditTest, EscapeCancelsWithANullTextEvenWhenTheParentWouldAccept) {
  Editable c = Control();
  CEdit* edit = c.edit();
  ASSERT_NE(edit, nullptr);
  edit->SetText("Thrown away");
  Key(edit, Qt::Key_Escape);
  ASSERT_EQ(parent_.heard.size(), 2u);
  EXPECT_EQ(parent_.heard[1].code, c.end);
  EXPECT_FALSE(parent_.heard[1].text.has_value());
  // acceptEnd is still TRUE, so the item keeps "Start" because of the null text and not because of
  // a refusal.
  EXPECT_EQ(c.text(), "Start");
  EXPECT_EQ(c.current(), nullptr);
}

TEST_P(LabelEditTest, LosingTheFocusEndsTheEditWithItsText) {
  Editable c = Control();
  CEdit* edit = c.edit();
  ASSERT_NE(edit, nullptr);
  edit->SetText("Elsewhere");
  // QPointer turns null when the widget is deleted, which tells an edit that has ended from one
  // whose widget is gone.
  const QPointer<QWidget> widget = edit->GetWidget();
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(widget, &out);
  ASSERT_EQ(parent_.heard.size(), 2u);
  EXPECT_EQ(parent_.heard[1].text, "Elsewhere");
  EXPECT_EQ(c.text(), "Elsewhere");
  // The end is heard once: later keys and focus changes of the old edit are nobody's.
  ASSERT_FALSE(widget.isNull());  // the widget goes once the toolkit is back
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  // Still one begin and one end, although Enter would end a live edit.
  EXPECT_EQ(parent_.heard.size(), 2u);
  QApplication::processEvents();
  EXPECT_TRUE(widget.isNull());
}

TEST_P(LabelEditTest, ParentRefusesTheStartByAnsweringTrue) {
  Editable c = Control();
  parent_.refuseBegin = TRUE;
  EXPECT_EQ(c.edit(), nullptr);
  EXPECT_EQ(c.current(), nullptr);
  // A refused start is heard as a begin alone; no end follows it.
  ASSERT_EQ(parent_.heard.size(), 1u);
  EXPECT_EQ(parent_.heard[0].code, c.begin);
}

TEST_P(LabelEditTest, ParentMayStartAnotherEditFromTheEndNotification) {
  Editable c = Control();
  CEdit* again = nullptr;
  parent_.acceptEnd = FALSE;
  // Escape on the second edit calls onEnd again. Without this flag that would start a third edit,
  // and the last check for no current edit would fail.
  bool once = true;
  parent_.onEnd = [&] {
    if (!once) return;
    once = false;
    again = c.edit();  // a correction: the same item once more
  };
  CEdit* edit = c.edit();
  ASSERT_NE(edit, nullptr);
  edit->SetText("");
  Key(edit, Qt::Key_Return);
  ASSERT_NE(again, nullptr);
  // Finishing the first edit must not wipe out the one that was started during its own end
  // notification.
  EXPECT_EQ(c.current(), again);
  Key(again, Qt::Key_Escape);
  EXPECT_EQ(c.current(), nullptr);
  QApplication::processEvents();
}

// Runs each LabelEditTest once per control and uses the parameter as the name of the instance.
INSTANTIATE_TEST_SUITE_P(Controls, LabelEditTest, ::testing::Values("list", "tree"),
                         [](const auto& info) { return std::string(info.param); });

TEST(LabelEditMissing, BadItemsAndDeletedItemsEndWithoutTakingTheText) {
  CWinApp app{"Label Edit Test"};
  ASSERT_TRUE(app.InitApplication());
  Parent parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  CListCtrl list;
  ASSERT_TRUE(list.Create(nullptr, 0x10000000 | LVS_REPORT, RECT{0, 0, 200, 100}, &parent, 5));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertItem(0, "Only");
  // With a single item, 3 is past the end and -1 before the start; both are turned down before the
  // parent is asked.
  EXPECT_EQ(list.EditLabel(3), nullptr);
  EXPECT_EQ(list.EditLabel(-1), nullptr);
  EXPECT_TRUE(parent.heard.empty());
  // This list was created without LVS_EDITLABELS, so a direct call to EditLabel does not depend on
  // that style.
  ASSERT_NE(list.EditLabel(0), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(list.SendMessage(LVM_GETEDITCONTROL)),
            list.GetEditControl()->m_hWnd);
  list.GetEditControl()->SetText("Gone");
  list.DeleteItem(0);  // cancels the edit
  EXPECT_EQ(list.GetEditControl(), nullptr);
  // One begin and one end: deleting the item reports a cancelled edit with a null text, so "Gone"
  // never reaches the parent.
  ASSERT_EQ(parent.heard.size(), 2u);
  EXPECT_FALSE(parent.heard[1].text.has_value());
  EXPECT_FALSE(list.CancelEditLabel());

  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(nullptr, 0x10000000, RECT{0, 0, 200, 100}, &parent, 6));
  EXPECT_EQ(tree.EditLabel(nullptr), nullptr);
  // A handle that belongs to no item must be recognised as such, not followed as a pointer.
  EXPECT_EQ(tree.EditLabel(reinterpret_cast<HTREEITEM>(0x1234)), nullptr);
  const HTREEITEM item = tree.InsertItem("Leaf");
  ASSERT_NE(
      reinterpret_cast<HWND>(tree.SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item))),
      nullptr);
  // The argument is the cancel flag: FALSE ends with the text. The later call with TRUE fails
  // because no edit is left.
  EXPECT_TRUE(tree.EndEditLabelNow(FALSE));  // ends with the text
  EXPECT_EQ(parent.heard.back().text, "Leaf");
  EXPECT_FALSE(tree.EndEditLabelNow(TRUE));
  tree.DestroyWindow();
  list.DestroyWindow();
  parent.DestroyWindow();
  QApplication::processEvents();
  ResetWindowState();
}

namespace {
// Runs the toolkit past the double-click time.
void WaitPastDoubleClick() {
  QElapsedTimer clock;
  clock.start();
  // The 100 ms on top leave room for an edit whose start is held back by the double-click
  // interval.
  while (clock.elapsed() < QApplication::doubleClickInterval() + 100) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}
}  // namespace

TEST_P(LabelEditTest, ClickOnTheSelectedItemsLabelStartsAnEditUnlessADoubleClickFollows) {
  Editable c = Control();
  const bool isList = std::string(GetParam()) == "list";
  RECT label{};
  if (isList) {
    // A click starts an edit only on an item that is already selected, so the item is selected
    // before it is clicked.
    list_.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list_.GetItemRect(1, &label, LVIR_LABEL);
  } else {
    tree_.Expand(tree_.GetRootItem(), 0x0002);  // TVE_EXPAND
    tree_.SelectItem(item_);
    tree_.GetItemRect(item_, &label, TRUE);
  }
  CWnd& control = isList ? static_cast<CWnd&>(list_) : static_cast<CWnd&>(tree_);
  // The click that selects another item edits nothing.
  RECT other{};
  if (isList) {
    list_.GetItemRect(0, &other, LVIR_LABEL);
  } else {
    tree_.GetItemRect(tree_.GetRootItem(), &other, TRUE);
  }
  control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                      MAKELPARAM(static_cast<WORD>(other.left + 3),
                                 static_cast<WORD>((other.top + other.bottom) / 2)));
  WaitPastDoubleClick();
  EXPECT_EQ(c.current(), nullptr);
  // The click on the other item moved the selection there, so it is put back before the cases run.
  if (isList) {
    list_.SetItemState(0, 0, LVIS_SELECTED);
    list_.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    tree_.SelectItem(item_);
  }
  // A point 3 pixels inside the label's left edge and half way down, with x in the low word and y
  // in the high word.
  const LPARAM at = MAKELPARAM(static_cast<WORD>(label.left + 3),
                               static_cast<WORD>((label.top + label.bottom) / 2));
  struct Case {
    const char* name;
    bool doubleClick;
    bool edits;
  };
  for (const Case& k : {Case{"click", false, true}, Case{"double click", true, false}}) {
    SCOPED_TRACE(k.name);
    parent_.heard.clear();
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Follows within the interval, so it must drop the edit that the first press left waiting.
    if (k.doubleClick) control.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    EXPECT_EQ(c.current(), nullptr);  // not at once
    WaitPastDoubleClick();
    EXPECT_EQ(c.current() != nullptr, k.edits);
    if (c.current() != nullptr) {
      ASSERT_FALSE(parent_.heard.empty());
      EXPECT_EQ(parent_.heard[0].code, c.begin);
      // Closes the edit, so that the next case begins with none open.
      Key(c.current(), Qt::Key_Escape);
    }
    QApplication::processEvents();
  }
}
