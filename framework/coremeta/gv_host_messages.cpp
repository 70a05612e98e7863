#include "framework/coremeta/gv_host_messages.h"

#include <utility>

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
  if (!Calls().showMessage) return KWTFalse;
  return Calls().showMessage(interfaceId, number, texts, style);
}

int DisplayHostMessage(long number, const char* text, unsigned style, const char* caption,
                       int kind) {
  if (!Calls().displayMessage) return 0;
  return Calls().displayMessage(number, text, style, caption, kind);
}

}  // namespace pm::coremeta
