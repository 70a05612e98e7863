/*
 * Keeps one page factory for the whole program in a function-local static, which is replaced as a
 * whole and called by MakePage.
 */
#include "modelstudio/proppages/base/page_factory.h"

#include <utility>

#include "modelstudio/proppages/base/xv_base_property_page.h"

namespace pm::proppages {
namespace {
PageFactory& Factory() {
  static PageFactory factory;
  return factory;
}
}  // namespace

void SetPageFactory(PageFactory factory) { Factory() = std::move(factory); }

PageFactory CurrentPageFactory() { return Factory(); }

std::unique_ptr<CXVBasePropertyPage> MakePage(UINT templateId, UINT captionId, UINT extra) {
  // Calling an empty std::function throws, so it is tested first.
  return Factory() ? Factory()(templateId, captionId, extra) : nullptr;
}

void ResetPageFactory() { Factory() = nullptr; }

}  // namespace pm::proppages
