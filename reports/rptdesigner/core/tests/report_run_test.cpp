// The report run over the fake model: what it reads, what it reports and
// which target it hands the data to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace {

using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// The target of a run of an output type other than TEXT in these tests:
// notes the kinds of the sections it is given and steps the progress as a
// generator with `steps` texts of its own would.
struct SeenByTarget {
  std::vector<int> kinds;
  std::vector<std::string> titles;
  int shows = 0;
};
// Takes over the run data through its base class but only borrows `seen`, which belongs to the
// fixture and has to outlive the target.
class FakeTarget : public CGenTarget {
 public:
  FakeTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress, int steps,
             SeenByTarget* seen)
      : CGenTarget(std::move(data), progress), steps_(steps), seen_(seen) {}
  // Steps one text per section and then `steps_` more. The bar test counts on exactly this sum, so
  // a further StepText here would shift the ranges it expects.
  int Generate() override {
    for (int i = 0; i < m_pData->GetSectionCount(); ++i) {
      seen_->kinds.push_back(m_pData->GetSectionKind(i));
      seen_->titles.push_back(m_pData->GetTitle(i));
      m_pProgress->StepText("section");
    }
    for (int i = 0; i < steps_; ++i) m_pProgress->StepText("own");
    return 1;
  }
  int Show() override {
    ++seen_->shows;
    return 1;
  }

 private:
  int steps_;
  SeenByTarget* seen_;
};

// The caller owns the list: it goes to FreePictureList or is handed to the run through the model.
// A pair holds the diagram's name and whether it was drawn; an undrawn one gets no pPicture, which
// is what the run reports.
SPictureList* Pictures(const std::vector<std::pair<std::string, bool>>& diagrams) {
  auto* list = new SPictureList;
  list->nCount = static_cast<DWORD>(diagrams.size());
  // One slot more than the diagrams, so that a test can append an entry by hand and raise nCount
  // without allocating again.
  list->ppPictures = new SDiagramPicture*[diagrams.size() + 1];
  for (std::size_t i = 0; i < diagrams.size(); ++i) {
    list->ppPictures[i] = new SDiagramPicture;
    list->ppPictures[i]->sName = diagrams[i].first;
    if (diagrams[i].second) list->ppPictures[i]->pPicture = new SEMFPicture;
  }
  return list;
}

const std::string kMissing =
    " - Picture not generated! It's very likely that the intended diagram is too big. Solutions: "
    "break it into smaller Subject Areas or use a lower zoom level.   (";

class ReportRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    model_.propertyTrees[100] = Table("Activity", 100, true, {Leaf("Name", 101, true)});
    // A factory rather than one set, because the run data deletes the record sets it is given and
    // some tests read id 100 more than once in a run.
    model_.recordSets[100] = [] {
      auto* set = new FakeRecordSet({JXR_COLUMN_TEXT}, {FakeId(101)});
      set->AddRow({Text("A0")});
      return set;
    };
    model_.propertyTrees[300] = Table("Diagram", 300, true, {Leaf("Name", 301, true)});
    model_.pictureIds = {300};
    // HTML comes before RTF: TearDown takes the saved makers back by these positions, 0 for HTML
    // and 1 for RTF.
    for (int type : {JXR_OUTPUT_HTML, JXR_OUTPUT_RTF}) {
      previousMakers_.push_back(pm::rptdesigner::SetTargetMaker(
          type, [this, type](std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress) {
            return std::make_unique<FakeTarget>(std::move(data), progress,
                                                type == JXR_OUTPUT_HTML ? 3 : 5, &seen_);
          }));
    }
  }
  // The makers are global and the lambdas capture this fixture, so they have to be replaced before
  // it is destroyed.
  void TearDown() override {
    pm::rptdesigner::SetTargetMaker(JXR_OUTPUT_HTML, previousMakers_[0]);
    pm::rptdesigner::SetTargetMaker(JXR_OUTPUT_RTF, previousMakers_[1]);
    RunTest::TearDown();
  }
  void NoTargetFor(int type) { pm::rptdesigner::SetTargetMaker(type, nullptr); }
  // One string per error list shown, not per error: two errors of one run come back as a single
  // string with two lines.
  std::vector<std::string> Errors() const { return script_.shownErrors; }

  SeenByTarget seen_;
  std::vector<pm::rptdesigner::TargetMaker> previousMakers_;
};

// The document is element 0, so the section without a tree is element 3 and its error ends in
// "(3)". The model is not asked for it and it writes nothing, which leaves two data requests and
// two tables in the output; the run still returns 1.
TEST_F(ReportRunTest, SectionsAreReadInOrderAndALackingSelectionIsNotedWhileTheRunGoesOn) {
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(100), "Tasks");
  Section(100, "Activities");  // no selection
  // Read after the sections are added, since AddSection gives back a property tree of its own and
  // would raise the count.
  const int releasesBefore = model_.releases;
  boxes_->Answer(IDYES);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
  ASSERT_GE(script_.texts.size(), 3u);
  EXPECT_EQ(script_.texts[0], "Getting data for section: 'Activities' section");
  EXPECT_EQ(script_.texts[1], "Getting data for section: 'Tasks' section");
  EXPECT_EQ(model_.dataRequests, (std::vector<std::int32_t>{100, 100}));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"There are some errors. Do you want to see the errors?"});
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"No selection for section: 'Activities' section(3)\n"});
  EXPECT_EQ(Output(".csv"),
            "\"Activity Name\"\r\nA0\r\n\r\n\r\n\"Activity Name\"\r\nA0\r\n\r\n\r\n");
  EXPECT_EQ(Opened(1).size(), 1u);
  EXPECT_EQ(model_.releases - releasesBefore, 2);  // both property trees went back
}

// A run without data returns 0 and makes no file, with or without errors; errors only decide
// whether the question box comes up. The high end is 0 and not the -1 the script starts with, so
// the range is set even when there are no sections.
TEST_F(ReportRunTest, NothingToCollectEndsQuietlyOrWithTheErrors) {
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);  // only the document element
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(script_.high, 0);
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "T.csv"));

  Section(100, "Activities");
  Section(100, "Tasks");
  boxes_->Answer(IDYES);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"No selection for section: 'Activities' section(1)\n"
                                               "No selection for section: 'Tasks' section(2)\n"});
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "T.csv"));
  EXPECT_TRUE(Opened().empty());
  EXPECT_EQ(script_.liveProgress, 0);
}

// The result tells whether the list has a drawn picture, not whether errors were added: A1 makes
// the first call true though A0 and A2 each get a line. An empty list gives false without a line,
// the undrawn D gives false with one.
TEST_F(ReportRunTest, MissingPicturesAreReportedOnePerDiagram) {
  CJXRErrorList errors;
  SPictureList* mixed = Pictures({{"A0", false}, {"A1", true}, {"A2", false}});
  mixed->ppPictures[3] = nullptr;
  mixed->nCount = 4;  // a null entry is passed over
  EXPECT_TRUE(GetJXRReportRunner()->ReportMissingPictures(mixed, &errors, 4));
  EXPECT_EQ(errors.GetText(), "A0" + kMissing + "4)\nA2" + kMissing + "4)\n");
  FreePictureList(mixed);

  CJXRErrorList none;
  SPictureList* empty = Pictures({});
  EXPECT_FALSE(GetJXRReportRunner()->ReportMissingPictures(empty, &none, 1));
  EXPECT_FALSE(none.HasErrors());
  FreePictureList(empty);
  SPictureList* failed = Pictures({{"D", false}});
  EXPECT_FALSE(GetJXRReportRunner()->ReportMissingPictures(failed, &none, 2));
  EXPECT_EQ(none.GetText(), "D" + kMissing + "2)\n");
  FreePictureList(failed);
}

// For RTF and HTML a picture section with nothing drawn ends the reading at section 2, while TEXT
// goes on and reads 100 again as section 3. What was read before is still generated, so Run
// returns 1 in each case.
TEST_F(ReportRunTest, APictureSectionWithoutPicturesEndsCollectionForHtmlAndRtfOnly) {
  model_.pictures[300] = [] { return Pictures({{"A0", false}, {"A1", false}}); };
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(300), "Diagrams");
  t_->AddSection(FakeId(100), "Later");
  struct Case {
    int type;
    int pictureKind;
    std::vector<std::int32_t> read;
  };
  // TEXT comes last because the checks after the loop look at seen_ and the .csv file as this last
  // run left them.
  for (const Case& c : {Case{JXR_OUTPUT_RTF, 1, {100, 300}}, Case{JXR_OUTPUT_HTML, 2, {100, 300}},
                        Case{JXR_OUTPUT_TEXT, 0, {100, 300, 100}}}) {
    SCOPED_TRACE(c.type);
    model_.dataRequests.clear();
    model_.pictureKinds.clear();
    seen_ = {};
    script_.shownErrors.clear();
    t_->SetOutputType(c.type);
    boxes_->Answer(IDYES);
    EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
    EXPECT_EQ(model_.dataRequests, c.read);
    EXPECT_EQ(model_.pictureKinds, std::vector<int>{c.pictureKind});
    EXPECT_EQ(Errors(), std::vector<std::string>{"A0" + kMissing + "2)\nA1" + kMissing + "2)\n"});
  }
  // The RTF and HTML targets had the table and the empty picture section.
  EXPECT_TRUE(seen_.kinds.empty());  // the TEXT run went to the delimited text
  EXPECT_EQ(Output(".csv"),
            "\"Activity Name\"\r\nA0\r\n\r\n\r\n\"Activity Name\"\r\nA0\r\n\r\n\r\n");

  t_->SetOutputType(JXR_OUTPUT_RTF);
  // No hides the errors but does not stop the run: the target still gets the table of section 1
  // and an empty entry for section 2, and nothing of "Later".
  boxes_->Answer(IDNO);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
  EXPECT_EQ(seen_.kinds, (std::vector<int>{JXR_SECTION_RECORDSET, JXR_SECTION_EMPTY}));
  EXPECT_EQ(seen_.titles, (std::vector<std::string>{"1. 'Activities' section", ""}));
}

// Ids and tables that count their frees.
using pm::rptdesigner::testing::FakeId;
using pm::rptdesigner::testing::FakeRecordSet;
using pm::rptdesigner::testing::FakeValue;
int g_freedIds = 0;
int g_freedSets = 0;
// A copy would count too when destroyed and push the total above the number of ids made. The using
// declaration is there because the implicit assignment operator of the class would hide the
// inherited ones.
struct CountedId : FakeId {
  using ID_OBJECTLong::operator=;
  explicit CountedId(std::int32_t value) : FakeId(value) {}
  ~CountedId() override { ++g_freedIds; }
};
struct CountedSet : FakeRecordSet {
  CountedSet() : FakeRecordSet({JXR_COLUMN_TEXT}, {FakeId(311)}) {
    FakeValue v;
    v.type = JXR_COLUMN_TEXT;
    v.text = "A0";
    AddRow({v});
  }
  ~CountedSet() override { ++g_freedSets; }
};

TEST_F(ReportRunTest, APictureRunFreesThePicturesTablesAndIds) {
  model_.pictures[300] = [] {
    SPictureList* list = Pictures({{"A0", true}, {"A1", true}});
    for (DWORD i = 0; i < list->nCount; ++i) {
      SDiagramPicture* d = list->ppPictures[i];
      for (std::int32_t category : {51, 52}) {
        auto* spot = new SPictureDetails;
        spot->sName = "spot";
        // The spot and the diagram's list each get an id object of their own, as each is freed
        // separately; one shared object would be deleted twice.
        spot->pCategoryId = new CountedId(category);
        d->pPicture->m_details.Add(spot);
        d->categoryIds.Add(new CountedId(category));
        d->recordSets.Add(new CountedSet);
      }
    }
    return list;
  };
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(300), "Diagrams");
  for (int type : {JXR_OUTPUT_RTF, JXR_OUTPUT_HTML}) {
    SCOPED_TRACE(type);
    g_freedIds = g_freedSets = 0;
    seen_ = {};
    t_->SetOutputType(type);
    EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
    EXPECT_EQ(seen_.kinds, (std::vector<int>{JXR_SECTION_RECORDSET, JXR_SECTION_PICTURES}));
    // Two pictures, each with two hot-spot ids, two category ids and two tables.
    EXPECT_EQ(g_freedIds, 8);
    EXPECT_EQ(g_freedSets, 4);
  }
}

// With the picture section first, nothing has been collected when the reading ends, so the table
// after it is not requested and Run returns 0. The errors are still offered.
TEST_F(ReportRunTest, AFailingFirstPictureSectionGeneratesNothing) {
  model_.pictures[300] = [] { return Pictures({{"A0", false}}); };
  t_->AddSection(FakeId(300), "Diagrams");
  t_->AddSection(FakeId(100), "Activities");
  t_->SetOutputType(JXR_OUTPUT_RTF);
  boxes_->Answer(IDYES);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(model_.dataRequests, std::vector<std::int32_t>{300});
  EXPECT_TRUE(seen_.kinds.empty());
  EXPECT_EQ(Errors(), std::vector<std::string>{"A0" + kMissing + "1)\n"});

  // A null list is the same as a list without pictures, and adds no line.
  model_.pictures.clear();
  script_.shownErrors.clear();
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_TRUE(seen_.kinds.empty());
  EXPECT_EQ(Messages().size(), 1u);  // only the first run asked
}

// pos grows by the step with each text, so it meets high only if the range matches the number of
// texts really sent. Three sections give 3 texts for reading and 3 for generating, 6 for TEXT; the
// fake targets add 5 for RTF (11) and 3 for HTML (9).
TEST_F(ReportRunTest, TheBarsRangeCountsEveryTextOfTheRunAndEndsFull) {
  for (const char* name : {"One", "Two", "Three"}) t_->AddSection(FakeId(100), name);
  for (auto [type, high] :
       {std::pair{JXR_OUTPUT_RTF, 11}, {JXR_OUTPUT_HTML, 9}, {JXR_OUTPUT_TEXT, 6}}) {
    SCOPED_TRACE(type);
    script_ = {};
    t_->SetOutputType(type);
    EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
    EXPECT_EQ(script_.low, 0);
    EXPECT_EQ(script_.high, high);
    EXPECT_EQ(script_.step, 1);
    EXPECT_EQ(script_.pos, high);
    EXPECT_EQ(script_.liveProgress, 0);
  }
}

// With a null maker the run does not fall back to delimited text. is_empty throws for a folder
// that does not exist, so the check also needs the output folder to be there.
TEST_F(ReportRunTest, HtmlAndRtfWithoutTheirTargetShowTheErrorsAndWriteNothing) {
  NoTargetFor(JXR_OUTPUT_HTML);
  NoTargetFor(JXR_OUTPUT_RTF);
  t_->AddSection(FakeId(100), "Activities");
  Section(100, "Lacking");
  for (int type : {JXR_OUTPUT_HTML, JXR_OUTPUT_RTF}) {
    SCOPED_TRACE(type);
    script_.shownErrors.clear();
    t_->SetOutputType(type);
    boxes_->Answer(IDYES);
    EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"No selection for section: 'Lacking' section(2)\n"});
    EXPECT_TRUE(std::filesystem::is_empty(OutputFolder()));
  }
  EXPECT_TRUE(Opened().empty());
}

// The script cancels at the first message pump after the second text. Text 1 belongs to the
// section without a tree and text 2 to 'Activities', so the cancel is noticed between announcing a
// section and asking the model for its data.
TEST_F(ReportRunTest, ACancelWhileCollectingWritesNothingAndShowsNoErrors) {
  Section(100, "Lacking");  // an error that is not shown
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(100), "Later");
  script_.cancelAtStep = 2;
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(script_.texts.back(), "Getting data for section: 'Activities' section");
  EXPECT_TRUE(model_.dataRequests.empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_empty(OutputFolder()));
  EXPECT_EQ(script_.liveProgress, 0);
}

TEST_F(ReportRunTest, ACancelWhileWritingStopsBeforeTheNextSection) {
  Section(100, "Lacking");
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(100), "Later");
  script_.cancelAtStep = 5;  // three data texts, then the second section's
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(script_.texts.back(), "Generating section: 2Activitiessection");
  EXPECT_EQ(Output(".csv"), "");  // the first section was empty: nothing
  script_ = {};
  // Set after the reset, which puts cancelAtStep back to -1. Step 6 announces the third section,
  // by which time the table of the second is in the file.
  script_.cancelAtStep = 6;
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Output(".csv"), "\"Activity Name\"\r\nA0\r\n\r\n\r\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{});  // errors not offered
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ReportRunTest, AnExceptionOfTheClientEndsTheRunWithTheRuntimeError) {
  t_->AddSection(FakeId(100), "Activities");
  model_.throwOnRecordSet = true;
  ExpectBoxes(2);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "JXR Runtime Error! Problems with the client application. Please "
                            "report it as a problem to Tevro/Ardel's support team."});
  EXPECT_EQ(script_.liveProgress, 0);
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "T.csv"));

  // Without an interface there is no client to ask.
  model_.throwOnRecordSet = false;
  // The null interface needs no undoing here, as TemplateTest::SetUp installs the fake model's
  // again for the next test.
  GetJXRReportRunner()->SetInterface([]() -> CJXRModelObjectInterface* { return nullptr; });
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Messages().size(), 2u);
}

}  // namespace
