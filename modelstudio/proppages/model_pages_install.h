#pragma once
// Hands the model, page setup and header/footer pages to the page factory
// and the Auto-Save Setup dialog to the main frame.
#include "platform/core/wintypes.h"

namespace pm::proppages {

// The `extra` value of a page setup (563) or header/footer (564) request:
// whose values the page edits.
inline constexpr UINT kPagesOfCurrentDiagram = 0, kPagesOfNewDiagrams = 1, kPagesOfNewModels = 2;

void InstallModelPages();

}  // namespace pm::proppages
