// Diagram pictures: bitmap sizes of the picture layout, the difference
// picture of two diagrams, report picture files and the save of a picture,
// each with the state that every way out must put back.
#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/shell/core/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using pm::diagramwin::ImageKind;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Files the image writer was asked for, and whether it succeeds.
struct Written {
  // Holds each request with its path and format, including those that are then made to fail.
  std::vector<std::pair<std::string, ImageKind>> files;
  bool ok = true;
  std::string chosen;  // the save dialog's answer; empty: cancelled
  std::string offered;
  std::vector<std::string> opened;
};
Written* g_w = nullptr;
// The profile hooks capture nothing, so their store lives at namespace scope, and the fixture
// clears it for each test.
std::map<std::string, std::string> g_profile;

// Draws two hand-built diagrams, a_ and b_, into bitmaps and follows the pictures to disk. The
// window layer is replaced by ScriptedFiles, which reads its script from and reports to w_ through
// g_w, and the profile by a map in memory. Tests set g_cww and g_prscl before a call, as the
// drawing code takes the current workspace and the scale from these globals, and check afterwards
// that what a call changed is back.
class ImagesTest : public DrawingTest {
 protected:
  ImagesTest() {
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    g_w = &w_;
    g_profile.clear();
    pm::diagramwin::SetImageHost(&files_);
    // Starts from the hooks in force and replaces only the two profile calls, so the others keep
    // working.
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.get_default_sect_profile_string = [](const char* name, const char* dflt) {
      auto it = g_profile.find(name);
      return it == g_profile.end() ? std::string(dflt) : it->second;
    };
    hooks.write_default_sect_profile_string = [](const char* name, const char* value) {
      g_profile[name] = value;
      return 1;
    };
    pm::procdata::SetLibraryHooks(hooks);
    pm::shell::SetHookSettings(&settings_);
    // Both diagrams get the same size, so their pictures can be compared pixel by pixel. The cell
    // counts fit a step of 5: 1040 / 5 + 1 = 209 and 800 / 5 + 1 = 161.
    for (HandDiagram* d : {&a_, &b_}) {
      d->page.aawdt = 1040;
      d->page.aahgt = 800;
      d->page.xcells = 209;
      d->page.ycells = 161;
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("images_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // The globals point at members of this object, so they are reset here, before those members are
  // destroyed.
  ~ImagesTest() override {
    pm::shell::SetHookSettings(nullptr);
    pm::diagramwin::SetImageHost(nullptr);
    pm::procdata::ResetHooks();
    g_w = nullptr;
    std::filesystem::remove_all(dir_);
  }
  static const Pixmap& Pixels(HBITMAP b) { return *PixmapOf(b); }
  // The window layer as the test scripts it through g_w: written files,
  // the offered folder and chosen path, the documents opened.
  struct ScriptedFiles : pm::diagramwin::DefaultImageHost {
    bool writeImage(HBITMAP, const std::string& path, ImageKind kind) override {
      // Recorded before the failure check, so a test can also see the attempts that failed.
      g_w->files.emplace_back(path, kind);
      if (!g_w->ok) return false;
      // Leaves a real file behind, because the code under test renames it and the tests look for
      // it on disk.
      std::ofstream(path) << "picture";
      return true;
    }
    bool askSavePath(const std::string& folder, std::string* path) override {
      g_w->offered = folder;
      *path = g_w->chosen;
      return !g_w->chosen.empty();
    }
    bool openDocument(const std::string& path) override {
      g_w->opened.push_back(path);
      return true;
    }
  } files_;

  HandDiagram a_, b_;
  Written w_;
  pm::shell::CArdel2Settings settings_;
  std::filesystem::path dir_;
  ScopedService<ScriptedMessageBox> box_;
};

TEST_F(ImagesTest, BitmapSizeFollowsThePictureLayoutAndTheScale) {
  a_.page.idefkit = 1;    // header 88
  a_.page.ideftitle = 2;  // footer 22
  struct Case {
    int scale, width, height;
  } cases[] = {{100, 1060, 930}, {50, 530, 465}};
  // At 100 percent the width is 1040 + 20 = 1060 and the height 800 + 88 + 22 + 20 = 930: page,
  // header, footer and 20 of margin. At 50 percent both are halved, to 530 and 465.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    g_prscl = c.scale;
    const _sCww before = a_.ww;
    // Makes the other diagram current, so a call that left g_cww on the drawn one would be
    // noticed.
    g_cww = &b_.ww;
    HBITMAP bitmap = diagram_to_bitmap(&a_.model, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Pixels(bitmap).width, c.width);
    EXPECT_EQ(Pixels(bitmap).height, c.height);
    DeleteObject(bitmap);
    EXPECT_EQ(g_cww, &b_.ww);
    EXPECT_EQ(a_.page.zoom, 100);
    EXPECT_EQ(a_.ww.visright, before.visright);
    EXPECT_EQ(a_.ww.dispoff[1], before.dispoff[1]);
  }
}

TEST_F(ImagesTest, ABitmapTooLargeForMemorySaysSoAndPutsEverythingBack) {
  // Two million units each way at full scale come to 4,000,000,000,000 pixels, more than can be
  // allocated.
  a_.page.aawdt = 2000000;
  a_.page.aahgt = 2000000;
  g_prscl = 100;
  box_->Answer(IDOK);
  HBITMAP bitmap = diagram_to_bitmap(&a_.model, 0);
  EXPECT_EQ(bitmap, nullptr);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text,
            "Couldn't create bitmap.\nIt may be too large for available memory.");
  // The early way out must restore zoom and the visible area just as a successful drawing does.
  EXPECT_EQ(a_.page.zoom, 100);
  EXPECT_EQ(a_.ww.visleft, 0);
}

TEST_F(ImagesTest, MergeColoursEachPixelByWhichPictureInkedIt) {
  // Pixels: neither, first only, second only, both.
  HBITMAP fa = CreateBitmap(4, 1, 1, 32, nullptr), fb = CreateBitmap(4, 1, 1, 32, nullptr);
  // Neither black nor white, to show that any colour other than the black background counts as
  // ink.
  const std::uint32_t ink = 0xFF102030;
  PixmapOf(fa)->pixels = {0xFF000000, ink, 0xFF000000, ink};
  PixmapOf(fb)->pixels = {0xFF000000, 0xFF000000, ink, ink};
  HDC da = CreateCompatibleDC(nullptr), db = CreateCompatibleDC(nullptr);
  SelectObject(da, fa);
  SelectObject(db, fb);
  // The colours stand for neither, first only, second only and both, in that order. The result
  // goes into the first context's bitmap, which is why fa is checked below.
  merge_diff_pixels(da, db, 1, 4, RGB(255, 255, 255), RGB(255, 128, 128), RGB(32, 255, 32),
                    RGB(0, 0, 0));
  DeleteDC(da);
  DeleteDC(db);
  const std::vector<std::uint32_t> expect{0xFFFFFFFF, 0xFFFF8080, 0xFF20FF20, 0xFF000000};
  EXPECT_EQ(PixmapOf(fa)->pixels, expect);
  DeleteObject(fa);
  DeleteObject(fb);
}

TEST_F(ImagesTest, IdenticalDiagramsDifferInNothingAndABoxOnlyInTheSecondIsGreen) {
  a_.Box(100, 100, 300, 200);
  b_.Box(100, 100, 300, 200);
  g_prscl = 100;
  // The current workspace, the model and the text colour get values that are easy to recognise, so
  // the checks at the end can tell that each was restored.
  g_cww = &a_.ww;
  gp_cm = &b_.model;
  g_drtxtcolor = RGB(1, 2, 3);
  auto colours = [](HBITMAP bitmap) {
    std::set<std::uint32_t> seen(Pixels(bitmap).pixels.begin(), Pixels(bitmap).pixels.end());
    return seen;
  };
  HBITMAP same = make_diff_bitmap(&a_.model, 0, &b_.model, 0);
  ASSERT_NE(same, nullptr);
  const auto seen = colours(same);
  EXPECT_TRUE(seen.count(0xFF000000));  // the box both show
  // With nothing to tell the pictures apart, only the colours for "both" and "neither" may occur.
  for (std::uint32_t c : seen) EXPECT_TRUE(c == 0xFF000000 || c == 0xFFFFFFFF) << std::hex << c;
  DeleteObject(same);

  b_.Box(500, 400, 700, 500);
  HBITMAP diff = make_diff_bitmap(&a_.model, 0, &b_.model, 0);
  ASSERT_NE(diff, nullptr);
  const Pixmap& p = Pixels(diff);
  // The left edge of the new box, 5 units in from the picture's corner.
  EXPECT_EQ(p.pixels[static_cast<size_t>(455) * p.width + 505], 0xFF20FF20u);
  // The first diagram has nothing that the second lacks, so its colour must not appear.
  EXPECT_FALSE(colours(diff).count(0xFFFF8080));
  DeleteObject(diff);
  EXPECT_EQ(g_cww, &a_.ww);
  EXPECT_EQ(gp_cm, &b_.model);
  EXPECT_EQ(g_drtxtcolor, RGB(1, 2, 3));
  EXPECT_EQ(b_.page.zoom, 100);
}

TEST_F(ImagesTest, ReportPictureGoesIntoACreatedImagesFolder) {
  g_cww = &a_.ww;
  g_prscl = 100;
  const std::string folder = (dir_ / "report").string();
  // Neither the report folder nor Images below it exists yet, so the call has to create both. The
  // number 3 becomes part of the file name.
  EXPECT_NE(GetCurrentDiagAsBitmap(folder.c_str(), 3), 0);
  ASSERT_EQ(w_.files.size(), 1u);
  EXPECT_EQ(w_.files[0].second, ImageKind::Jpeg);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "report" / "Images" / "diagram3.jpeg"));
  // Only the final name is left: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "report" / "Images"),
                          std::filesystem::directory_iterator()),
            1);
  // Without a current workspace there is no diagram to draw, and the answer is 0.
  g_cww = nullptr;
  EXPECT_EQ(GetCurrentDiagAsBitmap(folder.c_str(), 4), 0);
}

TEST_F(ImagesTest, AFailedWriteAnswersZeroSaysSoAndLeavesNoFile) {
  g_cww = &a_.ww;
  w_.ok = false;
  // One answer for each of the two failures below, the report picture and the saved picture.
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  EXPECT_EQ(GetCurrentDiagAsBitmap(dir_.string().c_str(), 0), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Images" / "diagram0.jpeg"));
  ASSERT_EQ(box_->Calls().size(), 1u);
  // The message names the final file, which is the name the user knows, whatever temporary name
  // was written first.
  EXPECT_NE(box_->Calls()[0].text.find("diagram0.jpeg"), std::string::npos);

  w_.chosen = (dir_ / "pic.bmp").string();
  // The 1 asks for the picture to be opened after saving, which must not happen when the write
  // failed.
  EXPECT_EQ(save_diagram_image_as(CreateBitmap(2, 2, 1, 32, nullptr), 1), 0);
  EXPECT_TRUE(w_.opened.empty());
  EXPECT_EQ(box_->Calls().size(), 2u);
}

TEST_F(ImagesTest, SaveChoosesTheFormatByExtensionAndRemembersTheFolder) {
  struct Case {
    const char* name;
    ImageKind kind;
  } cases[] = {{"a.tga", ImageKind::Tga},
               {"b.TIF", ImageKind::Tiff},
               {"c.Jpg", ImageKind::Jpeg},
               {"d.bmp", ImageKind::Bmp}};
  g_profile["vdiffpath"] = "/start";
  // The first dialog starts in the folder from the profile, and each later one in the folder of
  // the save before it.
  std::string offered_next = "/start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w_.files.clear();
    w_.chosen = (dir_ / c.name).string();
    EXPECT_EQ(save_diagram_image_as(CreateBitmap(2, 2, 1, 32, nullptr), 1), 1);
    EXPECT_EQ(w_.offered, offered_next);
    ASSERT_EQ(w_.files.size(), 1u);
    EXPECT_EQ(w_.files[0].second, c.kind);
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.name));
    EXPECT_EQ(w_.opened.back(), w_.chosen);
    offered_next = dir_.string();
  }
  EXPECT_EQ(g_profile["vdiffpath"], dir_.string());
  // An empty path stands for a cancelled dialog: the answer is 0, no message appears, and the
  // in-dialog flag is down again.
  w_.chosen.clear();
  EXPECT_EQ(save_diagram_image_as(CreateBitmap(2, 2, 1, 32, nullptr), 0), 0);
  EXPECT_EQ(g_inadialog, 0);
  EXPECT_TRUE(box_->Calls().empty());
}

}  // namespace
}  // namespace pm::test
