/*
 * Carries out the file side of diagram pictures: saving a bitmap, asking for a path, opening the
 * saved file, and laying out a node tree through a function given at construction. The class hands
 * the first two to the local helpers. Opening and error reporting share the stored launcher, so
 * reportOpenError speaks of the latest openDocument call.
 */
#include "modelstudio/diagramwin/diagram_pictures_window.h"

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/diagram_print_commands.h"
#include "modelstudio/gridcells/core/command_launcher.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

bool WriteImage(HBITMAP bitmap, const std::string& path, ImageKind kind) {
  using pm::platform::ui::ImageFormat;
  // The kind's number is the index, so the table must keep the order of ImageKind, and a kind must
  // lie in 0 to 3.
  static const ImageFormat formats[] = {ImageFormat::Jpeg, ImageFormat::Bmp, ImageFormat::Tiff,
                                        ImageFormat::Tga};
  return pm::platform::ui::SaveBitmapFile(bitmap, path, formats[static_cast<int>(kind)]);
}

// The save dialog of a picture: JPEG, bitmap, TIFF or Targa, refusing other
// extensions with 13138.
bool AskSavePath(const std::string& folder, std::string* path) {
  static const char* const kExtensions[] = {"JPG", "BMP", "TIF", "TGA"};
  CXVFileSaveDialog dialog("JPG", nullptr, 0x816, LoadMsgStr(kStrJPEGJpgJpgBitmap), kExtensions, 4,
                           pm::uiresources::kStrCannotSaveFileMustJPEG,
                           CWnd::FromHandle(_hWndFrame));
  dialog.m_ofn.initialDir = folder;
  dialog.m_ofn.filterIndex = 1;
  dialog.m_ofn.title = LoadMsgStr(kStrDiagramCompareFileName);
  // Cancelling leaves *path untouched; an accepted but empty path also returns false.
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName();
  return !path->empty();
}

}  // namespace

DiagramPictureFiles::DiagramPictureFiles(void (*layout)(_sCww* workspace)) : layout_(layout) {}
// Defined here because the header only forward-declares XVCommandLauncher, and unique_ptr needs
// the complete type to delete it.
DiagramPictureFiles::~DiagramPictureFiles() = default;
bool DiagramPictureFiles::writeImage(HBITMAP bitmap, const std::string& path, ImageKind kind) {
  return WriteImage(bitmap, path, kind);
}
bool DiagramPictureFiles::askSavePath(const std::string& folder, std::string* path) {
  return AskSavePath(folder, path);
}
bool DiagramPictureFiles::openDocument(const std::string& path) {
  // Replaces the launcher of the previous call and keeps the new one after a failure, since
  // reportOpenError asks it for the reason.
  lastLaunch_ =
      std::make_unique<XVCommandLauncher>(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
  return lastLaunch_->Launch(path) != FALSE;
}
void DiagramPictureFiles::reportOpenError(const std::string&) {
  // The path is not used, and before the first openDocument call nothing is reported.
  if (lastLaunch_) lastLaunch_->ReportError();
}
void DiagramPictureFiles::layoutNodeTree(_sCww* ww) {
  if (layout_) layout_(ww);
}

}  // namespace pm::diagramwin
