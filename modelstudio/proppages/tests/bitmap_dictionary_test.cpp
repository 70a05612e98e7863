// The Bitmap Dictionary dialog run modally offscreen as a user runs it:
// imports through the file dialog (duplicates refused without regard to
// case, unreadable and refused files reported and left out), deletes of
// the default bitmap and of bitmaps in use, renames against hidden rows,
// the Delete button on the default row, Cancel and OK against the model's
// list, and the frame's Bitmaps command. Bitmaps come from the project's
// BMP writer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modelstudio/proppages/bitmap_editor_dlg.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/bmp_codec.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/help_ids.h"

using namespace pm::test;
using Dlg = CXVBitmapEditorDlg;

namespace {

// The profile hooks are plain function pointers and cannot capture a fixture, so their store lives
// in a function-local static. It outlives each test, which is why the fixture's constructor
// empties it.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> settings;
  return settings;
}
// Gives back a copy of the stored text, or the caller's fallback when the name was never written.
// With the store emptied for each test, the first read of "bmppath" takes the fallback path.
std::string GetSetting(const char* name, const char* fallback) {
  auto it = Settings().find(name);
  return it == Settings().end() ? std::string(fallback) : it->second;
}
int PutSetting(const char* name, const char* value) {
  Settings()[name] = value;
  return 1;
}

// Makes a one-colour picture and encodes it in memory. The pixel vector has to hold exactly w * h
// entries to agree with the width and height set beside it; an 8 by 8 picture needs 64.
std::string BmpBytes(int w, int h) {
  pm::platform::gdi::Pixmap px;
  px.width = w;
  px.height = h;
  px.pixels.assign(static_cast<std::size_t>(w * h),
                   pm::platform::gdi::PixelFromColor(RGB(20, 90, 200)));
  const auto bytes = pm::platform::gdi::EncodeBmpFile(px);
  return std::string(bytes.begin(), bytes.end());
}

// Each test starts with Logo and Chart added to the list the model already has, whose index 0 is
// "Default Bitmap". Chart is shown by a box and Logo by nothing, so one stands for a bitmap in use
// and the other for one that may be deleted.
class BitmapDictionaryTest : public PageTest {
 protected:
  BitmapDictionaryTest() {
    model_ = NewModel();
    // The returned index is not needed. The call comes before the write to dabs[0] below, which
    // needs a box on the context page.
    const int top = TopActivity(model_);
    (void)top;
    // Borrowed from the model's role dictionary; the fixture does not own it and uses it only
    // while the model is alive.
    list_ = model_->role_dict->GetBitmapList();
    logo_ = Add("Logo");
    chart_ = Add("Chart");
    // The context diagram's box shows the chart.
    model_->dgrs[0].page->dabs[0].bmp = chart_;
    Settings().clear();
    // The two hooks are process-wide, so the old pointers are kept here and put back by the
    // destructor. Otherwise later tests would read and write this file's map.
    savedGet_ = get_default_sect_profile_string;
    savedPut_ = write_default_sect_profile_string;
    get_default_sect_profile_string = &GetSetting;
    write_default_sect_profile_string = &PutSetting;
    folder_ = TempDir() / "bitmaps";
    std::filesystem::create_directories(folder_);
  }
  // Run leaves its driver installed, and that driver refers to locals of Run that are gone once it
  // returns. Installing an empty one here keeps a later dialog from calling it.
  ~BitmapDictionaryTest() override {
    get_default_sect_profile_string = savedGet_;
    write_default_sect_profile_string = savedPut_;
    pm::platform::ui::SetDialogDriver({});
  }

  // Puts a bitmap straight into the model's list, without the dialog, and returns its index. The
  // name is set after the picture is loaded, so the entry ends up with the given name whatever the
  // load does to it. The checks are EXPECT ones because a fatal assertion cannot be used in a
  // function that returns a value.
  long Add(const char* name) {
    const auto path = WriteTempFile(std::string(name) + ".bmp", BmpBytes(16, 16));
    long id = -1;
    CRDBitmapContext context(name);
    EXPECT_TRUE(list_->AddItem(context, id));
    EXPECT_TRUE(list_->GetItemAt(id)->LoadFromFile(path.string().c_str()));
    list_->GetItemAt(id)->SetBitmapName(name);
    return id;
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const auto path = folder_ / name;
    // Binary mode matters: text mode on Windows would expand newline bytes inside the picture and
    // change the file.
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path.string();
  }
  // Searches hidden rows as well as visible ones, and compares names exactly, case included. Data
  // rows start at 1, so 0 can mean that no row has the name.
  static ROWCOL RowOf(CBitmapGrid& grid, const std::string& name) {
    for (ROWCOL row = 1; row <= grid.GetRowCount(); ++row)
      if (grid.RowName(row) == name) return row;
    return 0;
  }
  // Lists rows in grid order and leaves out hidden ones, which here are the rows deleted but not
  // yet committed. After Icon is deleted, RowOf still finds it while this list no longer has it.
  static std::vector<std::string> VisibleNames(CBitmapGrid& grid) {
    std::vector<std::string> names;
    for (ROWCOL row = 1; row <= grid.GetRowCount(); ++row)
      if (!grid.IsRowHidden(row)) names.push_back(grid.RowName(row));
    return names;
  }
  // Keys the names by list index, since diagrams and roles refer to a bitmap by that index.
  // Deleting leaves gaps, so GetCount is used only as the upper bound of the scan and IsValidIndex
  // decides which indexes are live.
  std::map<long, std::string> ListEntries() const {
    std::map<long, std::string> out;
    for (long i = 0; i < list_->GetCount(); ++i)
      if (list_->IsValidIndex(i)) out[i] = list_->GetItemAt(i)->GetBitmapName();
    return out;
  }
  // Runs the dialog; the driver acts and then presses OK or Cancel.
  INT_PTR Run(Dlg& dialog, const std::function<void(QDialog&, CBitmapGrid&)>& act, bool ok) {
    // The driver has to be installed before DoModal, which does not return until the dialog
    // closes. The grid is passed on only if it exists, and the final button is pressed only if the
    // action has not already closed the dialog.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (CBitmapGrid* grid = dialog.Grid()) act(d, *grid);
      if (d.isVisible()) ButtonOf(dialog, ok ? IDOK : IDCANCEL).Click();
    });
    return dialog.DoModal();
  }
  // Types a new name into a name cell and ends the edit with Enter.
  static void Rename(CBitmapGrid& grid, ROWCOL row, const std::string& name) {
    CGXGridDriver drv(grid);
    // Column 2 holds the name and column 1 the picture. A failed assertion here returns from
    // Rename only; the calling test goes on.
    ASSERT_TRUE(drv.Activate(row, 2));
    auto* edit = dynamic_cast<CGXEditControl*>(grid.GetCurrentCellControl());
    ASSERT_NE(edit, nullptr);
    // Selecting the whole text makes the typed name replace the old one instead of being added to
    // it.
    edit->SetSel(0, -1);
    // Typing an empty string would send no key and leave the old name in the cell. A single blank
    // does change the cell, and trimming turns it into the empty name the caller asked for.
    drv.Type(name.empty() ? std::string(" ") : name);
    drv.Enter();
  }
  // The answers of the message boxes the test expects.
  void Boxes(int count) {
    for (int i = 0; i < count; ++i) box_->Answer(IDOK);
  }
  // Ids come in the order the boxes appeared. A box recorded with id 0 is identified by its text
  // instead, as the tests do for the "in use" messages.
  std::vector<UINT> Messages() const {
    std::vector<UINT> ids;
    for (const auto& call : box_->Calls()) ids.push_back(call.stringId);
    return ids;
  }

  sModel* model_ = nullptr;
  CRDBitmapList* list_ = nullptr;
  // List indexes, not grid rows: the grid is sorted by name, so a bitmap's row and index generally
  // differ.
  long logo_ = -1, chart_ = -1;
  std::filesystem::path folder_;
  PFN_get_default_sect_profile_string savedGet_;
  PFN_write_default_sect_profile_string savedPut_;
};

// "LOGO" differs from the existing "Logo" only in case, so it is refused with one message, and the
// refusal must not stop "zeta", which comes after it in the selection.
TEST_F(BitmapDictionaryTest, ImportOfThreeFilesWhoseSecondRepeatsANameImportsTheOthers) {
  File("alpha.bmp", BmpBytes(8, 8));
  File("LOGO.bmp", BmpBytes(8, 8));
  File("zeta.bmp", BmpBytes(8, 8));
  // Cleared first, so that finding the flag set at the end proves the dialog set it and not the
  // fixture's own additions.
  model_->mflags &= ~kModelChanged;
  Boxes(1);
  Dlg dialog(model_, nullptr);
  std::vector<std::string> names;
  Run(
      dialog,
      [&](QDialog& d, CBitmapGrid& grid) {
        // Replaces the outer driver while that one is still running, because the next dialog to
        // open is the file chooser. It must be in place before the Import click, which blocks
        // until the chooser closes.
        pm::platform::ui::SetDialogDriver([&](QDialog& files) {
          auto* chooser = dynamic_cast<QFileDialog*>(&files);
          ASSERT_NE(chooser, nullptr);
          EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);
          chooser->setDirectory(QString::fromStdString(folder_.string()));
          // Several files go in as one string of quoted names, the form a user types in the file
          // name box; they are resolved against the directory set just above.
          chooser->selectFile("\"alpha.bmp\" \"LOGO.bmp\" \"zeta.bmp\"");
          files.accept();
        });
        ButtonOf(dialog, Dlg::IDC_IMPORT).Click();
        names = VisibleNames(grid);
        GrabToPng(d, "bitmap_dictionary_561.png");
      },
      true);
  // The order ignores case. In plain byte order "Chart" would come before "alpha", since capitals
  // sort first.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Chart", "Default Bitmap", "Logo", "zeta"}));
  ASSERT_EQ(box_->Calls().size(), 1u) << "message 14344 once";
  EXPECT_NE(box_->Calls()[0].text.find("Cannot import bitmap 'LOGO'"), std::string::npos);
  // The mask 0xF0 keeps only the icon bits of the message box type, so the buttons do not affect
  // the comparison.
  EXPECT_EQ(box_->Calls()[0].type & 0xF0, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(Settings()["bmppath"], folder_.string()) << "the first file's folder";
  const auto entries = ListEntries();
  EXPECT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries.at(logo_), "Logo");
  EXPECT_EQ(entries.at(chart_), "Chart");
  bool alphaMade = false, zetaMade = false;
  for (const auto& [index, name] : entries) {
    // New entries must get indexes above the existing ones. Had the import moved Chart, the box
    // that stores its index would show another picture.
    alphaMade |= name == "alpha" && index > chart_;
    zetaMade |= name == "zeta" && index > chart_;
    EXPECT_NE(list_->GetItemAt(index)->GethDib(), nullptr) << name;
  }
  EXPECT_TRUE(alphaMade);
  EXPECT_TRUE(zetaMade);
  EXPECT_NE(model_->mflags & kModelChanged, 0u) << "the changed list is saved with the model";
}

// The five paths cover a file that is not there, one that cannot be decoded, a good one, the empty
// path that ends the list, and one after that end. The last does not exist either, so trying it
// would bring up a third box; exactly two show it was not reached.
TEST_F(BitmapDictionaryTest, FilesWithoutAPictureAddNoRowAndAreReported) {
  const std::string missing = (folder_ / "gone.bmp").string();
  const std::string corrupt = File("broken.bmp", "BM not a bitmap at all");
  const std::string good = File("fine.bmp", BmpBytes(4, 4));
  Boxes(2);
  Dlg dialog(model_, nullptr);
  std::vector<std::string> names;
  Run(
      dialog,
      [&](QDialog&, CBitmapGrid& grid) {
        dialog.ImportFiles({missing, corrupt, good, "", (folder_ / "after.bmp").string()});
        names = VisibleNames(grid);
      },
      true);
  EXPECT_EQ(names, (std::vector<std::string>{"Chart", "Default Bitmap", "fine", "Logo"}))
      << "the empty path ends the list";
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_NE(box_->Calls()[0].text.find(missing), std::string::npos) << "10028 with the path";
  EXPECT_NE(box_->Calls()[0].text.find("Could not open file"), std::string::npos);
  EXPECT_EQ(box_->Calls()[1].stringId, 11182u);
  EXPECT_EQ(ListEntries().size(), 4u) << "only the good file became an entry";
}

// Rows start as Chart 1, Default Bitmap 2, Icon 3, Logo 4. The first two refuse deletion with a
// message, while the other two are hidden at once and removed from the model's list only by OK.
TEST_F(BitmapDictionaryTest, DefaultAndUsedBitmapsAreNotDeletedAndOthersLeaveOnlyAtOk) {
  const long icon = Add("Icon");
  Boxes(2);
  Dlg dialog(model_, nullptr);
  bool defaultDisabled = false, otherEnabled = false;
  ROWCOL afterLast = 0;
  std::vector<std::string> names;
  Run(
      dialog,
      [&](QDialog&, CBitmapGrid& grid) {
        CGXGridDriver drv(grid);
        ASSERT_TRUE(drv.Activate(RowOf(grid, "Default Bitmap"), 1));
        defaultDisabled = !Enabled(dialog, Dlg::IDC_DELETE);
        // Enabled by force so that the click reaches the delete code. This checks that the code
        // itself refuses the default bitmap and does not depend on the greyed button.
        ButtonOf(dialog, Dlg::IDC_DELETE).EnableWindow(TRUE);
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
        ASSERT_TRUE(drv.Activate(RowOf(grid, "Chart"), 1));
        otherEnabled = Enabled(dialog, Dlg::IDC_DELETE);
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
        // The Delete key on the picture of the last row deletes it and
        // moves up to the nearest row that is not hidden.
        const ROWCOL logo = RowOf(grid, "Logo");
        ASSERT_TRUE(drv.Activate(RowOf(grid, "Icon"), 1));
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
        // The deleted row is hidden, not removed, so there are still 4 rows and Logo is still row
        // 4. The row number taken before the delete therefore remains valid.
        ASSERT_EQ(grid.GetRowCount(), 4u);
        ASSERT_EQ(RowOf(grid, "Logo"), 4u);
        ASSERT_TRUE(drv.Activate(logo, 1));
        drv.Delete();
        grid.GetCurrentCell(&afterLast, nullptr);
        names = VisibleNames(grid);
        // A deleted bitmap stays in the list until OK.
        EXPECT_TRUE(list_->IsValidIndex(icon));
      },
      true);
  EXPECT_TRUE(defaultDisabled);
  EXPECT_TRUE(otherEnabled);
  EXPECT_EQ(Messages(), (std::vector<UINT>{14413, 0}));
  EXPECT_EQ(box_->Calls()[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_NE(box_->Calls()[1].text.find("Bitmap Chart is in use"), std::string::npos);
  EXPECT_EQ(names, (std::vector<std::string>{"Chart", "Default Bitmap"}));
  EXPECT_EQ(afterLast, 2u) << "Icon (row 3) is hidden: Default Bitmap";
  const auto entries = ListEntries();
  // Exact equality shows both halves of the commit: Logo and Icon are gone, and Chart keeps its
  // index instead of moving down into the gap.
  EXPECT_EQ(entries, (std::map<long, std::string>{{0, "Default Bitmap"}, {chart_, "Chart"}}));
}

// Three renames of Logo: to "icon", which clashes with a row already hidden by Delete; to a blank
// name; and to "  Brand  ", which is accepted. Only the first two bring up a box.
TEST_F(BitmapDictionaryTest, RenamesAreCheckedAgainstEveryRowWithoutRegardToCase) {
  Add("Icon");
  Boxes(2);
  Dlg dialog(model_, nullptr);
  std::string afterEmpty, afterHidden;
  Run(
      dialog,
      [&](QDialog&, CBitmapGrid& grid) {
        CGXGridDriver drv(grid);
        ASSERT_TRUE(drv.Activate(RowOf(grid, "Icon"), 1));
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
        const ROWCOL logo = RowOf(grid, "Logo");
        Rename(grid, logo, "icon");
        // The text read here follows the refused "icon"; the one read into afterHidden follows the
        // blank name. Both refusals leave the edit showing the stored "Logo".
        afterEmpty = grid.GetCurrentCellControl()->GetCurrentText();
        Rename(grid, logo, "");
        afterHidden = grid.GetCurrentCellControl()->GetCurrentText();
        Rename(grid, logo, "  Brand  ");
      },
      true);
  EXPECT_EQ(Messages(), (std::vector<UINT>{0, 14359}));
  EXPECT_NE(box_->Calls()[0].text.find("\"icon\" is already in use"), std::string::npos);
  EXPECT_EQ(box_->Calls()[0].type & 0xF0, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(box_->Calls()[1].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(afterEmpty, "Logo") << "the stored text is put back";
  EXPECT_EQ(afterHidden, "Logo");
  EXPECT_EQ(ListEntries().at(logo_), "Brand") << "trimmed";
}

// Until OK the deleted Logo still has its hidden row and its entry in the list, so its name counts
// as taken.
TEST_F(BitmapDictionaryTest, ImportMatchingADeletedBitmapIsRefusedUntilOk) {
  const std::string file = File("Logo.bmp", BmpBytes(8, 8));
  Boxes(1);
  Dlg dialog(model_, nullptr);
  Run(
      dialog,
      [&](QDialog&, CBitmapGrid& grid) {
        CGXGridDriver drv(grid);
        ASSERT_TRUE(drv.Activate(RowOf(grid, "Logo"), 1));
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
        dialog.ImportFiles({file});
      },
      false);
  EXPECT_EQ(Messages(), (std::vector<UINT>{0}));
  EXPECT_NE(box_->Calls()[0].text.find("'Logo'"), std::string::npos);
}

// An import, a rename and a delete of the row just imported are all dropped by Cancel. No answers
// are queued, because none of these steps should bring up a box.
TEST_F(BitmapDictionaryTest, CancelLeavesTheListAsItWas) {
  const std::string file = File("new.bmp", BmpBytes(8, 8));
  const auto before = ListEntries();
  model_->mflags &= ~kModelChanged;
  Dlg dialog(model_, nullptr);
  const INT_PTR result = Run(
      dialog,
      [&](QDialog&, CBitmapGrid& grid) {
        dialog.ImportFiles({file});
        Rename(grid, RowOf(grid, "Logo"), "Other");
        CGXGridDriver drv(grid);
        ASSERT_TRUE(drv.Activate(RowOf(grid, "new"), 1));
        ButtonOf(dialog, Dlg::IDC_DELETE).Click();
      },
      false);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(ListEntries(), before);
  EXPECT_EQ(model_->mflags & kModelChanged, 0u) << "nothing to save";
}

TEST_F(BitmapDictionaryTest, ModelWithoutRoleDictionaryClosesTheDialogAsCancelled) {
  CRDRoleDictionary* dict = model_->role_dict;
  // The dictionary is taken away before the dialog is built and put back before the fixture is
  // torn down.
  model_->role_dict = nullptr;
  Dlg dialog(model_, nullptr);
  // Rejects the dialog if it should appear after all, so the modal loop cannot wait for input that
  // never comes.
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  model_->role_dict = dict;
  // Asked after the dictionary is back in the model, so null shows that the dialog does not look
  // the list up afresh.
  EXPECT_EQ(dialog.BitmapList(), nullptr);
}

// Begins with the plain cases: Chart is shown by a box, Logo by nothing, and neither index -1 nor
// a null model counts as a use. Roles and diagrams that are out of use follow.
TEST_F(BitmapDictionaryTest, InUseTestCoversBoxesRoleTypesAndRolesOnly) {
  EXPECT_TRUE(pm::proppages::BitmapInUse(model_, chart_));
  EXPECT_FALSE(pm::proppages::BitmapInUse(model_, logo_));
  EXPECT_FALSE(pm::proppages::BitmapInUse(model_, -1));
  EXPECT_FALSE(pm::proppages::BitmapInUse(nullptr, chart_));
  CRDRoleDictionary* dict = model_->role_dict;
  long role = -1;
  CRDRoleContext context("Clerk", "");
  ASSERT_TRUE(dict->GetRoleList()->AddItem(context, role));
  // An unnamed role counts too.
  dict->GetRoleList()->GetItemAt(role)->SetBitmapId(logo_);
  EXPECT_TRUE(pm::proppages::BitmapInUse(model_, logo_));
  // A box on a diagram no longer in use does not count.
  model_->dgrs[0].page->dabs[0].bmp = 7;
  // The original byte is kept and put back, and the same query then gives true again. That shows
  // the diagram's in-use mark alone decided the answer.
  const BYTE kept = model_->dgrs[0].inuse;
  model_->dgrs[0].inuse = 0;
  EXPECT_FALSE(pm::proppages::BitmapInUse(model_, 7));
  model_->dgrs[0].inuse = kept;
  EXPECT_TRUE(pm::proppages::BitmapInUse(model_, 7));
}

TEST_F(BitmapDictionaryTest, BitmapsCommandRunsTheDialogOnTheCurrentModelUnderItsHelpContext) {
  pm::proppages::InstallBitmapDictionary();
  auto handler = pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdDictionaryBitmaps);
  ASSERT_NE(handler, nullptr);
  pm::platform::HelpId during{};
  bool noParent = false;
  int runs = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++runs;
    // The help context is in force only while the dialog runs, so it has to be read inside the
    // driver; after the command it must be back at kHelpNone.
    during = g_helpid;
    noParent = d.parentWidget() == nullptr || !d.parentWidget()->isVisible();
    d.reject();
  });
  gp_cm = model_;
  handler(pm::uiresources::kCmdDictionaryBitmaps);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pm::platform::NumberOf(during), 561u);
  EXPECT_TRUE(noParent);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  // Without a current model the handler must return without opening a dialog; the run counter
  // staying at 1 proves it.
  gp_cm = nullptr;
  handler(pm::uiresources::kCmdDictionaryBitmaps);
  EXPECT_EQ(runs, 1) << "no current model: nothing";
  // The handler table belongs to the process, so the installed command is removed before other
  // tests run.
  pm::shell::ResetFrameCommands();
}

}  // namespace
