/*
 * Maps a dialog template id to a newly made page that the caller owns.
 */
#include "modelstudio/proppages/style_page_makers.h"

#include "modelstudio/proppages/arrow_style_page.h"
#include "modelstudio/proppages/color_page.h"
#include "modelstudio/proppages/font_pages.h"

namespace pm::proppages {

std::unique_ptr<CXVBasePropertyPage> MakeStylePage(UINT templateId, UINT captionId, UINT extra) {
  switch (templateId) {
    case CXVArrowStylePropPage::IDD:
      return std::make_unique<CXVArrowStylePropPage>();
    case CXVNameFontPropPage::IDD:
      return MakeFontPage(captionId, extra);
    case CXVColorNamePropPage::IDD:
      return std::make_unique<CXVColorNamePropPage>(captionId);
    default:
      // Null lets the caller tell an id that is not handled here from a page that was made.
      return nullptr;
  }
}

}  // namespace pm::proppages
