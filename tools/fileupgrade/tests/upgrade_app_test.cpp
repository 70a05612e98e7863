// The file upgrade program without its windows: start-up, the check of the
// command line, and the conversion run with scripted file dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/tests/model_file_rev53_writer.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "tools/fileupgrade/earlyreader/upgrade_app.h"
#include "tools/fileupgrade/tests/early_fixture.h"
#include "tools/fileupgrade/tests/early_writer.h"
#include "uiresources/uiresources.h"

namespace {

// A loader that always fails. It is handed to SetResourceLibraryCall so that start-up gets a null
// library handle without the real library being absent.
HINSTANCE NoResources() { return nullptr; }

// Expected for each damaged file of revisions 53 to 62. It holds no "%s", so the path replacement
// in that test leaves it as it is.
constexpr char kDamaged[] = "Error while loading file.\n\nCannot process model data in file.";

class UpgradeAppTest : public pm::test::EarlyFixture {
 protected:
  // Takes back the call a test may have set. The setter is a free function, not a member of the
  // app, so a replacement would otherwise outlast the test that made it.
  ~UpgradeAppTest() override { pm::fileupgrade::SetResourceLibraryCall(nullptr); }
  // Copies the text of every message box shown so far, oldest first. The list keeps growing during
  // a test, so loops compare its size with a count taken before each run.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes_->Calls()) t.push_back(b.text);
    return t;
  }
  // A whole model file of a revision from 53 to 62, as the main program
  // writes and reads it.
  std::vector<std::uint8_t> LaterModel(short revision) {
    // The writer needs a model in memory, not a file. A revision 46 file is therefore written and
    // loaded first, which leaves the model in gp_cm, and that model is then written out again
    // under the wanted revision.
    const std::string p = Write("source46.xv1", pm::test::WriteEarlyModel(46));
    short read = 0;
    EXPECT_EQ(load_old_model(p.c_str(), &read), 1);
    sModel* m = gp_cm;
    // A failed load gives an empty vector. ASSERT macros cannot be used in a function that returns
    // a value, so callers that need the bytes check the size themselves.
    if (m == nullptr) return {};
    const std::string bytes = pm::test::Rev53Writer(revision).File(m);
    // The bytes are already taken here. The model is unlinked before it is freed, and gp_cm is
    // cleared after, because later checks expect gp_cm to be null and nothing may still point at
    // freed memory.
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    return {bytes.begin(), bytes.end()};
  }
};

// The table covers both quoted and bare arguments, upper case, and a quote that is opened but not
// closed. "model.xv1x" shows that an extension that merely begins with xv1 is not enough.
TEST_F(UpgradeAppTest, CommandLineCheck) {
  pm::fileupgrade::UpgradeApp app;
  struct Case {
    const char* argument;
    bool passes;
  } cases[] = {
      {"\"/m/OLD MODEL.XV1\"", true}, {"/m/a.xv1", true},    {"a.idl", true},     {"abc.xv", false},
      {"\"abc.xv\"", false},          {"model.xv1x", false}, {"\"abc.xv1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const size_t shown = boxes_->Calls().size();
    // An accepted argument comes back unchanged, quotes included. A refused one comes back empty
    // and adds one message box.
    EXPECT_EQ(app.CheckArgument(c.argument), c.passes ? c.argument : "");
    EXPECT_EQ(boxes_->Calls().size(), shown + (c.passes ? 0 : 1));
  }
  // The first box belongs to "abc.xv", the first refused row of the table.
  EXPECT_EQ(boxes_->Calls().front().text,
            "abc.xv is not in Ardel file format.\n\nModel is not loaded.");
  // MB_ICONEXCLAMATION is 0x30, two bits, so the masked value is compared with the whole constant:
  // an error icon, 0x10, would leave 0x10 and fail.
  EXPECT_EQ(boxes_->Calls().front().type & MB_ICONEXCLAMATION, UINT{MB_ICONEXCLAMATION});
}

TEST_F(UpgradeAppTest, MissingResourceLibraryEndsTheStart) {
  // Must be set before Start, which is where the library is asked for.
  pm::fileupgrade::SetResourceLibraryCall(&NoResources);
  pm::fileupgrade::UpgradeApp app;
  EXPECT_FALSE(app.Start());
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "Unable to load UIRESOURCES.DLL.");
}

TEST_F(UpgradeAppTest, StartReadsTheSettingsOfItsSection) {
  // In the intl section, 0 stands for metric measure, which is what leads to the metric sheet
  // height checked below. All settings are written before Start because Start reads them.
  WriteProfileString("intl", "iMeasure", "0");
  WritePrivateProfileString("Ardel", "ShowArrowNames", "0", "MODELSTUDIO.INI");
  WritePrivateProfileString("Ardel", "paraflg", "5", "MODELSTUDIO.INI");
  g_idefkit = 0;
  {
    // The app has its own block so that the two checks after it see the state once both Exit and
    // the destructor have run.
    pm::fileupgrade::UpgradeApp app;
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Section(), "Ardel");
    // Metric sheets without a frame: 615 + 88.
    EXPECT_EQ(g_aahgt, 703);
    EXPECT_EQ(g_skoffy, 0);
    EXPECT_EQ(g_skwdt, 1109);
    EXPECT_EQ(pm::fileupgrade::Settings().ShowArrowNames, 0);
    EXPECT_EQ(g_to_para_flg, 5);
    EXPECT_NE(g_fc8, nullptr);
    EXPECT_NE(gh_juncfont, nullptr);
    // The usable screen: the pinned 1024 x 768 desktop less the tree, a
    // scroll bar, two menus, a scroll bar and two captions.
    EXPECT_EQ(g_scrnsx, 1024 - 220 - 17);
    // With the terms above, the usable screen is 787 wide and 675 high.
    EXPECT_EQ(g_scrnsy, 768 - 2 * 19 - 17 - 19 - 19);
    // After start-up the program's settings live under its registry key.
    EXPECT_EQ(app.Profile().RegistryKey(), "Ardel File Conversion Utility");
    app.Exit();
  }
  // Start made this font, as checked above, so null here shows that it was given up again.
  EXPECT_EQ(g_fc8, nullptr);
  EXPECT_EQ(g_buf, nullptr);
}

// ---- The conversion run with scripted file dialogs ----

struct Script {
  std::vector<std::vector<std::string>> opens;  // one selection per Open dialog
  std::vector<DWORD> open_errors;               // per Open dialog: error instead of a selection
  std::vector<std::string> saves;               // one answer per Save As dialog ("" cancels)
  // The index of the next answer, and so also the number of dialogs shown so far. Tests read
  // open_at after a run to learn how often the Open dialog appeared.
  size_t open_at = 0, save_at = 0;
  std::vector<std::string> offered;  // the initial names of the Save As dialogs
};

// Builds the two dialog callbacks that play a script. Both hold the script by reference, so it
// must outlive the run, and its counters and offered names can be read afterwards.
pm::fileupgrade::RunDialogs Dialogs(Script& s) {
  pm::fileupgrade::RunDialogs d;
  d.open = [&s](const std::string&, std::vector<std::string>& files, DWORD& error) {
    // The index moves on with every call, also for an error or a cancel, so open_errors and opens
    // are both indexed by the number of the dialog.
    const size_t i = s.open_at++;
    // An error at this position wins over a selection. A zero entry falls through to the selection
    // with the same index.
    if (i < s.open_errors.size() && s.open_errors[i]) {
      error = s.open_errors[i];
      return IDCANCEL;
    }
    // Past the end of the script the user cancels, with no error. This is what ends a run, since
    // the Open dialog returns after each selection.
    if (i >= s.opens.size()) {
      error = 0;
      return IDCANCEL;
    }
    files = s.opens[i];
    return IDOK;
  };
  d.save = [&s](const std::string&, const std::string& name, std::string& chosen, DWORD& error) {
    // Recorded before the answer is looked up, so cancelled dialogs are listed too.
    s.offered.push_back(name);
    error = 0;
    const size_t i = s.save_at++;
    // An empty answer and a used-up list both count as a cancel, so a script without saves cannot
    // write a file.
    if (i >= s.saves.size() || s.saves[i].empty()) return IDCANCEL;
    chosen = s.saves[i];
    return IDOK;
  };
  return d;
}

TEST_F(UpgradeAppTest, CommandLineFileIsConvertedWhereTheUserSaves) {
  pm::fileupgrade::UpgradeApp app;
  const std::string old = Write("old.xv1", pm::test::WriteEarlyModel(40));
  Script s;
  s.saves = {Path("new.xv1")};
  // The argument arrives in quotes, as a shell passes it, and the file must still be found. No
  // Open dialog is scripted, so the file can only come from the argument.
  EXPECT_TRUE(pm::fileupgrade::OnContinue("\"" + old + "\"", Dialogs(s)));
  // The Save As dialog is offered the bare file name, without its folder.
  ASSERT_EQ(s.offered, std::vector<std::string>{"old.xv1"});
  EXPECT_EQ(gp_cm, nullptr) << "the run frees the converted model";
  const auto bytes = Read(Path("new.xv1"));
  // The header is 8 bytes: six for the name and its zero, then the revision, low byte first. The
  // size is asserted because byte 6, the low byte of the revision, is read next.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[6], 77);
  std::string p = Path("new.xv1");
  // Loading the result with the main program's own loader shows that it is a readable model and
  // not just a file with the right header.
  sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, "Old model");
  // Cleared before the model is freed, so the global does not point at freed memory.
  gp_cm = nullptr;
  free_model(m);
  char folder[512] = {};
  // The default is empty, so a folder that was not stored makes the comparison fail.
  GetPrivateProfileString("Ardel", "openpath", "", folder, sizeof folder, "Ardel40.ini");
  EXPECT_EQ(std::string(folder), pm::test::TempDir().string());
}

TEST_F(UpgradeAppTest, OtherExtensionsWriteNothing) {
  pm::fileupgrade::UpgradeApp app;
  const std::string old = Write("old.xv1", pm::test::WriteEarlyModel(30));
  // An .idl name passes the command-line check as input, yet as the name to save under it produces
  // no file, just as .xml does.
  for (const char* name : {"out.idl", "out.xml"}) {
    SCOPED_TRACE(name);
    Script s;
    s.saves = {Path(name)};
    pm::fileupgrade::OnContinue(old, Dialogs(s));
    EXPECT_FALSE(std::filesystem::exists(Path(name)));
  }
}

TEST_F(UpgradeAppTest, LaterRevisionIsCopiedByteForByteAndNeverOntoItself) {
  pm::fileupgrade::UpgradeApp app;
  // Revision 55 lies in the range that is copied instead of converted, so the result must equal
  // the input and must not carry revision 77.
  const auto bytes = LaterModel(55);
  ASSERT_FALSE(bytes.empty());
  const std::string old = Write("late.xv1", bytes);
  Script s;
  s.saves = {Path("copy.xv1")};
  EXPECT_TRUE(pm::fileupgrade::OnContinue(old, Dialogs(s)));
  EXPECT_EQ(Read(Path("copy.xv1")), bytes);
  // Neither the load inside LaterModel nor the copy may have shown a message.
  EXPECT_TRUE(Texts().empty());
  // Onto the file itself: nothing happens to it.
  Script again;
  // Source and target are now the same path. Opening the target for writing would empty the
  // source, so the bytes are compared again afterwards.
  again.saves = {old};
  pm::fileupgrade::OnContinue(old, Dialogs(again));
  EXPECT_EQ(Read(old), bytes);
}

TEST_F(UpgradeAppTest, FailedFileSkipsTheRestOfTheSelection) {
  pm::fileupgrade::UpgradeApp app;
  const std::string a = Write("a.xv1", pm::test::WriteEarlyModel(20));
  auto broken = pm::test::WriteEarlyModel(20);
  // Three bytes are missing at the end, so the header is still good and the failure comes from the
  // body.
  broken.resize(broken.size() - 3);
  const std::string b = Write("b.xv1", broken);
  const std::string c = Write("c.xv1", pm::test::WriteEarlyModel(20));
  Script s;
  s.opens = {{a, b, c}};
  // The second answer is there to be left over: if the run went on after the broken file, c.xv1
  // would take it and c2.xv1 would appear.
  s.saves = {Path("a2.xv1"), Path("c2.xv1")};
  EXPECT_FALSE(pm::fileupgrade::OnContinue("", Dialogs(s))) << "one file of the run was refused";
  EXPECT_TRUE(std::filesystem::exists(Path("a2.xv1")));
  EXPECT_FALSE(std::filesystem::exists(Path("c2.xv1")));
  EXPECT_EQ(s.offered, std::vector<std::string>{"a.xv1"});
  // The first dialog gives the three files. The second finds the script used up and cancels, and
  // the run still answers false for the earlier failure.
  EXPECT_EQ(s.open_at, 2u) << "the Open dialog came back after the selection";
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Error while loading file.\n\nCannot process model data in file.");
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(gp_modelhead, nullptr);
}

// Files the run cannot convert: each is named in a message, no Save As
// dialog is offered and nothing is written, whichever way it is reached.
TEST_F(UpgradeAppTest, FilesItCannotConvertAreRefusedWithAMessageAndWriteNothing) {
  const std::string kNoData = "Error while loading file.\n\nCannot process model data in file.";
  // Builds the bare 8-byte header with the revision low byte first: 1000 is 0x03E8, stored as E8
  // 03.
  const auto header = [](int revision) {
    std::vector<std::uint8_t> b = {'A', 'r', 'd', 'e', 'l', 0};
    b.push_back(static_cast<std::uint8_t>(revision & 0xFF));
    b.push_back(static_cast<std::uint8_t>((revision >> 8) & 0xFF));
    return b;
  };
  // Revision 40 without diagrams: the header of that revision followed by
  // zeros reads as a model with empty tables.
  auto zeros40 = header(40);
  zeros40.resize(8 + 4478, 0);
  // The writer's revision-30 model with its diagram count and maximum at 0.
  auto no_diagrams30 = pm::test::WriteEarlyModel(30);
  // The offset counts from the end of the 8-byte header, so bytes 190 to 193 of the file are
  // cleared, which covers both the count and the maximum.
  for (int i = 0; i < 4; ++i) no_diagrams30[8 + 0xB6 + i] = 0;
  auto no_diagrams40 = pm::test::WriteEarlyModel(40);
  // The same two values lie further on in revision 40, at bytes 290 to 293.
  for (int i = 0; i < 4; ++i) no_diagrams40[8 + 0x11A + i] = 0;
  auto late1000 = pm::test::WriteEarlyModel(40);
  // Only the revision word changes; the body stays a good revision 40 model. The refusal must
  // therefore come from the revision alone.
  late1000[6] = 1000 & 0xFF, late1000[7] = 1000 >> 8;
  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;
    std::string message;  // the last one; %s: the path
    size_t messages = 1;
  };
  const std::vector<Case> cases = {
      {"empty.xv1", {}, "%s is not in Ardel file format.\n\nModel is not loaded."},
      {"five.xv1",
       {'A', 'r', 'd', 'e', 'l'},
       "%s is not in Ardel file format.\n\nModel is not loaded."},
      {"seven.xv1",
       {'A', 'r', 'd', 'e', 'l', 0, 40},
       "%s is not in Ardel file format.\n\nModel is not loaded."},
      // Files that are no model at all: one message, the same as for an
      // empty file, never the file's own first bytes.
      {"sixwrong.xv1",
       {'M', 'o', 'd', 'e', 'l', 0},
       "%s is not in Ardel file format.\n\nModel is not loaded."},
      {"hello.xv1",
       {'H', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd', '\n'},
       "%s is not in Ardel file format.\n\nModel is not loaded."},
      {"zip.xv1",
       {'P', 'K', 3, 4, 20, 0, 'b', 'i', 0, 0},
       "%s is not in Ardel file format.\n\nModel is not loaded."},
      {"zeros40.xv1", zeros40, kNoData},
      {"nodiagrams30.xv1", no_diagrams30, kNoData},
      {"nodiagrams40.xv1", no_diagrams40, kNoData},
      {"rev1000.xv1", header(1000),
       "Cannot open model in\n%s\n because it has been saved in newer version of Ardel."},
      {"body1000.xv1", late1000,
       "Cannot open model in\n%s\n because it has been saved in newer version of Ardel."},
  };
  pm::fileupgrade::UpgradeApp app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, c.bytes);
    std::string want = c.message;
    // The texts without a path hold no "%s" and stay as they are.
    if (const auto at = want.find("%s"); at != std::string::npos) want.replace(at, 2, path);
    for (bool argument : {true, false}) {
      SCOPED_TRACE(argument ? "command line" : "picked");
      const size_t shown = boxes_->Calls().size();
      // Answers are queued before the run, one for each message it is expected to show.
      for (size_t i = 0; i < c.messages; ++i) boxes_->Answer(IDOK);
      Script s;
      // The same bad file is picked twice. If the second were tried as well, there would be two
      // new messages instead of one.
      if (!argument) s.opens = {{path, path}};
      // A usable answer is scripted on purpose, so a Save As dialog that came up wrongly would
      // leave a file behind.
      s.saves = {Path("out.xv1")};
      EXPECT_FALSE(pm::fileupgrade::OnContinue(argument ? path : "", Dialogs(s)))
          << "a refusal is the run's failure";
      const auto texts = Texts();
      ASSERT_EQ(texts.size(), shown + c.messages) << "the rest of a selection skipped";
      EXPECT_EQ(texts.back(), want);
      EXPECT_TRUE(s.offered.empty());
      EXPECT_FALSE(std::filesystem::exists(Path("out.xv1")));
      EXPECT_EQ(Read(path), c.bytes);
      EXPECT_EQ(gp_cm, nullptr);
      EXPECT_EQ(gp_modelhead, nullptr);
    }
  }
}

// A file of revisions 53 to 62 is copied only when it reads back whole, as
// the main program reads it: cut short, down to its header, or a body of
// another revision under its revision word, it is refused with the load's
// message, the run fails and nothing is written.
TEST_F(UpgradeAppTest, ADamagedFileOfRevisions53To62IsRefusedAndNothingIsWritten) {
  pm::fileupgrade::UpgradeApp app;
  auto foreign = pm::test::WriteEarlyModel(40);
  // The high byte of the revision is already 0, so this one byte turns 40 into 55 over a revision
  // 40 body.
  foreign[6] = 55;
  for (short r = 53; r <= 62; ++r) {
    SCOPED_TRACE("revision " + std::to_string(r));
    const auto whole = LaterModel(r);
    // Guards the iterator arithmetic below, and makes sure that the cut to 600 bytes drops at
    // least half of the file.
    ASSERT_GT(whole.size(), 1200u);
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + 600);
    const std::vector<std::uint8_t> header(whole.begin(), whole.begin() + 8);
    const struct {
      const char* what;
      std::vector<std::uint8_t> bytes;
      std::string message;
    } cases[] = {
        {"cut to 600 bytes", truncated, kDamaged},
        {"header only", header, kDamaged},
        {"cut by one byte", {whole.begin(), whole.end() - 1}, kDamaged},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string path = Write("damaged.xv1", c.bytes);
      std::string want = c.message;
      if (const auto at = want.find("%s"); at != std::string::npos) want.replace(at, 2, path);
      const size_t shown = boxes_->Calls().size();
      boxes_->Answer(IDOK);
      Script s;
      s.saves = {Path("out.xv1")};
      EXPECT_FALSE(pm::fileupgrade::OnContinue(path, Dialogs(s)));
      const auto texts = Texts();
      ASSERT_GT(texts.size(), shown);
      EXPECT_EQ(texts.back(), want);
      EXPECT_TRUE(s.offered.empty());
      EXPECT_FALSE(std::filesystem::exists(Path("out.xv1")));
      EXPECT_EQ(Read(path), c.bytes);
    }
    // The whole file is copied as it is.
    const std::string path = Write("whole.xv1", whole);
    Script s;
    s.saves = {Path("copy.xv1")};
    EXPECT_TRUE(pm::fileupgrade::OnContinue(path, Dialogs(s)));
    EXPECT_EQ(Read(Path("copy.xv1")), whole);
    // Removed so that the next revision cannot pass by comparing with a copy left from this one.
    std::filesystem::remove(Path("copy.xv1"));
  }
  const std::string path = Write("foreign.xv1", foreign);
  Script s;
  s.saves = {Path("out.xv1")};
  EXPECT_FALSE(pm::fileupgrade::OnContinue(path, Dialogs(s)));
  EXPECT_FALSE(std::filesystem::exists(Path("out.xv1")));
}

// A conversion or copy that cannot be written says why and makes the run a
// failure; the input stays as it was.
TEST_F(UpgradeAppTest, AWriteThatFailsIsTheRunsFailure) {
  pm::fileupgrade::UpgradeApp app;
  const auto late = LaterModel(55);
  const struct {
    // Both routes are covered: the early file is converted and the late one copied.
    const char* file;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"early.xv1", pm::test::WriteEarlyModel(40)}, {"late.xv1", late}};
  // The folder does not exist, so the file cannot be created there.
  const std::string nowhere = Path("no such folder") + "/out.xv1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, c.bytes);
    const size_t shown = boxes_->Calls().size();
    boxes_->Answer(IDOK);
    Script s;
    s.saves = {nowhere};
    EXPECT_FALSE(pm::fileupgrade::OnContinue(path, Dialogs(s)));
    const auto texts = Texts();
    ASSERT_GT(texts.size(), shown) << "the failed write is reported";
    // Only the folder name is looked for, so the message must name the target but its wording is
    // free.
    EXPECT_NE(texts.back().find("no such folder"), std::string::npos) << texts.back();
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(Read(path), c.bytes);
  }
}

TEST_F(UpgradeAppTest, CancelledSaveGoesOnWithTheNextFile) {
  pm::fileupgrade::UpgradeApp app;
  const std::string a = Write("a.xv1", pm::test::WriteEarlyModel(45));
  const std::string b = Write("b.xv1", pm::test::WriteEarlyModel(46));
  Script s;
  s.opens = {{a, b}};
  // The empty answer cancels the dialog for a.xv1, and b.xv1 gets the second one. Unlike a refused
  // file, a cancel does not drop the rest of the selection.
  s.saves = {"", Path("b2.xv1")};
  pm::fileupgrade::OnContinue("", Dialogs(s));
  EXPECT_EQ(s.offered, (std::vector<std::string>{"a.xv1", "b.xv1"}));
  EXPECT_TRUE(std::filesystem::exists(Path("b2.xv1")));
}

TEST_F(UpgradeAppTest, CommonDialogErrors) {
  struct Case {
    DWORD code;
    const char* text;
  } cases[] = {{0x3002, "The filename is invalid."},
               {0x3003, "Too many files were specified."},
               {1, "Common dialog box initialization is invalid."},
               {0xFFFF, "The dialog box could not be created."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const size_t shown = boxes_->Calls().size();
    // The result is 1 when a message was shown and 0 when the code is passed over in silence.
    EXPECT_EQ(pm::fileupgrade::CommDlgError(c.code), 1);
    ASSERT_EQ(boxes_->Calls().size(), shown + 1);
    EXPECT_EQ(boxes_->Calls().back().text, c.text);
    // The low four bits of the type select the buttons; masking leaves the icon out of the
    // comparison.
    EXPECT_EQ(boxes_->Calls().back().type & 0xF, UINT{MB_OK});
  }
  const size_t shown = boxes_->Calls().size();
  // Zero is what the common dialogs report when the user simply cancels, so no message may appear.
  EXPECT_EQ(pm::fileupgrade::CommDlgError(0), 0);
  EXPECT_EQ(pm::fileupgrade::CommDlgError(0x4000), 0);
  EXPECT_EQ(boxes_->Calls().size(), shown);
  // An Open dialog that fails shows its message and comes back.
  pm::fileupgrade::UpgradeApp app;
  Script s;
  s.open_errors = {0x3002};
  pm::fileupgrade::OnContinue("", Dialogs(s));
  // The first call reports the error. The second is past the end of both lists and cancels, which
  // ends the run.
  EXPECT_EQ(s.open_at, 2u);
  EXPECT_EQ(boxes_->Calls().back().text, "The filename is invalid.");
}

}  // namespace
