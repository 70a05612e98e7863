#pragma once
// Driving the report dialogs of the program as a user does: keys into the
// Tools menu's Reports submenu, buttons found by their text, the print
// set-up's PDF file, and command output the tests look at.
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

#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/ui/report_print.h"
#include "samples/sample_model.h"

namespace pm::test {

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

class ReportProgramTest : public UserProgramTest {
 protected:
  ~ReportProgramTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::procdata::ui::ClearReportPrinter();
  }

  // Report Printer Setup with "Print to File (PDF)" and the file.
  bool PrintToPdf(const std::string& pdf) {
    pm::platform::ui::SetDialogDriver([pdf](QDialog& dialog) {
      if (qobject_cast<QPrintDialog*>(&dialog) == nullptr) return dialog.reject();
      ChoosePdfPrinter(dialog, pdf);
    });
    return ChooseFromTools("Reports", Qt::Key_P);
  }

  sModel* OpenRichSample() { return OpenSampleFile("rich.xv1", true); }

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
