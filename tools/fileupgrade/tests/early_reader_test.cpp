// Early model files (revisions 0 to 52): files made by the test writer of
// these revisions convert to the models they were written from, with the
// fix-ups of each revision; the converted file opens through the current
// reader and saves again to the same bytes; cut or damaged files fail with
// 13040.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/tests/model_file_rev53_writer.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "tools/fileupgrade/earlyreader/early_reader_internal.h"
#include "tools/fileupgrade/tests/early_fixture.h"
#include "tools/fileupgrade/tests/early_writer.h"
#include "uiresources/uiresources.h"

namespace {

constexpr char kLoadFailed[] = "Error while loading file.\n\nCannot process model data in file.";

class EarlyReaderTest : public pm::test::EarlyFixture {
 protected:
  // Converts the file; the loaded model or null.
  sModel* Convert(short r, const pm::test::EarlyModel& em = pm::test::EarlyModel{},
                  short* revision = nullptr) {
    const std::string p = Write("r" + std::to_string(r) + ".xv1", pm::test::WriteEarlyModel(r, em));
    short rev = -1;
    const int ok = load_old_model(p.c_str(), &rev);
    if (revision) *revision = rev;
    return ok ? gp_cm : nullptr;
  }
  // The current reader of the library.
  sModel* LoadCurrent(const std::string& path) {
    std::string p = path;
    sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
    if (m) {
      m->next = gp_modelhead;
      gp_modelhead = m;
    }
    return m;
  }
  bool ShowedLoadFailed() const {
    for (const auto& b : boxes_->Calls())
      if (b.text == kLoadFailed) return true;
    return false;
  }
};

// Every early revision: the converted model holds what was written, the
// file it is saved to opens through the current reader with the same
// content, and saving that model again gives the same bytes.
TEST_F(EarlyReaderTest, EveryEarlyRevisionConvertsAndReopensByteIdentical) {
  for (short r = 0; r <= 52; ++r) {
    SCOPED_TRACE("revision " + std::to_string(r));
    sModel* m = Convert(r);
    ASSERT_NE(m, nullptr) << (boxes_->Calls().empty() ? "" : boxes_->Calls().back().text);
    EXPECT_STREQ(m->name, "Old model");
    EXPECT_STREQ(m->project, "Project X");
    ASSERT_EQ(m->nacts, 1);
    EXPECT_STREQ(m->acts[0].name, "Make parts");
    EXPECT_DOUBLE_EQ(m->acts[0].aval0, 2.5);
    EXPECT_DOUBLE_EQ(m->acts[0].aval1, r < 14 ? 1.0 : 3.0);
    ASSERT_EQ(m->nicoms, 1);
    EXPECT_STREQ(m->icoms[0].name, "Parts");
    ASSERT_EQ(m->ncostctrs, 1);
    EXPECT_STREQ(m->costctrs[0].name, "Labour");
    EXPECT_STREQ(m->fonts[0].logfont.lfFaceName, "Arial");
    EXPECT_EQ(m->created.year, 1996);
    ASSERT_EQ(m->ndgrs, 1);
    EXPECT_STREQ(m->dgrs[0].title, "Top");
    ASSERT_NE(m->dgrs[0].page, nullptr);
    EXPECT_EQ(m->dgrs[0].page->ndabs, 1);
    EXPECT_EQ(m->dgrs[0].page->notesused, 1);
    EXPECT_STREQ(m->dgrs[0].page->notes[0].text, "A note");
    EXPECT_EQ(m->pgflags & 8, 8);
    EXPECT_EQ(gp_modelhead, m);

    const std::string out = Path("out" + std::to_string(r) + ".xv1");
    ASSERT_EQ(save_converted_model(m, out.c_str(), 0), 1);
    const auto first = Read(out);
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(first[6] | (first[7] << 8), g_datarev);
    sModel* back = LoadCurrent(out);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "Old model");
    EXPECT_EQ(back->nacts, 1);
    EXPECT_EQ(back->ndgrs, 1);
    const std::string again = Path("again" + std::to_string(r) + ".xv1");
    ASSERT_EQ(pm::procdata::SaveModelFile(back, again.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
    const auto second = Read(again);
    size_t diff = 0;
    while (diff < first.size() && diff < second.size() && first[diff] == second[diff]) ++diff;
    EXPECT_EQ(diff, first.size()) << "first difference at byte " << diff << " of " << first.size()
                                  << " / " << second.size();
    EXPECT_FALSE(ShowedLoadFailed());
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
}

// A file cut short anywhere fails with 13040 and leaves nothing behind.
TEST_F(EarlyReaderTest, FileCutByOneByteFailsWithLoadMessage) {
  for (short r = 0; r <= 52; ++r) {
    SCOPED_TRACE("revision " + std::to_string(r));
    auto bytes = pm::test::WriteEarlyModel(r);
    bytes.pop_back();
    const std::string p = Write("cut.xv1", bytes);
    short rev = 0;
    EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
    EXPECT_EQ(rev, r);
    EXPECT_TRUE(ShowedLoadFailed());
    EXPECT_EQ(gp_modelhead, nullptr);
    EXPECT_EQ(gp_cm, nullptr);
  }
}

TEST_F(EarlyReaderTest, EveryCutOfTwoRevisionsFails) {
  for (short r : {short{10}, short{46}}) {
    const auto whole = pm::test::WriteEarlyModel(r);
    for (size_t n = 8; n < whole.size(); ++n) {
      SCOPED_TRACE("revision " + std::to_string(r) + " cut at " + std::to_string(n));
      const std::string p = Write("cut.xv1", {whole.begin(), whole.begin() + static_cast<long>(n)});
      short rev = 0;
      ASSERT_EQ(load_old_model(p.c_str(), &rev), 0);
      ASSERT_EQ(gp_modelhead, nullptr);
    }
  }
}

// A hand-assembled revision-10 file: the writer's layout checked against
// offsets counted by hand, so that writer and reader do not share a
// misreading of the model record.
TEST_F(EarlyReaderTest, HandAssembledRevision10ModelRecord) {
  const auto bytes = pm::test::WriteEarlyModel(10);
  // Head: "Ardel" 0, revision 10.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<std::uint8_t>{0x41, 0x72, 0x64, 0x65, 0x6C, 0x00, 0x0A, 0x00}));
  const std::uint8_t* rec = bytes.data() + 8;  // the 80-byte model record
  EXPECT_EQ(rec[0x22], 1);                     // name present
  EXPECT_EQ(rec[0x38], 1);                     // activities in use
  EXPECT_EQ(rec[0x3A], 1);                     // activity slots
  EXPECT_EQ(rec[0x4C], 1);                     // cost centres in use
  // Right behind the record: the name's count (10 with its zero).
  EXPECT_EQ(bytes[8 + 80], 10);
  EXPECT_EQ(bytes[8 + 80 + 1], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8 + 82])), "Old model");
}

TEST_F(EarlyReaderTest, Revision10TakesSheetAndFontDefaults) {
  pm::fileupgrade::Settings().ShowArrowNames = 0;
  pm::fileupgrade::Settings().ICOMBreak = 1;
  sModel* m = Convert(10);
  ASSERT_NE(m, nullptr);
  const int want[8] = {209, 129, 0, 88, 1040, 790, 1040, 638};
  const int got[8] = {m->xcells, m->ycells, m->skoffx, m->skoffy,
                      m->skwdt,  m->skhgt,  m->aawdt,  m->aahgt};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << i;
  EXPECT_EQ(m->showarrnames, 0);
  EXPECT_EQ(m->icombreak, 1);
  EXPECT_EQ(m->showtunnel, 1);
  EXPECT_EQ(m->showactcosts, 0);
  EXPECT_EQ(m->dgrt_fnt, m->bds_fnt);
  EXPECT_EQ(m->dgrn_fnt, m->bdu_fnt);
  const sPage& p = *m->dgrs[0].page;
  EXPECT_EQ(p.xcells, 209);
  EXPECT_EQ(p.skwdt, 1040);
  EXPECT_EQ(p.idefkit, 1);
  EXPECT_EQ(p.ideftitle, 1);
  // Every diagram of these revisions takes the model's dates.
  EXPECT_EQ(m->dgrs[0].created.year, 1996);
}

TEST_F(EarlyReaderTest, Revision24HasEveryCategoryBitSet) {
  sModel* m = Convert(24);
  ASSERT_NE(m, nullptr);
  for (int s = 0; s < 4; ++s) {
    ASSERT_NE(m->catsets[s], nullptr);
    for (size_t b = 0; b < 32; ++b) EXPECT_TRUE(m->catsets[s]->testBit(b)) << s << " " << b;
  }
}

TEST_F(EarlyReaderTest, CurrencyRecordRebuiltBelow43AndFivesClearedFrom43) {
  pm::test::EarlyModel em;
  em.currency = "DM";
  g_intl.icurrency = 2;
  g_intl.scurrency = pm::procdata::DupText("DM");
  sModel* m = Convert(42, em);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->currency[0], 3);  // "currplace": the placement + 1
  EXPECT_STREQ(m->currency + 1, "DM");
  EXPECT_STREQ(m->currency + 12, "DM");
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);

  em.currency = "x5";
  m = Convert(45, em);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->currency[0], 1);
  EXPECT_EQ(m->currency[1], '$');
  EXPECT_STREQ(m->currency + 12, "x5") << "a '5' beyond the head stays";
  farzfree(g_intl.scurrency);
  g_intl.scurrency = nullptr;
}

int g_dialog_calls = 0;
int g_dialog_answer = IDOK;
int ScriptedParagraph(int preset, int* choice, int* remember) {
  ++g_dialog_calls;
  EXPECT_EQ(preset, 1);
  *choice = 2;
  *remember = 1;
  return g_dialog_answer;
}

TEST_F(EarlyReaderTest, ParagraphQuestionBelow52AndCancel) {
  pm::fileupgrade::SetParagraphDialog(&ScriptedParagraph);
  g_dialog_calls = 0;
  g_dialog_answer = IDOK;
  g_to_para_flg = 1;
  ASSERT_NE(Convert(51), nullptr);
  EXPECT_EQ(g_dialog_calls, 1);
  EXPECT_EQ(g_to_para_flg, 6) << "choice 2 remembered";
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);

  g_to_para_flg = 1;
  ASSERT_NE(Convert(52), nullptr);
  EXPECT_EQ(g_dialog_calls, 1) << "never asked from 52 on";
  EXPECT_EQ(g_to_para_flg, 1);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);

  g_dialog_answer = IDCANCEL;
  g_to_para_flg = 1;
  EXPECT_EQ(Convert(30), nullptr);
  EXPECT_EQ(g_to_para_flg, 1);
  ASSERT_GE(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[boxes_->Calls().size() - 2].text,
            "Paragraph conversion cancelled.\n\nModel is not loaded.");
  EXPECT_EQ(boxes_->Calls().back().text, kLoadFailed);
}

TEST_F(EarlyReaderTest, DiagramNumbersByRevision) {
  struct Case {
    short r;
    const char* stored;
    const char* read;
  } cases[] = {{18, "00.3", "0.0.3"}, {20, "00.3", "0.0.3"}, {18, "A1..2", "A1..2"},
               {24, "A1..2", "A1.2"}, {30, "00.3", "00.3"},  {30, "A1...2", "A1.2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + " " + c.stored);
    char* n = pm::fileupgrade::FixEarlyNumber(pm::procdata::DupText(c.stored), c.r);
    EXPECT_STREQ(n, c.read);
    farzfree(n);
  }
}

// Below revision 57 the zoom comes from the screen: 10240 / 1040 = 9.846 and
// 7680 / 790 = 9.722 on the pinned 1024 x 768 screen give 97.
TEST_F(EarlyReaderTest, PageZoomFromThePinnedScreen) {
  for (short r : {short{10}, short{40}, short{52}}) {
    SCOPED_TRACE(r);
    sModel* m = Convert(r);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dgrs[0].page->zoom, 97);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Stored values that index tables or size them are checked.
TEST_F(EarlyReaderTest, BadCountsAndIndexesFailTheRead) {
  struct Case {
    const char* what;
    short r;
    size_t at;  // offset in the file
    int value;
  } cases[] = {
      {"activities in use above their slots", 46, 8 + 0x12E, 2},
      {"negative activity slots", 46, 8 + 0x130, 0xFFFF},
      {"cost centres in use above their slots", 10, 8 + 0x4C, 3},
      {"zero sheet width", 30, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm::test::EarlyModel em;
    auto bytes = pm::test::WriteEarlyModel(c.r, em);
    if (c.at == 0) {
      em.skwdt = 0;
      bytes = pm::test::WriteEarlyModel(c.r, em);
    } else {
      bytes[c.at] = static_cast<std::uint8_t>(c.value & 0xFF);
      bytes[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
    }
    const std::string p = Write("bad.xv1", bytes);
    short rev = 0;
    EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
    EXPECT_TRUE(ShowedLoadFailed());
    EXPECT_EQ(gp_modelhead, nullptr);
  }
}

TEST_F(EarlyReaderTest, StringWithoutItsZeroFails) {
  auto bytes = pm::test::WriteEarlyModel(10);
  // The name's last byte (its zero) made a letter.
  bytes[8 + 80 + 2 + 9] = 'x';
  const std::string p = Write("nozero.xv1", bytes);
  short rev = 0;
  EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
  EXPECT_TRUE(ShowedLoadFailed());
}

TEST_F(EarlyReaderTest, LaterRevisionGivesNothingAndNoMessage) {
  auto bytes = pm::test::WriteEarlyModel(52);
  bytes[6] = 55;
  const std::string p = Write("r55.xv1", bytes);
  short rev = 0;
  EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
  EXPECT_EQ(rev, 55);
  EXPECT_TRUE(boxes_->Calls().empty());
}

TEST_F(EarlyReaderTest, SaveGoesThroughTheTemporaryFileAndDropsTheAutosaveCopy) {
  sModel* m = Convert(40);
  ASSERT_NE(m, nullptr);
  const std::string target = Path("a.xv1");
  Write("a.xvB", {1, 2, 3});
  const int fonts = m->fontslots;
  m->created = uDate{};
  ASSERT_EQ(save_converted_model(m, target.c_str(), 0), 1);
  EXPECT_FALSE(std::filesystem::exists(Path("a.xvT")));
  EXPECT_FALSE(std::filesystem::exists(Path("a.xvB")));
  const auto bytes = Read(target);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<std::uint8_t>{0x41, 0x72, 0x64, 0x65, 0x6C, 0x00}));
  EXPECT_EQ(bytes[6] | (bytes[7] << 8), 77);
  EXPECT_EQ(m->created.year, 2026) << "a model without a creation date takes the save date";
  EXPECT_EQ(m->fontslots, fonts);
  EXPECT_STREQ(m->filename, target.c_str());

  const std::string bad = Path("missing/dir/b.xv1");
  EXPECT_EQ(save_converted_model(m, bad.c_str(), 0), 0);
  EXPECT_EQ(m->fontslots, fonts);
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_NE(boxes_->Calls().back().text.find("Unable to open file"), std::string::npos);
}

}  // namespace

namespace {

// Revisions 53 to 62 go through the library's decoder of those revisions
// (the main program's) and this program's repairs: a model written in each
// of them reads back with its content and saves as a current file.
TEST_F(EarlyReaderTest, Revisions53To62ReadThroughTheLibraryDecoder) {
  sModel* source = Convert(46);
  ASSERT_NE(source, nullptr);
  gp_modelhead = source->next;
  source->next = nullptr;
  gp_cm = nullptr;
  for (short r = 53; r <= 62; ++r) {
    SCOPED_TRACE("revision " + std::to_string(r));
    const std::string bytes = pm::test::Rev53Writer(r).File(source);
    const std::string p = Write("r" + std::to_string(r) + ".xv1",
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // PM_SEED_DIR: the files also go there (seeds of the fuzz target).
    if (const char* seeds = std::getenv("PM_SEED_DIR"))
      std::filesystem::copy_file(p, std::string(seeds) + "/rev" + std::to_string(r) + ".xv1",
                                 std::filesystem::copy_options::overwrite_existing);
    HANDLE f =
        CreateFile(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    SetFilePointer(f, 8, nullptr, FILE_BEGIN);
    auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
    m->filename = pm::procdata::DupText(p.c_str());
    const int ok = read_early_model(&f, m, r);
    CloseHandle(f);
    if (!ok) {
      pm::procdata::UnlinkModel(m);
      free_model(m);
      ADD_FAILURE() << "not read";
      continue;
    }
    EXPECT_EQ(gp_cm, m);
    EXPECT_STREQ(m->name, "Old model");
    ASSERT_GE(m->actslots, 1);
    EXPECT_STREQ(m->acts[0].name, "Make parts");
    ASSERT_EQ(m->ndgrs, 1);
    const std::string out = Path("out" + std::to_string(r) + ".xv1");
    EXPECT_EQ(save_converted_model(m, out.c_str(), 0), 1);
    EXPECT_NE(LoadCurrent(out), nullptr);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
  free_model(source);
}

}  // namespace

namespace {

TEST_F(EarlyReaderTest, BoxOfAFreeActivitySlotBringsItBack) {
  pm::test::EarlyModel em;
  em.act_slots = 3;
  em.boxes.push_back({2, 0, {300, 100, 400, 160}});
  sModel* m = Convert(30, em);
  ASSERT_NE(m, nullptr);
  const sActiv& a = m->acts[2];
  EXPECT_EQ(a.inuse, 1);
  EXPECT_EQ(a.name, nullptr);
  EXPECT_DOUBLE_EQ(a.aval1, 1.0);
  EXPECT_EQ(a.orig, -1);
  EXPECT_EQ(m->acts[1].inuse, 0) << "a slot no box names stays free";
  EXPECT_EQ(m->nacts, 2);
}

TEST_F(EarlyReaderTest, BoxNumbersByRevision) {
  struct Case {
    short r;
    std::vector<int> stored;
    int nextdab;
    std::vector<int> read;
    int nextdab_read;
  } cases[] = {
      {48, {7, 7, 7}, 0, {0, 1, 2}, 3},
      {50, {4, 4, 7}, 2, {4, 8, 7}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    pm::test::EarlyModel em;
    em.boxes.clear();
    for (size_t i = 0; i < c.stored.size(); ++i)
      em.boxes.push_back(
          {0,
           c.stored[i],
           {100 + 150 * static_cast<int>(i), 100, 200 + 150 * static_cast<int>(i), 160}});
    em.nextdab = c.nextdab;
    sModel* m = Convert(c.r, em);
    ASSERT_NE(m, nullptr);
    const sPage& p = *m->dgrs[0].page;
    for (size_t i = 0; i < c.read.size(); ++i) EXPECT_EQ(p.dabs[i].boxnum, c.read[i]) << i;
    EXPECT_EQ(p.pgword, c.nextdab_read);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(EarlyReaderTest, SegmentAndLinkFixUps) {
  pm::test::EarlyModel em;
  // (A segment not in use keeps its -5, but the repairs' sorting drops it.)
  em.vsegs = {{150, 160, -5, 0, 5000, 5000, 0, -1, 0, 1}};
  em.ltyp = 0xC3;
  sModel* m = Convert(46, em);
  ASSERT_NE(m, nullptr);
  const sPage& p = *m->dgrs[0].page;
  bool found_live = false;
  for (int i = 0; i < p.vsegslots; ++i)
    if (p.vsegs[i].x == 150 && p.vsegs[i].live) found_live = p.vsegs[i].y2 == 100 || found_live;
  EXPECT_TRUE(found_live) << "a vertical segment in use ends at 100";
  EXPECT_EQ(p.links[0].lkflags & 0xC0, 0) << "link types keep their low six bits";
}

TEST_F(EarlyReaderTest, FontFixUps) {
  pm::test::EarlyModel em;
  em.face = "Arial'";
  em.lfHeight = 13;
  sModel* m = Convert(43, em);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->fonts[0].logfont.lfFaceName, "Arial");
  EXPECT_EQ(m->fonts[0].logfont.lfHeight, -13);
  EXPECT_EQ(m->fonts[0].ptsize, 100);
  // Below 44 the default font is a rotated copy of the side label font.
  ASSERT_GE(m->bds90_fnt, 0);
  ASSERT_LT(m->bds90_fnt, m->fontslots);
  const sTparms& rotated = m->fonts[m->bds90_fnt];
  EXPECT_EQ(rotated.inuse, 1);
  EXPECT_EQ(rotated.logfont.lfEscapement, 900);
  EXPECT_EQ(rotated.logfont.lfOrientation, 900);
  EXPECT_STREQ(rotated.logfont.lfFaceName, "Arial");
}

}  // namespace

namespace {

// A 32-bit table capacity beyond the file is refused before anything is
// allocated for it.
TEST_F(EarlyReaderTest, HugeTableCapacityFailsWithoutAllocating) {
  auto bytes = pm::test::WriteEarlyModel(46);
  const size_t at = 8 + 0x114 + 4 * 5;  // IRUN capacity of the 406-byte header
  bytes[at] = 0xFF, bytes[at + 1] = 0xFF, bytes[at + 2] = 0xFF, bytes[at + 3] = 0x3F;
  const std::string p = Write("huge.xv1", bytes);
  short rev = 0;
  EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
  EXPECT_TRUE(ShowedLoadFailed());
}

}  // namespace

namespace {

// The geometry repairs of old pages on hand-built pages.
struct PageFixture {
  sDab boxes[2]{};
  sHseg h[2]{};
  sVseg v[2]{};
  sPage page{};
  PageFixture() {
    page.dabs = boxes;
    page.dabslots = page.ndabs = 1;
    boxes[0].actid = 0;
    boxes[0].inuse = 1;
    boxes[0].rect[0] = 300, boxes[0].rect[1] = 100, boxes[0].rect[2] = 400, boxes[0].rect[3] = 160;
    page.hsegs = h;
    page.vsegs = v;
  }
};

TEST(EarlyPageRepairs, EndCodesOfRevision18) {
  struct Case {
    int so, ko, y;
    int so_read, ko_read;
  } cases[] = {
      {8, 3, 100, 5000, 3},     // the box's top is the segment's y: kept
      {8, 3, 130, 5000, 4995},  // elsewhere: + 4992
      {50, 8, 130, 32000, 5000}, {12, 9, 130, 5004, 9993},
      {31, 0, 130, 20002, 0},    {7, -1, 130, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.so) + " " + std::to_string(c.ko));
    PageFixture f;
    f.page.nhsegs = f.page.hsegslots = 1;
    f.h[0] = sHseg{c.y, 20, 300, 0, 0, c.so, c.ko, -1, 0, {0, 0}, 0, 1};
    pm::fileupgrade::EarlyEndCodes(f.page);
    EXPECT_EQ(f.h[0].src_conn, c.so_read);
    EXPECT_EQ(f.h[0].snk_conn, c.ko_read);
  }
}

TEST(EarlyPageRepairs, BorderStubsAreLengthened) {
  struct Case {
    int x, labd;
    int x1, x2;
  } cases[] = {{20, 0x20, 20, 80},
               {20, 0x40, 80, 20},
               {1015, 0x20, 1015, 955},
               {1015, 0x40, 955, 1015},
               {500, 0x20, 500, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PageFixture f;
    f.page.xcells = 209;
    f.page.ycells = 129;
    f.page.nhsegs = f.page.hsegslots = 1;
    f.h[0] = sHseg{130, c.x, c.x, 0, 0, 5000, 5000, -1, -1, {0, 0}, static_cast<BYTE>(c.labd), 1};
    pm::fileupgrade::EarlyBorderStubs(f.page);
    EXPECT_EQ(f.h[0].x1, c.x1);
    EXPECT_EQ(f.h[0].x2, c.x2);
  }
  // Vertical: 20 becomes 60.
  PageFixture f;
  f.page.ycells = 129;
  f.page.nvsegs = f.page.vsegslots = 1;
  f.v[0] = sVseg{200, 20, 20, 0, 0, 5000, 5000, -1, -1, {0, 0}, 0x20, 1};
  pm::fileupgrade::EarlyBorderStubs(f.page);
  EXPECT_EQ(f.v[0].y2, 60);
}

TEST(EarlyPageRepairs, VerticalEndsMoveOntoTheNearerSideOfTheBox) {
  // The box spans 100 to 160.
  struct Case {
    int y2, read;
  } cases[] = {{150, 160}, {120, 100}, {130, 160}, {100, 100}, {160, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y2);
    PageFixture f;
    f.page.nvsegs = f.page.vsegslots = 1;
    f.v[0] = sVseg{350, 20, c.y2, 0, 0, 5000, 1, -1, 0, {0, 0}, 0, 1};
    pm::fileupgrade::EarlyBoxEnds(f.page);
    EXPECT_EQ(f.v[0].y2, c.read);
  }
  // Horizontal ends onto the box's sides; a source end on a box marks its label.
  PageFixture f;
  f.page.nhsegs = f.page.hsegslots = 1;
  f.h[0] = sHseg{130, 20, 290, 0, 0, 5000, 1, -1, 0, {0, 0}, 0, 1};
  pm::fileupgrade::EarlyBoxEnds(f.page);
  EXPECT_EQ(f.h[0].x2, 300);
  f.page.nvsegs = f.page.vsegslots = 1;
  f.v[0] = sVseg{350, 150, 400, 0, 0, 1, 5000, 0, -1, {0, 0}, 0, 1};
  pm::fileupgrade::EarlyBoxEnds(f.page);
  EXPECT_EQ(f.v[0].y1, 160);
  EXPECT_EQ(f.v[0].labd & 0x40, 0x40);
}

}  // namespace

namespace {

// Two activities that repeat each other would send the repairs round in a
// loop: the read fails.
TEST_F(EarlyReaderTest, LoopOfRepeatedActivitiesFails) {
  pm::test::EarlyModel em;
  em.act_slots = 1;
  auto bytes = pm::test::WriteEarlyModel(46, em);
  // The activity's parent (offset 0x30 of its 64-byte record) made its own
  // index: a loop of one. The record follows the head, the 406-byte header
  // and the name, project and currency texts.
  const size_t act = 8 + 406 + 2 + 10 + 2 + 10 + 2 + 16;
  ASSERT_EQ(bytes[act + 0x30], 0xFF);
  bytes[act + 0x30] = 0, bytes[act + 0x31] = 0;
  const std::string p = Write("loop.xv1", bytes);
  short rev = 0;
  EXPECT_EQ(load_old_model(p.c_str(), &rev), 0);
  EXPECT_TRUE(ShowedLoadFailed());
}

}  // namespace

namespace {

// The model pass flips the busy cursor for every diagram slot that is not
// a multiple of ten, from the last slot to the first.
TEST_F(EarlyReaderTest, TenDiagramsToggleTheBusyCursorForSlotsNineToOne) {
  pm::platform::ScopedService<pm::platform::ScriptedCursor> cursors;
  const HCURSOR first = LoadCursor(nullptr, IDC_WAIT);
  const HCURSOR second = LoadCursor(nullptr, IDC_SIZEALL);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  pm::procdata::SetBusyCursors(first, second);
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  m->dgrslots = m->ndgrs = 10;
  m->dgrs = static_cast<sDiagr*>(farzcalloc(10, sizeof(sDiagr)));
  for (int i = 0; i < 10; ++i) {
    m->dgrs[i].inuse = kDiagInUse;
    m->dgrs[i].actid = m->dgrs[i].parent = -1;
    m->dgrs[i].page = static_cast<sPage*>(farzcalloc(1, sizeof(sPage)));
    m->dgrs[i].page->skwdt = 1040;
    m->dgrs[i].page->skhgt = 790;
  }
  int busy = 1;
  EXPECT_EQ(repair_converted_model(m, &busy, 30), 1);
  int flips = 0;
  for (HCURSOR c : cursors->Shown()) flips += (c == first || c == second) ? 1 : 0;
  EXPECT_EQ(flips, 9);
  EXPECT_EQ(busy, 0) << "nine flips from 1";
  EXPECT_EQ(gp_cm, m);
  EXPECT_EQ(gp_modelhead, m);
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) {
      EXPECT_NE(m->dgrs[i].ww, nullptr) << i;
    }
  pm::procdata::SetBusyCursors(nullptr, nullptr);
}

}  // namespace

namespace {

// Fields the writer leaves 0, patched at offsets counted by hand from the
// record tables, so that the reader's offsets are checked apart from the
// writer's: the file head is 8 bytes, "Old model" and "Project X" take 12
// bytes each with their counts.
TEST_F(EarlyReaderTest, FieldsAtHandCountedOffsets) {
  struct Case {
    const char* what;
    short r;
    size_t at;
    int value;
    std::function<int(const sModel&)> field;
    int expected;
  } cases[] = {
      // 406-byte header of 46: nextuow at 0x110.
      {"nextuow of 46", 46, 8 + 0x110, 7, [](const sModel& m) { return m.nextuow; }, 7},
      // 390-byte header of 44: the ten flags at 0x176, the decimal places at
      // 0x180, oprref at 0x185.
      {"oprref of 44", 44, 8 + 0x185, 2, [](const sModel& m) { return int{m.oprref}; }, 2},
      {"durdps of 44", 44, 8 + 0x182, 4, [](const sModel& m) { return int{m.durdps}; }, 4},
      // 188-byte record of 32: mflags at 0x78, bit 0 cleared by the read.
      {"mflags of 32", 32, 8 + 0x78, 0x03, [](const sModel& m) { return int(m.mflags & 3); }, 2},
      // Revision 10: the 31-byte text record after the 80-byte record and the
      // name; defcolr[0] at 0x1E.
      {"defcolr[0] of 10", 10, 8 + 80 + 12 + 0x1E, 5,
       [](const sModel& m) { return int{m.timeframe}; }, 5},
      // Revision 28: the 62-byte page defaults after the 250-byte record, the
      // name, the 112-byte text record and the project; ICOMBreak at 0x3B.
      {"ICOMBreak of 28", 28, 8 + 250 + 12 + 112 + 12 + 0x3B, 1,
       [](const sModel& m) { return int{m.icombreak}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = pm::test::WriteEarlyModel(c.r);
    ASSERT_LT(c.at, bytes.size());
    ASSERT_EQ(bytes[c.at], 0) << "the writer leaves it 0";
    bytes[c.at] = static_cast<std::uint8_t>(c.value);
    const std::string p = Write("patched.xv1", bytes);
    short rev = 0;
    ASSERT_EQ(load_old_model(p.c_str(), &rev), 1);
    EXPECT_EQ(c.field(*gp_cm), c.expected);
    FreeModels();
  }
}

}  // namespace
