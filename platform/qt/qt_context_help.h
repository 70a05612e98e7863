#pragma once
// Context-help mode: the question-mark cursor until the next click, which is
// kept from its window and handed to the caller with the window under it;
// Escape leaves the mode without help. One mode at a time in the process.
#include <QPoint>
#include <functional>

#include "platform_ui_export.h"

class QWidget;

namespace pm::platform::ui {

// target: the widget under the click (null outside the program's windows);
// global: the click's screen point.
using ContextHelpClick = std::function<void(QWidget* target, const QPoint& global)>;

// Enters the mode (a mode already on is left first, without its click).
PLATFORM_UI_API void BeginContextHelp(ContextHelpClick onClick);
// Leaves the mode without a click; nothing when it is off.
PLATFORM_UI_API void EndContextHelp();
PLATFORM_UI_API bool InContextHelp();

}  // namespace pm::platform::ui
