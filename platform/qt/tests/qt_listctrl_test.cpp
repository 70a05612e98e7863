// The report list: columns and cells, item data and states with their
// notifications, sorting by call-back, clicks, reflected notifications and
// custom draw through a device context.
#include "platform/qt/qt_listctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_gdi.h"

using namespace pm::platform::ui;

namespace {

// The parent of the lists: records every notification and answers as told.
class Parent : public CWnd {
 public:
  // One notification as the parent heard it. For clicks only code and item are filled and the rest
  // stays 0, because clicks are read through a different structure from the other notifications.
  struct Heard {
    UINT code;
    int item;
    UINT newState, oldState;
    LPARAM lParam;
  };
  std::vector<Heard> heard;
  // TRUE as the answer to LVN_ITEMCHANGING forbids the change. In the same way, a TRUE
  // deleteAllAnswer makes the list leave out the notifications for the single items.
  LRESULT refuseChanging = FALSE;
  LRESULT deleteAllAnswer = FALSE;
  // Custom draw: bold red for row 1, a blue mark after it is painted.
  bool styleRowOne = false;
  int postPaints = 0;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // The base gets the notification first and can hand it back to the control that sent it. If
    // that control takes it, nothing is recorded here, which the test of reflected notifications
    // relies on.
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    *result = 0;
    // Answered but not recorded, so that painting does not add to the codes the tests compare.
    if (h->code == NM_CUSTOMDRAW) {
      *result = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
      return TRUE;
    }
    Heard e{h->code, -1, 0, 0, 0};
    // lParam points to a different structure depending on the code, so the code must be checked
    // before the item is read.
    if (h->code == NM_CLICK || h->code == NM_DBLCLK || h->code == NM_RCLICK) {
      e.item = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
    } else {
      auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
      e = Heard{h->code, lv->iItem, lv->uNewState, lv->uOldState, lv->lParam};
    }
    heard.push_back(e);
    if (h->code == LVN_ITEMCHANGING) *result = refuseChanging;
    if (h->code == LVN_DELETEALLITEMS) *result = deleteAllAnswer;
    return TRUE;
  }
  // The stages depend on each other's answers: pre-paint has to ask for the item stages, and the
  // item stage of row 1 has to ask for its post-paint, or the later cases would not be reached.
  LRESULT CustomDraw(NMLVCUSTOMDRAW* cd) {
    if (!styleRowOne) return CDRF_DODEFAULT;
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT: {
        if (cd->nmcd.dwItemSpec != 1) return CDRF_DODEFAULT;
        LOGFONT lf{};
        // Starts from the font already in the context and changes only the weight, so face and
        // size stay those of the list.
        GetObject(GetCurrentObject(cd->nmcd.hdc, OBJ_FONT), sizeof lf, &lf);
        lf.lfWeight = 700;
        bold_ = CreateFontIndirect(&lf);
        // The font that was selected before is kept, because the post-paint stage has to put it
        // back.
        saved_ = SelectObject(cd->nmcd.hdc, bold_);
        cd->clrText = RGB(255, 0, 0);
        // CDRF_NEWFONT tells the list that the context's font was changed, and
        // CDRF_NOTIFYPOSTPAINT brings the stage that undoes it. Leaving out the second would leave
        // the bold font selected and never deleted.
        return CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
      }
      case CDDS_ITEMPOSTPAINT: {
        ++postPaints;
        // The old font goes back in before the bold one is deleted, because a GDI object must not
        // be deleted while it is selected in a context.
        SelectObject(cd->nmcd.hdc, saved_);
        DeleteObject(bold_);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        // A strip 4 pixels wide at the left end of the row, drawn after the row's own painting so
        // that it stays on top.
        RECT mark{cd->nmcd.rc.left, cd->nmcd.rc.top, cd->nmcd.rc.left + 4, cd->nmcd.rc.bottom};
        FillRect(cd->nmcd.hdc, &mark, blue);
        DeleteObject(blue);
        return CDRF_DODEFAULT;
      }
      default:
        return CDRF_DODEFAULT;
    }
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const auto& e : heard) out.push_back(e.code);
    return out;
  }

 private:
  // These two carry the fonts from the pre-paint to the post-paint of row 1, which arrive as
  // separate calls.
  HFONT bold_ = nullptr;
  HGDIOBJ saved_ = nullptr;
};

constexpr int kListId = 19001;

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    auto* widget = new QWidget();
    widget->resize(320, 240);
    ASSERT_TRUE(parent_.Attach(widget));
    ASSERT_TRUE(list_.Create(nullptr, 0x10000000 | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 300, 200},
                             &parent_, kListId));
    list_.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list_.InsertColumn(1, "Rows", LVCFMT_RIGHT, 60);
    for (const char* name : {"alpha", "beta", "gamma"}) {
      const int at = list_.InsertItem(list_.GetItemCount(), name);
      // Row n gets the text n * 10 and the data 100 + n, so "gamma" at 2 reads "20" and carries
      // 102. Later tests recognise a line by these values after it has moved.
      list_.SetItemText(at, 1, std::to_string(at * 10).c_str());
      list_.SetItemData(at, static_cast<DWORD_PTR>(100 + at));
    }
    // Drops what was heard while the list was filled, so a test sees only what it causes itself.
    parent_.heard.clear();
  }
  void TearDown() override {
    list_.DestroyWindow();
    parent_.DestroyWindow();
    ResetWindowState();
  }
  // Answers the middle of a cell in the list's client coordinates, which is the form Press
  // expects.
  QPoint CellCentre(int row, int column) {
    RECT r{};
    list_.GetSubItemRect(row, column, LVIR_BOUNDS, &r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A mouse event on the lines, given in the list's client coordinates.
  void Press(QPoint client, QEvent::Type type = QEvent::MouseButtonPress,
             Qt::MouseButton button = Qt::LeftButton) {
    // Qt gives the scrolled area of a view its own child widget under this name. Mouse events have
    // to go to that widget and in its coordinates, whose origin can differ from the list's.
    QWidget* viewport = list_.GetWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
    const QPoint at = viewport->mapFrom(list_.GetWidget(), client);
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }

  CWinApp app_{"List Test"};
  Parent parent_;
  CListCtrl list_;
};

TEST_F(ListTest, CellsDataAndColumnsKeepTheirPlaces) {
  EXPECT_EQ(list_.GetItemCount(), 3);
  EXPECT_EQ(list_.GetItemText(2, 0), "gamma");
  EXPECT_EQ(list_.GetItemText(2, 1), "20");
  EXPECT_EQ(list_.GetItemData(1), 101u);
  EXPECT_EQ(list_.GetItemText(1, 5), "");      // no such column
  EXPECT_FALSE(list_.SetItemText(1, 5, "x"));  // refused, nothing stored
  EXPECT_FALSE(list_.SetItemText(7, 0, "x"));
  // A row that does not exist reads as 0, the same as a row whose data is 0.
  EXPECT_EQ(list_.GetItemData(9), 0u);

  // A short buffer gets a cut, ended text.
  char buffer[4];
  LVITEM item;
  // The mask names the fields to fetch; the text is written to the caller's buffer, whose size
  // cchTextMax gives.
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = 0;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ASSERT_TRUE(list_.GetItem(&item));
  // Four bytes hold three characters and the ending zero, so "alpha" is cut to "alp".
  EXPECT_STREQ(buffer, "alp");
  EXPECT_EQ(item.lParam, 100);

  // The header is child window 0 and counts the columns.
  CWnd* header = list_.GetDlgItem(0);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->SendMessage(HDM_GETITEMCOUNT), 2);
  EXPECT_EQ(list_.GetColumnWidth(1), 60);

  // A column put in front moves the cells after it; deleting it brings them back.
  EXPECT_EQ(list_.InsertColumn(1, "Kind", LVCFMT_LEFT, 40), 1);
  EXPECT_EQ(list_.GetItemText(2, 1), "");
  EXPECT_EQ(list_.GetItemText(2, 2), "20");
  ASSERT_TRUE(list_.DeleteColumn(1));
  EXPECT_EQ(list_.GetItemText(2, 1), "20");
  EXPECT_EQ(list_.GetHeaderCtrl()->GetItemCount(), 2);

  // Columns deleted one by one from the first leave none and the item texts.
  while (list_.DeleteColumn(0)) {
  }
  EXPECT_EQ(list_.GetHeaderCtrl()->GetItemCount(), 0);
  EXPECT_EQ(list_.GetItemCount(), 3);
}

TEST_F(ListTest, StateChangesAreToldAndARefusedChangeIsNotMade) {
  ASSERT_TRUE(list_.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(list_.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  // Selecting and focusing in one call gives one pair of notifications, not a pair for each state
  // bit.
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
  EXPECT_EQ(parent_.heard[1].item, 1);
  EXPECT_EQ(parent_.heard[1].oldState, 0u);
  EXPECT_EQ(parent_.heard[1].lParam, 101);

  // A single-selection list keeps one selected line.
  list_.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list_.GetSelectedCount(), 1u);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), 2);
  POSITION pos = list_.GetFirstSelectedItemPosition();
  EXPECT_EQ(list_.GetNextSelectedItem(pos), 2);
  // The position turns null after the last selected line, which is what ends a loop over the
  // selection.
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_FOCUSED), 1);

  parent_.refuseChanging = TRUE;
  EXPECT_FALSE(list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list_.GetItemState(0, LVIS_SELECTED), 0u);
  parent_.refuseChanging = FALSE;

  // State-image index in bits 12 to 15, beside the selection.
  list_.SetItemState(2, INDEXTOSTATEIMAGEMASK(3), LVIS_STATEIMAGEMASK);
  // Index 3 is stored as 3 << 12, which is 0x3000, and the shift brings it back. The mask kept the
  // change away from the selection bit, as the next check shows.
  EXPECT_EQ(list_.GetItemState(2, LVIS_STATEIMAGEMASK) >> 12, 3u);
  EXPECT_EQ(list_.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
}

// Puts the greater data first: for a = 100 and b = 102 the answer is 2, which is positive, so b
// goes before a.
int CALLBACK_ByParamDescending(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }
int CALLBACK_Chaos(LPARAM a, LPARAM b, LPARAM data) {
  // Not an order at all: answers flip with each call.
  auto* calls = reinterpret_cast<int*>(data);
  // Even calls answer -1. Odd calls answer a - b with the lowest bit set, which is never 0, so no
  // two lines compare as equal: 4 - 2 gives 3, and 2 - 4 gives -1.
  return (++*calls % 2 == 0) ? -1 : static_cast<int>(a - b) | 1;
}

TEST_F(ListTest, SortingByCallBackMovesWholeLinesAndABadComparisonLosesNone) {
  list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(list_.SortItems(&CALLBACK_ByParamDescending, 0));
  EXPECT_EQ(list_.GetItemText(0, 0), "gamma");
  EXPECT_EQ(list_.GetItemText(0, 1), "20");
  EXPECT_EQ(list_.GetItemData(2), 100u);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), 2);  // the selection went with its line

  // The 3 lines and these 50 make 53, and each then gets its index as data. After the sort every
  // number from 0 to 52 must turn up; a line that was lost or doubled would leave a gap in seen.
  for (int i = 0; i < 50; ++i) list_.InsertItem(list_.GetItemCount(), "x");
  for (int i = 0; i < list_.GetItemCount(); ++i) list_.SetItemData(i, static_cast<DWORD_PTR>(i));
  int calls = 0;
  // The comparison is a plain function, so its counter reaches it as an address in the data
  // argument. The sort has to end and keep all lines even when the answers contradict each other,
  // which std::sort does not promise.
  ASSERT_TRUE(list_.SortItems(&CALLBACK_Chaos, reinterpret_cast<DWORD_PTR>(&calls)));
  std::vector<bool> seen(53, false);
  // at() throws for data outside 0 to 52, where a plain index would write past the vector.
  for (int i = 0; i < list_.GetItemCount(); ++i) seen.at(list_.GetItemData(i)) = true;
  EXPECT_EQ(list_.GetItemCount(), 53);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 53);
}

TEST_F(ListTest, FindAndSortStyleUseTheItemTextIgnoringCase) {
  LVFINDINFO find;
  find.flags = LVFI_STRING;
  find.psz = "BETA";
  EXPECT_EQ(list_.FindItem(&find), 1);
  EXPECT_EQ(list_.FindItem(&find, 1), -1);  // searching after it
  // A partial search is content with the beginning of the text, so "ga" finds "gamma".
  find.flags = LVFI_PARTIAL;
  find.psz = "ga";
  EXPECT_EQ(list_.FindItem(&find), 2);
  find.flags = LVFI_PARAM;
  find.lParam = 100;
  EXPECT_EQ(list_.FindItem(&find), 0);

  CListCtrl sorted;
  ASSERT_TRUE(
      sorted.Create(nullptr, LVS_REPORT | LVS_SORTASCENDING, RECT{0, 0, 100, 100}, &parent_, 2));
  sorted.InsertColumn(0, "N");
  // Each item asks for place 0, but the sort style decides where it goes. Taken literally, the
  // calls would give fig, Apple, pear.
  for (const char* t : {"pear", "Apple", "fig"}) sorted.InsertItem(0, t);
  EXPECT_EQ(sorted.GetItemText(0, 0), "Apple");
  EXPECT_EQ(sorted.GetItemText(2, 0), "pear");
  sorted.DestroyWindow();
}

TEST_F(ListTest, DeletionsTellTheParentLineByLineUnlessItTakesTheWholeList) {
  ASSERT_TRUE(list_.DeleteItem(0));
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{LVN_DELETEITEM}));
  // The notification carries the data of the deleted item, so the parent can still tell which one
  // it was after the line is gone.
  EXPECT_EQ(parent_.heard[0].lParam, 100);
  EXPECT_FALSE(list_.DeleteItem(5));
  parent_.heard.clear();
  ASSERT_TRUE(list_.DeleteAllItems());
  // Two lines were left, so the question about the whole list is followed by two notifications for
  // single items.
  EXPECT_EQ(parent_.Codes(),
            (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
  EXPECT_EQ(list_.GetItemCount(), 0);

  list_.InsertItem(0, "again");
  parent_.heard.clear();
  parent_.deleteAllAnswer = TRUE;
  list_.DeleteAllItems();
  EXPECT_EQ(parent_.Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS}));
}

TEST_F(ListTest, ClickSelectsTheLineUnderThePointAndTellsTheParent) {
  parent_.GetWidget()->show();
  Press(CellCentre(2, 1));
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_FOCUSED), 2);
  ASSERT_FALSE(parent_.heard.empty());
  // The selection changes are told before the click, so the click is the last notification heard.
  EXPECT_EQ(parent_.heard.back().code, NM_CLICK);
  EXPECT_EQ(parent_.heard.back().item, 2);

  LVHITTESTINFO hit;
  const QPoint c = CellCentre(1, 1);
  hit.pt = POINT{c.x(), c.y()};
  // The row is the answer itself, and the column comes back in iSubItem.
  EXPECT_EQ(list_.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  // The columns are 100 and 60 wide, so the centre of column 1 is near 130; adding 200 goes well
  // past their end near 160.
  hit.pt = POINT{c.x() + 200, c.y()};  // right of the last column
  EXPECT_EQ(list_.SubItemHitTest(&hit), -1);

  parent_.heard.clear();
  Press(CellCentre(0, 0), QEvent::MouseButtonDblClick);
  ASSERT_FALSE(parent_.heard.empty());
  EXPECT_EQ(parent_.heard.back().code, NM_DBLCLK);
  EXPECT_EQ(parent_.heard.back().item, 0);

  // A click below the last line clears the selection.
  Press(QPoint(20, 190));
  EXPECT_EQ(list_.GetSelectedCount(), 0u);
}

// A list that takes its own end-of-edit notifications (reflected).
class EditingList : public CListCtrl {
 public:
  int ended = 0;
  const MessageMap* GetMessageMap() const override {
    // The map is static, so it is built once and the returned pointer stays valid. It names the
    // base class's map, which keeps the list's own handlers in reach.
    static const MessageMap map{CListCtrl::GetMessageMap(),
                                {OnNotifyReflectEntry(LVN_ENDLABELEDIT, &EditingList::OnEnd)}};
    return &map;
  }
  void OnEnd(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // A null text stands for a cancelled edit and leaves the item as it is. Otherwise this handler
    // stores the text itself.
    if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
    ++ended;
    *result = 0;
  }
};

TEST_F(ListTest, ReflectedNotificationIsTakenByTheListAndSparesTheParent) {
  EditingList editing;
  ASSERT_TRUE(editing.Create(nullptr, LVS_REPORT, RECT{0, 0, 100, 100}, &parent_, 7));
  editing.InsertColumn(0, "A");
  editing.InsertItem(0, "old");
  NMLVDISPINFO info;
  info.hdr.hwndFrom = editing.m_hWnd;
  info.hdr.idFrom = 7;
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.mask = LVIF_TEXT;
  char text[] = "new";
  info.item.pszText = text;
  parent_.heard.clear();
  // Sent to the parent, as a control would send it, so that the way back from the parent to the
  // list is tested too.
  parent_.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(editing.ended, 1);
  EXPECT_EQ(editing.GetItemText(0, 0), "new");
  EXPECT_TRUE(parent_.heard.empty());

  // The same code from another control is the parent's.
  info.hdr.hwndFrom = list_.m_hWnd;
  parent_.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(editing.ended, 1);
  EXPECT_EQ(parent_.Codes(), (std::vector<UINT>{LVN_ENDLABELEDIT}));
  editing.DestroyWindow();
}

TEST_F(ListTest, CustomDrawPaintsTheLineWithTheContextsFontAndTheHandlersMarks) {
  parent_.styleRowOne = true;
  parent_.GetWidget()->show();
  // Grabbing paints the widget, and that runs the custom-draw stages. In the RGB32 format the
  // pixels can be compared directly with qRgb values.
  const QImage shot = list_.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // If the variable names a folder, the picture is also saved there for a person to look at; no
  // check depends on it.
  if (const char* keep = std::getenv("PM_KEEP_SHOTS")) shot.save(QString(keep) + "/list.png");
  // A lower bound, because the row may be painted more than once.
  EXPECT_GE(parent_.postPaints, 1);
  RECT row0{}, row1{};
  list_.GetItemRect(0, &row0, LVIR_BOUNDS);
  list_.GetItemRect(1, &row1, LVIR_BOUNDS);
  // The item rectangles are in logical pixels and the picture is in device pixels: with a ratio of
  // 2, the point (1, 10) is the pixel (2, 20).
  const qreal scale = shot.devicePixelRatio();
  // Counts exact matches in the first 100 pixels of a row, the width of the first column, starting
  // at fromX. Smoothed letter edges are blends and do not count, so a single pure pixel is enough
  // for the red text.
  auto count = [&](const RECT& r, QRgb colour, int fromX) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = std::max<int>(r.left, fromX); x < r.left + 100; ++x) {
        if (shot.pixel(QPoint(x, y) * scale) == colour) ++n;
      }
    }
    return n;
  };
  // Row 1: its post-paint mark at the left and red text; row 0 has neither.
  EXPECT_EQ(shot.pixel(QPoint(row1.left + 1, (row1.top + row1.bottom) / 2) * scale),
            qRgb(0, 0, 255));
  // Starts at 4 to pass over the blue mark.
  EXPECT_GT(count(row1, qRgb(255, 0, 0), 4), 0);
  EXPECT_EQ(count(row0, qRgb(255, 0, 0), 0), 0);
  EXPECT_EQ(count(row0, qRgb(0, 0, 255), 0), 0);
}

TEST_F(ListTest, ScrollAndPageAnswerWholeLines) {
  for (int i = 0; i < 60; ++i) list_.InsertItem(list_.GetItemCount(), "more");
  parent_.GetWidget()->show();
  const int perPage = list_.GetCountPerPage();
  EXPECT_GT(perPage, 3);
  EXPECT_EQ(list_.GetTopIndex(), 0);
  RECT r{};
  list_.GetItemRect(0, &r, LVIR_BOUNDS);
  const int h = r.bottom - r.top;
  // The message takes its distance in pixels, so three lines are three times the measured height.
  list_.SendMessage(LVM_SCROLL, 0, 3 * h);
  EXPECT_EQ(list_.GetTopIndex(), 3);
  RECT after{};
  list_.GetItemRect(3, &after, LVIR_BOUNDS);
  EXPECT_EQ(after.top, r.top);  // line 3 now where line 0 was
  // FALSE means that a partly visible line is not good enough.
  EXPECT_TRUE(list_.EnsureVisible(0, FALSE));
  EXPECT_EQ(list_.GetTopIndex(), 0);
}

TEST_F(ListTest, TemplateClassMakesAListControl) {
  pm::platform::DialogControl control;
  // This is the system's class name for a list view, as dialog templates give it; the factory has
  // to turn it into a CListCtrl and keep the id.
  control.window_class = "SysListView32";
  control.id = 19001;
  control.style = LVS_REPORT;
  QWidget holder;
  auto made = MakeControlFor(control, &holder);
  ASSERT_NE(dynamic_cast<CListCtrl*>(made.get()), nullptr);
  EXPECT_EQ(made->GetDlgCtrlID(), 19001);
}

TEST_F(ListTest, ImagesOfTheSmallAndStateListsShowInTheFirstColumn) {
  CImageList images;
  ASSERT_TRUE(images.Create(8, 8, ILC_COLOR32 | ILC_MASK, 2, 0));
  // The strip holds two images of 8 by 8. The first has a green square over pixels 2 to 5, and the
  // second is all white, which is the mask colour.
  QImage strip(16, 8, QImage::Format_RGB32);
  strip.fill(qRgb(255, 255, 255));
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) strip.setPixel(x, y, qRgb(0, 128, 0));
  }
  // Add answers the index of the first image it made, here 0, although it added two.
  EXPECT_EQ(images.Add(strip, RGB(255, 255, 255)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);
  EXPECT_EQ(qAlpha(images.Image(0).pixel(0, 0)), 0);  // the mask colour is transparent
  EXPECT_EQ(images.Image(0).pixel(3, 3), qRgb(0, 128, 0));
  list_.SetImageList(&images, LVSIL_SMALL);
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = 0;
  item.iImage = 0;
  ASSERT_TRUE(list_.SetItem(&item));
  RECT icon{};
  ASSERT_TRUE(list_.GetItemRect(0, &icon, LVIR_ICON));
  EXPECT_EQ(icon.right - icon.left, 8);

  // Drawing into a context leaves the transparent parts alone.
  BackBuffer buffer(10, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 10, 10};
  FillRect(buffer.DC(), &all, red);
  DeleteObject(red);
  ASSERT_TRUE(images.Draw(buffer.DC(), 0, POINT{1, 1}, ILD_TRANSPARENT));
  // The image is drawn at (1, 1), so its transparent corner (0, 0) lands here and the red shows
  // through. Its green pixel (3, 3) lands at (4, 4).
  EXPECT_EQ(GetPixel(buffer.DC(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(buffer.DC(), 4, 4), RGB(0, 128, 0));
  // The image list is local to this test and is destroyed before the fixture's list, so the list
  // has to let go of it first.
  list_.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace
