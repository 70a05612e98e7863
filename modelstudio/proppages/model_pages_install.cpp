/*
 * Turns a template id into a new page object and adds this ability to the page factory already in
 * place. InstallModelPages wraps the current factory in a new one that asks MakeModelPage first
 * and passes on whatever that does not know. It also registers the dialog for the auto-save setup
 * with the shell.
 */
#include "modelstudio/proppages/model_pages_install.h"

#include <memory>
#include <utility>

#include "modelstudio/proppages/activity_cost_editor.h"
#include "modelstudio/proppages/auto_save_dlg.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/header_footer_pages.h"
#include "modelstudio/proppages/model_pages.h"
#include "modelstudio/proppages/page_setup_pages.h"
#include "modelstudio/shell/commands.h"
#include "procdata/core/globals.h"

namespace pm::proppages {
namespace {

// Returns null for an unknown template id, which the caller takes as a sign to ask the earlier
// factory. The extra value counts only for page setup and header/footer requests, where a value
// other than the two tested gives the page for the current diagram.
std::unique_ptr<CXVBasePropertyPage> MakeModelPage(UINT templateId, UINT captionId, UINT extra) {
  switch (templateId) {
    case CXVModelGeneralPropPage::IDD:
      return std::make_unique<CXVModelGeneralPropPage>();
    case CXVModelPurposePropPage::IDD:
      return std::make_unique<CXVModelPurposePropPage>();
    case CXVModelPresentationPropPage::IDD:
      return std::make_unique<CXVModelPresentationPropPage>();
    case CXVModelDisplayPropPage::IDD:
      return std::make_unique<CXVModelDisplayPropPage>();
    case CXVModelLayoutPropPage::IDD:
      return std::make_unique<CXVModelLayoutPropPage>();
    case CXVModelABCUnitsPropPage::IDD:
      return std::make_unique<CXVModelABCUnitsPropPage>();
    case CXVBasePageSetup::IDD: {
      // Caption id 0 means that the caller named none, so page setup falls back to 14417.
      const UINT caption = captionId ? captionId : 14417;
      if (extra == kPagesOfNewDiagrams) return std::make_unique<CNewDiagramPageSetup>(caption);
      if (extra == kPagesOfNewModels) return std::make_unique<CNewModelPageSetup>(caption);
      return std::make_unique<CCurrentPageSetup>(caption);
    }
    case CBaseHdrFtrPPage::IDD:
      if (extra == kPagesOfNewDiagrams) return std::make_unique<CNewDiagramHdrFtrPPage>(captionId);
      if (extra == kPagesOfNewModels) return std::make_unique<CNewModelHdrFtrPPage>(captionId);
      return std::make_unique<CCurrentHdrFtrPPage>(captionId);
    case CXVCostPropPage::IDD:
      return std::make_unique<CXVCostPropPage>(gp_cm);
    default:
      return nullptr;
  }
}

}  // namespace

void InstallModelPages() {
  // The earlier factory is captured before the new one is set. Looked up inside the lambda, it
  // would be the lambda itself, and an unknown id would recurse without end.
  SetPageFactory([before = CurrentPageFactory()](UINT templateId, UINT captionId, UINT extra) {
    if (auto page = MakeModelPage(templateId, captionId, extra)) return page;
    // Both returns need the same type for the lambda's return type to be deduced, hence the empty
    // pointer spelled out in full.
    return before ? before(templateId, captionId, extra) : std::unique_ptr<CXVBasePropertyPage>();
  });
  pm::shell::SetAutoSaveSetupDialog(&RunAutoSaveSetupDialog);
}

}  // namespace pm::proppages
