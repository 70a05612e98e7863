// What a user prints and sees is what the model holds: a dictionary window
// printed by its Dictionary > Print to a PDF file carries each cell's whole
// text and no empty new-record row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

class ProgramPrintedDrawnTest : public DictionaryProgramTest {
 protected:
  ~ProgramPrintedDrawnTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
};

// A word of a PDF's first page with its box (points, y downwards).
struct PdfWord {
  std::string text;
  double top = 0, bottom = 0;
  double left = 0, right = 0;
};

// The words of the PDF's first page as pdftotext places them (a text cut
// off by a clip is still listed, where it was drawn).
std::vector<PdfWord> FirstPageWords(const std::string& pdf) {
  std::vector<PdfWord> words;
  const std::string xml = Shell("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
       ++it)
    words.push_back(PdfWord{(*it)[5].str(), std::stod((*it)[2].str()), std::stod((*it)[4].str()),
                            std::stod((*it)[1].str()), std::stod((*it)[3].str())});
  return words;
}

// Dictionary > Print of the Activity dictionary, to a PDF: a definition far
// longer than its column prints whole (wrapped in its cell, its row as tall
// as it needs), and the grid's empty last row, where a new activity would be
// typed, is not printed.
TEST_F(ProgramPrintedDrawnTest, APrintedDictionaryHoldsWholeTextsAndNoNewRecordRow) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int act = -1;
  for (int a = 0; a < m->actslots && act < 0; ++a)
    if (m->acts[a].inuse && m->acts[a].name && std::string(m->acts[a].name) == "Receive order")
      act = a;
  ASSERT_GE(act, 0);
  const std::string definition =
      "Orders arrive by post, telephone and the web shop; each one is checked against the "
      "customer's account, its credit limit and the stock before it is accepted, and the "
      "customer hears back within one working day. Zebra";
  farzfree(m->acts[act].defn);
  m->acts[act].defn = pm::procdata::DupText(definition.c_str());

  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the dictionary window opened";
  if (auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget()))
    sub->resize(1200, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL rows = core->GetRowCount();
  ASSERT_GE(rows, 2u);
  const CDictionaryRecord* last = core->GetRowRecord(rows);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->GetState(), CDictionaryRecord::kEmpty) << "the grid ends in its new-record row";

  const std::string pdf = (TempDir() / "activities.pdf").string();
  bool asked = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (qobject_cast<QPrintDialog*>(&d) == nullptr) return d.reject();
    asked = true;
    ChoosePdfPrinter(d, pdf);
  });
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Print..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(asked) << "the print dialog was shown";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  Shell("pdftoppm -r 50 -png -f 1 -l 1 '" + pdf + "' '" + ShotPath("dictionary-print") + "'");
  const std::vector<PdfWord> words = FirstPageWords(pdf);
  auto find = [&](const std::string& text) -> const PdfWord* {
    for (const PdfWord& w : words)
      if (w.text == text) return &w;
    return nullptr;
  };
  // The rows sort by name: "Reject order" follows "Receive order".
  const PdfWord* end = find("Zebra");
  const PdfWord* next = find("Reject");
  ASSERT_NE(end, nullptr) << "the definition's last word is on the first page";
  ASSERT_NE(next, nullptr);
  EXPECT_LE(end->bottom, next->top)
      << "the definition's last line lies inside its row, above the next row's name";
  // Every status cell of a stored row reads "WORKING" once on paper; the
  // new-record row would add one more.
  int working = 0;
  for (ROWCOL r = 1; r < rows; ++r)
    for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
      if (!core->IsColHidden(c) && core->GetValueRowCol(r, c) == "WORKING") ++working;
  ASSERT_GT(working, 0);
  int printed = 0;
  for (const PdfWord& w : words) printed += w.text == "WORKING" ? 1 : 0;
  EXPECT_EQ(printed, working) << "the empty new-record row is not printed";
}

// Dictionary > Print of the Activity dictionary with a definition holding a
// word wider than its column: the word is broken at the column's edge and
// goes on on the next lines, every letter printed, none beyond the column.
TEST_F(ProgramPrintedDrawnTest, APrintedWordWiderThanItsColumnBreaksOntoTheNextLine) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int act = -1;
  for (int a = 0; a < m->actslots && act < 0; ++a)
    if (m->acts[a].inuse && m->acts[a].name && std::string(m->acts[a].name) == "Receive order")
      act = a;
  ASSERT_GE(act, 0);
  const std::string word = "Supercalifragilisticexpialidocious";
  const std::string longWord = word + word + word;
  farzfree(m->acts[act].defn);
  m->acts[act].defn = pm::procdata::DupText(("Spelt " + longWord + " here").c_str());

  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the dictionary window opened";
  if (auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget()))
    sub->resize(1200, 500);
  QApplication::processEvents();
  const std::string pdf = (TempDir() / "long_word.pdf").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (qobject_cast<QPrintDialog*>(&d) == nullptr) return d.reject();
    ChoosePdfPrinter(d, pdf);
  });
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Print..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  Shell("pdftoppm -r 50 -png -f 1 -l 1 '" + pdf + "' '" + ShotPath("dictionary-long-word") + "'");

  // The definition's lines: the words that start at its cell's left edge,
  // from "Spelt" down to "here"; the long word's pieces between them, one
  // a line, join into the whole word, and none reaches into the next
  // column, where the row's author stands.
  const std::vector<PdfWord> words = FirstPageWords(pdf);
  const PdfWord* spelt = nullptr;
  for (const PdfWord& w : words)
    if (w.text == "Spelt") spelt = &w;
  ASSERT_NE(spelt, nullptr) << "the definition is printed";
  const PdfWord* author = nullptr;
  for (const PdfWord& w : words)
    if (w.left > spelt->right && std::abs(w.top - spelt->top) < 1 &&
        (author == nullptr || w.left < author->left))
      author = &w;
  ASSERT_NE(author, nullptr) << "the next column's word on the definition's first line";
  std::vector<PdfWord> lines;
  for (const PdfWord& w : words)
    if (std::abs(w.left - spelt->left) < 1 && w.top > spelt->top) lines.push_back(w);
  std::sort(lines.begin(), lines.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
  std::string joined;
  std::size_t pieces = 0;
  double lastTop = spelt->top;
  for (const PdfWord& w : lines) {
    if (joined.size() >= longWord.size()) break;
    joined += w.text;
    ++pieces;
    lastTop = w.top;
    EXPECT_LE(w.right, author->left) << w.text << " stays inside its column";
  }
  EXPECT_EQ(joined, longWord) << "every letter of the long word is printed, line by line";
  bool ended = false;
  for (const PdfWord& w : words) ended |= w.text == "here" && w.top >= lastTop - 1;
  EXPECT_TRUE(ended) << "the definition's last word follows the long word";
  EXPECT_GE(pieces, 2u) << "the long word goes on over several lines";
}

// Whether the picture has dark (text) pixels inside the rectangle.
bool DarkIn(const QImage& image, QRect area) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

// The rich sample's organization chart given a custom header on its
// Properties (Page Setup: Header, Custom Header; Header/Footer: the model's
// name in the middle) and OK: the chart's window draws that header above
// the chart, where the printout has it.
TEST_F(ProgramPrintedDrawnTest, AnOrgChartsCustomHeaderIsDrawnInItsWindow) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int org = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].kind >= 0 && m->dgrs[i].meth == kMethOrgChart) org = i;
  ASSERT_GE(org, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, org);
  ASSERT_NE(f, nullptr);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(f->GetWidget())) sub->resize(900, 600);
  QApplication::processEvents();

  bool chosen = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromWidget(&d));
    if (sheet == nullptr) return d.reject();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      sheet->SetActivePage(i);
      QApplication::processEvents();
      CPropertyPage* page = sheet->GetPage(i);
      if (CWnd* custom = page->GetDlgItem(56321)) {
        auto* header = qobject_cast<QCheckBox*>(page->GetDlgItem(56319)->GetWidget());
        ASSERT_NE(header, nullptr);
        if (!header->isChecked()) Click(header);
        Click(custom->GetWidget());
      }
      if (CWnd* centre = page->GetDlgItem(56401)) {
        auto* c = qobject_cast<QComboBox*>(centre->GetWidget());
        ASSERT_NE(c, nullptr);
        const int row = c->findText("Model Name");
        ASSERT_GE(row, 0);
        c->setFocus();
        PressKey(c, Qt::Key_Home);
        for (int k = 0; k < 20 && c->currentIndex() < row; ++k) PressKey(c, Qt::Key_Down);
        chosen = c->currentIndex() == row;
      }
    }
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->isVisible() && Plain(b->text()) == "OK") return Click(b);
  });
  f->SendMessage(WM_COMMAND, 25276, 0);  // Organization Chart Properties
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  ASSERT_TRUE(chosen);
  const sPage* page = m->dgrs[org].page;
  ASSERT_EQ(page->idefkit, 2) << "the chart has a custom header";

  ::InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
  ::UpdateWindow(f->DiagramHwnd());
  QApplication::processEvents();
  QWidget* view = f->GetView()->GetWidget();
  const QImage shown = view->grab().toImage();
  shown.save(QString::fromStdString(ShotPath("org_chart_custom_header.png")));
  // The header band: 22 units above the chart's area, the model's name in
  // its middle third.
  const int W = page->aawdt;
  const QPoint a = ViewPoint(f, W / 3, -20), b = ViewPoint(f, 2 * W / 3, -3);
  EXPECT_TRUE(DarkIn(shown, QRect(a, b))) << "the model's name is drawn in the header band";
  // The window starts just above the header: no empty band above it where
  // the chart's former header (its kit) was.
  const int headerTop = ViewPoint(f, 0, -22).y();
  EXPECT_GE(headerTop, 0);
  EXPECT_LT(headerTop, 30) << "the header is the window's first band";
}

// The net of the page that carries the arrow, and a point in the middle of
// one of its vertical segments; -1 when there is none.
int NetOfArrow(const sPage* p, int icom, POINT* at) {
  for (int v = 0; v < p->vsegslots; ++v) {
    const sVseg& s = p->vsegs[v];
    if (!s.live || s.lnk < 0 || s.lnk >= p->linkslots) continue;
    const int net = p->links[s.lnk].net;
    if (net < 0 || net >= p->netslots || p->nets[net].icom != icom) continue;
    *at = POINT{s.x, (s.y1 + s.y2) / 2};
    return net;
  }
  return -1;
}

// The rich sample's "Stock policy" arrow and the decomposition (not the
// context diagram) that draws it, with a point on one of its vertical
// segments there; false when either is missing.
bool StockPolicyOnItsDecomposition(const sModel* m, int* arrow, int* diagram, POINT* on) {
  *arrow = *diagram = -1;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse && m->icoms[i].name && std::string(m->icoms[i].name) == "Stock policy")
      *arrow = i;
  for (int i = 1; *arrow >= 0 && i < m->dgrslots && *diagram < 0; ++i)
    if (m->dgrs[i].kind >= 0 && m->dgrs[i].page && m->dgrs[i].meth == kMethIdef0 &&
        NetOfArrow(m->dgrs[i].page, *arrow, on) >= 0)
      *diagram = i;
  return *diagram > 0;
}

// The decomposition's "Stock policy" arrow double-clicked, renamed on its
// Arrow Properties (the name typed, OK) without renaming the other arrows
// of that name: the window then draws the new label where a window opened
// afresh draws it, with no trace of the old one.
TEST_F(ProgramPrintedDrawnTest, AnArrowRenamedOnItsPropertiesIsDrawnWithItsNewNameOnly) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int policy = -1, d0 = -1;
  POINT on{};
  ASSERT_TRUE(StockPolicyOnItsDecomposition(m, &policy, &d0, &on))
      << "the arrow is drawn on the decomposition";
  const sPage* page = m->dgrs[d0].page;

  CChildFrame* f = ActivateDiagram(frame_, m, d0);
  ASSERT_NE(f, nullptr);
  auto resize = [](CChildFrame* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->GetWidget())) sub->resize(900, 600);
    QApplication::processEvents();
  };
  resize(f);
  QWidget* view = f->GetView()->GetWidget();
  const int* was = page->nets[NetOfArrow(page, policy, &on)].lab_rect;
  const QRect oldLabel(ViewPoint(f, was[0], was[1]), ViewPoint(f, was[2], was[3]));
  const QImage before = view->grab().toImage();
  before.save(QString::fromStdString(ShotPath("arrow_rename_before.png")));

  bool renamed = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromWidget(&d));
    if (sheet == nullptr) return d.reject();
    for (int i = 0; i < sheet->GetPageCount() && !renamed; ++i) {
      sheet->SetActivePage(i);
      QApplication::processEvents();
      CWnd* name = sheet->GetPage(i)->GetDlgItem(52500);
      if (name == nullptr) continue;
      QWidget* w = name->GetWidget();
      w->setFocus();
      PressKey(w, Qt::Key_A, {}, Qt::ControlModifier);
      PressKey(w, Qt::Key_Delete);
      for (char c : std::string("Reorder level")) PressKey(w, 0, QString(QChar(c)));
      renamed = true;
    }
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->isVisible() && Plain(b->text()) == "OK") return Click(b);
  });
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  const QPoint at = ViewPoint(f, on.x, on.y);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    MouseAt(view, type, at);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  (*boxes_)->DropPending();
  QApplication::processEvents();
  ASSERT_TRUE(renamed) << "the Arrow Properties opened on its name page";
  int renamedArrow = -1;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse && m->icoms[i].name && std::string(m->icoms[i].name) == "Reorder level")
      renamedArrow = i;
  ASSERT_GE(renamedArrow, 0) << "the net carries an arrow of the new name";
  const QImage shown = view->grab().toImage();
  shown.save(QString::fromStdString(ShotPath("arrow_rename_after.png")));
  // The strokes of the old label, where the window drew them before: a
  // ghost of it keeps them all; the new label, drawn a little elsewhere,
  // covers few of them.
  int strokes = 0, kept = 0;
  for (int y = oldLabel.top(); y <= oldLabel.bottom(); ++y)
    for (int x = oldLabel.left(); x <= oldLabel.right(); ++x)
      if (before.rect().contains(x, y) && qGray(before.pixel(x, y)) < 128) {
        ++strokes;
        kept += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
      }
  ASSERT_GT(strokes, 20) << "the old label was drawn";
  EXPECT_LT(kept * 2, strokes) << "the old label is no longer drawn";
  int newNet = -1;
  for (int n = 0; n < page->netslots; ++n)
    if (page->nets[n].inuse && page->nets[n].icom == renamedArrow) newNet = n;
  ASSERT_GE(newNet, 0);
  const int* r = page->nets[newNet].lab_rect;
  EXPECT_TRUE(DarkIn(shown, QRect(ViewPoint(f, r[0], r[1]), ViewPoint(f, r[2], r[3]))))
      << "the new label is drawn";
  for (int n = 0; n < page->netslots; ++n)
    EXPECT_FALSE(page->nets[n].inuse && page->nets[n].icom == policy)
        << "no net of the page still labels the old arrow";

  // The same diagram in a window opened afresh, of the same size.
  f->GetWidget()->close();
  QApplication::processEvents();
  CChildFrame* again = ActivateDiagram(frame_, m, d0);
  ASSERT_NE(again, nullptr);
  resize(again);
  const QImage fresh = again->GetView()->GetWidget()->grab().toImage();
  fresh.save(QString::fromStdString(ShotPath("arrow_rename_reopened.png")));
  ASSERT_EQ(shown.size(), fresh.size());
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differ += shown.pixel(x, y) != fresh.pixel(x, y);
  EXPECT_EQ(differ, 0) << "the renamed arrow's window draws what a fresh window draws";
}

// The decomposition's "Stock policy" arrow renamed in Dictionary > Arrow to
// one word far wider than its label: the word is broken at the label's
// width onto further lines, so the label keeps its width and nothing of it
// is drawn beside it, over the boxes or past the page's frame.
TEST_F(ProgramPrintedDrawnTest, AnArrowsLongWordBreaksAtItsLabelsWidth) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int policy = -1, d0 = -1;
  POINT on{};
  ASSERT_TRUE(StockPolicyOnItsDecomposition(m, &policy, &d0, &on))
      << "the arrow is drawn on the decomposition";
  sPage* page = m->dgrs[d0].page;
  auto show = [&]() {
    CChildFrame* f = ActivateDiagram(frame_, m, d0);
    if (f == nullptr) return f;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->GetWidget())) sub->resize(900, 600);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return f;
  };
  CChildFrame* f = show();
  ASSERT_NE(f, nullptr);
  const int net = NetOfArrow(page, policy, &on);
  const std::vector<int> was(page->nets[net].lab_rect, page->nets[net].lab_rect + 4);
  const QImage before = f->GetView()->GetWidget()->grab().toImage();
  before.save(QString::fromStdString(ShotPath("long_label_before.png")));

  const std::string word = "Stockreplenishmentpolicy" + std::string(60, 'x');
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Arrow..."));
  CDictionaryView* dictionary = ActiveDictionary();
  ASSERT_NE(dictionary, nullptr) << "the dictionary window opened";
  CDictionaryCore* core = dictionary->GetCore();
  ROWCOL row = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == "Stock policy") row = r;
  ASSERT_NE(row, 0u) << "a row named Stock policy";
  ClickCell(dictionary, row, 1);
  for (char ch : word) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    PressKey(to, 0, QString(QChar(ch)));
  }
  if (QWidget* to = QApplication::focusWidget()) PressKey(to, Qt::Key_Return);
  QApplication::processEvents();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  (*boxes_)->DropPending();
  ASSERT_STREQ(m->icoms[policy].name, word.c_str()) << "the arrow carries the new name";

  f = show();
  ASSERT_NE(f, nullptr);
  const QImage shown = f->GetView()->GetWidget()->grab().toImage();
  shown.save(QString::fromStdString(ShotPath("long_label_after.png")));
  ASSERT_EQ(shown.size(), before.size());
  const int* r = page->nets[NetOfArrow(page, policy, &on)].lab_rect;
  EXPECT_LE(r[2] - r[0], was[2] - was[0] + 4) << "the label keeps its width";
  EXPECT_GT(r[3] - r[1], 2 * (was[3] - was[1])) << "the word goes on over further lines";
  const QRect label(ViewPoint(f, r[0], r[1]), ViewPoint(f, r[2], r[3]));
  EXPECT_TRUE(DarkIn(shown, label)) << "the label is drawn";
  // Beside the label, on its lines, the window draws what it drew before.
  const int right = std::max(label.right(), ViewPoint(f, was[2], was[3]).x()) + 3;
  int changed = 0;
  for (int y = std::max(label.top(), 0); y <= label.bottom() && y < shown.height(); ++y)
    for (int x = right; x < shown.width(); ++x) changed += shown.pixel(x, y) != before.pixel(x, y);
  EXPECT_EQ(changed, 0) << "nothing of the label is drawn right of it";
  // Laid out again, in a window opened afresh, the label keeps its lines.
  const std::vector<int> laid(r, r + 4);
  f->GetWidget()->close();
  QApplication::processEvents();
  page->nets[NetOfArrow(page, policy, &on)].netflags |= 0x40;  // marked for layout, as a load does
  ASSERT_NE(show(), nullptr);
  const int* again = page->nets[NetOfArrow(page, policy, &on)].lab_rect;
  EXPECT_EQ(std::vector<int>(again, again + 4), laid) << "a second layout gives the same label";
}

}  // namespace
}  // namespace pm::test
