// Template dialogs run by a dialog procedure: a CDialog whose messages go
// to the procedure first, so the template loader, the controls, modality,
// the dialog driver and the message-filter hooks are the CDialog's own.
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/winerror.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_dlgproc.h"

namespace {

class ProcDialog : public CDialog {
 public:
  ProcDialog(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
      : proc_(proc), param_(param) {
    module_ = module;
    if (IS_INTRESOURCE(name)) {
      templateId_ = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    } else {
      templateName_ = name;
    }
    parent_ = CWnd::FromHandle(parent);
  }

  // Modeless: made and initialised as Create does, by name or by number.
  BOOL CreateModeless() { return Create(templateId_, parent_); }

  BOOL OnInitDialog() override {
    HWND focus = nullptr;
    for (CControlWnd* c : Controls()) {
      if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled()) {
        focus = c->m_hWnd;
        break;
      }
    }
    const HWND self = m_hWnd;
    ++depth_;
    const INT_PTR answer = proc_(self, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param_);
    --depth_;
    // FALSE: the procedure placed the focus itself.
    return answer != 0 && ::IsWindow(self) ? TRUE : FALSE;
  }

  // A procedure that destroys its dialog while handling a message (a
  // button's click) does so inside the toolkit's code for that widget: the
  // handle goes at once, the widgets when the toolkit is done.
  BOOL DestroyWindow() override {
    return depth_ > 0 ? DestroyWindowLater() : CDialog::DestroyWindow();
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // WM_CREATE belongs to the window; the procedure starts with WM_INITDIALOG.
    if (message != WM_CREATE) {
      const HWND self = m_hWnd;
      ++depth_;
      const INT_PTR answer = proc_(self, message, wParam, lParam);
      --depth_;
      if (answer != 0) return answer;
      // The procedure destroyed the dialog: this object may be waiting to go.
      if (!::IsWindow(self)) return 0;
    }
    // Commands the procedure leaves are nobody's: no OnOK, no OnCancel.
    if (message == WM_COMMAND) return 0;
    return CDialog::WindowProc(message, wParam, lParam);
  }

  void PostNcDestroy() override;

 private:
  DLGPROC proc_;
  LPARAM param_;
  int depth_ = 0;  // messages of the procedure under way
};

// The modeless dialogs while they live, and those whose window went and
// which are freed once the toolkit is out of the event that destroyed them.
std::map<const ProcDialog*, std::unique_ptr<ProcDialog>>& Modeless() {
  static std::map<const ProcDialog*, std::unique_ptr<ProcDialog>> dialogs;
  return dialogs;
}
std::vector<std::unique_ptr<ProcDialog>>& Gone() {
  static std::vector<std::unique_ptr<ProcDialog>> gone;
  return gone;
}

void ProcDialog::PostNcDestroy() {
  auto& live = Modeless();
  const auto it = live.find(this);
  if (it == live.end()) return;  // a modal one lives on the caller's stack
  Gone().push_back(std::move(it->second));
  live.erase(it);
  QTimer::singleShot(0, [] { Gone().clear(); });
}

}  // namespace

INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
  if (proc == nullptr || templateName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  ProcDialog dialog(module, templateName, parent, proc, param);
  return dialog.DoModal();
}

namespace pm::platform::ui {
std::unique_ptr<CDialog> MakeProcDialog(HINSTANCE module, UINT templateId, CWnd* parent,
                                        DLGPROC proc) {
  if (proc == nullptr) return nullptr;
  return std::make_unique<ProcDialog>(module, MAKEINTRESOURCE(templateId),
                                      parent ? parent->GetSafeHwnd() : nullptr, proc, 0);
}
}  // namespace pm::platform::ui

INT_PTR DialogBox(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParam(module, templateName, parent, proc, 0);
}

HWND CreateDialogParam(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
  if (proc == nullptr || templateName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dialog = std::make_unique<ProcDialog>(module, templateName, parent, proc, param);
  ProcDialog* raw = dialog.get();
  Modeless()[raw] = std::move(dialog);
  if (!raw->CreateModeless()) {
    Modeless().erase(raw);
    return nullptr;
  }
  // WM_INITDIALOG may already have destroyed it.
  return Modeless().count(raw) != 0 ? raw->m_hWnd : nullptr;
}

HWND CreateDialog(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(module, templateName, parent, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto* wnd = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog));
  if (wnd == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  wnd->EndDialog(static_cast<int>(result));
  return TRUE;
}

void pm::platform::ui::ResetProcDialogs() {
  // Destroying moves each into the freed list.
  std::vector<HWND> open;
  for (const auto& [raw, dialog] : Modeless()) open.push_back(dialog->m_hWnd);
  for (HWND h : open) ::DestroyWindow(h);
  Modeless().clear();
  Gone().clear();
}
