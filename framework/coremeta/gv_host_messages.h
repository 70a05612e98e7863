#pragma once
// The host's message services the framework reports through: the registry
// interface's ShowMessage (messages 601 and 602 of interface 1) and the
// framework message box DisplayMessage (60505). They are registryif's
// MILInterface::ShowMessage and MILMessage::DisplayMessage unless a test
// installs calls of its own.
#include <functional>
#include <vector>

#include "coremeta_export.h"
#include "framework/coretools/kwt_string.h"

namespace pm::coremeta {

struct HostMessageCalls {
  // ShowMessage (interface id, message number, texts of the parameter block,
  // message-box style) → the host's answer.
  std::function<KWTBoolean(long, long, const std::vector<KWTString>&, long)> showMessage;
  // DisplayMessage (message number, text to append or null, style, caption
  // or null, text kind) → the message box's result.
  std::function<int(long, const char*, unsigned, const char*, int)> displayMessage;
};

// Replaces the installed calls; empty members restore their defaults.
COREMETA_API void SetHostMessageCalls(HostMessageCalls calls);

COREMETA_API KWTBoolean ShowHostMessage(long interfaceId, long number,
                                        const std::vector<KWTString>& texts, long style);
COREMETA_API int DisplayHostMessage(long number, const char* text, unsigned style,
                                    const char* caption, int kind);

}  // namespace pm::coremeta
