// A model file through the repository and back, as a user takes it: opened,
// saved into library "Sales" with Save As, closed, opened from the library
// and saved as a new model file. The same model saved straight from its
// file is the reference; the two files are compared field by field with the
// model library's reader, so that whatever the repository's road loses or
// changes shows as a named field. What the repository renews on a save is
// listed below with the reason: every other field compares equal.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/testing/model_fields.h"

namespace xvflow {
namespace {

// What the repository renews on a save, with the reason.
const std::vector<pm::testing::FieldAllowance>& Renewed() {
  static const std::vector<pm::testing::FieldAllowance> list = {
      {R"(model\.(filename|revised|userrevised))", "each save names and dates its own file"},
      {R"(.*\.(id\d?|id\[\d\]|border\[\d\])(#\d+)?)",
       "the repository gives each record it stores without an id one of its own",
       R"(\(none\) -> .*)"},
      {R"(font\[\d+\]\.(face|logfont|ptsize)|.*[._]fnt)",
       "fonts come back in the repository's order of the model's fonts, every font index "
       "remapped to it"},
      {R"(roleassoc\{.*\}\.role|dgr\{.*\}\.tree\.box\{.*\}\.rrgref|act\{.*\}\.extra)",
       "roles and their associations come back in the repository's order, the indexes of "
       "them remapped"},
      {R"(model\.qnid_word)",
       "the model's repository word is not stored: the stored model is the repository's own "
       "copy, and the road that restores it binds the new model itself",
       "1 -> 0"},
      {R"(act\{.*\}\.cost\(.*\)\.ovflags)",
       "the stored cost keeps only whether it overrides the leaves' costs; the restore writes 2 "
       "for that and 1 for every other cost, so a flag byte of 0 comes back as 1",
       "0 -> 1"},
      {R"(dgr\{.*\}\.version)",
       "a first save stores every diagram at revision 1, the revision of the stored model; a "
       "file's diagrams that were never stored carry 0",
       "0 -> 1"},
      {R"(model\.name)",
       "File > Save As of a stored model gives the model the name under which the repository "
       "knows it, its repository path, and the file keeps it: a later save to the repository "
       "finds the stored model again by that path and attaches the model to it",
       R"(".*" -> "Quillon://.*")"},
      {R"(dgr\{.*\}\.pgword)",
       "the restore raises the next box number of each IDEF0 and DFD page to one more than its "
       "highest box number (a file's page that left it lower gives its next new box a taken "
       "number)"},
      {R"(act\{.*\}\.prior)",
       "the stored activity has no property for the activity before it on its page: the restore "
       "leaves the word as allocated (0), and the repairs after it chain the activities of "
       "IDEF0 pages again in box order"},
      {R"(act\{.*\}\.orig)",
       "the restore takes an activity's parent from its box: the activity that the box's page "
       "decomposes, as a new box's parent is (the units of work of an IDEF3 page too)",
       R"(-1 -> act\{.*\})"},
      {R"(act<4:.*>\.number)",
       "a further occurrence of a data store on a page is restored as a record of its own that "
       "stands for its master, its number left empty (-1): its box shows the master's",
       R"(\d+ -> -1)"},
      {R"(dgr\{.*\}\.box\{.*\}\.act)",
       "of the boxes of one data store on a page the first keeps the stored record and each "
       "later one gets a further occurrence",
       R"(act(\{.*\}) -> act<4: of act\1>|act<4: of act(\{.*\})> -> act\2)"},
      {R"(dgr\{.*\}\.link\[\d+\]\.net)",
       "arrow links come back in the repository's order of a page's links"},
      {R"(dgr\{.*\}\.[hv]seg\[\d+\])", "a segment names its link by the link's new index",
       R"((.*) link \d+ (.*) -> \1 link \d+ \2)"},
      {R"(dgr\{.*\}\.[hv]seg\[\d+\](\.label)?)",
       "the segments of one row come back in the order of their links (another segment of "
       "the row in the slot)",
       R"((\d+):(\d+)\.\.(\d+) .* -> \1:(?!\2\.\.\3 ).*|0 -> 1|1 -> 0)"},
  };
  return list;
}

// Every record the field listing keys by id gets one, as a host gives its
// objects their origin ids, so that both files key their records alike.
void GiveEveryId(sModel* m, BYTE first) {
  GiveIds(m, first);
  // A further occurrence of a data store (box type 4) has no id of its own
  // (its master's stands for it).
  for (int i = 0; m->act_ids && i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].boxtype == 4 && m->acts[i].orig >= 0 &&
        m->act_ids[i] != nullptr) {
      delete m->act_ids[i];
      m->act_ids[i] = nullptr;
    }
  DWORD next = 1000;
  const BYTE guid[16] = {first, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  auto give = [&](PtUCObjectId*& id) {
    if (id == nullptr) id = new PtUCObjectId(guid, next++);
  };
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if (SlotInUse(m->ents[i])) give(m->ents[i].qnid);
  for (int i = 0; m->atts && m->att_ids && i < m->attslots; ++i)
    if (SlotInUse(m->atts[i])) give(m->att_ids[i]);
  for (int i = 0; m->udfs && i < m->udfslots; ++i)
    if (m->udfs[i].type) give(m->udfs[i].qnid);
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse) give(m->costctrs[i].qnid);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sPage* p = m->dgrs[i].page;
    if (p == nullptr) continue;
    give(p->qnid);
    for (int k = 0; p->nets && k < p->netslots; ++k)
      if (p->nets[k].inuse) give(p->nets[k].qnid);
    for (int k = 0; p->dabs && k < p->dabslots; ++k)
      if (p->dabs[k].inuse) give(p->dabs[k].qnid);
    for (int k = 0; p->notes && k < p->noteslots; ++k)
      if (SlotInUse(p->notes[k])) give(p->notes[k].qnid);
    if (sNtree* t = p->ntree) {
      for (int k = 0; t->boxes && k < t->nboxes; ++k) give(t->boxes[k].qnid);
      for (int k = 0; t->rows && k < t->nrows; ++k) give(t->rows[k].qnid);
    }
  }
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots; ++i)
    if (m->udpcat_names && m->udpcat_names[i]) give(m->udpcat_ids[i]);
  for (int i = 0; m->udfs && i < m->udfslots; ++i)
    if (m->udfs[i].type && m->udfs[i].list && m->udfs[i].list->ids)
      for (int v = 0; v < m->udfs[i].list->n; ++v) give(m->udfs[i].list->ids[v]);
  auto giveItem = [&](auto* item) {
    if (item->GetQuillonId() != nullptr) return;
    const PtUCObjectId id(guid, next++);
    item->SetQuillonId(&id);
  };
  for (long at = -1; CRDRoleType* e = GetNextRoleType(m, &at);) giveItem(e);
  for (long at = -1; CRDRole* e = GetNextRole(m, &at);) giveItem(e);
  for (long at = -1; CRDResource* e = GetNextResource(m, &at);) giveItem(e);
  for (long at = -1; CRDAssociation* e = GetNextRRGAssoc(m, &at);) giveItem(e);
  for (long at = -1; CRDBitmapImage* e = GetNextBitmap(m, &at);) giveItem(e);
}

// The rich sample with what an independent writer leaves: labels placed by
// hand and squiggled ones, a branch log whose second entry has no id, costs
// with flags 0 and no currency symbol.
void AsAnotherWriterLeavesIt(sModel* m) {
  int squiggled = 0, hand = 0;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sPage* page = m->dgrs[d].page;
    for (int i = 0; page != nullptr && page->nets && i < page->netslots; ++i) {
      sNet& net = page->nets[i];
      if (!net.inuse || net.icom < 0) continue;
      if (hand == 0 && page->lanes_by_udf == 0) {
        net.labflags = static_cast<BYTE>(kNetLabelSwimLane | 0x04 | (net.labflags & 0x03));
        ++hand;
      } else {
        net.labflags = static_cast<BYTE>(0x04 | (net.labflags & 0x03));
        ++squiggled;
      }
    }
  }
  ASSERT_GT(hand, 0);
  ASSERT_GT(squiggled, 0);
  const BYTE guid[16] = {0x7C, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  m->brlog = static_cast<sBrlog*>(farzcalloc(2, sizeof(sBrlog)));
  m->nbrlog = 2;
  m->brlog[0] = {new PtUCObjectId(guid, 1), 3, 7};
  m->brlog[1] = {nullptr, 4, 9};
  int costs = 0;
  for (int i = 0; m->acts && i < m->actslots; ++i)
    for (int c = 0; m->acts[i].inuse && m->acts[i].costs && c < m->acts[i].ncosts; ++c) {
      m->acts[i].costs[c].ovflags = 0;
      ++costs;
    }
  ASSERT_GT(costs, 0);
  if (m->currency != nullptr) m->currency[kCurrencySymbolOffset] = '\0';
  // Rows of the data usage whose third key names nothing, the model's id
  // flag set.
  for (int i = 0; m->cruds && i < m->crudslots; ++i)
    if (SlotInUse(m->cruds[i])) {
      m->cruds[i].key3 = -1;
      break;
    }
  for (int i = 0; m->iruns && i < m->irunslots; ++i)
    if (SlotInUse(m->iruns[i])) {
      m->iruns[i].key3 = -1;
      break;
    }
  m->qnid_word = 1;
}

// The rich sample with a data usage row written twice (the same arrow,
// activity, entity and usage), each row with an id of its own.
void ADataUsageRowTwice(sModel* m) {
  int row = -1;
  for (int i = 0; m->cruds && i < m->crudslots && row < 0; ++i)
    if (SlotInUse(m->cruds[i]) && m->cruds[i].icom >= 0 &&
        m->icoms[m->cruds[i].icom].name != nullptr &&
        std::string(m->icoms[m->cruds[i].icom].name) == "Shipment")
      row = i;
  ASSERT_GE(row, 0);
  const int slots = m->crudslots;
  m->cruds = static_cast<sCrud*>(farzrecalloc(m->cruds, static_cast<DWORD>(slots),
                                              static_cast<DWORD>(slots + 1), sizeof(sCrud)));
  m->crud_ids = static_cast<PtUCObjectId**>(farzrecalloc(m->crud_ids, static_cast<DWORD>(slots),
                                                         static_cast<DWORD>(slots + 1),
                                                         sizeof(PtUCObjectId*)));
  m->crudslots = slots + 1;
  m->cruds[slots] = m->cruds[row];
  const BYTE guid[16] = {0x7D, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  m->crud_ids[slots] = new PtUCObjectId(guid, 1);
  ++m->ncruds;
}

class RepositoryRoundTripTest : public StoredFlowTest {
 protected:
  // The file at source opened (with ids), changed by edit, saved straight
  // to direct; saved as `name` into Sales, closed, opened from Sales and
  // saved to through.
  void RoundTrip(const std::string& source, const std::string& name, void (*edit)(sModel*),
                 std::string* direct, std::string* through,
                 const std::vector<std::string>& repairs = {}) {
    *direct = (pm::test::TempDir() / "repository-round-trip-direct.xv1").string();
    *through = (pm::test::TempDir() / "repository-round-trip-through.xv1").string();
    std::string path = source;
    sModel* m = pm::procdata::LoadModelFile(path.data(), 0);
    ASSERT_NE(m, nullptr);
    GiveEveryId(m, 0x5A);
    if (edit != nullptr) edit(m);
    if (HasFatalFailure()) return;
    m->next = gp_modelhead;
    gp_modelhead = m;
    ASSERT_EQ(pm::procdata::SaveModelFile(m, direct->c_str(), pm::procdata::kSaveCopy, 0), 1);
    g_choice = {"Sales", sales_->GetId(), name, 0, true};
    const long rowsBefore = std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"));
    // The model the save hands back is restored from what it stored; the
    // restore's repairs say what they mended.
    const std::size_t repairsBefore = BoxTexts().size();
    if (!repairs.empty()) ExpectBoxes(static_cast<int>(repairs.size()));
    sModel* saved = nullptr;
    ASSERT_EQ(pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr), 0)
        << LastLogged();
    ASSERT_NE(saved, nullptr);
    {
      const std::vector<std::string> shown = BoxTexts();
      EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(repairsBefore),
                                         shown.end()),
                repairs);
    }
    EXPECT_EQ(saved->mflags & kModelChanged, 0u) << "stored, the model has no unsaved changes";
    // The model browser's object count, from the catalogue row of the
    // model, is the number of objects the save stored.
    const long stored =
        std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject")) - rowsBefore;
    EXPECT_GT(stored, 100);
    EXPECT_EQ(One("SELECT CAST(ObjectCount AS INTEGER) FROM qnLibrary WHERE ObjectId = " +
                  std::to_string(StoredId(name))),
              std::to_string(stored));
    // Closed: its unit and library let go, the model freed.
    if (XVQNModelBlock* block = ModelBlockOf(saved)) {
      block->ReleaseUnit(0);
      block->ReleaseLibrary();
    }
    pm::procdata::UnlinkModel(saved);
    free_model(saved);
    gp_cm = nullptr;
    // The stored model opens into diagram windows, which this binary has no
    // frames for: the activation of its context diagram finds no window
    // and says so, once.
    const std::size_t boxesBefore = BoxTexts().size();
    ExpectBoxes(1);
    ASSERT_EQ(pm::repository::open_model_by_name("Sales", name), 1);
    sModel* opened = gp_modelhead;
    ASSERT_NE(opened, nullptr) << LastLogged();
    ASSERT_GT(BoxTexts().size(), boxesBefore);
    EXPECT_EQ(BoxTexts()[boxesBefore], "Diagram exists without a window.");
    EXPECT_EQ(opened->mflags & kModelChanged, 0u) << "opened, the model has no unsaved changes";
    // File > Save As of the stored model: the program's model-file save with
    // the repository's calls, the file dialog answering `through`.
    g_saveAsPath = *through;
    pm::repository::RepositoryModels repository;
    pm::shell::SetModelRepositoryHost(&repository);
    struct SaveAsThrough : pm::shell::NoModelFileDialogs {
      int saveAsDialog(sModel* model) override {
        return pm::procdata::SaveModelFile(model, g_saveAsPath.c_str(), pm::procdata::kSaveOrdinary,
                                           1);
      }
    } dialog;
    pm::shell::SetModelFileDialogHost(&dialog);
    ASSERT_EQ(pm::shell::save_model(opened, 1), 1);
    EXPECT_EQ(opened->mflags & kModelChanged, 0) << "saved, the model has no unsaved changes";
    pm::shell::SetModelFileDialogHost(previousDialogs_);
    pm::shell::SetModelRepositoryHost(previousRepository_);
  }
  void SetUp() override {
    StoredFlowTest::SetUp();
    previousDialogs_ = &pm::shell::CurrentModelFileDialogHost();
    previousRepository_ = &pm::shell::CurrentModelRepositoryHost();
  }
  void TearDown() override {
    pm::shell::SetModelFileDialogHost(previousDialogs_);
    pm::shell::SetModelRepositoryHost(previousRepository_);
    StoredFlowTest::TearDown();
  }
  static inline std::string g_saveAsPath;
  pm::shell::ModelFileDialogHost* previousDialogs_ = nullptr;
  pm::shell::ModelRepositoryHost* previousRepository_ = nullptr;
  void ExpectSameFields(const std::string& direct, const std::string& through,
                        const std::vector<pm::testing::FieldAllowance>& further = {}) {
    std::string error;
    const auto before = pm::testing::ReadModelFields(direct, &error);
    ASSERT_FALSE(before.empty()) << error;
    const auto after = pm::testing::ReadModelFields(through, &error);
    ASSERT_FALSE(after.empty()) << error;
    // The fonts come back in another order, but the same fonts: each one's
    // face, size and logical font, sorted, agree.
    // face, size and logical font, sorted, agree; and every reference to a
    // font names the same font in both.
    const auto byFont = [](const pm::testing::ModelFields& fields) {
      static const std::regex font(R"(font\[(\d+)\]\.(face|logfont|ptsize))");
      std::map<std::string, std::string> out;
      std::smatch match;
      for (const auto& [path, value] : fields)
        if (std::regex_match(path, match, font))
          out[match[1].str()] += match[2].str() + "=" + value + " ";
      return out;
    };
    const auto fontsBefore = byFont(before), fontsAfter = byFont(after);
    const auto sorted = [](const std::map<std::string, std::string>& fonts) {
      std::multiset<std::string> out;
      for (const auto& [index, text] : fonts) out.insert(text);
      return out;
    };
    EXPECT_EQ(sorted(fontsBefore), sorted(fontsAfter));
    static const std::regex reference(R"(.*[._]fnt)");
    for (const auto& [path, value] : before) {
      const auto other = after.find(path);
      if (other == after.end() || !std::regex_match(path, reference)) continue;
      const auto font = [](const std::map<std::string, std::string>& fonts, const std::string& at) {
        const auto it = fonts.find(at);
        return it != fonts.end() ? it->second : "font " + at;
      };
      EXPECT_EQ(font(fontsBefore, value), font(fontsAfter, other->second)) << path;
    }
    const std::vector<std::string> differences = pm::testing::FieldDifferences(before, after, [&] {
      std::vector<pm::testing::FieldAllowance> allowed = Renewed();
      allowed.insert(allowed.end(), further.begin(), further.end());
      return allowed;
    }());
    std::string text;
    for (const std::string& d : differences) text += d + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " fields differ:\n" << text;
  }
};

TEST_P(RepositoryRoundTripTest, TheRichSampleComesBackWithEveryField) {
  const std::string source = (pm::test::TempDir() / "repository-round-trip-rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(source));
  std::string direct, through;
  RoundTrip(source, pm::samples::kRichSampleModelName, nullptr, &direct, &through);
  if (HasFatalFailure()) return;
  ExpectSameFields(direct, through);
}

TEST_P(RepositoryRoundTripTest, AnotherWritersLabelsBranchLogAndCostsComeBack) {
  const std::string source = (pm::test::TempDir() / "repository-round-trip-other.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(source));
  std::string direct, through;
  RoundTrip(source, pm::samples::kRichSampleModelName, &AsAnotherWriterLeavesIt, &direct, &through);
  if (HasFatalFailure()) return;
  ExpectSameFields(direct, through);
}

// The model the Save As hands back is restored from the repository and
// repaired as a model file's open repairs it: the second row goes, and the
// save says so.
TEST_P(RepositoryRoundTripTest, ADataUsageRowWrittenTwiceComesBackOnceAndTheSaveSaysSo) {
  const std::string source = (pm::test::TempDir() / "repository-round-trip-crud.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(source));
  std::string direct, through;
  RoundTrip(source, pm::samples::kRichSampleModelName, &ADataUsageRowTwice, &direct, &through,
            {"Duplicate CRUD values were detected and eliminated."});
  if (HasFatalFailure()) return;
  ExpectSameFields(direct, through,
                   {{R"(crud\(.*\)\.(arrtype|cflags|id|key3)#2)",
                     "the restore's repairs eliminate a data usage row that "
                     "repeats another (message 11187)",
                     R"(.* -> \(absent\))"}});
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryRoundTripTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow
