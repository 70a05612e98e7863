#pragma once
// The handlers of the frame's command table that are the frame's own, as
// InstallFrameCommands registers them.
#include <vector>

#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

class CCmdUI;

namespace pm::shell {

// Tools > Arrow Editor: the arrow dictionary (414) with no arrow chosen.
void OnArrowEditor(pm::uiresources::CommandId id);
// Tools > Reports: the report dialog of the command, g_inrptfn raised.
void OnReport(pm::uiresources::CommandId id);
// Tools > Preferences, then the model colours it may have switched.
void OnPreferences(pm::uiresources::CommandId id);
// The Report Builder (25780) and its recent templates (25781-25790).
void OnReportBuilder(pm::uiresources::CommandId id);
// Tools > Auto-Save Setup.
void OnAutoSaveSetup(pm::uiresources::CommandId id);
// The dictionary commands: the dictionary's document and view.
void OnDictionary(pm::uiresources::CommandId id);
// The Report Builder item shows the recently used report templates.
void UpdateReportBuilderItem(CCmdUI* ui);
// The ids of the dictionary commands OnDictionary serves.
std::vector<pm::uiresources::CommandId> DictionaryCommandIds();

}  // namespace pm::shell
