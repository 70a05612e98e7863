#pragma once
// The choices of the start-up dialog of File New and what they answer,
// without the dialog's window.
#include <optional>
#include <string>

#include "platform/core/wintypes.h"

namespace pm::shell {

// Actions and kinds as the dialog's radio groups hold them.
inline constexpr int kStartupCreate = 0;
inline constexpr int kStartupOpen = 1;
inline constexpr int kStartupOpenStored = 2;
inline constexpr int kStartupKindIdef0 = 0;
inline constexpr int kStartupKindIdef3 = 1;
inline constexpr int kStartupKindDfd = 2;

// Result codes: the methodology of the new model (0 IDEF0, 1 DFD, 2 IDEF3),
// 3 open a model file, 4 open from the repository, -1 no valid choice.
inline constexpr int kStartupResultOpenFile = 3;
inline constexpr int kStartupResultOpenStored = 4;
inline constexpr int kStartupResultInvalid = -1;

struct StartupChoice {
  int action = kStartupCreate;
  std::string name;
  int kind = kStartupKindIdef0;
  BOOL showStartup = TRUE;
};

// OK: the check box goes to *showStartupSetting (when given). Creating
// without a name shows message 14001 and answers nothing (the dialog stays
// open); otherwise the result code.
std::optional<int> StartupDialogOk(const StartupChoice& choice, BOOL* showStartupSetting);

// Cancel stores the check box just the same.
void StartupDialogCancel(const StartupChoice& choice, BOOL* showStartupSetting);

// The number text of a new model's context diagram: "1" for IDEF3 (2) and
// swim lane (3) models, otherwise the model's context diagram number.
std::string NewContextDiagramNumber(int methodology, int contextNumber);

}  // namespace pm::shell
