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

// The registry interface (interface 1) and the numbers of its messages that
// the framework shows through ShowHostMessage.
inline constexpr long kRegistryInterface = 1;
inline constexpr long kHostMsgNoFactory = 601;    // an item of a type no factory makes
inline constexpr long kHostMsgUnknownType = 602;  // the size of a type the registry does not know
inline constexpr long kHostMsgNoAddIn = 603;      // a component no add-in is registered under
inline constexpr long kHostMsgOwnedOnly = 606;  // an owned-only object deleted apart from its owner
inline constexpr long kHostMsgNoClipFlag = 607;  // a reference property without a clipboard flag

// Where the framework's messages go. RegistryMessages is the program's;
// tests derive doubles.
class COREMETA_API HostMessageHost {
 public:
  virtual ~HostMessageHost() = default;
  // ShowMessage (interface id, message number, texts of the parameter block,
  // message-box style) → the host's answer.
  virtual KWTBoolean showMessage(long interfaceId, long number, const std::vector<KWTString>& texts,
                                 long style) = 0;
  // DisplayMessage (message number, text to append or null, style, caption
  // or null, text kind) → the message box's result.
  virtual int displayMessage(long number, const char* text, unsigned style, const char* caption,
                             int kind) = 0;
};

// MILInterface::ShowMessage and MILMessage::DisplayMessage.
class COREMETA_API RegistryMessages : public HostMessageHost {
 public:
  KWTBoolean showMessage(long interfaceId, long number, const std::vector<KWTString>& texts,
                         long style) override;
  int displayMessage(long number, const char* text, unsigned style, const char* caption,
                     int kind) override;
};

// The host is not owned; null puts RegistryMessages back.
COREMETA_API void SetHostMessageHost(HostMessageHost* host);

COREMETA_API KWTBoolean ShowHostMessage(long interfaceId, long number,
                                        const std::vector<KWTString>& texts, long style);
COREMETA_API int DisplayHostMessage(long number, const char* text, unsigned style,
                                    const char* caption, int kind);

}  // namespace pm::coremeta
