// A dictionary window's Export and Import as a user runs them: the wizard
// over the dictionary's own storage, its file dialog and its pages pressed
// as a user does. A dictionary exported and imported into the activity
// dictionary of a new model gives the same records, and a hand-written
// two-record file imports two records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/exchange/import_utility.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "modelstudio/exchange/wizard_sheet.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/model_free.h"
#include "procdata/core/udp.h"

namespace pm::test {
namespace {

// Runs export and import through the real wizard, with a dialog driver in place of the user and
// real models at both ends. ActivityDictionary puts a dictionary core over a model; Drive installs
// the driver that first picks the file and then works the sheet. An export goes from model to core
// to file, and an import from file to core, reaching the model only at Save. Records and Id read
// the model's own slots, so the checks do not depend on the core. The fixture keeps what the cores
// point to and takes it down in reverse order.
class DictionaryImportWizardTest : public DictionaryGridTest {
 protected:
  DictionaryImportWizardTest() : profile_("Norvex Quorba") {
    profile_.SetRegistryKey("Halvane\\ImportWizard");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    pm::shell::SetHookSettings(&settings_);
    pm::dictionaries::InstallUdpColumns();
    {
      // The resources are needed just while the status texts are loaded, so the handle ends with
      // this block.
      pm::platform::ScopedResourceHandle resources(GetRC_Handle());
      status_.LoadStatusStrings();
    }
    set_global_status_strings(&status_);
    // Both globals point to the same fixture member and are cleared again before its texts are
    // freed.
    g_pStatusObject = &status_;
  }
  ~DictionaryImportWizardTest() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    // Taken down against the order of building: a core uses its iterator, which uses the wrapper
    // and the list of names.
    cores_.clear();
    iters_.clear();
    wrappers_.clear();
    names_.clear();
    pm::shell::SetHookSettings(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    pm::propframework::ResetWrapperHosts();
    // The models go before the status texts they may use.
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The current model was in the list just freed, so the pointer must not be left standing.
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    status_.FreeStatusStrings();
  }
  // The activity dictionary of a model, as its window holds it.
  CDictionaryCore& ActivityDictionary(sModel* m) {
    // Each part is held by pointer in a vector, so a second call for another model can grow the
    // vectors without moving the first dictionary's parts. The returned reference stays good until
    // the destructor.
    names_.push_back(std::make_unique<XVAllActivitiesListIter>(m));
    wrappers_.push_back(std::make_unique<ActivityDTWrapper>(m));
    iters_.push_back(
        std::make_unique<XVWrapperDictionaryIter>(m, names_.back().get(), wrappers_.back().get()));
    cores_.push_back(std::make_unique<CDictionaryCore>(iters_.back().get(), 1, nullptr));
    // The core is initialized before its rows are loaded from the model.
    cores_.back()->Initialize();
    cores_.back()->LoadDictionary();
    return *cores_.back();
  }
  // The file dialog chooses `path`; the wizard's sheet is worked by `sheet`.
  void Drive(const std::string& path, std::function<void(CImpExportPropertySheet&)> sheet) {
    // One driver serves every dialog the command opens, told apart by type. Path and sheet are
    // copied because it runs after Drive has returned.
    pm::platform::ui::SetDialogDriver([path, sheet](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        f->selectFile(QString::fromStdString(path));
        q.accept();
        return;
      }
      auto* s = dynamic_cast<CImpExportPropertySheet*>(CWnd::FromWidget(&q));
      if (!s) {
        // An unexpected dialog is turned away, so the test goes on to its checks instead of
        // waiting for a user.
        q.reject();
        return;
      }
      sheet(*s);
      // If the steps did not close the sheet, it is cancelled here, which lets the modal call
      // return.
      if (q.isVisible()) q.reject();
    });
  }
  // Next to the column page, "First row contains column names", Start.
  void ImportInto(CDictionaryCore& core, const std::string& path) {
    Drive(path, [](CImpExportPropertySheet& s) {
      // The delimiter page is passed as it comes up. The files used here are separated by tabs and
      // are read correctly without a choice.
      ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
      auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
      ASSERT_NE(columns, nullptr);
      columns->m_firstRow.Click();
      // On the column page the Next button starts the import, so the same button code is pressed
      // twice with different effect.
      s.PressButton(PSBTN_NEXT);  // "Start"
    });
    CDictionaryImportUtitlty utility(&core);
    utility.Import(1);
  }
  static std::vector<std::string> Records(sModel* m) {
    std::vector<std::string> out;
    for (int a = 0; a < m->actslots; ++a) {
      const sActiv& r = m->acts[a];
      // Free slots and activities without a name are left out. A missing definition counts as
      // empty, so such a record gives "Drill|".
      if (!r.inuse || !r.name) continue;
      out.push_back(std::string(r.name) + "|" + (r.defn ? r.defn : ""));
    }
    // Sorted, because an imported activity may sit in another slot than in the source model.
    std::sort(out.begin(), out.end());
    return out;
  }
  static int Id(sModel* m, const char* name) {
    for (int a = 0; a < m->actslots; ++a)
      if (m->acts[a].inuse && m->acts[a].name && std::string(m->acts[a].name) == name) return a;
    return -1;
  }

  XVStatusString status_;
  pm::platform::AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  std::vector<std::unique_ptr<XVAllActivitiesListIter>> names_;
  std::vector<std::unique_ptr<ActivityDTWrapper>> wrappers_;
  std::vector<std::unique_ptr<XVWrapperDictionaryIter>> iters_;
  std::vector<std::unique_ptr<CDictionaryCore>> cores_;
};

TEST_F(DictionaryImportWizardTest, AnExportedDictionaryImportsIntoANewModelWithTheSameRecords) {
  sModel* source = model;
  // The comma and the inner quotes are chosen to strain the file format: they must come back as
  // part of the text, not as field ends.
  for (auto [name, defn] : {std::pair{"Drill", "Makes holes"}, std::pair{"Paint, dry", "Coats"},
                            std::pair{"Assemble", "Puts \"parts\" together"}}) {
    const int a = Rec(source, name);
    source->acts[a].defn = pm::procdata::DupText(defn);
  }
  const int weight = insert_udf(-1, "Weight", XVUdpDataType::kReal, 2, nullptr, nullptr, nullptr);
  ASSERT_GE(weight, 0);
  {
    // Zeroed first, then given the definition's index and the real member of the value, as the UDP
    // is of the real type.
    sIudf v{};
    v.udf = weight;
    v.val.dval = 3.5;
    add_audf(source, Id(source, "Drill"), &v, 0);
  }
  CDictionaryCore& from = ActivityDictionary(source);
  const std::string file = (TempDir() / "activities.txt").string();
  Drive(file, [](CImpExportPropertySheet& s) {
    // Page 0 is looked up directly, since it is the page shown when the sheet opens.
    auto* first = dynamic_cast<CImportDelimiterPPage*>(s.GetPage(0));
    ASSERT_NE(first, nullptr);
    first->m_fieldTab.Click();  // Tab as the field delimiter
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
    // Finish on the page after the delimiters writes the file.
    s.PressButton(PSBTN_FINISH);
  });
  {
    // The window's Export reads every row's cells first.
    from.LoadAllRowCells();
    CDictionaryImportUtitlty utility(&from);
    utility.Export(1);
  }
  const std::string text = ReadFile(file);
  // The header line proves that the Tab choice reached the file.
  ASSERT_EQ(text.rfind("\"Name\"\t\"Definition\"\t", 0), 0u) << text;
  EXPECT_NE(text.find("\"3.5\""), std::string::npos) << "numbers unpadded: " << text;

  // A new model with the same UDP definition.
  sModel* target = NewModel();
  // The value can return only if the new model has a definition of the same name for the "Weight"
  // column.
  ASSERT_GE(insert_udf(-1, "Weight", XVUdpDataType::kReal, 2, nullptr, nullptr, nullptr), 0);
  CDictionaryCore& into = ActivityDictionary(target);
  ImportInto(into, file);
  // Until Save the imported rows are in the core alone, and Records would not find them.
  ASSERT_TRUE(into.Save());
  EXPECT_EQ(Records(target), Records(source));
  const int drill = Id(target, "Drill");
  ASSERT_GE(drill, 0);
  // Exactly one value is expected on the activity, and it must be the 3.5 given to the source.
  ASSERT_EQ(target->acts[drill].nudis, 1);
  EXPECT_DOUBLE_EQ(target->acts[drill].udis[0].val.dval, 3.5);
}

TEST_F(DictionaryImportWizardTest, AHandWrittenTwoRecordFileImportsTwoRecords) {
  // The fields stand without quotes, unlike in an exported file, and must be read just the same.
  const std::string file =
      WriteTempFile("two.txt", "Name\tDefinition\r\nDrill\tMakes holes\r\nPaint\tColours\r\n")
          .string();
  CDictionaryCore& into = ActivityDictionary(model);
  ImportInto(into, file);
  ASSERT_TRUE(into.Save());
  // The expected list is in sorted order, as Records returns it, whatever the order in the file.
  EXPECT_EQ(Records(model), (std::vector<std::string>{"Drill|Makes holes", "Paint|Colours"}));
}

}  // namespace
}  // namespace pm::test
