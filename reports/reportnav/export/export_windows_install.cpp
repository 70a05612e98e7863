// The export targets' dialogs take their place in the export core.
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/export/export_dialog.h"
#include "reports/reportnav/folders/core/folder_calls.h"

namespace pm::reportnav {

namespace {
// The targets' dialogs, owned by the browser frame.
class ExportDialogs final : public ExportWindowHost {
 public:
  // A proposal of C:\out\list.csv opens the dialog in C:\out with list.csv as the file name. One
  // without a backslash is taken whole as the name and leaves the folder empty.
  bool chooseSaveFile(const std::string& defaultExt, const std::string& proposed,
                      const std::string& filter, std::string& path) override {
    // The proposal is the remembered folder and a name, joined by '\'.
    const size_t slash = proposed.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? "" : proposed.substr(0, slash);
    const std::string name = slash == std::string::npos ? proposed : proposed.substr(slash + 1);
    std::string ext = defaultExt;
    // The dialog takes the extension without its dot, so .csv goes in as csv.
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    CFileDialog dialog(FALSE, ext.c_str(), name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter.c_str(), CWnd::FromHandle(FolderFrame().frameWindow()));
    dialog.m_ofn.initialDir = folder;
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return !path.empty();
  }
  int chooseDdeServer(const std::vector<std::string>& lines) override {
    CDdeTargetDialog dialog(lines, CWnd::FromHandle(FolderFrame().frameWindow()));
    // A cancel gives -1, the value Chosen also has until a line is picked.
    return dialog.DoModal() == IDOK ? dialog.Chosen() : -1;
  }
  bool exportDialog(CBrowseNode* node, print::CPrintJob* job, bool* run) override {
    CExportDlg dialog(node, job, CWnd::FromHandle(FolderFrame().frameWindow()));
    // Closing with OK does not by itself mean that output follows, so the caller gets both
    // answers; after a cancel run is false.
    const bool ok = dialog.DoModal() == IDOK;
    *run = ok && dialog.RunFollows();
    return ok;
  }
};
}  // namespace

void InstallExportWindows() {
  // The host is handed on as a bare pointer, so the object has to outlive this call, which a
  // static local does.
  static ExportDialogs dialogs;
  SetExportWindowHost(&dialogs);
}

}  // namespace pm::reportnav
