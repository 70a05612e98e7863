// Metafile pictures: the extents' scale reduction, a diagram's recording,
// and Copy Picture with its settings and its three failures.
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/shell/core/app_settings.h"

#include <gtest/gtest.h>

#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

TEST(MetafileExtents, BothExtentsStayBelow32768) {
  struct Case {
    long w, h, k, x, y, k_after;
  } cases[] = {
      {5010, 100, 100, 31813, 635, 25},     // x too wide: k 100 -> 25
      {1010, 710, 100, 25654, 18034, 100},  // fits at once
      {100, 5010, 100, 635, 31813, 25},     // y too high: x follows the new k
      {1010, 710, 50, 12827, 9017, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    const auto e = pm::diagramwin::ComputeMetafileExtents(c.w, c.h, c.k);
    EXPECT_EQ(e.k, c.k_after);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
  }
}

// What the test's clipboard returns: 0 takes the picture, 1 stands for a failed open and 2 for a
// failed empty.
int g_clipboard_answer = 0;
METAFILEPICT g_on_clipboard{};
// Starts at -1, which is neither the stored 0 nor the default 3 that the tests read, so a check
// for 0 cannot pass unless the clipboard was reached.
int g_kept_prborder = -1;

class MetafileTest : public DrawingTest {
 protected:
  MetafileTest() : profile_("Norvex Quorba") {
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    profile_.SetRegistryKey("Halvane\\Meta");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    pm::shell::SetHookSettings(&settings_);
    g_clipboard_answer = 0;
    g_on_clipboard = {};
    pm::diagramwin::SetMetafileHost(&clipboard_);
    // The recording's extents come out 10 units larger each way, 1010 by 710. The visible part
    // below is smaller than the page, so a picture of the page and a picture of the window have
    // different extents.
    d_.page.aawdt = 1000;
    d_.page.aahgt = 700;
    d_.Box(100, 100, 300, 200);
    d_.ww.visleft = 0;
    d_.ww.vistop = 0;
    d_.ww.visright = 800;
    d_.ww.visbottom = 500;
    d_.page.zoom = 50;
    g_cww = &d_.ww;
  }
  // The settings and the clipboard host are members of the fixture, so the global pointers to them
  // are cleared before they go. A picture that was taken belongs to the test, which deletes it
  // here; the constructor empties the record so that the next test does not delete it again.
  ~MetafileTest() override {
    pm::shell::SetHookSettings(nullptr);
    if (g_on_clipboard.hMF) DeleteMetaFile(g_on_clipboard.hMF);
    pm::diagramwin::SetMetafileHost(nullptr);
    delete_model_gdi_objects(nullptr);
  }
  // The clipboard: answers g_clipboard_answer, keeps the picture when it
  // takes it, and notes what the recording saw as "prborder" while it drew.
  // `noMetafile` fails the memory metafile.
  struct RecordingClipboard : pm::diagramwin::DefaultMetafileHost {
    bool noMetafile = false;
    HDC createMetafile() override {
      return noMetafile ? nullptr : DefaultMetafileHost::createMetafile();
    }
    int putOnClipboard(HWND, METAFILEPICT* p) override {
      // Read at the moment of the clipboard call, so the value shows whether the setting had been
      // restored before the picture was handed over.
      g_kept_prborder =
          static_cast<int>(pm::shell::HookSettings()->GetDefaultSectProfileInt("prborder", 3));
      // With any other answer the picture stays with the caller, which has to delete it; the
      // failure test checks that by the count of live metafiles.
      if (g_clipboard_answer == 0) g_on_clipboard = *p;
      return g_clipboard_answer;
    }
  } clipboard_;
  HandDiagram d_;
  pm::platform::AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  ScopedService<ScriptedMessageBox> box_;
};

// The page is at zoom 50, but the extents are those of scale 100: 1010 * 0.254 * 100 = 25654.
// Afterwards the zoom, the visible rectangle and the current window must be as they were.
TEST_F(MetafileTest, ADiagramIsRecordedAtFullScaleWithThePictureExtents) {
  const _sCww before = d_.ww;
  HENHMETAFILE emf = diagram_to_enh_metafile(&d_.model, 0);
  ASSERT_NE(emf, nullptr);
  METAFILEPICT info;
  size_t ops = 0;
  ASSERT_TRUE(pm::platform::gdi::EnhMetaFileInfo(emf, &info, &ops));
  EXPECT_GT(ops, 0u);
  EXPECT_EQ(info.mm, MM_ANISOTROPIC);
  EXPECT_EQ(info.xExt, static_cast<long>(1010 * 0.254 * 100));
  EXPECT_EQ(info.yExt, static_cast<long>(710 * 0.254 * 100));
  EXPECT_EQ(d_.page.zoom, 50);
  EXPECT_EQ(d_.ww.visright, before.visright);
  EXPECT_EQ(g_cww, &d_.ww);
  EXPECT_NE(gh_dotpen, nullptr);  // made fresh for the screen
  DeleteEnhMetaFile(emf);
  // Neither a diagram number that yields no diagram nor a missing current window is an error to
  // report: both give a null handle.
  EXPECT_EQ(diagram_to_enh_metafile(&d_.model, 3), nullptr);
  g_cww = nullptr;
  EXPECT_EQ(GetCurrentDiagAsMetaFile(), nullptr);
}

TEST_F(MetafileTest, CopyPictureRecordsWithHeaderAndFooterAndPutsTheSettingsBack) {
  settings_.WriteDefaultSectProfileInt("prborder", 0);
  settings_.SetPrintColors(0);
  settings_.SetPrintPing(1);
  d_.model.dispcolors = 1;
  const _sCww before = d_.ww;
  copy_picture_to_clipboard(nullptr);
  EXPECT_EQ(g_kept_prborder, 0);  // the clipboard comes after the setting is back
  ASSERT_NE(g_on_clipboard.hMF, nullptr);
  // The window's 800 units at its zoom of 50.
  EXPECT_EQ(g_on_clipboard.xExt, static_cast<long>(800 * 0.254 * 50));
  // Read with a default of 3, so the 0 proves that the stored value came back and was not just
  // removed.
  EXPECT_EQ(settings_.GetDefaultSectProfileInt("prborder", 3), 0u);
  EXPECT_EQ(settings_.GetPrintColors(), 0);
  EXPECT_EQ(settings_.GetPrintPing(), 1);
  EXPECT_EQ(d_.page.zoom, 50);
  EXPECT_EQ(d_.ww.visright, before.visright);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(MetafileTest, FailuresSayWhichAndLeaveNoPictureBehind) {
  struct Case {
    bool no_metafile;
    int clipboard;
    const char* text;
  } cases[] = {{true, 0, "Couldn't create MetaFile."},
               {false, 1, "Couldn't open ClipBoard."},
               {false, 2, "Couldn't empty ClipBoard."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clipboard_.noMetafile = c.no_metafile;
    g_clipboard_answer = c.clipboard;
    // The rows share one fixture, so message boxes pile up from row to row; both counts are taken
    // anew and each row is judged by the difference.
    const size_t live = pm::platform::gdi::LiveMetaFileCount();
    const size_t shown = box_->Calls().size();
    box_->Answer(IDOK);
    copy_picture_to_clipboard(nullptr);
    ASSERT_EQ(box_->Calls().size(), shown + 1);
    EXPECT_EQ(box_->Calls().back().text, c.text);
    EXPECT_EQ(pm::platform::gdi::LiveMetaFileCount(), live);
    // Nothing was stored here, so the read gives its default 3; another value left behind by a
    // failed copy would show.
    EXPECT_EQ(settings_.GetDefaultSectProfileInt("prborder", 3), 3u);
    EXPECT_EQ(d_.page.zoom, 50);
    EXPECT_NE(gh_dotpen, nullptr);
  }
}

TEST_F(MetafileTest, CopyPictureWithoutAModelDoesNothing) {
  // The window stays the current one and only its model is gone; the copy must then end without a
  // picture and without a message.
  d_.ww.model = nullptr;
  copy_picture_to_clipboard(nullptr);
  EXPECT_EQ(g_on_clipboard.hMF, nullptr);
  EXPECT_TRUE(box_->Calls().empty());
}

}  // namespace
}  // namespace pm::test
