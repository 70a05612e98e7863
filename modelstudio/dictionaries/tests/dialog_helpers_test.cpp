// The dialog helpers as a user meets them: texts typed into real edits,
// the numeric filter answering EN_UPDATE while keys are typed, sorted tree
// insertion, list fillers, window centring in a small work area and the
// owner-drawn expand button, all offscreen.
#include "modelstudio/dictionaries/dialog_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/window_scroll.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"

namespace {

// Checks the shared dialog helpers against real controls on a small host window. The fixture puts
// an edit, a list and a tree on the host, and the helpers reach them as in a dialog, through the
// host's handle and a control id. Keys typed into the edit make it notify the host, whose
// OnCommand passes the message to the numeric filter when a test has switched that on. The
// centring and drawing tests need no host controls: they use a window of their own and a bitmap in
// memory.
constexpr int kEditId = 100;
constexpr int kListId = 101;
constexpr int kTreeId = 102;

// A host window whose commands go to the numeric filter of its edit.
class Host : public CWnd {
 public:
  bool numeric = false;  // the edit is a numeric field
  int allowMinus = 1;
  int rewrites = 0;
  // With numeric off the filter is not called at all, so the text tests can type letters and
  // blanks. A true answer from the filter means it rewrote the field, and that is what rewrites
  // counts.
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (numeric && filter_int_edit(GetSafeHwnd(), w, l, allowMinus)) ++rewrites;
    return TRUE;
  }
};

class DialogHelpersTest : public pm::test::ShellModelTest {
 protected:
  // The host needs its widget first, because the three controls are created as its children.
  DialogHelpersTest() {
    host_.Attach(new QWidget);
    host_.GetWidget()->resize(300, 200);
    host_.GetWidget()->show();
    edit_.Create("", WS_TABSTOP, RECT{10, 10, 200, 30}, &host_, kEditId);
    list_.Create("", 0, RECT{10, 40, 200, 120}, &host_, kListId);
    tree_.Create(0, RECT{10, 130, 200, 190}, &host_, kTreeId);
    // The change flag is global, so it is cleared here for the tests that expect it to be 0 or 1.
    g_chflg = 0;
  }
  ~DialogHelpersTest() override { host_.DestroyWindow(); }

  // Types the text into the edit as key presses.
  void Type(const std::string& text) {
    QWidget* w = edit_.GetWidget();
    w->setFocus();
    // One event per character makes the edit notify the host after each of them, as with a real
    // user; setting the whole text at once would not exercise the filter in this way.
    for (char c : text) {
      const QString s(QChar::fromLatin1(c));
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, s);
      QApplication::sendEvent(w, &release);
    }
  }
  // Acts on the edit without giving it the focus; the caller does that first.
  void Erase() {
    QWidget* w = edit_.GetWidget();
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(w, &all);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w, &del);
  }
  HWND Dlg() { return host_.GetSafeHwnd(); }
  // Takes over the heap text and frees it. Null becomes "<null>", so that it can be told from an
  // empty text.
  static std::string Take(char* heap) {
    std::string s = heap ? heap : "<null>";
    farzfree(heap);
    return s;
  }

  Host host_;
  CEdit edit_;
  CListBox list_;
  CSftTree tree_;
};

TEST_F(DialogHelpersTest, FieldTextsLoseTrailingBlanksAndEmptyIsNull) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  // Only a field without any text gives null: three blanks give an empty text, and leading blanks
  // are kept.
  for (const Case c :
       {Case{"", "<null>"}, Case{"   ", ""}, Case{"ab  ", "ab"}, Case{" a b", " a b"}}) {
    SCOPED_TRACE(c.typed);
    set_dlgitem_str(Dlg(), kEditId, c.typed);
    EXPECT_EQ(Take(get_dlgitem_str(Dlg(), kEditId)), c.expected);
  }
}

TEST_F(DialogHelpersTest, UpdateKeepsTheStoredTextOfAnUntouchedField) {
  set_dlgitem_str(Dlg(), kEditId, "Kept");
  char* stored = pm::procdata::DupText("Kept");
  // The same pointer comes back, not an equal copy, and the change flag stays 0, so an untouched
  // field does not mark the model as changed.
  EXPECT_EQ(update_dlgitem_str(Dlg(), kEditId, stored), stored);
  EXPECT_EQ(g_chflg, 0);
  // The user empties the field.
  edit_.GetWidget()->setFocus();
  Erase();
  EXPECT_EQ(edit_.GetText(), "");
  // An emptied field gives null instead of an empty text, and this time the change is flagged.
  EXPECT_EQ(update_dlgitem_str(Dlg(), kEditId, stored), nullptr);
  EXPECT_EQ(g_chflg, 1);
  // The returned text belongs to the caller, hence the farzfree around the call.
  farzfree(replace_dlgitem_str(Dlg(), kEditId, nullptr));
}

TEST_F(DialogHelpersTest, NumericFilterKeepsDigitsAndOneLeadingMinusAsTheUserTypes) {
  struct Case {
    int allowMinus;
    const char* expected;
  };
  for (const Case c : {Case{1, "-123"}, Case{0, "123"}}) {
    SCOPED_TRACE(c.allowMinus);
    host_.numeric = true;
    host_.allowMinus = c.allowMinus;
    // Null empties the field, so the second case does not start with the text of the first.
    set_dlgitem_str(Dlg(), kEditId, nullptr);
    // Of the six characters the blank and the a are dropped, and the minus stays only when it is
    // allowed: "-123" with the caret at 4, or "123" with it at 3.
    Type(" -12a3");
    EXPECT_EQ(edit_.GetText(), c.expected);
    int start = -1, end = -1;
    edit_.GetSel(start, end);
    EXPECT_EQ(start, static_cast<int>(std::string(c.expected).size())) << "the caret follows";
    EXPECT_EQ(start, end);
  }
  // The field still holds "123" from the last case, so typing 4 gives "1234", from which the
  // filter has nothing to remove.
  const int before = host_.rewrites;
  Type("4");
  EXPECT_EQ(host_.rewrites, before) << "an unchanged text is not rewritten";
  int converted = 0;
  EXPECT_EQ(get_dlgitem_long(Dlg(), kEditId, &converted), 1234);
  EXPECT_EQ(converted, 1);
}

TEST_F(DialogHelpersTest, SortedTreeInsertion) {
  struct Case {
    std::vector<const char*> items;
    const char* text;
    int expected;
  };
  // "b" goes in at 1, ahead of its equal "B"; an empty tree takes it at 0, and "z" lands behind
  // the last item at 3.
  const Case cases[] = {{{"a", "B", "c"}, "b", 1}, {{}, "b", 0}, {{"a", "B", "c"}, "z", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tree_.DeleteAllItems();
    for (const char* t : c.items) tree_.InsertItem(tree_.GetCount(), 0, t);
    EXPECT_EQ(insert_tree_sorted(tree_.GetSafeHwnd(), c.text), c.expected);
    EXPECT_EQ(tree_.GetItemText(c.expected), c.text);
  }
  // The tree still holds a, B, c and z from the last case, so "C" finds c at index 2 whatever its
  // case.
  EXPECT_EQ(find_tree_item_by_name(&tree_, "C"), 2);
  EXPECT_EQ(find_tree_item_by_name(&tree_, "q"), -1);
  list_.ResetContent();
  for (const char* t : {"Big Store", "Depot"}) list_.AddString(t);
  EXPECT_EQ(insert_box_sorted(list_.GetSafeHwnd(), "big  store"), 0) << "blanks and case ignored";
}

TEST_F(DialogHelpersTest, DiagramListOfAModelAndNoneWithoutOne) {
  sModel* m = NewModel();
  TopActivity(m, "Sell Goods");
  // The decomposition hangs on the activity of diagram 0, so the top activity has to be there
  // first.
  NewDiagram(m, m->dgrs[0].actid, 0, kDiagDecomposition, 1);
  EXPECT_EQ(fill_dgr_listbox(Dlg(), kListId, m, -2, 0, 0), 0);
  EXPECT_EQ(list_.GetCount(), 0);
  EXPECT_EQ(fill_dgr_listbox(Dlg(), kListId, m, -1, 1, 0), 2);
  std::string text;
  list_.GetText(0, text);
  EXPECT_NE(text.find("Sell Goods (Context)"), std::string::npos) << text;
  // The item data of the second line is 1, which ties the line to its diagram whatever its text
  // says.
  EXPECT_EQ(list_.GetItemData(1), 1u);
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  // Without a model the answer is -1, which differs from the 0 of a model with nothing to list,
  // and the user gets a message.
  EXPECT_EQ(fill_dgr_listbox(Dlg(), kListId, nullptr, -1, 1, 0), -1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Model undefined.");
  EXPECT_EQ(list_.GetCount(), 2) << "the list stays as it was";
}

TEST_F(DialogHelpersTest, WindowLargerThanTheWorkAreaCentresAtTheOrigin) {
  auto scroll = std::make_shared<pm::platform::HeadlessWindowScroll>();
  pm::platform::ScopedService<pm::platform::HeadlessWindowScroll> service(scroll);
  struct Case {
    RECT work;
    int x, y;
  };
  // The window is 300 by 200. The first area is too small both ways, the second only in width, so
  // there y is not compared: centring gives (1000 - 200) / 2 = 400.
  for (const Case c : {Case{{0, 0, 200, 100}, 0, 0}, Case{{0, 0, 250, 1000}, 0, 0}}) {
    SCOPED_TRACE(c.x);
    scroll->SetWorkArea(c.work);
    CWnd top;
    top.Attach(new QWidget);
    top.GetWidget()->resize(300, 200);
    // Moved off the origin first, so that a left edge of 0 shows the window was really placed.
    top.GetWidget()->move(40, 40);
    top.GetWidget()->show();
    center_window(&top);
    RECT r{};
    top.GetWindowRect(&r);
    // Plain centring would give (200 - 300) / 2 = -50 in the first case; the left edge is held at
    // 0 so that it stays on the screen.
    EXPECT_EQ(r.left, c.x);
    if (c.work.bottom < 200)
      EXPECT_EQ(r.top, c.y);
    else
      EXPECT_GT(r.top, 300) << "the height fits: centred";
    top.DestroyWindow();
  }
}

// The pixels of the expand button drawn into a 40 x 20 bitmap.
std::vector<COLORREF> DrawButton(UINT state) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(40, 20, 1, 32, nullptr);  // a colour surface
  HGDIOBJ old = SelectObject(dc, surface);
  RECT all{0, 0, 40, 20};
  // Starts all black, so a pixel that is not black afterwards has been painted by the helper.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = state;
  item.hDC = dc;
  item.rcItem = RECT{0, 0, 40, 20};
  draw_item_bitmap(&item, 13009, 1, 2);
  std::vector<COLORREF> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) px.push_back(GetPixel(dc, x, y));
  // The old bitmap goes back in first, because a bitmap still selected into a device context
  // cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return px;
}

TEST_F(DialogHelpersTest, DisabledExpandButtonIsLighterAndNeverFramed) {
  const auto disabled = DrawButton(ODS_DISABLED);
  const auto normal = DrawButton(0);
  const auto pressed = DrawButton(ODS_SELECTED);
  ASSERT_EQ(normal.size(), disabled.size());
  int lighter = 0;
  // Inside the rectangle's outline the light grey fill lies under the picture.
  for (int y = 1; y < 19; ++y)
    for (int x = 1; x < 39; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * 40 + x);
      // OR with 192 sets the two top bits of each colour channel: 32 becomes 224 and 255 stays
      // 255, so a disabled pixel is never darker than the normal one.
      EXPECT_EQ(disabled[i], normal[i] | RGB(192, 192, 192)) << "pixel " << x << "," << y;
      if (disabled[i] != normal[i]) ++lighter;
    }
  // The loop above would also pass if the two pictures were equal; this requires at least one
  // pixel to differ.
  EXPECT_GT(lighter, 0);
  for (int x : {0, 39})
    for (int y : {0, 19}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_NE(disabled[y * 40 + x], RGB(0, 0, 0)) << "no black frame";
    }
  EXPECT_NE(pressed, normal) << "the pressed picture is another bitmap";

  // The three states side by side, for a look (enlarged four times).
  QImage strip(3 * 44, 20, QImage::Format_RGB32);
  strip.fill(Qt::white);
  const std::vector<COLORREF>* states[] = {&normal, &disabled, &pressed};
  for (int k = 0; k < 3; ++k)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const COLORREF c = (*states[k])[static_cast<std::size_t>(y * 40 + x)];
        // Converted channel by channel, because COLORREF and QRgb keep red and blue in opposite
        // places.
        strip.setPixel(k * 44 + x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
  // PM_SCREENSHOT_DIR keeps it; otherwise it goes to the test's own folder.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  const std::string png = (folder / "dictionaries_expand_button.png").string();
  EXPECT_TRUE(
      strip.scaled(strip.width() * 4, strip.height() * 4).save(QString::fromStdString(png)));
}

}  // namespace
