// Diagram printing on a printer that records its document and page calls:
// tiling and centring, job modes, text pages, the abort dialog's texts, and
// the state that every way out must put back.
#include "modelstudio/drawing/core/diagram_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// The defaults give a page of 8 by 11 inches: 4800 / 600 and 6600 / 600. At full scale that is 800
// by 1100 diagram units, the page size the tiling tests count with.
struct PrinterCaps {
  int horz = 4800;
  int vert = 6600;
  int dpi = 600;
};

// A printer that draws nothing and keeps the job's calls as words:
// "doc:<name>", "enddoc", "abortdoc", "page", "endpage".
class JobDevice : public Device {
 public:
  // The log belongs to the fixture and is only borrowed, so it can be read after the context and
  // this device are gone.
  JobDevice(std::vector<std::string>* log, PrinterCaps caps, DWORD start_error)
      : log_(log),
        caps_(caps),
        start_error_(start_error),
        text_(std::make_shared<FixedTextEngine>(FixedMetrics{})) {}
  // Both directions share one resolution. An index that is not listed answers 0.
  int Caps(int index) const override {
    switch (index) {
      case HORZRES:
        return caps_.horz;
      case VERTRES:
        return caps_.vert;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return caps_.dpi;
      default:
        return 0;
    }
  }
  TextEngine& Text() override { return *text_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT*, int, const PenInfo&, const DrawState&) override {}
  void Shape(const ShapeDesc&, const PenInfo*, const BrushInfo*, const DrawState&) override {}
  void ArcStroke(const RECT&, double, double, const PenInfo&, const DrawState&) override {}
  void FillRegion(const Region&, const BrushInfo&, const DrawState&) override {}
  void DrawText(const TextRun& run, const DrawState&) override {
    // The run's count sets the length, so the text need not end in a zero.
    log_->push_back("text:" + std::string(run.text, run.count));
  }
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
    return true;
  }
  // A set error code makes the start fail as a driver would: the last error is set, SP_ERROR
  // returned and nothing logged, so a failed job leaves no trace in the log.
  int StartDoc(const std::string& name) override {
    if (start_error_) {
      SetLastError(start_error_);
      return SP_ERROR;
    }
    log_->push_back("doc:" + name);
    return 1;
  }
  int EndDoc() override {
    log_->push_back("enddoc");
    return 1;
  }
  int AbortDoc() override {
    log_->push_back("abortdoc");
    return 1;
  }
  int StartPage() override {
    log_->push_back("page");
    return 1;
  }
  int EndPage() override {
    log_->push_back("endpage");
    return 1;
  }

 private:
  std::vector<std::string>* log_;
  PrinterCaps caps_;
  DWORD start_error_;
  std::shared_ptr<TextEngine> text_;
};

// What the abort dialog and the frame layer were told.
struct DialogLog {
  std::string caption;
  std::vector<std::string> items;
  int opened = 0, closed = 0;
  std::vector<std::pair<HWND, BOOL>> enabled;
};
DialogLog* g_dialog = nullptr;

// Where the frame layer was drawn from: the printed origin and the visible
// rectangle of each page, with the scale.
struct PageSeen {
  int prx, pry, visleft, vistop, scale, border;
};
std::vector<PageSeen>* g_pages = nullptr;

// The abort dialog's calls logged into g_dialog; the abort procedure a test
// sets, else the default one.
class LoggedPrintWindows : public pm::drawing::NoDiagramPrintWindows {
 public:
  // Any handle other than null will do; it tells the caller that the dialog is open.
  HWND openAbortDialog(HWND) override {
    ++g_dialog->opened;
    return reinterpret_cast<HWND>(0x4242);
  }
  void setAbortCaption(HWND, const char* t) override { g_dialog->caption = t; }
  void setAbortItem(HWND, int item, const char* t) override {
    // Item 811 is the line that names the diagram being printed; texts for other items are
    // ignored.
    if (item == 811) g_dialog->items.push_back(t);
  }
  void closeAbortDialog(HWND) override { ++g_dialog->closed; }
  void enableWindow(HWND w, BOOL on) override { g_dialog->enabled.emplace_back(w, on); }
  ABORTPROC abortProc() override { return abort ? abort : NoDiagramPrintWindows::abortProc(); }
  ABORTPROC abort = nullptr;
};

// The diagram object report a test sets, else none.
class SetObjectReport : public pm::drawing::NoPrintedPageExtras {
 public:
  void objectReport(sModel* m, int d, int to_file, int first) override {
    if (report) report(m, d, to_file, first);
  }
  // Called with a context when a job begins and with null when it ends. Both calls are noted, but
  // a null context never reports a join.
  bool joinReportsToJob(HDC dc) override {
    joins.push_back(dc != nullptr);
    return join && dc != nullptr;
  }
  void (*report)(sModel* m, int d, int to_file, int first) = nullptr;
  bool join = false;
  std::vector<bool> joins;  // each call: with a context or ending
};

class PrintTest : public DrawingTest {
 protected:
  PrintTest() {
    g_dialog = &dialog_;
    g_pages = &pages_;
    pm::drawing::SetDiagramPrintHost(&windows_);
    pm::drawing::SetPrintedPagesHost(&extras_);
    pm::drawing::DiagramLayers l;
    l.draw_frame = [](HDC, int, DrawAt*) {
      // Taken while the layer runs, because scale, border and visible rectangle change from page
      // to page.
      g_pages->push_back({g_prx, g_pry, g_cww->visleft, g_cww->vistop, g_prscl, g_prborder});
    };
    pm::drawing::SetDiagramLayers(l);
    pm::drawing::SetDrawingSettings(&settings_);
    _rcInst = GetRC_Handle();
    // The current hooks are read first and two of them replaced, so the others stay as they were.
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.drawtxt = pm::drawing::drawtxt;
    hooks.drawlinetxt = pm::drawing::drawlinetxt;
    pm::procdata::SetLibraryHooks(hooks);
    g_prjobmode = 0;
    d_.page.aawdt = 1000;
    d_.page.aahgt = 1500;
    gp_cm = &d_.model;
  }
  // The hosts are members of this fixture, so they are unhooked before they are destroyed.
  ~PrintTest() override {
    pm::drawing::SetDiagramPrintHost(nullptr);
    pm::drawing::SetPrintedPagesHost(nullptr);
    g_dialog = nullptr;
    g_pages = nullptr;
    g_prjobmode = 0;
  }
  HDC Printer(PrinterCaps caps = {}, DWORD start_error = 0) {
    dc_ = CreateDeviceDC(std::make_unique<JobDevice>(&log_, caps, start_error));
    return dc_;
  }
  // Takes pairs of diagram index and scale in percent. The list that is passed on starts with the
  // number of pairs, twice: {0, 100} becomes {1, 1, 0, 100}.
  void Print(std::vector<int> pairs, PrinterCaps caps = {}, DWORD start_error = 0,
             int to_file = 0) {
    std::vector<int> list{static_cast<int>(pairs.size() / 2), static_cast<int>(pairs.size() / 2)};
    list.insert(list.end(), pairs.begin(), pairs.end());
    HDC dc = Printer(caps, start_error);
    print_diagrams(owner_, dc, 0, to_file, list.data());
    // The context goes away after the print; the log outlives it and is what the tests examine.
    DeleteDC(dc);
  }
  int Count(const std::string& word) const {
    int n = 0;
    for (const auto& w : log_) n += w == word;
    return n;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    // The prefix has five characters, so the text itself starts at 5.
    for (const auto& w : log_)
      if (w.rfind("text:", 0) == 0) out.push_back(w.substr(5));
    return out;
  }

  HandDiagram d_;
  pm::drawing::StoredDrawingSettings settings_;
  std::vector<std::string> log_;
  DialogLog dialog_;
  std::vector<PageSeen> pages_;
  LoggedPrintWindows windows_;
  SetObjectReport extras_;
  HDC dc_ = nullptr;
  HWND owner_ = reinterpret_cast<HWND>(0x77);
  ScopedService<ScriptedMessageBox> box_;
};

// A width of 1000 needs two pages of 800 and a height of 1500 two of 1100. Pages go across first
// and then down.
TEST_F(PrintTest, TilesA1000By1500DiagramOnTwoByTwoPagesAt600Dpi) {
  Print({0, 100});
  EXPECT_EQ(Count("doc:Diagrams"), 1);
  EXPECT_EQ(Count("page"), 4);
  EXPECT_EQ(Count("endpage"), 4);
  EXPECT_EQ(Count("enddoc"), 1);
  ASSERT_EQ(pages_.size(), 4u);
  // PW 800, PH 1100: the tiles start at 0 and 800 across, 0 and 1100 down.
  const std::vector<std::pair<int, int>> corners{{0, 0}, {800, 0}, {0, 1100}, {800, 1100}};
  for (size_t i = 0; i < corners.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages_[i].visleft, corners[i].first);
    EXPECT_EQ(pages_[i].vistop, corners[i].second);
  }
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(PrintTest, CentresADiagramSmallerThanThePage) {
  d_.page.aawdt = 395;  // R = 400 on PW 800
  d_.page.aahgt = 1100;
  Print({0, 100});
  ASSERT_EQ(pages_.size(), 1u);
  // The width counts as 400, so 400 of the 800 are left over and half of that goes to the left:
  // the page starts at -200. The height fills the page, so nothing is shifted down.
  EXPECT_EQ(pages_[0].visleft, -200);
  EXPECT_EQ(pages_[0].vistop, 0);
}

TEST_F(PrintTest, ScaleZeroAndLowResolutionNeverDivideByZero) {
  struct Case {
    int scale;
    PrinterCaps caps;
    int expect_scale;
  };
  // Scales below 1 are raised to 1. At 72 dots and 1 percent, 72 * 1 / 100 is 0 in whole numbers,
  // so a divisor worked out that way would vanish.
  const Case cases[] = {{0, {}, 1}, {1, {300, 400, 72}, 1}, {-5, {300, 400, 72}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    log_.clear();
    pages_.clear();
    Print({0, c.scale}, c.caps);
    EXPECT_EQ(g_prscl, c.expect_scale);
    EXPECT_GE(Count("page"), 1);
  }
  // At 1 % a page of 4800 dots is 80000 units: one page.
  log_.clear();
  Print({0, 0});
  EXPECT_EQ(Count("page"), 1);
}

TEST_F(PrintTest, TellsTheAbortDialogItsCaptionAndTheDisplayName) {
  d_.dgrs[0].title = const_cast<char*>("Top\rLevel");
  d_.dgrs[0].actid = -1;
  d_.dgrs[0].kind = kDiagContext;
  Print({0, 100});
  EXPECT_EQ(dialog_.caption, "Print Diagrams");
  ASSERT_FALSE(dialog_.items.empty());
  // The carriage return inside the title is dropped without a blank in its place, and the kind of
  // diagram follows in brackets.
  EXPECT_EQ(dialog_.items[0], "TopLevel (Context)");
  EXPECT_EQ(dialog_.opened, 1);
  EXPECT_EQ(dialog_.closed, 1);
}

TEST_F(PrintTest, DisplayNamesFollowTheKindOfDiagram) {
  sActiv act{};
  act.name = const_cast<char*>("Make Parts");
  d_.acts.push_back(act);
  d_.Bind();
  // A decomposition goes by its activity's name even when it has a title, unless sub is set, in
  // which case the title wins. With neither an activity nor a title, the name falls back to
  // Untitled and the diagram's index. Context diagrams and node trees add their kind.
  struct Case {
    int kind, sub, actid;
    const char* title;
    std::string expect;
  } cases[] = {
      {kDiagDecomposition, 0, 0, "own", "Make Parts"},
      {kDiagDecomposition, 1, 0, "FEO one", "FEO one"},
      {kDiagNodeTree, 0, 0, nullptr, "Make Parts (Node Tree)"},
      {kDiagDecomposition, 0, -1, nullptr, "Untitled 0"},
      {kDiagContext, 0, -1, "", "Untitled 0 (Context)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    d_.dgrs[0].kind = c.kind;
    d_.dgrs[0].sub = c.sub;
    d_.dgrs[0].actid = c.actid;
    d_.dgrs[0].title = const_cast<char*>(c.title);
    EXPECT_EQ(pm::drawing::PrintDisplayName(&d_.model, 0), c.expect);
  }
}

TEST_F(PrintTest, OneDiagramWithItsReportIsItsOwnDocumentAndTheModeStays) {
  settings_.SetDlgObjectRpt(TRUE);
  // The report is a plain function pointer, so its lambda can capture nothing. A static local can
  // be used without capture, and it is pointed at this test's log.
  static std::vector<std::string>* log = nullptr;
  log = &log_;
  extras_.report = [](sModel*, int d, int, int first) {
    log->push_back("report:" + std::to_string(d) + ":" + std::to_string(first) + ":" +
                   std::to_string(g_printing));
  };
  d_.page.aawdt = 500;
  d_.page.aahgt = 500;
  Print({0, 100});
  // The report comes after the document has ended, with its first flag at 1 and g_printing already
  // back at 0.
  const std::vector<std::string> expect{"doc:Diagrams", "page", "endpage", "enddoc",
                                        "report:0:1:0"};
  EXPECT_EQ(log_, expect);
  EXPECT_EQ(g_prjobmode, 0);
}

// A host that takes the reports into the job (a PDF file): whatever the
// job mode, the one document stays open until the report is in it; the
// host is told at the end. Print to file keeps the reports apart.
TEST_F(PrintTest, ReportsJoinedToTheJobPrintInsideItsOneDocument) {
  settings_.SetDlgObjectRpt(TRUE);
  static std::vector<std::string>* log = nullptr;
  log = &log_;
  extras_.report = [](sModel*, int d, int to_file, int) {
    log->push_back("report:" + std::to_string(d) + ":" + std::to_string(to_file));
  };
  extras_.join = true;
  d_.page.aawdt = 500;
  d_.page.aahgt = 500;
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    log_.clear();
    extras_.joins.clear();
    g_prjobmode = mode;
    Print({0, 100});
    const std::vector<std::string> expect{"doc:Diagrams", "page", "endpage", "report:0:0",
                                          "enddoc"};
    EXPECT_EQ(log_, expect);
    // One call with a context to ask, one without to finish. Missing the second would leave the
    // host believing that the job is still open.
    EXPECT_EQ(extras_.joins, (std::vector<bool>{true, false}));
    // Joining needs a single document, whatever mode 2 would do otherwise, and the mode that was
    // set must be back afterwards.
    EXPECT_EQ(g_prjobmode, mode);
  }
  // Print to file: the host is not asked and the report follows the document.
  log_.clear();
  extras_.joins.clear();
  g_prjobmode = 0;
  Print({0, 100}, {}, 0, 1);
  EXPECT_TRUE(extras_.joins.empty());
  EXPECT_EQ(log_.back(), "report:0:1");
}

TEST_F(PrintTest, JobModesChooseWhereDocumentsStartAndEnd) {
  // Two pages of one diagram (1000 wide at PW 800, 600 high).
  d_.page.aahgt = 600;
  struct Case {
    int mode;
    int docs;
    // Modes 0 and 1 wrap both pages in one document, mode 2 opens one for each page, and mode 3
    // sends pages without starting or ending a document.
    int ends;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    log_.clear();
    g_prjobmode = c.mode;
    Print({0, 100});
    EXPECT_EQ(Count("doc:Diagrams"), c.docs);
    EXPECT_EQ(Count("enddoc"), c.ends);
    EXPECT_EQ(Count("page"), 2);
    EXPECT_EQ(g_prjobmode, c.mode);
  }
}

TEST_F(PrintTest, FailuresAndCancelsPutEverythingBack) {
  // 1223 is the user's cancel in the driver: no message; another code says so.
  struct Case {
    DWORD error;
    size_t messages;
  } cases[] = {{1223, 0}, {63, 0}, {5, 1}};
  // Two different workspaces, so that a restore which mixed up the two globals would be noticed.
  _sCww other{}, current{};
  other.model = &d_.model;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    gp_cww = &other;
    g_cww = &current;
    g_drtxtcolor = RGB(1, 2, 3);
    dialog_.enabled.clear();
    const size_t before = box_->Calls().size();
    // An answer is queued for each message that is expected, none for the silent codes.
    for (size_t k = 0; k < c.messages; ++k) box_->Answer(IDOK);
    Print({0, 100}, {}, c.error);
    EXPECT_EQ(box_->Calls().size() - before, c.messages);
    EXPECT_EQ(Count("page"), 0);
    EXPECT_EQ(g_drtxtcolor, RGB(1, 2, 3));
    EXPECT_EQ(gp_cww, &other);
    EXPECT_EQ(g_cww, &current);
    EXPECT_EQ(g_printing, 0);
    // The owner window is disabled for the job and enabled again at the end. The last call counts
    // most: without it the program would stay locked after a failed start.
    ASSERT_EQ(dialog_.enabled.size(), 4u);
    EXPECT_FALSE(dialog_.enabled[0].second);
    EXPECT_TRUE(dialog_.enabled[3].second);
    EXPECT_EQ(dialog_.enabled[3].first, owner_);
  }
  if (!box_->Calls().empty()) {
    EXPECT_EQ(box_->Calls().back().text, "Couldn't start printing.");
  }
}

TEST_F(PrintTest, NothingToPrintAndNoPrinterSayWhy) {
  for (int k = 0; k < 3; ++k) box_->Answer(IDOK);
  // A list with a count of 0 and a null list end with the same message. The third call has a valid
  // list but no printer, so it gets past that check and fails on the context.
  std::vector<int> empty{0, 0};
  print_diagrams(owner_, Printer(), 0, 0, empty.data());
  print_diagrams(owner_, Printer(), 0, 0, nullptr);
  g_drtxtcolor = RGB(9, 9, 9);
  std::vector<int> one{1, 1, 0, 100};
  print_diagrams(owner_, nullptr, 0, 0, one.data());
  ASSERT_EQ(box_->Calls().size(), 3u);
  EXPECT_EQ(box_->Calls()[0].text, "Nothing to print.");
  EXPECT_EQ(box_->Calls()[1].text, "Nothing to print.");
  EXPECT_EQ(box_->Calls()[2].text, "Unable to print your diagram.");
  // The text colour is unchanged after this early way out as well.
  EXPECT_EQ(g_drtxtcolor, RGB(9, 9, 9));
  EXPECT_TRUE(log_.empty());
}

TEST_F(PrintTest, ACancelAfterAPageAbortsTheDocument) {
  // Returning FALSE stops the job, and the flag marks it as the user's own choice, so no message
  // follows.
  windows_.abort = [](HDC, int) -> BOOL {
    g_bUserAbort = 1;  // the user pressed Cancel while the first page spooled
    return FALSE;
  };
  g_cww = nullptr;
  Print({0, 100});
  // The diagram needs four pages; the job stops after the first, and the document is aborted
  // instead of ended.
  EXPECT_EQ(Count("page"), 1);
  EXPECT_EQ(Count("enddoc"), 0);
  EXPECT_GE(Count("abortdoc"), 1);
  EXPECT_EQ(dialog_.closed, 0);  // the dialog closed itself on Cancel
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_TRUE(box_->Calls().empty());
}

class TextPageTest : public PrintTest {
 protected:
  TextPageTest() {
    // 0: the parent (context) diagram; 1: its decomposition with a text.
    d_.dgrs.resize(2);
    d_.dgrs[0].inuse = kDiagInUse;
    d_.dgrs[0].kind = kDiagContext;
    d_.dgrs[0].actid = -1;
    d_.dgrs[1].inuse = kDiagInUse;
    d_.dgrs[1].kind = kDiagDecomposition;
    d_.dgrs[1].parent = 0;
    d_.dgrs[1].actid = 0;
    d_.dgrs[1].dgrno = const_cast<char*>("1");
    sActiv act{};
    act.name = const_cast<char*>("Build");
    d_.acts.push_back(act);
    d_.Bind();
    // Copied after Bind, so the copies carry the same model. The page pointer and diagram index
    // must then be turned to the child, or it would print through the parent's page.
    child_ww_ = d_.ww;
    child_page_ = d_.page;
    child_ww_.page = &child_page_;
    child_ww_.dgrid = 1;
    d_.dgrs[1].ww = &child_ww_;
    d_.dgrs[1].page = &child_page_;
    settings_.SetPrintParent(TRUE);
  }
  _sCww child_ww_{};
  sPage child_page_{};
};

TEST_F(TextPageTest, ADecompositionPrintsItsTextPagesWithTheParentFirst) {
  std::string text(40000, 'w');
  // A blank at every eighth character makes words of seven letters, which gives the text places to
  // wrap.
  for (size_t i = 7; i < text.size(); i += 8) text[i] = ' ';
  // The diagram borrows this local buffer, which lives until the print is over.
  d_.dgrs[1].text = text.data();
  Print({1, 100}, {800, 1100, 100});  // one model unit per dot: the text overflows
  ASSERT_GE(pages_.size(), 2u);
  // The parent at three fifths of the scale, without the diagram's border,
  // on the first text page; the decomposition itself at full scale last.
  EXPECT_EQ(pages_.front().scale, 60);
  EXPECT_EQ(pages_.front().border, 2);
  EXPECT_EQ(pages_.back().scale, 100);
  std::vector<std::string> titles;
  for (const std::string& t : Texts())
    if (t.find("Build") != std::string::npos) titles.push_back(t);
  ASSERT_GE(titles.size(), 2u);
  // The first text page is marked T and the second T2, so the count shows from the second page on.
  EXPECT_NE(titles[0].find("T  "), std::string::npos) << titles[0];
  EXPECT_NE(titles[1].find("T2  "), std::string::npos) << titles[1];
  EXPECT_EQ(g_prscl, 100);
  EXPECT_FALSE(settings_.GetPrintSheet());
}

TEST_F(TextPageTest, ParentPagesAtScaleOneStillPrint) {
  // Three fifths of 1 is 0 in whole numbers, so the parent's scale has to be held at 1 or more for
  // its page to print.
  Print({1, 1}, {300, 400, 72});
  EXPECT_GE(Count("page"), 2);
  EXPECT_EQ(g_prscl, 1);
}

}  // namespace
}  // namespace pm::test
