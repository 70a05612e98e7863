/*
 * Puts a page factory in front of the current one, trying the text and diagram pages, then the
 * style pages.
 */
#include "modelstudio/proppages/pages_install.h"

#include <memory>
#include <utility>

#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/page_makers.h"
#include "modelstudio/proppages/style_page_makers.h"

namespace pm::proppages {

void InstallPages() {
  // The earlier factory is captured before it is replaced; if there was none, unknown ids give
  // null.
  SetPageFactory([before = CurrentPageFactory()](UINT templateId, UINT captionId, UINT extra) {
    if (auto page = MakeTextAndDiagramPage(templateId, captionId)) return page;
    if (auto page = MakeStylePage(templateId, captionId, extra)) return page;
    return before ? before(templateId, captionId, extra) : std::unique_ptr<CXVBasePropertyPage>();
  });
}

}  // namespace pm::proppages
