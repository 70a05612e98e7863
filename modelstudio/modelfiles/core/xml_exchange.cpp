#include "modelstudio/modelfiles/core/xml_exchange.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"
#include "platform/core/guid.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_workspace.h"
#include "uiresources/string_ids.h"

namespace {

constexpr char kImportProgId[] = "xmlexchange.Importxmlexchange.1";
constexpr char kExportProgId[] = "xmlexchange.Exportxmlexchange.1";
constexpr std::size_t kSystemTextSize = 400;

void ShowSystemText(HRESULT hr) {
  std::string text = pm::com::HResultText(hr);
  if (text.size() > kSystemTextSize) text.resize(kSystemTextSize);
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Creates the server, looks the method up by name and calls it with the
// path and `omitted` missing arguments after `extra`. 1 when the call went
// through and did not answer a long 0 (the import's and export's "failed").
int CallServer(const char* progId, const char* method, const char* path,
               const std::vector<pm::com::Variant>& extra, int omitted, bool namedMessage) {
  IDispatch* server = nullptr;
  HRESULT hr = pm::com::CreateInstanceByProgId(progId, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                               IID_IDispatch, reinterpret_cast<void**>(&server));
  if (FAILED(hr) || !server) {
    ShowSystemText(FAILED(hr) ? hr : E_NOINTERFACE);
    return 0;
  }
  std::basic_string<OLECHAR> name(method, method + std::char_traits<char>::length(method));
  LPOLESTR names[1] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  hr = server->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    server->Release();
    if (namedMessage)
      AfxMessageBox(LoadMsgStr2(pm::uiresources::kStrComponentDoesMethod, progId, method),
                    MB_OK | MB_ICONEXCLAMATION);
    else
      ShowSystemText(hr);
    return 0;
  }
  // Arguments go last first.
  std::vector<pm::com::Variant> args;
  for (int i = 0; i < omitted; ++i) args.push_back(pm::com::MissingArgument());
  for (auto it = extra.rbegin(); it != extra.rend(); ++it) args.push_back(*it);
  args.emplace_back(std::string_view(path ? path : ""));
  std::vector<VARIANTARG> raw(args.begin(), args.end());
  DISPPARAMS params{raw.data(), nullptr, static_cast<UINT>(raw.size()), 0};
  pm::com::Variant result;
  hr = server->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                      nullptr);
  server->Release();
  if (FAILED(hr)) {
    ShowSystemText(hr);
    return 0;
  }
  return result.vt == VT_I4 && result.lVal == 0 ? 0 : 1;
}

std::vector<sModel*> Models() {
  std::vector<sModel*> out;
  for (sModel* m = gp_modelhead; m; m = m->next) out.push_back(m);
  return out;
}

bool IsOpen(const std::vector<sModel*>& models, const sModel* m) {
  for (const sModel* open : models)
    if (open == m) return true;
  return false;
}

// The context window of a model the import began waits, apart from its
// diagrams, for the first commit's page; a refused import, or one whose
// model has no context page, closes it and frees its workspace, which no
// diagram holds.
void CloseWaitingWindow(const sModel* m) {
  ZQSavedWorkspace& saved = ZQGetSavedWorkspace();
  if (!saved.ww || saved.ww->model != m) return;
  _sCww* ww = saved.ww;
  HWND window = saved.hwnd;
  saved = ZQSavedWorkspace{};
  if (window) {
    SendMessage(window, WM_USER + 4, 1, 0);
    SendMessage(window, WM_CLOSE, 0, 0);
  }
  if (g_cww == ww) g_cww = nullptr;
  if (gp_cww == ww) gp_cww = nullptr;
  farzfree(ww);
}

}  // namespace

int import_xml_via_server(const char* path) {
  pm::com::Variant keepIds;
  keepIds.vt = VT_BOOL;
  keepIds.boolVal = 1;
  return CallServer(kImportProgId, "ImportXMLFile", path, {keepIds}, 3, false);
}

int export_xml_via_server(sModel* model, const char* path) {
  // The server exports the model at the head of the open model list; the
  // head is the model opened last, not the one whose window the user
  // saves. The model asked for leads the list for the call, and the list
  // keeps its order after it.
  const std::vector<sModel*> order = Models();
  const bool lead = model && IsOpen(order, model) && gp_modelhead != model;
  const auto relink = [](const std::vector<sModel*>& models) {
    for (std::size_t i = 0; i < models.size(); ++i)
      models[i]->next = i + 1 < models.size() ? models[i + 1] : nullptr;
    gp_modelhead = models.empty() ? nullptr : models.front();
  };
  if (lead) {
    std::vector<sModel*> first{model};
    for (sModel* m : order)
      if (m != model) first.push_back(m);
    relink(first);
  }
  const int written = CallServer(kExportProgId, "ExportCurrentProject", path, {}, 2, true);
  // The export opens and closes no model: the list is the one it was given.
  if (lead && Models().size() == order.size()) relink(order);
  return written;
}

int open_xml_model_file(const char* path) {
  const std::vector<sModel*> before = Models();
  // A failed import leaves nothing of its own open: the model it began
  // goes, with its window, and the models open before stay as they were.
  const auto closeBegun = [&before] {
    std::vector<sModel*> begun;
    for (sModel* m : Models())
      if (!IsOpen(before, m)) begun.push_back(m);
    for (sModel* m : begun) {
      m->mflags &= ~kModelChanged;
      CloseWaitingWindow(m);
      if (IsOpen(Models(), m)) pm::shell::close_model(m, 0);
    }
    return 0;
  };
  if (import_xml_via_server(path) != 1) return closeBegun();
  // The model the document gave keeps its own rules, or it is not opened:
  // the message says what broke, once the begun model is gone.
  for (sModel* m : Models()) {
    if (IsOpen(before, m)) continue;
    const std::vector<pm::procdata::ModelFault> faults = pm::procdata::CheckModel(*m);
    if (faults.empty()) continue;
    closeBegun();
    const std::string text = std::string("The document ") + (path ? path : "") +
                             " is not opened. " + pm::procdata::DescribeModelFaults(faults);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  for (sModel* m : Models())
    if (!IsOpen(before, m)) CloseWaitingWindow(m);
  // An import that shows no window of its own (its model has no context
  // page) leaves nothing behind either: no model without a window stays in
  // the Model Explorer.
  if (!gp_cww || !gp_cww->model || IsOpen(before, gp_cww->model)) return closeBegun();
  if (sModel* m = gp_cww->model) {
    // The model has no file of its own until the user chooses one: File >
    // Save asks as Save As does, and Save As proposes the document's name
    // as a model file, never one the XML names (the model it was written
    // from). Saving over an existing file asks first.
    std::string own = path;
    const std::size_t slash = own.find_last_of("/\\");
    const std::size_t dot = own.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) own.resize(dot);
    own += ".xv1";
    farzfree(m->filename);
    m->filename = nullptr;
    pm::shell::ProposeModelFileName(m, own);
    // The window was titled when the blank model was made, before the
    // document named the model and its context activity.
    nonfeo_win_titles(m);
  }
  auto& w = pm::diagramwin::CurrentPageWindowHost();
  if (w.explorerExists()) w.refreshExplorerTrees();
  const sModel* shown = gp_cww->model;
  w.updateToolbars(shown && shown->dgrs && gp_cww->dgrid >= 0 && gp_cww->dgrid < shown->dgrslots
                       ? shown->dgrs[gp_cww->dgrid].meth
                       : 0);
  const DWORD attributes = GetFileAttributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    AfxMessageBox("File is not writeable -- delete GUID", MB_OK | MB_ICONEXCLAMATION);
    // The model no longer carries the identity stored in the file.
    if (sModel* m = gp_cww ? gp_cww->model : nullptr) {
      GUID guid{};
      CoCreateGuid(&guid);
      BYTE bytes[PtUCId::kByteSize] = {};
      if (m->qnid3) m->qnid3->ToBytes(bytes);
      std::memcpy(bytes, &guid, sizeof guid);
      // The model owns its id; the old one goes.
      auto* fresh = new PtUCObjectId(PtUCId::FromBytes(bytes));
      release_qnid(&m->qnid3);
      m->qnid3 = fresh;
    }
  }
  if (gp_cww) {
    const sModel* m = gp_cww->model;
    if (m && m->dgrs && gp_cww->dgrid >= 0 && gp_cww->dgrid < m->dgrslots)
      w.repaintWindow(m->dgrs[gp_cww->dgrid].hwnd);
  }
  return 1;
}
