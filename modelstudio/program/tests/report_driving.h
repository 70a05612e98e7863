#pragma once
// Driving the report dialogs of the program as a user does: keys into the
// Tools menu's Reports submenu, clicks on buttons, the rich sample model
// opened from its file, the shots and command output the tests look at.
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
#include <QPointer>
#include <QPrintDialog>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/ui/report_print.h"
#include "samples/sample_model.h"

namespace pm::test {

inline void PressKey(QWidget* target, int key, const QString& text = {}) {
  QPointer<QWidget> to = target;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &press);
  if (!to) return;
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &release);
}

// A left click in the middle of a push button, on the box of a check box.
inline void Click(QWidget* w) {
  if (w == nullptr) {
    ADD_FAILURE() << "no such control";
    return;
  }
  const QPointF at(qobject_cast<QCheckBox*>(w) ? 6.0 : w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline QString Plain(QString text) { return text.remove('&'); }

inline QAbstractButton* ButtonOf(QDialog& d, const QString& text, int nth = 0) {
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
    if (b->isVisible() && Plain(b->text()) == text && nth-- == 0) return b;
  return nullptr;
}

// The print set-up as the user fills it: "Print to File (PDF)" and the file.
inline void ChoosePdfPrinter(QDialog& dialog, const std::string& pdf) {
  for (QComboBox* c : dialog.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i)
      if (c->itemText(i).contains("PDF")) c->setCurrentIndex(i);
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
    if (e->objectName() == "filename") e->setText(QString::fromStdString(pdf));
  dialog.accept();
}

inline std::string ShotPath(const std::string& file) {
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  return (dir != nullptr ? std::string(dir) : TempDir().string()) + "/" + file;
}

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

class ReportProgramTest : public ProgramTest {
 protected:
  ~ReportProgramTest() override {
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

  // Report Printer Setup with "Print to File (PDF)" and the file.
  bool PrintToPdf(const std::string& pdf) {
    pm::platform::ui::SetDialogDriver([pdf](QDialog& dialog) {
      if (qobject_cast<QPrintDialog*>(&dialog) == nullptr) return dialog.reject();
      ChoosePdfPrinter(dialog, pdf);
    });
    return ChooseFromTools("Reports", Qt::Key_P);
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

  // An item's text without its mnemonic and shortcut.
  static QString ItemText(const QAction* a) { return Plain(a->text()).section('\t', 0, 0); }

  // The menu bar's menu `title` opened and moved down to `item` with the
  // arrow keys; null when there is no such menu or item.
  QMenu* OpenMenuAt(const QString& title, const QString& item) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main == nullptr) return nullptr;
    for (QAction* a : main->menuBar()->actions()) {
      if (a->menu() == nullptr || Plain(a->text()) != title) continue;
      QMenu* menu = a->menu();
      menu->popup(main->mapToGlobal(QPoint(40, 20)));
      QApplication::processEvents();
      for (int i = 0; i < 40 && (!menu->activeAction() || ItemText(menu->activeAction()) != item);
           ++i)
        PressKey(menu, Qt::Key_Down);
      if (!menu->activeAction() || ItemText(menu->activeAction()) != item) return nullptr;
      return menu;
    }
    return nullptr;
  }

  // The menu's item chosen by keys: the arrow keys down to it, then Enter.
  bool ChooseFromMenu(const QString& title, const QString& item) {
    QMenu* menu = OpenMenuAt(title, item);
    if (menu == nullptr) return false;
    PressKey(menu, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }

  // The Tools menu opened, moved down to `item` with the arrow keys (and
  // into its submenu with Right), then the key of the submenu's item.
  bool ChooseFromTools(const QString& item, int key) {
    QMenu* menu = OpenMenuAt("Tools", item);
    if (menu == nullptr || !menu->activeAction()->menu()) return false;
    QMenu* sub = menu->activeAction()->menu();
    PressKey(menu, Qt::Key_Right);
    QApplication::processEvents();
    PressKey(sub, key, QString(QChar(key)).toLower());
    QApplication::processEvents();
    return true;
  }
};

}  // namespace pm::test
