/*
 * Sends the framework's messages through one replaceable host pointer, which starts at a built-in
 * host that forwards them to the registry interface. An installed host is held by address only, so
 * it must stay alive until another host, or null, is installed.
 */
#include "framework/coremeta/gv_host_messages.h"

#include "framework/registryif/mil_message.h"

namespace pm::coremeta {
namespace {
RegistryMessages g_registry;
HostMessageHost* g_messages = &g_registry;
}  // namespace

KWTBoolean RegistryMessages::showMessage(long interfaceId, long number,
                                         const std::vector<KWTString>& texts, long style) {
  MILMessageParameter parameters(static_cast<long>(texts.size()), style);
  // The block was sized from the same vector, so each text has its slot; an empty vector leaves
  // the block without arguments and the loop does not run.
  for (std::size_t i = 0; i < texts.size(); ++i) parameters.GetArguments()[i] = texts[i];
  return MILInterface::ShowMessage(interfaceId, number, parameters);
}

int RegistryMessages::displayMessage(long number, const char* text, unsigned style,
                                     const char* caption, int kind) {
  return MILMessage::DisplayMessage(static_cast<unsigned>(number), text, style, caption, kind);
}

void SetHostMessageHost(HostMessageHost* host) { g_messages = host ? host : &g_registry; }

KWTBoolean ShowHostMessage(long interfaceId, long number, const std::vector<KWTString>& texts,
                           long style) {
  return g_messages->showMessage(interfaceId, number, texts, style);
}

int DisplayHostMessage(long number, const char* text, unsigned style, const char* caption,
                       int kind) {
  return g_messages->displayMessage(number, text, style, caption, kind);
}

}  // namespace pm::coremeta
