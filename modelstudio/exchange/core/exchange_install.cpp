#include "modelstudio/exchange/core/exchange_install.h"

#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_import.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace pm::exchange {

// The writer switches diagrams through the editor's workspace switch; the
// workspace the user works in (gp_cww) stays as it was.
void EditorWorkspaces::activateCww(_sCww* ww) {
  _sCww* const saved = gp_cww;
  gp_cww = ww;
  ::activate_cww();
  gp_cww = saved;
}

void EditorWorkspaces::clearCww() { ::clear_cww(); }

void EditorWorkspaces::setBorderIcomCodes(_sCww* ww) {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  set_border_icom_codes(d ? d->hwnd : nullptr);
}

void CostCentrePacking::packCostCentres(sModel* model) { pack_ccents(model); }

namespace {

// ".idl" files from File Open, dropped files and "-m" go to the IDL import.
class IdlFileImport final : public shell::IdlOpenHost {
 public:
  bool openIdl(const std::string& path) override { return ::open_idl_file(path.c_str()) == 0; }
};

// Save As of an ".idl" name writes the interchange text.
class IdlFileWriting final : public shell::IdlFileWriterHost {
 public:
  int saveIdl(sModel* model, const char* path) override { return save_idl_file(model, path); }
};

// A renamed box's name wrapped to the box with carriage returns, in a font
// of the model's table or a font handle (the width of the rectangle).
class BoxNameWrapping final : public shell::BoxTextWrapHost {
 public:
  char* wrapTextToBox(const char* text, const int rect[4], int font) override {
    const RECT r{rect[0], rect[1], rect[2], rect[3]};
    int height = 0;
    return wrap_text_cr(font, &r, text, &height, 1);
  }
  char* wrapTextCr(HFONT font, const RECT* rect, const char* text, int* height) override {
    return WrapTextOnFont(font, rect ? rect->right - rect->left : 0, text, height, 1);
  }
};

}  // namespace

void InstallExchange() {
  static IdlFileWriting idlWriter;
  shell::SetIdlFileWriterHost(&idlWriter);

  static BoxNameWrapping boxNames;
  shell::SetBoxTextWrapHost(&boxNames);

  static EditorWorkspaces workspaces;
  SetExchangeWindowHost(&workspaces);

  // A loaded model's linked exchange file is read after its window opens.
  modelfiles::SetXvxFileReader(&read_xvx_file);
  // A save to the repository compacts the cost centres.
  static CostCentrePacking packing;
  modelfiles::SetRepositorySaveHost(&packing);

  // ".idl" files from File Open, dropped files and "-m".
  InstallIdlImport();
}

void InstallCosting() {
  static CostRollUps rollUps;
  pm::proppages::SetCostHost(&rollUps);

  static RolledUpBoxFigures figures;
  pm::drawing::SetBoxFiguresHost(&figures);
}

void InstallIdlImport() {
  static IdlFileImport import;
  shell::SetIdlOpenHost(&import);
}

}  // namespace pm::exchange
