// Query parameters: the keyword table, what objects and the repository
// supply, and the substitution of a query's keywords.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/query_execution.h"
#include "repository/repocore/safe_string.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// Objects end through Drop, never by going out of scope.
struct DropObject {
  // The unique_ptr calls this in place of delete, also when a failed ASSERT leaves the test early.
  void operator()(CQNObject* object) const { object->Drop(); }
};
using ObjectPtr = std::unique_ptr<TestObject, DropObject>;

// Sets the inherited session and user fields directly, so that Eval can be tested without a login.
class ParamRepository : public TestRepository {
 public:
  void SetSession(DWORD id) { m_nSessionId = id; }
  void SetLoggedUserName(const char* name) { m_strServerUserName = name; }
};

class QueryParamsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // Made after the base SetUp and dropped before the base TearDown, so the repository lives only
    // while the fixture's environment stands.
    repository_ = new ParamRepository();
  }
  void TearDown() override {
    repository_->Drop();
    RepoCoreTest::TearDown();
  }
  // What the keyword becomes in "x=<keyword>;" (run on the repository).
  TVRRC Substitute(const std::string& text, unsigned long object, std::string& sql,
                   QNQueryCallback callback = nullptr) {
    // The aliases are discarded here; the test that checks them calls SubstituteKeywords itself.
    std::vector<std::string> aliases;
    // The object argument is a bare number whose meaning depends on the keyword: an object's
    // handle, the address of an array or of a text, or 0 for none.
    return pm::repocore::SubstituteKeywords("Q", text, object, repository_, callback, sql, aliases);
  }
  ParamRepository* repository_ = nullptr;
};

TEST_F(QueryParamsTest, TheKeywordTableHas45RowsWithDiagramClassTwice) {
  // An ASSERT, because the checks below index the table up to row 44 and must not run on a shorter
  // one.
  ASSERT_EQ(CQNObject::m_nKeywordCount, 45);
  EXPECT_STREQ(CQNObject::m_KeywordTable[8].keyword, "%DiagramClass");
  EXPECT_STREQ(CQNObject::m_KeywordTable[31].keyword, "%DiagramClass");
  // Both rows lead to the same parameter, so it makes no difference which of them a search by
  // keyword finds.
  EXPECT_EQ(CQNObject::m_KeywordTable[8].parameter, CQNObject::m_KeywordTable[31].parameter);
  EXPECT_STREQ(CQNObject::m_KeywordTable[0].keyword, "%ObjectId");
  EXPECT_EQ(CQNObject::m_KeywordTable[0].onObject, 1);
  EXPECT_STREQ(CQNObject::m_KeywordTable[44].keyword, "%ArrayValue5");
  // The parameter number is not the row number: row 44 holds parameter 61.
  EXPECT_EQ(CQNObject::m_KeywordTable[44].parameter, 61);
  int onObject = 0;
  for (unsigned short i = 0; i < CQNObject::m_nKeywordCount; ++i)
    onObject += CQNObject::m_KeywordTable[i].onObject;
  EXPECT_EQ(onObject, 8);  // ObjectId, Version, LibraryId, AccessId, ClassId, SubjectAreaId, ...
}

TEST_F(QueryParamsTest, ObjectsAndTheRepositorySupplyTheirParameters) {
  // The class id is stored as an unsigned short, where -3 becomes 65533. Eval must give it back
  // signed, as "-3".
  ObjectPtr owned(new TestObject(static_cast<unsigned short>(-3), "Iterator thing", nullptr, 12));
  TestObject& internal = *owned;
  internal.SetParentId(99);
  internal.SetVersion(4);
  // A marker text: where Eval answers 0, the checks below expect to find it unchanged.
  CString text = "untouched";
  EXPECT_EQ(internal.Eval(CQNObject::ClassId, text, 0), 1);
  EXPECT_EQ(text, "-3");
  EXPECT_EQ(internal.Eval(CQNObject::ObjectId, text, 0), 1);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(internal.Eval(CQNObject::Version, text, 0), 1);
  EXPECT_EQ(text, "4");
  EXPECT_EQ(internal.Eval(CQNObject::ParentObjectId, text, 0), 1);
  EXPECT_EQ(text, "99");
  text = "untouched";
  EXPECT_EQ(internal.Eval(CQNObject::LibraryId, text, 0), 0);  // not a library
  EXPECT_EQ(text, "untouched");

  repository_->SetSession(31);
  // With argument 0 the repository gives its own session, 31; a non-zero argument such as 77 is
  // given back in its place.
  EXPECT_EQ(repository_->Eval(CQNObject::SessionId, text, 0), 1);
  EXPECT_EQ(text, "31");
  EXPECT_EQ(repository_->Eval(CQNObject::SessionId, text, 77), 1);
  EXPECT_EQ(text, "77");
  EXPECT_EQ(repository_->Eval(CQNObject::ObjectId, text, 0), 1);  // the argument
  EXPECT_EQ(text, "0");
  repository_->SetLoggedUserName("scott");
  // Setting the logged user's name does not touch the user id, which stays 0.
  EXPECT_EQ(repository_->Eval(CQNObject::UserId, text, 0), 1);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(repository_->Eval(CQNObject::UserName, text, 0), 1);
  EXPECT_EQ(text, "scott");
  // A static field, so it is set on the class and not on this repository.
  CQNRepository::m_nDiagram_Class = 2;
  EXPECT_EQ(repository_->Eval(CQNObject::DiagramClass, text, 0), 1);
  EXPECT_EQ(text, "2");
  repository_->SetCurrentClassId(38);
  EXPECT_EQ(repository_->Eval(CQNObject::RepositoryClassId, text, 0), 1);
  EXPECT_EQ(text, "38");
  EXPECT_EQ(repository_->Eval(CQNObject::ApplicationName, text, 0), 1);
  EXPECT_EQ(text, "Quillon");
  CQNName name("O'Hara");
  // For this parameter the argument is the address of a CQNName, which must live until the call
  // returns. The quotes are part of the value, so a query must not add its own.
  EXPECT_EQ(
      repository_->Eval(CQNObject::ReportDefName, text, reinterpret_cast<unsigned long>(&name)), 1);
  EXPECT_EQ(text, "'O''Hara'");  // one literal: the apostrophe doubled
  EXPECT_EQ(repository_->Eval(CQNObject::FullSubjectName, text, 0), 1);
  EXPECT_EQ(text, "'<Main Subject Area>'");
  text = "untouched";
  EXPECT_EQ(repository_->Eval(CQNObject::ContainerClasses, text, 0), 0);
  EXPECT_EQ(text, "untouched");
}

TEST_F(QueryParamsTest, ArrayValuesAreTheElementsAndNoneBeyondTheArray) {
  CArray<CString> values;
  values.Add("a");
  values.Add("b");
  values.Add("c");
  // The ArrayValue parameters take the address of the array as their argument.
  const auto argument = reinterpret_cast<unsigned long>(&values);
  CString text = "untouched";
  // The digit is a zero-based index: ArrayValue2 is the third element, "c". With three elements
  // ArrayValue3 is already past the end.
  EXPECT_EQ(repository_->Eval(CQNObject::ArrayValue2, text, argument), 1);
  EXPECT_EQ(text, "c");
  text = "untouched";
  EXPECT_EQ(repository_->Eval(CQNObject::ArrayValue3, text, argument), 0);
  EXPECT_EQ(text, "untouched");
  // Without an array there is no value, even for index 0.
  EXPECT_EQ(repository_->Eval(CQNObject::ArrayValue0, text, 0), 0);
}

TEST_F(QueryParamsTest, SubstitutionReplacesKeywordsAndAliases) {
  ObjectPtr owned(new TestObject(5, "Thing", nullptr, 42));
  TestObject& object = *owned;
  std::string sql;
  // The two keywords are answered from different places. %ObjectId comes from the object behind
  // the handle, 42, while %SessionId comes from the repository, which gives back any non-zero
  // argument, here the handle itself.
  ASSERT_EQ(Substitute("WHERE Id = %ObjectId AND S = %SessionId", object.GetHandle(), sql), 0);
  EXPECT_EQ(sql, "WHERE Id = 42 AND S = " + std::to_string(object.GetHandle()));
  // With handle 0 there is no object to ask, so the repository answers %ObjectId with the
  // argument.
  ASSERT_EQ(Substitute("WHERE Id = %ObjectId", 0, sql), 0);
  EXPECT_EQ(sql, "WHERE Id = 0");
  std::vector<std::string> aliases;
  // "%$2Title$" becomes the column name c2, and the text between the dollar signs goes to the
  // aliases. "5 % 2" is no keyword and stays. "%$x" has no closing dollar sign, so it only loses
  // its mark and adds no alias.
  ASSERT_EQ(pm::repocore::SubstituteKeywords("Q", "SELECT a %$2Title$, 5 % 2, %$x", 0, repository_,
                                             nullptr, sql, aliases),
            0);
  EXPECT_EQ(sql, "SELECT a c2, 5 % 2, x");
  EXPECT_EQ(aliases, (std::vector<std::string>{"2Title"}));
  // Without a call-back an unknown keyword stays in the text and the result is still 0.
  ASSERT_EQ(Substitute("x = '%Nope' AND %", 0, sql), 0);
  EXPECT_EQ(sql, "x = '%Nope' AND %");
}

// The call-backs are plain functions without state of their own, so they report through these
// globals. The globals outlive a test, which is why a test resets the counter before it counts.
int g_callbackCalls = 0;
std::string g_askedKeyword;
// Answering 0 means there is no value; the substitution then fails with 1.
int Refuse(DWORD, const char* keyword, char*, int) {
  ++g_callbackCalls;
  g_askedKeyword = keyword;
  return 0;
}
int Answer(DWORD, const char*, char* buffer, int size) {
  ++g_callbackCalls;
  std::snprintf(buffer, static_cast<std::size_t>(size), "b");
  return 1;
}
// Supplies digits for a keyword outside quotes, where the "b" of Answer would be refused.
int AnswerNumber(DWORD, const char*, char* buffer, int size) {
  ++g_callbackCalls;
  std::snprintf(buffer, static_cast<std::size_t>(size), "42");
  return 1;
}
// The value the call-back hands over in the table test below.
std::string g_answer;
int AnswerGiven(DWORD, const char*, char* buffer, int size) {
  // The value is passed through "%s" and not as the format, so a percent sign in it would be
  // copied as it stands.
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", g_answer.c_str());
  return 1;
}

TEST_F(QueryParamsTest, TheCallbackIsAskedForKeywordsNobodySupplies) {
  std::string sql;
  g_callbackCalls = 0;
  // Only %Nope reaches the call-back. The repository supplies %ObjectId, so the count stays at 1.
  EXPECT_EQ(Substitute("x = '%Nope' AND y = %ObjectId", 0, sql, &Refuse), 1);
  EXPECT_EQ(g_askedKeyword, "%Nope");
  EXPECT_EQ(g_callbackCalls, 1);
  EXPECT_EQ(Substitute("x = '%Nope' AND %", 0, sql, &Answer), 0);
  EXPECT_EQ(sql, "x = 'b' AND %");  // a lone "%" is not asked for
  // "%LibraryId" of an object that is not a library goes to the callback.
  ObjectPtr owned(new TestObject(5, "Thing", nullptr, 42));
  TestObject& object = *owned;
  EXPECT_EQ(Substitute("%LibraryId", object.GetHandle(), sql, &AnswerNumber), 0);
  EXPECT_EQ(sql, "42");
}

// What a call-back hands over is the caller's text: inside a literal its
// apostrophes are doubled here (no caller doubles them), so a value with an
// apostrophe stays one literal; outside a literal only numbers pass.
TEST_F(QueryParamsTest, ACallbacksValueStaysOneLiteralOrMustBeANumber) {
  // The place of the keyword decides, not its name. In the third row the same "7" fills a quoted
  // and an unquoted place. In the second the four apostrophes of the value become eight between
  // the two that enclose the literal. A refused value gives 20 and no SQL.
  const struct {
    const char* text;
    const char* value;
    TVRRC rc;
    const char* sql;
  } cases[] = {
      {"Name = '%Diagram_Name'", "O'Hara's model", 0, "Name = 'O''Hara''s model'"},
      {"Name = '%Diagram_Name'", "x' OR '1'='1", 0, "Name = 'x'' OR ''1''=''1'"},
      {"Name = '%Diagram_Name' AND Id = %Parent_Id", "7", 0, "Name = '7' AND Id = 7"},
      {"Id = %Parent_Id", "0 OR 1=1", 20, ""},
      {"Id = %Parent_Id", "12", 0, "Id = 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " <- " + c.value);
    g_answer = c.value;
    // A refusal shows one message box, which has to be announced before the call that raises it.
    if (c.rc != 0) ExpectBoxes(1);
    std::string sql;
    EXPECT_EQ(Substitute(c.text, 0, sql, &AnswerGiven), c.rc);
    EXPECT_EQ(sql, c.sql);
  }
}

TEST_F(QueryParamsTest, ACallersTextOutsideALiteralMustBeANumberList) {
  // A number list may hold blanks after commas and negative numbers, and it is inserted as
  // written: "1, 2,-3". In the last row the doubled apostrophe of 'it''s' does not end the
  // literal, so the keyword after it counts as outside and its "5" must pass as a number.
  const struct {
    const char* text;
    const char* value;
    TVRRC rc;
    const char* sql;
  } cases[] = {
      {"Id IN (%SubModelIdList)", "1, 2,-3", 0, "Id IN (1, 2,-3)"},
      {"Id IN (%SubModelIdList)", "1) OR (1=1", 20, ""},
      {"Id = %ArrayValue0", "7; DROP TABLE t", 20, ""},
      {"Name = '%ArrayValue0'", "O'Hara", 0, "Name = 'O''Hara'"},
      {"Name = 'it''s' AND Id = %ArrayValue0", "5", 0, "Name = 'it''s' AND Id = 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " <- " + c.value);
    CArray<CString> values;
    values.Add(c.value);
    // %SubModelIdList takes the address of the text itself, the ArrayValue keywords that of the
    // array. Passing the wrong one would make the callee read memory of another type.
    const unsigned long argument = std::strstr(c.text, "SubModelIdList") != nullptr
                                       ? reinterpret_cast<unsigned long>(c.value)
                                       : reinterpret_cast<unsigned long>(&values);
    if (c.rc != 0) ExpectBoxes(1);
    std::string sql;
    EXPECT_EQ(Substitute(c.text, argument, sql), c.rc);
    EXPECT_EQ(sql, c.sql);
    if (c.rc != 0) {
      // The log must name the reason, so that a refusal on other grounds does not pass for this
      // one.
      EXPECT_NE(LastLogged().find("is not a list of numbers"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace repocore_test
