// The cell rules of the data usage check tree.
#include "modelstudio/diagramkinds/core/ck_tree_states.h"

#include <gtest/gtest.h>

#include <vector>

namespace pm::diagramkinds {
namespace {

// Judging by the rows and tests below, a cell is 0 not set, 1 set alone, 2 set with some
// attributes set, 3 set with all of them, 4 not set but all attributes set, 5 not set but some
// set, and 6 not available. Columns 1 to 4 are C, R, U and D. Here set of total attributes are
// set, entity is the state before and expected the state after.
struct FollowCase {
  int column, entity, set, total, expected;
};

// Recomputes an entity cell after its attributes changed. In C and D the entity's own mark
// survives, so an unset C with one of two attributes set becomes 5. R and U have no such split, so
// an unset R with the same attributes becomes 2.
TEST(CkTreeStates, EntityCellFollowsItsAttributes) {
  for (const FollowCase& c :
       {// some set: R and U show 2; C/I and D/N keep the entity's own mark
        // The old state matters just for whether the entity itself was marked: C goes from 3 down
        // to 2 when one of its two attributes is cleared, while D goes from 4 to 5 because its own
        // mark was off.
        FollowCase{2, 0, 1, 2, 2}, FollowCase{3, 1, 1, 2, 2}, FollowCase{1, 1, 1, 2, 2},
        FollowCase{1, 3, 1, 2, 2}, FollowCase{1, 0, 1, 2, 5}, FollowCase{4, 4, 1, 2, 5},
        // none set
        FollowCase{2, 2, 0, 2, 1}, FollowCase{2, 3, 0, 2, 1}, FollowCase{1, 4, 0, 2, 0},
        FollowCase{1, 5, 0, 2, 0}, FollowCase{2, 0, 0, 2, 0}, FollowCase{2, 1, 0, 2, 1},
        // all set
        FollowCase{2, 0, 2, 2, 3}, FollowCase{3, 2, 2, 2, 3}, FollowCase{1, 1, 2, 2, 3},
        FollowCase{1, 2, 2, 2, 3}, FollowCase{1, 0, 2, 2, 4}, FollowCase{4, 5, 2, 2, 4},
        // not available stays
        FollowCase{2, 6, 1, 2, 6}, FollowCase{1, 6, 2, 2, 6}}) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " entity " << c.entity << " set "
                                    << c.set << "/" << c.total);
    EXPECT_EQ(EntityStateAfterAttributes(c.column, c.entity, c.set, c.total), c.expected);
  }
}

// Follows one R cell through its click cycle, feeding each returned state into the next click. The
// attributes answer tells the caller what to do with the rows below: -1 leaves them, 1 sets them,
// 0 clears them.
TEST(CkTreeStates, ReadClickedThreeTimesGoesOneThreeZero) {
  int state = 0;
  std::vector<int> seen, attributes;
  for (int i = 0; i < 3; ++i) {
    const EntityClick click = ClickEntityCell(2, state);
    state = click.state;
    seen.push_back(state);
    attributes.push_back(click.attributes);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(attributes, (std::vector<int>{-1, 1, 0})) << "entity alone, then all, then none";
  EXPECT_EQ(ClickEntityCell(3, 2).state, 3) << "some set: all become set";
  // State 5 is not one of U's own states, yet a click on it still gives a definite answer, which
  // is to clear the attributes.
  EXPECT_EQ(ClickEntityCell(3, 5).attributes, 0);
}

TEST(CkTreeStates, CreateAndDeleteToggleOnlyTheEntitysOwnMark) {
  // Indexed by the state before the click. The pairs 0 and 1, 2 and 5, 3 and 4 differ in the
  // entity's mark and agree on the attributes, so a second click undoes the first: 2 goes to 5 and
  // back to 2.
  const int to[6] = {1, 0, 5, 4, 3, 2};
  for (int column : {1, 4}) {
    for (int state = 0; state < 6; ++state) {
      SCOPED_TRACE(testing::Message() << "column " << column << " state " << state);
      const EntityClick click = ClickEntityCell(column, state);
      EXPECT_EQ(click.state, to[state]);
      EXPECT_EQ(click.attributes, -1) << "the attributes are untouched";
    }
  }
  // A cell that is not available must not become editable through a click.
  EXPECT_EQ(ClickEntityCell(2, kCellNotAvailable).state, kCellNotAvailable);
  EXPECT_EQ(ClickEntityCell(0, 1).state, 1) << "the tree column has no cell";
  EXPECT_EQ(ClickAttributeCell(0), 1);
  EXPECT_EQ(ClickAttributeCell(1), 0);
  EXPECT_EQ(ClickAttributeCell(kCellNotAvailable), kCellNotAvailable);
}

TEST(CkTreeStates, RecordBitsCountSetStatesOnly) {
  const int entity[4] = {2, 3, 4, 5};  // C set+some, R set+all, U not set+all, D not set+some
  // The columns carry the bits 1, 2, 4 and 8. States 4 and 5 describe marks on the attributes, not
  // on the entity, so U and D add nothing and the result is 3.
  EXPECT_EQ(CrudBitsOf(entity), 1 | 2);
  const int attribute[4] = {1, 0, 6, 1};
  // The first and last cells give 1 + 8 = 9. State 6 in the third cell counts as not set.
  EXPECT_EQ(IrunBitsOf(attribute), 1 | 8);
  // 255 has every bit on but means that no record exists, so it has to be caught before the single
  // bits are tested.
  EXPECT_EQ(StateFromBits(255, 2), 0) << "no record";
  // 2 | 8 is 10: column 2 tests bit 2 and finds it, column 3 tests bit 4 and does not.
  EXPECT_EQ(StateFromBits(2 | 8, 2), 1);
  EXPECT_EQ(StateFromBits(2 | 8, 3), 0);
}

TEST(CkTreeStates, RestrictionsLimitTheColumnsByArrowRole) {
  struct Case {
    char role;
    // Indexed by column - 1, because column 0 is the tree column.
    bool columns[4];
  };
  for (const Case& c :
       {Case{'C', {false, true, false, false}}, Case{'I', {false, true, true, false}},
        Case{'O', {true, false, true, true}}, Case{'M', {false, false, false, false}},
        Case{'?', {true, true, true, true}}}) {
    SCOPED_TRACE(c.role);
    for (int column = 1; column <= 4; ++column) {
      EXPECT_EQ(ColumnAvailable(c.role, column, true), c.columns[column - 1]) << column;
      // With the last argument false the role no longer matters and the four columns are open.
      EXPECT_TRUE(ColumnAvailable(c.role, column, false));
    }
  }
}

TEST(CkTreeStates, EveryPictureReadsBackAsItsState) {
  for (int column = 1; column <= 4; ++column) {
    for (int state = 0; state <= kCellNotAvailable; ++state) {
      for (bool entity : {true, false}) {
        SCOPED_TRACE(testing::Message() << column << " " << state << " " << entity);
        // R and U have no states 4 and 5: their picture is the not available one.
        const bool none = (column == 2 || column == 3) && (state == 4 || state == 5);
        // The picture is how a state is read back, so a changed picture id must keep the two
        // functions inverse. For R and U the states 4 and 5 come back as 6.
        EXPECT_EQ(StateOfPictureId(column, CellPictureId(column, state, entity)),
                  none ? kCellNotAvailable : state);
      }
    }
    EXPECT_EQ(StateOfPictureId(column, 0), kCellNotAvailable) << "no picture";
    EXPECT_EQ(StateOfPictureId(column, 23038), kCellNotAvailable) << "another picture";
  }
  EXPECT_EQ(CellPictureId(1, 1, true), 23024);
  EXPECT_EQ(CellPictureId(1, 1, false), 23025);
  EXPECT_EQ(CellPictureId(4, 1, true), 23028);
  for (char role : {'I', 'C', 'O', 'M'})
    EXPECT_EQ(RoleOfArrowPicture(ArrowRolePictureId(role)), role);
  // The undecided role has to survive the round trip as well, not turn into one of the four real
  // ones.
  EXPECT_EQ(RoleOfArrowPicture(ArrowRolePictureId('?')), '?');
}

TEST(CkTreeStates, ArrowRolesFollowTheSideOfTheBox) {
  // Left, top, right, bottom. The cases put a segment's end exactly on one of these values, or
  // strictly between them to get '?'.
  const int box[4] = {100, 200, 300, 260};
  // The arguments are the DFD flag, whether the arrow leaves the box, the segment's y, the x of
  // its end, the box, and whether mechanisms are left out. The answer 0 means the arrow is not
  // listed, while '?' means it is listed with an undecided role.
  EXPECT_EQ(HorizontalSegmentRole(false, true, 230, 50, box, true), 'O');
  EXPECT_EQ(HorizontalSegmentRole(false, false, 230, 100, box, true), 'I');
  EXPECT_EQ(HorizontalSegmentRole(false, false, 200, 150, box, true), 'C');
  EXPECT_EQ(HorizontalSegmentRole(false, false, 260, 150, box, false), 'M');
  EXPECT_EQ(HorizontalSegmentRole(false, false, 260, 150, box, true), 0) << "mechanisms unlisted";
  EXPECT_EQ(HorizontalSegmentRole(false, false, 230, 150, box, true), '?');
  EXPECT_EQ(HorizontalSegmentRole(true, false, 260, 150, box, true), 'I') << "DFD";
  // Here x comes first and then the two y values. An arriving arrow touches the box with its
  // second y, here 200, the top; a leaving one, as in the case at x 300, touches it with its
  // first. The last flag marks a call arrow.
  EXPECT_EQ(VerticalSegmentRole(false, false, 150, 0, 200, box, true, false), 'C');
  EXPECT_EQ(VerticalSegmentRole(false, false, 150, 400, 260, box, false, false), 'M');
  EXPECT_EQ(VerticalSegmentRole(false, false, 150, 400, 260, box, true, false), 0);
  EXPECT_EQ(VerticalSegmentRole(false, false, 100, 0, 230, box, true, false), 'I');
  EXPECT_EQ(VerticalSegmentRole(false, true, 300, 230, 400, box, true, false), 'O');
  EXPECT_EQ(VerticalSegmentRole(false, true, 150, 260, 400, box, false, true), 0) << "call arrow";
  // In a DFD the side does not matter: the same leaving arrow from the bottom edge is an output
  // here and undecided in the next case.
  EXPECT_EQ(VerticalSegmentRole(true, true, 150, 260, 400, box, false, false), 'O');
  EXPECT_EQ(VerticalSegmentRole(false, true, 150, 260, 400, box, false, false), '?');
}

}  // namespace
}  // namespace pm::diagramkinds
