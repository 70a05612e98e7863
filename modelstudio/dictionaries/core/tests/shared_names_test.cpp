// Display names, list texts, lookups, status texts, the list contents and
// the small chores of the shared routines, on small models.
#include "modelstudio/dictionaries/core/shared_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/shell/core/zoom_rules.h"
#include "platform/core/messages.h"
#include "platform/core/window_scroll.h"
#include "procdata/core/globals.h"
#include "procdata/core/number_texts.h"

namespace {

using SharedNamesTest = pm::test::DictionariesTest;
using pm::dictionaries::ListEntry;

// A text shorter than n comes back whole. Without that check s.size() - n would wrap round and
// substr would throw, instead of the comparison failing with the text shown.
std::string EndOf(const std::string& s, std::size_t n) {
  return s.size() < n ? s : s.substr(s.size() - n);
}

// A junction is shown as "J" and its number until it has a name, and a data store without one as
// "Unnamed". The typed name puts the type and a colon before the name, except that the unnamed
// store reads "Unnamed Data Store".
TEST_F(SharedNamesTest, JunctionAndDataStoreNames) {
  sModel* m = NewModel();
  const int j = Rec(m, nullptr, 8, 5, -1, 12);
  const int store = Rec(m, nullptr, 4, 4);
  // The carriage return and line feed in the stored name come out as a single blank:
  // "Big\r\nOrders" is shown as "Big Orders".
  const int named = Rec(m, "Big\r\nOrders", 4, 4);
  // The record has no name of its own and refers to `named`, so the name it shows can only have
  // come from there.
  const int inst = Rec(m, nullptr, 4, 4, named);
  EXPECT_EQ(Take(get_act_display_name(m, j)), "J12");
  EXPECT_EQ(Take(get_act_typed_name(m, j)), "Junction: J12");
  m->acts[j].name = pm::procdata::DupText("Split");
  EXPECT_EQ(Take(get_act_display_name(m, j)), "Split");
  EXPECT_EQ(Take(get_act_typed_name(m, j)), "Junction: J12") << "a junction is typed by number";
  EXPECT_EQ(Take(get_act_display_name(m, store)), "Unnamed");
  EXPECT_EQ(Take(get_act_typed_name(m, store)), "Unnamed Data Store");
  EXPECT_EQ(Take(get_act_display_name(m, inst)), "Big Orders") << "an instance shows its master";
  EXPECT_EQ(Take(get_act_typed_name(m, named)), "Data Store: Big Orders");
}

// Each row builds one diagram and checks how its list text ends. A context diagram ends in
// "(Context)" whatever its method, and an IDEF3 diagram in "(IDEF3)" even when it is an FEO, so
// both have a second row that rules out the other ending.
TEST_F(SharedNamesTest, DiagramListNames) {
  struct Case {
    const char* what;
    int kind;
    int feo;
    BYTE meth;
    bool withActivity;
    const char* ending;
    bool absent;  // `ending` must not end the text
  };
  const Case cases[] = {
      {"unnamed IDEF0 decomposition", 1, 0, kMethIdef0, false, "Untitled 7", false},
      {"DFD context", 0, 0, kMethDfd, true, " (Context)", false},
      {"DFD context is not DFD", 0, 0, kMethDfd, true, " (DFD)", true},
      {"IDEF0 FEO", 1, 1, kMethIdef0, true, " (FEO)", false},
      {"IDEF3 FEO", 1, 1, kMethIdef3, true, " (FEO)", true},
      {"IDEF3", 1, 1, kMethIdef3, true, " (IDEF3)", false},
      {"DFD decomposition", 1, 0, kMethDfd, true, " (DFD)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sModel* m = NewModel();
    const int top = TopActivity(m, "Sell Goods");
    // Diagram index 7: six fillers first.
    while (m->dgrslots < 7 || DiagSlotInUse(m->dgrs[m->dgrslots - 1]))
      if (NewDiagram(m, top, 0) >= 7) break;
    int d = -1;
    for (int i = 0; i < m->dgrslots; ++i)
      if (!DiagSlotInUse(m->dgrs[i])) d = i;
    d = NewDiagram(m, c.withActivity ? top : -1, 0, c.kind, c.feo, c.meth);
    // These fields are set again after creation, so the record holds exactly the row's values
    // whatever NewDiagram made of its arguments.
    m->dgrs[d].kind = c.kind;
    m->dgrs[d].actid = c.withActivity ? top : -1;
    m->dgrs[d].sub = c.feo;
    m->dgrs[d].meth = c.meth;
    // With a title the text could come from there. Freeing and clearing it leaves the activity's
    // name, or "Untitled" and the index. The pointer must be cleared too, as the record lives on.
    farzfree(m->dgrs[d].title);
    m->dgrs[d].title = nullptr;
    const std::string text = Take(mk_dgr_list_name(m, d));
    // This row's `ending` is not compared. The index depends on which slot NewDiagram took, so the
    // expected number is built from d.
    if (std::string(c.what) == "unnamed IDEF0 decomposition") {
      const std::string want = "Untitled " + std::to_string(d);
      EXPECT_EQ(EndOf(text, want.size()), want) << text;
      continue;
    }
    if (c.absent)
      EXPECT_NE(EndOf(text, std::strlen(c.ending)), c.ending) << text;
    else
      EXPECT_EQ(EndOf(text, std::strlen(c.ending)), c.ending) << text;
  }
}

// Diagram 0 gets its name from the top activity, and the line feed in that name turns into a
// blank.
TEST_F(SharedNamesTest, ContextDiagramNamedAfterItsActivity) {
  sModel* m = NewModel();
  TopActivity(m, "Sell\nGoods");
  const std::string text = Take(mk_dgr_list_name(m, 0));
  // The 23 characters are ":  " (3), "Sell Goods" (10) and " (Context)" (10). The diagram number
  // in front of them is left out of the comparison.
  EXPECT_EQ(EndOf(text, 23), ":  Sell Goods (Context)") << text;
}

TEST_F(SharedNamesTest, UnnamedContextDisplayNameIsNumberSeparatorAndUntitled) {
  sModel* m = NewModel();
  while (m->dgrslots < 4) NewDiagram(m, -1, 0);
  const int d = 3;
  // A context diagram with neither activity nor title has only its index to be named by, hence
  // "Untitled 3" for d = 3.
  m->dgrs[d].kind = kDiagContext;
  m->dgrs[d].actid = -1;
  m->dgrs[d].sub = 0;
  farzfree(m->dgrs[d].title);
  m->dgrs[d].title = nullptr;
  // The expected number is made by the same routine with the model's own prefix and numbering
  // settings, so the test fixes how the parts are joined and not the number format.
  char* number =
      mk_actno(0, 0, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, m->dgrs[d].dgrno);
  const std::string expected = Take(number) + ":  Untitled 3";
  EXPECT_EQ(Take(mk_dgr_display_name(m, d)), expected);
  // A negative index gives a null pointer and not an empty text, so callers have to check the
  // result before using it.
  EXPECT_EQ(mk_dgr_display_name(m, -1), nullptr);
}

// A node tree shows the number of its activity's decomposition followed by "N", then the
// activity's name. The settings behind that number have to come from the model passed in.
TEST_F(SharedNamesTest, NodeTreeIsNumberedThroughTheListedModelNotTheActiveWindow) {
  sModel* listed = NewModel();
  const int top = TopActivity(listed);
  const int child = Rec(listed, "Make");
  Box(listed, 0, child);
  // This decomposition of the same activity supplies the number expected for the tree; its dgrno
  // goes into mk_actno below.
  const int decomp = NewDiagram(listed, child, 0);
  const int tree = NewDiagram(listed, child, 0, kDiagNodeTree);
  farzfree(listed->dgrs[tree].title);
  listed->dgrs[tree].title = nullptr;
  sModel* other = NewModel();  // the active window shows another model
  // With the other model in the active window, a routine that looked there would find neither the
  // child's decomposition nor the listed model's settings.
  MakeCurrent(other, 0);
  const std::string number = Take(mk_actno(0, 1, listed->diaprefixflg, listed->dianumconv + 1, 1,
                                           listed->actprefix, listed->dgrs[decomp].dgrno));
  EXPECT_EQ(Take(mk_dgr_list_name(listed, tree)), number + "N:  Make (Node Tree)");
  EXPECT_NE(top, child);
}

// The search ignores case and treats a run of blanks as one, so "sell  goods" finds "Sell Goods".
// The type has to match as well, and an empty or null name finds nothing.
TEST_F(SharedNamesTest, FindActidByName) {
  sModel* m = NewModel();
  const int act3 = Rec(m, "Sell Goods", 3);
  const int master = Rec(m, "Orders", 4, 4);
  // A record that refers to a master is not found under its own name: looking up "Stock" gives -1
  // although the record exists.
  const int inst = Rec(m, "Stock", 4, 4, master);
  const int unnamed = Rec(m, nullptr, 4, 4);
  struct Case {
    const char* name;
    int type;
    int expected;
  };
  // An unnamed record is found by its list text. The string has to stay alive as long as the
  // table, because the last row keeps only a pointer into it.
  const std::string untitled = "Untitled Object " + std::to_string(unnamed);
  const Case cases[] = {
      {"Sell Goods", 1, act3},       {"sell  goods", 1, act3}, {"Sell Goods", 4, -1},
      {"Orders", 4, master},         {"Stock", 4, -1},         {"", 1, -1},
      {untitled.c_str(), 4, unnamed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
    EXPECT_EQ(find_actid_by_name(m, c.name, c.type), c.expected);
  }
  EXPECT_NE(inst, -1);
  EXPECT_EQ(find_actid_by_name(m, nullptr, 1), -1);
}

// An unnamed arrow has a list text made from its index. Only the list-name lookup knows that text;
// the plain lookup compares stored names and returns -1 for it.
TEST_F(SharedNamesTest, ArrowLookupsByNameAndListText) {
  sModel* m = NewModel();
  while (m->icomslots < 5 || !m->icoms) Icom(m, "Filler");
  int unnamed = -1;
  for (int i = 0; i < 6; ++i) unnamed = Icom(m, nullptr);
  const int order = Icom(m, "Order");
  const std::string list = "Untitled Arrow " + std::to_string(unnamed);
  EXPECT_EQ(find_icom_by_name(m, list.c_str(), 0), -1);
  EXPECT_EQ(find_icom_by_list_name(m, list.c_str(), 0), unnamed);
  EXPECT_EQ(find_icom_by_list_name(m, ("untitled arrow " + std::to_string(unnamed)).c_str(), 0), -1)
      << "the list text matches in exact case";
  // Stored names match without regard to case, unlike the list text above. With a last argument of
  // 1 the leading "->" is skipped before comparing.
  EXPECT_EQ(find_icom_by_name(m, "ORDER", 0), order);
  EXPECT_EQ(find_icom_by_name(m, "->Order", 1), order);
  EXPECT_EQ(find_icom_by_name(m, "->", 1), -1) << "shorter than three characters";
  EXPECT_EQ(find_icom_by_name(m, "", 0), -1);
  // The arrow passed in is left out of the search, so "order" is free for the arrow that already
  // holds it but taken for another one.
  EXPECT_TRUE(icom_name_unique(m, order, "order"));
  EXPECT_FALSE(icom_name_unique(m, unnamed, "order"));
}

// Entity names differ by case alone, so "customer" is free beside "Customer". Arrow names, in
// contrast, clash whatever their case.
TEST_F(SharedNamesTest, EntityNamesAreUniqueCaseSensitively) {
  sModel* m = NewModel();
  const int e = Ent(m, "Customer");
  const int f = Ent(m, "Order");
  EXPECT_TRUE(ent_name_unique(m, f, "customer"));
  EXPECT_FALSE(ent_name_unique(m, f, "Customer"));
  EXPECT_TRUE(ent_name_unique(m, e, "Customer")) << "the entity itself never clashes";
  // The attribute is stored under the joined name "Customer.Name", while ea_name_unique takes the
  // entity and attribute parts separately.
  const int a = new_ea(m, "Customer.Name", e, 0, nullptr, 1);
  // Index -1 leaves no record out, so the stored attribute clashes. Passing its own index makes
  // the name free again, and a null entity name finds no clash.
  EXPECT_FALSE(ea_name_unique(m, -1, "Customer", "Name"));
  EXPECT_TRUE(ea_name_unique(m, a, "Customer", "Name"));
  EXPECT_TRUE(ea_name_unique(m, -1, nullptr, "Name"));
}

TEST_F(SharedNamesTest, DiagramListFilters) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int dec = NewDiagram(m, top, 0);
  const int feo = NewDiagram(m, top, 0, kDiagDecomposition, 1);
  m->dgrs[feo].sub = 1;
  const int tree = NewDiagram(m, top, 0, kDiagNodeTree);
  const int chart = NewDiagram(m, -1, -1, kDiagNodeTree, 0, kMethOrgChart);
  m->dgrs[chart].meth = kMethOrgChart;
  const int special = NewDiagram(m, top, 0);
  // No filter tried below lists this kind, not even filter -5, so `special` must be missing from
  // each expected list.
  m->dgrs[special].kind = -5;
  // Collects the diagram indices in list order, so the comparisons check the order as well as the
  // choice.
  auto data = [&](int filter, int includeFeo) {
    std::vector<int> out;
    for (const ListEntry& e : pm::dictionaries::DiagramListEntries(m, filter, includeFeo))
      out.push_back(e.data);
    return out;
  };
  EXPECT_EQ(data(-2, 0), std::vector<int>{}) << "FEO diagrams only with include FEO 1";
  EXPECT_EQ(data(-2, 1), std::vector<int>{feo});
  EXPECT_EQ(data(-2, 2), std::vector<int>{});
  // The org chart is stored with the node tree kind, which is why filter 2 returns it together
  // with the real node tree.
  EXPECT_EQ(data(2, 0), (std::vector<int>{tree, chart}));
  EXPECT_EQ(data(-1, 1), (std::vector<int>{0, dec, feo, tree, chart}));
  // Filter -3 leaves the FEO out even when it is asked for. Filter -5 drops the node tree but
  // keeps the org chart, so there the method counts and not just the kind.
  EXPECT_EQ(data(-3, 1), (std::vector<int>{0, dec}));
  EXPECT_EQ(data(-5, 0), (std::vector<int>{0, dec, chart}));
}

// Building the list also changes the model: a record whose name is only carriage returns is
// deleted if nothing shows it. One that a box shows stays and is listed as "Untitled Object" with
// its index.
TEST_F(SharedNamesTest, ActivityListDropsAnUnusedCarriageReturnNameButKeepsAUsedOne) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d = NewDiagram(m, top, 0);
  const int unused = Rec(m, "\r\r", 4, 4);
  const int used = Rec(m, "\r", 4, 4);
  const int lf = Rec(m, "Big\nStore", 4, 4);
  const int none = Rec(m, nullptr, 4, 4);
  Box(m, d, used, false);
  // Cleared just before the call, so the flag found set at the end can only come from the deletion
  // made while listing.
  m->mflags &= ~kModelChanged;
  const auto entries = pm::dictionaries::ActivityListEntries(m, 2);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& e : entries) got.emplace_back(e.text, e.data);
  const std::vector<std::pair<std::string, int>> want = {
      {"Untitled Object " + std::to_string(used), used},
      {"Big Store", lf},
      {"Untitled Object " + std::to_string(none), none}};
  // The order of the entries is not part of this test, so both sides are sorted by record index
  // before they are compared.
  auto sorted = [](auto v) {
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return v;
  };
  EXPECT_EQ(sorted(got), sorted(want));
  EXPECT_EQ(m->acts[unused].inuse, 0) << "the unused record is deleted";
  EXPECT_NE(m->acts[used].inuse, 0) << "a box still shows it";
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

// The checks compare char pointers, so they hold only if the stored status itself is returned and
// not a copy. Index -1 falls back to the model's status.
TEST_F(SharedNamesTest, StatusTexts) {
  sModel* m = NewModel();
  farzfree(m->status);
  m->status = pm::procdata::DupText("WORKING");
  const int top = TopActivity(m);
  m->acts[top].status = pm::procdata::DupText("DRAFT");
  const int d = NewDiagram(m, top, 0);
  EXPECT_EQ(get_box_status(m, &m->dgrs[0]), m->status) << "a context diagram takes the model's";
  EXPECT_EQ(get_box_status(m, &m->dgrs[d]), m->acts[top].status);
  EXPECT_EQ(get_act_status(m, -1), m->status);
  EXPECT_EQ(get_icom_status(m, -1), m->status);
  // Status texts are not the model's to free.
  m->status = static_cast<char*>(farzfree(m->status));
  m->acts[top].status = static_cast<char*>(farzfree(m->acts[top].status));
}

// get_actid_dgr takes no model and looks in the active window's; with none set it returns -1 even
// for an activity that exists.
TEST_F(SharedNamesTest, ActiveDiagramQueriesNeedAWindow) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  g_cww = nullptr;
  EXPECT_EQ(get_actid_dgr(top, 0), -1);
  MakeCurrent(m, 0);
  EXPECT_EQ(get_actid_dgr(top, 0), 0);
  ExpectBox();
  EXPECT_TRUE(model_undefined(nullptr));
  EXPECT_EQ(Shown().back(), "Model undefined.");
  EXPECT_FALSE(model_undefined(m));
}

TEST_F(SharedNamesTest, UsedArrowIsNotDeleted) {
  sModel* m = NewModel();
  const int a = Icom(m, "Order");
  const int b = Icom(m, "Spare");
  Rec(m, nullptr, 4, 2);
  m->acts[m->actslots - 1].xref = a;
  // Rec's index was not kept, so the record of kind 2 is found by scanning. Its xref is what makes
  // arrow `a` count as used.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].kind == 2) m->acts[i].xref = a;
  ExpectBox();
  // True means the arrow was refused and is still there; false means it was deleted and its slot
  // is free.
  EXPECT_TRUE(del_icom_if_unused(m, a));
  EXPECT_EQ(Shown().back(), "Arrow name is in use.\nCannot delete it.");
  EXPECT_NE(m->icoms[a].inuse, 0);
  EXPECT_FALSE(del_icom_if_unused(m, b));
  EXPECT_EQ(m->icoms[b].inuse, 0);
}

// Only digits stay, plus one minus in front of them where that is allowed. "--5" gives "-5", "7-8"
// gives "78", and a text without digits becomes empty.
TEST_F(SharedNamesTest, NumericFilter) {
  struct Case {
    const char* in;
    int allowMinus;
    const char* out;
  };
  const Case cases[] = {{" -12a3", 1, "-123"}, {" -12a3", 0, "123"}, {"--5", 1, "-5"},
                        {"   ", 1, ""},        {"7-8", 1, "78"},     {"abc", 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(pm::dictionaries::FilterIntText(c.in, c.allowMinus), c.out);
  }
}

// With a grid of 10, 14 goes to 10 and 15 to 20, and the same with the signs turned. 25 must give
// 30, which rules out rounding halves to the even multiple.
TEST_F(SharedNamesTest, GridAlignmentRoundsHalvesAwayFromZero) {
  const int in[] = {14, 15, -14, -15, 0, 25};
  const int out[] = {10, 20, -10, -20, 0, 30};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(in[i]);
    _sCww ww{};
    ww.fsclden = 10;
    ww.dispoff[0] = in[i];
    ww.dispoff[1] = -in[i];
    pm::shell::align_origin_to_grid(&ww);
    EXPECT_EQ(ww.dispoff[0], out[i]);
    EXPECT_EQ(ww.dispoff[1], -out[i]);
  }
  // Here fsclden is zero, so the routine must return before dividing by it.
  _sCww none{};
  none.dispoff[0] = 14;
  pm::shell::align_origin_to_grid(&none);
  EXPECT_EQ(none.dispoff[0], 14) << "grid 0 leaves the origin";
}

// Minimum, maximum and position are halved together until both ends lie within -32000 to 32000.
// For 0 to 100000 that takes two rounds, 50000 and then 25000, and the position goes from 50000 to
// 12500. Halving drops the fraction towards zero, so -64001 becomes -32000 and -3 becomes -1,
// where a shift would give -2.
TEST_F(SharedNamesTest, ScrollRangeIsHalvedUntilItFits) {
  struct Case {
    int min, max, pos;
    int wantMin, wantMax, wantPos;
  };
  const Case cases[] = {{0, 100000, 50000, 0, 25000, 12500},
                        {-32000, 32000, 5, -32000, 32000, 5},
                        {-64001, 10, -3, -32000, 5, -1},
                        {-100, 32001, 1001, -50, 16000, 500}};
  pm::platform::ScopedService<pm::platform::HeadlessWindowScroll> scroll;
  const HWND w =
      pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    set_scroll_range_pos(w, SB_HORZ, c.min, c.max, c.pos);
    int lo = 0, hi = 0;
    ASSERT_TRUE(GetScrollRange(w, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, c.wantMin);
    EXPECT_EQ(hi, c.wantMax);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), c.wantPos);
    // The log keeps growing from case to case, so the two calls just made are read from its end:
    // first the range, then the position.
    const auto& calls = scroll->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_FALSE(calls[calls.size() - 2].redraw) << "the range without redrawing";
    EXPECT_TRUE(calls.back().redraw) << "the position with";
  }
  pm::platform::UnregisterWindow(w);
}

// Bit 0x08 of `inuse` is a temporary mark for arrows with associations. Marking first clears what
// is left from before, and listing with filter 8 removes the marks again.
TEST_F(SharedNamesTest, AssociationMarksAndFilteredArrowLists) {
  sModel* m = NewModel();
  const int a = Icom(m, "A");
  const int b = Icom(m, nullptr);
  add_arrow_assoc(m, 0, b, 1, -1, nullptr, kAssocAutomaticFlags, 0, 0);
  m->icoms[a].inuse |= 0x08;  // a stale mark
  mark_assoc_icoms(m);
  EXPECT_EQ(m->icoms[a].inuse & 0x08, 0);
  EXPECT_EQ(m->icoms[b].inuse & 0x08, 0x08);
  const auto withAssocs = pm::dictionaries::ArrowListEntries(m, 8);
  ASSERT_EQ(withAssocs.size(), 1u);
  EXPECT_EQ(withAssocs[0].text, "Untitled Arrow " + std::to_string(b));
  EXPECT_EQ(m->icoms[b].inuse & 0x08, 0) << "cleared afterwards";
  EXPECT_TRUE(pm::dictionaries::ArrowListEntries(m, 4).empty()) << "no network yet: none";
  EXPECT_EQ(pm::dictionaries::ArrowListEntries(m, 0).size(), 2u);
}

}  // namespace
