#include "reports/reportnav/shell/core/web_commands.h"

namespace pm::reportnav {
namespace {
NoWebCommands g_noWebCommands;
WebCommandHost* g_webCommands = &g_noWebCommands;
}  // namespace

void SetWebCommandHost(WebCommandHost* host) {
  g_webCommands = host ? host : &g_noWebCommands;
}

WebCommandHost& WebCommands() { return *g_webCommands; }

}  // namespace pm::reportnav
