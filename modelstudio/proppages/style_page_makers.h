#pragma once
// Makes the arrow style, font and colour pages by dialog template id for
// the page factory of the sheets.
#include <memory>

#include "modelstudio/proppages/base/xv_base_property_page.h"

namespace pm::proppages {

// The page of template 526, 512 (the variant by caption and extra, see
// MakeFontPage) or 515; null for any other id.
std::unique_ptr<CXVBasePropertyPage> MakeStylePage(UINT templateId, UINT captionId, UINT extra);

}  // namespace pm::proppages
