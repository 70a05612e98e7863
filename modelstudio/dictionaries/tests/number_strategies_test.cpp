// The reference-number columns over a junction dictionary and the entity
// column of the attribute dictionary, driven through the grid as a user
// types and chooses.
#include "modelstudio/dictionaries/number_strategies.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "procdata/core/model.h"

namespace pm::test {
namespace {

constexpr int kJunctions = 4, kAttributes = 10;
// The messages are compared word for word, including the two blanks after the first sentence of
// the last one.
constexpr const char* kNegative = "Negative numbers are not allowed.";
constexpr const char* kNoNumber = "Please specify a valid Reference number.";
constexpr const char* kTaken =
    "A Reference number of the same value already exists.  Please specify a unique Reference "
    "number.";

// Junctions with a number each and the model's next-number counter.
class NumberedWrapper : public FakeWrapper, public XVBaseRfrnceNmbrProp {
 public:
  using FakeWrapper::FakeWrapper;
  // An object that has no number yet, or no current object at all, reads as -1.
  void GetReferenceNumber(int& n) override {
    n = at_ >= 0 && at_ < static_cast<int>(numbers.size()) ? numbers[at_] : -1;
  }
  // The list grows on demand and fills the gap with -1: with two numbers stored and object 4
  // current it grows to five, objects 2 and 3 get -1 and object 4 the new number. Without a
  // current object nothing is stored.
  BOOL SetReferenceNumber(int n) override {
    if (at_ < 0) return FALSE;
    if (at_ >= static_cast<int>(numbers.size())) numbers.resize(at_ + 1, -1);
    numbers[at_] = n;
    return TRUE;
  }
  void FindNextFreeNumber(int& n) override { n = next; }
  // Answers FALSE for every number, so a number that is accepted in these tests cannot owe that to
  // the wrapper.
  BOOL IsNumberAvailable(int) override { return FALSE; }
  std::vector<int> numbers;
  int next = 1;
};

class NumberColumnTest : public DictionaryGridTest {
 protected:
  // Builds a junction dictionary with one row per number, named J1, J2 and so on: {2, 7, 3} gives
  // J1 the number 2, J2 the 7 and J3 the 3. The wrapper is filled before Grid is called, so the
  // grid finds the numbers in place. Calling it again replaces the rows for the next case.
  CDictionaryCore& Junctions(const std::vector<int>& numbers, int next) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < numbers.size(); ++i) names.push_back("J" + std::to_string(i + 1));
    Objects(names);
    numbered.numbers = numbers;
    numbered.next = next;
    CDictionaryCore& g = Grid(kJunctions, &numbered);
    // FindColumnOfKind is checked against 0, which would mean that the dictionary has no number
    // column.
    col = g.FindColumnOfKind(38);
    EXPECT_NE(col, 0u);
    return g;
  }
  // The number cell of the row whose name is given.
  std::string NumberOf(const std::string& name) const {
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) return core->GetValueRowCol(r, col);
    // A question mark cannot equal any number text, so an unknown name fails the comparison
    // clearly.
    return "?";
  }
  ROWCOL RowOf(const std::string& name) const {
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) return r;
    // Rows count from 1, which leaves 0 free to mean that the name was not found.
    return 0;
  }
  // The wrapper shares the object list of the base fixture, which is constructed earlier, so the
  // address is good here.
  NumberedWrapper numbered{&objects};
  ROWCOL col = 0;
};

// The counter is used when it is set and free, as with 5 after 1 to 4. If a row already shows it,
// the largest number plus one is proposed: {1, 2, 3, 5} with counter 5 gives 6. A counter of 0
// counts as unset, so {2, 9} gives 10, and an empty dictionary gives 1.
TEST_F(NumberColumnTest, TheEmptyRowProposesTheCounterOrOneAboveTheLargestInUse) {
  struct Case {
    const char* what;
    std::vector<int> numbers;
    int next;
    const char* proposed;
  };
  for (const Case& c :
       {Case{"counter free", {1, 2, 3, 4}, 5, "5"},
        Case{"counter shown by another row", {1, 2, 3, 5}, 5, "6"},
        Case{"counter not set", {2, 9}, 0, "10"}, Case{"an empty dictionary", {}, 0, "1"}}) {
    SCOPED_TRACE(c.what);
    CDictionaryCore& g = Junctions(c.numbers, c.next);
    g.LoadAllRowCells();
    // The last row is always the empty one here, so its cell holds the proposal.
    EXPECT_EQ(g.GetValueRowCol(g.GetRowCount(), col), c.proposed);
    CGXStyle style;
    // The composed style is what the grid would paint and edit with; it must carry the spin
    // control and a lower bound of 1, so that spinning cannot reach 0.
    g.ComposeStyleRowCol(g.GetRowCount(), col, &style);
    EXPECT_EQ(style.GetControl(), pm::gridcells::NumberOf(pm::gridcells::kCtlPosNumSpin));
    EXPECT_EQ(style.GetUserAttribute(GX_IDS_UA_SPINBOUND_MIN), "1");
  }
}

TEST_F(NumberColumnTest, LeavingANumberCellChecksSignPresenceAndUniqueness) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* message;  // null: none
  };
  // The spin edit takes digits only: a minus sign reaches the check from
  // a paste, checked on the remembered cell.
  {
    CDictionaryCore& g = Junctions({2, 7, 3}, 8);
    // SetValueRange puts the text into the cell directly and so gets past the edit control, as a
    // paste would.
    g.SetValueRange(RowOf("J2"), col, "-3");
    // ValidateCell looks at the target cell and not at the cursor. When it is called directly, row
    // and column have to be set by hand first.
    g.m_nTargetRow = RowOf("J2");
    g.m_nTargetCol = col;
    EXPECT_FALSE(g.GetStrategies().GetStrategy(38)->ValidateCell());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], kNegative);
  }
  // J2 holds 7. Typing 007 is the same value and so no conflict with itself, an empty cell is
  // refused, 2 belongs to J1, and 12 is free.
  for (const Case& c : {Case{"007", true, nullptr}, Case{"", false, kNoNumber},
                        Case{"2", false, kTaken}, Case{"12", true, nullptr}}) {
    SCOPED_TRACE(c.typed);
    CDictionaryCore& g = Junctions({2, 7, 3}, 8);
    // The list of shown messages grows over the cases, so each case counts from where the one
    // before it stopped.
    const std::size_t before = Shown().size();
    CGXGridDriver d(g);
    ASSERT_TRUE(d.Activate(RowOf("J2"), col));
    // The cell holds a single digit, so the first backspace empties it and the other two have
    // nothing left to erase.
    d.Type(std::string(3, '\b') + c.typed);
    box_->Answer(IDOK);
    EXPECT_EQ(d.Enter() != FALSE, c.accepted);
    if (c.message) {
      ASSERT_EQ(Shown().size(), before + 1);
      EXPECT_EQ(Shown().back(), c.message);
      ROWCOL r = 0, cc = 0;
      g.GetCurrentCell(&r, &cc);
      EXPECT_EQ(cc, col) << "the edit stays open";
    } else {
      EXPECT_EQ(Shown().size(), before);
    }
    auto* numbers =
        dynamic_cast<CXVBaseReferenceNumberStrategy*>(g.GetStrategies().GetStrategy(38));
    ASSERT_NE(numbers, nullptr);
    int at = 0;
    // The set of used numbers follows accepted edits only. After 12 the old 7 is free again for
    // other rows, while an unchanged or refused edit leaves 7 in the set.
    if (std::string(c.typed) == "12") {
      EXPECT_TRUE(numbers->FindName("12", at, -1));
      EXPECT_FALSE(numbers->FindName("7", at, -1)) << "the old number is freed";
    } else {
      EXPECT_TRUE(numbers->FindName("7", at, -1));
    }
  }
}

// The cell texts 0, word and -4 leave the stored 4 alone, and only 15 replaces it. Save still
// answers TRUE in all four cases, so a text that gives no positive number is skipped without an
// error.
TEST_F(NumberColumnTest, OnlyPositiveNumbersAreStored) {
  for (const char* cell : {"0", "word", "-4", "15"}) {
    SCOPED_TRACE(cell);
    CDictionaryCore& g = Junctions({4}, 5);
    g.LoadAllRowCells();
    g.SetValueRange(1, col, cell);
    // The text was set directly and not typed, so the record is marked as changed by hand to make
    // Save handle the row.
    g.GetRowRecord(1)->SetState(CDictionaryRecord::kChanged);
    EXPECT_TRUE(g.Save());
    EXPECT_EQ(numbered.numbers[0], std::string(cell) == "15" ? 15 : 4);
  }
}

// Rows not loaded yet (never painted) still count: their numbers are
// neither proposed nor accepted for another row.
TEST_F(NumberColumnTest, NumbersOfRowsNotLoadedYetAreInTheSet) {
  CDictionaryCore& g = Junctions({1, 2, 3, 4}, 2);
  // This is the precondition of the test: no row except the empty one has been loaded, so what
  // follows cannot come from painted cells.
  for (ROWCOL r = 1; r < g.GetRowCount(); ++r) ASSERT_FALSE(g.GetRowRecord(r)->GetCellsLoaded());
  EXPECT_EQ(g.GetValueRowCol(g.GetRowCount(), col), "5") << "the stale counter 2 is in use";
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(RowOf("J1"), col));
  // The backspace erases J1's own 1, and 3 is held by J3, whose row has not been loaded.
  d.Type("\b3");
  box_->Answer(IDOK);
  EXPECT_FALSE(d.Enter());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], kTaken);
  // Rows loaded later keep the numbers they were given ahead.
  g.LoadAllRowCells();
  for (const auto& [name, number] :
       std::vector<std::pair<std::string, std::string>>{{"J2", "2"}, {"J3", "3"}, {"J4", "4"}})
    EXPECT_EQ(NumberOf(name), number) << name;
}

TEST_F(NumberColumnTest, ARowWhoseNumberIsInTheSetIsDeletedAndFreesIt) {
  CDictionaryCore& g = Junctions({1, 2}, 3);
  g.LoadAllRowCells();
  // DeleteCurrentRow works on the cursor's row, so the cursor is placed on J2 first.
  g.SetCurrentCell(RowOf("J2"), col);
  g.DeleteCurrentRow();
  auto* numbers = dynamic_cast<CXVBaseReferenceNumberStrategy*>(g.GetStrategies().GetStrategy(38));
  int at = 0;
  // Only the number of the deleted row leaves the set, before any Save, so it can be given to
  // another row at once.
  EXPECT_FALSE(numbers->FindName("2", at, -1));
  EXPECT_TRUE(numbers->FindName("1", at, -1));
}

// --- the entity column ---

class EntityAttributes : public FakeWrapper, public XVBaseAttEntityListProp {
 public:
  // Both pointers are borrowed: the object list belongs to the fixture and the model supplies the
  // entity names.
  EntityAttributes(std::vector<FakeObject>* objects, sModel* model)
      : FakeWrapper(objects), model_(model) {}
  int GetEntityIndex() override {
    return at_ >= 0 && at_ < static_cast<int>(entities.size()) ? entities[at_] : -1;
  }
  BOOL SetEntityIndex(int e) override {
    // An entity index outside the model's range is refused before the list is touched, so the list
    // never holds an index that would read past the entities.
    if (at_ < 0 || e < 0 || e >= model_->nents) return FALSE;
    if (at_ >= static_cast<int>(entities.size())) entities.resize(at_ + 1, -1);
    entities[at_] = e;
    return TRUE;
  }
  void GetEntityDisplayName(std::string& name) override {
    const int e = GetEntityIndex();
    // An attribute without an entity shows an empty name; the check also keeps -1 from being used
    // as an index.
    name = e >= 0 ? model_->ents[e].name : "";
  }
  std::vector<int> entities;

 private:
  sModel* model_;
};

class EntityColumnTest : public DictionaryGridTest {
 protected:
  int Entity(const char* name) {
    int existed = 0;
    return new_ent(model, name, 0, &existed, 0, 0);
  }
  // Attributes ID of A, ID of B and Name of A.
  CDictionaryCore& Attributes() {
    // A is created before B, and the entities list runs parallel to the objects: the first ID
    // belongs to A, the second to B, and Name to A.
    a = Entity("A");
    b = Entity("B");
    Objects({"ID", "ID", "Name"});
    wrapper.entities = {a, b, a};
    CDictionaryCore& g = Grid(kAttributes, &wrapper);
    // RowOf and the tests read stored styles, which need the cells of the rows to be loaded.
    g.LoadAllRowCells();
    entityCol = g.FindColumnOfKind(40);
    exchangeCol = g.FindColumnOfKind(39);
    EXPECT_NE(entityCol, 0u);
    EXPECT_NE(exchangeCol, 0u);
    return g;
  }
  // The row of the attribute of the entity.
  ROWCOL RowOf(const std::string& name, int entity) const {
    // The name alone is ambiguous because ID occurs twice, so the entity index kept as text in the
    // cell's selection attribute decides. The loop stops before the empty row, which has an entity
    // but is no attribute.
    for (ROWCOL r = 1; r < core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name &&
          core->GetStoredStyle(r, entityCol)->GetUserAttribute(pm::gridcells::kAttrListSelection) ==
              std::to_string(entity))
        return r;
    return 0;
  }
  // Chooses the entity's line in the drop-down of the row and leaves it.
  BOOL Choose(ROWCOL row, int entity) {
    CGXGridDriver d(*core);
    EXPECT_TRUE(d.Activate(row, entityCol));
    // The entity index serves as the line number, which holds as long as the drop-down lists the
    // entities in model order without gaps.
    EXPECT_TRUE(d.ChooseLine(entity));
    box_->Answer(IDOK);
    // Leaving the cell by Tab triggers the check, and its result is passed back. The answer queued
    // above is there for the duplicate message.
    return d.Tab();
  }
  EntityAttributes wrapper{&objects, model};
  int a = -1, b = -1;
  ROWCOL entityCol = 0, exchangeCol = 0;
};

// B already has an attribute ID, so the move would make two. The cell goes back to A in both its
// text and its selection attribute, and the cursor may then leave.
TEST_F(EntityColumnTest, MovingAnAttributeToAnEntityOfTheSameNameReturnsItsCell) {
  CDictionaryCore& g = Attributes();
  const ROWCOL row = RowOf("ID", a);
  ASSERT_NE(row, 0u);
  EXPECT_TRUE(Choose(row, b)) << "the check succeeds with the old entity back";
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Duplicate Attribute");
  const CGXStyle* cell = g.GetStoredStyle(row, entityCol);
  EXPECT_EQ(cell->GetUserAttribute(pm::gridcells::kAttrListSelection), std::to_string(a));
  EXPECT_EQ(g.GetValueRowCol(row, entityCol), "A");
}

TEST_F(EntityColumnTest, AChosenEntityMovesTheNameAndBecomesTheNewRowsEntity) {
  CDictionaryCore& g = Attributes();
  const ROWCOL row = RowOf("Name", a);
  EXPECT_TRUE(Choose(row, b));
  EXPECT_TRUE(Shown().empty());
  const ROWCOL empty = g.GetRowCount();
  // The empty row follows the last choice, so an attribute typed next would belong to B as well.
  EXPECT_EQ(g.GetValueRowCol(empty, entityCol), "B");
  EXPECT_EQ(g.GetStoredStyle(empty, entityCol)->GetUserAttribute(pm::gridcells::kAttrListSelection),
            std::to_string(b));
  auto* names = dynamic_cast<CXVSLNameStrategy*>(g.GetStrategies().GetStrategy(53));
  int at = 0;
  // The name check keeps its names per entity, so the move must take Name out of A's names and put
  // it into B's; otherwise A would go on refusing the name.
  EXPECT_TRUE(names->LookupName("Name", at, b));
  EXPECT_FALSE(names->LookupName("Name", at, a));
  // Saving moves the attribute.
  EXPECT_TRUE(g.Save());
  // Name is the third object, hence index 2. The wrapper is looked at only after Save, when the
  // choice is written.
  EXPECT_EQ(wrapper.entities[2], b);
}

TEST_F(EntityColumnTest, AProgramOnlyEntityGreysAndClearsTheExchangeCell) {
  CDictionaryCore& g = Attributes();
  model->ents[b].xvonly = 1;
  const ROWCOL row = RowOf("Name", a);
  // The cases run on one row in sequence, so each starts from the state left by the one before.
  // Going to B, back to A and to B again shows that the grey state is undone and set anew. The
  // last case stays on A and differs from the second only in the exchange mark, which locks the
  // cell at 1.
  struct Case {
    int entity;
    char generated;  // the entity's exchange mark
    COLORREF interior;
    const char* value;
    BOOL enabled;
  };
  // An entity ticked for the exchange ticks and locks its attribute's cell,
  // as the attribute is stored and shown when the window opens again.
  for (const Case& c : {Case{b, 0, GXGetSysColor(GX_COLOR_BTNSHADOW), "0", FALSE},
                        Case{a, 0, GXGetSysColor(GX_COLOR_WINDOW), "1", TRUE},
                        Case{b, 0, GXGetSysColor(GX_COLOR_BTNSHADOW), "0", FALSE},
                        Case{a, 1, GXGetSysColor(GX_COLOR_BTNSHADOW), "1", FALSE}}) {
    SCOPED_TRACE(c.entity);
    SCOPED_TRACE(static_cast<int>(c.generated));
    // The mark is set before the choice, because choosing the entity is what brings the exchange
    // cell up to date.
    model->ents[c.entity].generated = c.generated;
    EXPECT_TRUE(Choose(row, c.entity));
    CGXStyle style;
    g.ComposeStyleRowCol(row, exchangeCol, &style);
    EXPECT_EQ(style.GetInterior(), c.interior);
    EXPECT_EQ(style.GetValue(), c.value);
    EXPECT_EQ(style.GetEnabled(), c.enabled);
  }
}

TEST_F(EntityColumnTest, TheNewRowIsSetUpOnlyFromEntitiesThatExist) {
  // Without entities the empty row's entity cell is left as it is.
  Objects({});
  CDictionaryCore& none = Grid(kAttributes, &wrapper);
  // With no entity in the model the cell keeps its plain control and stays empty, and no combo is
  // set up with nothing to list.
  const ROWCOL col = none.FindColumnOfKind(40);
  CGXStyle style;
  none.ComposeStyleRowCol(none.GetRowCount(), col, &style);
  EXPECT_NE(style.GetControl(), pm::gridcells::NumberOf(pm::gridcells::kCtlEntityCombo));
  EXPECT_EQ(none.GetValueRowCol(none.GetRowCount(), col), "");
  // A remembered entity deleted since: the first entity that is left.
  CDictionaryCore& g = Attributes();
  auto* entity = dynamic_cast<CXVEntityListStrategy*>(g.GetStrategies().GetStrategy(40));
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->GetRememberedEntity(), a) << "the last row loaded was Name of A";
  // Choosing B makes it the remembered entity, the one that is about to vanish.
  EXPECT_TRUE(Choose(RowOf("Name", a), b));
  const BYTE flags = model->ents[b].eflags;
  // B is the second entity, so clearing its flags and lowering the count to 1 makes the model look
  // as if B had been deleted, leaving only A.
  model->ents[b].eflags = 0;
  model->nents = 1;
  // SetupCell works on the target cell, so the empty row is named as the target before the direct
  // call.
  g.m_nTargetRow = g.GetRowCount();
  g.m_nTargetCol = entityCol;
  entity->SetupCell();
  EXPECT_EQ(g.GetValueRowCol(g.GetRowCount(), entityCol), "A");
  // The entity is put back so that the model is complete again when the fixture tears it down.
  model->ents[b].eflags = flags;
  model->nents = 2;
}

}  // namespace
}  // namespace pm::test
