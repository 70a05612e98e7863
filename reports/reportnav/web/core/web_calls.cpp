#include "reports/reportnav/web/core/web_calls.h"

namespace pm::reportnav::web {

namespace {
NoWebPageDialogs g_noDialogs;
WebPageDialogHost* g_dialogs = &g_noDialogs;
NoExportStyles g_noStyles;
ExportStyleHost* g_styles = &g_noStyles;
}  // namespace

WebPageDialogHost* SetWebPageDialogHost(WebPageDialogHost* host) {
  WebPageDialogHost* previous = g_dialogs;
  g_dialogs = host ? host : &g_noDialogs;
  return previous;
}

WebPageDialogHost& WebDialogs() { return *g_dialogs; }

ExportStyleHost* SetExportStyleHost(ExportStyleHost* host) {
  ExportStyleHost* previous = g_styles;
  g_styles = host ? host : &g_noStyles;
  return previous;
}

ExportStyleHost& ExportStyles() { return *g_styles; }

}  // namespace pm::reportnav::web
