/*
 * Checks what the drawing core plugs into the rest of the program. InstallDrawingHooks fills two
 * tables, the procdata library's hooks and the layers of the paint cycle, and the tests compare
 * their entries with the addresses of the drawing functions or with a snapshot taken earlier. The
 * picture functions for shapes and roles are called directly and judged by what reaches a capture
 * device. Each test that needs the hooks installs them itself.
 */
#include "modelstudio/drawing/core/drawing_install.h"

#include "modelstudio/drawing/core/box_painting.h"
#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/diagram_frame.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/drawing/core/node_tree_painting.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/segment_drawing.h"
#include "modelstudio/drawing/core/text_blocks.h"

#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "procdata/geometry/role_dict.h"

namespace {

class DrawingInstallTest : public pm::test::DrawingTest {};

TEST_F(DrawingInstallTest, ThePictureListsDrawShapesThroughDrawBoxShape) {
  pm::test::CaptureDC cap;
  OwnerDrAt at(cap.dc, nullptr);
  EXPECT_EQ(draw_box_shape_item(nullptr, 3, &at, 0, 0, 200, 100, 1), 1);
  const auto ellipses = cap.Of("ellipse");
  // The shape keeps its proportions in the 200 by 100 space: it is 100 wide and centred, so left
  // is (200 - 100) / 2 = 50 and right is 50 + 100 = 150.
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].box.left, 50);
  EXPECT_EQ(ellipses[0].box.right, 150);
}

// A role's picture is the shape of its bitmap number, its aspect kept; a
// role without a bitmap (-1) shows shape 0; no dictionary or no such role
// draws nothing.
TEST_F(DrawingInstallTest, RolePicturesNeedARoleOfThatIndex) {
  pm::test::HandDiagram d_;
  // Runs one drawing on a fresh context and returns its result with the number of ops, so calls
  // can be compared without earlier output mixed in. Only the count is compared, not the kinds or
  // positions.
  const auto drawn = [](auto draw) {
    pm::test::CaptureDC cap;
    OwnerDrAt at(cap.dc, nullptr);
    const int result = draw(&at);
    return std::make_pair(result, cap.ops.size());
  };
  // With no model the answer is 0 even though the drawing target is null as well.
  EXPECT_EQ(draw_role_item(nullptr, 0, nullptr, 1, 2, 3, 4), 0);
  EXPECT_EQ(drawn([&](OwnerDrAt* at) { return draw_role_item(&d_.model, 0, at, 0, 0, 90, 60); }),
            std::make_pair(0, size_t{0}))
      << "no dictionary";
  CRDRoleDictionary dict;
  d_.model.role_dict = &dict;
  InitRoleDict(&d_.model, 0, 0, 2, 0, 0);
  // The two roles get different numbers, so a mix-up of index and bitmap number can show: role 1
  // has to match shape 6, role 0 the fallback.
  dict.GetRoleList()->GetItemAt(1)->SetBitmapId(6);
  dict.GetRoleList()->GetItemAt(0)->SetBitmapId(-1);
  // Draws the shape directly in the same 90 by 60 rectangle to get the expected count, so no op
  // count is written into the test. It returns 1 because draw_role_item reports 1 when it has
  // drawn.
  const auto shape = [&](long number) {
    return drawn([&](OwnerDrAt* at) {
      draw_box_shape(at, number, RECT{0, 0, 90, 60}, 1);
      return 1;
    });
  };
  EXPECT_EQ(drawn([&](OwnerDrAt* at) { return draw_role_item(&d_.model, 1, at, 0, 0, 90, 60); }),
            shape(6));
  EXPECT_EQ(drawn([&](OwnerDrAt* at) { return draw_role_item(&d_.model, 0, at, 0, 0, 90, 60); }),
            shape(0))
      << "a role without a bitmap draws shape 0";
  EXPECT_EQ(drawn([&](OwnerDrAt* at) { return draw_role_item(&d_.model, 2, at, 0, 0, 90, 60); }),
            std::make_pair(0, size_t{0}))
      << "no such role";
  // dict is declared after d_ and so destroyed first; clearing the pointer keeps the model from
  // referring to a dead dictionary.
  d_.model.role_dict = nullptr;
}

TEST_F(DrawingInstallTest, TheLibrarysColourLookupSelectsAndRealisesTheModelsPalette) {
  pm::drawing::InstallDrawingHooks();
  LOGPALETTE lp{};
  // GDI expects 0x300 as the palette version. LOGPALETTE has room for one entry in itself, so a
  // single colour needs no extra allocation.
  lp.palVersion = 0x300;
  lp.palNumEntries = 1;
  lp.palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
  HPALETTE palette = CreatePalette(&lp);
  // The same colour as in the GDI palette, so index 0 gives 10, 20, 30 whichever of the two is
  // read.
  sPalEntry entry{10, 20, 30, 0};
  sColr colours{};
  colours.hpal = palette;
  colours.palNumEntries = 1;
  colours.palPalEntry = &entry;
  pm::test::CaptureDC cap;
  EXPECT_EQ(xv_color(cap.dc, 0, &colours), pm::procdata::PaletteRelativeColor(10, 20, 30));
  // Nothing in the test selects the palette, so finding it in the context shows that the colour
  // lookup did.
  EXPECT_EQ(GetCurrentObject(cap.dc, OBJ_PAL), palette);
  // A palette must not be deleted while a context has it selected, so the default one goes back in
  // first.
  SelectPalette(cap.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(palette);
}

TEST_F(DrawingInstallTest, InstallingKeepsTheOtherHooks) {
  // Held by value: the snapshot has to keep the entries as they were before the install for the
  // comparisons to mean anything.
  pm::procdata::LibraryHooks before = pm::procdata::CurrentLibraryHooks();
  pm::drawing::InstallDrawingHooks();
  const pm::procdata::LibraryHooks after = pm::procdata::CurrentLibraryHooks();
  // The lane and repository hooks belong to other subsystems.
  EXPECT_EQ(after.del_swimlane, before.del_swimlane);
  EXPECT_EQ(after.update_swimlane_locs, before.update_swimlane_locs);
  EXPECT_EQ(after.utilmoddata_qnblk1, before.utilmoddata_qnblk1);
  EXPECT_EQ(after.utilutils_qnblk1, before.utilutils_qnblk1);
  // The counterpart to the equalities above: this entry has to change, so an install that did
  // nothing would fail here.
  EXPECT_NE(after.drawlinetxt, before.drawlinetxt);
  // The single-object drawing, invalidation and border highlight are drawing's.
  EXPECT_EQ(after.draw_obj, &pm::drawing::draw_obj);
  EXPECT_EQ(after.light_border, &pm::drawing::light_border);
  EXPECT_EQ(after.invalid_zag, &pm::drawing::invalid_zag);
  EXPECT_EQ(after.invalid_hseg, &pm::drawing::invalid_hseg);
  EXPECT_EQ(after.invalid_vseg, &pm::drawing::invalid_vseg);
  EXPECT_EQ(after.invalid_modeldef, &pm::drawing::invalid_modeldef);
}

TEST_F(DrawingInstallTest, BoxTextBlockAndLaneLayersJoinThePaintCycle) {
  pm::drawing::InstallDrawingHooks();
  const pm::drawing::DiagramLayers& l = pm::drawing::CurrentDiagramLayers();
  EXPECT_EQ(l.paint_boxes, &paint_boxes);
  EXPECT_EQ(l.paint_text_blocks, &paint_text_blocks);
  EXPECT_EQ(l.paint_lane_bands, &paint_lane_bands);
  EXPECT_EQ(l.draw_frame, &draw_frame);
  EXPECT_EQ(l.paint_net_labels, &paint_net_labels);
  EXPECT_EQ(l.draw_hsegs_in_band, &draw_hsegs_in_band);
  EXPECT_EQ(l.draw_vsegs_in_band, &draw_vsegs_in_band);
  EXPECT_EQ(l.paint_node_tree, &paint_node_tree);
  // Hit testing of node trees goes through the library's hooks, not through the layers, although
  // painting them is a layer.
  EXPECT_EQ(pm::procdata::CurrentLibraryHooks().get_ntree_hit, &pm::drawing::get_ntree_hit);
  EXPECT_EQ(l.hilite_rect, &pm::drawing::hilite_rect) << "the highlight memory is drawing's own";
}

}  // namespace
