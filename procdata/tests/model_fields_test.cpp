// The field listing the round-trip tests compare by: a model saved and read
// back lists equal, and each change a road could make to a stored field
// shows as that field, by its record's key, with both values.
#include "procdata/testing/model_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/model_open.h"
#include "procdata/tests/model_file_fixture.h"
#include "samples/sample_model.h"

namespace {

using pm::testing::FieldDifferences;
using pm::testing::ReadModelFields;

class ModelFieldsTest : public pm::test::ModelFileTest {};

TEST_F(ModelFieldsTest, ASavedModelListsEqualAndEachChangeNamesItsField) {
  const std::string original = Path("original.xv1");
  sModel* m = RichModel();
  ASSERT_EQ(Save(m, original), 1);
  std::string error;
  const auto before = ReadModelFields(original, &error);
  ASSERT_FALSE(before.empty()) << error;
  EXPECT_GT(before.size(), 300u);
  EXPECT_TRUE(FieldDifferences(before, ReadModelFields(original), {}).empty());
  // Keyed by slot (a road without ids), the ids are fields of their own.
  const auto bySlot = ReadModelFields(original, &error, pm::testing::RecordKeys::kBySlot);
  std::size_t keyedById = 0, idFields = 0;
  for (const auto& [path, value] : bySlot) {
    keyedById += path.find('{') != std::string::npos ? 1 : 0;
    idFields += path.ends_with(".id") && value != "(none)" ? 1 : 0;
  }
  EXPECT_EQ(keyedById, 0u);
  EXPECT_GT(idFields, 10u);

  struct Case {
    const char* what;
    std::function<void(sModel*)> change;
    std::string field;  // the start of the one line expected
  };
  const std::vector<Case> cases = {
      {"the default note",
       [](sModel* x) {
         farzfree(x->defnote);
         x->defnote = Text("other");
       },
       "model.defnote: "},
      {"an activity's own author dropped",
       [](sModel* x) {
         for (int i = 0; i < x->actslots; ++i)
           if (x->acts[i].inuse && x->acts[i].author) {
             farzfree(x->acts[i].author);
             x->acts[i].author = nullptr;
             return;
           }
       },
       ".author: "},
      {"a branch-log entry without id", [](sModel* x) { x->nbrlog = 1; }, "brlog[1]."},
      {"a diagram's title",
       [](sModel* x) {
         for (int i = 0; i < x->dgrslots; ++i)
           if (DiagSlotInUse(x->dgrs[i])) {
             farzfree(x->dgrs[i].title);
             x->dgrs[i].title = Text("changed");
             return;
           }
       },
       ".title: "},
      {"an empty currency symbol filled",
       [](sModel* x) {
         farzfree(x->currency);
         x->currency = static_cast<char*>(farzcalloc(16, 1));
         x->currency[1] = '$';
       },
       "model.currency.symbol: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sModel* changed = Load(original);
    ASSERT_NE(changed, nullptr);
    c.change(changed);
    const std::string path = Path("changed.xv1");
    ASSERT_EQ(Save(changed, path), 1);
    const auto diff = FieldDifferences(before, ReadModelFields(path), {});
    ASSERT_FALSE(diff.empty());
    bool named = false;
    for (const std::string& line : diff) named = named || line.find(c.field) != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(diff);
    // An allowance covering the field leaves nothing, and says it served.
    std::vector<std::string> used;
    EXPECT_TRUE(FieldDifferences(before, ReadModelFields(path), {{".*", "all"}}, &used).empty());
    EXPECT_EQ(used, std::vector<std::string>{".*"});
  }
}

// Keyed by name, a page whose boxes stand in other slots lists equal (keyed
// by slot it does not), and two activities of one name stay two records.
TEST_F(ModelFieldsTest, KeyedByNameBoxesInOtherSlotsListEqualAndOneNameKeepsTwoRecords) {
  using pm::testing::RecordKeys;
  const std::string original = Path("by_name.xv1");
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(original));
  const auto byName = ReadModelFields(original, nullptr, RecordKeys::kByName);
  const auto bySlot = ReadModelFields(original, nullptr, RecordKeys::kBySlot);
  ASSERT_FALSE(byName.empty());

  sModel* swapped = Load(original);
  ASSERT_NE(swapped, nullptr);
  bool done = false;
  for (int d = 0; d < swapped->dgrslots && !done; ++d) {
    sPage* p = DiagSlotInUse(swapped->dgrs[d]) ? swapped->dgrs[d].page : nullptr;
    if (p == nullptr || p->ndabs < 2 || !p->dabs[0].inuse || !p->dabs[1].inuse) continue;
    std::swap(p->dabs[0], p->dabs[1]);
    done = true;
  }
  ASSERT_TRUE(done) << "a page with two activity boxes";
  const std::string path = Path("by_name_swapped.xv1");
  ASSERT_EQ(Save(swapped, path), 1);
  const std::vector<pm::testing::FieldAllowance> file = {{R"(model\.filename)", "its own file"}};
  EXPECT_EQ(FieldDifferences(byName, ReadModelFields(path, nullptr, RecordKeys::kByName), file),
            std::vector<std::string>{});
  EXPECT_FALSE(
      FieldDifferences(bySlot, ReadModelFields(path, nullptr, RecordKeys::kBySlot), file).empty());

  // One activity given another's name: both listed, the later by a suffix.
  sModel* renamed = Load(original);
  ASSERT_NE(renamed, nullptr);
  std::vector<int> named;
  for (int i = 0; i < renamed->actslots && named.size() < 2; ++i)
    if (renamed->acts[i].inuse && renamed->acts[i].boxtype <= 3 && renamed->acts[i].name)
      named.push_back(i);
  ASSERT_EQ(named.size(), 2u);
  const std::string taken = renamed->acts[named[0]].name;
  farzfree(renamed->acts[named[1]].name);
  renamed->acts[named[1]].name = Text(taken.c_str());
  ASSERT_EQ(Save(renamed, path), 1);
  const auto twice = ReadModelFields(path, nullptr, RecordKeys::kByName);
  EXPECT_EQ(twice.count("act<" + taken + ">.name"), 1u);
  EXPECT_EQ(twice.count("act<" + taken + ">#2.name"), 1u);
}

// A model file the library wrote reads back and saves to a file that lists
// equal: no load repair or save loses a stored field. (The sample writer's
// own file is not such a file: the load's numbering gives the decomposition
// diagrams of named activities their activity's name as title, in place of
// the own title the writer stored, and renews the numbers and marks.)
TEST_F(ModelFieldsTest, ALoadAndSaveOfTheRichSampleKeepsEveryField) {
  const std::string sample = Path("rich.xv1");
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(sample));
  const auto load_and_save = [&](const std::string& from, const std::string& to) {
    std::string p = from;
    sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
    if (m == nullptr) return 0;
    const int saved = Save(m, to);
    gp_cm = nullptr;
    m->next = gp_modelhead;
    gp_modelhead = m;
    return saved;
  };
  const std::string first = Path("first.xv1"), second = Path("second.xv1");
  ASSERT_EQ(load_and_save(sample, first), 1);
  ASSERT_EQ(load_and_save(first, second), 1);
  const std::vector<pm::testing::FieldAllowance> file = {{R"(model\.filename)", "its own file"}};
  EXPECT_EQ(FieldDifferences(ReadModelFields(first), ReadModelFields(second), file),
            std::vector<std::string>{});
}

}  // namespace
