/*
 * Maps the start-up dialog's choices to a result code, or to nothing when a new model lacks a
 * name, and stores the check box on both OK and Cancel; a separate helper gives the context
 * diagram's number text.
 */
#include "modelstudio/shell/core/startup_choice.h"

#include "platform/core/services.h"
#include "uiresources/string_ids.h"

namespace pm::shell {

std::optional<int> StartupDialogOk(const StartupChoice& choice, BOOL* showStartupSetting) {
  // Written before the name check, so a refused OK has already changed the setting.
  if (showStartupSetting) *showStartupSetting = choice.showStartup ? TRUE : FALSE;
  switch (choice.action) {
    case kStartupCreate:
      if (choice.name.empty()) {
        AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrNameNewModelSpecified), MB_OK,
                      pm::platform::kNoHelp);
        return std::nullopt;
      }
      // Radio order and methodology codes differ: kind 1 (IDEF3) answers 2, kind 2 (DFD) answers
      // 1.
      switch (choice.kind) {
        case kStartupKindIdef0:
          return 0;
        case kStartupKindIdef3:
          return 2;
        case kStartupKindDfd:
          return 1;
        default:
          return kStartupResultInvalid;
      }
    case kStartupOpen:
      return kStartupResultOpenFile;
    case kStartupOpenStored:
      return kStartupResultOpenStored;
    default:
      return kStartupResultInvalid;
  }
}

void StartupDialogCancel(const StartupChoice& choice, BOOL* showStartupSetting) {
  if (showStartupSetting) *showStartupSetting = choice.showStartup ? TRUE : FALSE;
}

std::string NewContextDiagramNumber(int methodology, int contextNumber) {
  if (methodology == 2 || methodology == 3) return "1";
  return std::to_string(contextNumber);
}

}  // namespace pm::shell
