// What a user prints and sees is what the model holds: a dictionary window
// printed by its Dictionary > Print to a PDF file carries each cell's whole
// text and no empty new-record row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

class ProgramPrintedDrawnTest : public UserProgramTest {
 protected:
  ~ProgramPrintedDrawnTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }
};

// A word of a PDF's first page with its box (points, y downwards).
struct PdfWord {
  std::string text;
  double top = 0, bottom = 0;
};

// The words of the PDF's first page as pdftotext places them (a text cut
// off by a clip is still listed, where it was drawn).
std::vector<PdfWord> FirstPageWords(const std::string& pdf) {
  std::vector<PdfWord> words;
  const std::string xml = Shell("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  const std::regex word(
      R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
       ++it)
    words.push_back(PdfWord{(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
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
      "customer hears back within one working day. Zebrawordattheend";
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
  const PdfWord* end = find("Zebrawordattheend");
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

}  // namespace
}  // namespace pm::test
