// The file upgrade program as its main() starts it, for the tests that run
// it as a child process with a command line: every message box appends its
// text (in UTF-8, as the box shows it) to the file PM_UPGRADE_MESSAGES and
// takes its default button, the main dialog and the paragraph question are
// answered OK (each dialog's title is appended to the file
// PM_UPGRADE_DIALOGS), each Save As
// dialog saves under the offered name in the folder PM_UPGRADE_SAVE_DIR,
// and an Open dialog is cancelled.
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "tools/fileupgrade/program/fileupgrade_app.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class FileMessageBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    if (FILE* f = std::fopen(Environment("PM_UPGRADE_MESSAGES").c_str(), "ab")) {
      std::fprintf(f, "%s\n--\n", pm::platform::ShownText(call).c_str());
      std::fclose(f);
    }
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
};

void Answer(QDialog& q) {
  // Every dialog shown is listed, by its title, in PM_UPGRADE_DIALOGS.
  if (FILE* f = std::fopen(Environment("PM_UPGRADE_DIALOGS").c_str(), "ab")) {
    std::fprintf(f, "%s\n", q.windowTitle().toStdString().c_str());
    std::fclose(f);
  }
  if (auto* f = qobject_cast<QFileDialog*>(&q)) {
    if (f->acceptMode() != QFileDialog::AcceptSave) {
      q.reject();
      return;
    }
    const QStringList offered = f->selectedFiles();
    const std::string name =
        offered.isEmpty()
            ? std::string("unnamed.xv1")
            : std::filesystem::path(offered.front().toStdString()).filename().string();
    f->selectFile(QString::fromStdString(Environment("PM_UPGRADE_SAVE_DIR") + "/" + name));
    q.accept();
    return;
  }
  auto* d = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
  CWnd* ok = d ? d->GetDlgItem(IDOK) : nullptr;
  if (auto* button = ok ? qobject_cast<QAbstractButton*>(ok->GetWidget()) : nullptr) {
    button->click();
    return;
  }
  q.reject();
}

}  // namespace

int main(int argc, char** argv) {
  CFileUpgradeApp app;
  if (!app.InitApplication(argc, argv)) return -1;
  pm::platform::ScopedService<FileMessageBox> boxes;
  pm::platform::ui::SetDialogDriver(&Answer);
  const BOOL started = app.InitInstance();
  const int status = app.ExitInstance();
  pm::platform::ui::SetDialogDriver(nullptr);
  return started ? status : 1;
}
