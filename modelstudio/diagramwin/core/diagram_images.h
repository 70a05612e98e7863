#pragma once
// Raster pictures of diagrams: a diagram painted with its frame into a new
// bitmap at the print scale, the picture files of designer reports, and the
// visual difference picture of two diagrams (light red what only the first
// shows, green what only the second shows, black what both show).
//
// Picture layout (shared with the metafiles): 5 units around the page, the
// header (88 or 22 units) above and the footer (64 or 22) below it; a
// bitmap is 10 units wider and higher than that rectangle.
#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

HBITMAP diagram_to_bitmap(sModel* model, int diagram);
// Writes "<folder>/Images/diagram<n>.jpeg"; nonzero when written.
int GetCurrentDiagAsBitmap(const char* folder, int n);
// Lets the user save the bitmap (which is deleted in any case) as a JPEG,
// bitmap, TIFF or Targa file; 1 when saved, 0 when cancelled or failed.
int save_diagram_image_as(HBITMAP bitmap, int open_flag);
HBITMAP make_diff_bitmap(sModel* a, int da, sModel* b, int db);
void save_diff_image(sModel* a, int da, sModel* b, int db, int open_flag);
// entries: four bytes each, blue, green, red, spare. Null for count 0.
HPALETTE make_palette_from_colors(int count, const std::uint8_t* entries);
void merge_diff_pixels(HDC first, HDC second, int height, int width, COLORREF neither,
                       COLORREF first_only, COLORREF second_only, COLORREF both);
// 1 when the folder exists or was made; else 0 after "Cannot Create
// Directory <path>".
int create_directory_checked(const char* path);

namespace pm::diagramwin {

// Header and footer heights of a page in the picture layout.
int PictureHeaderHeight(const sPage* page);
int PictureFooterHeight(const sPage* page);
// Sets the workspace record for the picture layout with the given header
// and footer heights (scroll origin, visible rectangle, painted cells).
void SetPictureLayout(_sCww* ww, int header, int footer);

// The image formats of the save dialog and the report pictures.
enum class ImageKind { Jpeg, Bmp, Tiff, Tga };

// What pictures need of the window layer: writing a bitmap as an image
// file, the save dialog (answers the chosen path), opening a saved file with
// its program and the message when that fails, and the node tree layout.
class ImageHost {
 public:
  virtual ~ImageHost() = default;
  virtual bool writeImage(HBITMAP bitmap, const std::string& path, ImageKind kind) = 0;
  virtual bool askSavePath(const std::string& initialFolder, std::string* path) = 0;
  virtual bool openDocument(const std::string& path) = 0;
  virtual void reportOpenError(const std::string& path) = 0;
  virtual void layoutNodeTree(_sCww* ww) = 0;
};
// The least sensible answers: no image is written, the dialog is cancelled,
// the platform's document opener with its message on failure, no layout.
class DefaultImageHost : public ImageHost {
 public:
  bool writeImage(HBITMAP, const std::string&, ImageKind) override { return false; }
  bool askSavePath(const std::string&, std::string*) override { return false; }
  bool openDocument(const std::string& path) override;
  void reportOpenError(const std::string& path) override;
  void layoutNodeTree(_sCww*) override {}
};
// Installs the host; null puts the default host back. The host must
// outlive its use.
void SetImageHost(ImageHost* host);

// The kind an extension (without the dot, any case) selects, false for
// another one.
bool ImageKindOfPath(const std::string& path, ImageKind* kind);
// Writes through a temporary file beside the target, renamed over it only
// when the write succeeded; false (the target untouched) otherwise.
bool WriteImageFile(HBITMAP bitmap, const std::string& path, ImageKind kind);

}  // namespace pm::diagramwin
