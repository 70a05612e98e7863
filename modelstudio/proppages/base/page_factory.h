#pragma once
// The property pages of the object kinds that are built elsewhere reach the
// sheets of the hit handlers through this factory: a page by its dialog
// template, the caption string it is made with (0: the template's) and one
// further value some pages take (the plural kind name of a font page, 0
// none). Until the pages exist, the default makes none and the sheet
// leaves the page out.
#include <functional>
#include <memory>

#include "platform/core/wintypes.h"

class CXVBasePropertyPage;

namespace pm::proppages {

using PageFactory = std::function<std::unique_ptr<CXVBasePropertyPage>(UINT templateId,
                                                                       UINT captionId, UINT extra)>;
void SetPageFactory(PageFactory factory);
// The factory installed now (empty when none is).
PageFactory CurrentPageFactory();
// Null when no page is made for the request.
std::unique_ptr<CXVBasePropertyPage> MakePage(UINT templateId, UINT captionId, UINT extra = 0);
void ResetPageFactory();

// Dialog templates of the pages the sheets ask the factory for.
inline constexpr UINT kStatusPage = 505, kFontPage = 512, kColorNamePage = 515,
                      kDiagramNamePage = 520, kDiagramKitPage = 521, kArrowStylePage = 526,
                      kCurrentPageSetupPage = 563, kHeaderFooterPage = 564,
                      kDiagramDrawStylePage = 567;

}  // namespace pm::proppages
