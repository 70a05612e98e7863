// A frame's view exchanged for another, and views made by class name.
#include <QMdiSubWindow>
#include <map>

#include "platform/qt/qt_frame.h"

namespace pm::platform::ui {
namespace {
std::map<std::string, ViewMaker>& ViewMakers() {
  static std::map<std::string, ViewMaker> makers;
  return makers;
}
}  // namespace

void RegisterViewClass(const std::string& className, ViewMaker maker) {
  if (maker) {
    ViewMakers()[className] = std::move(maker);
  } else {
    ViewMakers().erase(className);
  }
}

std::unique_ptr<CView> CreateViewOfClass(const std::string& className) {
  const auto it = ViewMakers().find(className);
  return it != ViewMakers().end() && it->second ? it->second() : nullptr;
}
}  // namespace pm::platform::ui

BOOL CMDIChildWnd::ReplaceView(std::unique_ptr<CView> view, CDocument* document) {
  auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  if (sub == nullptr || !view) return FALSE;
  if (view_) {
    // Out of the document first: losing its only view this way does not
    // close it.
    std::unique_ptr<CView> old = std::move(view_);
    if (CDocument* owner = old->GetDocument()) owner->RemoveView(old.get());
    activeView_ = nullptr;
    old->DestroyWindow();
  }
  view_ = std::move(view);
  view_->frame_ = this;
  if (document != nullptr) document->AddView(view_.get());
  auto* viewWidget = new QWidget;
  viewWidget->setFocusPolicy(Qt::StrongFocus);
  viewWidget->setAutoFillBackground(false);
  sub->setWidget(viewWidget);
  if (!view_->Attach(viewWidget)) {
    if (document != nullptr) document->RemoveView(view_.get());
    view_.reset();
    return FALSE;
  }
  activeView_ = view_.get();
  return TRUE;
}
