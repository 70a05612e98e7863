#include "modelstudio/modelfiles/core/xml_exchange.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "modelstudio/diagramwin/core/page_window_calls.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"
#include "platform/core/guid.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/core/ucid.h"

namespace {

constexpr char kImportProgId[] = "xmlexchange.Importxmlexchange.1";
constexpr char kExportProgId[] = "xmlexchange.Exportxmlexchange.1";
constexpr UINT kNoSuchMethod = 16617;
constexpr std::size_t kSystemTextSize = 400;

void ShowSystemText(HRESULT hr) {
  std::string text = pm::com::HResultText(hr);
  if (text.size() > kSystemTextSize) text.resize(kSystemTextSize);
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Creates the server, looks the method up by name and calls it with the
// path and `omitted` missing arguments after `extra`.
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
      AfxMessageBox(LoadMsgStr2(kNoSuchMethod, progId, method), MB_OK | MB_ICONEXCLAMATION);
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
  hr = server->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                      nullptr);
  server->Release();
  if (FAILED(hr)) {
    ShowSystemText(hr);
    return 0;
  }
  return 1;
}

}  // namespace

int import_xml_via_server(const char* path) {
  pm::com::Variant keepIds;
  keepIds.vt = VT_BOOL;
  keepIds.boolVal = 1;
  return CallServer(kImportProgId, "ImportXMLFile", path, {keepIds}, 3, false);
}

int export_xml_via_server(sModel*, const char* path) {
  return CallServer(kExportProgId, "ExportCurrentProject", path, {}, 2, true);
}

int open_xml_model_file(const char* path) {
  if (import_xml_via_server(path) != 1 || !gp_cww) return 0;
  const auto& w = pm::diagramwin::CurrentPageWindowCalls();
  if (w.explorerExists && w.explorerExists() && w.refreshExplorerTrees) w.refreshExplorerTrees();
  if (w.updateToolbars) {
    const sModel* m = gp_cww->model;
    const int meth = m && m->dgrs && gp_cww->dgrid >= 0 && gp_cww->dgrid < m->dgrslots
                         ? m->dgrs[gp_cww->dgrid].meth
                         : 0;
    w.updateToolbars(meth);
  }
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
  if (gp_cww && w.repaintWindow) {
    const sModel* m = gp_cww->model;
    if (m && m->dgrs && gp_cww->dgrid >= 0 && gp_cww->dgrid < m->dgrslots)
      w.repaintWindow(m->dgrs[gp_cww->dgrid].hwnd);
  }
  return 1;
}

namespace pm::modelfiles {

void InstallXmlExchange() {
  pm::shell::StartupOpeners open = pm::shell::CurrentStartupOpeners();
  open.openXml = [](const std::string& path) { return open_xml_model_file(path.c_str()) != 0; };
  pm::shell::SetStartupOpeners(open);
  pm::shell::ModelFileWriters writers = pm::shell::CurrentModelFileWriters();
  writers.exportXml = &export_xml_via_server;
  pm::shell::SetModelFileWriters(writers);
}

}  // namespace pm::modelfiles
