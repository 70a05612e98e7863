/*
 * Forwards repaint, sizing and window-opening requests to two replaceable hosts held in pointers
 * private to this code. Each pointer starts at a do-nothing object, and the setters turn null back
 * into it, so the forwarding calls need no null check.
 */
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"

namespace pm::propframework {

namespace {
NoWrapperDrawing g_noDrawing;
WrapperDrawingHost* g_drawing = &g_noDrawing;
NoNewDiagramWindow g_noWindow;
NewDiagramWindowHost* g_window = &g_noWindow;
}  // namespace

// A registered host must stay alive until another one or null replaces it.
void SetWrapperDrawingHost(WrapperDrawingHost* host) { g_drawing = host ? host : &g_noDrawing; }
WrapperDrawingHost& CurrentWrapperDrawingHost() { return *g_drawing; }
void SetNewDiagramWindowHost(NewDiagramWindowHost* host) { g_window = host ? host : &g_noWindow; }
NewDiagramWindowHost& CurrentNewDiagramWindowHost() { return *g_window; }

void OpenNewDiagramWindow() { g_window->openNewDiagramWindow(); }
void InvalidFrameFooter(HWND window) { g_drawing->invalidFrameFooter(window); }
void InvalidTxt(HWND window, int block) { g_drawing->invalidTxt(window, block); }
void SizeTxt(HWND window, int block) { g_drawing->sizeTxt(window, block); }

}  // namespace pm::propframework
