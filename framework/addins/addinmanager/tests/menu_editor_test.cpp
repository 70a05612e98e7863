// The add-in manager's editor as a user meets it offscreen: the tree read
// from the registry, items added, renamed, switched, moved and deleted
// through the dialog's controls and toolbar, Save and Cancel, and the tree
// stored afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPixmap>
#include <QToolBar>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/addins/addin_item.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_listctrl.h"
#include "platform/qt/qt_treectrl.h"

// Mode 0 runs the editor modally and afterwards reads the stored tree into the items, so the list
// shows what the registry holds after Save as well as after Cancel.
extern "C" int RunAddInMgr(int mode, const char* applicationName, UINT baseCommandId,
                           VCAddinItemArray* items);

namespace {

// Has no trailing backslash; the helpers below put one in front of the item's path.
constexpr const char* kRoot = "SOFTWARE\\Halvane\\Ardel\\Add-Ins";
using Step = std::function<void(QDialog&)>;

CWnd& Ctl(QDialog& d, int id) {
  CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
  // Throwing stops the step at a wrong id, where returning a reference would need a control that
  // is not there.
  if (!item) throw std::runtime_error("no control " + std::to_string(id));
  return *item;
}
void Click(QDialog& d, int id) { static_cast<CButton&>(Ctl(d, id)).Click(); }
void Type(QDialog& d, int id, const std::string& text) { Ctl(d, id).SetWindowText(text.c_str()); }
std::string Text(QDialog& d, int id) { return Ctl(d, id).GetWindowText(); }
CTreeCtrl& Tree(QDialog& d) { return static_cast<CTreeCtrl&>(Ctl(d, 25103)); }
// The toolbar's buttons: 0 add, 1 delete, 2 up, 3 down.
QAction* Tool(QDialog& d, int k) {
  QToolBar* bar = d.findChild<QToolBar*>();
  // An index past the last button gives null, as does a dialog without a toolbar.
  return bar ? bar->actions().value(k) : nullptr;
}
// The action runs before this returns. When it opens a dialog, that dialog's step has finished by
// the time the calling step goes on.
void Press(QDialog& d, int k) { Tool(d, k)->trigger(); }

// The node with the text among the children of `parent`.
HTREEITEM Child(CTreeCtrl& t, HTREEITEM parent, const std::string& text) {
  // Looks at direct children only and compares the text exactly, case included.
  for (HTREEITEM c = t.GetChildItem(parent); c; c = t.GetNextSiblingItem(c))
    if (t.GetItemText(c) == text) return c;
  return nullptr;
}
// A node by its path below the root, "Tools/Report".
HTREEITEM Node(QDialog& d, const std::string& path) {
  CTreeCtrl& t = Tree(d);
  HTREEITEM n = t.GetRootItem();
  std::size_t at = 0;
  // For "Tools/Report" the first round takes "Tools" and moves to index 6, the second takes
  // "Report" and moves to the end. A part that is not found makes the node null and ends the walk;
  // an empty path answers the root.
  while (n && at < path.size()) {
    const std::size_t slash = path.find('/', at);
    n = Child(t, n, path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    at = slash == std::string::npos ? path.size() : slash + 1;
  }
  return n;
}
void Select(QDialog& d, const std::string& path) {
  HTREEITEM n = path.empty() ? Tree(d).GetRootItem() : Node(d, path);
  // A fatal assertion leaves only this helper; the calling step carries on with the old selection.
  ASSERT_NE(n, nullptr) << path;
  // Leaving a node also makes the editor take or refuse the edits made to it, which the rename
  // test relies on.
  Tree(d).SelectItem(n);
}
std::vector<std::string> Children(QDialog& d, const std::string& path) {
  std::vector<std::string> out;
  CTreeCtrl& t = Tree(d);
  HTREEITEM n = path.empty() ? t.GetRootItem() : Node(d, path);
  // A path that is not found answers an empty list, just like a node without children.
  for (HTREEITEM c = n ? t.GetChildItem(n) : nullptr; c; c = t.GetNextSiblingItem(c))
    out.push_back(t.GetItemText(c));
  return out;
}

class MenuEditorTest : public ::testing::Test {
 protected:
  MenuEditorTest() {
    pm::platform::ui::EnsureOffscreenApplication();
    // Each test starts from an empty registry, so nothing stored by an earlier one can show up in
    // its tree.
    pm::platform::ResetRegistry();
    // Called for each dialog that opens, nested ones included; it plays the user for that dialog.
    pm::platform::ui::SetDialogDriver([this](QDialog& d) {
      ASSERT_FALSE(steps_.empty()) << "a dialog nobody expected";
      // The step is taken off the queue before it runs, because it may open another dialog, whose
      // driver call must find the next step at the front.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(d);
    });
  }
  ~MenuEditorTest() override {
    // The driver holds a pointer to this fixture and must be gone before the fixture is.
    pm::platform::ui::SetDialogDriver({});
    pm::platform::ResetRegistry();
  }

  // An item key below the tree's root.
  void Item(const std::string& path, DWORD place, const char* target = nullptr,
            const char* method = "", DWORD exe = 0) {
    HKEY key = nullptr;
    // Parent keys missing on the path are created too, but without a place of their own.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (std::string(kRoot) + "\\" + path).c_str(), 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "Menu Identifier", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&place), 4);
    // Without a target only the place is written, which is how a sub-menu is stored.
    if (target) {
      const std::string t = target, m = method;
      RegSetValueEx(key, "ProgID", 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                    static_cast<DWORD>(t.size() + 1));
      RegSetValueEx(key, "Invoke Method", 0, REG_SZ, reinterpret_cast<const BYTE*>(m.c_str()),
                    static_cast<DWORD>(m.size() + 1));
      RegSetValueEx(key, "Invoke EXE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&exe), 4);
    }
    RegCloseKey(key);
  }
  // A two-level tree: Tools (Report, Editor), Help.
  void Sample() {
    // Read back, this makes six items: Tools, Report, Editor, end, Help, end.
    Item("Tools", 1);
    Item("Tools\\Report", 1, "Report.Maker", "Run", 0);
    Item("Tools\\Editor", 2, "edit.exe", "/work", 1);
    Item("Help", 2, "help.exe", "", 1);
  }
  static DWORD Place(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(kRoot) + "\\" + path).c_str(), 0, KEY_READ,
                     &key) != ERROR_SUCCESS)
      return 0;
    DWORD v = 0, size = 4, type = 0;
    RegQueryValueEx(key, "Menu Identifier", nullptr, &type, reinterpret_cast<LPBYTE>(&v), &size);
    RegCloseKey(key);
    return v;
  }
  static std::string Value(const std::string& path, const char* name) {
    HKEY key = nullptr;
    // An empty path means the key of the tree itself.
    const std::string full = path.empty() ? kRoot : std::string(kRoot) + "\\" + path;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<no key>";
    char buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    // A missing key, a missing value and an empty text give three different answers, so a test can
    // tell "stored empty" from "not stored".
    std::string out = "<none>";
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) ==
        ERROR_SUCCESS)
      out = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(buf)) : std::string(buf);
    RegCloseKey(key);
    return out;
  }
  // The editor run with the steps; answers the list read afterwards.
  VCAddinItemArray Edit(std::initializer_list<Step> steps) {
    // Steps are listed in the order their dialogs open: the editor's first, then one for each
    // dialog opened from within it.
    steps_.assign(steps.begin(), steps.end());
    VCAddinItemArray items;
    // Returns only when the editor has closed, so the registry can be checked right after Edit.
    RunAddInMgr(0, "Ardel", 25801, &items);
    // A step left over means that a dialog the test counted on did not open.
    EXPECT_TRUE(steps_.empty()) << "dialogs expected but not shown";
    return items;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    // The texts come in the order the messages were shown, so a comparison checks their sequence
    // as well.
    for (const auto& c : box_->Calls()) out.push_back(c.text);
    return out;
  }
  static void Picture(QDialog& d, const char* name) {
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    // The picture goes to the folder named by PM_SCREENSHOT_DIR, or to the temporary folder when
    // that is not set; a picture that cannot be written fails the test.
    EXPECT_TRUE(d.grab().save(QString::fromStdString((folder / name).string())));
  }

  std::deque<Step> steps_;
  // Stands in for the message box while the fixture lives: it records the texts and gives the
  // answers queued with Answer in turn.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

using Names = std::vector<std::string>;

TEST_F(MenuEditorTest, OpensOnTheStoredTreeWithTheRootChosenAndCancelStoresNothing) {
  Sample();
  std::string rootName;
  // Each flag starts as the opposite of what is expected below, so the test cannot pass if the
  // step did not run.
  bool nameEnabled = true, addEnabled = false, deleteEnabled = true;
  std::vector<std::string> tips;
  const VCAddinItemArray items = Edit({[&](QDialog& d) {
    rootName = Tree(d).GetItemText(Tree(d).GetSelectedItem());
    nameEnabled = Ctl(d, 25107).IsWindowEnabled() != FALSE;
    addEnabled = Tool(d, 0)->isEnabled();
    deleteEnabled = Tool(d, 1)->isEnabled();
    for (int k = 0; k < 4; ++k) tips.push_back(Tool(d, k)->toolTip().toStdString());
    EXPECT_EQ(Children(d, ""), (Names{"Tools", "Help"}));
    EXPECT_EQ(Children(d, "Tools"), (Names{"Report", "Editor"}));
    Tree(d).Expand(Node(d, "Tools"), TVE_EXPAND);
    // The same two fields serve both kinds of command; the labels checked below change with the
    // kind of the chosen node.
    Select(d, "Tools/Editor");
    EXPECT_EQ(Text(d, 25104), "edit.exe");
    EXPECT_EQ(Text(d, 25106), "/work");
    EXPECT_EQ(Text(d, 25178), "Target:");
    EXPECT_EQ(Text(d, 25112), "Start In:");
    EXPECT_TRUE(static_cast<CButton&>(Ctl(d, 25173)).GetCheck());
    Select(d, "Tools/Report");
    EXPECT_EQ(Text(d, 25178), "COM ProgID:");
    EXPECT_EQ(Text(d, 25112), "Function Name:");
    Picture(d, "addinmanager_editor.png");
    // This edit is still pending when Cancel is clicked, so it must reach neither the tree nor the
    // store.
    Type(d, 25107, "Changed");
    Click(d, IDCANCEL);
  }});
  EXPECT_EQ(rootName, "Add-Ins");
  EXPECT_FALSE(nameEnabled);
  EXPECT_TRUE(addEnabled);
  EXPECT_FALSE(deleteEnabled) << "the root cannot be deleted";
  EXPECT_EQ(tips, (Names{" Add Menu Item", "Delete Menu Item", "Move Up", "Move Down"}));
  // The key is still found under its old name, with its old place.
  EXPECT_EQ(Place("Tools\\Report"), 1u) << "Cancel wrote nothing";
  // Tools, Report, Editor, end, Help, end.
  ASSERT_EQ(items.size(), 6u) << "the list is read again after Cancel";
}

TEST_F(MenuEditorTest, SaveWritesEveryLevelInTreeOrderWithPlacesFromOne) {
  Sample();
  Edit({[&](QDialog& d) {
    Select(d, "Tools");
    // A sub-menu moves together with its children: Report and Editor are still below it further
    // down.
    Press(d, 3);  // down: after Help
    EXPECT_EQ(Children(d, ""), (Names{"Help", "Tools"}));
    Select(d, "Help");
    Press(d, 2);  // up: the first does not move
    EXPECT_EQ(Children(d, ""), (Names{"Help", "Tools"}));
    Select(d, "Tools");
    Press(d, 3);  // down: the last does not move
    EXPECT_EQ(Children(d, ""), (Names{"Help", "Tools"}));
    Select(d, "Tools/Editor");
    Press(d, 2);  // up
    EXPECT_EQ(Children(d, "Tools"), (Names{"Editor", "Report"}));
    Click(d, IDOK);
  }});
  // Places are numbered afresh from the order in the tree: Help was stored at 2 and is now 1.
  EXPECT_EQ(Place("Help"), 1u);
  EXPECT_EQ(Place("Tools"), 2u);
  EXPECT_EQ(Place("Tools\\Editor"), 1u);
  EXPECT_EQ(Place("Tools\\Report"), 2u);
  // Report and Editor swapped places, so this shows that the folder and the kind went along with
  // the name.
  EXPECT_EQ(Value("Tools\\Editor", "Invoke Method"), "/work") << "moved with its data";
  EXPECT_EQ(Value("Tools\\Editor", "Invoke EXE"), "1");
}

TEST_F(MenuEditorTest, AddingChecksTheNewItemAndItsName) {
  Sample();
  // One answer for each of the five messages compared at the end.
  for (int i = 0; i < 5; ++i) box_->Answer(IDOK);
  const VCAddinItemArray items = Edit({
      [&](QDialog& d) {
        Select(d, "");
        // The three presses open the add dialog three times, and the three steps below serve them
        // in turn; Save is clicked only after the last has closed.
        Press(d, 0);  // add below the root
        Press(d, 0);
        Press(d, 0);
        Click(d, IDOK);
      },
      [&](QDialog& add) {  // a/b is refused before the empty target
        EXPECT_EQ(Text(add, 25116), "Add-Ins");
        Type(add, 25107, "a/b");
        Click(add, IDOK);
        Type(add, 25107, "Tools");
        // A sub-menu needs no target, so the name, already used by a sibling, is the only thing
        // left to refuse.
        Click(add, 25157);  // a sub-menu
        Click(add, IDOK);
      },
      [&](QDialog& add) {  // tools (another case) is accepted, a program command
        Type(add, 25107, "tools");
        // Switches the new item from a COM command to a program, which the label confirms.
        Click(add, 25173);
        EXPECT_EQ(Text(add, 25178), "Target:");
        // A refusal leaves the dialog open, so the same step can fill in the target and try again.
        Click(add, IDOK);  // no target: refused
        Type(add, 25104, "run.exe");
        Click(add, IDOK);
      },
      [&](QDialog& add) {
        Type(add, 25107, "New");
        Type(add, 25104, "New.Thing");
        // The kind was not switched here, so the item is a COM command, which needs a method name
        // besides its target.
        Click(add, IDOK);  // a COM command without method: refused
        Type(add, 25106, "Go");
        Click(add, IDOK);
      },
  });
  // The first four messages come from adding the items and the last from Save.
  EXPECT_EQ(
      Texts(),
      (Names{"'\\', '&' and '/' are not allowed as part of menu names.", "Option already exists.",
             "Name of a Program to Execute missing.\nChanges not saved.",
             "No Function Name specified to invoke from the COM Server.\nChanges not saved.",
             "The parameter is incorrect."}));
  // "Tools" twice is refused by the store (names do not differ in case
  // there): the message says why and the stored tree stays as it was.
  EXPECT_EQ(Place("Tools\\Report"), 1u);
  (void)items;
}

TEST_F(MenuEditorTest, SwitchingKindsAsksAndNoKeepsTheItem) {
  Sample();
  // The answers are used in the order the questions come up, so No belongs to Tools and Yes to
  // Help.
  box_->Answer(IDNO);   // Tools to a command: No
  box_->Answer(IDYES);  // Help to a sub-menu: Yes
  Edit({[&](QDialog& d) {
    Select(d, "Tools");
    Click(d, 25183);
    // After No the sub-menu button is set again and the children are still there.
    EXPECT_TRUE(static_cast<CButton&>(Ctl(d, 25184)).GetCheck());
    EXPECT_EQ(Children(d, "Tools"), (Names{"Report", "Editor"}));
    Select(d, "Help");
    Click(d, 25184);
    // A sub-menu has no target to edit. Visibility is asked relative to the dialog, so the answer
    // does not depend on whether the dialog itself is on screen.
    EXPECT_FALSE(Ctl(d, 25104).GetWidget()->isVisibleTo(&d));
    Click(d, IDCANCEL);
  }});
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_EQ(box_->Calls()[0].text, "All Tools Submenus will be deleted. Continue?");
  EXPECT_EQ(box_->Calls()[1].text,
            "Change Help Menu Item to Submenu?\nThe Command information will be lost.");
}

TEST_F(MenuEditorTest, AnEmptySubmenuIsNotSavedAndAnEmptyTreeIsStoredAsTheRootsCommand) {
  Sample();
  // Five messages are expected: two deletions, the refused Save, then two more deletions.
  box_->Answer(IDYES);  // delete Tools/Report
  box_->Answer(IDYES);  // delete Tools/Editor
  box_->Answer(IDOK);   // the empty sub-menu
  box_->Answer(IDYES);  // delete Tools
  box_->Answer(IDYES);  // delete Help
  const VCAddinItemArray items = Edit({[&](QDialog& d) {
    Tree(d).Expand(Node(d, "Tools"), TVE_EXPAND);
    Select(d, "Tools/Report");
    Press(d, 1);
    Select(d, "Tools/Editor");
    Press(d, 1);
    Click(d, IDOK);  // Tools is empty now: refused, the dialog stays
    // Without the dialog still open, the remaining clicks would mean nothing, so the step stops
    // here.
    ASSERT_TRUE(d.isVisible());
    Select(d, "Tools");
    Press(d, 1);
    Select(d, "Help");
    Press(d, 1);
    // This time no item is left at all, which Save accepts, unlike a sub-menu without items.
    Click(d, IDOK);
  }});
  // The third message, after the two deletion questions.
  EXPECT_EQ(box_->Calls()[2].text,
            "Empty Submenu Items are not allowed.\nTools is an empty Submenu Item.\nPlease add "
            "Command Menu Items or delete the empty Submenu Item.");
  EXPECT_EQ(Value("", "ProgID"), "");
  EXPECT_EQ(Value("", "Invoke Method"), "");
  EXPECT_EQ(Value("", "Invoke EXE"), "0");
  // Reading starts at the level below the root and does not look at the root's own values, so only
  // the end item of that level comes back.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].end) << "the main program's sub-menu holds nothing but Customize";
}

// A renamed item whose name the store cannot hold keeps its old data.
TEST_F(MenuEditorTest, ARenameToAnEmptyOrSlashedNameIsRefused) {
  Sample();
  for (int i = 0; i < 2; ++i) box_->Answer(IDOK);
  Edit({[&](QDialog& d) {
    Select(d, "Help");
    // Typing alone is not checked; the refusal comes when the selection moves to another node.
    Type(d, 25107, "");
    Select(d, "Tools");
    // The refused name did not reach the tree, where the item still reads Help.
    EXPECT_EQ(Children(d, ""), (Names{"Tools", "Help"}));
    Select(d, "Help");
    Type(d, 25107, "a\\b");
    Select(d, "Tools");
    Select(d, "Help");
    Type(d, 25107, "Manual");
    // Save takes the pending edit of the shown node too, without another node being selected
    // first.
    Click(d, IDOK);
  }});
  EXPECT_EQ(Texts(), (Names{"Please enter Menu Name for new Menu Item.",
                            "'\\', '&' and '/' are not allowed as part of menu names."}));
  // The renamed item keeps the second place that Help had, and its target with it.
  EXPECT_EQ(Place("Manual"), 2u);
  EXPECT_EQ(Value("Manual", "ProgID"), "help.exe");
}

TEST_F(MenuEditorTest, HelpKeysReachTheAddInHelpFile) {
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  // No sample tree is stored here, so the editor opens on a root without items.
  Edit({[&](QDialog& d) {
          // MFC sends this message for F1; sending it directly needs no key press or focus.
          CWnd::FromOwnWidget(&d)->SendMessage(WM_COMMANDHELP, 0, 0);
          // The add dialog opens and closes inside this call; the editor is cancelled afterwards.
          Press(d, 0);
          Click(d, IDCANCEL);
        },
        [&](QDialog& add) {
          CWnd::FromOwnWidget(&add)->SendMessage(WM_COMMANDHELP, 0, 0);
          Click(add, IDCANCEL);
        }});
  // One call from each dialog: both name the same file, and the topic number tells them apart.
  ASSERT_EQ(help->Calls().size(), 2u);
  EXPECT_EQ(help->Calls()[0].file, "TMXADDIN.HLP");
  EXPECT_EQ(help->Calls()[0].data, 18501u);
  EXPECT_EQ(help->Calls()[1].data, 18503u);
}

// Registered COM servers: "Programmable" ones, and with "Show Local
// Servers" also the local servers; a class without a name is not listed.
TEST_F(MenuEditorTest, TheComponentListOffersTheRegisteredServers) {
  // Writes a class the way COM registers it: the name is the default value of the class key, the
  // marker is a key without values, and the programmatic id is the default value of the ProgId
  // key.
  auto cls = [](const char* clsid, const char* name, const char* marker, const char* progId) {
    HKEY key = nullptr, sub = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + clsid).c_str(), 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string n = name, p = progId;
    RegSetValueEx(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(n.c_str()),
                  static_cast<DWORD>(n.size() + 1));
    RegCreateKeyEx(key, marker, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
    RegCloseKey(sub);
    RegCreateKeyEx(key, "ProgId", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
    RegSetValueEx(sub, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(p.c_str()),
                  static_cast<DWORD>(p.size() + 1));
    RegCloseKey(sub);
    RegCloseKey(key);
  };
  cls("{A}", "Alpha", "Programmable", "A.One");
  cls("{B}", "Beta", "LocalServer32", "B.Two");
  // It has the marker that lists Alpha, so only the missing name can keep it out of both lists.
  cls("{C}", "", "Programmable", "C.Three");
  Sample();
  std::vector<std::string> before, after;
  std::string chosen;
  Edit({[&](QDialog& d) {
          Tree(d).Expand(Node(d, "Tools"), TVE_EXPAND);
          Select(d, "Tools/Report");
          // Opens the component list, whose step below runs inside this click; the target field is
          // read once the choice has been made.
          Click(d, 25167);
          chosen = Text(d, 25104);
          Click(d, IDCANCEL);
        },
        [&](QDialog& pick) {
          auto& list = static_cast<CListCtrl&>(Ctl(pick, 25169));
          // Column 1 holds the programmatic id, the value the editor takes over.
          for (int i = 0; i < list.GetItemCount(); ++i) before.push_back(list.GetItemText(i, 1));
          // Adds the local servers to the list; the dialog stays open and the same list control is
          // read again.
          Click(pick, 25171);
          for (int i = 0; i < list.GetItemCount(); ++i) after.push_back(list.GetItemText(i, 1));
          // Row 1 exists only since the local servers joined the list: it is Beta, below Alpha in
          // row 0.
          list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
          Click(pick, IDOK);
        }});
  EXPECT_EQ(before, (Names{"A.One"}));
  EXPECT_EQ(after, (Names{"A.One", "B.Two"}));
  // The choice replaced Report.Maker in the target field of the editor.
  EXPECT_EQ(chosen, "B.Two");
}

}  // namespace
