// The typed confirmation and the wizard: OK exactly when the typed word is
// the confirmation word in any case; step captions and the walk over pages.
#include <gtest/gtest.h>

#include <QDialog>
#include <deque>

#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "uikits/uikit/uiconfirmdeletedialog.h"
#include "uikits/uikit/uikit_module.h"
#include "uikits/uikit/uiwizard.h"

namespace {

TEST(Confirmation, OkExactlyWhenTheUpperCasedTextIsTheWord) {
  // The cases below pass the word literally, so this ties them to the word the program really asks
  // for.
  ASSERT_EQ(pm::uikit::ConfirmationWord(), "YES");
  struct Case {
    const char* typed;
    bool ok;
  };
  // The whole text is compared, with no trimming: a space before or after the word fails, and so
  // does empty text.
  for (const Case& c :
       {Case{"YES", true}, Case{"yes", true}, Case{"yEs", true}, Case{"YES ", false},
        Case{"YE", false}, Case{"", false}, Case{" YES", false}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(pm::uikit::IsConfirmation(c.typed, "YES"), c.ok);
  }
}

// OK is judged anew when the text changes, so it goes off again when yes is cut back to ye. The
// title is the application's name.
TEST(Confirmation, DialogShowsTheMessageAndEnablesOkWhileYesIsTyped) {
  CWinApp app("Modeller");
  CUIConfirmDeleteDialog dialog("Delete the model Plan?");
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    EXPECT_EQ(dialog.GetWindowText(), "Modeller");
    EXPECT_EQ(dialog.GetDlgItemText(1006), "Delete the model Plan?");
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->IsWindowEnabled());
    auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(1001));
    edit->SetText("ye");
    EXPECT_FALSE(ok->IsWindowEnabled());
    edit->SetText("yes");
    EXPECT_TRUE(ok->IsWindowEnabled());
    edit->SetText("ye");
    EXPECT_FALSE(ok->IsWindowEnabled());
    d.reject();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
}

TEST(WizardCaption, ImportOnPageTwoOfFive) {
  EXPECT_EQ(pm::uikit::StepCaption("Import", 2, 5), "Import - Step 2 of 5");
}

// A page whose runs answer from a script instead of showing a window.
class ScriptedPage : public CUIWizardPage {
 public:
  // The pages of one wizard share one queue, so results are used in the order of the runs,
  // whichever page is shown. The queue must outlive the pages.
  explicit ScriptedPage(std::deque<INT_PTR>* script)
      : CUIWizardPage(500, nullptr, nullptr, false), script_(script) {}
  // Records the step number the page has in this run, then uses up one result. The script must
  // hold an entry for each run, as front on an empty deque is undefined.
  INT_PTR DoModal() override {
    shown.push_back(Step());
    const INT_PTR r = script_->front();
    script_->pop_front();
    return r;
  }
  std::vector<unsigned> shown;

 private:
  std::deque<INT_PTR>* script_;
};

// Returns the type of the CFXException that f throws, or 0 when f returns normally; other
// exceptions pass through.
int TypeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const CFXException& e) {
    EXPECT_EQ(e.Domain(), "CommonUserInterface\\CUIWizardFramework");
    return e.Type();
  }
  return 0;
}

TEST(WizardFramework, WalksPagesByTheirResultsAndThrowsOutsideThem) {
  // Page 1 next, page 2 next, page 3 back, page 2 next, page 3 finish: 1 goes on, 2 goes back and
  // 3 ends the wizard, so pages 2 and 3 are each shown twice.
  std::deque<INT_PTR> script{1, 1, 2, 1, 3};
  ScriptedPage p1(&script), p2(&script), p3(&script);
  CUIWizardFramework wizard;
  wizard.AddPage(&p1);
  wizard.AddPage(&p2);
  wizard.AddPage(&p3);
  EXPECT_EQ(wizard.Execute(), CUIWizardFramework::Finished);
  EXPECT_EQ(p2.shown, (std::vector<unsigned>{2, 2}));
  EXPECT_EQ(p3.shown, (std::vector<unsigned>{3, 3}));
  EXPECT_EQ(p3.Count(), 3);

  std::deque<INT_PTR> cancel{4};
  ScriptedPage only(&cancel);
  CUIWizardFramework one;
  one.AddPage(&only);
  EXPECT_EQ(one.Execute(), CUIWizardFramework::Cancelled);

  struct Case {
    const char* name;
    std::deque<INT_PTR> results;
  };
  // A single page is first and last at once, so both 1 and 2 lead outside the wizard, while -1 and
  // 0 are no page's answer. All four end in type 3.
  for (const Case& c : {Case{"Next on the last page", {1}}, Case{"Back on the first", {2}},
                        Case{"no window", {-1}}, Case{"zero", {0}}}) {
    SCOPED_TRACE(c.name);
    // The page pops from its script, so it gets a copy instead of the const case.
    std::deque<INT_PTR> s = c.results;
    ScriptedPage page(&s);
    CUIWizardFramework w;
    w.AddPage(&page);
    EXPECT_EQ(TypeOf([&] { w.Execute(); }), 3);
  }
  CUIWizardFramework empty;
  EXPECT_EQ(TypeOf([&] { empty.Execute(); }), 2);
  // A null page is refused and not added: the wizard is still empty in the next line and throws
  // type 2 again.
  EXPECT_EQ(TypeOf([&] { empty.AddPage(nullptr); }), 1);
  EXPECT_EQ(TypeOf([&] { empty.Execute(); }), 2);
}

// Real pages: the caption is built from the template's anew on every run;
// Cancel ends at once without the page's own hooks.
class Page : public CUIWizardPage {
 public:
  Page() : CUIWizardPage(500, nullptr, nullptr, false) {}
  int hooks = 0;

 protected:
  void OnNext_() override { ++hooks; }
  void OnBack_() override { ++hooks; }
  void OnFinish_() override { ++hooks; }
};

TEST(WizardFramework, PagesShowTheirStepInTheCaptionEachTimeTheyAreShown) {
  CWinApp app("UiKitTest");
  Page pages[4];
  CUIWizardFramework wizard;
  for (Page& p : pages) wizard.AddPage(&p);
  std::vector<std::string> captions;
  int run = 0;
  // The runs show pages 1, 2, 3 and 2 again. The second showing of page 2 proves that the step is
  // not appended to the caption left by the first.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* wnd = CWnd::FromOwnWidget(&d);
    captions.push_back(wnd->GetWindowText());
    auto* page = dynamic_cast<CUIWizardPage*>(wnd);
    // Next, Next, Back (from page 3), Cancel.
    switch (run++) {
      case 0:
      case 1:
        page->OnNext();
        break;
      case 2:
        page->OnBack();
        break;
      default:
        d.reject();
        break;
    }
  });
  EXPECT_EQ(wizard.Execute(), CUIWizardFramework::Cancelled);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(captions, (std::vector<std::string>{"Import - Step 1 of 4", "Import - Step 2 of 4",
                                                "Import - Step 3 of 4", "Import - Step 2 of 4"}));
  EXPECT_EQ(pages[1].hooks, 1);  // Next once; Cancel calls no hook
}

// The page is run on its own, never added to a wizard, so no step is put in its caption.
TEST(WizardFramework, APageWithoutSequenceKeepsItsTemplateCaption) {
  CWinApp app("UiKitTest");
  Page page;
  std::string caption;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    caption = CWnd::FromOwnWidget(&d)->GetWindowText();
    d.reject();
  });
  EXPECT_EQ(page.DoModal(), CUIWizardPage::kCancel);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(caption, "Import");
}

}  // namespace
