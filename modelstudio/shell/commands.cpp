/*
 * Decides, for a command id, what must exist before it runs, whether its interface element is
 * enabled and which function handles it. A fixed table maps inclusive id ranges to a need, an
 * update rule and a help context, while handlers and special updates are registered at run time in
 * two maps keyed by single id. Needs and rules are tested against the current globals at the
 * moment of the call, so their results must not be kept. Nothing here calls a handler: the caller
 * does, and collects its result with TakeFrameCommandAnswer. The state is shared by the whole
 * program and has no locking.
 */
#include "modelstudio/shell/commands.h"

#include <algorithm>
#include <map>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {
using N = CommandNeeds;
using U = CommandUpdate;

// The Report Builder's entry runs on over the recent templates that follow it.
static_assert(kCmdReportTemplateFirst == CommandIdAt(kCmdToolsReportBuilder, 1));

// The map is built on the first call, so a handler can be registered during another file's static
// initialisation without depending on the order in which files are initialised.
std::map<CommandId, FrameCommandHandler>& Handlers() {
  static std::map<CommandId, FrameCommandHandler> handlers;
  return handlers;
}
// Kept apart from Handlers(), so one id can have a handler, an update of its own, both or neither.
std::map<CommandId, FrameUpdateHandler>& UpdateHandlers() {
  static std::map<CommandId, FrameUpdateHandler> handlers;
  return handlers;
}
NoDrawingQueries g_noDrawing;
// Never null: it starts at the do-nothing host and the setter swaps null for that host, which is
// why the update rules call through it without a test.
DrawingQueryHost* g_drawing = &g_noDrawing;
// The answer of the handler that ran last. It rests at TRUE, so a handler that has nothing to
// report need not set it.
BOOL g_answer = TRUE;

// Null both when no diagram window is current and when the current one has no model, so callers
// need only one test.
const sModel* WindowModel() { return g_cww != nullptr ? g_cww->model : nullptr; }
}  // namespace

// Built once and never changed afterwards, so the pointers that FindFrameCommand gives out into it
// stay valid. Both ends of a range belong to it, and a single command repeats its id as first and
// last. The need and the update rule are independent: File Save is enabled by a window alone, but
// its need also asks for that window's model.
const std::vector<FrameCommand>& FrameCommands() {
  static const std::vector<FrameCommand> table{
      // File
      {kCmdFileOpen, kCmdFileOpen, N::Nothing, U::None, kNoHelp, true},
      {kCmdFileClose, kCmdFileClose, N::WindowModel, U::None, kNoHelp, true},
      {kCmdFileSave, kCmdFileSave, N::WindowModel, U::WithWindow, kNoHelp, true},
      {kCmdFileSaveAs, kCmdFileSaveAs, N::WindowModel, U::None, kNoHelp, true},
      {kCmdFileSaveAll, kCmdFileSaveAll, N::Nothing, U::None, kNoHelp, true},
      {kCmdFilePrintSetup, kCmdFilePrintSetup, N::Nothing, U::None, kNoHelp, true},
      {kCmdFileExportTevro352XVX, kCmdFileExportTevro352XVX, N::Window, U::Export352, kNoHelp,
       true},
      {kCmdFileExportActivities, kCmdFileExportActivities, N::Window, U::None,
       kHelpExportActivitiesText, true},
      {kCmdFileExportArrows, kCmdFileExportArrows, N::Window, U::WindowArrows,
       kHelpExportArrowsText, true},
      {kCmdFileExportNodeTree, kCmdFileExportNodeTree, N::Child, U::None, kHelpExportNodeTree,
       true},
      {kCmdFileExportTevro41XVX, kCmdFileExportTevro41XVX, N::Window, U::WindowEntities, kNoHelp,
       true},
      {kCmdFileExportPalette, kCmdFileExportPalette, N::Window, U::None, kNoHelp, true},
      {kCmdFileImportActivities, kCmdFileImportActivities, N::Window, U::None,
       kHelpImportActivitiesText, true},
      {kCmdFileImportArrows, kCmdFileImportArrows, N::Window, U::None, kHelpImportArrowsText, true},
      {kCmdFileImportCosts, kCmdFileImportCosts, N::Child, U::None, kHelpImportActivityCosts, true},
      {kCmdFileImportNodeTree, kCmdFileImportNodeTree, N::Child, U::None, kHelpImportNodeTree,
       true},
      {kCmdFileImportTevroXVX, kCmdFileImportTevroXVX, N::Window, U::WindowEntities, kNoHelp, true},
      {kCmdFileImportTevroEAX, kCmdFileImportTevroEAX, N::Window, U::None, kNoHelp, true},
      {kCmdFileImportPalette, kCmdFileImportPalette, N::Window, U::None, kNoHelp, true},
      {kCmdFileExportDictionary, kCmdFileImportDictionary, N::Nothing, U::None, kNoHelp, true},
      {kCmdFileExportArena, kCmdFileExportArena, N::Window, U::None, kNoHelp, true},
      {kCmdObjectApiOpenNamedFile, kCmdObjectApiCreateModel, N::Nothing, U::None, kNoHelp, true},
      // Edit: the diagram window handles these three; the frame's update rules.
      {kCmdEditCutDelete, kCmdEditCutDelete, N::Nothing, U::CutDelete, kNoHelp, false},
      {kCmdEditPaste, kCmdEditPaste, N::Nothing, U::Paste, kNoHelp, false},
      {kCmdEditMoveRename, kCmdEditMoveRename, N::Nothing, U::MoveRename, kNoHelp, false},
      {kCmdEditGoToActivity, kCmdEditGoToActivity, N::Child, U::None, kHelpGoToActivity, true},
      {kCmdEditGoToDiagram, kCmdEditDeleteDiagram, N::Child, U::None, kHelpDiagramManager, true},
      {kCmdDiagramManager, kCmdDiagramManager, N::Child, U::None, kHelpDiagramManager, true},
      {kCmdDiagramDictionaryEditor, kCmdDiagramDictionaryEditor, N::Child, U::None,
       kHelpDiagramManager, true},
      // Dictionary
      {kCmdDictionaryActivity, kCmdDictionaryRole, N::Model, U::None, kNoHelp, true},
      {kCmdDictionaryResource, kCmdDictionaryResource, N::Model, U::None, kNoHelp, true},
      {kCmdDictionaryRoleGroup, kCmdDictionaryRoleGroup, N::Model, U::None, kNoHelp, true},
      {kCmdDictionaryBitmaps, kCmdDictionaryBitmaps, N::Nothing, U::None, kNoHelp, true},
      {kCmdDictionaryUDPKeywords, kCmdDictionaryUDPKeywords, N::Nothing, U::None, kNoHelp, true},
      // Model
      {kCmdModelArrowEditor, kCmdModelArrowEditor, N::Window, U::None, kNoHelp, true},
      {kCmdModelEntityAttributeEditor, kCmdModelEntityAttributeEditor, N::Child, U::None,
       kHelpEntityAttributeEditor, true},
      {kCmdModelNewModelProperties, kCmdModelNewModelProperties, N::Nothing, U::None, kNoHelp,
       true},
      // Tools
      {kCmdToolsReportBuilder, kCmdReportTemplateLast, N::Window, U::None, kNoHelp, true},
      {kCmdToolsReportsModelReport, kCmdToolsReportsModelConsistencyReport, N::Window, U::None,
       kNoHelp, true},
      {kCmdToolsReportsReportPrinterSetup, kCmdToolsReportsReportPrinterSetup, N::Nothing, U::None,
       kHelpReportPrinterSetup, true},
      {kCmdToolsPreferences, kCmdToolsPreferences, N::Nothing, U::None, kHelpPreferences, true},
      {kCmdToolsSpelling, kCmdToolsSpelling, N::WindowModel, U::WithWindow, kHelpSpellCheck, true},
      {kCmdToolsSpellingOptions, kCmdToolsSpellingOptions, N::Nothing, U::None, kHelpSpellOptions,
       true},
      {kCmdToolsVisualDiagramCompare, kCmdToolsVisualDiagramCompare, N::Window, U::None,
       kHelpVisualDiagramDifference, true},
      // Repository, add-ins, default fonts and arrow types, diagram
      // navigation: the handlers check what they need themselves.
      {kCmdQuillonOpen, kCmdQuillonSynchronizer, N::Nothing, U::None, kNoHelp, true},
      {kCmdToolsAddInsCustomize, kCmdAddInLast, N::Nothing, U::None, kNoHelp, true},
      {kCmdModelDefaultFontsContextActivity, kCmdModelDefaultFontsReportText, N::Nothing, U::None,
       kNoHelp, true},
      {kCmdToolsReportsReportTextFont, kCmdToolsReportsReportTextFont, N::Nothing, U::None, kNoHelp,
       true},
      {kCmdModelDefaultArrowTypesPrecedence, kCmdModelDefaultArrowTypesReferent, N::Nothing,
       U::None, kNoHelp, true},
      {kCmdGoToSiblingDiagram, kCmdGoToSiblingDiagram, N::Nothing, U::None, kNoHelp, true},
      {kCmdGoToParentDiagram, kCmdGoToChildDiagram, N::Nothing, U::None, kNoHelp, true},
      {kCmdDiagramAddFEODiagram, kCmdDiagramAddFEODiagram, N::Nothing, U::None, kNoHelp, true},
      {kCmdDiagramAddIDEF3Scenario, kCmdDiagramAddIDEF3Scenario, N::Nothing, U::None, kNoHelp,
       true},
      {kCmdToolsAutoSave, kCmdToolsAutoSave, N::Nothing, U::AutoSave, kHelpAutoSaveSetup, true},
  };
  return table;
}

// A linear search in which the first matching row wins, so a new range that overlaps an older one
// takes effect only for ids that no earlier row covers. An id that matches no row gives null,
// which the caller must test.
const FrameCommand* FindFrameCommand(CommandId id) {
  const std::vector<FrameCommand>& table = FrameCommands();
  auto it = std::find_if(table.begin(), table.end(),
                         [id](const FrameCommand& c) { return id >= c.first && id <= c.last; });
  return it == table.end() ? nullptr : &*it;
}

// Whether a child is active comes in as an argument because it is the one need not read from a
// global. WindowModel and Model are different tests: the first goes through the current window,
// the second looks at gp_cm alone and can hold with no window current.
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
    // Nothing lands here and holds at once; so would a new enumerator added without a case of its
    // own.
    default:
      return true;
  }
}

bool CommandUpdateEnables(CommandUpdate rule) {
  // Fetched once for the rules below; it may be null, so each rule that reads the model tests it
  // first.
  const sModel* m = WindowModel();
  switch (rule) {
    case U::WithWindow:
      return g_cww != nullptr;
    case U::WindowArrows:
      return m != nullptr && m->nicoms > 0;
    case U::WindowEntities:
      return m != nullptr && m->nents > 0;
    case U::Export352:
      // All four conditions must hold. With 3 entities, no flags and nextrecs 0 the command is
      // enabled; once mflags contains 0x200 the masked value is no longer zero and it is disabled,
      // whatever the other counts are.
      return m != nullptr && m->nents > 0 && (m->mflags & kModelWritten41) == 0 && m->nextrecs <= 0;
    case U::CutDelete:
      return g_drawing->canCutOrDelete();
    case U::Paste:
      return g_drawing->canPaste();
    // The diagram is tested for null before its kind is read, and the drawing host is asked last,
    // so it is not called without a suitable diagram. Exactly one selected object is required: 0
    // or 2 disables the command.
    case U::MoveRename:
      return WorkspaceDiagram(g_cww) != nullptr && WorkspaceDiagram(g_cww)->kind != kDiagNodeTree &&
             g_drawing->selectedOnPage() == 1;
    case U::AutoSave: {
      const CArdel2App* app = ArdelApp();
      // Without an application object or a main frame this counts as not connected, so a model
      // with a qnid keeps the command enabled then.
      const bool connected = app && app->MainFrame() && app->MainFrame()->m_bConnected;
      // Only the combination of a qnid and a live connection disables the command; a model without
      // a qnid keeps it in either case.
      return m != nullptr && !(m->qnid != nullptr && connected);
    }
    default:
      return true;
  }
}

// Registers for this one id and does not spread over the table range the id may belong to. The id
// is not checked against the table.
FrameCommandHandler SetFrameCommandHandler(CommandId id, FrameCommandHandler handler) {
  // Read before the map changes, since the assignment or the erase below loses the old pointer. A
  // caller can pass it back later to undo its own registration.
  FrameCommandHandler old = GetFrameCommandHandler(id);
  if (handler != nullptr) {
    Handlers()[id] = handler;
  } else {
    // Erasing, rather than storing null, leaves no empty entries behind; the getter answers null
    // for a missing id.
    Handlers().erase(id);
  }
  return old;
}

// Uses find instead of the index operator, which would add an empty entry for each id asked about.
FrameCommandHandler GetFrameCommandHandler(CommandId id) {
  auto it = Handlers().find(id);
  return it == Handlers().end() ? nullptr : it->second;
}

void SetFrameCommandAnswer(BOOL answer) { g_answer = answer; }
BOOL TakeFrameCommandAnswer() {
  const BOOL answer = g_answer;
  // Reading uses the answer up. After a handler says FALSE the first call returns FALSE and the
  // next one TRUE, so a refusal cannot carry over to a later command.
  g_answer = TRUE;
  return answer;
}

// Follows the same replace-and-return pattern as SetFrameCommandHandler, on the other map.
FrameUpdateHandler SetFrameUpdateHandler(CommandId id, FrameUpdateHandler handler) {
  FrameUpdateHandler old = GetFrameUpdateHandler(id);
  if (handler != nullptr) {
    UpdateHandlers()[id] = handler;
  } else {
    UpdateHandlers().erase(id);
  }
  return old;
}

FrameUpdateHandler GetFrameUpdateHandler(CommandId id) {
  auto it = UpdateHandlers().find(id);
  return it == UpdateHandlers().end() ? nullptr : it->second;
}

// The pointer is stored without taking ownership, so the host must outlive its use here or be
// replaced with null before it is destroyed.
void SetDrawingQueryHost(DrawingQueryHost* host) { g_drawing = host ? host : &g_noDrawing; }
DrawingQueryHost& CurrentDrawingQueryHost() { return *g_drawing; }

// Forgets the drawing host without deleting it. The command table is constant and needs no reset.
void ResetFrameCommands() {
  Handlers().clear();
  UpdateHandlers().clear();
  g_drawing = &g_noDrawing;
  g_answer = TRUE;
}

}  // namespace pm::shell
