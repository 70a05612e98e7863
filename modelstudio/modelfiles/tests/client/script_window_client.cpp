// A script host with windows: a Qt application on the display it is given,
// with the Qt message box and the other window services installed, as a
// program with a user interface has them. It drives the automation server
// by program id and member names as the model client does, so that a
// message box the server opened would be a real top-level window of this
// process. Modes:
//   script_window_client box        shows a message box of its own (the
//       test's check that such a window is seen);
//   script_window_client unopenable <missing file> <damaged file>  adds a
//       unit for each, which must be refused with an error;
//   any mode of the model client (guarded <model file>: the refused calls).
// The exit status names the first step that failed (0: all passed; 70: a
// top-level widget of this process was left shown).
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"

int RunModelClient(int argc, char** argv);

namespace {

using pm::com::Variant;

// Units.Add of a file the model library cannot read: refused with an
// error, never answered by a box.
int Unopenable(const std::vector<std::string>& paths) {
  if (FAILED(CoInitialize(nullptr))) return 2;
  int status = 0;
  {
    pm::com::ComPtr<IDispatch> app;
    if (FAILED(pm::com::CreateInstanceByProgId("Quorba.Ulmec", CLSCTX_INPROC_SERVER, IID_IDispatch,
                                               app.put_void())) ||
        !app)
      status = 3;
    Variant units;
    if (status == 0 && (FAILED(pm::com::InvokeByName(app.get(), "PersistenceUnits",
                                                     DISPATCH_METHOD | DISPATCH_PROPERTYGET, {},
                                                     &units, nullptr)) ||
                        units.vt != VT_DISPATCH))
      status = 10;
    for (std::size_t i = 0; status == 0 && i < paths.size(); ++i) {
      Variant unit;
      const HRESULT hr =
          pm::com::InvokeByName(units.pdispVal, "Add", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                {Variant(std::string_view("tevro://" + paths[i]))}, &unit, nullptr);
      IErrorInfo* error = nullptr;
      const bool told = GetErrorInfo(0, &error) == S_OK && error;
      if (error) error->Release();
      if (SUCCEEDED(hr) || !told) status = 11 + static_cast<int>(i);
    }
  }
  CoUninitialize();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  pm::platform::ui::InstallQtServices();
  const std::string mode = argc > 1 ? argv[1] : "";
  int status = 0;
  if (mode == "box") {
    ::AfxMessageBox("A message box of the script's process", MB_OK);
  } else if (mode == "unopenable" && argc == 4) {
    status = Unopenable({argv[2], argv[3]});
  } else {
    status = RunModelClient(argc, argv);
  }
  if (status == 0)
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible()) status = 70;
  return status;
}
