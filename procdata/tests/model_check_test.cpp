// The model check: the models the program makes and saves keep their own
// rules, and each fault planted in one of them is found with its object
// named in the program's words.
#include "procdata/core/model_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/tests/model_file_fixture.h"
#include "samples/sample_model.h"

namespace pm::test {
// Declared here by hand, outside the unnamed namespace below, so that it links to the one
// definition in pm::test.
extern const char* const kTestDataDir;
}

namespace {

namespace fs = std::filesystem;
using pm::procdata::CheckModel;
using pm::procdata::DescribeModelFaults;
using pm::procdata::ModelFault;
using namespace pm::procdata;

// Both loaders give null when the file does not open, so a test asserts the pointer before use.
// Loaded models stay on the global list, several at once if a test loads several, unless the test
// empties the list itself.
class ModelCheckTest : public pm::test::ModelFileTest {
 protected:
  // The model saved to path, read back with the program's load sequence
  // and its repairs; it joins the model list (the fixture frees it).
  sModel* LoadAsTheProgram(const std::string& path) {
    // LoadModelFile takes a writable char*, which a const string cannot give, so it works on this
    // copy and the caller's path stays as it was.
    std::string p = path;
    sModel* m = LoadModelFile(p.data(), kOpenByProgram);
    if (m) {
      // The old head is linked behind the new model before the head moves, or the models loaded
      // earlier would drop off the list. A failed load leaves the list alone.
      m->next = gp_modelhead;
      gp_modelhead = m;
    }
    return m;
  }
  // The rich sample with one object of every class (a text block, a
  // branching arrow, a tunnel, a ruler, a data model), as the program reads it.
  sModel* EveryClassSample() {
    const std::string path = Path("every-class.xv1");
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
    // pointer. After a failed write the load still runs, and the caller tests its result.
    EXPECT_TRUE(pm::samples::WriteEveryClassModel(path));
    return LoadAsTheProgram(path);
  }
};

std::string Listed(const std::vector<ModelFault>& faults) {
  // The limit equals the number of faults, so a failure message shows them all and none is folded
  // into the closing count.
  return DescribeModelFaults(faults, faults.size());
}

// Gives the slot of the first activity in use with exactly this name. Free slots and null names
// are passed over before strcmp, which may not be given null. Callers use the result as an index
// without testing for -1, so the names they pass must exist in the sample.
int Activity(const sModel* m, const char* name) {
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].name && std::strcmp(m->acts[i].name, name) == 0) return i;
  return -1;
}

// The main diagram of the given kind that decomposes (or, for the context,
// shows) activity a with the given method; -1 none.
int Diagram(const sModel* m, int kind, int actid, int meth) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kind && d.actid == actid && d.meth == meth && d.sub == 0)
      return i;
  }
  return -1;
}

// The page that decomposes the activity in slot 0 by IDEF0. Most of the planted faults below go on
// it.
int A0(const sModel* m) { return Diagram(m, kDiagDecomposition, 0, kMethIdef0); }
// Gives the model's own page, not a copy, so a change through it is a change to the model. The
// index goes in untested: a -1 from Diagram must not reach it.
sPage* Page(sModel* m, int d) { return m->dgrs[d].page; }
// Goes from the name to the activity slot, and from that to the box showing it on page d. The
// reference lets a case assign straight into the model. The lookup runs anew at each call, so once
// a box has been given another activity, its old name no longer leads to it.
sDab& BoxOf(sModel* m, int d, const char* activity) {
  sPage* p = Page(m, d);
  return p->dabs[get_dab_of_actid(&m->dgrs[d], Activity(m, activity))];
}
// The first horizontal segment of the page whose sink end is at box b.
sHseg& SegmentInto(sModel* m, int d, const char* activity) {
  // Connection code 3 together with the activity's slot marks a sink end that sits at that box.
  sPage* p = Page(m, d);
  const int a = Activity(m, activity);
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].snk_actid == a && p->hsegs[i].snk_conn == 3) return p->hsegs[i];
  // A reference has to be returned even when nothing matches, so the failure is recorded and
  // segment 0 stands in. The case then goes on with the wrong segment, and this message is the one
  // to read first.
  ADD_FAILURE() << "no segment into " << activity;
  return p->hsegs[0];
}
// An index inside the table whose record is not in use. It tests another path than 999 or 5000,
// which lie past the end of the table.
int FreeActivitySlot(const sModel* m) { return FirstFreeSlot(m->acts, m->actslots); }
int FreeArrowSlot(const sModel* m) { return FirstFreeSlot(m->icoms, m->icomslots); }
int OrgChart(const sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethOrgChart) return i;
  return -1;
}
// A value put back before the model is freed (what the free reads).
int& Kept() {
  // One place shared by a case's plant and undo, which capture nothing. It holds a single value,
  // so the undo must run before another case stores its own.
  static int value = 0;
  return value;
}
// A page taken out of its diagram, put back before the model is freed.
sPage*& KeptPage() {
  // Starts null, so a first swap takes the page out and leaves null in the diagram, and a second
  // swap reverses that.
  static sPage* page = nullptr;
  return page;
}

TEST_F(ModelCheckTest, TheSamplesKeepTheirRules) {
  struct Sample {
    const char* name;
    // A plain function pointer, so that one loop drives the three writers, which share this
    // signature.
    bool (*write)(const std::string&);
  };
  for (const Sample& s : {Sample{"sample-model.xv1", &pm::samples::WriteSampleModel},
                          Sample{"rich-sample-model.xv1", &pm::samples::WriteRichSampleModel},
                          Sample{"every-class-model.xv1", &pm::samples::WriteEveryClassModel}}) {
    SCOPED_TRACE(s.name);
    const std::string path = Path(s.name);
    ASSERT_TRUE(s.write(path));
    sModel* m = LoadAsTheProgram(path);
    ASSERT_NE(m, nullptr);
    const auto faults = CheckModel(*m);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
    // Saved again by the program and read back, it still keeps them.
    const std::string again = Path(std::string("again-") + s.name);
    // Save reports success as 1. The second file has its own name, so what is read back next
    // cannot be the file the sample writer made.
    ASSERT_EQ(Save(m, again), 1);
    sModel* reread = LoadAsTheProgram(again);
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(CheckModel(*reread).empty()) << Listed(CheckModel(*reread));
  }
}

// Every model file kept in the tree (the seed corpora of the model readers)
// that the program opens keeps its rules once opened, but for the seeds
// built record by record by the readers' own tests to reach every branch,
// (the rich model, and its copy whose node tree counts text blocks it does
// not store),
// which hold what no editing makes (a UDP value of no definition, end code
// 1, bitmaps that are not there): the check finds them faulty.
TEST_F(ModelCheckTest, TheModelFilesOfTheTreeKeepTheirRules) {
  // Three steps up from the data directory: /r/a/b/c gives /r. A trailing slash would use up one
  // of the steps.
  const fs::path root = fs::path(pm::test::kTestDataDir).parent_path().parent_path().parent_path();
  std::vector<fs::path> files;
  for (const char* dir :
       {"fuzz/corpus/fuzz_model_file", "fuzz/corpus/fuzz_zq_tree",
        "fuzz/corpus/fuzz_old_model_file", "modelstudio/drawing/core/corpus/fuzz_draw_model"}) {
    // A directory that is absent is skipped, as the iterator would throw on it. The count after
    // the loop catches a wrong root.
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& e : fs::directory_iterator(root / dir))
      if (e.path().extension() == ".xv1") files.push_back(e.path());
  }
  // Without this an empty list would let the loop below run zero times and the test pass having
  // checked nothing.
  ASSERT_GE(files.size(), 5u) << root;
  int opened = 0;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    // A copy, as the load may write beside the file.
    const std::string copy = Path(f.filename().string());
    // Copies are named by file name alone, so seeds of the same name from two directories land on
    // one path. The later one replaces the earlier instead of raising an error.
    fs::copy_file(f, copy, fs::copy_options::overwrite_existing);
    AnswerBoxes(20);
    sModel* m = LoadAsTheProgram(copy);
    if (!m) continue;  // refused by the reader: nothing opened to check
    ++opened;
    const auto faults = CheckModel(*m);
    const std::string name = f.filename().string();
    // rfind with position 0 matches at the start of the name only, so "border_a.xv1" counts and
    // "a_border_.xv1" does not. For these seeds any fault will do; which one is not pinned down.
    if (name == "rich.xv1" || name == "rich_node_tree_counted_notes.xv1" ||
        name.rfind("border_", 0) == 0)
      EXPECT_FALSE(faults.empty());
    else
      EXPECT_TRUE(faults.empty()) << Listed(faults);
  }
  // Refused files are skipped without failing, so this floor makes sure that enough of them were
  // really opened and checked.
  EXPECT_GE(opened, 5);
}

// One fault planted in the every-class sample as the program reads it: what to
// change, the kind of fault expected, and a text its object must contain.
struct Planted {
  const char* what;
  std::function<void(sModel*)> plant;
  // Kind and object must match in the same fault; a right kind on one fault and a right object on
  // another do not add up.
  int kind;
  // Searched for as a part of the reported object, so a short text such as "diagram " accepts any
  // diagram and a longer one pins the exact box.
  std::string object;
  // Runs after the check and before the free. Left empty when the planted value does no harm to
  // the free.
  std::function<void(sModel*)> undo = nullptr;  // what the model needs to be freed
};

// Each case gets a freshly written and loaded model, so no fault carries over into the next.
// Faults beyond the expected one are accepted, since one change can break several rules at once.
TEST_F(ModelCheckTest, EachPlantedFaultIsFoundWithItsObjectNamed) {
  // A box whose activity cannot be looked up is expected by number, "box 1 on diagram A0". One
  // that shows an existing activity, even of the wrong class, is expected by that activity's name.
  const std::vector<Planted> cases = {
      {"a box whose activity slot is free",
       [](sModel* m) { BoxOf(m, A0(m), "Pick goods").actid = FreeActivitySlot(m); },
       kFaultReference, "box 1 on diagram A0"},
      {"a box whose activity is past the table",
       [](sModel* m) { BoxOf(m, A0(m), "Pick goods").actid = 999; }, kFaultReference,
       "box 1 on diagram A0"},
      {"an activity box showing a data store",
       [](sModel* m) { BoxOf(m, A0(m), "Pick goods").actid = Activity(m, "Stock file"); },
       kFaultWrongClass, "the box of activity \"Stock file\" on diagram A0"},
      {"a cost of a free cost centre",
       [](sModel* m) {
         // The slot given is within the cost centre table but unused. The sample has to keep at
         // least one cost on this activity, as costs[0] is written without a test.
         sActiv& a = m->acts[Activity(m, "Ship goods")];
         a.costs[0].ccent = FirstFreeSlot(m->costctrs, m->costctrslots);
       },
       kFaultReference, "a cost of activity \"Ship goods\""},
      {"an association of an entity past the table", [](sModel* m) { m->assocs[1].ent = 40; },
       kFaultReference, "an association of arrow"},
      {"an association of an attribute of another entity",
       [](sModel* m) { m->assocs[0].att = m->assocs[0].att == 0 ? 1 : 0; }, kFaultWrongClass,
       "an association of arrow"},
      {"a CRUD entry of a free activity", [](sModel* m) { m->cruds[0].act = FreeActivitySlot(m); },
       kFaultReference, "a CRUD entry of arrow"},
      {"an IRUN entry of an activity past the table", [](sModel* m) { m->iruns[0].act = 5000; },
       kFaultReference, "an IRUN entry of arrow"},
      {"an IRUN entry of a free attribute", [](sModel* m) { m->iruns[0].key3 = 7; },
       kFaultReference, "an IRUN entry of arrow"},
      {"a role with a bitmap that does not exist",
       [](sModel* m) {
         CRDRoleList* roles = m->role_dict->GetRoleList();
         // Indexes may have gaps, so the loop looks for the first valid one, changes that role and
         // leaves.
         for (long i = 0; i < roles->GetCount(); ++i)
           if (roles->IsValidIndex(i)) return roles->GetItemAt(i)->SetBitmapId(77);
       },
       kFaultReference, "role \""},
      {"a box with a font that does not exist",
       [](sModel* m) { BoxOf(m, A0(m), "Ship goods").fnt = m->fontslots + 3; }, kFaultIndex,
       "the box of activity \"Ship goods\""},
      {"a page with an arrow font that does not exist",
       [](sModel* m) { Page(m, A0(m))->lab_fnt = -2; }, kFaultIndex, "diagram A0"},
      {"the model's context font freed", [](sModel* m) { m->cda_fnt = m->fontslots; }, kFaultIndex,
       "the model"},
      {"a box with a colour past the palette",
       [](sModel* m) { BoxOf(m, A0(m), "Ship goods").bkclr = static_cast<BYTE>(m->npal + 1); },
       kFaultIndex, "the box of activity \"Ship goods\""},
      {"a decomposed box without its page",
       [](sModel* m) {
         // The diagram stays in use while its page moves to KeptPage, so the box on A0 still has a
         // decomposition record but nothing to show for it.
         const int d = Diagram(m, kDiagDecomposition, Activity(m, "Pick goods"), kMethDfd);
         std::swap(m->dgrs[d].page, KeptPage());
       },
       kFaultDecomposition, "diagram A2",
       [](sModel* m) {
         // Finds the diagram by its missing page and swaps the page back in, which leaves KeptPage
         // null for the next use. Any further diagram without a page would merely swap null for
         // null.
         for (int i = 0; i < m->dgrslots; ++i)
           if (DiagSlotInUse(m->dgrs[i]) && !m->dgrs[i].page)
             std::swap(m->dgrs[i].page, KeptPage());
       }},
      {"a page without its box", [](sModel* m) { BoxOf(m, A0(m), "Pick goods").inuse = 0; },
       kFaultDecomposition, "diagram A2"},
      {"a second context diagram", [](sModel* m) { m->dgrs[A0(m)].kind = kDiagContext; },
       kFaultContextDiagram, "the model"},
      {"a context diagram showing another activity",
       [](sModel* m) {
         // The context page keeps its one box in slot 0. It now shows an activity that exists and
         // has the right class, so the fault lies in which activity it is.
         Page(m, get_context_dgrid(m))->dabs[0].actid = Activity(m, "Receive order");
       },
       kFaultContextDiagram, "diagram A-0"},
      {"a context diagram without its box",
       [](sModel* m) { Page(m, get_context_dgrid(m))->dabs[0].inuse = 0; }, kFaultContextDiagram,
       "diagram A-0"},
      {"an arrow end beside its box side",
       [](sModel* m) { SegmentInto(m, A0(m), "Pick goods").x2 -= 5; }, kFaultArrowEnd,
       "the sink end of arrow"},
      {"an arrow end at a box of another page",
       [](sModel* m) { SegmentInto(m, A0(m), "Pick goods").snk_actid = Activity(m, "Find stock"); },
       kFaultArrowEnd, "on diagram A0"},
      {"an arrow end marked at the border in the middle of the page",
       [](sModel* m) {
         // Bit 0x20 of labd marks the source end as being at the border, and x1 is that end. The
         // mark stays while the end moves to 50, so the two disagree.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nhsegs; ++i)
           if (p->hsegs[i].labd & 0x20) {
             p->hsegs[i].x1 = 50;
             return;
           }
       },
       kFaultArrowEnd, "the source end of arrow"},
      {"an arrow end marked at the border off the sheet before it",
       [](sModel* m) {
         // The same mark, now with the end far to the left of 0. A test that merely asked for "not
         // inside the page" would let this one through.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nhsegs; ++i)
           if (p->hsegs[i].labd & 0x20) {
             p->hsegs[i].x1 = -100000;
             return;
           }
       },
       kFaultArrowEnd, "the source end of arrow"},
      {"an arrow end marked at the border off the sheet past it",
       [](sModel* m) {
         // Bit 0x40 is the border mark of the sink end, which is x2.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nhsegs; ++i)
           if (p->hsegs[i].labd & 0x40) {
             // One unit past the right edge at xcells * 5: with 100 cells the edge is 500 and the
             // end goes to 501.
             p->hsegs[i].x2 = p->xcells * 5 + 1;
             return;
           }
       },
       kFaultArrowEnd, "the sink end of arrow"},
      {"a bend that goes into no segment",
       [](sModel* m) {
         // Source code 0 is a bend, where another segment of the arrow must touch. A vertical
         // segment has a single x, so adding 5 moves all of it off the point where the two met.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nvsegs; ++i)
           if (p->vsegs[i].src_conn == 0) {
             p->vsegs[i].x += 5;
             return;
           }
       },
       kFaultArrowEnd, "on diagram A0"},
      {"an end code of no kind",
       [](sModel* m) { SegmentInto(m, A0(m), "Ship goods").snk_conn = -7; }, kFaultArrowEnd,
       "the sink end of arrow"},
      {"a label off its arrow",
       [](sModel* m) {
         // Nets with a negative icom are passed over: they have no arrow record, and the expected
         // text speaks of a named arrow's label.
         sPage* p = Page(m, A0(m));
         for (int n = 0; n < p->netslots; ++n)
           if (p->nets[n].inuse && p->nets[n].icom >= 0) {
             p->nets[n].zag_ax = p->nets[n].zag_ay = 2;
             return;
           }
       },
       kFaultLabel, "the label of arrow"},
      {"an arrow of no segments",
       [](sModel* m) {
         // Builds a net record by hand in a free slot with no segment behind it. icom -1 gives it
         // no arrow record, which is why it is expected as "an unnamed arrow".
         sPage* p = Page(m, get_context_dgrid(m));
         const int n = FirstFreeSlot(p->nets, p->netslots);
         p->nets[n].inuse = 1;
         p->nets[n].icom = -1;
         p->nets[n].pnet = n;
         // The count is kept in step with the new record, so that the case does not plant a wrong
         // count as well.
         ++p->nnets;
       },
       kFaultLabel, "an unnamed arrow on diagram A-0"},
      {"an activity shown twice on one page",
       [](sModel* m) { BoxOf(m, A0(m), "Pick goods").actid = Activity(m, "Receive order"); },
       kFaultHeldTwice, "the box of activity \"Receive order\" on diagram A0"},
      {"an activity decomposed twice",
       [](sModel* m) {
         // "Receive order" already has an IDEF3 decomposition, so handing it this DFD page leaves
         // it with two.
         const int d = Diagram(m, kDiagDecomposition, Activity(m, "Pick goods"), kMethDfd);
         m->dgrs[d].actid = Activity(m, "Receive order");
       },
       kFaultHeldTwice, "activity \"Receive order\""},
      {"one id record held by two activities",
       [](sModel* m) {
         // A fresh record goes in first, so there is something to share whatever the sample held.
         // The undo then clears one of the two pointers, which leaves the record with one owner
         // when the model is freed.
         m->act_ids[Activity(m, "Pick goods")] = Id(7);
         m->act_ids[Activity(m, "Ship goods")] = m->act_ids[Activity(m, "Pick goods")];
       },
       kFaultHeldTwice, "activity \"",
       [](sModel* m) { m->act_ids[Activity(m, "Ship goods")] = nullptr; }},
      {"a box of no size",
       [](sModel* m) {
         // Elements 1 and 3 are the two limits of one side, so making them equal leaves a length
         // of 0.
         sDab& b = BoxOf(m, A0(m), "Ship goods");
         b.rect[3] = b.rect[1];
       },
       kFaultBoxSize, "the box of activity \"Ship goods\" on diagram A0"},
      {"an activity count off its records", [](sModel* m) { ++m->nacts; }, kFaultTable,
       "the model"},
      {"a CRUD entry of a data store",
       [](sModel* m) { m->cruds[0].act = Activity(m, "Stock file"); }, kFaultWrongClass,
       "a CRUD entry of arrow"},
      {"a further showing whose master is a junction",
       [](sModel* m) {
         // A value of orig from 0 up names the master of a further showing. Every such activity is
         // changed, not just the first. The junction is in use, so the reference itself holds and
         // its class alone is wrong.
         for (int i = 0; i < m->actslots; ++i)
           if (m->acts[i].inuse && m->acts[i].orig >= 0)
             m->acts[i].orig = Activity(m, "Pass or fail");
       },
       kFaultWrongClass, "activity "},
      {"a referent of a free arrow",
       [](sModel* m) { m->acts[Activity(m, "Order")].xref = FreeArrowSlot(m); }, kFaultReference,
       "activity "},
      {"an activity with a role association that does not exist",
       [](sModel* m) {
         sActiv& a = m->acts[Activity(m, "Ship goods")];
         // ASSERT leaves the lambda and not the test. The case then goes on with an unchanged
         // model and fails again for want of a fault.
         ASSERT_GT(a.nextra, 0);
         a.extra[0] = 99;
       },
       kFaultReference, "activity \"Ship goods\""},
      {"a UDP value of a free definition",
       [](sModel* m) {
         sActiv& a = m->acts[Activity(m, "Receive order")];
         ASSERT_GT(a.nudis, 0);
         // Stored before the line below overwrites it, as the undo has no other way to learn the
         // real definition.
         Kept() = a.udis[0].udf;
         // A full table has no free slot, so the first index past its end is used instead. Either
         // way no definition is there.
         a.udis[0].udf = FirstFreeSlot(m->udfs, m->udfslots) >= 0
                             ? FirstFreeSlot(m->udfs, m->udfslots)
                             : m->udfslots;
       },
       kFaultReference, "a UDP value of activity \"Receive order\"",
       [](sModel* m) { m->acts[Activity(m, "Receive order")].udis[0].udf = Kept(); }},
      {"an entity of a data model that does not exist", [](sModel* m) { m->ents[0].tvsrc = 5; },
       kFaultReference, "entity \""},
      {"an attribute of a free entity", [](sModel* m) { m->atts[0].ent = m->entslots + 2; },
       kFaultReference, "attribute \""},
      {"a box with a bitmap that does not exist",
       [](sModel* m) { BoxOf(m, A0(m), "Ship goods").bmp = 55; }, kFaultReference,
       "the box of activity \"Ship goods\""},
      {"a text block with a font that does not exist",
       [](sModel* m) {
         // "return void(...)" makes the change and leaves the lambda in one statement, so one text
         // block is altered and the others stay as they are.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->noteslots; ++i)
           if (SlotInUse(p->notes[i])) return void(p->notes[i].fnt = 99);
       },
       kFaultIndex, "text block "},
      {"an organization chart box of a role association that does not exist",
       [](sModel* m) { Page(m, OrgChart(m))->ntree->boxes[0].rrgref = 50; }, kFaultReference,
       "organization chart box 0"},
      {"an arrow of a free arrow record",
       [](sModel* m) {
         // The net and its segments stay in use; what no longer exists is the arrow record they
         // belong to.
         sPage* p = Page(m, A0(m));
         for (int n = 0; n < p->netslots; ++n)
           if (p->nets[n].inuse && p->nets[n].icom >= 0)
             return void(p->nets[n].icom = FreeArrowSlot(m));
       },
       kFaultReference, "on diagram A0"},
      {"a segment of a free link",
       [](sModel* m) {
         // Takes a free link slot if there is one, and otherwise the first index past the links,
         // so the case works on a full table too.
         sPage* p = Page(m, A0(m));
         p->hsegs[0].lnk = FirstFreeSlot(p->links, p->linkslots) >= 0
                               ? FirstFreeSlot(p->links, p->linkslots)
                               : p->linkslots;
       },
       kFaultReference, "a segment of"},
      {"an off-page reference to a free activity",
       [](sModel* m) {
         // Either of the two low bits of lkflags makes the link an off-page reference, and labref
         // then holds an activity slot.
         sPage* p = Page(m, A0(m));
         for (int l = 0; l < p->linkslots; ++l)
           if (p->links[l].inuse && (p->links[l].lkflags & 3))
             return void(p->links[l].labref = FreeActivitySlot(m));
         // Reached when no link matched, since a match returns from the loop. It tells a changed
         // sample apart from a check that missed the fault.
         ADD_FAILURE() << "no off-page reference";
       },
       kFaultReference, "a link of arrow"},
      {"a branch point where no other segment of the arrow meets",
       [](sModel* m) {
         // Source code -1 is a branch point. A horizontal segment has a single y, so the shift by
         // 5 moves its sink end too, and the expected text names just the diagram.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nhsegs; ++i)
           if (p->hsegs[i].src_conn == -1) return void(p->hsegs[i].y += 5);
         ADD_FAILURE() << "no branch";
       },
       kFaultArrowEnd, "on diagram A0"},
      {"a tunnel mark where the arrow bends",
       [](sModel* m) {
         // Bit 0x02 is the tunnel mark of the source end. It is or-ed in so the other marks stay,
         // and it goes on an end with code 0, a bend.
         sPage* p = Page(m, A0(m));
         for (int i = 0; i < p->nvsegs; ++i)
           if (p->vsegs[i].src_conn == 0) return void(p->vsegs[i].labd |= 0x02);
       },
       kFaultArrowEnd, "the source end of arrow"},
      {"a decomposition that is its own parent",
       [](sModel* m) {
         // The shortest circle, of one diagram. A walk up the parents that waits for a top would
         // not end here.
         const int d = Diagram(m, kDiagDecomposition, Activity(m, "Pick goods"), kMethDfd);
         m->dgrs[d].parent = d;
       },
       kFaultDecomposition, "diagram A2"},
      {"a circle of IDEF3 pages, each the other's parent",
       [](sModel* m) {
         // Both diagrams are looked up before anything is changed: once the second one's method is
         // set to IDEF3, a search for it as DFD would give -1.
         const int i3 = Diagram(m, kDiagDecomposition, Activity(m, "Receive order"), kMethIdef3);
         const int dfd = Diagram(m, kDiagDecomposition, Activity(m, "Pick goods"), kMethDfd);
         m->dgrs[dfd].meth = kMethIdef3;
         m->dgrs[dfd].parent = i3;
         m->dgrs[i3].parent = dfd;
       },
       kFaultDecomposition, "diagram "},
      {"a chain of parents in a circle",
       [](sModel* m) {
         // One link is changed. From A0 the walk now goes to the "Receive order" page, whose own
         // untouched parents lead back up to A0.
         const int i3 = Diagram(m, kDiagDecomposition, Activity(m, "Receive order"), kMethIdef3);
         m->dgrs[A0(m)].parent = i3;
       },
       kFaultDecomposition, "diagram "},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    sModel* m = EveryClassSample();
    ASSERT_NE(m, nullptr);
    // The sample must start without faults, or one it already had could be taken for the planted
    // one.
    ASSERT_TRUE(CheckModel(*m).empty()) << Listed(CheckModel(*m));
    c.plant(m);
    const auto faults = CheckModel(*m);
    // One fault that matches in kind and object and has a text is enough. The whole list is
    // printed if there is none.
    bool found = false;
    for (const ModelFault& f : faults)
      found = found ||
              (f.kind == c.kind && f.object.find(c.object) != std::string::npos && !f.text.empty());
    EXPECT_TRUE(found) << "expected kind " << c.kind << " on \"" << c.object << "\"\n"
                       << Listed(faults);
    // Has to come before the free below, which reads what the plant disturbed. An empty function
    // would throw if called, hence the test.
    if (c.undo) c.undo(m);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The list has just been emptied and its models freed, so this pointer must not go on naming
    // one of them into the next round.
    gp_cm = nullptr;
  }
}

// What a user reads: the object as the program names it, then the fault.
TEST_F(ModelCheckTest, AFaultReadsInTheProgramsWords) {
  sModel* m = EveryClassSample();
  ASSERT_NE(m, nullptr);
  sDab& box = BoxOf(m, A0(m), "Ship goods");
  // Elements 0 and 2 are the limits of the other side, so this box loses its size in the direction
  // the planted case above leaves alone.
  box.rect[2] = box.rect[0];
  m->cruds[0].act = Activity(m, "Stock file");
  const auto faults = CheckModel(*m);
  const std::string text = DescribeModelFaults(faults);
  // The line break at the front of the searched text requires the object to start a line of its
  // own.
  EXPECT_NE(text.find("\nthe box of activity \"Ship goods\" on diagram A0 \"Fulfil orders\": "
                      "has no size."),
            std::string::npos)
      << text;
  // Starts at the colon, so the arrow's name before it is left open.
  EXPECT_NE(text.find(": refers to activity \"Stock file\", which is not of that class."),
            std::string::npos)
      << text;
}

// Twelve faults with a limit of ten: boxes 0 to 9 are listed, and 12 - 10 = 2 are left for the
// closing count.
TEST_F(ModelCheckTest, TheMessageListsTheFaultsObjectByObjectAndCountsTheRest) {
  std::vector<ModelFault> faults;
  for (int i = 0; i < 12; ++i)
    faults.push_back({kFaultBoxSize, "box " + std::to_string(i), "has no size."});
  const std::string text = DescribeModelFaults(faults, 10);
  EXPECT_EQ(text.rfind("The model breaks its own rules:", 0), 0u) << text;
  EXPECT_NE(text.find("\nbox 0: has no size."), std::string::npos) << text;
  EXPECT_NE(text.find("\nbox 9: has no size."), std::string::npos) << text;
  // The colon belongs to the search, as it follows the object in a listed line. Box 10 is the
  // first one past the limit.
  EXPECT_EQ(text.find("box 10:"), std::string::npos) << text;
  EXPECT_NE(text.find("... and 2 more."), std::string::npos) << text;
  // No faults give an empty text, without the heading, so a caller can tell from the text alone
  // that there is nothing to report.
  EXPECT_EQ(DescribeModelFaults({}), "");
}

}  // namespace
