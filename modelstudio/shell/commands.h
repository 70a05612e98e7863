#pragma once
// The command table of the main frame: for every command the frame itself
// answers, what it needs before its handler runs (a diagram window, a
// model, an active child), the help context it runs under and the rule its
// update applies. The handlers of the larger commands belong to other parts
// of the program and are set here by id; until one is set the command does
// nothing once its precondition holds.
#include <memory>
#include <vector>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

struct sModel;
class CCmdUI;
struct _sCww;
class CDialog;
class CDocument;

namespace pm::shell {

enum class CommandNeeds {
  Nothing,
  Window,       // a diagram window is current (g_cww)
  WindowModel,  // ... and it has a model
  Child,        // an MDI child is active
  Model,        // a model is current (gp_cm)
};

enum class CommandUpdate {
  None,            // always enabled (no update entry)
  WithWindow,      // a diagram window is current
  WindowArrows,    // ... and its model has an arrow
  WindowEntities,  // ... and its model has an entity
  Export352,       // ... entities, not written as 4.1 exchange, no source data models
  CutDelete,       // the drawing module says a cut or delete is possible
  Paste,           // the drawing module says a paste is possible
  MoveRename,      // one object of the page selected, not a tree diagram
  AutoSave,        // a window with a model, unless it is a repository model while connected
};

struct FrameCommand {
  pm::uiresources::CommandId first;
  pm::uiresources::CommandId last;
  CommandNeeds needs;
  CommandUpdate update;
  pm::platform::HelpId helpId;  // g_helpid while the handler runs; kNoHelp leaves it
  bool handled;                 // false: only the update is the frame's (the child handles it)
};

const std::vector<FrameCommand>& FrameCommands();
// The entry of `id`, or null.
const FrameCommand* FindFrameCommand(pm::uiresources::CommandId id);

// The model bit that a 4.1 exchange export sets.
inline constexpr DWORD kModelWritten41 = 0x200;

// Whether the precondition holds now (`childActive`: an MDI child is active).
bool CommandPreconditionHolds(CommandNeeds needs, bool childActive);
// Whether the update rule enables the command now.
bool CommandUpdateEnables(CommandUpdate rule);

// The handler of a command (the id is passed for ranges). Answers the one it
// replaces; null back to nothing.
using FrameCommandHandler = void (*)(pm::uiresources::CommandId id);
FrameCommandHandler SetFrameCommandHandler(pm::uiresources::CommandId id,
                                           FrameCommandHandler handler);
FrameCommandHandler GetFrameCommandHandler(pm::uiresources::CommandId id);
// What the command answers its sender: TRUE unless the handler that ran
// said FALSE (a model the model object API asked for was not opened).
void SetFrameCommandAnswer(BOOL answer);
BOOL TakeFrameCommandAnswer();

// The update of a command whose rule is none of the table's: it sets the
// element itself (enable, check, menu items). Answers the one it replaces.
using FrameUpdateHandler = void (*)(CCmdUI* ui);
FrameUpdateHandler SetFrameUpdateHandler(pm::uiresources::CommandId id, FrameUpdateHandler handler);
FrameUpdateHandler GetFrameUpdateHandler(pm::uiresources::CommandId id);

// What the diagram drawing tells the Edit updates.
class DrawingQueryHost {
 public:
  virtual ~DrawingQueryHost() = default;
  // Something is selected that Cut and Delete take.
  virtual bool canCutOrDelete() = 0;
  // The clipboard's contents may be pasted into the current diagram.
  virtual bool canPaste() = 0;
  // The number of objects selected on the current page.
  virtual int selectedOnPage() = 0;
};
// Without the drawing: nothing selected, nothing to paste.
class NoDrawingQueries : public DrawingQueryHost {
 public:
  bool canCutOrDelete() override { return false; }
  bool canPaste() override { return false; }
  int selectedOnPage() override { return 0; }
};
// The caller keeps the host; null puts NoDrawingQueries back.
void SetDrawingQueryHost(DrawingQueryHost* host);
DrawingQueryHost& CurrentDrawingQueryHost();

// Back to no handlers and no drawing queries (tests).
void ResetFrameCommands();

// The frame's own handlers of the table: File Close, Save, Save As, Save
// All, the arrow editor, the built-in reports and Preferences with its
// colour step.
void InstallFrameCommands();

// The dialog of a template that those handlers run (the arrow editor 414
// and the reports 430, 476, 431, 444, 432, 445, 434); null: none, and the
// command shows nothing. Answers the one it replaces.
using TemplateDialogFactory = std::unique_ptr<CDialog> (*)();
TemplateDialogFactory SetTemplateDialogFactory(UINT templateId, TemplateDialogFactory factory);
// Runs the template's dialog with F1 help; -1 when it has none.
INT_PTR RunTemplateDialog(UINT templateId);

// The Preferences dialog that 25370 runs before the diagram colours follow
// the model-colour setting; null shows nothing.
using PreferencesDialog = void (*)();
void SetPreferencesDialog(PreferencesDialog dialog);
// The diagram colours after Preferences: the model defaults when the
// setting is on and the text colour is still the system's, the system
// colours when it is off and the text colour is the model default.
void ApplyModelColourPreference();

// What opening a dictionary window asks of its neighbours, and whether one
// exists (the frame then leaves it the keys a grid uses: arrows, Delete...).
class DictionaryCommandHost {
 public:
  virtual ~DictionaryCommandHost() = default;
  // The exchange link check (check_exchange_link): true lets the window open.
  virtual bool checkExchangeLink(sModel* model) = 0;
  // fix_orgchart_roles before a role dictionary opens.
  virtual void fixOrgchartRoles(sModel* model) = 0;
  // Switches the new document to its view class (CGridDocument::SwitchToView).
  virtual void switchToView(CDocument* document, const char* viewClass) = 0;
  virtual bool windowExists() = 0;
};

// The host without dictionary windows: every window may open, the roles
// stay as they are, the template's grid view stays and none exists.
class NoDictionaryCommandWindows : public DictionaryCommandHost {
 public:
  bool checkExchangeLink(sModel*) override { return true; }
  void fixOrgchartRoles(sModel*) override {}
  void switchToView(CDocument*, const char*) override {}
  bool windowExists() override { return false; }
};

// The caller keeps the host; null puts the host without windows back.
void SetDictionaryCommandHost(DictionaryCommandHost* host);
DictionaryCommandHost& CurrentDictionaryCommandHost();

// run_report_designer (workspace, command: 0 a new run, else the recent
// template's command) that 25780-25790 run with g_inrptfn and the report
// designer flag raised; null runs nothing.
using ReportDesignerRun = void (*)(_sCww* workspace, UINT command);
void SetReportDesignerRun(ReportDesignerRun run);

// AddJXRRollOver, the update of the Report Builder item (25780): shows the
// recently used report templates in its place as the commands from
// `firstId` (25781) up; null leaves the item as it is.
using ReportRollOver = void (*)(CCmdUI* ui, UINT firstId);
void SetReportRollOver(ReportRollOver rollOver);

// The Auto-Save Setup dialog (455) of 25371, started with the queue count,
// interval and mode and answering IDOK with the new ones; null shows nothing.
using AutoSaveSetupDialog = INT_PTR (*)(int* queueCount, int* minutes, int* mode);
void SetAutoSaveSetupDialog(AutoSaveSetupDialog dialog);

}  // namespace pm::shell
