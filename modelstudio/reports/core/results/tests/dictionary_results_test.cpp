// The results of UDP definitions, entities and attributes, roles, diagram
// roles, resources, the model and diagrams on small models, read as the
// designer reads them, against hand-written tables.
#include "modelstudio/reports/core/results/dictionary_results.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/results/tests/results_table.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"

namespace pm::test {

using pm::reports::Results;

// Fills a small model through the dictionary calls, hands a property tree to one result builder
// and compares the returned table with a literal one. The node ids in tree_ pick the columns, and
// ReadTable, Headers and Nested turn the result into texts. The output type is a global that tests
// may switch to TEXT, so the constructor sets it to 1 and the destructor sets it to 0 again.
class DictionaryResultsTest : public ScanPageTest {
 protected:
  DictionaryResultsTest() {
    g_report_output_type = 1;
    // insert_udf takes no model, yet the tests find its definitions in m_->udfs, so m_ has to be
    // the current model first.
    MakeCurrent(m_, 0);
  }
  ~DictionaryResultsTest() override { g_report_output_type = 0; }
  // Adds the values in the given order to the list of definition u, each as a heap copy. The text
  // that comes back is the caller's to free, except for types 8 and 10, where it must be left
  // alone.
  void Members(int u, std::initializer_list<const char*> values) {
    sUdf& d = m_->udfs[u];
    for (const char* v : values) {
      int member = -1, position = -1;
      char* shown =
          put_udf_list_member(d.list, d.type, pm::procdata::DupText(v), &member, &position, d.fmt);
      if (d.type != 8 && d.type != 10) farzfree(shown);
    }
  }
  // Starts with a zeroed list, so the definition has no values until Members adds them. Returns
  // the index of the definition in m_->udfs.
  int ListDef(const char* name, int type, BYTE fmt = 0, const RWBitVec* keywords = nullptr) {
    auto* list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    return insert_udf(-1, name, type, fmt, keywords, list, nullptr);
  }
  // Formats an expected date at run time, so the tables hold no fixed date format. A null text
  // becomes an empty string.
  static std::string Date(const uDate& d) {
    char* text = date_text_or_empty(d);
    std::string s = text ? text : "";
    farzfree(text);
    return s;
  }
  TreeBuilder tree_;
};

TEST_F(DictionaryResultsTest, UdpDefinitionsWithTypeNamesListsAndKeywords) {
  // B is added before A, but the expected cell reads A then B: categories come out by name, not by
  // slot. C gets no bit below and must not show.
  const int b = AddUDPCategory(m_, "B"), a = AddUDPCategory(m_, "A");
  AddUDPCategory(m_, "C");
  // Sized only after the categories exist, so that both category indexes used as bit numbers fit.
  RWBitVec keywords(static_cast<std::size_t>(m_->udpcatslots));
  keywords.setBit(static_cast<std::size_t>(b));
  keywords.setBit(static_cast<std::size_t>(a));
  // The multiple selection byte adds the suffix to the type name in the expected row. The values
  // stay 10 then 9, so they are not sorted as numbers.
  const int counts = ListDef("Counts", 9, set_multisel_byte(9, 0, 1), &keywords);
  Members(counts, {"10", "9"});
  const int commands = ListDef("Commands", 10);
  Members(commands, {"run"});
  insert_udf(-1, "Owner", 1, 0, nullptr, nullptr, pm::procdata::DupText("Who owns it"));
  const int free = insert_udf(-1, "Gone", 1, 0, nullptr, nullptr, nullptr);
  m_->udfs[free].type = 0;  // a free slot gives no row
  // Inserted without a list and only then given a list type, so its row must show the type name
  // beside an empty values cell.
  const int multi = insert_udf(-1, "Many", 1, 0, nullptr, nullptr, nullptr);
  m_->udfs[multi].type = 15;  // a type of its own among 14 to 18

  CArdelTreeNode* root = tree_.Node("UDP", 63, nullptr);
  // All five nodes share one name, because the builder tells properties apart by id. The ids also
  // become the column labels.
  for (int id = 1301; id <= 1305; ++id) tree_.Node("p", id, root);
  Results r = pm::reports::build_udp_definition_results(root);
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"1301", "1302", "1303", "1304", "1305"}));
  // Rows follow the order of insertion; by name, Commands would come before Counts.
  EXPECT_EQ(ReadTable(r.get()),
            (Table{{"Counts", "", "Integer List (Multiple selections)", "10 \r\n9", "A \r\nB"},
                   {"Commands", "", "Command List", "run", ""},
                   {"Owner", "Who owns it", "Text", "", ""},
                   {"Many", "", "Integer List (Multiple selections)", "", ""}}));
  m_->udfs[free].type = 1;  // freed with the model
}

TEST_F(DictionaryResultsTest, EntitiesWithTheirAttributes) {
  // Order is created before Item but expected after it, which shows that entities are sorted by
  // name.
  const int order = new_ent(m_, "Order", 0, nullptr, 0, -1);
  const int item = new_ent(m_, "Item", 0, nullptr, 0, -1);
  const int old = new_ent(m_, "Old", 0, nullptr, 0, -1);
  // Old is otherwise a complete entity, so the cleared flag alone keeps it out of the table.
  m_->ents[old].eflags &= static_cast<BYTE>(~kEntityInUse);
  m_->ents[order].defn = pm::procdata::DupText("A request");
  const int date = new_ea(m_, "Date", order, 0, nullptr, 1);
  const int both = new_ea(m_, "Number", order, 0, nullptr, 1);
  // An attribute with both texts: its name, a full stop, its first text.
  farzfree(m_->atts[date].name);
  // With no name, the attribute shows its parentname alone: Date, without a full stop.
  m_->atts[date].name = nullptr;
  m_->atts[date].parentname = pm::procdata::DupText("Date");
  m_->atts[date].defn = pm::procdata::DupText("When");
  farzfree(m_->atts[both].parentname);
  m_->atts[both].parentname = pm::procdata::DupText("first");
  farzfree(m_->atts[both].name);
  m_->atts[both].name = pm::procdata::DupText("name");

  CArdelTreeNode* root = tree_.Node("Entity", 57, nullptr);
  tree_.Node("Name", 701, root);
  tree_.Node("Definition", 702, root);
  CArdelTreeNode* atts = tree_.Node("Attribute", 54, root);
  tree_.Node("Name", 401, atts);
  tree_.Node("Definition", 402, atts);
  Results r = pm::reports::build_entity_results(root);
  // A missing definition is an empty text for an entity, but a cell without value for an
  // attribute. Item has no attributes and so no nested table in this output type.
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Item", "", "<null>"}, {"Order", "A request", "<table>"}}));
  EXPECT_EQ(Nested(r.get(), 1, 2), (Table{{"Date", "When"}, {"name.first", "<null>"}}));
  EXPECT_EQ(r->GetColumn(2)->GetType(), 4);
  // TEXT: the entity without attributes gets one row of empty cells.
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_entity_results(root);
  EXPECT_EQ(Nested(r.get(), 0, 2), (Table{{"<null>", "<null>"}}));
  (void)item;
  m_->ents[old].eflags |= kEntityInUse;  // freed with the model
}

TEST_F(DictionaryResultsTest, RolesDiagramRolesAndResources) {
  CRDRoleDictionary* dict = m_->role_dict;
  ASSERT_TRUE(dict);
  long id = -1;
  // The calls below use 0 for clerk and 1 for Buyer, so the roles must be added in this order.
  for (const char* name : {"clerk", "Buyer"}) {
    ASSERT_TRUE(dict->GetRoleList()->AddItem(CRDRoleContext(), id));
    dict->GetRoleList()->GetItemAt(id)->SetName(name);
  }
  // Only Buyer gets an importance; clerk keeps the default, which reads Low.
  dict->GetRoleList()->GetItemAt(1)->SetImportance(RoleImportance::High);
  ASSERT_TRUE(dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id));
  dict->GetRoleTypeList()->GetItemAt(id)->SetName("Sales");
  ASSERT_TRUE(dict->GetResourceList()->AddItem(CRDResourceContext(), id));
  dict->GetResourceList()->GetItemAt(id)->SetName("Desk");
  dict->GetResourceList()->GetItemAt(id)->SetDescription("A place");
  // The arguments are role, group and resource. With -1 there is no resource, and the Resource
  // cell has no value.
  dict->GetAssociationList()->AddAssociation(0, 0, -1);
  dict->GetAssociationList()->AddAssociation(1, 0, 0);
  // Column 1709 shows the number of the association, so the test looks it up instead of assuming
  // it.
  const long clerk = dict->GetAssociationList()->FindAssociation(0, 0, -1);
  const long buyer = dict->GetAssociationList()->FindAssociation(1, 0, 0);

  CArdelTreeNode* roles = tree_.Node("Role", 65, nullptr);
  tree_.Node("Name", 1501, roles);
  tree_.Node("Importance", 1503, roles);
  Results r = pm::reports::build_role_results(roles);
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Buyer", "High"}, {"clerk", "Low"}}));

  // A new root starts a new tree and later nodes go to the newest one, so the Role tree has to be
  // complete by now.
  CArdelTreeNode* assoc = tree_.Node("Diagram Role", 67, nullptr);
  tree_.Node("Name", 1709, assoc);
  tree_.Node("Role", 1701, assoc);
  tree_.Node("Group", 1704, assoc);
  tree_.Node("Resource", 1707, assoc);
  r = pm::reports::build_diagram_role_results(assoc);
  EXPECT_EQ(ReadTable(r.get()), (Table{{std::to_string(buyer), "Buyer", "Sales", "Desk"},
                                       {std::to_string(clerk), "clerk", "Sales", "<null>"}}));

  CArdelTreeNode* resources = tree_.Node("Resource", 68, nullptr);
  tree_.Node("Name", 1801, resources);
  tree_.Node("Definition", 1802, resources);
  r = pm::reports::build_resource_results(resources);
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Desk", "A place"}}));
}

TEST_F(DictionaryResultsTest, ModelAsPropertyValueTableOrOneRow) {
  farzfree(m_->name);
  // The line break at the end tells the two forms apart: the property table drops it, the flat row
  // keeps it.
  m_->name = pm::procdata::DupText("Orders\r\n");
  m_->author = pm::procdata::DupText("Ann");
  m_->revised = uDate{2024, 3, 5};
  CArdelTreeNode* root = tree_.Node("Model", 62, nullptr);
  tree_.Node("Name", 1201, root);
  tree_.Node("Author", 1209, root);
  tree_.Node("User Last Revision Date", 1212, root);
  Results r = pm::reports::build_model_results(root);
  // The two columns are fixed; the ticked properties become rows, not columns.
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"1213", "1214"}));
  const std::string revised = Date(m_->revised);
  // An empty text here would let a missing date pass the comparisons below.
  ASSERT_FALSE(revised.empty());
  EXPECT_EQ(ReadTable(r.get()),
            (Table{{"Name", "Orders"}, {"Author", "Ann"}, {"User Last Revision Date", revised}}));
  g_report_output_type = kReportOutputText;
  // In the flat form each ticked id is a column of the single row. The model has no value for
  // 1213, so its cell stays without one.
  tree_.Node("Property", 1213, root);
  r = pm::reports::build_model_results_flat(root);
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"1201", "1209", "1212", "1213"}));
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Orders\r\n", "Ann", revised, "<null>"}}));
}

TEST_F(DictionaryResultsTest, DiagramsWithAuthorsAndDatesFallingBack) {
  const int top = TopActivity(m_, "Run");
  const int plan = Act("Plan");
  BoxAt(0, plan, 300, 100, 400, 160);
  m_->author = pm::procdata::DupText("Ann");
  m_->acts[top].author = pm::procdata::DupText("Bo");
  const int d = Child(0, top);
  m_->created = uDate{2020, 1, 2};
  m_->dgrs[d].created = uDate{2021, 6, 7};
  // A date of zeros counts as not set. The context diagram therefore shows the model's 2020 date,
  // while the decomposition keeps its own of 2021.
  m_->dgrs[0].created = uDate{0, 0, 0};
  m_->revised = uDate{2022, 2, 3};
  m_->dgrs[0].revised = uDate{0, 0, 0};
  m_->dgrs[d].revised = uDate{0, 0, 0};
  // No user revision date is set on the model or on either diagram, and both diagrams lack a
  // revision date too, so column 1211 ends at the model's revised date of 2022.
  m_->userrevised = uDate{0, 0, 0};
  m_->dgrs[0].userrevised = m_->dgrs[d].userrevised = uDate{0, 0, 0};
  CArdelTreeNode* root = tree_.Node("Diagram", 69, nullptr);
  tree_.Node("Author", 1207, root);
  // Ids have a meaning only under their root: 1209 is the creation date here, but the author under
  // Model.
  tree_.Node("Creation Date", 1209, root);
  tree_.Node("User Last Revision Date", 1211, root);
  Results r = pm::reports::build_diagram_results(root);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->GetRowCount(), 2);
  // The context diagram of a model with an author shows the model's; the
  // decomposition its parent activity's. Dates fall back to the model's.
  Table t = ReadTable(r.get());
  // Sorting takes the builder's row order out of the comparison; Ann sorts before Bo, so the
  // context diagram comes first.
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, (Table{{"Ann", Date(m_->created), Date(m_->revised)},
                      {"Bo", Date(m_->dgrs[d].created), Date(m_->revised)}}));
}

}  // namespace pm::test
