// Models through the repository: the repairs and windows of a restored
// model by data revision, the checks and questions before a save, the
// colour clipping and the synchronizer offer. The models come from our own
// reader of revisions 53 to 62 or from the shell.
#include <gtest/gtest.h>

#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "platform/core/messages.h"
#include "platform/core/winfile.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/segstore.h"
#include "procdata/tests/model_file_rev53_writer.h"

namespace {

using pm::test::Record;

// Takes models along the repository's restore and save paths and checks the repairs, windows and
// questions met there. A model comes from the shell, or through ThroughOldFile, which writes it to
// disk, frees it and decodes it again. The revision under test is passed to display_restored_model
// separately, so it need not be the one the file was written in. Questions are answered in advance
// and their texts compared word for word with these constants. A save may go on when
// prepare_repository_save returns 1 and stops at 0.
constexpr char kCutQuestion[] =
    "This model contains cut diagrams which will be deleted when saved\nto Quillon. Do you want "
    "to save to Quillon anyway?";
constexpr char kSynchronizer[] =
    "This model was converted from Quillon 3.0.2 and contains links to\nan Tevro Model that must "
    "be updated by Quillon Synchronizer.\nWould you like to run Quillon Synchronizer now?";
constexpr char kDeleteDamaged[] =
    "Do you want to delete the damaged arrows and continue saving to Quillon?";

class RestoredModelTest : public pm::test::LoadTest {
 protected:
  // The cut-diagram test registers a host that lives on its own stack. Taking it out here, which
  // also happens after a failed ASSERT, keeps that pointer from reaching the next test.
  ~RestoredModelTest() override { pm::modelfiles::SetRepositorySaveHost(nullptr); }

  // The model written as a revision-60 file and read back by our reader,
  // not in the model list (as the repository hands it over).
  sModel* ThroughOldFile(sModel* m) {
    const std::string path =
        pm::test::WriteTempFile("restored.xv1", pm::test::Rev53Writer(60).File(m)).string();
    // The file is written by now, so the source model can go. It leaves the list before it is
    // freed, and the globals are cleared after it, so nothing leads to the freed model.
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The decoder starts from the handle's current position, so the first eight bytes are passed
    // over here.
    SetFilePointer(f, 8, nullptr, FILE_BEGIN);
    // Zeroed memory, so a field the decoder does not fill reads as 0 or null.
    auto* r = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
    EXPECT_TRUE(pm::procdata::DecodeOldModelFile(f, r, 60));
    CloseHandle(f);
    return r;
  }
  // Boxes with these numbers on the context page.
  static void Boxes(sModel* m, std::vector<int> numbers) {
    sPage* p = m->dgrs[get_context_dgrid(m)].page;
    const int n = static_cast<int>(numbers.size());
    // The table gets exactly n slots, and every slot is then overwritten and in use, which is why
    // both counts are n.
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, n, sizeof(sDab)));
    p->dabslots = p->ndabs = n;
    for (int i = 0; i < n; ++i) {
      p->dabs[i] = sDab{};
      p->dabs[i].inuse = 1;
      p->dabs[i].boxnum = numbers[static_cast<size_t>(i)];
      p->dabs[i].actid = m->dgrs[0].actid;
      // 255 is the value the clipping itself writes, so it changes nothing in these boxes until a
      // test sets another colour.
      p->dabs[i].txtclr = p->dabs[i].bkclr = p->dabs[i].titleclr = 255;
    }
  }
};

TEST_F(RestoredModelTest, Revision63GetsTheDrawStylesAndHeaderFooterTypes) {
  sModel* m = ThroughOldFile(Model());
  // 0x0C is bits 4 and 8 together. After the restore the model's two flag fields keep just the 4,
  // while the context page holds 12.
  m->pgflags = m->pgflags4 = 0x0C;
  display_restored_model(m, 63);
  EXPECT_EQ(gp_cm, m);
  // ThroughOldFile left the model out of the list; showing it must link it in as well as make it
  // current.
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_EQ(m->pgflags, 4);
  EXPECT_EQ(m->pgflags4, 4);
  const BYTE expected[6] = {2, 0, 1, 3, 0, 8};
  EXPECT_EQ(std::vector<BYTE>(m->hdrfoot, m->hdrfoot + 6),
            std::vector<BYTE>(expected, expected + 6));
  const sPage* p = m->dgrs[get_context_dgrid(m)].page;
  EXPECT_EQ(p->pgflags, 12);
  for (int i = 0; i < p->dabslots; ++i) EXPECT_EQ(p->dabs[i].drawstyle, 8);
  // The context page got its window and was activated.
  EXPECT_NE(m->dgrs[get_context_dgrid(m)].hwnd, nullptr);
  EXPECT_NE(std::find(Record().log.begin(), Record().log.end(), "activate 0"), Record().log.end());
}

TEST_F(RestoredModelTest, RestoredIdef0BoxNumbersAreMadeUnique) {
  sModel* m = Model();
  Boxes(m, {1, 2, 2, 5});
  sModel* r = ThroughOldFile(m);
  // The restore adds bit 4 to what is there: 3 | 4 = 7.
  r->dgrs[0].page->pgword = 3;
  display_restored_model(r, 70);
  const sPage* p = r->dgrs[0].page;
  EXPECT_EQ(p->dabs[0].boxnum, 1);
  EXPECT_EQ(p->dabs[1].boxnum, 2);
  // The second 2 gets one more than the highest number on the page, 5 + 1 = 6, not the free 3. The
  // first 2 keeps its number.
  EXPECT_EQ(p->dabs[2].boxnum, 6);
  EXPECT_EQ(p->dabs[3].boxnum, 5);
  EXPECT_EQ(p->pgword, 7);
}

TEST_F(RestoredModelTest, ColourReferencesBeyondThePaletteAreClipped) {
  sModel* m = Model();
  // With 16 colours the valid references are 0 to 15, so 16 is the first one beyond and 15 the
  // last that must survive.
  ASSERT_EQ(m->npal, 16);
  Boxes(m, {1, 2});
  sPage* p = m->dgrs[0].page;
  p->dabs[0].bkclr = 16;
  p->dabs[1].bkclr = 15;
  m->actclr[1] = 16;
  m->txtclr = 15;
  // Page and model colours are clipped by separate calls; neither expectation group below is
  // covered by the other call.
  clip_page_colors(p);
  clip_model_colors(m);
  EXPECT_EQ(p->dabs[0].bkclr, 255);
  EXPECT_EQ(p->dabs[1].bkclr, 15);
  EXPECT_EQ(m->actclr[1], 255);
  EXPECT_EQ(m->txtclr, 15);
}

TEST_F(RestoredModelTest, EntitiesOfAnUnreferencedDataModelOfferTheSynchronizer) {
  // Static, because the window procedure captures nothing and can still reach it. It is emptied
  // since it outlives one run of the test.
  static std::vector<WPARAM> commands;
  commands.clear();
  _hWndFrame = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) {
    if (msg == WM_COMMAND) commands.push_back(w);
    return LRESULT{0};
  });
  struct Case {
    BYTE xvonly, generated;
    bool asks;
  };
  // An entity brings up the offer only when both flags are 0; either flag alone keeps it quiet.
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.xvonly) + std::to_string(c.generated));
    sModel* m = Model();
    farzfree(m->ents);
    m->ents = static_cast<sEnt*>(farzcalloc(1, sizeof(sEnt)));
    m->entslots = m->nents = 1;
    m->ents[0].eflags = kEntityInUse;
    m->ents[0].xvonly = c.xvonly;
    m->ents[0].generated = c.generated;
    // The recorded calls pile up over the turns, so the growth is checked and not the total.
    const size_t before = boxes_->Calls().size();
    boxes_->Answer(IDYES);
    offer_synchronizer_run(m);
    EXPECT_EQ(boxes_->Calls().size(), before + (c.asks ? 1 : 0));
    if (c.asks) {
      EXPECT_EQ(boxes_->Calls().back().text, kSynchronizer);
    }
    boxes_->Answer(IDNO);
  }
  // One command over all three turns: the Yes of the first case sent it, and the two quiet cases
  // sent none.
  EXPECT_EQ(commands, std::vector<WPARAM>{25253});
  pm::platform::UnregisterWindow(_hWndFrame);
  _hWndFrame = nullptr;
}

TEST_F(RestoredModelTest, CutDiagramQuestionNoStopsTheSaveBeforeAnyChange) {
  struct CountedPacks : pm::modelfiles::RepositorySaveHost {
    int packs = 0;
    void packCostCentres(sModel*) override { ++packs; }
  } counted;
  pm::modelfiles::SetRepositorySaveHost(&counted);
  // A reference, so each check reads the count as it is at that moment.
  const int& packed = counted.packs;
  sModel* m = Model();
  g_parentid = -1;
  g_parentdiagid = -1;
  const int cut = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
  m->dgrs[cut].kind = -5;
  // 200 lies beyond the palette and serves as a marker: still 200 after No means that clipping had
  // not begun, and 255 after Yes means that it ran.
  m->actclr[0] = 200;
  boxes_->Answer(IDNO);
  EXPECT_EQ(prepare_repository_save(m), 0);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, kCutQuestion);
  EXPECT_EQ(packed, 0);
  EXPECT_EQ(m->actclr[0], 200);
  // Yes goes on: the cost centres are packed, colours clipped.
  boxes_->Answer(IDYES);
  // Needed from here on, because the save now gets past the question to its later steps.
  pm::procdata::CreateLoadWorkspaces(m);
  EXPECT_EQ(prepare_repository_save(m), 1);
  EXPECT_EQ(packed, 1);
  EXPECT_EQ(m->actclr[0], 255);
}

TEST_F(RestoredModelTest, DamagedArrowsBeforeASaveAskAndNoStopsIt) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    sModel* m = Model();
    sDiagr* d = &m->dgrs[get_context_dgrid(m)];
    const int net = new_net(d);
    const int icom = new_icom(m);
    m->icoms[icom].name = pm::procdata::DupText("Parts");
    d->page->nets[net].icom = icom;
    sHseg s{};
    s.y = 100, s.x1 = 100, s.x2 = 200;
    s.lnk = new_link(d, net);
    s.src_conn = kConnNode;
    s.snk_conn = kConnOpen;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    add_hseg(d, &s);
    pm::procdata::CreateLoadWorkspaces(m);
    const size_t shown = boxes_->Calls().size();
    boxes_->Answer(answer);
    EXPECT_EQ(prepare_repository_save(m), answer == IDYES ? 1 : 0);
    ASSERT_EQ(boxes_->Calls().size(), shown + 1);
    EXPECT_EQ(boxes_->Calls().back().text, kDeleteDamaged);
    // No leaves the segment on the page as well as stopping the save; Yes removes it and the save
    // goes on.
    EXPECT_EQ(d->page->nhsegs, answer == IDYES ? 0 : 1);
    ASSERT_FALSE(Record().reports.empty());
    EXPECT_NE(Record().reports.back().find("Parts"), std::string::npos);
    // Each turn builds its own model, so this one is unlinked, freed and forgotten before the
    // next.
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
  }
}

}  // namespace
