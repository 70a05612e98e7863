#include "modelstudio/shell/commands.h"

#include <algorithm>
#include <map>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"

namespace pm::shell {
namespace {
using N = CommandNeeds;
using U = CommandUpdate;

std::map<UINT, FrameCommandHandler>& Handlers() {
  static std::map<UINT, FrameCommandHandler> handlers;
  return handlers;
}
std::map<UINT, FrameUpdateHandler>& UpdateHandlers() {
  static std::map<UINT, FrameUpdateHandler> handlers;
  return handlers;
}
DrawingQueries g_drawing;
BOOL g_answer = TRUE;

const sModel* WindowModel() { return g_cww != nullptr ? g_cww->model : nullptr; }
}  // namespace

const std::vector<FrameCommand>& FrameCommands() {
  static const std::vector<FrameCommand> table{
      // File
      {25201, 25201, N::Nothing, U::None, 0, true},
      {25202, 25202, N::WindowModel, U::None, 0, true},
      {25203, 25203, N::WindowModel, U::WithWindow, 0, true},
      {25204, 25204, N::WindowModel, U::None, 0, true},
      {25205, 25205, N::Nothing, U::None, 0, true},
      {25207, 25207, N::Nothing, U::None, 0, true},
      {25210, 25210, N::Window, U::Export352, 0, true},
      {25211, 25211, N::Window, U::None, 13000, true},
      {25212, 25212, N::Window, U::WindowArrows, 13001, true},
      {25213, 25213, N::Child, U::None, 452, true},
      {25214, 25214, N::Window, U::WindowEntities, 0, true},
      {25215, 25215, N::Window, U::None, 0, true},
      {25217, 25217, N::Window, U::None, 13004, true},
      {25218, 25218, N::Window, U::None, 13005, true},
      {25219, 25219, N::Child, U::None, 454, true},
      {25220, 25220, N::Child, U::None, 453, true},
      {25221, 25221, N::Window, U::WindowEntities, 0, true},
      {25223, 25223, N::Window, U::None, 0, true},
      {25224, 25224, N::Window, U::None, 0, true},
      {25226, 25227, N::Nothing, U::None, 0, true},
      {25228, 25228, N::Window, U::None, 0, true},
      {27000, 27001, N::Nothing, U::None, 0, true},
      // Edit: the diagram window handles these three; the frame's update rules.
      {25286, 25286, N::Nothing, U::CutDelete, 0, false},
      {25287, 25287, N::Nothing, U::Paste, 0, false},
      {25291, 25291, N::Nothing, U::MoveRename, 0, false},
      {25288, 25288, N::Child, U::None, 387, true},
      {25289, 25290, N::Child, U::None, 465, true},
      {25330, 25330, N::Child, U::None, 465, true},
      {25912, 25912, N::Child, U::None, 465, true},
      // Dictionary
      {25260, 25270, N::Model, U::None, 0, true},
      {25292, 25292, N::Model, U::None, 0, true},
      {25294, 25294, N::Model, U::None, 0, true},
      {25293, 25293, N::Nothing, U::None, 0, true},
      {25295, 25295, N::Nothing, U::None, 0, true},
      // Model
      {25275, 25275, N::Window, U::None, 0, true},
      {25277, 25277, N::Child, U::None, 383, true},
      {25378, 25378, N::Nothing, U::None, 0, true},
      // Tools
      {25780, 25790, N::Window, U::None, 0, true},
      {25360, 25366, N::Window, U::None, 0, true},
      {25367, 25367, N::Nothing, U::None, 25367, true},
      {25370, 25370, N::Nothing, U::None, 382, true},
      {25376, 25376, N::WindowModel, U::WithWindow, 392, true},
      {25377, 25377, N::Nothing, U::None, 393, true},
      {25379, 25379, N::Window, U::None, 568, true},
      // Repository, add-ins, default fonts and arrow types, diagram
      // navigation: the handlers check what they need themselves.
      {25240, 25253, N::Nothing, U::None, 0, true},
      {25800, 25899, N::Nothing, U::None, 0, true},
      {25422, 25432, N::Nothing, U::None, 0, true},
      {25368, 25368, N::Nothing, U::None, 0, true},
      {25933, 25937, N::Nothing, U::None, 0, true},
      {25911, 25911, N::Nothing, U::None, 0, true},
      {25913, 25914, N::Nothing, U::None, 0, true},
      {25341, 25341, N::Nothing, U::None, 0, true},
      {25344, 25344, N::Nothing, U::None, 0, true},
      {25371, 25371, N::Nothing, U::AutoSave, 455, true},
  };
  return table;
}

const FrameCommand* FindFrameCommand(UINT id) {
  const std::vector<FrameCommand>& table = FrameCommands();
  auto it = std::find_if(table.begin(), table.end(),
                         [id](const FrameCommand& c) { return id >= c.first && id <= c.last; });
  return it == table.end() ? nullptr : &*it;
}

bool CommandPreconditionHolds(CommandNeeds needs, bool childActive) {
  switch (needs) {
    case N::Window:
      return g_cww != nullptr;
    case N::WindowModel:
      return WindowModel() != nullptr;
    case N::Child:
      return childActive;
    case N::Model:
      return gp_cm != nullptr;
    default:
      return true;
  }
}

bool CommandUpdateEnables(CommandUpdate rule) {
  const sModel* m = WindowModel();
  switch (rule) {
    case U::WithWindow:
      return g_cww != nullptr;
    case U::WindowArrows:
      return m != nullptr && m->nicoms > 0;
    case U::WindowEntities:
      return m != nullptr && m->nents > 0;
    case U::Export352:
      return m != nullptr && m->nents > 0 && (m->mflags & kModelWritten41) == 0 && m->nextrecs <= 0;
    case U::CutDelete:
      return g_drawing.canCutOrDelete != nullptr && g_drawing.canCutOrDelete();
    case U::Paste:
      return g_drawing.canPaste != nullptr && g_drawing.canPaste();
    case U::MoveRename:
      return WorkspaceDiagram(g_cww) != nullptr && WorkspaceDiagram(g_cww)->kind != kDiagNodeTree &&
             g_drawing.selectedOnPage != nullptr && g_drawing.selectedOnPage() == 1;
    case U::AutoSave: {
      const CArdel2App* app = ArdelApp();
      const bool connected = app && app->MainFrame() && app->MainFrame()->m_bConnected;
      return m != nullptr && !(m->qnid != nullptr && connected);
    }
    default:
      return true;
  }
}

FrameCommandHandler SetFrameCommandHandler(UINT id, FrameCommandHandler handler) {
  FrameCommandHandler old = GetFrameCommandHandler(id);
  if (handler != nullptr) {
    Handlers()[id] = handler;
  } else {
    Handlers().erase(id);
  }
  return old;
}

FrameCommandHandler GetFrameCommandHandler(UINT id) {
  auto it = Handlers().find(id);
  return it == Handlers().end() ? nullptr : it->second;
}

void SetFrameCommandAnswer(BOOL answer) { g_answer = answer; }
BOOL TakeFrameCommandAnswer() {
  const BOOL answer = g_answer;
  g_answer = TRUE;
  return answer;
}

FrameUpdateHandler SetFrameUpdateHandler(UINT id, FrameUpdateHandler handler) {
  FrameUpdateHandler old = GetFrameUpdateHandler(id);
  if (handler != nullptr) {
    UpdateHandlers()[id] = handler;
  } else {
    UpdateHandlers().erase(id);
  }
  return old;
}

FrameUpdateHandler GetFrameUpdateHandler(UINT id) {
  auto it = UpdateHandlers().find(id);
  return it == UpdateHandlers().end() ? nullptr : it->second;
}

void SetDrawingQueries(const DrawingQueries& queries) { g_drawing = queries; }

void ResetFrameCommands() {
  Handlers().clear();
  UpdateHandlers().clear();
  g_drawing = {};
  g_answer = TRUE;
}

}  // namespace pm::shell
