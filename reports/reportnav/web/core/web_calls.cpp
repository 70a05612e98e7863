#include "reports/reportnav/web/core/web_calls.h"

namespace pm::reportnav::web {

namespace {
WebDialogCalls Defaults() {
  WebDialogCalls calls;
  calls.editPage = [](CWebPage&, CHtmlElement*) { return false; };
  calls.linksDialog = [](CWebPage&) { return false; };
  calls.showFindDialog = [](CWebPage&, void*) -> void* { return nullptr; };
  calls.destroyFindDialog = [](void*) {};
  calls.exportStyleText = [](const std::string&, std::string&) { return false; };
  return calls;
}
WebDialogCalls& Calls() {
  static WebDialogCalls* calls = new WebDialogCalls(Defaults());
  return *calls;
}
}  // namespace

void SetWebDialogCalls(const WebDialogCalls& calls) {
  WebDialogCalls merged = Defaults();
  if (calls.editPage) merged.editPage = calls.editPage;
  if (calls.linksDialog) merged.linksDialog = calls.linksDialog;
  if (calls.showFindDialog) merged.showFindDialog = calls.showFindDialog;
  if (calls.destroyFindDialog) merged.destroyFindDialog = calls.destroyFindDialog;
  if (calls.exportStyleText) merged.exportStyleText = calls.exportStyleText;
  Calls() = merged;
}

const WebDialogCalls& WebDialogs() { return Calls(); }

}  // namespace pm::reportnav::web
