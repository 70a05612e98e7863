// The update-script callback: when a script goes to review and what the
// change manager receives, through the layer's own review call; and the
// refusal of every review while the change manager is not installed.
#include <QDialog>
#include <QWidget>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"
#include "repository/repomodels/plugin_repository.h"

namespace dialogbase_test {
namespace {

// What the change manager was handed, in its order.
struct Review {
  // The fields stand in the order of the change manager's arguments, and RecordReview fills them
  // by position, so the two must change together.
  HWND parent;
  DWORD repository, value, object;
  // The text, the help file and the caption are kept as copies, so they can be compared after the
  // call has returned. The plain pointers are compared by address.
  std::string text, helpFile;
  void *texts1, *texts2, *script1, *script2;
  std::string caption;
  int one, passedOn;
  WORD cancelled;
  int inUse, duplicates;
  QNReviewWindowProc reviewWindow;
  void (*hook)();
  void* configuration;
};
// Global because RecordReview is a free function. The fixture empties it before each test, and the
// table test empties it again for each case.
std::vector<Review> g_reviews;

TVRURC RecordReview(HWND parent, DWORD repository, DWORD value, DWORD object, const char* text,
                    const char* helpFile, void* texts1, void* texts2, void* script1, void* script2,
                    const char* caption, int one, int passedOn, WORD cancelled, int inUse,
                    int duplicates, QNReviewWindowProc reviewWindow, void (*hook)(),
                    void* configuration) {
  // Builds three std::string fields from text, helpFile and caption, so none of these may be null.
  g_reviews.push_back({parent, repository, value, object, text, helpFile, texts1, texts2, script1,
                       script2, caption, one, passedOn, cancelled, inUse, duplicates, reviewWindow,
                       hook, configuration});
  // Differs from the 0 the callback gives when nothing is reviewed, so a 6 in a test shows both
  // that the change manager was reached and that its answer came back unchanged.
  return 6;
}

// Does nothing, as the tests compare just its address.
void ReviewWindow(void*, void*, void*, void*, void*) {}

// The change manager in the test: records the review's arguments.
struct RecordingReview final : pm::repodialogs::ChangeManagerHost {
  TVRURC updateScripts(HWND parent, DWORD repository, DWORD value, DWORD object, const char* text,
                       const char* helpFile, void* texts1, void* texts2, void* script1,
                       void* script2, const char* caption, int one, int passedOn, WORD cancelled,
                       int inUse, int duplicates, QNReviewWindowProc reviewWindow, void (*hook)(),
                       void* configuration) override {
    return RecordReview(parent, repository, value, object, text, helpFile, texts1, texts2, script1,
                        script2, caption, one, passedOn, cancelled, inUse, duplicates, reviewWindow,
                        hook, configuration);
  }
};

class UpdateCallbackTest : public DialogBaseTest {
 protected:
  void SetUp() override {
    DialogBaseTest::SetUp();
    g_reviews.clear();
    // Keeps the host that was installed before, so that TearDown can put it back for the tests
    // that follow.
    previous_ = pm::repodialogs::SetChangeManagerHost(&recording_);
  }
  void TearDown() override {
    // Must happen before the fixture is destroyed: recording_ is its member, and the library would
    // otherwise keep a pointer to a dead object.
    pm::repodialogs::SetChangeManagerHost(previous_);
    DialogBaseTest::TearDown();
  }
  // The callback with recognisable arguments.
  TVRURC Call(void* parent, WORD cancelled, QNOScriptConfiguration* configuration) {
    // The numbers 0x51, 42, 3 and 4 differ from each other, so two arguments that changed places
    // would show up in the record.
    return QNCllbckUpdateCallback(0x51, &texts1, &texts2, &script1, &script2, parent,
                                  "Review Changes", 42, cancelled, 3, 4, &ReviewWindow,
                                  configuration);
  }
  // Plain integers that lend four distinct addresses; the tests look at where they are, not at
  // what they hold.
  int texts1 = 0, texts2 = 0, script1 = 0, script2 = 0;
  RecordingReview recording_;
  pm::repodialogs::ChangeManagerHost* previous_ = nullptr;
};

TEST_F(UpdateCallbackTest, ReviewByFlagCancellationsAndConfiguration) {
  TestApp app;
  struct Case {
    const char* name;
    BOOL flag;
    WORD cancelled;
    int mode;  // -1: no configuration
    bool reviewed;
  };
  // The configuration decides first: mode 1 forces the review and mode 2 prevents it. With mode 0,
  // mode 3 or no configuration, the flag or a cancellation asks for it. So cancelled 1 is reviewed
  // without a configuration, but not with mode 2.
  const Case cases[] = {
      {"nothing asks for it", 0, 0, -1, false},
      {"the review-changes flag", 1, 0, -1, true},
      {"cancelled for security", 0, 1, -1, true},
      {"configuration forces it", 0, 0, 1, true},
      {"configuration suppresses it", 1, 0, 2, false},
      {"configuration suppresses even cancellations", 0, 1, 2, false},
      {"configuration leaves it to the flag", 1, 0, 0, true},
      {"configuration leaves it, nothing asks", 0, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_reviews.clear();
    app.m_bReviewChanges = c.flag;
    QNOScriptConfiguration configuration;
    // Set just for modes from 0 up, since -1 stands for no configuration and would turn into a
    // huge DWORD. For -1 the call below gets a null pointer.
    if (c.mode >= 0) configuration.m_nReviewDisplayMode = static_cast<DWORD>(c.mode);
    const TVRURC answer = Call(nullptr, c.cancelled, c.mode >= 0 ? &configuration : nullptr);
    EXPECT_EQ(answer, c.reviewed ? 6 : 0);
    EXPECT_EQ(g_reviews.size(), c.reviewed ? 1u : 0u);
  }
}

TEST_F(UpdateCallbackTest, ChangeManagerGetsTheNineteenArgumentsInOrder) {
  TestApp app;
  CWnd main;
  ASSERT_TRUE(main.Attach(new QWidget));
  app.m_pMainWnd = &main;
  app.m_pszHelpFilePath = "/opt/help/modeller.hlp";
  app.m_strChangeManagerText = "manager text";
  app.m_nChangeManagerValue = 0x77;
  app.m_bReviewChanges = 1;
  app.UseRepository(0x2001);
  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  // Has no widget, so it is a parent that is not null and yet has no window handle; the review
  // must then fall back to the main window.
  CWnd windowless;
  QNOScriptConfiguration configuration;

  // Three calls for the three kinds of parent: none, one with a window and one without. The
  // cancelled word 0x0003 must arrive as 3, not reduced to a yes or no.
  ASSERT_EQ(Call(nullptr, 0x0003, &configuration), 6);
  ASSERT_EQ(Call(&owner, 0, nullptr), 6);
  ASSERT_EQ(Call(&windowless, 0, nullptr), 6);
  ASSERT_EQ(g_reviews.size(), 3u);
  // Taken after all three calls, since a later push_back could move the records and leave the
  // reference dangling.
  const Review& r = g_reviews[0];
  EXPECT_EQ(r.parent, main.GetSafeHwnd()) << "no parent: the main window";
  EXPECT_EQ(r.repository, 0x2001u);
  EXPECT_EQ(r.value, 0x77u);
  EXPECT_EQ(r.object, 0x51u);
  EXPECT_EQ(r.text, "manager text");
  EXPECT_EQ(r.helpFile, "/opt/help/modeller.hlp");
  EXPECT_EQ(r.texts1, &texts1);
  EXPECT_EQ(r.texts2, &texts2);
  EXPECT_EQ(r.script1, &script1);
  EXPECT_EQ(r.script2, &script2);
  EXPECT_EQ(r.caption, "Review Changes");
  // Not among the arguments of Call: the callback puts this 1 in by itself.
  EXPECT_EQ(r.one, 1);
  EXPECT_EQ(r.passedOn, 42);
  EXPECT_EQ(r.cancelled, 3);
  EXPECT_EQ(r.inUse, 3);
  EXPECT_EQ(r.duplicates, 4);
  EXPECT_EQ(r.reviewWindow, &ReviewWindow);
  EXPECT_EQ(r.configuration, &configuration);
  ASSERT_NE(r.hook, nullptr);
  // The hook takes no arguments, so it has to find the application on its own; the count shows
  // that it reached this one.
  r.hook();
  EXPECT_EQ(app.Count("ReviewCallbackHook"), 1)
      << "the hook is the application's ReviewCallbackHook";
  EXPECT_EQ(g_reviews[1].parent, owner.GetSafeHwnd()) << "the parent's window";
  EXPECT_EQ(g_reviews[2].parent, main.GetSafeHwnd()) << "a parent without a window";
}

TEST_F(UpdateCallbackTest, TheLayerReachesItThroughTheRegisteredCallback) {
  TestApp app;
  app.m_bReviewChanges = 1;
  CQNClassFactory registry;
  registry.SetUpdateCallback(&QNCllbckUpdateCallback);
  // PluginReview is given no callback, so it must find the one registered with the current class
  // factory. That is why the fixture's factory is swapped for this registry during the call.
  CQNObject::SetCurrentClassFactory(&registry);
  int displays = 0, script = 0;
  const TVRURC answer = PluginReview(0x61, &displays, nullptr, &script, nullptr, nullptr, "Save", 1,
                                     0, nullptr, nullptr);
  // Put back before the checks, because a failed ASSERT leaves the test at once and the registry
  // is a local that ends with it.
  CQNObject::SetCurrentClassFactory(&factory);
  EXPECT_EQ(answer, 6);
  ASSERT_EQ(g_reviews.size(), 1u);
  EXPECT_EQ(g_reviews[0].object, 0x61u);
  EXPECT_EQ(g_reviews[0].texts1, &displays);
  EXPECT_EQ(g_reviews[0].texts2, nullptr);
  EXPECT_EQ(g_reviews[0].script1, &script);
  EXPECT_EQ(g_reviews[0].caption, "Save");
}

TEST_F(UpdateCallbackTest, WithoutCallsOfItsOwnTheCallbackRunsTheChangeManager) {
  // With no host set, the callback goes to the library's own change manager. TearDown still puts
  // back the host from before SetUp.
  pm::repodialogs::SetChangeManagerHost(nullptr);
  TestApp app;
  // Asks for the review, so the 0 below comes from the change manager having nothing to show and
  // not from the decision to skip it.
  app.m_bReviewChanges = 1;
  // Nothing to show: the change manager answers 0 without a window or box.
  CPtrList none1, none2;
  EXPECT_EQ(QNCllbckUpdateCallback(0x51, &none1, &none2, nullptr, nullptr, nullptr, "Save", 1, 0, 0,
                                   0, nullptr, nullptr),
            0);
  EXPECT_TRUE(box->Calls().empty());
  EXPECT_TRUE(g_reviews.empty());
}

TEST_F(UpdateCallbackTest, WithoutAnApplicationOnlyCancellationsAskForAReview) {
  // Without an application there is no flag to read, so cancelled 0 gives no review and cancelled
  // 1 gives one. That review has a null parent and repository 0, as there is neither a main window
  // nor a current repository to take.
  EXPECT_EQ(Call(nullptr, 0, nullptr), 0);
  EXPECT_EQ(Call(nullptr, 1, nullptr), 6);
  ASSERT_EQ(g_reviews.size(), 1u);
  EXPECT_EQ(g_reviews[0].parent, nullptr);
  EXPECT_EQ(g_reviews[0].repository, 0u);
  // The hook is handed over even without an application, and calling it then must simply return.
  g_reviews[0].hook();  // nothing to call
}

}  // namespace
}  // namespace dialogbase_test
