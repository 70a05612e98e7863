/*
 * Drives the layout manager with a list and a property sheet that record what they are told. A
 * call changes the template, after which the manager replaces the list entries of the element
 * concerned and, for some changes, tells the sheet what to show. The manager is a single shared
 * instance that outlives each test, so the fixture binds it to a new list and sheet before use.
 * The expected entries are written as text holding the kind, the indent and the label.
 */
#include "reports/rptdesigner/core/layout_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/rptdesigner/core/doc_property_tree.h"
#include "template_fixture.h"

namespace {

using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// Keeps the entries as the Report Layout list holds them.
class RecordingList : public CJXRLayoutList {
 public:
  struct Entry {
    int kind;
    std::string text;
    // Held as passed and not owned; it has to stay valid while the entry is in the list.
    const ID_OBJECT* id;
    int level;
  };
  void SetRedraw(BOOL redraw) override { redraws.push_back(redraw != 0); }
  int GetEntryCount() const override { return static_cast<int>(entries.size()); }
  int GetEntryKind(int position) const override { return entries.at(position).kind; }
  void InsertEntry(int position, int kind, const CString& text, const ID_OBJECT* id,
                   int level) override {
    entries.insert(entries.begin() + position, Entry{kind, text, id, level});
  }
  // Erases the element's first entry and its nodes, up to the next document or section entry. The
  // search starts one past position, since the entry there is itself of such a kind and would end
  // it at once. Picture sections are entered with the section kind too, so these two kinds are
  // enough.
  void RemoveElementEntries(int position) override {
    auto end = entries.begin() + position + 1;
    while (end != entries.end() && end->kind != JXR_KIND_DOCUMENT &&
           end->kind != JXR_KIND_SECTION) {
      ++end;
    }
    entries.erase(entries.begin() + position, end);
  }
  void RemoveAllEntries() override { entries.clear(); }

  // "kind level text" per entry, the indent as the list draws it.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
      out.push_back(std::to_string(e.kind) + " " + std::to_string(LayoutEntryIndent(e.level)) +
                    " " + e.text);
    }
    return out;
  }

  std::vector<Entry> entries;
  std::vector<bool> redraws;
};

// Records each request to show an element as its index and whether a path came with it, for
// example "1 null" for a whole element. Dropped nodes are only counted. Clearing window makes the
// sheet look closed.
class RecordingSheet : public CJXRPropertySheet {
 public:
  BOOL HasWindow() const override { return window; }
  void ShowElement(int index, const CIdPath* path) override {
    shown.push_back(std::to_string(index) + (path == nullptr ? " null" : " path"));
  }
  void DropNode(const CIdPath*) override { ++drops; }
  bool window = true;
  std::vector<std::string> shown;
  int drops = 0;
};

class LayoutManagerTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // Must run in each test: list_ and sheet_ are members of the fixture and die with it, while
    // the manager lives on.
    lm_.Init(&list_, &sheet_);
    // Trees are found by object id and supply the nodes of a new element, so a test that wants
    // another tree replaces it before AddElement.
    model_.propertyTrees[100] =
        Table("Orders", 100, true,
              {Leaf("Number", 101, true), Table("Lines", 110, true, {Leaf("Qty", 111, true)})});
    model_.propertyTrees[200] = Table("Clients", 200, true, {Leaf("Name", 201, true)});
  }
  // Gives element 0 the list entries 0 to 4, Orders 5 to 9 and Clients 10 to 12. The tests below
  // rely on these positions.
  void BuildThree() {
    lm_.AddElement(*GetDocumentId(), "");
    lm_.AddElement(FakeId(100), "Orders");
    lm_.AddElement(FakeId(200), "Clients");
  }

  CJXRLayoutManager& lm_ = CJXRLayoutManager::Instance();
  RecordingList list_;
  RecordingSheet sheet_;
};

// Each level adds 20 to the indent: 26 for an element, then 46, 66 and 86.
const std::vector<std::string> kDocLines = {"1 26 Document T", "2 46 Document Properties",
                                            "3 66 Has Table Of Contents", "2 66 Export As",
                                            "3 86 HTML"};

TEST_F(LayoutManagerTest, ElementKinds) {
  lm_.AddElement(*GetDocumentId(), "");
  EXPECT_EQ(lm_.GetElementKind(0, nullptr), JXR_KIND_DOCUMENT);
  // An index past the last element is answered, not rejected: no kind, and the id -1.
  EXPECT_EQ(lm_.GetElementKind(1, nullptr), JXR_KIND_NONE);
  EXPECT_EQ(*lm_.GetElementId(1), ID_OBJECTLong(-1));
  ID_OBJECTLong props(JXR_DOC_PROPERTIES_ID), exportAs(JXR_EXPORT_AS_ID), html(JXR_HTML_TYPE_ID);
  // Paths run from the node up to its root. The first names Export As, which has a child and is a
  // node; the second names the HTML entry below it, a leaf.
  CIdPath docNode{&exportAs, &props}, docLeaf{&html, &exportAs, &props};
  EXPECT_EQ(lm_.GetElementKind(0, &docNode), JXR_KIND_DOC_NODE);
  EXPECT_EQ(lm_.GetElementKind(0, &docLeaf), JXR_KIND_DOC_LEAF);

  lm_.AddElement(FakeId(100), "Orders");
  FakeId orders(100), lines(110), qty(111);
  CIdPath table{&lines, &orders}, column{&qty, &lines, &orders};
  EXPECT_EQ(lm_.GetElementKind(1, nullptr), JXR_KIND_SECTION);
  EXPECT_EQ(lm_.GetElementKind(1, &table), JXR_KIND_TABLE);
  EXPECT_EQ(lm_.GetElementKind(1, &column), JXR_KIND_COLUMN);
  // With a path the format is that of the node, without one that of the element itself.
  EXPECT_EQ(lm_.GetFormat(1, &column)->GetLabel(), "'Qty' column");
  EXPECT_EQ(lm_.GetFormat(1, nullptr)->GetLabel(), "'Orders' section");

  model_.pictureIds = {300};
  model_.propertyTrees[300] = Table("Diagram", 300, true, {Leaf("Name", 301, true)});
  lm_.AddElement(FakeId(300), "Diagram");
  // The same call that gives a section for Orders gives a kind of its own once the model lists the
  // id as a picture.
  EXPECT_EQ(lm_.GetElementKind(2, nullptr), JXR_KIND_PICTURE);
}

TEST_F(LayoutManagerTest, TheListShowsEveryElementInOrder) {
  BuildThree();
  std::vector<std::string> expected = kDocLines;
  for (const char* line : {"4 26 'Orders' section", "5 46 'Orders' table", "6 66 'Number' column",
                           "5 66 'Lines' table", "6 86 'Qty' column", "4 26 'Clients' section",
                           "5 46 'Clients' table", "6 66 'Name' column"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(list_.Lines(), expected);
  // Every change of the list is framed by redraw off and on.
  ASSERT_EQ(list_.redraws.size(), 6u);
  // Three added elements give three pairs, false at the even indexes and true at the odd ones.
  for (std::size_t i = 0; i < list_.redraws.size(); ++i) EXPECT_EQ(list_.redraws[i], i % 2 == 1);

  // A renamed header refreshes only its element; the others' entries stay.
  const ID_OBJECT* clientsEntry = list_.entries[10].id;
  FakeId orders(100), number(101);
  CIdPath path{&number, &orders};
  dynamic_cast<CJXRColFormat*>(lm_.GetFormat(1, &path))->SetName("No.");
  lm_.RedisplayElement(1);
  // Index 7 is the Number column: five document entries, then the section and the table of Orders.
  expected[7] = "6 66 'No.' column";
  EXPECT_EQ(list_.Lines(), expected);
  // Entry 10 is the section line of Clients. The rename leaves the number of Orders entries at
  // five, so the position still holds.
  EXPECT_EQ(list_.entries[10].id, clientsEntry);

  // Clients moves from index 2 to 1, in front of Orders, and takes all its entries along. The
  // renamed column keeps its new header.
  lm_.MoveElement(2, 1);
  EXPECT_EQ(list_.Lines(), (std::vector<std::string>{
                               kDocLines[0], kDocLines[1], kDocLines[2], kDocLines[3], kDocLines[4],
                               "4 26 'Clients' section", "5 46 'Clients' table",
                               "6 66 'Name' column", "4 26 'Orders' section", "5 46 'Orders' table",
                               "6 66 'No.' column", "5 66 'Lines' table", "6 86 'Qty' column"}));
}

TEST_F(LayoutManagerTest, NodesNotIncludedHaveNoEntries) {
  model_.propertyTrees[100] = Table("Orders", 100, true, {Leaf("Number", 101, true)});
  lm_.AddElement(FakeId(100), "Orders");
  CJXRElement* e = GetJXRTemplate()->GetElement(0);
  // Here the ids run from the root down, the reverse of a CIdPath, with one name and one flag for
  // each step. The 0 belongs to Hidden, the 1 after it to the column x.
  Add(e, {FakeId(100), FakeId(120), FakeId(121)}, {"Orders", "Hidden", "x"}, {1, 0, 1});
  Add(e, {FakeId(100), FakeId(102)}, {"Orders", "Date"});
  // The included column below makes its table included; the table is then
  // taken out again, its included column with it.
  e->GetTree()->GetRoot()->GetChild(1)->GetData().SetIncluded(0);
  // Child 0 is Number, so child 1 is Hidden. An excluded node hides all below it, whatever the
  // flags there say.
  lm_.RedisplayElement(0);
  EXPECT_EQ(list_.Lines(),
            (std::vector<std::string>{"4 26 'Orders' section", "5 46 'Orders' table",
                                      "6 66 'Number' column", "6 66 'Date' column"}));
}

TEST_F(LayoutManagerTest, PictureSectionsShowNamesNotLabels) {
  model_.pictureIds = {300};
  model_.propertyTrees[300] = Table("Diagram", 300, true, {Leaf("Name", 301, true)});
  lm_.AddElement(FakeId(300), "Diagram");
  // Only the table entry shows the bare name; the section and the column keep their usual labels
  // and kinds.
  EXPECT_EQ(list_.Lines(), (std::vector<std::string>{"4 26 'Diagram' section", "5 46 Diagram",
                                                     "6 66 'Name' column"}));
}

TEST_F(LayoutManagerTest, DeletingShowsWhatIsLeft) {
  BuildThree();
  CIdPath* path = nullptr;
  // A null path means the whole element. With Clients at index 2 gone, the sheet moves to index 1,
  // now the last element.
  lm_.DeleteEntry(2, path);
  EXPECT_EQ(GetJXRTemplate()->GetElementCount(), 2);
  EXPECT_EQ(sheet_.shown, std::vector<std::string>{"1 null"});

  // The only column of the section goes: the tree and the path with it.
  FakeId orders(100), number(101), lines(110), qty(111);
  // On the heap because DeleteEntry takes the pointer by reference and may replace it or set it to
  // null. After the call the test deletes whatever path it was given back.
  path = new CIdPath{&number, &orders};
  lm_.DeleteEntry(1, path);
  EXPECT_EQ(sheet_.drops, 1);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(sheet_.shown.back(), "1 path");
  delete path;
  path = new CIdPath{&qty, &lines, &orders};
  // Qty was the last column left, so Lines and then the top table become empty. The element stays
  // in the template, but without a tree, and the sheet gets no path.
  lm_.DeleteEntry(1, path);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(GetJXRTemplate()->GetElement(1)->GetTree(), nullptr);
  EXPECT_EQ(sheet_.shown.back(), "1 null");

  // Without a window the sheet is left alone.
  sheet_.window = false;
  lm_.ShowProperties(0, nullptr);
  // The three deletions made the three records; the call with the window closed added none.
  EXPECT_EQ(sheet_.shown.size(), 3u);
}

TEST_F(LayoutManagerTest, UpdateQueryAddsAndRemoves) {
  lm_.AddElement(FakeId(100), "Orders");
  FakeId orders(100), date(102);
  CIdPath* path = new CIdPath{&date, &orders};
  // The steps hold a name and a flag for each id of the path, in the same order, leaf first. With
  // steps UpdateQuery adds the node; with null in their place it removes it.
  CStepPath steps{CInfoPath{"Date", 1}, CInfoPath{"Orders", 1}};
  lm_.UpdateQuery(0, path, &steps, FALSE);
  EXPECT_EQ(list_.Lines().back(), "6 66 'Date' column");
  EXPECT_TRUE(sheet_.shown.empty());  // a property-tree change selects nothing
  lm_.UpdateQuery(0, path, nullptr, FALSE);
  // Date is gone, but the section still has nodes, so the path comes back naming one of them and
  // the sheet shows it.
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(list_.Lines().back(), "6 86 'Qty' column");
  EXPECT_EQ(sheet_.shown, std::vector<std::string>{"0 path"});
  delete path;
}

TEST_F(LayoutManagerTest, LoadAndOutputTypeRedisplay) {
  BuildThree();
  const std::vector<std::string> lines = list_.Lines();
  ASSERT_TRUE(GetJXRTemplate()->Save(1));
  // Emptied after saving, so the entries compared below can only come from the reload.
  list_.RemoveAllEntries();
  ASSERT_TRUE(Reload());
  EXPECT_EQ(list_.Lines(), lines);
  GetJXRTemplate()->SetOutputType(3);
  // The output type is the last of the five document entries. It changes in place, and the count
  // below shows that nothing was added or lost.
  EXPECT_EQ(list_.Lines()[4], "3 86 TEXT");
  EXPECT_EQ(list_.Lines().size(), lines.size());
}

}  // namespace
