#include "framework/coremeta/gv_host_messages.h"

#include <utility>

#include "framework/registryif/mil_message.h"

namespace pm::coremeta {
namespace {
HostMessageCalls& Calls() {
  static HostMessageCalls calls;
  return calls;
}
}  // namespace

void SetHostMessageCalls(HostMessageCalls calls) { Calls() = std::move(calls); }

KWTBoolean ShowHostMessage(long interfaceId, long number, const std::vector<KWTString>& texts,
                           long style) {
  if (Calls().showMessage) return Calls().showMessage(interfaceId, number, texts, style);
  MILMessageParameter parameters(static_cast<long>(texts.size()), style);
  for (std::size_t i = 0; i < texts.size(); ++i) parameters.GetArguments()[i] = texts[i];
  return MILInterface::ShowMessage(interfaceId, number, parameters);
}

int DisplayHostMessage(long number, const char* text, unsigned style, const char* caption,
                       int kind) {
  if (Calls().displayMessage) return Calls().displayMessage(number, text, style, caption, kind);
  return MILMessage::DisplayMessage(static_cast<unsigned>(number), text, style, caption, kind);
}

}  // namespace pm::coremeta
