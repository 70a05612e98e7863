#pragma once
// The window side of diagram pictures: image files written by the Qt image
// layer, the save dialog of a picture, and the node tree layout that the
// picture and print code call before they draw a node tree.
#include <memory>
#include <string>

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "procdata/core/diagram.h"

class XVCommandLauncher;

namespace pm::diagramwin {

// The pictures' host in the program: image files through the Qt image
// layer, the picture save dialog (JPEG, bitmap, TIFF, Targa), a saved file
// opened by the command launcher with its reason on failure, and the node
// tree layout it is given (none: nothing is laid out).
class DiagramPictureFiles : public ImageHost {
 public:
  explicit DiagramPictureFiles(void (*layout)(_sCww* workspace) = nullptr);
  ~DiagramPictureFiles() override;
  bool writeImage(HBITMAP bitmap, const std::string& path, ImageKind kind) override;
  bool askSavePath(const std::string& initialFolder, std::string* path) override;
  bool openDocument(const std::string& path) override;
  void reportOpenError(const std::string& path) override;
  void layoutNodeTree(_sCww* ww) override;

 private:
  void (*layout_)(_sCww* workspace);
  std::unique_ptr<XVCommandLauncher> lastLaunch_;
};

// Installs the pictures' host and the print commands; layout: the node tree
// layout of the special diagram kinds.
void InstallPictures(void (*layout)(_sCww* workspace));

}  // namespace pm::diagramwin
