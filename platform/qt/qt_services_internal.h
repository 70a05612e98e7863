#pragma once
// The Qt services of this library, made for its installers.
#include <memory>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/font_enum.h"

namespace pm::platform::ui {

std::shared_ptr<MessageBoxService> MakeQtMessageBox();
std::shared_ptr<CursorService> MakeQtCursor();
std::shared_ptr<ClipboardService> MakeQtClipboard();
// Posted messages and timers on Qt's event loop.
std::shared_ptr<MessageLoop> MakeQtMessageLoop();
// The toolkit's fonts for the font enumeration.
std::shared_ptr<pm::platform::gdi::FontCatalogue> MakeQtFontCatalogue();

}  // namespace pm::platform::ui
