// What the Qt layer installs at a window program's start: the message box,
// cursor, clipboard, help, overwrite and scroll services, the owner lookup
// of the common dialogs, the message loop, the font catalogue, printing and
// the raster text engine.
#include <memory>
#include <mutex>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/font_enum.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi_internal.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_overwrite_dialog.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_services_internal.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_scroll.h"

namespace pm::platform::ui {

void InstallQtServices() {
  InstallService(MakeQtMessageBox());
  InstallService(MakeQtCursor());
  InstallService(MakeQtClipboard());
  InstallService(std::shared_ptr<HelpService>(std::make_shared<QtHelp>()));
  InstallOverwriteConfirm(std::make_shared<QtOverwriteConfirm>());
  InstallService(std::shared_ptr<pm::platform::WindowScrollService>(
      std::make_shared<pm::platform::ui::QtWindowScroll>()));
  // Common dialogs find their Qt parent from the owner's window handle.
  SetDialogParentResolver([](HWND owner) -> QWidget* {
    CWnd* wnd = CWnd::FromHandle(owner);
    return wnd != nullptr ? wnd->GetWidget() : nullptr;
  });
  std::shared_ptr<MessageLoop> loop = MakeQtMessageLoop();
  InstallMessageLoop(loop);
  // Whatever was posted before the loop came is delivered by it.
  loop->Wake();
  InstallQtFontCatalogue();
  InstallQtPrinting();
}

void InstallQtFontCatalogue() { pm::platform::gdi::SetFontCatalogue(MakeQtFontCatalogue()); }

void InstallQtPrinting() { InstallService(std::make_shared<QtPrintingService>()); }

void InstallQtGdi() {
  static std::once_flag once;
  std::call_once(once, [] {
    pm::platform::gdi::SetRasterTextEngine(std::shared_ptr<pm::platform::gdi::TextEngine>(
        &QtText(), [](pm::platform::gdi::TextEngine*) {}));
  });
}

}  // namespace pm::platform::ui
