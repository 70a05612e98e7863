// The application object's own installers (see application_install.h).
#include "modelstudio/shell/application_install.h"

#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "procdata/geometry/drawat.h"

namespace pm::shell {
namespace {

class FrameArrowTools final : public pm::propframework::WrapperApplicationHost {
 public:
  void arrowTypeTool(BYTE typeByte) override {
    CArdel2App* app = ArdelApp();
    if (app != nullptr && app->MainFrame() != nullptr)
      app->MainFrame()->ShowArrowTypeButton(typeByte);
  }
  void setAppArrowWidth(BYTE width) override {
    if (CArdel2App* app = ArdelApp()) app->m_nArrowWidth = width;
  }
};

// The frame's context only measures text: giving it back shows nothing,
// so it does not ask the frame to repaint (which would repaint its tool
// bars and menu bar for every text a diagram measures while it paints).
class MainFrameDC final : public pm::procdata::FrameDCHost {
 public:
  HDC get() override {
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetDC() : nullptr;
  }
  void release(HDC) override {}
};

}  // namespace

void InstallRepositoryBase() {
  static ApplicationRepositoryBase base;
  if (dynamic_cast<ApplicationRepositoryBase*>(&CurrentRepositoryBaseHost()) == nullptr)
    SetRepositoryBaseHost(&base);
  static ApplicationRepositoryCommands commands;
  if (dynamic_cast<ApplicationRepositoryCommands*>(&CurrentRepositoryCommandHost()) == nullptr)
    SetRepositoryCommandHost(&commands);
}

void InstallArrowTools() {
  static FrameArrowTools arrowTools;
  pm::propframework::SetWrapperApplicationHost(&arrowTools);
}

void InstallFrameDC() {
  static MainFrameDC frameDC;
  pm::procdata::SetFrameDCHost(&frameDC);
}

}  // namespace pm::shell
