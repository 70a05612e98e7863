// Model files of revisions 53 to 62: files made by the test writer of these
// revisions load to the models they were written from, with the upgrades
// and repairs of each revision, and damaged or cut files fail with 13040.
#include <gtest/gtest.h>

#include <cstring>

#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "platform/core/registry.h"
#include "platform/core/winfile.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/old_records.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/model_file_rev53_writer.h"

namespace {

// The failure test compares this with the last recorded message box character for character, so
// the blank line and the final period count too.
constexpr char kLoadFailed[] = "Error while loading file.\n\nCannot process model data in file.";

// Tests build a model in memory, have Rev53Writer write it in an old revision, free it and read
// the file back. Decode calls the decoder directly and shows raw decoded values; open_model_file
// runs the complete load and leaves its result in gp_cm. Models from Decode belong to decoded_,
// while those from open_model_file are not put there.
class OldModelReaderTest : public pm::test::LoadTest {
 protected:
  // Runs before the test body, so the reader is in place for the first open_model_file or Decode
  // call.
  OldModelReaderTest() { pm::modelfiles::InstallOldRevisionReader(); }

  // A model of the shell with a few more things on its context diagram.
  sModel* Sample() {
    // The strings added below are heap copies, not literals, because the model owns its strings
    // and they are released with it.
    sModel* m = Model("Old");
    m->project = pm::procdata::DupText("Project X");
    m->author = pm::procdata::DupText("Ann");
    return m;
  }
  // Sample() with an arrow on the context page (net, link, a horizontal
  // and a vertical segment), a text block and a cost of the top activity.
  sModel* RichSample() {
    sModel* m = Sample();
    sDiagr* d = &m->dgrs[0];
    const int top = d->actid;
    const int icom = new_icom(m);
    // The new_ calls return slot indexes, and these indexes tie the drawing together: a segment
    // names its link, the link its net and the net its icom. DrawingAndCostsDecodeAsWritten walks
    // the same chain after decoding.
    m->icoms[icom].name = pm::procdata::DupText("Parts");
    const int net = new_net(d);
    d->page->nets[net].icom = icom;
    const int link = new_link(d, net);
    sHseg h{};
    // y 120 is the value by which the decoded segment is found again. A source of -1 names no
    // activity; the sink is the top activity.
    h.y = 120, h.x1 = 10, h.x2 = 300, h.lnk = link, h.src_actid = -1, h.snk_actid = top;
    h.live = 1;
    add_hseg(d, &h);
    sVseg v{};
    // Runs down from y 10 to y 120 at x 40, so it ends on the horizontal segment, which spans x 10
    // to 300 at y 120.
    v.x = 40, v.y1 = 10, v.y2 = 120, v.lnk = link, v.src_actid = v.snk_actid = -1;
    v.live = 1;
    add_vseg(d, &v);
    const int note = new_txt(d);
    d->page->notes[note].text = pm::procdata::DupText("A note");
    // A value picked to be recognisable, so the test can tell that the rectangle was read from the
    // right place.
    d->page->notes[note].rect[2] = 77;
    set_actcost(m, top, 0, 12.5);
    return m;
  }

  // Leaves the model untouched and still owned by the caller. With the default name a second call
  // in the same test writes to the same file name, so read a file before writing the next one.
  std::string Write(const sModel* m, short revision, const char* file = "old.xv1") {
    return pm::test::WriteTempFile(file, pm::test::Rev53Writer(revision).File(m)).string();
  }

  // The file decoded into a fresh model (no repairs); null on failure.
  sModel* Decode(const std::string& path, short revision) {
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(f, INVALID_HANDLE_VALUE);
    // The decoder expects the handle to stand just after the first 8 bytes of the file; the model
    // record starts there.
    SetFilePointer(f, 8, nullptr, FILE_BEGIN);
    // Zeroed memory lets free_model run on a model that a failed decode filled only in part.
    auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
    const bool ok = pm::procdata::DecodeOldModelFile(f, m, revision);
    CloseHandle(f);
    // Recorded for failed decodes as well: the caller then gets null, and the destructor is the
    // one place left that can free the partial model.
    decoded_.push_back(m);
    return ok ? m : nullptr;
  }
  // Writes and decodes, freeing the written model.
  sModel* RoundTrip(sModel* m, short revision) {
    // The file is written first, since the model is gone after the next two calls. The globals are
    // cleared afterwards because they could still point into the freed model. Pointers and
    // references into the argument are invalid once this returns, so tests save the slot numbers
    // they need beforehand.
    const std::string path = Write(m, revision);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    return Decode(path, revision);
  }
  // Frees what Decode made, whether or not the decode succeeded.
  ~OldModelReaderTest() override {
    for (sModel* m : decoded_) free_model(m);
  }
  std::vector<sModel*> decoded_;
};

// ---- Whole files ---------------------------------------------------------------

class EveryRevision : public OldModelReaderTest, public ::testing::WithParamInterface<short> {};

TEST_P(EveryRevision, FileOpensAsTheModelItWasWrittenFrom) {
  const short r = GetParam();
  sModel* m = Sample();
  const int top = m->dgrs[0].actid;
  const std::string path = Write(m, r);
  // The counts are copied out now because the model they come from is freed before the file is
  // opened.
  const int acts = m->actslots, dgrs = m->dgrslots, fonts = m->fontslots, npal = m->npal;
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_EQ(open_model_file(path.c_str()), 1) << r;
  sModel* o = gp_cm;
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->name, "Old");
  EXPECT_STREQ(o->project, "Project X");
  EXPECT_STREQ(o->author, "Ann");
  EXPECT_EQ(o->actslots, acts);
  EXPECT_EQ(o->dgrslots, dgrs);
  EXPECT_EQ(o->fontslots, fonts);
  EXPECT_EQ(o->npal, npal);
  EXPECT_STREQ(o->acts[top].name, "Old");
  EXPECT_EQ(o->dgrs[0].actid, top);
  // 32 is expected for the whole range of revisions; CategoryCountComesFromRevision62Only shows
  // where the number comes from.
  EXPECT_EQ(o->udpcatslots, 32);
  EXPECT_NE(o->role_dict, nullptr);
  EXPECT_EQ(o->rval, 2.0);
  // A freshly loaded model must not count as edited, even though the load upgraded its records.
  EXPECT_EQ(o->mflags & kModelChanged, 0u);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes_->Calls().empty()) << boxes_->Calls().front().text;
}

// Uses the bare decoder, so the values checked are those it delivers without the repairs of a full
// load.
TEST_P(EveryRevision, DrawingAndCostsDecodeAsWritten) {
  sModel* m = RichSample();
  const int top = m->dgrs[0].actid;
  sModel* o = RoundTrip(m, GetParam());
  ASSERT_NE(o, nullptr);
  // The arrow, its segments and the text block on the context page.
  const sPage* p = o->dgrs[0].page;
  ASSERT_NE(p, nullptr);
  // The pieces are searched by content instead of by slot number; -1 means not found and stops the
  // test at the assertions before it is used as an index.
  int icom = -1;
  for (int i = 0; i < o->icomslots; ++i)
    if (o->icoms[i].inuse && o->icoms[i].name && std::strcmp(o->icoms[i].name, "Parts") == 0)
      icom = i;
  ASSERT_GE(icom, 0);
  int hseg = -1, vseg = -1, note = -1;
  for (int i = 0; i < p->hsegslots; ++i)
    if (p->hsegs[i].live && p->hsegs[i].y == 120) hseg = i;
  for (int i = 0; i < p->vsegslots; ++i)
    if (p->vsegs[i].live && p->vsegs[i].x == 40) vseg = i;
  for (int i = 0; i < p->noteslots; ++i)
    if (p->notes[i].inuse && p->notes[i].text && std::strcmp(p->notes[i].text, "A note") == 0)
      note = i;
  ASSERT_GE(hseg, 0);
  ASSERT_GE(vseg, 0);
  ASSERT_GE(note, 0);
  EXPECT_EQ(p->hsegs[hseg].x2, 300);
  EXPECT_EQ(p->hsegs[hseg].snk_actid, top);
  EXPECT_EQ(p->vsegs[vseg].y2, 120);
  EXPECT_EQ(p->notes[note].rect[2], 77);
  // Follows the chain from segment to link to net to icom. It holds only if the indexes in all
  // three tables came through unchanged.
  const sNlink& l = p->links[p->hsegs[hseg].lnk];
  EXPECT_EQ(l.inuse, 1);
  EXPECT_EQ(p->nets[l.net].icom, icom);
  ASSERT_EQ(o->acts[top].ncosts, 1);
  EXPECT_EQ(o->acts[top].costs[0].cost, 12.5);
  EXPECT_EQ(o->acts[top].costs[0].ccent, 0);
}

// The explicit short makes the literals match the parameter type of the suite. Ten revisions times
// the two tests above give twenty runs.
INSTANTIATE_TEST_SUITE_P(Revisions, EveryRevision,
                         ::testing::Values<short>(53, 54, 55, 56, 57, 58, 59, 60, 61, 62));

// Checks two things per cut: the decoder reports failure, and the partly filled model it leaves
// can still be freed.
TEST_F(OldModelReaderTest, EveryCutOfAFileFailsWithTheLoadError) {
  for (short r : {56, 58, 62}) {
    sModel* m = Sample();
    // The bytes are kept in a string, so the model can be freed once and the file cut many times.
    const std::string whole = pm::test::Rev53Writer(r).File(m);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    // Starts at 8 because the decoder begins reading there, and ends with the file that lacks just
    // its last byte.
    for (size_t n = 8; n < whole.size(); ++n) {
      SCOPED_TRACE(std::to_string(r) + " cut at " + std::to_string(n));
      const std::string path = pm::test::WriteTempFile("cut.xv1", whole.substr(0, n)).string();
      HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      SetFilePointer(f, 8, nullptr, FILE_BEGIN);
      auto* c = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
      EXPECT_FALSE(pm::procdata::DecodeOldModelFile(f, c, r));
      CloseHandle(f);
      // Freed at once instead of through Decode, which would hold one model per cut until the test
      // ends.
      free_model(c);
    }
    // And through the model file command: the message, no model.
    const std::string path =
        pm::test::WriteTempFile("cut.xv1", whole.substr(0, whole.size() / 2)).string();
    // A failed open must leave the current model pointer as it was, not merely return 0.
    sModel* before = gp_cm;
    EXPECT_EQ(open_model_file(path.c_str()), 0);
    EXPECT_EQ(gp_cm, before);
    ASSERT_FALSE(boxes_->Calls().empty());
    EXPECT_EQ(boxes_->Calls().back().text, kLoadFailed);
  }
}

TEST_F(OldModelReaderTest, TextCountsAre16BitUpTo58And32BitFrom59) {
  for (short r : {58, 59}) {
    SCOPED_TRACE(r);
    sModel* m = Sample();
    std::string bytes = pm::test::Rev53Writer(r).File(m);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    // The size of the fixed model record, the same 604 and 688 as in
    // StoredModelLayoutsPlaceTheirFields. The first text follows it directly, so the name's count
    // is at 8 + 604 = 612 in revision 58 and at 8 + 688 = 696 in revision 59.
    const size_t record = r == 58 ? 604 : 688;
    const size_t name = 8 + record;
    // "Old" and its zero: a count of 4 in the width of the revision.
    EXPECT_EQ(bytes[name], 4);
    EXPECT_EQ(bytes[name + 1], 0);
    // The explicit length 4 takes in the terminating zero, which is stored and counted. Finding
    // the text at 2 or 4 bytes after the count proves the width of the count.
    EXPECT_EQ(bytes.substr(name + (r == 58 ? 2 : 4), 4), std::string("Old", 4));
    // A count of 0 leaves the name null and consumes only the count.
    std::string empty = bytes;
    // Removes the four text bytes and then zeroes the count. Clearing its lowest byte is enough,
    // since 4 leaves the higher bytes zero.
    empty.erase(name + (r == 58 ? 2 : 4), 4);
    empty[name] = 0;
    sModel* o = Decode(pm::test::WriteTempFile("zero.xv1", empty).string(), r);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, nullptr);
    // The project is a later text, so it reads correctly only if the empty name took exactly its
    // count and not a byte more.
    EXPECT_STREQ(o->project, "Project X");
  }
}

TEST_F(OldModelReaderTest, Revision62RoleDictionaryIsReadAndADamagedOneFails) {
  sModel* m = Sample();
  std::string bytes = pm::test::Rev53Writer(62).File(m);
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  // The undamaged file must decode first; the failure below can then come only from the one
  // changed byte.
  ASSERT_NE(Decode(pm::test::WriteTempFile("r62.xv1", bytes).string(), 62), nullptr);
  // The dictionary's first count: a huge count.
  pm::test::Rev53Writer w(62);
  sModel* n = Sample();
  bytes = w.File(n);
  pm::procdata::UnlinkModel(n);
  free_model(n);
  gp_cm = nullptr;
  // Numbers are stored low byte first, so offset 3 is the highest byte of the count. With 0x7F
  // there the count is at least 0x7F000000, over two thousand million, yet still positive as a
  // signed number. The position is asked of the same writer object that produced the bytes.
  bytes[w.RoleDictAt() + 3] = 0x7F;
  EXPECT_EQ(Decode(pm::test::WriteTempFile("r62bad.xv1", bytes).string(), 62), nullptr);
}

TEST_F(OldModelReaderTest, SwimLanePageOfRevisions61And62KeepsItsRuler) {
  for (short r : {61, 62}) {
    SCOPED_TRACE(r);
    sModel* m = Sample();
    const int top = m->dgrs[0].actid;
    // The parent globals are set before new_base_diag, and the activity and parent are then stored
    // in the new slot as well. The page thus hangs below the context diagram in slot 0.
    g_parentid = top;
    g_parentdiagid = 0;
    const int lanes = new_base_diag(m, kDiagDecomposition, 0, kMethSwimLane);
    m->dgrs[lanes].actid = top;
    m->dgrs[lanes].parent = 0;
    sPage* p = m->dgrs[lanes].page;
    // The ruler has to be on the page before Write, as its label is what the loaded page is
    // checked for.
    p->ruler = new CPageRuler(m, p, -1);
    p->ruler->SetLabelStr("Time");
    const std::string path = Write(m, r);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    ASSERT_EQ(open_model_file(path.c_str()), 1);
    EXPECT_TRUE(boxes_->Calls().empty()) << boxes_->Calls().front().text;
    sModel* o = gp_cm;
    ASSERT_NE(o, nullptr);
    // The diagram keeps its slot number through the file, so the saved index still finds it in the
    // loaded model.
    ASSERT_NE(o->dgrs[lanes].page->ruler, nullptr);
    std::string label;
    o->dgrs[lanes].page->ruler->GetLabelStr(label);
    EXPECT_EQ(label, "Time");
  }
}

TEST_F(OldModelReaderTest, ADiagramMarkedOnlyCurrentStaysInUseThroughTheNextSave) {
  for (short r : {60, 62}) {
    SCOPED_TRACE(r);
    sModel* m = Sample();
    // A plain assignment, so the in-use bit is gone from the file and the load has to supply it.
    m->dgrs[0].inuse = kDiagCurrent;
    const std::string path = Write(m, r);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    ASSERT_EQ(open_model_file(path.c_str()), 1);
    sModel* o = gp_cm;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->dgrs[0].inuse & kDiagInUse, kDiagInUse);
    // The save clears the current mark of every diagram but the window's.
    const std::string saved = (pm::test::TempDir() / "saved.xv1").string();
    // Without the added in-use bit, clearing the current mark would leave this slot with no mark
    // at all, and the diagram would be lost.
    ASSERT_EQ(pm::procdata::SaveModelFile(o, saved.c_str(), pm::procdata::kSaveOrdinary, 0), 1);
    EXPECT_TRUE(DiagSlotInUse(o->dgrs[0])) << "the page is still the model's to free";
    EXPECT_EQ(get_context_dgrid(o), 0);
  }
}

// ---- Record upgrades -------------------------------------------------------------

TEST_F(OldModelReaderTest, Revision56FlagsWordIsUnsignedAndCountsKeepTheirSign) {
  sModel* m = Sample();
  m->mflags = 0xFFFF;
  m->nextuow = -1;
  sModel* o = RoundTrip(m, 56);
  ASSERT_NE(o, nullptr);
  // The changed bit is taken out of the expected value because the decoder clears it even when the
  // file has it set.
  EXPECT_EQ(o->mflags, 65535u & ~kModelChanged);
  EXPECT_EQ(o->nextuow, -1);
}

TEST_F(OldModelReaderTest, DisplayDefaultsComeFromTheSettingsBelow57) {
  struct Case {
    int ping;  // -1: not set
    int expect_ping;
    int sort;
    int expect_sort;
  };
  // The case without settings has to come first: the values written for the second case stay in
  // force and would hide the built-in defaults of ping 1 and sort 0.
  const Case cases[] = {{-1, 1, -1, 0}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ping);
    // One test covers both settings: a negative ping leaves the sort setting unwritten too.
    if (c.ping >= 0) {
      WriteDefaultSectProfileInt("ping", c.ping);
      WriteDefaultSectProfileInt("SortArrows", c.sort);
    }
    sModel* m = Sample();
    // 7 is not among the expected results, so a value wrongly taken from the model or file would
    // show.
    m->ping = 7, m->sortarrows = 7, m->enforcerules = 1;
    sModel* o = RoundTrip(m, 56);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ping, c.expect_ping);
    EXPECT_EQ(o->sortarrows, c.expect_sort);
    EXPECT_EQ(o->enforcerules, 0);
  }
  // From 57 on the file's own values.
  sModel* m = Sample();
  m->ping = 0, m->sortarrows = 1, m->enforcerules = 1;
  sModel* o = RoundTrip(m, 57);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ping, 0);
  EXPECT_EQ(o->sortarrows, 1);
  EXPECT_EQ(o->enforcerules, 1);
}

TEST_F(OldModelReaderTest, CategoryCountComesFromRevision62Only) {
  for (short r : {61, 62}) {
    SCOPED_TRACE(r);
    sModel* m = Sample();
    // Revision 62 carries its own count: 40 categories.
    if (r == 62) {
      const int old = m->udpcatslots;
      // The names and the ids are parallel tables indexed by category, so both grow to 40 before
      // udpcatslots does.
      m->udpcat_names = static_cast<char**>(farzrecalloc(m->udpcat_names, old, 40, sizeof(char*)));
      m->udpcat_ids =
          static_cast<PtUCObjectId**>(farzrecalloc(m->udpcat_ids, old, 40, sizeof(void*)));
      m->udpcatslots = 40;
      // Index 39 is the last slot; its name comes back only if all 40 entries were read.
      m->udpcat_names[39] = pm::procdata::DupText("Last");
    }
    sModel* o = RoundTrip(m, r);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->udpcatslots, r == 62 ? 40 : 32);
    if (r == 62) {
      EXPECT_STREQ(o->udpcat_names[39], "Last");
    }
  }
}

// The zoom works out as a percentage, the smaller of 100 * screen / page extent for both
// directions, and at least 1. A screen of 1000 by 700 on a page of 2000 by 1400 gives 50; 10 on
// 2000 gives 0.5 and is raised to 1.
TEST(OldRecords, ScreenScaleOfAPage) {
  struct Case {
    int sx, sy, right, bottom, zoom;
  };
  const Case cases[] = {{1000, 700, 2000, 1400, 50},  // 5.0 by 5.0
                        {1000, 700, 2000, 700, 50},   // the smaller of 5.0 and 10.0
                        {10, 10, 2000, 2000, 1},      // 0.05 gives 1
                        {1000, 700, 0, 1400, 1},      // an extent of 0 gives 1
                        {1000, 700, 2000, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    g_scrnsx = c.sx, g_scrnsy = c.sy;
    sPage p{};
    p.skwdt = c.right, p.skhgt = c.bottom;
    set_page_screen_scale(&p);
    EXPECT_EQ(p.zoom, c.zoom);
  }
  // The screen size is global, so it is put back to 0 for the tests that follow.
  g_scrnsx = g_scrnsy = 0;
}

// Calls the record converters directly on byte buffers, without writer or file, so a wrong offset
// is not masked by a writer making the same mistake.
TEST(OldRecords, StoredPageLayoutsPlaceTheirFields) {
  // Patched stored records: each layout's offsets of the page's box capacity,
  // screen scale, one more value and last bytes.
  struct Case {
    void (*convert)(sPage*, const BYTE*, pm::procdata::OldPageWords*);
    // An offset of -1 means that the layout has no such value, and its byte is then not patched.
    int size, dabslots_at, width, zoom_at, lane_at, kit_at, expect_lane, expect_zoom;
  };
  // The box capacity lies twelve number widths after a base offset: 68 + 12 * 2 = 92 in a 16-bit
  // layout and 68 + 12 * 4 = 116 in a 32-bit one.
  const Case cases[] = {{&convert_page_record_53, 124, 64 + 12 * 2, 2, -1, -1, 122, 0, 0},
                        {&convert_page_record_54, 128, 68 + 12 * 2, 2, -1, -1, 126, 0, 0},
                        {&convert_page_record_57, 132, 68 + 12 * 2, 2, 128, -1, 126, 0, 9},
                        {&convert_page_record_58, 140, 68 + 12 * 2, 2, 128, -1, 126, 0, 9},
                        {&convert_page_record_59, 198, 68 + 12 * 4, 4, 184, -1, 196, -1, 9},
                        {&convert_page_record_61, 207, 72 + 12 * 4, 4, 188, 200, 204, 3, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<BYTE> b(static_cast<size_t>(c.size), 0);
    b[static_cast<size_t>(c.dabslots_at)] = 0xFE;  // -2 in 16 bits, 254 in 32
    b[static_cast<size_t>(c.dabslots_at + 1)] = 0xFF;
    if (c.zoom_at >= 0) b[static_cast<size_t>(c.zoom_at)] = 9;
    // Byte 206 is the last of the 207-byte record, the one layout with a lane offset, so the write
    // stays within the buffer.
    if (c.lane_at >= 0) b[static_cast<size_t>(c.lane_at)] = 3, b[206] = 1;
    b[static_cast<size_t>(c.kit_at)] = 1;
    b[static_cast<size_t>(c.kit_at + 1)] = 1;
    sPage p{};
    // Preset to a value no layout yields, to show that the converter really stores 0 for the
    // 198-byte record and 1 for the 207-byte one.
    p.lanes_by_udf = 5;
    c.convert(&p, b.data(), nullptr);
    // The bytes FE FF are -2 when read as a signed 16-bit number, but 0xFFFE, or 65534, when two
    // zero bytes follow them in a 32-bit one.
    EXPECT_EQ(p.dabslots, c.width == 2 ? -2 : 0xFFFE);
    EXPECT_EQ(p.zoom, c.expect_zoom);
    if (c.size >= 198) {
      EXPECT_EQ(p.lane_udf, c.expect_lane);
    }
    if (c.size == 198) {
      EXPECT_EQ(p.lanes_by_udf, 0);
    }
    if (c.size == 207) {
      EXPECT_EQ(p.lanes_by_udf, 1);
    }
    EXPECT_EQ(p.idefkit, 1);
    EXPECT_EQ(p.ideftitle, 1);
  }
}

TEST(OldRecords, StoredModelLayoutsPlaceTheirFields) {
  // One field of each kind per layout at the offset the layout gives it.
  struct Case {
    void (*convert)(sModel*, const BYTE*, pm::procdata::OldModelWords*);
    int size, actslots_at, width, npal_at, hiblock_at, cats_at;
  };
  const Case cases[] = {{&convert_model_record_57, 604, 488, 2, 564, 601, -1},
                        {&convert_model_record_59, 688, 492, 4, 644, 685, -1},
                        {&convert_model_record_62, 463, 256, 4, 412, 460, 420}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<BYTE> b(static_cast<size_t>(c.size), 0);
    // The patched numbers are below 256 and the rest of the buffer is zero, so one byte sets the
    // whole value in both the 16-bit and the 32-bit layouts.
    b[static_cast<size_t>(c.actslots_at)] = 77;
    b[static_cast<size_t>(c.npal_at)] = 24;
    b[static_cast<size_t>(c.hiblock_at)] = 1;
    if (c.cats_at >= 0) b[static_cast<size_t>(c.cats_at)] = 40;
    sModel m{};
    c.convert(&m, b.data(), nullptr);
    EXPECT_EQ(m.actslots, 77);
    EXPECT_EQ(m.npal, 24);
    EXPECT_EQ(m.hiblock, 1);
    if (c.cats_at >= 0) {
      EXPECT_EQ(m.udpcatslots, 40);
    }
  }
}

TEST_F(OldModelReaderTest, PageValuesOfRevisions57And60) {
  for (short r : {53, 57, 60}) {
    SCOPED_TRACE(r);
    // With this screen, a page of 2000 by 1400 computes to a zoom of 50. The stored zoom is 33, so
    // the result tells whether it was read or computed.
    g_scrnsx = 1000, g_scrnsy = 700;
    sModel* m = Sample();
    sPage* p = m->dgrs[0].page;
    p->zoom = 33;
    p->skwdt = 2000, p->skhgt = 1400;
    sModel* o = RoundTrip(m, r);
    ASSERT_NE(o, nullptr);
    const sPage* q = o->dgrs[0].page;
    ASSERT_NE(q, nullptr);
    // Revision 53 has no place for the zoom in its page record and falls back to the computed 50.
    EXPECT_EQ(q->zoom, r == 57 || r == 60 ? 33 : 50);
    if (r == 60) {
      EXPECT_EQ(q->lane_udf, -1);
      EXPECT_EQ(q->lanes_by_udf, 0);
    }
    EXPECT_EQ(q->rval, 2.0);
    EXPECT_EQ(q->pgshow, 1);
    // The mask limits the check to the low four bits; the others may hold anything.
    EXPECT_EQ(q->pgflags & 0x0F, 0x0C);
  }
  g_scrnsx = g_scrnsy = 0;
}

// ---- Values ------------------------------------------------------------------------

// Appends a definition; its slot is the model's last.
sUdf& AddUdf(sModel* m, BYTE type, BYTE fmt) {
  const int i = m->udfslots;
  m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, i, i + 1, sizeof(sUdf)));
  m->udfslots = m->nudfs = i + 1;
  sUdf& u = m->udfs[i];
  u.type = type;
  u.fmt = fmt;
  u.name = pm::procdata::DupText("udp");
  u.catbits = UlongsToBits(nullptr, m->udpcatslots);
  return u;
}

TEST_F(OldModelReaderTest, Revision56UdpFormatsAreCleanedByType) {
  sModel* m = Sample();
  // Taken before the additions, so the three definitions are at first, first + 1 and first + 2.
  const int first = m->udfslots;
  AddUdf(m, 7, 0x35);
  AddUdf(m, 3, 0x35);
  AddUdf(m, 6, 0x35);
  sModel* o = RoundTrip(m, 56);
  ASSERT_NE(o, nullptr);
  // The same stored 0x35 ends as 5 for type 7, as 0 for type 3 and as 1 for type 6.
  EXPECT_EQ(o->udfs[first].fmt, 5);
  EXPECT_EQ(o->udfs[first + 1].fmt, 0);
  EXPECT_EQ(o->udfs[first + 2].fmt, 1);
}

TEST_F(OldModelReaderTest, TextListChoicesNullInTheMiddleAndAtTheEnd) {
  sModel* m = Sample();
  const int udf = m->udfslots;
  sUdf& u = AddUdf(m, 8, 0);
  u.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  u.list->n = 4;
  u.list->ids = static_cast<PtUCObjectId**>(farzcalloc(4, sizeof(void*)));
  auto** vals = static_cast<char**>(farzcalloc(4, sizeof(char*)));
  vals[0] = pm::procdata::DupText("a");
  vals[2] = pm::procdata::DupText("c");
  u.list->vals = vals;
  u.list->nstr = 4;  // values 1 and 3 null
  sModel* o = RoundTrip(m, 60);
  ASSERT_NE(o, nullptr);
  const sUdfList* l = o->udfs[udf].list;
  ASSERT_NE(l, nullptr);
  // The null at the end is dropped, so the count falls from 4 to 3. The null in the middle must
  // keep its place, or the choice after it would shift, and so it becomes a visible text.
  EXPECT_EQ(l->nstr, 3);
  char** v = static_cast<char**>(l->vals);
  EXPECT_STREQ(v[0], "a");
  EXPECT_STREQ(v[1], "<Null>");
  EXPECT_STREQ(v[2], "c");
}

TEST_F(OldModelReaderTest, Revision56ListValueBecomesOneSelection) {
  sModel* m = Sample();
  const int udf = m->udfslots;
  sUdf& u = AddUdf(m, 9, 0);
  u.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  u.list->n = u.list->nstr = 4;
  u.list->ids = static_cast<PtUCObjectId**>(farzcalloc(4, sizeof(void*)));
  u.list->vals = farzcalloc(4, sizeof(LONG));
  sActiv& a = m->acts[m->dgrs[0].actid];
  a.udis = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
  a.nudis = 1;
  a.udis[0].udf = udf;
  // Revision 56 holds a single chosen index; after loading, the selection must also have a count
  // of 1 and no separate list.
  a.udis[0].val.sel.one = 3;
  // Saved here because RoundTrip frees the model, and with it the activity that a refers to.
  const int top = m->dgrs[0].actid;
  sModel* o = RoundTrip(m, 56);
  ASSERT_NE(o, nullptr);
  const sIudf& v = o->acts[top].udis[0];
  EXPECT_EQ(v.val.sel.one, 3);
  EXPECT_EQ(v.val.sel.count, 1);
  EXPECT_EQ(v.val.sel.many, nullptr);
}

TEST_F(OldModelReaderTest, Revision54JunctionsGetUniqueNumbers) {
  sModel* m = Sample();
  int j[3];
  for (int& k : j) {
    k = new_activ(m);
    m->acts[k].kind = 5;
    m->acts[k].orig = -1;
    m->acts[k].xref = -1;
  }
  // Two junctions share the number 4 and the third has 0. The first keeps its 4, the second gets
  // 1, and the third, whose 0 counts as no number, gets 2.
  m->acts[j[0]].num = 4;
  m->acts[j[1]].num = 4;
  m->acts[j[2]].num = 0;
  sModel* o = RoundTrip(m, 54);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->acts[j[0]].num, 4);
  // The next free numbers from 1 on.
  EXPECT_EQ(o->acts[j[1]].num, 1);
  EXPECT_EQ(o->acts[j[2]].num, 2);
}

TEST_F(OldModelReaderTest, Revision55FontHeightAndFaceName) {
  sModel* m = Sample();
  sTparms& f = m->fonts[0];
  f.logfont.lfHeight = 16;
  std::strcpy(f.logfont.lfFaceName, "Arial'");
  f.inuse = 1;
  sModel* o = RoundTrip(m, 55);
  ASSERT_NE(o, nullptr);
  // In a LOGFONT a negative height means the character height and a positive one the cell height,
  // so the changed sign changes what the font mapper matches.
  EXPECT_EQ(o->fonts[0].logfont.lfHeight, -16);
  EXPECT_EQ(o->fonts[0].ptsize, 120);
  // The apostrophe at the end of the stored face name is cut off.
  EXPECT_STREQ(o->fonts[0].logfont.lfFaceName, "Arial");
}

TEST_F(OldModelReaderTest, AttributesWithoutAnEntityAreDropped) {
  sModel* m = Sample();
  // The new model's tables are empty: replaced whole.
  farzfree(m->ents), farzfree(m->atts), farzfree(m->att_ids);
  m->ents = static_cast<sEnt*>(farzcalloc(2, sizeof(sEnt)));
  m->entslots = m->nents = 2;
  for (int i = 0; i < 2; ++i) {
    m->ents[i].eflags = kEntityInUse;
    m->ents[i].name = pm::procdata::DupText(i ? "B" : "A");
  }
  m->atts = static_cast<sEA*>(farzcalloc(2, sizeof(sEA)));
  m->att_ids = static_cast<PtUCObjectId**>(farzcalloc(2, sizeof(void*)));
  m->attslots = m->natts = 2;
  // The sixth value is the index of the entity. With two entities the valid indexes are 0 and 1,
  // so this attribute belongs to B, and the next one, with index 2, belongs to none.
  m->atts[0] = sEA{
      nullptr, nullptr, pm::procdata::DupText("ok"), nullptr, nullptr, 1, kEntityInUse, 0, 0, 0};
  m->atts[1] = sEA{
      nullptr, nullptr, pm::procdata::DupText("gone"), nullptr, nullptr, 2, kEntityInUse, 0, 0, 0};
  sModel* o = RoundTrip(m, 60);
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->atts[0].name, "ok");
  // The dropped attribute is cleared in place: its slot remains, so the other attributes keep
  // their indexes, and only natts goes down.
  EXPECT_EQ(o->atts[1].eflags, 0);
  EXPECT_EQ(o->atts[1].name, nullptr);
  EXPECT_EQ(o->natts, 1);
  EXPECT_EQ(o->nents, 2);
}

TEST_F(OldModelReaderTest, TrailingUnnamedCostCentresAreNotCounted) {
  sModel* m = Sample();
  for (int i = 0; i < m->costctrslots; ++i) {
    // The name is freed before the slot is overwritten, as the assignment would lose the pointer.
    farzfree(m->costctrs[i].name);
    m->costctrs[i] = sCcent{};
  }
  m->costctrs =
      static_cast<sCcent*>(farzrecalloc(m->costctrs, m->costctrslots, 10, sizeof(sCcent)));
  m->costctrslots = 10;
  m->ncostctrs = 4;
  for (int i = 0; i < 3; ++i)
    m->costctrs[i].name = pm::procdata::DupText("cc"), m->costctrs[i].inuse = 1;
  // In use but without a name, and included in the count of 4. The load must clear the slot and
  // lower the count to 3.
  m->costctrs[3].inuse = 1;
  sModel* o = RoundTrip(m, 58);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ncostctrs, 3);
  EXPECT_EQ(o->costctrs[3].inuse, 0);
  EXPECT_EQ(o->costctrs[2].inuse, 1);
}

TEST_F(OldModelReaderTest, BoxOnAnUnusedActivityRevivesIt) {
  sModel* m = Sample();
  const int a = new_activ(m);
  m->acts[a].xref = m->acts[a].orig = -1;
  sPage* p = m->dgrs[0].page;
  // Takes the second box slot where there is one, so that the first box of the page is left alone.
  const int box = 1 < p->dabslots ? 1 : 0;
  ASSERT_GT(p->dabslots, box);
  p->dabs[box].inuse = 1;
  p->dabs[box].actid = a;
  p->dabs[box].boxnum = 9;
  m->acts[a].inuse = 0;
  // A leftover value in the unused slot: the revived activity must start from 0.0 and not inherit
  // it.
  m->acts[a].aval0 = 5.0;
  // Counted after the activity was switched off, hence the expected total of used + 1.
  const int used = CountSlotsInUse(m->acts, m->actslots);
  sModel* o = RoundTrip(m, 60);
  ASSERT_NE(o, nullptr);
  const sActiv& r = o->acts[a];
  EXPECT_EQ(r.inuse, 1);
  EXPECT_EQ(r.aval1, 1.0);
  EXPECT_EQ(r.aval0, 0.0);
  EXPECT_EQ(r.name, nullptr);
  EXPECT_EQ(o->nacts, used + 1);
}

TEST_F(OldModelReaderTest, Revision56DuplicateBoxNumbersAreRenumbered) {
  sModel* m = Sample();
  sPage* p = m->dgrs[0].page;
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, 3, sizeof(sDab)));
  p->dabslots = p->ndabs = 3;
  const int nums[] = {1, 2, 2};
  for (int i = 0; i < 3; ++i) {
    p->dabs[i] = sDab{};
    p->dabs[i].inuse = 1;
    p->dabs[i].boxnum = nums[i];
    // All three boxes name an existing activity, so the decoder has no bad index to refuse and the
    // box numbers alone are at issue.
    p->dabs[i].actid = m->dgrs[0].actid;
  }
  p->pgword = 2;
  sModel* o = RoundTrip(m, 56);
  ASSERT_NE(o, nullptr);
  const sPage* q = o->dgrs[0].page;
  EXPECT_EQ(q->dabs[0].boxnum, 1);
  EXPECT_EQ(q->dabs[1].boxnum, 2);
  // The numbers 1, 2, 2 become 1, 2, 3: the first holder of 2 keeps it. pgword, stored as 2, ends
  // at 4, one above the highest number.
  EXPECT_EQ(q->dabs[2].boxnum, 3);
  EXPECT_EQ(q->pgword, 4);
}

TEST_F(OldModelReaderTest, ManySegmentsAreReadWhole) {
  sModel* m = Sample();
  sPage* p = m->dgrs[0].page;
  farzfree(p->hsegs);
  p->hsegs = static_cast<sHseg*>(farzcalloc(2000, sizeof(sHseg)));
  p->hsegslots = 2000;
  p->nhsegs = 0;
  // Only the last of the 2000 slots is marked, and none is live. The mark comes back only if
  // unused slots are read too, right to the end of the table.
  p->hsegs[1999].y = 1234;
  sModel* o = RoundTrip(m, 60);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->dgrs[0].page->hsegslots, 2000);
  EXPECT_EQ(o->dgrs[0].page->hsegs[1999].y, 1234);
}

TEST_F(OldModelReaderTest, NodeTreesLoadWithoutRowsOrBoxes) {
  sModel* m = Sample();
  // This diagram has no parent, so both globals are -1 before it is made, and its parent field is
  // set to match.
  g_parentid = -1;
  g_parentdiagid = -1;
  const int d = new_base_diag(m, kDiagNodeTree, 0, kMethIdef0);
  ASSERT_GE(d, 0);
  m->dgrs[d].actid = m->dgrs[0].actid;
  m->dgrs[d].parent = -1;
  sModel* o = RoundTrip(m, 59);
  ASSERT_NE(o, nullptr);
  const sPage* q = o->dgrs[d].page;
  ASSERT_NE(q, nullptr);
  ASSERT_NE(q->ntree, nullptr);
  EXPECT_EQ(q->ntree->rows, nullptr);
  EXPECT_EQ(q->ntree->boxes, nullptr);
  // The counts must be 0 along with the null tables, or loops over the rows and boxes would follow
  // null pointers.
  EXPECT_EQ(q->ntree->nrows, 0);
  EXPECT_EQ(q->ntree->boxslots, 0);
  EXPECT_EQ(o->dgrs[d].dgrno, nullptr);
}

TEST_F(OldModelReaderTest, StoredIndexesAndCountsThatCannotBeRightFail) {
  struct Case {
    const char* what;
    // A plain function pointer suffices since the lambdas below capture nothing.
    void (*spoil)(sModel*);
  };
  const Case cases[] = {
      {"box activity beyond the table",
       [](sModel* m) {
         sPage* p = m->dgrs[0].page;
         p->dabs[0].inuse = 1;
         p->dabs[0].actid = m->actslots + 3;
       }},
      {"cost centre beyond the table",
       [](sModel* m) {
         sActiv& a = m->acts[m->dgrs[0].actid];
         a.costs = static_cast<sAcost*>(farzcalloc(1, sizeof(sAcost)));
         a.ncosts = 1;
         // Indexes start at 0, so the slot count itself is the first index outside the table. The
         // diagram parent below uses the same limit.
         a.costs[0].ccent = m->costctrslots;
       }},
      {"diagram parent beyond the table", [](sModel* m) { m->dgrs[0].parent = m->dgrslots; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sModel* m = Sample();
    // The model is spoiled before it is written, so the file is well formed except for the one bad
    // index.
    c.spoil(m);
    const std::string bytes = pm::test::Rev53Writer(60).File(m);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    EXPECT_EQ(Decode(pm::test::WriteTempFile("bad.xv1", bytes).string(), 60), nullptr);
  }
  // A slot count beyond what the file can hold fails before anything is
  // allocated for it: the activity capacity of a revision-60 record.
  sModel* m = Sample();
  std::string bytes = pm::test::Rev53Writer(60).File(m);
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  // 488 + 4 = 492 is the offset of the activity capacity in the 688-byte model record, as in
  // StoredModelLayoutsPlaceTheirFields.
  const size_t at = pm::test::Rev53Writer::kModelRecordAt + 488 + 4;
  // Low byte first, these four bytes read 0x40000000, which is 1,073,741,824 slots.
  bytes[at] = 0x00, bytes[at + 1] = 0x00, bytes[at + 2] = 0x00, bytes[at + 3] = 0x40;
  EXPECT_EQ(Decode(pm::test::WriteTempFile("huge.xv1", bytes).string(), 60), nullptr);
}

}  // namespace
