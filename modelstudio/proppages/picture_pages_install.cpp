/*
 * Adds the box shape, draw style and graphical extensions pages to the page factory and connects
 * the bitmap dictionary command. The new factory wraps the one in place, so whichever was
 * installed last is asked first.
 */
#include "modelstudio/proppages/picture_pages_install.h"

#include <memory>

#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/bitmap_editor_dlg.h"
#include "modelstudio/proppages/box_shape_page.h"
#include "modelstudio/proppages/draw_style_page.h"
#include "modelstudio/proppages/graphical_extensions_page.h"
#include "modelstudio/shell/commands.h"
#include "uiresources/command_ids.h"

namespace pm::proppages {
namespace {

std::unique_ptr<CXVBasePropertyPage> MakePicturePage(UINT templateId, UINT captionId) {
  switch (templateId) {
    case CActivityBoxShapePPage::IDD:
      return std::make_unique<CActivityBoxShapePPage>(captionId);
    case CDiagramDrawStylePropPage::IDD:
      return std::make_unique<CDiagramDrawStylePropPage>(captionId);
    case CGraphicalExtensionsPropPage::IDD:
      return std::make_unique<CGraphicalExtensionsPropPage>(captionId);
    default:
      // Null passes the request on to the earlier factory.
      return nullptr;
  }
}

}  // namespace

void InstallBitmapDictionary() {
  // The handler serves this one command, so it ignores the id it is given.
  pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdDictionaryBitmaps,
                                    [](pm::uiresources::CommandId) { RunBitmapDictionary(); });
}

void InstallPicturePages() {
  // The current factory is read while the lambda is built, before SetPageFactory runs; read later,
  // it would be this lambda itself.
  SetPageFactory([before = CurrentPageFactory()](UINT templateId, UINT captionId, UINT extra) {
    if (auto page = MakePicturePage(templateId, captionId)) return page;
    return before ? before(templateId, captionId, extra) : std::unique_ptr<CXVBasePropertyPage>();
  });
  InstallBitmapDictionary();
}

}  // namespace pm::proppages
