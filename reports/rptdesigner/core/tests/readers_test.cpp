// Generated reports read by real readers: the word processor converts an
// RTF document of three sections to text, to a flat document and to PDF
// (whose pages become PNGs), and Python's HTML parser reads every page of
// an HTML site. Without the readers the tests are skipped, unless
// PM_READERS_REQUIRED is set (the "readers" test label sets it after
// installing what is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generator_fixture.h"
#include "platform/core/process.h"
#include "reports/rptdesigner/core/generators/html_target.h"
#include "reports/rptdesigner/core/generators/rtf_target.h"

namespace {

// Looks for the given path as it stands, without a PATH search, and fills in the reason only when
// the program is absent.
bool Have(const char* program, std::string* why) {
  if (std::filesystem::exists(program)) return true;
  *why = std::string(program) + " is not installed";
  return false;
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they are
// written in; inside a helper they would leave just the helper and the test would run on. For the
// same reason it belongs directly in a test body. The do-while makes it a single statement.
#define REQUIRE_READER(program)                                         \
  do {                                                                  \
    std::string why;                                                    \
    if (!Have(program, &why)) {                                         \
      if (std::getenv("PM_READERS_REQUIRED") != nullptr) FAIL() << why; \
      GTEST_SKIP() << why;                                              \
    }                                                                   \
  } while (false)

// Where a run's outputs are kept for a look (PM_READERS_KEEP), else the
// test's own folder.
std::filesystem::path KeepFolder(const std::string& name) {
  const char* keep = std::getenv("PM_READERS_KEEP");
  std::filesystem::path folder =
      keep != nullptr ? std::filesystem::path(keep) / name : pm::test::TempDir() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

// Drops the carriage return of CRLF line ends, which would otherwise spoil comparisons of whole
// lines. Empty lines inside the text are kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Builds a small metafile of three records with 22, 6 and 5 numbers of four bytes, that is 88, 24
// and 20 bytes. Each record states its own size, and the header also holds the total of 132 and
// the count of 3, so adding a record means changing these as well.
std::vector<BYTE> Metafile() {
  std::vector<BYTE> b;
  auto put = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
  };
  put(1), put(88), put(0), put(0), put(99), put(49), put(0), put(0), put(2646), put(1323);
  put(0x464D4520), put(0x10000), put(132), put(3), put(1), put(0), put(0), put(0);
  put(1920), put(1080), put(508), put(286);
  put(43), put(24), put(10), put(10), put(90), put(40);
  put(14), put(20), put(0), put(16), put(20);
  return b;
}

class ReadersTest : public GeneratorTest {
 protected:
  // Sets up two things that must stay in step: the sections of the template, and the data with one
  // record set or picture list per section, each followed by its title. Sections one and two get
  // the same records, so differences between their pages come from the layout.
  std::unique_ptr<CGenData> ThreeSections() {
    t_->AddSection(FakeId(100), "Activities");
    t_->AddSection(FakeId(100), "Activity tree");
    SectionFormat(2)->SetLayout(1);
    t_->AddSection(FakeId(300), "Diagrams");
    auto data = std::make_unique<CGenData>("T");
    data->AddRecordSet(Activities());
    data->AddTitle("1. Activities");
    data->AddRecordSet(Activities());
    data->AddTitle("2. Activity tree");
    SDiagramPicture* emf = Picture(1, "Flow", {{"A0", 310}});
    const std::vector<BYTE> bytes = Metafile();
    auto* picture = dynamic_cast<SEMFPicture*>(emf->pPicture);
    // The bytes are copied to the heap because the vector ends with this function, while the
    // picture lives on in the returned data.
    picture->pBytes = new BYTE[bytes.size()];
    std::memcpy(picture->pBytes, bytes.data(), bytes.size());
    picture->nBytes = static_cast<DWORD>(bytes.size());
    picture->nScale = 100;
    data->AddPictures(List({emf}));
    data->AddTitle("3. Diagrams");
    return data;
  }
  // soffice --convert-to of the file into the folder; true when it ran.
  bool Convert(const std::filesystem::path& file, const std::string& to,
               const std::filesystem::path& folder) {
    // A profile inside the test's folder keeps the run apart from an office already open under the
    // user's own profile, which could otherwise take over the request or block it.
    const std::string profile = "file://" + (pm::test::TempDir() / "office-profile").string();
    // Starts at 1 so that an exit code that was never filled in does not pass for success. The
    // result speaks for the program's exit alone; whether the output file exists shows when it is
    // read.
    DWORD code = 1;
    return pm::platform::SpawnProgram(
               "/usr/bin/soffice",
               {"-env:UserInstallation=" + profile, "--headless", "--convert-to", to, "--outdir",
                folder.string(), file.string()},
               true, &code) == 0 &&
           code == 0;
  }
};

TEST_F(ReadersTest, AWordProcessorReadsTheRtfRowsInOrder) {
  REQUIRE_READER("/usr/bin/soffice");
  REQUIRE_READER("/usr/bin/pdftoppm");
  ScriptedProgress progress(&script_);
  {
    // The block destroys the target before its output is copied and converted.
    CGenRTFTarget target(ThreeSections(), &progress);
    ASSERT_EQ(target.Generate(), 1);
  }
  const std::filesystem::path rtf = OutputFolder() / "T.rtf";
  const std::filesystem::path out = KeepFolder("rtf");
  // A kept folder can still hold the file of an earlier run, and without the overwrite option the
  // copy would fail on it.
  std::filesystem::copy_file(rtf, out / "T.rtf", std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(Convert(rtf, "txt:Text (encoded):UTF8", out));
  ASSERT_TRUE(Convert(rtf, "fodt", out));
  ASSERT_TRUE(Convert(rtf, "pdf", out));

  // The text: the cells in row order, é as é, no TC entry shown.
  std::vector<std::string> lines;
  for (const std::string& l : SplitLines(pm::test::ReadFile(out / "T.txt"))) {
    if (!l.empty()) lines.push_back(l);
  }
  const std::string text = pm::test::ReadFile(out / "T.txt");
  // Gives the index of the first line equal to the whole text, so "12" is not found inside a
  // longer line. For a missing text it gives the number of lines.
  auto at = [&lines](const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) - lines.begin();
  };
  for (const char* cell :
       {"Activities", "Activity", "Name", "Cost", "Note", "A0 <first> & \"best\"", "12", "UNKNOWN",
        "Zo\xc3\xa9", "-3", "a{b}\\c", "7", "Arrow(s) of \"A0 <first> & \"best\"\" Activity", "in",
        "out", "ctl", "Flow"}) {
    // Has to cover the texts compared below: a missing one counts as the last position and would
    // pass as the right-hand side of an order check.
    EXPECT_LT(at(cell), static_cast<long>(lines.size())) << cell << "\n" << text;
  }
  // Compares first occurrences. As the same records return in the second section, the order seen
  // is that of the first.
  EXPECT_LT(at("Activities"), at("A0 <first> & \"best\""));
  EXPECT_LT(at("A0 <first> & \"best\""), at("12"));
  EXPECT_LT(at("12"), at("UNKNOWN"));
  EXPECT_LT(at("UNKNOWN"), at("Zo\xc3\xa9"));
  EXPECT_LT(at("Zo\xc3\xa9"), at("a{b}\\c"));
  EXPECT_LT(at("a{b}\\c"), at("in"));
  // The numbered title was handed over through AddTitle, so finding it in the text would mean that
  // a hidden entry had become visible.
  EXPECT_EQ(text.find("1. Activities"), std::string::npos) << "a TC entry is shown";
  EXPECT_EQ(text.find("Activity Table"), std::string::npos) << "a TC entry is shown";
  EXPECT_EQ(text.find("TC \""), std::string::npos) << "a TC entry is shown";
  EXPECT_EQ(text.find("\xef\xbf\xbd"), std::string::npos) << "a replacement character";

  // The metafile at its size: 2646 x 1323 hundredths of a millimetre
  // (100 x 50 pixels at 96 per inch).
  const std::string flat = pm::test::ReadFile(out / "T.fodt");
  // 2646 hundredths of a millimetre divided by 2540 per inch is 1.0417, and 1323 gives 0.5209. The
  // height is worked out from the rounded 1323; 50 pixels at 96 per inch would give 0.5208.
  EXPECT_NE(flat.find("svg:width=\"1.0417in\" svg:height=\"0.5209in\""), std::string::npos)
      << flat.substr(flat.find("<draw:frame"), 400);

  // The PDF's pages as PNGs, for a look.
  DWORD code = 1;
  ASSERT_EQ(
      pm::platform::SpawnProgram(
          "/usr/bin/pdftoppm",
          {"-r", "50", "-png", (out / "T.pdf").string(), (out / "page").string()}, true, &code),
      0u);
  EXPECT_EQ(code, 0u);
  // The page number has no leading zero only while the document has fewer than ten pages; pdftoppm
  // pads it to the width of the last page number.
  EXPECT_TRUE(std::filesystem::exists(out / "page-1.png"));
}

// The site's pages hold the model's code page; the word processor, whose
// default for a page without a declaration is UTF-8, reads them as written:
// no character lost, no tag swallowed by a broken sequence.
TEST_F(ReadersTest, AWordProcessorReadsTheHtmlPagesNonAsciiTextsAsWritten) {
  REQUIRE_READER("/usr/bin/soffice");
  ScriptedProgress progress(&script_);
  t_->AddSection(FakeId(100), "Activities");
  auto data = std::make_unique<CGenData>("T");
  auto* set = new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_INT}, {FakeId(101), FakeId(102)});
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and \xdfe would be one value too large for a char.
  set->AddRow({Text("T\xe4tigkeit 1 Gr\xf6\xdf"
                    "e"),
               Int(5)});
  // In UTF-8 the byte E9 opens a sequence of three, so a wrong guess of the encoding would hit the
  // characters right behind it. The <b> is part of the value and must come out as text, not as
  // bold type.
  set->AddRow({Text("Caf\xe9 <b>"), Int(6)});
  data->AddRecordSet(set);
  data->AddTitle("1. Activities");
  {
    CGenHTMLTarget target(std::move(data), &progress);
    ASSERT_EQ(target.Generate(), 1);
  }
  const std::filesystem::path out = KeepFolder("html-encoding");
  // The page name is made of the section number, the section name and an ending for the kind of
  // page; "Activity tree" in another test shows that spaces are left out.
  const std::filesystem::path page = OutputFolder() / "1ActivitiesTabLkd.htm";
  ASSERT_TRUE(std::filesystem::exists(page));
  ASSERT_TRUE(Convert(page, "txt:Text (encoded):UTF8", out));
  const std::string text = pm::test::ReadFile(out / "1ActivitiesTabLkd.txt");
  // The same text in UTF-8: E4, F6 and DF have become two bytes each.
  EXPECT_NE(text.find("T\xc3\xa4tigkeit 1 Gr\xc3\xb6\xc3\x9f"
                      "e"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Caf\xc3\xa9 <b>"), std::string::npos) << text;
  EXPECT_EQ(text.find("\xef\xbf\xbd"), std::string::npos) << "a replacement character";
  EXPECT_EQ(text.find("</"), std::string::npos) << "a tag shown as text: " << text;
}

TEST_F(ReadersTest, AnHtmlParserReadsEveryPageAndTheCellsAsTheValues) {
  REQUIRE_READER("/usr/bin/python3");
  ScriptedProgress progress(&script_);
  std::unique_ptr<CGenData> data = ThreeSections();
  // A fourth record set goes behind the picture list, which therefore keeps index 2.
  data->AddRecordSet(Activities());
  data->AddTitle("4. More");
  std::filesystem::create_directories(OutputFolder() / "Images");
  {
    // Indices start at 0, so this is the third item, the picture list. The block swaps its
    // metafile for a JPEG picture with one named area, and must run before the data is moved into
    // the target.
    auto* list = data->GetPictures(2);
    list->ppPictures[0]->nKind = 2;
    // The category ids are reference counted, and each detail's reference is given back while the
    // details can still be reached; the picture that holds them is deleted next.
    for (SPictureDetails* old : list->ppPictures[0]->pPicture->m_details)
      old->pCategoryId->Release();
    delete list->ppPictures[0]->pPicture;
    auto* jpeg = new SJPEGPicture;
    jpeg->sFileName = "flow.jpg";
    auto* spot = new SPictureDetails;
    spot->sName = "A1 & co";
    spot->pCategoryId = new FakeId(310);
    spot->rect = RECT{1, 2, 3, 4};
    jpeg->m_details.Add(spot);
    list->ppPictures[0]->pPicture = jpeg;
  }
  {
    CGenHTMLTarget target(std::move(data), &progress);
    ASSERT_EQ(target.Generate(), 1);
  }
  const std::filesystem::path out = KeepFolder("html");
  for (const auto& e : std::filesystem::directory_iterator(OutputFolder())) {
    // Leaves out the Images folder created above, as copy_file does not copy a directory.
    if (e.is_regular_file()) {
      std::filesystem::copy_file(e.path(), out / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  const std::filesystem::path rows = pm::test::TempDir() / "rows.txt";
  DWORD code = 1;
  // The script gets the site folder and the file to write. Its lines are tab-separated: a page
  // name followed by the cells of one row, or "page", the name and "end" for a page that was read
  // through.
  ASSERT_EQ(pm::platform::SpawnProgram("/usr/bin/python3",
                                       {pm::test::DataFile("read_pages.py").string(),
                                        OutputFolder().string(), rows.string()},
                                       true, &code),
            0u);
  ASSERT_EQ(code, 0u);
  const std::vector<std::string> lines = SplitLines(pm::test::ReadFile(rows));
  // Compares whole lines, so an extra or missing cell in a row fails as well as a wrong value.
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Every page was read to its end.
  for (const auto& e : std::filesystem::directory_iterator(OutputFolder())) {
    const std::string name = e.path().filename().string();
    // The length test comes first because size() is unsigned, and subtracting 4 from a shorter
    // name would wrap round to a huge position.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".htm") {
      EXPECT_TRUE(has("page\t" + name + "\tend")) << name;
    }
  }
  // The cells hold the record values, entities resolved; a blank cell is a
  // no-break space.
  const std::string nbsp = "\xc2\xa0";
  const std::string page = "1ActivitiesTabLkd.htm\t";
  EXPECT_TRUE(has(page + "Name\tCost\tNote\tArrow"));
  // The line ends with a tab, so the fourth cell is there but reads as empty, unlike the blank
  // cells in the next row, which hold a no-break space.
  EXPECT_TRUE(has(page + "A0 <first> & \"best\"\t12\tUNKNOWN\t"));
  EXPECT_TRUE(has(page + "Zo\xc3\xa9\t-3\t" + nbsp + "\t" + nbsp));
  EXPECT_TRUE(has(page + "a{b}\\c\t7\ttwo|lines\t"));
  EXPECT_TRUE(has(page + "in\t1"));
  EXPECT_TRUE(has(page + "Arrow(s) of \"A0 <first> & \"best\"\" Activity"));
  EXPECT_TRUE(has("2ActivitytreeLS.htm\tActivity Name\tActivity Cost\tActivity Note\t" + nbsp));
  // In the second section's layout the arrow headings begin one cell further in, behind a blank
  // cell.
  EXPECT_TRUE(has("2ActivitytreeLS.htm\t" + nbsp + "\tArrow Name\tArrow Kind"));
  // The name was given to the area of the JPEG above, so this page was made from the picture
  // swapped in, and its ampersand came back as a plain character.
  EXPECT_TRUE(has("PictureTabLkd0_2.htm\tName\tA1 & co"));
  EXPECT_TRUE(has("Components.htm\t3. Diagrams"));
  EXPECT_TRUE(has("Components.htm\tFlow"));
}

}  // namespace
