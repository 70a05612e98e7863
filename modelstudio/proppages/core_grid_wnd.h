#pragma once
// A grid window that owns its grid core: the core is handed over before
// the window is made (SubclassDlgItem), made with the window, and shown by
// the window's grid view.
#include <QPointer>
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"

namespace pm::proppages {

// Keeps the core; as the window's first base it goes after the window's
// widget, which uses the core until it goes.
template <class Core>
struct GridCoreHolder {
  std::unique_ptr<Core> m_pCore;
};

template <class Core>
class CoreGridWnd : private GridCoreHolder<Core>, public CControlWnd {
 public:
  void SetCore(std::unique_ptr<Core> core) { this->m_pCore = std::move(core); }
  Core* GetCore() const { return this->m_pCore.get(); }
  pm::platform::ui::GridView* View() const { return m_pView.data(); }
  // The client width in pixels; 0 before the window exists.
  int ClientWidth() const {
    if (!GetSafeHwnd()) return 0;
    RECT r{};
    GetClientRect(&r);
    return static_cast<int>(r.right - r.left);
  }

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override {
    if (!this->m_pCore) return CControlWnd::MakeWidget(text, parent);
    m_pView = new pm::platform::ui::GridView(*this->m_pCore, parent);
    return m_pView;
  }

 private:
  QPointer<pm::platform::ui::GridView> m_pView;
};

}  // namespace pm::proppages
