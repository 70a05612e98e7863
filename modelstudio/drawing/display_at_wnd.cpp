// The window object forms of the drawing targets.
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/qt/qt_window.h"

DisplayAt::DisplayAt(CWnd* window) : DisplayAt(window ? window->m_hWnd : nullptr) {}
