// The report dialogs as a user works them in the program wired as main()
// wires it, on the rich sample model: the Diagram Object Report's rows for
// every ordering and set of object kinds, run in any order of the radios; a
// standard report named by typing, made and chosen again; the report text
// font's list of fixed faces and a size typed into its box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/started_program.h"
#include "procdata/core/model.h"
#include "procdata/ui/report_print.h"

namespace pm::test {
namespace {

std::string PreviewOf(QDialog& dialog) {
  for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  return {};
}

// The lines of a preview, sorted: the rows whatever their order.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "\r") lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A check box set to `on` by a click when it is not so already.
void SetBox(QDialog& dialog, const QString& text, bool on) {
  auto* box = qobject_cast<QCheckBox*>(ButtonOf(dialog, text));
  ASSERT_NE(box, nullptr) << text.toStdString();
  if (box->isChecked() != on) Click(box);
  EXPECT_EQ(box->isChecked(), on) << text.toStdString();
}

using ProgramReportDialogsTest = ReportProgramTest;

// The same options give the same rows, whichever ordering was run before;
// each kind of object is listed by its own box of "Report on:".
TEST_F(ProgramReportDialogsTest, ObjectReportRowsDependOnlyOnItsOptions) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  struct Kinds {
    bool externals;
    const char* what;
  };
  for (const Kinds kinds : {Kinds{false, "referents and junctions"},
                            Kinds{true, "referents, junctions and externals"}}) {
    SCOPED_TRACE(kinds.what);
    // Each ordering's preview, the orderings run in this order.
    const std::vector<QString> orders = {"Hierarchical", "Alphabetical", "Breadth First",
                                         "Alphabetical", "Hierarchical"};
    std::vector<std::string> previews;
    bool preview = false;
    (*boxes_)->Answer(IDYES);
    pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
      if (dialog.windowTitle() == "Diagram Object Report Preview") {
        previews.push_back(PreviewOf(dialog));
        preview = true;
        Click(ButtonOf(dialog, "Close"));
        return;
      }
      if (dialog.windowTitle() != "Diagram Object Report") return dialog.reject();
      SetBox(dialog, "Activities", true);
      SetBox(dialog, "Data Stores", false);
      SetBox(dialog, "Externals", kinds.externals);
      SetBox(dialog, "Referents", true);
      SetBox(dialog, "Junctions", true);
      for (const QString& order : orders) {
        QAbstractButton* radio = nullptr;
        for (QRadioButton* r : dialog.findChildren<QRadioButton*>())
          if (r->isVisible() && Plain(r->text()) == order && radio == nullptr) radio = r;
        ASSERT_NE(radio, nullptr) << order.toStdString();
        Click(radio);
        ASSERT_TRUE(radio->isChecked()) << order.toStdString();
        preview = false;
        (*boxes_)->Answer(IDYES);
        Click(ButtonOf(dialog, "Preview..."));
        EXPECT_TRUE(preview) << order.toStdString();
      }
      Click(ButtonOf(dialog, "Close"));
    });
    ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_O));
    ASSERT_EQ(previews.size(), orders.size());
    for (size_t i = 0; i < previews.size(); ++i) {
      SCOPED_TRACE(orders[i].toStdString() + " run " + std::to_string(i + 1));
      EXPECT_NE(previews[i].find("Name: Order"), std::string::npos) << previews[i];
      EXPECT_NE(previews[i].find("Name: Pass or fail"), std::string::npos) << previews[i];
      EXPECT_NE(previews[i].find("Name: Check order"), std::string::npos) << previews[i];
      EXPECT_EQ(previews[i].find("Name: Warehouse") != std::string::npos, kinds.externals)
          << previews[i];
      EXPECT_EQ(SortedLines(previews[i]), SortedLines(previews[0])) << previews[i];
    }
    // The same ordering gives the same report, row for row.
    EXPECT_EQ(previews[1], previews[3]);
    EXPECT_EQ(previews[0], previews[4]);
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The name typed into "Standard Reports:" key by key.
void TypeName(QComboBox& combo, const QString& name) {
  QWidget* target = combo.lineEdit() != nullptr ? static_cast<QWidget*>(combo.lineEdit())
                                                : static_cast<QWidget*>(&combo);
  target->setFocus();
  for (const QChar ch : name) PressKey(target, ch.unicode(), QString(ch));
}

// The list of the box opened with Alt+Down, moved to the item by the arrow
// keys and the item taken with Return.
void ChooseItem(QComboBox& combo, int item) {
  combo.setFocus();
  PressKey(&combo, Qt::Key_Down, {}, Qt::AltModifier);
  QApplication::processEvents();
  QAbstractItemView* view = combo.view();
  ASSERT_TRUE(view->isVisible()) << "the list did not open";
  for (int i = 0; i < combo.count() && view->currentIndex().row() != item; ++i)
    PressKey(view, view->currentIndex().row() < item ? Qt::Key_Down : Qt::Key_Up);
  PressKey(view, Qt::Key_Return);
  QApplication::processEvents();
}

QComboBox* StandardReports(QDialog& dialog) {
  for (QComboBox* c : dialog.findChildren<QComboBox*>())
    if (c->isVisible() && c->geometry().top() < dialog.height() / 3) return c;
  return nullptr;
}

using ProgramStandardReportsTest = ReportProgramTest;

// A standard report named by typing, made with New, then chosen by name in
// the next run of the dialog, gives its own columns back.
TEST_F(ProgramStandardReportsTest, AStandardReportIsMadeByItsTypedNameAndRunAgain) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  const QString name = "Names and definitions";
  bool made = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() != "Diagram Object Report") return dialog.reject();
    QComboBox* combo = StandardReports(dialog);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    SetBox(dialog, "Definition", true);
    TypeName(*combo, name);
    EXPECT_EQ(combo->currentText(), name);
    Click(ButtonOf(dialog, "New"));
    made = combo->findText(name) >= 0;
    dialog.grab().save(QString::fromStdString(ShotPath("standard-report-made.png")));
    Click(ButtonOf(dialog, "Close"));
  });
  const size_t before = (*boxes_)->Calls().size();
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_O));
  EXPECT_TRUE(made);
  for (size_t i = before; i < (*boxes_)->Calls().size(); ++i)
    ADD_FAILURE() << "message: " << (*boxes_)->Calls()[i].text;

  std::string preview;
  (*boxes_)->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Diagram Object Report Preview") {
      preview = PreviewOf(dialog);
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (dialog.windowTitle() != "Diagram Object Report") return dialog.reject();
    QComboBox* combo = StandardReports(dialog);
    ASSERT_NE(combo, nullptr);
    SetBox(dialog, "Definition", false);
    // Chosen from the list by keys, as a user picks it.
    const int at = combo->findText(name);
    ASSERT_GE(at, 0) << "the standard report is not listed again";
    ChooseItem(*combo, at);
    ASSERT_EQ(combo->currentIndex(), at);
    auto* definition = qobject_cast<QCheckBox*>(ButtonOf(dialog, "Definition"));
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->isChecked());
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_O));
  EXPECT_NE(preview.find("Activity Definition: "), std::string::npos) << preview;
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

using ProgramReportFontTest = ReportProgramTest;

// Tools > Reports > Report Text Font with a report printer: the fixed
// fonts installed are listed, a size is typed into the size box, and the
// model's report font takes the face and the size.
TEST_F(ProgramReportFontTest, TheReportFontListsFixedFacesAndTakesATypedSize) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  pm::procdata::ui::SetReportPrinter("", "", (TempDir() / "font.pdf").string(), nullptr);
  QStringList faces;
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() != "Report Font") return dialog.reject();
    shown = true;
    std::vector<QComboBox*> boxes;
    // The font, style and size boxes of the top row, left to right.
    for (QComboBox* c : dialog.findChildren<QComboBox*>())
      if (c->isVisible() && c->geometry().top() < dialog.height() / 4) boxes.push_back(c);
    std::sort(boxes.begin(), boxes.end(), [](QComboBox* a, QComboBox* b) {
      return a->geometry().left() < b->geometry().left();
    });
    ASSERT_EQ(boxes.size(), 3u);
    QComboBox* face = boxes[0];
    QComboBox* size = boxes[2];
    for (int i = 0; i < face->count(); ++i) faces << face->itemText(i);
    EXPECT_FALSE(face->isEditable());
    ASSERT_TRUE(size->isEditable()) << "the size box takes no typing";
    const int mono = face->findText("DejaVu Sans Mono");
    ASSERT_GE(mono, 0) << faces.join(", ").toStdString();
    ChooseItem(*face, mono);
    size->lineEdit()->selectAll();
    TypeName(*size, "13");
    EXPECT_EQ(size->currentText(), "13");
    dialog.grab().save(QString::fromStdString(ShotPath("report-text-font.png")));
    Click(ButtonOf(dialog, "OK"));
  });
  QMenu* menu = OpenMenuAt("Tools", "Reports");
  ASSERT_NE(menu, nullptr);
  QMenu* sub = menu->activeAction()->menu();
  ASSERT_NE(sub, nullptr);
  PressKey(menu, Qt::Key_Right);
  QApplication::processEvents();
  PressKey(sub, Qt::Key_T, "t");
  QApplication::processEvents();
  ASSERT_TRUE(shown);
  // Only faces of one width: the proportional faces installed are left out.
  EXPECT_FALSE(faces.contains("DejaVu Sans")) << faces.join(", ").toStdString();
  ASSERT_GE(m->rpt_fnt, 0);
  ASSERT_LT(m->rpt_fnt, m->fontslots);
  EXPECT_STREQ(m->fonts[m->rpt_fnt].logfont.lfFaceName, "DejaVu Sans Mono");
  EXPECT_EQ(m->fonts[m->rpt_fnt].ptsize, 130);
}

}  // namespace
}  // namespace pm::test
