#include "modelstudio/shell/file_commands_ui.h"

#include <string>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/core/startup_choice.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/startup_dialog.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

using namespace pm::uiresources;

namespace {

constexpr CommandId kPointerTool = kCmdPointerTool;
constexpr CommandId kFileOpen = kCmdFileOpen;
constexpr CommandId kRepositoryOpen = kCmdQuillonOpen;
constexpr CommandId kConnection = kCmdQuillonConnection;
constexpr CommandId kNewModelProperties = kCmdModelNewModelProperties;

pm::shell::NoFileOpenWindows g_noOpenWindows;
pm::shell::FileOpenHost* g_openHost = &g_noOpenWindows;

CMainFrame* Frame() {
  CArdel2App* app = ArdelApp();
  return app ? app->MainFrame() : nullptr;
}

// Runs a file dialog of the resource library's texts under its help context.
INT_PTR RunWithHelp(CXVBaseFileDialog& dialog, pm::platform::HelpId helpId) {
  g_helpid = helpId;
  ++g_inadialog;
  const INT_PTR result = dialog.DoModal();
  g_helpid = kHelpNone;
  if (g_inadialog > 0) --g_inadialog;
  return result;
}

void AfterApiRequest() {
  if (CMainFrame* frame = Frame()) {
    frame->PostMessage(WM_COMMAND, NumberOf(kPointerTool), 0);
    frame->RecalcLayout();
  }
}

}  // namespace

int open_model_dialog() {
  const std::string filter = LoadMsgStr(pm::shell::kModelFileFilter);
  CXVBaseFileDialog dialog(TRUE, TRUE, "XV1", nullptr,
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter.c_str(),
                           nullptr);
  dialog.m_ofn.initialDir = pm::shell::ModelFolderSetting();
  dialog.m_ofn.filterIndex = 1;
  if (RunWithHelp(dialog, kHelpFileOpen) != IDOK) return 1;
  return pm::shell::OpenChosenModelFile(dialog.GetPathName());
}

int save_model_as_dialog(sModel* model, int /*option*/) {
  if (!model) return 0;
  const pm::shell::SaveAsStart start = pm::shell::SaveAsStartFor(model);
  const std::string filter = LoadMsgStr(pm::shell::kModelFileFilter);
  static const char* const kExtensions[3] = {"XV1", "IDL", "XML"};
  CXVFileSaveDialog dialog(
      "XV1", start.name.empty() ? nullptr : start.name.c_str(),
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST, filter.c_str(),
      kExtensions, 3, pm::uiresources::kStrCannotSaveFileMustXV1, nullptr);
  dialog.m_ofn.initialDir = start.folder;
  dialog.m_ofn.filterIndex = 1;
  if (RunWithHelp(dialog, kHelpSaveAs) != IDOK) return 0;
  return pm::shell::SaveModelAsChosen(model, dialog.GetPathName());
}

HWND CMainFrame::CreateNewModel(const char* name) {
  // The name may be gs_newdiagname itself, which the creation reuses.
  const std::string copy = name ? name : "";
  return pm::shell::OpenNewModel(copy.c_str()).window;
}

namespace pm::shell {

void SetFileOpenHost(FileOpenHost* host) { g_openHost = host ? host : &g_noOpenWindows; }
FileOpenHost& CurrentFileOpenHost() { return *g_openHost; }
void ResetFileCommandsUi() { g_openHost = &g_noOpenWindows; }

void OnFileNew(CMainFrame* frame) {
  if (!frame) return;
  CStartupDialog dialog(nullptr);
  g_helpid = kHelpStartup;
  INT_PTR answer = 0;
  {
    pm::platform::ScopedResourceHandle resources(_rcInst);
    answer = dialog.DoModal();
  }
  g_helpid = kHelpNone;
  if (answer != IDOK) return;
  switch (dialog.m_nResult) {
    case kStartupResultOpenFile:
    case kStartupResultInvalid:
      frame->PostMessage(WM_COMMAND, NumberOf(kFileOpen), 0);
      return;
    case kStartupResultOpenStored:
      if (!frame->m_bConnected) frame->SendMessage(WM_COMMAND, NumberOf(kConnection), 0);
      if (frame->m_bConnected) frame->PostMessage(WM_COMMAND, NumberOf(kRepositoryOpen), 0);
      return;
    default:
      break;
  }
  frame->SendMessage(WM_COMMAND, NumberOf(kNewModelProperties), 0);
  g_extype = static_cast<BYTE>(dialog.m_nResult);
  if (frame->CreateNewModel(dialog.m_strName.c_str()) == nullptr) return;
  // The new context box is named where the tree shows its item.
  if (CDockExplorer* explorer = MainDockExplorer()) explorer->BeginContextBoxName(gp_cm);
}

void OnFileOpen(pm::uiresources::CommandId) {
  CMainFrame* frame = Frame();
  g_parentid = 0;
  g_parentdiagid = 0;
  g_cutpaste = -1;
  const int opened = open_model_dialog();
  if (!frame) return;
  if (!opened) {
    frame->PostMessage(WM_COMMAND, NumberOf(kPointerTool), 0);
  } else if (gp_modelhead) {
    if (CMDIChildWnd* child = frame->MDIGetActive()) {
      g_openHost->activateChild(child);
      g_seltyp = -1;
      child->InvalidateRect(nullptr, TRUE);
    }
  }
  if (gp_cww) {
    const sModel* model = gp_cww->model;
    int meth = 0;
    if (model && model->dgrs && gp_cww->dgrid >= 0 && gp_cww->dgrid < model->dgrslots)
      meth = model->dgrs[gp_cww->dgrid].meth;
    frame->UpdateToolbars(meth);
    if (model && model->filename && model->filename[0]) {
      if (CArdel2App* app = ArdelApp()) app->AddToRecentFileList(model->filename);
    }
  }
  frame->RecalcLayout();
}

void OnModelApiOpen(pm::uiresources::CommandId) {
  const std::string path = gs_newdiagname ? gs_newdiagname : "";
  const int opened = path.empty() ? 0 : open_model_file(path.c_str());
  AfterApiRequest();
  // The API takes the current model as the one it asked for only on a
  // non-zero answer; after a failed open that would be another model.
  SetFrameCommandAnswer(opened ? TRUE : FALSE);
}

void OnModelApiCreate(pm::uiresources::CommandId) {
  // The API frees its name text after the call: it is kept out of the way
  // of the creation, which uses gs_newdiagname for the context diagram,
  // and handed back unchanged.
  char* apiName = gs_newdiagname;
  gs_newdiagname = nullptr;
  const std::string name = apiName ? apiName : "";
  if (CMainFrame* frame = Frame())
    frame->CreateNewModel(name.c_str());
  else
    CreateNewModel(name.c_str());
  farzfree(gs_newdiagname);
  gs_newdiagname = apiName;
  AfterApiRequest();
}

BOOL OpenRecentFileCommand(CArdel2App& app, CommandId id) {
  std::string path;
  if (app.m_pRecentFileList && id >= kCmdRecentFileFirst)
    path = (*app.m_pRecentFileList)[static_cast<int>(OffsetIn(kCmdRecentFileFirst, id))];
  CMainFrame* frame = app.MainFrame();
  if (!path.empty()) {
    if (OpenRecentModelFile(path) && frame)
      frame->PostMessage(WM_COMMAND, NumberOf(kPointerTool), 0);
    app.AddToRecentFileList(path.c_str());
  }
  if (frame) frame->RecalcLayout();
  return TRUE;
}

int FrameFileDialogs::saveAsDialog(sModel* model) { return save_model_as_dialog(model, 0); }

void FrameFileDialogs::addRecentFile(const char* path) {
  if (CArdel2App* app = ArdelApp()) app->AddToRecentFileList(path);
}

void FrameNewModel::frameAfterNewModel() {
  if (CMainFrame* frame = Frame()) {
    frame->SendMessage(WM_COMMAND, NumberOf(kPointerTool), 0);
    frame->RecalcLayout();
  }
}

}  // namespace pm::shell
