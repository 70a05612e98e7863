// The form rules of the diagram object and arrow dictionary editors without
// windows: which field changes reach the record, which leave it alone, and
// that every change of the record marks the model changed.
#include <gtest/gtest.h>

#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/arrow_dictionary.h"
#include "modelstudio/dictionaries/core/object_dictionary.h"
#include "modelstudio/dictionaries/core/tests/editor_fixture.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::dictionaries;

// Loads a record into a form, edits the form as a dialog would, stores it, and then looks at the
// record. A form holds its own values, so nothing reaches the record until the save or store call.
// Tests that ask whether the model changed set its flags to 0 right before saving, so the answer
// reflects the save alone and not the creation of the record.
class DictionaryFormsTest : public pm::test::DictionaryEditorTest {
 protected:
  bool Changed() const { return (m_->mflags & kModelChanged) != 0; }
};

TEST_F(DictionaryFormsTest, ObjectSaveMarksTheModelForStatusNameAndNumberAlike) {
  struct Case {
    const char* name;
    // A lambda that captures nothing converts to a plain function pointer, so each case can carry
    // its own edit in the table.
    void (*edit)(ObjectForm*);
    bool changes;
  };
  const Case cases[] = {
      {"untouched", [](ObjectForm*) {}, false},
      {"status chosen", [](ObjectForm* f) { f->statusCode = 2; }, true},
      {"renamed", [](ObjectForm* f) { f->text[kObjName] = "Renamed"; }, true},
      {"number", [](ObjectForm* f) { f->refnum = 9; }, true},
      {"same name in other case", [](ObjectForm* f) { f->text[kObjName] = "STORE"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int s = Rec(m_, "Store", 4, 4, -1, 3);
    ObjectForm form = LoadObjectForm(m_, s);
    c.edit(&form);
    m_->mflags = 0;
    const ObjectSaveResult r = SaveObjectForm(m_, s, form, 4, ObjectSave::kUpdate);
    EXPECT_EQ(r.wrote, c.changes);
    EXPECT_EQ(Changed(), c.changes);
    // Each pass makes its own "Store"; removing it keeps the next pass from meeting a second
    // object of that name.
    DeleteActivity(m_, s);
  }
}

TEST_F(DictionaryFormsTest, ObjectSaveWithoutACurrentObjectWritesNothing) {
  ObjectForm form;
  form.text[kObjDefinition] = "nowhere";
  // The field is filled and flagged as modified, so the index of -1 is the only thing that keeps
  // it from being written.
  form.modified[kObjDefinition] = true;
  m_->mflags = 0;
  EXPECT_FALSE(SaveObjectForm(m_, -1, form, 0, ObjectSave::kClose).wrote);
  EXPECT_FALSE(Changed());
}

TEST_F(DictionaryFormsTest, ObjectStatusFollowsTheChosenCodeAndOtherText) {
  struct Case {
    const char* name;
    const char* own;
    int code;
    const char* other;
    ObjectSave command;
    const char* expected;  // null: none of its own
  };
  const Case cases[] = {
      {"untouched without own status", nullptr, -1, "", ObjectSave::kUpdate, nullptr},
      {"Other again rewrites the text", "Mine", 5, "Yours", ObjectSave::kUpdate, "Yours"},
      {"a fixed status", "Mine", 3, "", ObjectSave::kUpdate, "RECOMMENDED"},
      {"Add writes the shown status", nullptr, -1, "", ObjectSave::kAdd, "DRAFT"},
  };
  // An object without a status of its own shows that of the model. Update leaves such an object at
  // null, while Add writes the shown text, here DRAFT, into the record.
  m_->status = status_.GetDraft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int a = Rec(m_, "Act", 0, 0);
    m_->acts[a].status = c.own ? pm::procdata::DupText(c.own) : nullptr;
    ObjectForm form = LoadObjectForm(m_, a);
    // A code of -1 in the table means that the user chose nothing, so the code found by loading
    // stays in the form.
    if (c.code >= 0) form.statusCode = c.code;
    // This text counts only with the code for Other: code 5 stores "Yours", while code 3 stores
    // RECOMMENDED although the text is empty.
    form.text[kObjOtherStatus] = c.other;
    SaveObjectForm(m_, a, form, 0, c.command);
    if (c.expected)
      EXPECT_STREQ(m_->acts[a].status, c.expected);
    else
      EXPECT_EQ(m_->acts[a].status, nullptr);
    DeleteActivity(m_, a);
  }
}

TEST_F(DictionaryFormsTest, ArrowStoreKeepsTheNameOfAnotherArrowAndNoAuthorEqualToTheModels) {
  const int a = Icom(m_, "Orders");
  Icom(m_, "Parts");
  ArrowForm form = LoadArrowForm(m_, a, ArrowForm{});
  // The arrow has no author, so the form shows the model's. Storing must not copy that into the
  // record, which is why the author is still null below.
  EXPECT_EQ(form.text[kArrAuthor], "Model Author");
  // "parts" clashes with the arrow "Parts" despite the case, so the store leaves the old name in
  // place.
  form.text[kArrName] = "parts";
  EXPECT_FALSE(StoreArrowForm(m_, a, form, false));
  EXPECT_STREQ(m_->icoms[a].name, "Orders");
  EXPECT_EQ(m_->icoms[a].author, nullptr);
  // The arrow's own name in another case is no clash, and it is written. The object save differs:
  // there "STORE" over "Store" counts as no change.
  form.text[kArrName] = "ORDERS";
  EXPECT_TRUE(StoreArrowForm(m_, a, form, false));
  EXPECT_STREQ(m_->icoms[a].name, "ORDERS");
}

TEST_F(DictionaryFormsTest, AFreshArrowFormAddsNoStatusAndClearedOtherLosesItsText) {
  const int fresh = Icom(m_, "Fresh");
  // The form was never loaded from the arrow, so its status fields hold only their starting
  // values, and none of these may reach the record.
  EXPECT_FALSE(StoreArrowForm(m_, fresh, ArrowForm{}, true));
  EXPECT_EQ(m_->icoms[fresh].status, nullptr);

  const int other = Icom(m_, "Other");
  m_->icoms[other].status = pm::procdata::DupText("Custom");
  ArrowForm form = LoadArrowForm(m_, other, ArrowForm{});
  // "Custom" is none of the fixed statuses, so loading answers 5, the code for a text of the
  // user's own.
  EXPECT_EQ(form.statusCode, 5);
  form.statusCode = 0;  // Clear
  StoreArrowForm(m_, other, form, false);
  EXPECT_EQ(m_->icoms[other].status, nullptr);
}

}  // namespace
