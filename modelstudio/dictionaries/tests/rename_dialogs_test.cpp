// The two rename resolution dialogs as a user meets them offscreen: rows
// chosen in the lists, "Is A Rename Of:" clicked, rows leaving the lists,
// and the dialog ending by itself when nothing is left to pair.
#include "modelstudio/dictionaries/rename_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/rename_resolution.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::platform::ui;
using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Picture;

// The two values share the 0x10 bit; kNew adds 0x40 (0x10 + 0x40 = 0x50). Code that tested 0x10
// alone would take both kinds for the same.
constexpr BYTE kExisting = 0x10;
constexpr BYTE kNew = 0x50;

// The cast is unchecked, so the id must be that of a list box in the dialog passed in.
CListBox& List(QDialog& d, int id) { return static_cast<CListBox&>(ItemOf(d, id)); }

// Keeps the order of the rows, so comparing the result with a Lists value checks the sorting as
// well as the contents. It is a snapshot: read it again after each click, because renames take
// rows away.
std::vector<std::string> Lines(QDialog& d, int id) {
  std::vector<std::string> out;
  CListBox& list = List(d, id);
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    list.GetText(i, text);
    out.push_back(text);
  }
  return out;
}

// Chooses the row with the text as a user does; false when it is not there.
bool Pick(QDialog& d, int id, const char* text) {
  // The search starts at -1, that is from the top, and matches the whole text.
  CListBox& list = List(d, id);
  const int row = list.FindStringExact(-1, text);
  if (row < 0) return false;
  // The attribute test counts on this choice reaching the dialog: it reads the two attribute lists
  // straight after choosing an entity.
  list.Choose(row);
  return true;
}
void ClickRename(QDialog& d) { static_cast<CButton&>(ItemOf(d, IDC_RENAME_IS_RENAME_OF)).Click(); }

using Lists = std::vector<std::string>;

// Tests build a model by hand, with the flags set directly, then let Run work a modal dialog
// through a driver. What they check in the model comes after Run returns, when the dialog has
// ended.
class RenameDialogsTest : public pm::test::ShellModelTest {
 protected:
  RenameDialogsTest() {
    // Reset here and again in the destructor, so that usage entries made by one test are not met
    // by the next.
    pm::dictionaries::ResetDataUsageTables();
    m_ = NewModel();
  }
  ~RenameDialogsTest() override {
    // The driver set by Run refers to locals of Run, so none may stay installed past a test, even
    // one that leaves Run early.
    SetDialogDriver({});
    ResetProcDialogs();
    pm::dictionaries::ResetDataUsageTables();
  }

  // Returns the index into ents. The name may be null, which gives an unnamed entity for the cases
  // with nothing to pair.
  int Entity(const char* name, BYTE flags) {
    int existed = 0;
    const int e = new_ent(m_, name, 0, &existed, 0, -1);
    // Assigned, not or-ed in: bits set by new_ent are dropped, and tests can compare the whole
    // byte with kExisting or kNew later.
    m_->ents[e].eflags = flags;
    return e;
  }
  // ent is the index of the owning entity. The returned index serves both atts and att_ids.
  int Attribute(int ent, const char* name, BYTE flags) {
    int existed = 0;
    const int a = new_ea(m_, name, ent, 1, &existed, 1);
    m_->atts[a].eflags = flags;
    return a;
  }
  // Runs a dialog with the driver; answers whether it was shown.
  bool Run(UINT templateId, DLGPROC proc, std::function<void(QDialog&)> driver) {
    // Stays false when the dialog procedure ends the dialog before it is shown, since the driver
    // is then not called.
    bool shown = false;
    SetDialogDriver([&](QDialog& d) {
      shown = true;
      driver(d);
    });
    // Modal: returns only once the dialog has ended. Its result is dropped, as the tests judge by
    // the model and by whether the driver ran.
    DialogBox(_rcInst, MAKEINTRESOURCE(templateId), nullptr, proc);
    SetDialogDriver({});
    return shown;
  }

  sModel* m_ = nullptr;
};

TEST_F(RenameDialogsTest, EntityRenameFoldsTheNewEntityAndTheDialogEndsWithItsLastRow) {
  const int customer = Entity("Customer", kExisting);
  Entity("Account", kExisting);
  const int client = Entity("Client", kNew);
  // Taken after the three entities exist, so that the fold shows as a drop of exactly one.
  const int live = m_->nents;
  bool openAfterOneList = false;
  const bool shown =
      Run(IDD_RESOLVE_RENAMED_ENTITIES, &ResolveRenamedEntitiesDlgProc, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Resolve Possible Renamed Entities");
        EXPECT_EQ(Lines(d, IDC_RENAME_ENTITIES), (Lists{"Client"}));
        // Account comes first although Customer was created first: the list is sorted by name.
        EXPECT_EQ(Lines(d, IDC_RENAME_EXISTING), (Lists{"Account", "Customer"}));
        Picture(d, "dictionaries_resolve_renamed_entities.png");
        // One side chosen only: nothing happens.
        ASSERT_TRUE(Pick(d, IDC_RENAME_ENTITIES, "Client"));
        ClickRename(d);
        openAfterOneList = d.isVisible();
        EXPECT_EQ(Lines(d, IDC_RENAME_ENTITIES), (Lists{"Client"}));
        // A failed ASSERT leaves only this lambda, not the test; the checks after Run still
        // execute.
        ASSERT_TRUE(Pick(d, IDC_RENAME_EXISTING, "Customer"));
        // Both sides are chosen now. Client was the only new entity, so its fold leaves nothing to
        // pair, even though Account is still listed.
        ClickRename(d);
      });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(openAfterOneList);
  // The existing entity survives at its own index and takes over the new one's name; the new
  // entity's slot is emptied.
  EXPECT_STREQ(m_->ents[customer].name, "Client");
  EXPECT_EQ(m_->ents[customer].eflags & kImportRenamed, kImportRenamed);
  EXPECT_EQ(m_->ents[client].name, nullptr);
  EXPECT_EQ(m_->ents[client].eflags, 0);
  EXPECT_EQ(m_->nents, live - 1);
}

TEST_F(RenameDialogsTest, ARenameTakesBothRowsAndDoneLeavesTheRestAsTheImportMarkedIt) {
  const int customer = Entity("Customer", kExisting);
  const int account = Entity("Account", kExisting);
  const int client = Entity("Client", kNew);
  const int buyer = Entity("Buyer", kNew);
  // Rows can only be read while the dialog is open, so they are collected in the driver and
  // compared afterwards.
  std::vector<Lists> seen;
  EXPECT_TRUE(Run(IDD_RESOLVE_RENAMED_ENTITIES, &ResolveRenamedEntitiesDlgProc, [&](QDialog& d) {
    EXPECT_EQ(Lines(d, IDC_RENAME_ENTITIES), (Lists{"Buyer", "Client"}));
    ASSERT_TRUE(Pick(d, IDC_RENAME_ENTITIES, "Client"));
    ASSERT_TRUE(Pick(d, IDC_RENAME_EXISTING, "Customer"));
    ClickRename(d);
    seen.push_back(Lines(d, IDC_RENAME_ENTITIES));
    seen.push_back(Lines(d, IDC_RENAME_EXISTING));
    EXPECT_TRUE(d.isVisible());
    // Buyer and Account could still be paired, so the dialog does not end by itself and has to be
    // closed. The rename already made stays in the model.
    static_cast<CButton&>(ItemOf(d, IDCANCEL)).Click();
  }));
  EXPECT_EQ(seen, (std::vector<Lists>{{"Buyer"}, {"Account"}}));
  EXPECT_STREQ(m_->ents[customer].name, "Client");
  EXPECT_STREQ(m_->ents[account].name, "Account");
  // Compares the whole byte, so a flag added to an entity that took no part in a rename would fail
  // here.
  EXPECT_EQ(m_->ents[account].eflags, kExisting);
  EXPECT_EQ(m_->ents[client].eflags, 0);
  // Buyer was created after Client, yet its index still finds it: a fold clears the slot and does
  // not move the others.
  EXPECT_STREQ(m_->ents[buyer].name, "Buyer");
  EXPECT_EQ(m_->ents[buyer].eflags, kNew);
}

TEST_F(RenameDialogsTest, NothingToPairShowsNoDialog) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, BYTE>> entities;
  };
  // "Folded" has the 0x10 bit of kExisting but also 0x80 (0x10 + 0x80 = 0x90), and must not be
  // offered as an existing entity to pair Client with.
  const Case cases[] = {
      {"no new entities", {{"Customer", kExisting}}},
      {"no existing entities", {{"Client", kNew}, {"Folded", 0x90}}},
      {"only unnamed new entities", {{nullptr, kNew}, {"Customer", kExisting}}},
      {"an empty model", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The loop above has emptied the model list, so every case starts from a fresh model, and
    // entities of the case before cannot be paired with its own.
    m_ = NewModel();
    for (const auto& [name, flags] : c.entities) Entity(name, flags);
    // The driver does nothing; being called at all is what would make Run answer true.
    EXPECT_FALSE(
        Run(IDD_RESOLVE_RENAMED_ENTITIES, &ResolveRenamedEntitiesDlgProc, [](QDialog&) {}));
    EXPECT_FALSE(
        Run(IDD_RESOLVE_RENAMED_ATTRIBUTES, &ResolveRenamedAttributesDlgProc, [](QDialog&) {}));
  }
}

TEST_F(RenameDialogsTest, AttributeRenamesEmptyTheEntityRowsUntilTheDialogEnds) {
  const int customer = Entity("Customer", kExisting);
  const int order = Entity("Order", kExisting);
  const int lone = Entity("Lone", kExisting);
  const int phone = Attribute(customer, "Phone", kExisting);
  const int fax = Attribute(customer, "Fax", kExisting);
  const int mobile = Attribute(customer, "Mobile", kNew);
  Attribute(customer, "Tel", kNew);
  const int date = Attribute(order, "Date", kExisting);
  Attribute(order, "When", kNew);
  Attribute(lone, "Only", kNew);  // nothing to pair: not listed
  // Only Phone and Mobile get objects, so that the test can follow one from the new attribute to
  // the existing one.
  m_->att_ids[phone] = new PtUCObjectId();
  m_->att_ids[mobile] = new PtUCObjectId();
  // Saved before the rename, which sets Mobile's own entry to null.
  PtUCObjectId* const mobileObject = m_->att_ids[mobile];
  const int live = m_->natts;

  std::vector<Lists> seen;
  const bool shown =
      Run(IDD_RESOLVE_RENAMED_ATTRIBUTES, &ResolveRenamedAttributesDlgProc, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Resolve Possible Renamed Attributes");
        EXPECT_EQ(Lines(d, IDC_RENAME_ENTITIES), (Lists{"Customer", "Order"}));
        // Choosing an entity fills the two attribute lists with that entity's attributes only.
        ASSERT_TRUE(Pick(d, IDC_RENAME_ENTITIES, "Customer"));
        EXPECT_EQ(Lines(d, IDC_RENAME_NEW_ATTRIBUTES), (Lists{"Mobile", "Tel"}));
        EXPECT_EQ(Lines(d, IDC_RENAME_EXISTING), (Lists{"Fax", "Phone"}));
        Picture(d, "dictionaries_resolve_renamed_attributes.png");
        ASSERT_TRUE(Pick(d, IDC_RENAME_NEW_ATTRIBUTES, "Mobile"));
        ASSERT_TRUE(Pick(d, IDC_RENAME_EXISTING, "Phone"));
        // Tel and Fax remain, so Customer keeps its row and stays chosen: the next pair is picked
        // without choosing the entity again.
        ClickRename(d);
        seen.push_back(Lines(d, IDC_RENAME_NEW_ATTRIBUTES));
        seen.push_back(Lines(d, IDC_RENAME_EXISTING));
        seen.push_back(Lines(d, IDC_RENAME_ENTITIES));
        // The entity's last new attribute takes its row with it.
        ASSERT_TRUE(Pick(d, IDC_RENAME_NEW_ATTRIBUTES, "Tel"));
        ASSERT_TRUE(Pick(d, IDC_RENAME_EXISTING, "Fax"));
        ClickRename(d);
        seen.push_back(Lines(d, IDC_RENAME_ENTITIES));
        EXPECT_TRUE(d.isVisible());
        // The Customer row has gone, so an entity must be chosen again before the attribute lists
        // offer When and Date.
        ASSERT_TRUE(Pick(d, IDC_RENAME_ENTITIES, "Order"));
        ASSERT_TRUE(Pick(d, IDC_RENAME_NEW_ATTRIBUTES, "When"));
        ASSERT_TRUE(Pick(d, IDC_RENAME_EXISTING, "Date"));
        ClickRename(d);  // the last entity: the dialog ends
      });
  EXPECT_TRUE(shown);
  // Same order as the pushes: new, existing and entity rows after the first rename, then the
  // entity rows after the second.
  const std::vector<Lists> expected = {{"Tel"}, {"Fax"}, {"Customer", "Order"}, {"Order"}};
  EXPECT_EQ(seen, expected);
  EXPECT_STREQ(m_->atts[phone].name, "Mobile");
  EXPECT_EQ(m_->att_ids[phone], mobileObject);
  EXPECT_EQ(m_->att_ids[mobile], nullptr);
  EXPECT_STREQ(m_->atts[fax].name, "Tel");
  EXPECT_STREQ(m_->atts[date].name, "When");
  // Three renames fold Mobile, Tel and When; Only had no existing attribute beside it and still
  // counts.
  EXPECT_EQ(m_->natts, live - 3);
}

}  // namespace
