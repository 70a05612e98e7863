// The report dialogs as a user works them in the program wired as main()
// wires it, on the rich sample model: the Diagram Object Report's rows for
// every ordering and set of object kinds, run in any order of the radios.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/started_program.h"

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
