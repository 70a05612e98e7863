#include "automation/autoapi/provider/proxy.h"

namespace UlmecProxy {

ProxyError::ProxyError(unsigned messageId, HRESULT hr, std::vector<Arg> args) : code(hr) {
  std::string format = Ulmec::LoadModuleString(messageId);
  if (format.empty()) {
    text = Ulmec::FormatMessageText("Failed to load a resource with %d id for error 0x%X",
                                    {static_cast<long>(messageId), static_cast<long>(hr)});
  } else {
    text = Ulmec::FormatMessageText(format, args);
  }
}

ProxyError& GetProxyError() {
  static ProxyError current;
  return current;
}

void SetProxyError(const ProxyError& error) { GetProxyError() = error; }

void ClearProxyError() {
  GetProxyError().text.clear();
  GetProxyError().code = 0;
}

void ThrowProxyError(const ProxyError& error) {
  SetProxyError(error);
  throw ProxyException(GetProxyError());
}

}  // namespace UlmecProxy
