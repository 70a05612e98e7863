// The tab-delimited activity and arrow dictionaries: the exact export, the
// round trip, the import's field rules and lines of every length.
#include "modelstudio/exchange/core/dictionary_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/testing/test_env.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// It stands outside the fixture because the nested DictionaryFile has no pointer to the fixture
// whose path it must return. The constructor sets it before a dialog can ask.
std::string g_file;

class DictionaryTextTest : public ShellModelTest {
 protected:
  DictionaryTextTest() {
    g_file = (TempDir() / "dict.txt").string();
    pm::exchange::SetAbcHost(&files_);
    set_global_status_strings(&statuses_);
    m_ = NewModel();
  }
  // The models are freed while the status list is still installed. Then both global pointers are
  // cleared, because files_ and statuses_ are members and are destroyed right after this body.
  ~DictionaryTextTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    set_global_status_strings(nullptr);
    pm::exchange::SetAbcHost(nullptr);
  }
  // Both file dialogs answer g_file.
  struct DictionaryFile : pm::exchange::NoCostWindows {
    std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                         pm::uiresources::StringId) override {
      return g_file;
    }
    std::string openFile(HWND, pm::uiresources::StringId) override { return g_file; }
  } files_;
  XVStatusString statuses_;

  // Replaces a text that the model owns: the old one is freed and a fresh allocated copy takes its
  // place. A null text leaves the field null.
  static void Set(char*& field, const char* text) {
    farzfree(field);
    field = text ? pm::procdata::DupText(text) : nullptr;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m_);
    Set(m_->icoms[i].name, name);
    return i;
  }
  // Returns the file's exact bytes, so that the tests also see line ends and trailing tabs. The
  // export reports success with 1.
  std::string Export(int kind) {
    EXPECT_EQ(pm::exchange::export_dictionary_text(nullptr, kind,
                                                   pm::uiresources::kHelpExportActivitiesText),
              1);
    return ReadFile(g_file);
  }
  // The text goes to the file name that the open dialog answers, replacing what an earlier export
  // left there.
  void Import(int kind, const std::string& text) {
    WriteTempFile("dict.txt", text);
    pm::exchange::import_dictionary_text(nullptr, kind, pm::uiresources::kHelpImportActivitiesText);
  }
  sModel* m_ = nullptr;
};

TEST_F(DictionaryTextTest, ActivityExportIsSortedWithUntitledNamesAndCleanFields) {
  // Created before Alpha, so that the order in the file comes from sorting and not from the slots.
  // Its double blank is kept, while in the definition below CR LF and the tab each become a single
  // blank.
  const int b = Rec(m_, "beta  two");
  const int a = Rec(m_, "Alpha");
  const int unnamed = Rec(m_, nullptr);
  Rec(m_, nullptr, 1, 2);  // named by an arrow: left out
  Set(m_->acts[a].defn, "line one\r\nline\ttwo");
  m_->acts[a].notes = new_notes();
  Set(m_->acts[a].notes->note, "a note");
  Set(m_->acts[a].author, "Kim");
  Set(m_->acts[a].source, "Field");
  m_->acts[b].status = qn_resolve_status(pm::procdata::DupText("DRAFT"));
  // An activity without an author or status of its own is written with the
  // model's, as the grid shows it; without the model's, the status list's
  // first one.
  Set(m_->author, "Pat");
  // The substitute name carries the activity's slot index.
  const std::string untitled = "Untitled Object " + std::to_string(unnamed);
  EXPECT_EQ(Export(0),
            "Name\tDefinition\tNote\tStatus\tAuthor\tSource\r\n"
            "Alpha\tline one line two\ta note\tWORKING\tKim\tField\r\n"
            "beta  two\t\t\tDRAFT\tPat\t\r\n" +
                untitled + "\t\t\tWORKING\tPat\t\r\n");
}

TEST_F(DictionaryTextTest, ArrowExportHasNoSourceAndNamesUnnamedArrows) {
  Arrow("parts");
  const int unnamed = Arrow(nullptr);
  Arrow("Orders");
  // The sort ignores case: "parts" stands before "Untitled Arrow", although a capital U has the
  // lower character code. The author is empty because neither the arrows nor the model have one.
  EXPECT_EQ(Export(1),
            "Name\tDefinition\tNote\tStatus\tAuthor\r\n"
            "Orders\t\t\tWORKING\t\r\nparts\t\t\tWORKING\t\r\nUntitled Arrow " +
                std::to_string(unnamed) + "\t\t\tWORKING\t\r\n");
}

TEST_F(DictionaryTextTest, ReimportingAnExportChangesNoNamedObject) {
  const int a = Rec(m_, "Alpha");
  Set(m_->acts[a].defn, "first\nsecond");
  Set(m_->acts[a].author, "Kim");
  const int c = Arrow("Order");
  Set(m_->icoms[c].defn, "what is ordered");
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const int acts = m_->nacts, icoms = m_->nicoms;
    // Export runs first, as the argument, and Import then writes the same text back. Names that
    // are found update their objects, so neither count may grow.
    Import(kind, Export(kind));
    EXPECT_EQ(m_->nacts, acts);
    EXPECT_EQ(m_->nicoms, icoms);
  }
  EXPECT_STREQ(m_->acts[a].defn, "first second") << "written and read back as one line";
  EXPECT_STREQ(m_->acts[a].author, "Kim");
  // An empty note column does not create a notes record.
  EXPECT_EQ(m_->acts[a].notes, nullptr);
  EXPECT_STREQ(m_->icoms[c].defn, "what is ordered");
}

TEST_F(DictionaryTextTest, ImportKeepsTextsOfEmptyFieldsAndMakesUnknownNames) {
  const int a = Rec(m_, "Alpha");
  Set(m_->acts[a].defn, "kept");
  // More than the 32767 that a signed 16-bit length can hold.
  const std::string longDefinition(40000, 'd');
  // Columns go by position, not by the header, which names only two of them here. In the first
  // line the definition and status are empty, "new note" is the note and Lee the author. The name
  // alpha finds Alpha despite its case. In Gamma's line the four tabs after the definition pass
  // over note, status and author to reach the source. Delta has neither further fields nor a line
  // end.
  Import(0,
         "Name\tDefinition\r\n"
         "alpha\t\tnew note\t\tLee\r\n"
         "\t\r\n"
         "Gamma\t" +
             longDefinition +
             "\t\t\t\tBook\r\n"
             "Delta");
  EXPECT_STREQ(m_->acts[a].defn, "kept");
  ASSERT_NE(m_->acts[a].notes, nullptr);
  EXPECT_STREQ(m_->acts[a].notes->note, "new note");
  EXPECT_STREQ(m_->acts[a].author, "Lee");
  Import(0, "Name\r\nAlpha\t\t\tDRAFT\r\n");
  EXPECT_STREQ(m_->acts[a].status, "DRAFT");
  int gamma = -1, delta = -1, made = 0;
  for (int i = 0; i < m_->actslots; ++i) {
    if (!m_->acts[i].inuse || !m_->acts[i].name) continue;
    const std::string name = m_->acts[i].name;
    if (name == "Gamma") gamma = i;
    if (name == "Delta") delta = i;
    // Counts every named activity besides Alpha, so that an object made from a bad line would
    // show. Gamma and Delta make 2.
    if (name != "Alpha") ++made;
  }
  EXPECT_EQ(made, 2) << "the line of only a tab is skipped";
  // This must stop the test, since gamma is used as an index in the next lines.
  ASSERT_GE(gamma, 0);
  EXPECT_EQ(std::string(m_->acts[gamma].defn), longDefinition) << "a long line is read whole";
  EXPECT_STREQ(m_->acts[gamma].source, "Book");
  EXPECT_GE(delta, 0);
}

TEST_F(DictionaryTextTest, MissingFileAndCancelledDialog) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  // No test step has written the file yet, so the dialog names a path that cannot be opened.
  pm::exchange::import_dictionary_text(nullptr, 0, pm::uiresources::kHelpImportActivitiesText);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Could not open file\n\n" + g_file + ".");
  // Without a host there is no dialog to supply a path. The export then returns 0 and shows no
  // further message.
  pm::exchange::SetAbcHost(nullptr);
  EXPECT_EQ(
      pm::exchange::export_dictionary_text(nullptr, 0, pm::uiresources::kHelpExportActivitiesText),
      0);
  EXPECT_EQ(box->Calls().size(), 1u);
}

}  // namespace
}  // namespace pm::test
