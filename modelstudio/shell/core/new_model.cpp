/*
 * Builds an empty model and its context diagram by filling the new-diagram globals and then asking
 * the installed host to open the diagram's window. The globals are the only way the number and
 * title reach the diagram, so they must be set before that call and reset after it. The frame and
 * the explorer are told last, when the diagram exists.
 */
#include "modelstudio/shell/core/new_model.h"

#include "modelstudio/shell/core/startup_choice.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

NoNewModelWindows g_noWindows;
NewModelHost* g_host = &g_noWindows;

}  // namespace

HWND NoNewModelWindows::openContextWindow(sModel* model) {
  new_api_diag(model, kDiagContext, g_newdiagfeoflg, model->meth);
  return nullptr;
}

void SetNewModelHost(NewModelHost* host) { g_host = host ? host : &g_noWindows; }
NewModelHost& CurrentNewModelHost() { return *g_host; }

sModel* CreateNewModel(const char* name) { return OpenNewModel(name).model; }

NewModel OpenNewModel(const char* name) {
  const int meth = g_extype;
  g_parentid = 0;
  g_parentdiagid = 0;
  g_cutpaste = -1;
  g_newdiagfeoflg = 0;
  // new_app_model: the new empty model heads the open models as the current one.
  new_base_model(g_modno, static_cast<BYTE>(meth), 0);
  // new_base_model hands its result over in gp_cm; with none there, the caller gets a null model
  // and a null window.
  sModel* model = gp_cm;
  if (!model) return {};
  farzfree(model->name);
  model->name = pm::procdata::DupText(name);
  switch (meth) {
    case kMethIdef0:
    case kMethDfd:
      model->meth = static_cast<BYTE>(meth);
      break;
    case kMethIdef3:
      // IDEF3 diagram numbers carry no prefix.
      model->actprefix = static_cast<char*>(farzfree(model->actprefix));
      model->meth = kMethIdef3;
      g_parentdiagid = 0;
      g_parentid = -1;
      break;
    default:
      // g_extype goes back to 0 on this path too, so a rejected methodology does not carry over to
      // the next new model.
      g_extype = 0;
      return {model, nullptr};
  }
  farzfree(gs_newdiagname);
  gs_newdiagname = pm::procdata::DupText(LoadMsgStr(kStrContext2));
  farzfree(gs_newdiagno);
  // Reads g_extype again, which is why it is reset only further down.
  gs_newdiagno = pm::procdata::DupText(NewContextDiagramNumber(g_extype, model->ctxno).c_str());
  g_newdiagtype = 0;
  ++g_modno;
  const HWND window = g_host->openContextWindow(model);
  // A title the diagram did not take is not left for the next diagram.
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  g_newdiagtype = 1;
  g_extype = 0;
  g_host->frameAfterNewModel();
  nonfeo_win_titles(model);
  g_host->explorerShowModel(model, get_context_dgrid(model));
  return {model, window};
}

}  // namespace pm::shell
