#pragma once
// Makes the text, diagram, node tree and junction pages by dialog template
// id, with the tab text the creator gives (0: the template's caption), for
// the page factory of the sheets.
#include <memory>

#include "modelstudio/proppages/base/xv_base_property_page.h"

namespace pm::proppages {

// The page of template 503 (504 opens the same page on the note), 505, 506,
// 508, 520, 521, 523, 524, 547, 548 or 554; null for any other id.
std::unique_ptr<CXVBasePropertyPage> MakeTextAndDiagramPage(UINT templateId, UINT captionId);

}  // namespace pm::proppages
