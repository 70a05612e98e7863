/*
 * Turns a dialog template id into a newly made page that the caller owns. The page classes' own
 * IDD constants are the case labels, so two pages with the same id here would not compile. The
 * caption id reaches only the pages whose constructors take one; for the others it has no effect.
 */
#include "modelstudio/proppages/page_makers.h"

#include "modelstudio/proppages/diagram_kit_page.h"
#include "modelstudio/proppages/junction_type_page.h"
#include "modelstudio/proppages/node_tree_pages.h"
#include "modelstudio/proppages/status_pages.h"
#include "modelstudio/proppages/text_block_page.h"
#include "modelstudio/proppages/text_pages.h"

namespace pm::proppages {

std::unique_ptr<CXVBasePropertyPage> MakeTextAndDiagramPage(UINT templateId, UINT captionId) {
  switch (templateId) {
    case CXVDefinitionTextPropPage::IDD:
    // Both ids make the page in the same way; which one was asked for is not passed on.
    case CXVDefinitionTextPropPage::IDD_NOTE:
      return std::make_unique<CXVDefinitionTextPropPage>();
    case CXVStatusPropPage::IDD:
      return std::make_unique<CXVStatusPropPage>(captionId);
    case CXVSourcePropPage::IDD:
      return std::make_unique<CXVSourcePropPage>();
    case CXVUOWPropPage::IDD:
      return std::make_unique<CXVUOWPropPage>();
    case CXVDiagramNamePropPage::IDD:
      return std::make_unique<CXVDiagramNamePropPage>();
    case CXVDiagramKitPropPage::IDD:
      return std::make_unique<CXVDiagramKitPropPage>(captionId);
    case CXVDiagramTextPropPage::IDD:
      return std::make_unique<CXVDiagramTextPropPage>(captionId);
    case CXVTextBlockPropPage::IDD:
      return std::make_unique<CXVTextBlockPropPage>();
    case CXVNodeNamePropPage::IDD:
      return std::make_unique<CXVNodeNamePropPage>(captionId);
    case CXVNodeStylePropPage::IDD:
      return std::make_unique<CXVNodeStylePropPage>(captionId);
    case CXVJunctionTypePropPage::IDD:
      return std::make_unique<CXVJunctionTypePropPage>();
    default:
      // Null means the id belongs to another maker, and InstallPages relies on it to try the next
      // one.
      return nullptr;
  }
}

}  // namespace pm::proppages
