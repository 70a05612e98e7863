// The handlers of the frame's command table that are the frame's own.
#include <map>

#include "modelstudio/shell/frame_commands.h"

#include <vector>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/file_commands.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/model_windows.h"
#include "platform/core/services.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

std::map<UINT, TemplateDialogFactory>& Factories() {
  static std::map<UINT, TemplateDialogFactory> factories;
  return factories;
}
PreferencesDialog g_preferences = nullptr;
ReportDesignerRun g_reportDesigner = nullptr;
ReportRollOver g_reportRollOver = nullptr;
NoDictionaryCommandWindows g_noDictionaryWindows;
DictionaryCommandHost* g_dictionary = &g_noDictionaryWindows;

enum class DictionaryCheck { None, Udp, Exchange, ExchangeWithEntities, RoleTypes, FixRoles };
struct DictionaryCommand {
  pm::uiresources::CommandId id;
  XVMetaTypes::MetaType kind;
  const char* view;
  DictionaryCheck check;
};
const DictionaryCommand kDictionaries[] = {
    {kCmdDictionaryActivity, XVMetaTypes::Activity, "CActivityView", DictionaryCheck::Udp},
    {kCmdDictionaryArrow, XVMetaTypes::Arrow, "CArrowView", DictionaryCheck::Udp},
    {kCmdDictionaryAttribute, XVMetaTypes::Attribute, "CAttributeView",
     DictionaryCheck::ExchangeWithEntities},
    {kCmdDictionaryCostCenter, XVMetaTypes::CostCenter, "CCostCenterView", DictionaryCheck::None},
    {kCmdDictionaryDataStore, XVMetaTypes::DataStore, "CDataStoreView", DictionaryCheck::Udp},
    {kCmdDictionaryEntity, XVMetaTypes::Entity, "CEntityView", DictionaryCheck::Exchange},
    {kCmdDictionaryJunction, XVMetaTypes::Junction, "CJunctionView", DictionaryCheck::Udp},
    {kCmdDictionaryReferent, XVMetaTypes::Referent, "CReferentView", DictionaryCheck::Udp},
    {kCmdDictionaryExternalReference, XVMetaTypes::ExternalReference, "CExternalRefernceView",
     DictionaryCheck::Udp},
    {kCmdDictionaryUDP, XVMetaTypes::UDP, "CUDPView", DictionaryCheck::None},
    {kCmdDictionaryRole, XVMetaTypes::Role, "CRoleView", DictionaryCheck::RoleTypes},
    {kCmdDictionaryResource, XVMetaTypes::Resource, "CResourceView", DictionaryCheck::FixRoles},
    {kCmdDictionaryRoleGroup, XVMetaTypes::RoleGroup, "CRoleTypeView", DictionaryCheck::FixRoles},
};

bool ExchangeLinkHolds(sModel* model) { return g_dictionary->checkExchangeLink(model); }
void FixRoles(sModel* model) { g_dictionary->fixOrgchartRoles(model); }

// Whether the dictionary may open for the current model (a refusal has
// shown its message).
bool DictionaryMayOpen(const DictionaryCommand& c, sModel* model) {
  switch (c.check) {
    case DictionaryCheck::Udp:
      return chk_udfs_for_null_lists(model) == 0;
    case DictionaryCheck::Exchange:
      return ExchangeLinkHolds(model);
    case DictionaryCheck::ExchangeWithEntities:
      if (!ExchangeLinkHolds(model)) return false;
      if (model->nents <= 0) {
        AfxMessageBox(LoadMsgStr(kStrThereNoEntitiesDefined), MB_ICONEXCLAMATION);
        return false;
      }
      return true;
    case DictionaryCheck::RoleTypes:
      // A role needs no role group: a model that has none yet gets its
      // empty list of role groups, and the roles open over it.
      if (!model->role_dict) return false;
      if (!model->role_dict->GetRoleTypeList()->HasStorage())
        model->role_dict->GetRoleTypeList()->CreateStorage();
      FixRoles(model);
      return true;
    case DictionaryCheck::FixRoles:
      FixRoles(model);
      return true;
    default:
      return true;
  }
}

AutoSaveSetupDialog g_autoSaveSetup = nullptr;

// A report dialog runs with g_inrptfn raised.
void RunReport(UINT templateId) {
  g_inrptfn = 1;
  RunTemplateDialog(templateId);
  g_inrptfn = 0;
}

}  // namespace

void OnDictionary(pm::uiresources::CommandId id) {
  sModel* model = gp_cm;
  CArdel2App* app = ArdelApp();
  if (!model || !app || !app->m_pDictionaryTemplate) return;
  for (const DictionaryCommand& c : kDictionaries) {
    if (c.id != id) continue;
    if (!DictionaryMayOpen(c, model)) return;
    CDocument* doc = app->m_pDictionaryTemplate->OpenDocumentFile(nullptr, c.kind, TRUE);
    if (doc) g_dictionary->switchToView(doc, c.view);
    return;
  }
}

void OnReportBuilder(pm::uiresources::CommandId id) {
  g_inrptfn = 1;
  SetReportDesignerRunning(true);
  // 0 runs the designer afresh; a recent template runs by its command.
  const UINT command = id == kCmdToolsReportBuilder ? 0u : NumberOf(id);
  if (g_reportDesigner) g_reportDesigner(g_cww, command);
  SetReportDesignerRunning(false);
  g_inrptfn = 0;
}

void OnAutoSaveSetup(pm::uiresources::CommandId) {
  int queue = g_queuemod, minutes = g_autosave, mode = g_autosavemode;
  if (g_autoSaveSetup && g_autoSaveSetup(&queue, &minutes, &mode) == IDOK) {
    CWnd* main = AfxGetMainWnd();
    ApplyAutosaveSetup(main ? main->m_hWnd : nullptr, queue, minutes, mode);
  }
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

void OnArrowEditor(pm::uiresources::CommandId) {
  const int icom = g_icomid;
  g_icomid = -1;
  farzfree(gs_fontdlgtxt);
  gs_fontdlgtxt = nullptr;
  RunTemplateDialog(414);
  g_icomid = icom;
}

void OnReport(pm::uiresources::CommandId id) {
  static const std::map<pm::uiresources::CommandId, UINT> kTemplates{
      {kCmdToolsReportsModelReport, 430},           {kCmdToolsReportsDiagramReport, 476},
      {kCmdToolsReportsDiagramObjectReport, 431},   {kCmdToolsReportsActivityCostReport, 444},
      {kCmdToolsReportsArrowReport, 432},           {kCmdToolsReportsDataUsageReport, 445},
      {kCmdToolsReportsModelConsistencyReport, 434}};
  auto it = kTemplates.find(id);
  if (it == kTemplates.end()) return;
  if (id == kCmdToolsReportsDiagramObjectReport) g_whichsk = 0;
  RunReport(it->second);
  if (id == kCmdToolsReportsDiagramObjectReport) g_whichsk = 0;
}

void OnPreferences(pm::uiresources::CommandId) {
  if (g_preferences) g_preferences();
  ApplyModelColourPreference();
}

void UpdateReportBuilderItem(CCmdUI* ui) {
  if (g_reportRollOver != nullptr) g_reportRollOver(ui, NumberOf(kCmdReportTemplateFirst));
}

std::vector<pm::uiresources::CommandId> DictionaryCommandIds() {
  std::vector<pm::uiresources::CommandId> ids;
  for (const DictionaryCommand& c : kDictionaries) ids.push_back(c.id);
  return ids;
}

TemplateDialogFactory SetTemplateDialogFactory(UINT templateId, TemplateDialogFactory factory) {
  TemplateDialogFactory old = nullptr;
  auto it = Factories().find(templateId);
  if (it != Factories().end()) old = it->second;
  if (factory) {
    Factories()[templateId] = factory;
  } else {
    Factories().erase(templateId);
  }
  return old;
}

INT_PTR RunTemplateDialog(UINT templateId) {
  auto it = Factories().find(templateId);
  if (it == Factories().end()) return -1;
  std::unique_ptr<CDialog> dialog = it->second();
  if (!dialog) return -1;
  return dialog_box_with_help(templateId, AfxGetMainWnd(), dialog.get(), 0, pm::platform::kNoHelp);
}

void SetPreferencesDialog(PreferencesDialog dialog) { g_preferences = dialog; }
void SetReportDesignerRun(ReportDesignerRun run) { g_reportDesigner = run; }
void SetReportRollOver(ReportRollOver rollOver) { g_reportRollOver = rollOver; }
void SetDictionaryCommandHost(DictionaryCommandHost* host) {
  g_dictionary = host ? host : &g_noDictionaryWindows;
}
DictionaryCommandHost& CurrentDictionaryCommandHost() { return *g_dictionary; }
void SetAutoSaveSetupDialog(AutoSaveSetupDialog dialog) { g_autoSaveSetup = dialog; }

void ApplyModelColourPreference() {
  const CArdel2App* app = ArdelApp();
  if (!app) return;
  if (app->m_bUseModelColors && g_drtxtcolor == g_systxtcolor) {
    g_drtxtcolor = g_xvtxtcolor;
    g_drbkcolor = g_xvbkgrnd;
    apply_background_brush();
  } else if (!app->m_bUseModelColors && g_drtxtcolor == g_xvtxtcolor) {
    g_drtxtcolor = g_systxtcolor;
    g_drbkcolor = g_sysbkgrnd;
    apply_background_brush();
  }
}

}  // namespace pm::shell
