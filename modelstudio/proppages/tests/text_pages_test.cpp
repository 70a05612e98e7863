// The definition, source, diagram name and text, and unit-of-work pages on
// sheets over fake wrappers that offer or lack each interface, driven as a
// user does; each page is grabbed to a PNG.
#include <QApplication>
#include <string>
#include <vector>

#include "modelstudio/proppages/page_makers.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/proppages/text_pages.h"
#include "modelstudio/shell/core/xvmodel.h"

using namespace pm::test;
using Log = std::vector<std::string>;

namespace {

// The tests share CallLog, into which the fakes write a "name:text" entry for a store that reaches
// them. TakeLog hands those entries back, so comparing it shows which texts were written and in
// what order.
class TextPagesTest : public PageTest {};

// Joins the definition fake and a real XVModel in one object, so that a page given this wrapper
// finds both. There is no note fake here, which leaves the model's scope as the text for the note
// field.
class ModelWrapper : public Fake<FakeDefinition>, public XVModel {
 public:
  explicit ModelWrapper(sModel* model) : XVModel(model) {}
};

}  // namespace

// One page answers two start ids: 504 puts the focus in the note and 503 in the definition. The
// focused edit must have its caret at the start with nothing selected, hence a selection of 0 to
// 0.
TEST_F(TextPagesTest, DefinitionPageTakesTheFocusToTheFieldOfTheStartPage) {
  struct Case {
    UINT start;
    int focused;
  };
  for (const Case& c : {Case{504, CXVDefinitionTextPropPage::IDC_NOTE},
                        Case{503, CXVDefinitionTextPropPage::IDC_DEFINITION}}) {
    SCOPED_TRACE(c.start);
    Fake<FakeName, FakeDefinition, FakeNote> wrapper;
    CXVDefinitionTextPropPage page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool focused = false;
    // Starting from -1 means that the expected 0 can only come from GetSel.
    int start = -1, end = -1;
    RunSheet(sheet, c.start, [&](QDialog& d) {
      // The focus request is posted, not made at once, so the queue has to run before GetFocus is
      // read.
      pm::platform::DispatchPostedMessages();  // the page's focus request
      focused = ::GetFocus() == page.GetDlgItem(c.focused)->m_hWnd;
      EditOf(page, c.focused).GetSel(start, end);
      if (c.start == 504) GrabToPng(d, "definition_page_503.png");
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
  }
}

// With a model behind the wrapper, the note field turns into the scope: label, zoom prompt and
// zoom title change with it, and OK writes the text to the model.
TEST_F(TextPagesTest, DefinitionPageEditsTheScopeOnTheModelSheet) {
  sModel* model = NewModel();
  XVModel(model).SetScope("The whole business");
  ModelWrapper wrapper(model);
  CXVDefinitionTextPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string label, shown;
  RunSheet(sheet, 0, [&](QDialog&) {
    label = ShownText(page, CXVDefinitionTextPropPage::IDC_NOTE_LABEL);
    shown = EditOf(page, CXVDefinitionTextPropPage::IDC_NOTE).GetText();
    Retype(page, CXVDefinitionTextPropPage::IDC_NOTE, "Sales only");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(label, "Scope:");
  EXPECT_EQ(page.NoteZoom().GetPrompt(), "Scope:");
  EXPECT_EQ(page.NoteZoom().GetTitle(), "Scope Editor");
  EXPECT_EQ(shown, "The whole business");
  std::string scope;
  // Read through a fresh XVModel, since the scope belongs to the sModel and not to the wrapper
  // that stored it.
  XVModel(model).GetScope(scope);
  EXPECT_EQ(scope, "Sales only");
  // OK writes the definition too, although only the scope was retyped. The scope leaves no entry
  // because it goes to the model and not to a fake.
  EXPECT_EQ(TakeLog(), (Log{"definition:What it is"}));
}

// With neither a note nor a model to edit, the note's label, edit and zoom button are hidden, and
// the zoom editor keeps the title "Note Editor".
TEST_F(TextPagesTest, DefinitionPageWithoutNoteOrModelShowsOnlyTheDefinition) {
  Fake<FakeDefinition> wrapper;
  CXVDefinitionTextPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::vector<bool> shown;
  RunSheet(sheet, 0, [&](QDialog&) {
    for (int id :
         {CXVDefinitionTextPropPage::IDC_NOTE_LABEL, CXVDefinitionTextPropPage::IDC_NOTE,
          CXVDefinitionTextPropPage::IDC_NOTE_ZOOM, CXVDefinitionTextPropPage::IDC_DEFINITION,
          CXVDefinitionTextPropPage::IDC_DEFINITION_ZOOM}) {
      shown.push_back(Visible(page, id));
    }
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(page.NoteZoom().GetTitle(), "Note Editor");
}

// The definition is written first and its answer decides whether the note follows. On TRUE both
// entries appear and the sheet closes; on FALSE the log ends after the definition and the sheet
// stays open.
TEST_F(TextPagesTest, DefinitionPageStoresTheDefinitionBeforeTheNoteAndStopsWhenItIsRefused) {
  struct Case {
    BOOL definitionAnswer;
    Log log;
    bool closed;
  };
  for (const Case& c : {Case{TRUE, {"definition:What it is", "note:Later"}, true},
                        Case{FALSE, {"definition:What it is"}, false}}) {
    SCOPED_TRACE(c.definitionAnswer);
    CallLog().clear();
    Fake<FakeDefinition, FakeNote> wrapper;
    wrapper.FakeDefinition::answer = c.definitionAnswer;
    CXVDefinitionTextPropPage page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      Retype(page, CXVDefinitionTextPropPage::IDC_NOTE, "Later");
      ButtonOf(sheet, IDOK).Click();
      open = d.isVisible();
      // A sheet that stayed open after OK is cancelled here, before the driver returns.
      if (open) ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(!open, c.closed);
  }
}

TEST_F(TextPagesTest, SourcePageStoresItsTextAndFailsWithoutTheInterface) {
  Fake<FakeName, FakeSource> wrapper;
  CXVSourcePropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string shown, name;
  RunSheet(sheet, 0, [&](QDialog& d) {
    shown = EditOf(page, CXVSourcePropPage::IDC_SOURCE).GetText();
    name = ShownText(page, CXVSourcePropPage::IDC_NAME);
    GrabToPng(d, "source_page_506.png");
    Retype(page, CXVSourcePropPage::IDC_SOURCE, "Minutes");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(shown, "Interviews");
  EXPECT_EQ(name, "Order Entry");
  EXPECT_EQ(TakeLog(), (Log{"source:Minutes"}));

  Fake<FakeName> without;
  CXVSourcePropPage bare;
  // Stored directly, without a sheet: a wrapper that lacks the source interface makes the store
  // fail.
  EXPECT_FALSE(bare.StoreObject(&without, nullptr));
}

// Each row pairs what the wrapper allows with what OK may write. A name that can't be edited is
// disabled and not stored, while the author is still stored; a wrapper without an author hides
// that field and gets no author entry.
TEST_F(TextPagesTest, DiagramNamePageStoresWhatTheWrapperLetsChange) {
  struct Case {
    BOOL editable;
    BOOL hasAuthor;
    bool nameEnabled;
    bool authorShown;
    Log log;
  };
  for (const Case& c : {Case{TRUE, TRUE, true, true, {"name:Sales 2", "author:Kim Lee"}},
                        Case{FALSE, TRUE, false, true, {"author:Kim Lee"}},
                        Case{TRUE, FALSE, true, false, {"name:Sales 2"}}}) {
    SCOPED_TRACE(testing::Message() << c.editable << c.hasAuthor);
    CallLog().clear();
    Fake<FakeName, FakeAuthor> wrapper;
    wrapper.name = "Sales";
    wrapper.editable = c.editable;
    wrapper.hasAuthor = c.hasAuthor;
    CXVDiagramNamePropPage page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool nameEnabled = false, labelEnabled = false, authorShown = false, labelShown = false;
    std::string author;
    RunSheet(sheet, 0, [&](QDialog& d) {
      nameEnabled = Enabled(page, CXVDiagramNamePropPage::IDC_NAME);
      labelEnabled = Enabled(page, CXVDiagramNamePropPage::IDC_NAME_LABEL);
      authorShown = Visible(page, CXVDiagramNamePropPage::IDC_AUTHOR);
      labelShown = Visible(page, CXVDiagramNamePropPage::IDC_AUTHOR_LABEL);
      author = EditOf(page, CXVDiagramNamePropPage::IDC_AUTHOR).GetText();
      if (!c.editable) GrabToPng(d, "diagram_name_page_520.png");
      if (c.editable) {
        // Drops any selection, so that typing " 2" extends "Sales" to "Sales 2" instead of
        // replacing it.
        EditOf(page, CXVDiagramNamePropPage::IDC_NAME).SetSel(-1, -1);
        TypeInto(*page.GetDlgItem(CXVDiagramNamePropPage::IDC_NAME), " 2");
      }
      if (c.hasAuthor) TypeInto(*page.GetDlgItem(CXVDiagramNamePropPage::IDC_AUTHOR), " Lee");
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(nameEnabled, c.nameEnabled);
    EXPECT_EQ(labelEnabled, c.nameEnabled);
    EXPECT_EQ(authorShown, c.authorShown);
    EXPECT_EQ(labelShown, c.authorShown);
    EXPECT_EQ(author, c.hasAuthor ? "Kim" : "");
    EXPECT_EQ(TakeLog(), c.log);
    // Without an author the wrapper's "Kim" must stay as it was: the page neither showed it nor
    // wrote the empty field over it.
    EXPECT_EQ(wrapper.author, c.hasAuthor ? "Kim Lee" : "Kim");
  }
}

// The caption id given to the constructor, 11030, decides the tab's text, here "Diagram Text".
TEST_F(TextPagesTest, DiagramTextPageTabTakesTheCreatorsCaption) {
  Fake<FakeName, FakeDiagramText> wrapper;
  CXVDiagramTextPropPage page(11030);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string tab, shown;
  RunSheet(sheet, 0, [&](QDialog& d) {
    tab = sheet.GetTabControl()->GetItemText(0);
    shown = EditOf(page, CXVDiagramTextPropPage::IDC_TEXT).GetText();
    GrabToPng(d, "diagram_text_page_523.png");
    Retype(page, CXVDiagramTextPropPage::IDC_TEXT, "New text");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(tab, "Diagram Text");
  EXPECT_EQ(shown, "The diagram's text");
  EXPECT_EQ(TakeLog(), (Log{"diagramtext:New text"}));
}

// Titles and prompts are already set by the page's constructor, so no sheet is needed. The words
// stand in the order of the zoom indexes, 0 for objects to 3 for constraints.
TEST_F(TextPagesTest, UnitOfWorkZoomEditorsAreNamedAfterTheirTexts) {
  CXVUOWPropPage page;
  const char* words[] = {"Objects", "Facts", "Description", "Constraints"};
  for (int i = 0; i < CXVUOWPropPage::kTexts; ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(page.Zoom(i).GetTitle(), std::string(words[i]) + " Editor");
    EXPECT_EQ(page.Zoom(i).GetPrompt(), std::string(words[i]) + ":");
  }
}

// A text changed only in the zoom editor must mark the page as modified, and OK then stores all
// four texts, the three untouched ones included.
TEST_F(TextPagesTest, UnitOfWorkFactsEditedInTheZoomEditorAreStoredWithTheOtherThree) {
  Fake<FakeName, FakeUOW> wrapper;
  // Empty texts, so that showing them does not count as a change of the edits.
  wrapper.objects = wrapper.facts = wrapper.description = wrapper.constraints = "";
  CXVUOWPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool modifiedBefore = true, modifiedAfter = false;
  std::string editorTitle;
  RunSheet(sheet, 0, [&](QDialog& d) {
    GrabToPng(d, "uow_page_508.png");
    modifiedBefore = page.IsModified() != FALSE;
    // Set before the click below, because the zoom editor opens as a dialog of its own and this
    // driver has to fill it and close it with OK.
    pm::platform::ui::SetDialogDriver([&](QDialog& editor) {
      editorTitle = editor.windowTitle().toStdString();
      CWnd* dialog = CWnd::FromOwnWidget(&editor);
      for (int id : {38101, 38102}) {  // the wrapping and the scrolling edit
        // Text goes only to an edit that is visible, so the test doesn't depend on which of the
        // two the editor shows.
        if (dialog->GetDlgItem(id)->IsWindowVisible()) {
          TypeInto(*dialog->GetDlgItem(id), "Paid");
        }
      }
      ButtonOf(*dialog, IDOK).Click();
    });
    // The zoom button's id is one above that of the edit it belongs to.
    ButtonOf(page, CXVUOWPropPage::IDC_FACTS + 1).Click();
    modifiedAfter = page.IsModified() != FALSE;
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_FALSE(modifiedBefore);
  EXPECT_EQ(editorTitle, "Facts Editor");
  EXPECT_TRUE(modifiedAfter);
  EXPECT_EQ(TakeLog(), (Log{"objects:", "facts:Paid", "description:", "constraints:"}));
}

// A refused text used to be hidden behind the objects' answer, so the sheet
// closed as if all four were stored.
TEST_F(TextPagesTest, UnitOfWorkStoreFailsWhenAnyTextIsRefusedAfterWritingAllFour) {
  for (int refused = 0; refused < CXVUOWPropPage::kTexts; ++refused) {
    SCOPED_TRACE(refused);
    CallLog().clear();
    Fake<FakeUOW> wrapper;
    wrapper.answers[refused] = FALSE;
    CXVUOWPropPage page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      // The change is made in the last text while the refused index runs from 0 to 3, so a refusal
      // also has to count when it concerns a text the user did not touch.
      TypeInto(*page.GetDlgItem(CXVUOWPropPage::IDC_CONSTRAINTS), "!");
      ButtonOf(sheet, IDOK).Click();
      open = d.isVisible();
      if (open) ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_TRUE(open);
    // Four entries even when index 0 is refused show that a refusal does not cut the writing
    // short, unlike on the definition page, where it stops the note.
    EXPECT_EQ(TakeLog().size(), 4u);
  }
}

TEST_F(TextPagesTest, UnitOfWorkPageWithoutTheInterfaceStaysEmptyAndFailsToStore) {
  Fake<FakeName> wrapper;
  CXVUOWPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string texts;
  RunSheet(sheet, 0, [&](QDialog&) {
    for (int id : {CXVUOWPropPage::IDC_OBJECTS, CXVUOWPropPage::IDC_FACTS,
                   CXVUOWPropPage::IDC_DESCRIPTION, CXVUOWPropPage::IDC_CONSTRAINTS}) {
      texts += EditOf(page, id).GetText();
    }
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(texts, "");
  // The sheet was cancelled, so the store is asked for directly to see it fail.
  EXPECT_FALSE(page.StoreObject(&wrapper, &sheet));
}

// Runs through the template ids with the caption each is made with. A row with caption 0 expects
// the page's own tab text, such as "Source" for 506; ids 503 and 504 both give "Definition".
TEST_F(TextPagesTest, PageMakerAnswersThePageOfEachTemplate) {
  struct Case {
    UINT id;
    UINT caption;
    const char* tab;
  };
  for (const Case& c :
       {Case{503, 0, "Definition"}, Case{504, 0, "Definition"}, Case{505, 16109, "Status"},
        Case{506, 0, "Source"}, Case{508, 0, "UOW"}, Case{520, 0, "Name"}, Case{521, 16409, "Kit"},
        Case{523, 11030, "Diagram Text"}, Case{524, 0, "Text"}, Case{547, 16410, "General"},
        Case{548, 16411, "Style"}, Case{554, 0, "Type"}}) {
    SCOPED_TRACE(c.id);
    auto page = pm::proppages::MakeTextAndDiagramPage(c.id, c.caption);
    // Ends the test on null, since the lines below dereference the page.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsPage(c.id));
    // The wrapper offers only a name, so pages that find no interface of their own must still open
    // and show their tab.
    Fake<FakeName> wrapper;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    // The sheet gets a plain pointer and the page stays owned by the variable above, which is
    // declared before the sheet and so outlives it.
    sheet.AddObjectPage(page.get());
    std::string tab;
    RunSheet(sheet, 0, [&](QDialog&) {
      tab = sheet.GetTabControl()->GetItemText(0);
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_EQ(tab, c.tab);
  }
  // An id the maker does not handle, such as 501, gives null, which a caller has to check for.
  EXPECT_EQ(pm::proppages::MakeTextAndDiagramPage(501, 0), nullptr);
}
