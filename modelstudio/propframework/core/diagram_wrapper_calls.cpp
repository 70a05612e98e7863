#include "modelstudio/propframework/core/diagram_wrapper_calls.h"

namespace pm::propframework {

namespace {
DiagramWrapperCalls g_calls;
}  // namespace

void SetDiagramWrapperCalls(const DiagramWrapperCalls& calls) { g_calls = calls; }
DiagramWrapperCalls CurrentDiagramWrapperCalls() { return g_calls; }
void ResetDiagramWrapperCalls() { g_calls = DiagramWrapperCalls{}; }

void OpenNewDiagramWindow() {
  if (g_calls.openNewDiagramWindow) g_calls.openNewDiagramWindow();
}

void InvalidTxt(HWND window, int block) {
  if (g_calls.invalidTxt) g_calls.invalidTxt(window, block);
}

void SizeTxt(HWND window, int block) {
  if (g_calls.sizeTxt) g_calls.sizeTxt(window, block);
}

}  // namespace pm::propframework
