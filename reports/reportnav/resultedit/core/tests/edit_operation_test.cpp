// Edit operations declared by headings: their conflicts and checks, which
// line offers which kind, the parameter table with its segments, values
// that do not fit, the "Update" question and the operation's session.
#include "reports/reportnav/resultedit/core/edit_operation.h"

#include <gtest/gtest.h>

#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/resultedit/core/tests/edit_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::resultedit {
namespace {

// Each case gives two headings that both declare operation 1. A conflict still yields an operation
// object, so the test tells good from bad by the first message alone. In the fourth case the items
// are numbered 1 and 3, and the gap makes the message name item 2.
TEST_F(EditTest, HeadingConflictsAndChecksOfTheOperations) {
  struct Case {
    std::vector<const char*> headings;
    const char* message;  // null: builds
  } cases[] = {
      {{"^us1.1<p>Id", "^ue1.2Amount"}, nullptr},
      {{"^us1.1<p>Id", "^ie1.2Amount"}, "Conflicting operation types for edit operation 1"},
      {{"^us1.1<p>Id", "^ue1.1Amount"}, "Duplicate edit sequence number 1 for column 1"},
      {{"^us1.1<p>Id", "^ue1.3Amount"}, "Edit item 2 skipped for edit operation 1"},
      {{"^u1.1Id", "^ue1.2Amount"}, "No stored procedure specified for edit operation 1"},
      {{"^us1.1<p>Id", "^ues1.2<q>Amount"}, "Conflicting stored procedures for edit operation 1"},
  };
  for (const Case& c : cases) {
    // The messages are emptied for each case, so front() below can only be one raised by this
    // case's headings.
    Messages().clear();
    CReport* report = Orders(c.headings, {{"1", "10"}});
    const auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
    ASSERT_NE(op, nullptr) << c.headings[1];
    if (c.message == nullptr) {
      EXPECT_TRUE(Messages().empty()) << Messages().front();
      EXPECT_EQ(op->ItemCount(), 2);
      EXPECT_EQ(op->Procedure(), "p");
    } else {
      ASSERT_FALSE(Messages().empty()) << c.message;
      EXPECT_EQ(Messages().front(), c.message);
    }
  }
}

TEST_F(EditTest, InsertsOnTheNewRowLineOnlyUpdatesAndDeletesOnRealRows) {
  // (A further "^" in a heading reuses the heading's first operation.)
  CReport* report = Orders({"^us1.1<p>Id", "^ue1.2Amount", "^ies2.1<ins>Name", "^ds3.1<del>Note"},
                           {{"1", "10", "a", "b"}});
  // The id of a real row is taken from the row set, since the test needs it next to the two
  // special ids for the new-row line and for no line.
  QWORD line = 0;
  report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetFirstRow(row));
  row.GetLineId(line);
  struct Case {
    QWORD line;
    LONG column;
    WORD kind;  // 0: none offered
  } cases[] = {
      {line, 1, EDIT_UPDATE},
      {report::kNewRowLineId, 1, 0},
      {report::kNewRowLineId, 2, EDIT_INSERT},
      {line, 2, 0},
      {line, 3, EDIT_DELETE},
      {report::kNewRowLineId, 3, 0},
      {report::kNoLineId, 1, 0},
      {line, 5, 0},
  };
  // FindForCell returns null where nothing is offered, and that becomes kind 0. Column 5 lies
  // beyond the four headings, so a real row offers nothing there either.
  for (const Case& c : cases) {
    const CEditOperation* op = CEditOperation::FindForCell(report, c.line, c.column);
    EXPECT_EQ(op != nullptr ? op->Kind() : 0, c.kind) << c.column;
  }
  EXPECT_TRUE(report->HasInsertOperation());
}

// The cuts fall at 247 and 497. A cut after 250 characters would land inside the blanks at 247 to
// 252, so the first piece stops at 247. The second takes 250 characters, 6 blanks and 244 b's, and
// the last takes the remaining 103.
TEST_F(EditTest, ALongSegmentTextGoesInThreeCallsWithBlanksAtACutMovedOn) {
  CReport* report = Orders({"^us1.1<p>Id", "Amount", "^ue1.3<segment>Note"}, {{"1", "10", "x"}});
  auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
  ASSERT_NE(op, nullptr);
  // The headings number their items 1 and 3. This item belongs to no column and fills place 2, so
  // the parameter table has three rows without a gap.
  CEditItem* sequence = op->AddItem(2, -1);
  sequence->SetConstant("0", 1);
  sequence->SetFlags(ITEM_CONSTANT | ITEM_SOURCE);
  sequence->SetSourceName("sequence");
  // 600 characters: a blank run straddles the first cut.
  std::string text(247, 'a');
  text += "      ";  // 247..252
  text += std::string(600 - text.size(), 'b');
  ASSERT_EQ(text.size(), 600u);
  edited_[op->FindItemByColumn(2)] = text;
  StartOnRow(op, report, 0, 2);
  ASSERT_TRUE(op->CanApply());
  EXPECT_NE(op->Apply(), 0);
  ASSERT_EQ(calls_.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < calls_.size(); ++i) {
    EXPECT_EQ(calls_[i].procedure, "p");
    ASSERT_EQ(calls_[i].rows.size(), 3u);
    // The constant starts at 0 and goes up by one with each call, so the calls carry 0, 1 and 2
    // and the pieces can be put back in order.
    EXPECT_EQ(calls_[i].rows[1].number, static_cast<LONG>(i)) << "sequence";
    EXPECT_EQ(calls_[i].rows[0].number, 1) << "the row's id";
    joined += calls_[i].rows[2].text;
  }
  EXPECT_EQ(calls_[0].rows[2].text, std::string(247, 'a')) << "the blanks go to the next piece";
  EXPECT_EQ(calls_[1].rows[2].text.size(), 250u);
  EXPECT_EQ(calls_[1].rows[2].text.substr(0, 6), "      ");
  EXPECT_EQ(calls_[2].rows[2].text.size(), 103u);
  EXPECT_EQ(joined, text);
  // Only the edited text is flagged as changed. The id is sent along to identify the row and keeps
  // 0.
  EXPECT_EQ(calls_[0].rows[2].changed, 1);
  EXPECT_EQ(calls_[0].rows[0].changed, 0);
}

TEST_F(EditTest, AValueThatDoesNotFitItsColumnShowsNotAValidValueAndCallsNothing) {
  CReport* report = Orders({"^us1.1<p>Id", "^ue1.2Amount"}, {{"1", "10"}});
  auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
  edited_[op->FindItemByColumn(1)] = "ten";
  StartOnRow(op, report, 0, 1);
  // The commit fails as a whole: one message that names the typed text and the column's heading,
  // and no procedure call.
  EXPECT_FALSE(frame::GridEdit().commit(op));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "'ten' is not a valid value for Amount");
  EXPECT_TRUE(calls_.empty());
  // Unchanged: nothing to apply, nothing called.
  edited_.clear();
  // The operation is still on its row, but with no edited text left CanApply refuses and Apply
  // returns 0 without a message or a call.
  EXPECT_FALSE(op->CanApply());
  EXPECT_EQ(op->Apply(), 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(EditTest, AServedReportIsAppliedWithoutTheQuestion) {
  Browser().flags = 0;  // not unattended: the question would come
  int asked = 0;
  // Stands in for the question and answers it with yes: it counts the call and then executes the
  // operation, so the edit completes as it would after a confirmation.
  struct CountedQuestion final : EditedTexts {
    CountedQuestion(const std::map<const CEditItem*, std::string>& texts, int& count)
        : EditedTexts(texts), asked(count) {}
    int confirm(CEditOperation* op) override {
      ++asked;
      return op->ExecuteCall();
    }
    // A reference to the test's counter, so the loop can reset it for each round while the host
    // stays installed.
    int& asked;
  } host(edited_, asked);
  SetEditorHost(&host);
  for (bool served : {false, true}) {
    asked = 0;
    calls_.clear();
    CReport* report = Orders({"^us1.1<p>Id", "^ue1.2Amount"}, {{"1", "10"}});
    // The address of the loop variable serves only as a non-null owner. It is taken back at the
    // end of the round, before the variable goes out of scope.
    def_->SetOwnerServer(served ? &served : nullptr);
    auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
    edited_[op->FindItemByColumn(1)] = "11";
    StartOnRow(op, report, 0, 1);
    op->Apply();
    EXPECT_EQ(asked, served ? 0 : 1) << served;
    def_->SetOwnerServer(nullptr);
    op->EndEdit();
  }
  // The host above is a local of this test, so the fixture's editors have to be back in place
  // before it is destroyed.
  SetEditorHost(&editors_);
}

TEST_F(EditTest, AnOperationsOwnSessionEndsWithTheEditOneThatExistedStays) {
  // The lambdas below capture nothing, so what they read and record has to be static. Statics keep
  // their values between runs, hence the clear before use.
  static std::vector<LONG> ended;
  static LONG existing = 0;
  ended.clear();
  FlatRepositoryCalls repo = Repository();
  repo.sessionId = [](LONG_PTR) { return existing; };
  repo.sessionStart = [](LONG_PTR) { return LONG{77}; };
  repo.sessionEnd = [](LONG_PTR, LONG id) {
    ended.push_back(id);
    return 1;
  };
  SetFlatRepositoryCalls(repo);
  // With 0 no session exists: 77 is started, sent, owned by the operation and ended by EndEdit.
  // With 5 the existing session is sent and not owned, and the list of ended sessions stays empty.
  for (LONG had : {LONG{0}, LONG{5}}) {
    existing = had;
    ended.clear();
    CReport* report = Orders({"^us1.1<p>^u1.3<session>Id", "^ue1.2Amount"}, {{"1", "10"}});
    auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
    edited_[op->FindItemByColumn(1)] = "12";
    StartOnRow(op, report, 0, 1);
    ASSERT_NE(op->Apply(), 0);
    // The session is item 3, so its id is in row 2 of the parameter table, after the row's id and
    // the amount.
    EXPECT_EQ(calls_.back().rows[2].number, had != 0 ? had : 77) << "the session's id is sent";
    EXPECT_EQ(op->OwnsSession(), had == 0);
    op->EndEdit();
    EXPECT_EQ(ended, had == 0 ? std::vector<LONG>{77} : std::vector<LONG>{});
  }
}

TEST_F(EditTest, TitleTemplateShowsTheRowsCellText) {
  CReport* report =
      Orders({"^ust1.1<p><@2 of @9>Id", "Amount", "Name", "D", "E"}, {{"1", "10", "Ann", "", ""}});
  auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
  StartOnRow(op, report, 0, 0);
  // @2 is column 2 counted from 0, which holds "Ann". @9 points past the five columns and expands
  // to nothing, so the title keeps the blank after "of".
  EXPECT_EQ(op->ExpandTitle(), "Ann of ");
}

}  // namespace
}  // namespace pm::reportnav::resultedit
