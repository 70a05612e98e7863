// The arrow report and the model consistency report as a user reaches
// them in the program wired as main() wires it, on the rich sample model:
// both written as report files and compared with files written by hand;
// Tools > Reports > Model Consistency Report previewing the findings of a
// renamed arrow and an unnamed box; the Arrow Report printed to a PDF file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "procdata/ui/report_print.h"
#include "samples/sample_model.h"

namespace pm::test {
extern const char* const kTestDataDir;
namespace {

void PressKey(QWidget* target, int key, const QString& text = {}) {
  QPointer<QWidget> to = target;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &press);
  if (!to) return;
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &release);
}

// A left click in the middle of a push button, on the box of a check box.
void Click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  const QPointF at(qobject_cast<QCheckBox*>(w) ? 6.0 : w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

QString Plain(QString text) { return text.remove('&'); }

QAbstractButton* ButtonOf(QDialog& d, const QString& text) {
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
    if (b->isVisible() && Plain(b->text()) == text) return b;
  return nullptr;
}

std::string ShotPath(const std::string& file) {
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  return (dir != nullptr ? std::string(dir) : TempDir().string()) + "/" + file;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

std::string PreviewText(QDialog& dialog) {
  for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  return {};
}

// The save dialog of a report file: the path typed in, accepted.
void SaveAs(QDialog& dialog, const std::string& file) {
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
    if (e->isVisible()) e->setText(QString::fromStdString(file));
  dialog.accept();
}

class ProgramScanReportsTest : public ProgramTest {
 protected:
  ProgramScanReportsTest() {
    // Every switch of the consistency report on, whatever an earlier run kept.
    for (const char* key : {"ConRptControls", "ConRptOutputs", "ConRptJctNameErrs", "ConsRptI3ArrNameErrs"})
      WriteDefaultSectProfileInt(key, 1);
  }
  ~ProgramScanReportsTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::procdata::ui::ClearReportPrinter();
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }

  sModel* OpenRichSample() {
    const std::string path = (TempDir() / "rich.xv1").string();
    if (!pm::samples::WriteRichSampleModel(path)) return nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    if (!pm::shell::HandleStartupArgument("-m " + path)) return nullptr;
    QApplication::processEvents();
    return gp_cm;
  }

  // Tools, down to Reports, into its submenu, then the item's key.
  bool ChooseReport(int key) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main == nullptr) return false;
    for (QAction* a : main->menuBar()->actions()) {
      if (a->menu() == nullptr || Plain(a->text()) != "Tools") continue;
      QMenu* menu = a->menu();
      menu->popup(main->mapToGlobal(QPoint(40, 20)));
      QApplication::processEvents();
      for (int i = 0; i < 40 && (!menu->activeAction() || Plain(menu->activeAction()->text()) != "Reports");
           ++i)
        PressKey(menu, Qt::Key_Down);
      if (!menu->activeAction() || !menu->activeAction()->menu()) return false;
      QMenu* sub = menu->activeAction()->menu();
      PressKey(menu, Qt::Key_Right);
      QApplication::processEvents();
      PressKey(sub, key, QString(QChar(key)).toLower());
      QApplication::processEvents();
      return true;
    }
    return false;
  }

  static std::string Expected(const char* name) {
    return ReadFile(std::filesystem::path(kTestDataDir) / name);
  }
};

TEST_F(ProgramScanReportsTest, RichSampleReportFilesMatchTheHandWrittenOnes) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  const std::string consistency = (TempDir() / "consistency.xvc").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Model Consistency Report") {
      Click(ButtonOf(dialog, "Report..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    SaveAs(dialog, consistency);
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_C));
  EXPECT_EQ(ReadFile(consistency), Expected("rich-consistency.xvc"));

  const std::string arrows = (TempDir() / "arrows.xvr").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Arrow Report") {
      // Arrow Name is ticked at the first opening.
      for (const char* name : {"Source", "Source Type", "Destination Name", "Destination Type",
                               "Branch Into", "Joined From"})
        Click(ButtonOf(dialog, name));
      Click(ButtonOf(dialog, "Report..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    SaveAs(dialog, arrows);
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_W));
  EXPECT_EQ(ReadFile(arrows), Expected("rich-arrows.xvr"));
}

TEST_F(ProgramScanReportsTest, ConsistencyPreviewAndArrowReportPrintedToAPdfFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // One arrow renamed to empty, one box of A0 unnamed.
  int picked = -1, pick = -1;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].name && std::string(m->icoms[i].name) == "Picked goods") picked = i;
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].name && std::string(m->acts[i].name) == "Pick goods") pick = i;
  ASSERT_GE(picked, 0);
  ASSERT_GE(pick, 0);
  m->icoms[picked].name[0] = '\0';
  m->acts[pick].name[0] = '\0';

  std::string preview;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Consistency Report Preview") {
      preview = PreviewText(dialog);
      dialog.grab().save(QString::fromStdString(ShotPath("consistency-preview.png")));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (dialog.windowTitle() != "Model Consistency Report") return dialog.reject();
    dialog.grab().save(QString::fromStdString(ShotPath("consistency-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_C));
  EXPECT_NE(preview.find("Diagram A0:  Fulfil orders"), std::string::npos) << preview;
  EXPECT_NE(preview.find("    has 1 unnamed activity"), std::string::npos) << preview;
  EXPECT_NE(preview.find("    has 1 unnamed arrow"), std::string::npos) << preview;

  // The report printer: a PDF file.
  const std::string pdf = (TempDir() / "arrows.pdf").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (qobject_cast<QPrintDialog*>(&dialog) == nullptr) return dialog.reject();
    for (QComboBox* c : dialog.findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).contains("PDF")) c->setCurrentIndex(i);
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
      if (e->objectName() == "filename") e->setText(QString::fromStdString(pdf));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_P));
  (*boxes_)->Answer(IDYES);  // "Report is ... bytes ... Continue?"
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() != "Arrow Report") return dialog.reject();
    for (const char* name : {"Source", "Destination Name"}) Click(ButtonOf(dialog, name));
    dialog.grab().save(QString::fromStdString(ShotPath("arrow-report-dialog.png")));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_W));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  // The renamed arrow is listed by its number.
  EXPECT_NE(text.find("Arrow Name: Unnamed Arrow / " + std::to_string(picked)), std::string::npos)
      << text;
  EXPECT_NE(text.find("Arrow Name: Stock level\nArrow Source: Find stock\nArrow Dest.: Reserve stock"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Arrow Source: { Border }"), std::string::npos) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("arrow-report-page") + "'");
}

}  // namespace
}  // namespace pm::test
