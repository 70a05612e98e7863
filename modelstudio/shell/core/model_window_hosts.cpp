/*
 * Keeps one current host for each part that shows or edits diagrams, so callers fetch it through a
 * getter and never test for null. Each pointer starts at a do-nothing default, which the setters
 * and the reset put back.
 */
#include "modelstudio/shell/core/model_window_hosts.h"

namespace pm::shell {
namespace {

// The defaults live as long as the program, so a pointer falling back to one never dangles. An
// installed host has no such guarantee: its owner must set null before destroying it.
NoMainWindow g_noMainWindow;
MainWindowHost* g_mainWindow = &g_noMainWindow;
NoBoxDisplay g_noBoxDisplay;
BoxDisplayHost* g_boxDisplay = &g_noBoxDisplay;
NoArrowEditing g_noArrowEditing;
ArrowEditingHost* g_arrowEditing = &g_noArrowEditing;
NoNodeTreeLayout g_noNodeTreeLayout;
NodeTreeLayoutHost* g_nodeTreeLayout = &g_noNodeTreeLayout;

}  // namespace

void SetMainWindowHost(MainWindowHost* host) { g_mainWindow = host ? host : &g_noMainWindow; }
MainWindowHost& CurrentMainWindowHost() { return *g_mainWindow; }
void SetBoxDisplayHost(BoxDisplayHost* host) { g_boxDisplay = host ? host : &g_noBoxDisplay; }
BoxDisplayHost& CurrentBoxDisplayHost() { return *g_boxDisplay; }
void SetArrowEditingHost(ArrowEditingHost* host) {
  g_arrowEditing = host ? host : &g_noArrowEditing;
}
ArrowEditingHost& CurrentArrowEditingHost() { return *g_arrowEditing; }
void SetNodeTreeLayoutHost(NodeTreeLayoutHost* host) {
  g_nodeTreeLayout = host ? host : &g_noNodeTreeLayout;
}
NodeTreeLayoutHost& CurrentNodeTreeLayoutHost() { return *g_nodeTreeLayout; }

void ResetModelWindowHosts() {
  g_mainWindow = &g_noMainWindow;
  g_boxDisplay = &g_noBoxDisplay;
  g_arrowEditing = &g_noArrowEditing;
  g_nodeTreeLayout = &g_noNodeTreeLayout;
}

}  // namespace pm::shell
