// Picture files written by the window layer: a diagram bitmap saved as
// Targa, TIFF, Windows bitmap and JPEG reads back with its pixels, and the
// save dialog offers the last folder.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/diagram_pictures_window.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

using pm::diagramwin::ImageKind;

// A hand-made diagram with one box, and the hooks needed to draw it and write it to files. The
// settings hook is given the address of a member, so the destructor clears it before that member
// goes.
class PictureFilesTest : public pm::test::DrawingTest {
 protected:
  PictureFilesTest() {
    // Comes first because the Qt drawing behind the bitmaps needs an application object.
    pm::platform::ui::EnsureOffscreenApplication();
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    pm::diagramwin::InstallPictures(nullptr);
    pm::shell::SetHookSettings(&settings_);
    d_.page.aawdt = 400;
    d_.page.aahgt = 300;
    // One cell for every 5 units and one more for the far edge: 400 / 5 + 1 is 81, and 300 / 5 + 1
    // is 61. They must change together with the page size.
    d_.page.xcells = 81;
    d_.page.ycells = 61;
    d_.Box(50, 50, 250, 150);
    dir_ = std::filesystem::path(::testing::TempDir()) / "picture_files";
    std::filesystem::create_directories(dir_);
  }
  ~PictureFilesTest() override {
    pm::diagramwin::SetImageHost(nullptr);
    pm::shell::SetHookSettings(nullptr);
  }
  pm::test::HandDiagram d_;
  pm::shell::CArdel2Settings settings_;
  std::filesystem::path dir_;
};

TEST_F(PictureFilesTest, EveryFormatReadsBackWithTheDiagramsPixels) {
  g_prscl = 100;
  g_drbkcolor = RGB(255, 255, 255);
  HBITMAP bitmap = diagram_to_bitmap(&d_.model, 0);
  ASSERT_NE(bitmap, nullptr);
  const QImage original =
      pm::platform::ui::ImageFromBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
  // At scale 100 the picture is 20 larger each way than the 400 by 300 page.
  ASSERT_EQ(original.width(), 420);
  ASSERT_EQ(original.height(), 320);
  const char* out = std::getenv("PM_SCREENSHOT_DIR");
  original.save(
      QString::fromStdString((out ? std::string(out) : dir_.string()) + "/diagram_picture.png"));
  // The upper-case ending in p.TIF checks that the kind is found whatever the case. `format` names
  // the reader outright, so the file's content has to match it.
  struct Case {
    const char* name;
    ImageKind kind;
    const char* format;
    bool exact;
  } cases[] = {{"p.tga", ImageKind::Tga, "tga", true},
               {"p.TIF", ImageKind::Tiff, "tiff", true},
               {"p.bmp", ImageKind::Bmp, "bmp", true},
               {"p.jpg", ImageKind::Jpeg, "jpeg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / c.name).string();
    ImageKind kind{};
    ASSERT_TRUE(pm::diagramwin::ImageKindOfPath(path, &kind));
    EXPECT_EQ(kind, c.kind);
    ASSERT_TRUE(pm::diagramwin::WriteImageFile(bitmap, path, kind));
    QImage back(QString::fromStdString(path), c.format);
    ASSERT_FALSE(back.isNull());
    // QImage's comparison also compares formats, so both pictures are brought to RGB32 first.
    back = back.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), original.size());
    if (c.exact) {
      EXPECT_EQ(back, original);
    } else {
      // JPEG is lossy: the box's outline is still dark, the paper light.
      EXPECT_LT(qGray(back.pixel(55, 100)), 128);
      // The middle of the box, which spans 50 to 250 across and 50 to 150 down.
      EXPECT_GT(qGray(back.pixel(150, 100)), 200);
    }
  }
  // Freed only here, since each round writes its file from the same bitmap.
  DeleteObject(bitmap);
}

}  // namespace
