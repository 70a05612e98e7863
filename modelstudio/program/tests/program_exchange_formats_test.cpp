// The program's exchange formats as users meet them: an IDL text with a
// fault of its own is refused with its line, and nothing of it is opened; a
// text without one opens as it stands; an export onto a full disk leaves
// nothing behind; the dictionaries show and export what the model holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/dictionary_columns.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/dictionary_storage.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "modelstudio/exchange/wizard_sheet.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/os_fixtures.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/status_texts.h"
#include "procdata/core/udp.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class ProgramExchangeFormatsTest : public UserProgramTest {
 protected:
  // The rich sample saved as IDL by the program with its tables and costs;
  // its text.
  std::string SampleIdl() {
    sModel* m = OpenSampleFile("rich.xv1", true);
    if (m == nullptr) return {};
    const std::string path = (TempDir() / "rich.idl").string();
    const int flags = g_idloutflgs;
    g_idloutflgs = 1;  // the option "costs" of the IDL export
    const int saved = pm::shell::SaveModelAsChosen(m, path);
    g_idloutflgs = flags;
    CloseAll();
    return saved == 1 ? ReadAll(path) : std::string();
  }

  void CloseAll() {
    for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    g_cww = gp_cww = nullptr;
    gp_cm = nullptr;
    QApplication::processEvents();
  }
};

// One edit of a text: the first `from` after `after` made `to`; the line
// (from 1) where it stands. An empty text when there is no such place.
struct Edited {
  std::string text;
  int line = 0;
};
Edited Edit(const std::string& idl, const std::string& after, const std::string& from,
            const std::string& to) {
  const std::size_t start = idl.find(after);
  if (start == std::string::npos) return {};
  const std::size_t at = idl.find(from, start);
  if (at == std::string::npos) return {};
  Edited e{idl, 1 + static_cast<int>(
                        std::count(idl.begin(), idl.begin() + static_cast<long>(at), '\n'))};
  e.text.replace(at, from.size(), to);
  return e;
}

// The text cut after the last `mark` that comes before `before` (both
// after `after`), as a copy cut short leaves it; the line of that mark.
Edited CutAfter(const std::string& idl, const std::string& after, const std::string& mark,
                const std::string& before) {
  const std::size_t start = idl.find(after);
  if (start == std::string::npos) return {};
  const std::size_t end = idl.find(before, start);
  if (end == std::string::npos) return {};
  const std::size_t at = idl.rfind(mark, end);
  if (at == std::string::npos || at < start) return {};
  return {idl.substr(0, at + mark.size()) + "\r\n\r\n",
          1 + static_cast<int>(std::count(idl.begin(), idl.begin() + static_cast<long>(at), '\n'))};
}
// The text without its closing ENDMODEL and ENDKIT; the line of the last
// statement left.
Edited WithoutEnd(const std::string& idl) {
  const std::size_t at = idl.rfind("ENDMODEL");
  if (at == std::string::npos) return {};
  std::string text = idl.substr(0, at);
  const std::size_t last = text.rfind(';');
  if (last == std::string::npos) return {};
  return {text, 1 + static_cast<int>(
                        std::count(text.begin(), text.begin() + static_cast<long>(last), '\n'))};
}

// Texts a user edits by hand, each with a fault of the file's own: every
// one is refused with a box naming the line of the fault, and no model is
// opened from it (a second box of one number used to replace the first,
// coordinates outside the page gave an inverted box, an arrow to a box that
// does not exist ended at none, a cost of 1e400 was stored as 1 and -80 as
// it stood, a count of activities in use past the table's rows was taken,
// a cost of "8x0" was taken as 8, and a copy cut short opened with what it
// had: the A0 page without its arrows, no definitions).
TEST_F(ProgramExchangeFormatsTest, AnIdlTextWithAFaultIsRefusedWithItsLine) {
  ASSERT_TRUE(started_);
  const std::string idl = SampleIdl();
  ASSERT_FALSE(idl.empty());
  struct Case {
    const char* what;
    Edited edit;
    int answer = IDOK;  // to the box that names the line
  };
  const std::vector<Case> cases = {
      {"a letter in a coordinate",
       Edit(idl, "DIAGRAM GRAPHIC A0 ;", "(0.12019,0.27429)", "(x.12019,0.27429)"), IDNO},
      {"two boxes of one number", Edit(idl, "DIAGRAM GRAPHIC A0 ;", "BOX 2 ;", "BOX 1 ;")},
      {"box coordinates outside the page",
       Edit(idl, "DIAGRAM GRAPHIC A0 ;", "(0.12019,0.27429)", "(7.5,-3.2)")},
      {"box corners swapped",
       Edit(idl, "DIAGRAM GRAPHIC A0 ;", "(0.12019,0.27429) (0.27885,0.18025)",
            "(0.27885,0.18025) (0.12019,0.27429)")},
      {"a sink box that does not exist",
       Edit(idl, "DIAGRAM GRAPHIC A0 ;", "SINK BOX 3M1", "SINK BOX 7M1")},
      {"a source box that does not exist",
       Edit(idl, "DIAGRAM GRAPHIC A0 ;", "SOURCE BOX 2O1", "SOURCE BOX 8O1")},
      {"a cost past the range", Edit(idl, "    B 4 ", " 80.000000", " 1e400")},
      {"a letter after a cost's digits", Edit(idl, "    B 4 ", " 80.000000", " 8x0")},
      {"a cost past what a cost may hold",
       Edit(idl, "    B 4 ", " 80.000000", " 20000000000000.000000")},
      {"a copy cut after the context page's last box",
       CutAfter(idl, "DIAGRAM GRAPHIC A0 ;", "ENDBOX ;", "ARROWSEG")},
      {"a copy without ENDMODEL and ENDKIT", WithoutEnd(idl)},
      {"more activities in use than rows", Edit(idl, "    B 1 ", "B 1 18 14", "B 1 18 99")},
      {"more activities in use than there are", Edit(idl, "    B 1 ", "B 1 18 14", "B 1 18 16")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.edit.text.empty()) << "no such place in the sample's text";
    const std::string path = (TempDir() / "edited.idl").string();
    WriteAll(path, c.edit.text);
    CloseAll();
    (*boxes_)->DropPending();
    const std::size_t before = (*boxes_)->Calls().size();
    (*boxes_)->Answer(c.answer);
    for (int i = 0; i < 3; ++i) (*boxes_)->Answer(IDOK);  // "Error while loading file." and such
    const std::size_t errors = (*boxes_)->Errors().size();
    pm::shell::HandleStartupArgument(path);
    QApplication::processEvents();
    const std::string line = "line " + std::to_string(c.edit.line);
    bool named = false;
    std::string said;
    for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i) {
      said += (*boxes_)->Calls()[i].text + " | ";
      if ((*boxes_)->Calls()[i].text.find(line) != std::string::npos) named = true;
    }
    EXPECT_TRUE(named) << "wanted " << line << ", said: " << said;
    EXPECT_EQ(gp_modelhead, nullptr) << "a model was opened from the text";
    EXPECT_EQ((*boxes_)->Errors().size(), errors) << "a box came that was not looked for";
    (*boxes_)->DropPending();
  }
}

// A cost below zero, as the Costs tab, a script and the XML import take
// one and the IDL export writes it: the text opens and keeps it (the
// program used to write a text it then refused).
TEST_F(ProgramExchangeFormatsTest, AnIdlCostBelowZeroOpensAndIsKept) {
  ASSERT_TRUE(started_);
  const std::string idl = SampleIdl();
  const Edited e = Edit(idl, "    B 4 ", " 80.000000", " -80.000000");
  ASSERT_FALSE(e.text.empty());
  const std::string path = (TempDir() / "negative.idl").string();
  WriteAll(path, e.text);
  (*boxes_)->DropPending();
  const std::size_t before = (*boxes_)->Calls().size();
  ASSERT_TRUE(pm::shell::HandleStartupArgument(path));
  QApplication::processEvents();
  for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i)
    ADD_FAILURE() << "a box: " << (*boxes_)->Calls()[i].text;
  ASSERT_NE(gp_cm, nullptr);
  int negative = 0;
  for (int a = 0; a < gp_cm->actslots; ++a)
    for (int k = 0; gp_cm->acts[a].inuse && gp_cm->acts[a].costs && k < gp_cm->acts[a].ncosts; ++k)
      if (gp_cm->acts[a].costs[k].cost == -80.0) ++negative;
  EXPECT_EQ(negative, 1);
  // Written again, the cost is there as it was.
  const std::string again = (TempDir() / "negative-again.idl").string();
  const int flags = g_idloutflgs;
  g_idloutflgs = 1;
  EXPECT_EQ(pm::shell::SaveModelAsChosen(gp_cm, again), 1);
  g_idloutflgs = flags;
  EXPECT_NE(ReadAll(again).find(" -80.000000"), std::string::npos);
  CloseAll();
}

// A box narrower than its name, as a hand edit leaves it: the file opens,
// and the activity keeps its name as the file gives it (the box's wrap for
// drawing used to be stored into the name, which every reference carried).
TEST_F(ProgramExchangeFormatsTest, ANarrowBoxLeavesItsActivityNameAsTheFileGivesIt) {
  ASSERT_TRUE(started_);
  const std::string idl = SampleIdl();
  const Edited e = Edit(idl, "DIAGRAM GRAPHIC A0 ;", "(0.12019,0.27429) (0.27885,0.18025)",
                        "(0.12019,0.27429) (0.13019,0.18025)");
  ASSERT_FALSE(e.text.empty());
  const std::string path = (TempDir() / "narrow.idl").string();
  WriteAll(path, e.text);
  (*boxes_)->DropPending();
  const std::size_t before = (*boxes_)->Calls().size();
  ASSERT_TRUE(pm::shell::HandleStartupArgument(path));
  QApplication::processEvents();
  EXPECT_EQ((*boxes_)->Calls().size(), before);
  ASSERT_NE(gp_cm, nullptr);
  int found = 0;
  for (int a = 0; a < gp_cm->actslots; ++a) {
    const sActiv& act = gp_cm->acts[a];
    if (!act.inuse || !act.name) continue;
    const std::string name = act.name;
    EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos) << name;
    if (name == "Receive order") ++found;
  }
  EXPECT_EQ(found, 1);
}

// A file system of 64 KiB mounted for the test and filled but for a page:
// what a full disk leaves an export. Unmounted at the end.
class FullDisk {
 public:
  explicit FullDisk(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directories(at_);
    if (!pm::test::MountSmallFileSystem(at_.string(), "64k")) return;
    mounted_ = true;
    ready_ = Fill(1);
  }
  // The filler grown until the disk is full, then `free` pages given back.
  bool Fill(int free) {
    const std::string filler = (at_ / "filler").string();
    std::FILE* f = std::fopen(filler.c_str(), "ab");
    if (f == nullptr) return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string page(4096, 'x');
    while (std::fwrite(page.data(), 1, page.size(), f) == page.size()) {
    }
    std::fclose(f);
    const auto size = static_cast<long>(std::filesystem::file_size(filler)) / 4096 * 4096;
    if (size <= 4096L * free) return false;
    std::error_code ec;
    std::filesystem::resize_file(filler, static_cast<std::uintmax_t>(size - 4096L * free), ec);
    return !ec;
  }
  ~FullDisk() {
    if (mounted_) pm::test::UnmountFolder(at_.string());
  }
  bool Ready() const { return ready_; }
  // The names in the folder but the filler.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(at_))
      if (e.path().filename() != "filler") out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false, ready_ = false;
};

// The rich sample saved as IDL (Save As) and exported as XVX (File >
// Export) onto a full disk: each export says it failed, naming
// the file the user chose as it was written, and leaves nothing behind (the
// partial temporary file used to stay, and the messages named it).
TEST_F(ProgramExchangeFormatsTest, AnExportOntoAFullDiskLeavesNoPartialFileAndNamesTheFile) {
  ASSERT_TRUE(started_);
  FullDisk disk(TempDir() / "full");
  if (!disk.Ready()) GTEST_SKIP() << "no small file system can be mounted here";
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string idl = (TempDir() / "full" / "Order model.idl").string();
  (*boxes_)->DropPending();
  std::size_t before = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  EXPECT_EQ(pm::shell::SaveModelAsChosen(m, idl), 0);
  std::string said;
  for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i)
    said += (*boxes_)->Calls()[i].text + " | ";
  EXPECT_NE(said.find(idl), std::string::npos) << said;
  EXPECT_EQ(disk.Names(), std::vector<std::string>{}) << said;
  (*boxes_)->DropPending();

  ASSERT_TRUE(disk.Fill(0));  // the XVX file is smaller than a page
  const std::string xvx = (TempDir() / "full" / "Order model.xvx").string();
  pm::platform::ui::SetDialogDriver([xvx](QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      f->selectFile(QString::fromStdString(xvx));
      d.accept();
    } else {
      d.reject();
    }
  });
  before = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  // File > Export > "Tevro 4.1 (XVX)..." (its mnemonic X is also the one of
  // "XVSimulator", so the command goes as the menu sends it).
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdFileExportTevro41XVX), 0);
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver(nullptr);
  said.clear();
  for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i)
    said += (*boxes_)->Calls()[i].text + " | ";
  EXPECT_NE(said.find(xvx), std::string::npos) << said;
  EXPECT_EQ(disk.Names(), std::vector<std::string>{}) << said;
  (*boxes_)->DropPending();
}

// The rich sample with "Customer" exchanged with the data-modelling product
// and "Order" kept in this program only, as the model file keeps the two
// marks: the entity dictionary (Dictionary > Entity...) ticks the box under
// "Exchange with Tevro" for the first and not for the second, the export
// reads "Yes" and "No", and a tick stored from the grid sets the exchange
// mark (both used to show the opposite of the stored mark).
TEST_F(ProgramExchangeFormatsTest, TheExchangeBoxAndTheExportFollowTheStoredExchangeMark) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  int order = -1;
  for (int e = 0; e < m->entslots; ++e) {
    if (!m->ents[e].name) continue;
    const std::string name = m->ents[e].name;
    if (name == "Order") order = e;
    m->ents[e].generated = name == "Order" ? 0 : 1;
    m->ents[e].xvonly = name == "Order" ? 1 : 0;
  }
  ASSERT_GE(order, 0);

  // The export's reading of the model.
  {
    CCommitStorage storage;
    storage.Prepare(9);  // entities
    storage.Reset();
    CAllInOneData r;
    int seen = 0;
    while (storage.GetNextRecord(r)) {
      ++seen;
      EXPECT_EQ(r.m_ExchangeFlag.GetText(), r.m_strName == "Order" ? "No" : "Yes") << r.m_strName;
      r.Reset();
    }
    EXPECT_EQ(seen, 2);
  }

  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdDictionaryEntity), 0);
  QApplication::processEvents();
  auto* view = dynamic_cast<CDictionaryView*>(
      frame_->MDIGetActive() != nullptr ? frame_->MDIGetActive()->GetActiveView() : nullptr);
  ASSERT_NE(view, nullptr) << "the entity dictionary opened";
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ROWCOL flagCol = 0;
  for (ROWCOL col = 1; col <= core->GetColCount(); ++col)
    if (const CXVColumnDescription* d = core->GetColumnDescription(col); d && d->GetKind() == 39)
      flagCol = col;
  ASSERT_NE(flagCol, 0u) << "the dictionary has the column \"Exchange with Tevro\"";
  EXPECT_EQ(core->GetValueRowCol(0, flagCol), "Exchange with Tevro");
  ROWCOL orderRow = 0;
  int rows = 0;
  for (ROWCOL row = 1; row <= core->GetRowCount(); ++row) {
    const std::string name = core->GetValueRowCol(row, 1);
    if (name.empty()) continue;
    ++rows;
    if (name == "Order") orderRow = row;
    EXPECT_EQ(core->GetValueRowCol(row, flagCol), name == "Order" ? "0" : "1") << name;
  }
  EXPECT_EQ(rows, 2);
  ASSERT_NE(orderRow, 0u);
  view->GetParentFrame()->GetWidget()->grab().save(
      QString::fromStdString(ShotPath("entity_dictionary_exchange.png")));

  // "Order" ticked by the space key and the dictionary saved: the exchange
  // mark is set, and the export reads "Yes" for both.
  view->GetGridWidget()->setFocus();
  core->SetCurrentCell(orderRow, flagCol);
  QApplication::processEvents();
  PressKey(view->GetGridWidget(), Qt::Key_Space, " ");
  QApplication::processEvents();
  frame_->MDIGetActive()->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdDictionarySave), 0);
  QApplication::processEvents();
  EXPECT_NE(m->ents[order].generated, 0);
  CCommitStorage storage;
  storage.Prepare(9);
  storage.Reset();
  CAllInOneData r;
  while (storage.GetNextRecord(r)) {
    EXPECT_EQ(r.m_ExchangeFlag.GetText(), "Yes") << r.m_strName;
    r.Reset();
  }
}

// The activity dictionary exported (File > Export > Dictionary): the status
// the grid shows (the model's "WORKING") and a real UDP value of 7.5 go to
// the file as they are (the status used to be written as "UNKNOWN" and the
// value as a blank-padded "8").
TEST_F(ProgramExchangeFormatsTest, TheDictionaryExportWritesTheStatusAndTheRealValueShown) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  // The activities take the model's status, as new ones do; one real UDP
  // value is 7.5.
  qn_free_status(m->status);
  m->status = qn_resolve_status(pm::procdata::DupText("WORKING"));
  std::string costed, udp;
  for (int a = 0; a < m->actslots; ++a) {
    sActiv& act = m->acts[a];
    if (!act.inuse || act.kind != 0 || !act.name) continue;
    qn_free_status(act.status);
    act.status = nullptr;
    for (int k = 0; k < act.nudis && costed.empty(); ++k) {
      const int u = act.udis[k].udf;
      if (u < 0 || u >= m->udfslots || m->udfs[u].type != XVUdpDataType::kReal) continue;
      act.udis[k].val.dval = 7.5;
      costed = act.name;
      udp = m->udfs[u].name;
    }
  }
  ASSERT_FALSE(costed.empty());
  // File > Export > Dictionary reads the model so.
  CCommitStorage storage;
  storage.Prepare(1);  // activities
  storage.Reset();
  CAllInOneData r;
  int seen = 0;
  bool valued = false;
  while (storage.GetNextRecord(r)) {
    ++seen;
    EXPECT_EQ(r.m_Status.GetText(), "WORKING") << r.m_strName;
    for (const auto& [title, value] : r.m_UdpValues) {
      if (title.size() < udp.size() || title.substr(title.size() - udp.size()) != udp) continue;
      if (r.m_strName == costed) {
        EXPECT_EQ(value, "7.5");
        valued = true;
      }
    }
    r.Reset();
  }
  EXPECT_GE(seen, 3);
  EXPECT_TRUE(valued) << "the export has the UDP column";
}

// A model saved as IDL by Save As and opened again keeps its currency
// symbol and placement as they were, an empty symbol too (the opened model
// used to take the program's default "$").
TEST_F(ProgramExchangeFormatsTest, AnIdlRoundTripKeepsTheCurrencySymbolAsItWas) {
  ASSERT_TRUE(started_);
  const struct {
    const char* symbol;
    char place;
  } cases[] = {{"", 1}, {"DM", 4}, {"$", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("symbol \"") + c.symbol + "\"");
    sModel* m = OpenSampleFile("rich.xv1", true);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->currency, nullptr);
    const std::string name = m->currency + kCurrencyNameOffset;
    std::string record(static_cast<std::size_t>(kCurrencyNameOffset), '\0');
    record[0] = c.place;
    record.replace(kCurrencySymbolOffset, std::strlen(c.symbol), c.symbol);
    record += name;
    farzfree(m->currency);
    m->currency = static_cast<char*>(farzmalloc(static_cast<DWORD>(record.size() + 1)));
    std::memcpy(m->currency, record.c_str(), record.size() + 1);
    const std::string path = (TempDir() / "currency.idl").string();
    ASSERT_EQ(pm::shell::SaveModelAsChosen(m, path), 1);
    CloseAll();
    (*boxes_)->DropPending();
    pm::shell::HandleStartupArgument(path);
    QApplication::processEvents();
    ASSERT_NE(gp_modelhead, nullptr) << "the IDL opened";
    const sModel* back = gp_modelhead;
    ASSERT_NE(back->currency, nullptr);
    EXPECT_EQ(std::string(back->currency + kCurrencySymbolOffset), c.symbol);
    EXPECT_EQ(back->currency[0], c.place);
    CloseAll();
  }
}

// The dictionary wizard of File > Export or File > Import, reached by keys
// from the File menu: `path` chosen in its file dialog, the activity
// dictionary and Tab chosen on its first page, then `rest` works the sheet
// (Next already pressed).
class ProgramDictionaryWizardTest : public ProgramExchangeFormatsTest {
 protected:
  void RunWizard(int key, const char* letter, const std::string& path,
                 std::function<void(CImpExportPropertySheet&)> rest,
                 const std::string& dictionary = "Activity", int kind = 1) {
    RunWizardFrom([&] { ASSERT_NO_FATAL_FAILURE(OpenFromFileMenu(key, letter)); }, path, rest,
                  dictionary, kind);
  }
  // The same wizard opened by `open` (File > Export or Import, or a
  // dictionary window's own Dictionary menu).
  void RunWizardFrom(const std::function<void()>& open, const std::string& path,
                     std::function<void(CImpExportPropertySheet&)> rest,
                     const std::string& dictionary = "Activity", int kind = 1) {
    pm::platform::ui::SetDialogDriver([path, rest, dictionary, kind](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        f->selectFile(QString::fromStdString(path));
        q.accept();
        return;
      }
      auto* s = dynamic_cast<CImpExportPropertySheet*>(CWnd::FromWidget(&q));
      if (s == nullptr) {
        q.reject();
        return;
      }
      auto* first = dynamic_cast<CImportDelimiterPPage*>(s->GetPage(0));
      ASSERT_NE(first, nullptr);
      for (int i = 0; i < first->m_dictionary.GetCount(); ++i) {
        std::string shown;
        first->m_dictionary.GetLBText(i, shown);
        if (shown == dictionary) first->m_dictionary.Choose(i);
      }
      ASSERT_EQ(s->GetGridDictionaryKind(), kind) << dictionary;
      first->m_fieldTab.Click();
      ASSERT_TRUE(s->PressButton(PSBTN_NEXT));
      rest(*s);
      if (q.isVisible()) q.reject();
    });
    open();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  // File > Export or Import (by `key`) > Dictionary..., by keys.
  void OpenFromFileMenu(int key, const char* letter) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main, nullptr);
    QMenu* file = nullptr;
    for (QAction* a : main->menuBar()->actions())
      if (a->menu() != nullptr && Plain(a->text()) == "File") file = a->menu();
    ASSERT_NE(file, nullptr);
    file->popup(main->mapToGlobal(QPoint(10, 20)));
    QApplication::processEvents();
    PressKey(file, static_cast<Qt::Key>(key), letter);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub, file) << "the submenu is open";
    PressKey(sub, Qt::Key_D, "d");  // "Dictionary..."
    QApplication::processEvents();
  }
  // Import with "First row contains column names" ticked or not, then
  // Start; the retry page, when it comes, is ended with Finish. The count
  // the retry page showed, empty when it did not come.
  std::string Import(const std::string& path, bool header,
                     const std::string& dictionary = "Activity", int kind = 1) {
    return ImportFrom([&] { ASSERT_NO_FATAL_FAILURE(OpenFromFileMenu(Qt::Key_I, "i")); }, path,
                      header, dictionary, kind);
  }
  std::string ImportFrom(const std::function<void()>& open, const std::string& path, bool header,
                         const std::string& dictionary = "Activity", int kind = 1) {
    std::string count;
    RunWizardFrom(
        open, path,
        [&](CImpExportPropertySheet& s) {
          auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
          ASSERT_NE(columns, nullptr);
          if (header) columns->m_firstRow.Click();
          s.PressButton(PSBTN_NEXT);  // "Start"
          if (auto* retry = dynamic_cast<CImportRetryPPage*>(s.GetActivePage())) {
            count = retry->GetDlgItem(CImportRetryPPage::IDC_COUNT)->GetWindowText();
            s.PressButton(PSBTN_FINISH);
          }
        },
        dictionary, kind);
    return count;
  }
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }
  // The Activity dictionary window, opened from the Dictionary menu by keys.
  void OpenActivityDictionary() {
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
    ASSERT_NE(ActiveDictionary(), nullptr) << "the dictionary window opened";
  }
  // The dictionary window closed as the window manager closes it, its
  // question answered `answer`.
  void CloseDictionary(int answer) {
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    (*boxes_)->DropPending();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(answer);
    sub->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    ASSERT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
  }
  std::vector<std::string> SaidSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < (*boxes_)->Calls().size(); ++i)
      out.push_back((*boxes_)->Calls()[i].text);
    return out;
  }
  static const sActiv* Find(const sModel* m, const std::string& name) {
    for (int a = 0; m != nullptr && a < m->actslots; ++a)
      if (m->acts[a].inuse && m->acts[a].kind == 0 && m->acts[a].name && name == m->acts[a].name)
        return &m->acts[a];
    return nullptr;
  }
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& c : (*boxes_)->Calls()) out.push_back(c.text);
    return out;
  }
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    std::string f = line.substr(start, tab == std::string::npos ? tab : tab - start);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    out.push_back(f);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The file's lines without their line ends, empty ones left out.
std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Where `title` stands among the header's fields; their count when nowhere.
std::size_t ColumnOf(const std::vector<std::string>& header, const char* title) {
  return static_cast<std::size_t>(std::find(header.begin(), header.end(), title) - header.begin());
}

// File > Export > Dictionary of activities that have no status of their
// own nor their model's (the grid shows them "WORKING"), then File > Import
// > Dictionary of that file into new models, with the header box ticked and
// with it left unticked: the file says "WORKING", and each new model reads
// back every exported activity with the same texts and status. (The status
// used to be written "UNKNOWN", and the file refused unticked as "Too many
// names".) What the format cannot carry: an unset status comes back as the
// WORKING it was shown as; UDP values of UDPs the new model lacks.
TEST_F(ProgramDictionaryWizardTest, AnExportedDictionaryImportsBackWithItsStatusesHeaderOrNot) {
  ASSERT_TRUE(started_);
  sModel* source = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(source, nullptr);
  qn_free_status(source->status);
  source->status = nullptr;
  for (int a = 0; a < source->actslots; ++a) {
    qn_free_status(source->acts[a].status);
    source->acts[a].status = nullptr;
  }
  const std::string file = (TempDir() / "activities.txt").string();
  RunWizard(Qt::Key_E, "e", file, [](CImpExportPropertySheet& s) { s.PressButton(PSBTN_FINISH); });
  const std::vector<std::string> lines = LinesOf(file);
  ASSERT_GE(lines.size(), 4u) << ReadAll(file);
  const std::vector<std::string> header = Fields(lines[0]);
  const std::size_t name = ColumnOf(header, "Name"), status = ColumnOf(header, "Status");
  ASSERT_LT(name, header.size()) << lines[0];
  ASSERT_LT(status, header.size()) << lines[0];
  std::vector<std::string> names;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> f = Fields(lines[l]);
    ASSERT_LT(status, f.size()) << lines[l];
    EXPECT_EQ(f[status], "WORKING") << lines[l];
    names.push_back(f[name]);
  }

  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked ? "header ticked" : "header unticked");
    (*boxes_)->DropPending();
    const std::size_t before = (*boxes_)->Calls().size();
    frame_->CreateNewModel(ticked ? "Ticked" : "Unticked");
    QApplication::processEvents();
    sModel* target = gp_cm;
    ASSERT_NE(target, source);
    (*boxes_)->Answer(IDOK);
    EXPECT_EQ(Import(file, ticked), "") << "nothing refused";
    // One box, the result: every record inserted, and each UDP column of
    // the file named, since the new model has no UDP to take its values.
    const std::vector<std::string> said = SaidSince(before);
    ASSERT_EQ(said.size(), 1u);
    std::vector<std::string> expected = {std::to_string(names.size()) + " records were inserted"};
    for (const std::string& title : header)
      if (title.rfind("UDP: ", 0) == 0)
        expected.push_back("The column \"" + title +
                           "\" was not imported: the dictionary has no property of that name.");
    ASSERT_GT(expected.size(), 1u) << "the export has UDP columns: " << lines[0];
    std::vector<std::string> got;
    std::istringstream box(said[0]);
    for (std::string line; std::getline(box, line);) got.push_back(line);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Find(target, "Name"), nullptr) << "the header line is no record";
    for (const std::string& n : names) {
      SCOPED_TRACE(n);
      const sActiv* from = Find(source, n);
      const sActiv* to = Find(target, n);
      ASSERT_NE(from, nullptr);
      ASSERT_NE(to, nullptr) << "imported";
      auto text = [](const char* t) { return std::string(t ? t : ""); };
      EXPECT_EQ(text(to->defn), text(from->defn));
      EXPECT_EQ(text(to->author ? to->author : target->author),
                text(from->author ? from->author : source->author));
      EXPECT_EQ(text(to->source), text(from->source));
      EXPECT_EQ(text(to->notes ? to->notes->note : nullptr),
                text(from->notes ? from->notes->note : nullptr));
      EXPECT_EQ(text(get_shown_status_str(target, to->status)), "WORKING");
    }
  }
}

// File > Export > Activities of the rich sample, whose activities have no
// status of their own nor their model's (the grid shows "WORKING") and take
// their author from their own record or the model's, then File > Import >
// Activities of that file into a new model: the file holds each author and
// status the grid shows, and the new model reads back every activity with
// the same definition, note, source, author and status shown. (The export
// used to write both empty.) What the format cannot carry: whether an
// author or status was the activity's own or its model's; the other note
// texts, costs, UDP values and boxes.
TEST_F(ProgramDictionaryWizardTest, AnActivitiesExportWritesTheAuthorAndStatusShownAndReadsBack) {
  ASSERT_TRUE(started_);
  sModel* source = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(source, nullptr);
  qn_free_status(source->status);
  source->status = nullptr;
  for (int a = 0; a < source->actslots; ++a) {
    qn_free_status(source->acts[a].status);
    source->acts[a].status = nullptr;
  }
  const auto text = [](const char* t) { return std::string(t ? t : ""); };
  const auto author = [&](const sModel* m, const sActiv& a) {
    return text(a.author && *a.author ? a.author : m->author);
  };
  const auto status = [&](const sModel* m, const sActiv& a) {
    const std::string s = text(a.status && *a.status ? a.status : m->status);
    return s.empty() ? std::string("WORKING") : s;
  };
  // File > Export or Import (by `key`) > Activities..., the file dialog
  // answered with `file`.
  const auto activities = [&](Qt::Key key, const char* letter, const std::string& file) {
    pm::platform::ui::SetDialogDriver([file](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        f->selectFile(QString::fromStdString(file));
        q.accept();
        return;
      }
      q.reject();
    });
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main, nullptr);
    QMenu* menu = nullptr;
    for (QAction* a : main->menuBar()->actions())
      if (a->menu() != nullptr && Plain(a->text()) == "File") menu = a->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(main->mapToGlobal(QPoint(10, 20)));
    QApplication::processEvents();
    PressKey(menu, key, letter);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub, menu) << "the submenu is open";
    PressKey(sub, Qt::Key_A, "a");  // "Activities..."
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  };
  const std::string file = (TempDir() / "activities.txt").string();
  std::filesystem::remove(file);
  activities(Qt::Key_E, "e", file);
  const std::vector<std::string> lines = LinesOf(file);
  ASSERT_GE(lines.size(), 4u) << ReadAll(file);
  EXPECT_EQ(lines[0], "Name\tDefinition\tNote\tStatus\tAuthor\tSource");
  std::vector<std::string> names;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> f = Fields(lines[l]);
    ASSERT_EQ(f.size(), 6u) << lines[l];
    const sActiv* a = Find(source, f[0]);
    ASSERT_NE(a, nullptr) << lines[l];
    EXPECT_EQ(f[3], status(source, *a)) << lines[l];
    EXPECT_EQ(f[4], author(source, *a)) << lines[l];
    EXPECT_FALSE(f[4].empty()) << "the sample's activities have an author: " << lines[l];
    names.push_back(f[0]);
  }

  (*boxes_)->DropPending();
  frame_->CreateNewModel("Read back");
  QApplication::processEvents();
  sModel* target = gp_cm;
  ASSERT_NE(target, source);
  activities(Qt::Key_I, "i", file);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const sActiv* from = Find(source, n);
    const sActiv* to = Find(target, n);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr) << "imported";
    EXPECT_EQ(text(to->defn), text(from->defn));
    EXPECT_EQ(text(to->notes ? to->notes->note : nullptr),
              text(from->notes ? from->notes->note : nullptr));
    EXPECT_EQ(text(to->source), text(from->source));
    EXPECT_EQ(author(target, *to), author(source, *from));
    EXPECT_EQ(status(target, *to), status(source, *from));
  }
}

// A hand-made file imported by File > Import > Dictionary into a model with
// an integer and a real UDP: a record whose value is not a number of its
// UDP's type, out of its range, or has a field past the file's columns is
// refused, and the box names each by line and field; the count says only
// what was stored. ("abc" and "1e999" used to be stored as 0, "3,5" as 35,
// the surplus field dropped, and every record counted as inserted.)
TEST_F(ProgramDictionaryWizardTest, AnImportRefusesARecordWithAValueItsFieldCannotHold) {
  ASSERT_TRUE(started_);
  frame_->CreateNewModel("Values");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_GE(insert_udf(-1, "Count", XVUdpDataType::kInteger, 0, nullptr, nullptr, nullptr), 0);
  ASSERT_GE(insert_udf(-1, "Weight", XVUdpDataType::kReal, 2, nullptr, nullptr, nullptr), 0);
  {
    auto* list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    list->n = list->nstr = 2;
    list->ids = static_cast<PtUCObjectId**>(farzcalloc(2, sizeof(PtUCObjectId*)));
    auto** values = static_cast<char**>(farzcalloc(2, sizeof(char*)));
    values[0] = pm::procdata::DupText("High");
    values[1] = pm::procdata::DupText("Low");
    list->vals = values;
    ASSERT_GE(insert_udf(-1, "Priority", XVUdpDataType::kTextList, 0, nullptr, list, nullptr), 0);
  }
  const std::string file = (TempDir() / "values.txt").string();
  WriteAll(file,
           "Name\tDefinition\tUDP: Count\tUDP: Weight\tUDP: Priority\r\n"
           "Good\tFine\t12\t1,234.5\tLow\r\n"
           "Letters\tx\tabc\t1\r\n"
           "Huge\tx\t1\t1e999\r\n"
           "Comma\tx\t2\t3,5\r\n"
           "Wide\tx\t99999999999\t1\r\n"
           "Surplus\tx\t3\t4\tHigh\textra\r\n"
           "Signed\t\t-7\t-0.25\r\n"
           "Urgent\tx\t1\t1\tUrgent\r\n");
  (*boxes_)->Answer(IDOK);
  const std::string count = Import(file, true);
  EXPECT_EQ(count, "2 records were inserted");
  const std::vector<std::string> said = Said();
  ASSERT_FALSE(said.empty());
  const std::string& box = said.back();
  for (const char* expected :
       {"Line 3, field \"UDP: Count\": \"abc\"", "Line 4, field \"UDP: Weight\": \"1e999\"",
        "Line 5, field \"UDP: Weight\": \"3,5\"", "Line 6, field \"UDP: Count\": \"99999999999\"",
        "Line 7 has more fields", "Line 9, field \"UDP: Priority\": \"Urgent\""})
    EXPECT_NE(box.find(expected), std::string::npos) << expected << " in " << box;
  for (const char* refused : {"Letters", "Huge", "Comma", "Wide", "Surplus", "Urgent"})
    EXPECT_EQ(Find(m, refused), nullptr) << refused;
  const struct {
    const char* name;
    long count;
    double weight;
    int udps;
  } kept[] = {{"Good", 12, 1234.5, 3}, {"Signed", -7, -0.25, 2}};
  for (const auto& k : kept) {
    SCOPED_TRACE(k.name);
    const sActiv* a = Find(m, k.name);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->nudis, k.udps);
    for (int i = 0; i < a->nudis; ++i) {
      const sUdf& u = m->udfs[a->udis[i].udf];
      if (u.type == XVUdpDataType::kInteger) {
        EXPECT_EQ(a->udis[i].val.ival, k.count);
      } else if (u.type == XVUdpDataType::kReal) {
        EXPECT_DOUBLE_EQ(a->udis[i].val.dval, k.weight);
      }
    }
  }
}

// The UDP dictionary imported by File > Import > Dictionary into a model
// that has the keyword "Cost" but not "Quality": the definition naming
// "Quality" is refused by line and field, the other comes in with its
// keyword. (The unknown keyword used to be dropped without a word.)
TEST_F(ProgramDictionaryWizardTest, AnImportRefusesAUdpWithAKeywordTheModelLacks) {
  ASSERT_TRUE(started_);
  frame_->CreateNewModel("Keywords");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  const int cost = AddUDPCategory(m, "Cost");
  ASSERT_GE(cost, 0);
  std::string textType;
  XVUDPTypeIter types;
  types.Reset();
  while (++types)
    if (types.GetTag() == XVUdpDataType::kText) textType = types.GetCurrent();
  ASSERT_FALSE(textType.empty());
  const std::string file = (TempDir() / "udps.txt").string();
  WriteAll(file, "Name\tUDP Datatype\tKeyword\r\nPlanned\t" + textType + "\tCost\r\nUnplanned\t" +
                     textType + "\tCost,Quality\r\n");
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(Import(file, true, "UDP", 3), "1 record was inserted");
  const std::vector<std::string> said = Said();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Line 3, field \"Keyword\""), std::string::npos) << said.back();
  const int planned = find_udf_by_name(m, "Planned");
  ASSERT_GE(planned, 0);
  ASSERT_NE(m->udfs[planned].catbits, nullptr);
  EXPECT_TRUE(m->udfs[planned].catbits->testBit(static_cast<std::size_t>(cost)));
  EXPECT_LT(find_udf_by_name(m, "Unplanned"), 0);
}

// File > Import > Dictionary of records the model cannot take: a name it
// has already and a record without a name, in a file with a column of a
// UDP the model lacks. Nothing is stored, and the box says why, line by
// line, and names the column nothing took, before the count says 0. (The
// count used to be all the user was told.)
TEST_F(ProgramDictionaryWizardTest, AnImportThatStoresNothingSaysWhy) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  const sActiv* receive = Find(m, "Receive order");
  ASSERT_NE(receive, nullptr);
  const std::string definition = receive->defn ? receive->defn : "";
  const std::string file = (TempDir() / "taken.txt").string();
  WriteAll(file, "Name\tDefinition\tUDP: Colour\r\nReceive order\tChanged\tRed\r\n\tNameless\r\n");
  const std::size_t before = Said().size();
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(Import(file, true), "0 records were inserted");
  const std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), before + 1) << "no reason given";
  const std::string& box = said.back();
  EXPECT_NE(box.find("These records were not imported:"), std::string::npos) << box;
  EXPECT_NE(box.find("Line 2: Another Activity with the same name already exists."),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("Line 3: Please specify a valid name."), std::string::npos) << box;
  EXPECT_NE(box.find("The column \"UDP: Colour\" was not imported"), std::string::npos) << box;
  receive = Find(m, "Receive order");
  ASSERT_NE(receive, nullptr);
  EXPECT_EQ(std::string(receive->defn ? receive->defn : ""), definition);
  EXPECT_EQ(Find(m, "Nameless"), nullptr);
}

// File > Import > Dictionary of a file whose lines end as Linux editors
// write them (LF), as Windows programs do (CR LF) and as old Mac editors did
// (CR): each line is one record, and both activities come in with their
// definitions. A file that holds only its header line stores nothing and
// says so. (A LF file used to be read as one record, the header, and the
// wizard closed without a word, nothing stored.)
TEST_F(ProgramDictionaryWizardTest, AnImportReadsEveryLineEndAndSaysWhenTheFileHoldsNoRecord) {
  ASSERT_TRUE(started_);
  const struct {
    const char* name;
    const char* end;
  } cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (*boxes_)->DropPending();
    const std::size_t before = Said().size();
    frame_->CreateNewModel(c.name);
    QApplication::processEvents();
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    const std::string e = c.end;
    const std::string file = (TempDir() / "lines.txt").string();
    WriteAll(file, "Name\tDefinition" + e + "Alpha\tFirst one" + e + "Beta\tSecond one" + e);
    (*boxes_)->Answer(IDOK);
    EXPECT_EQ(Import(file, true), "") << "nothing refused";
    EXPECT_EQ(SaidSince(before), std::vector<std::string>{"2 records were inserted"});
    const struct {
      const char* name;
      const char* definition;
    } stored[] = {{"Alpha", "First one"}, {"Beta", "Second one"}};
    for (const auto& s : stored) {
      const sActiv* a = Find(m, s.name);
      ASSERT_NE(a, nullptr) << s.name;
      EXPECT_EQ(std::string(a->defn ? a->defn : ""), s.definition);
    }
    EXPECT_EQ(Find(m, "Name"), nullptr) << "the header line is no record";
  }

  // A file of its header line alone, and an empty one (0 bytes) with the
  // header box ticked and not, store nothing and say so (the empty file
  // used to be refused as "Too many names").
  const struct {
    const char* name;
    const char* text;
    bool header;
  } empty[] = {{"header only", "Name\tDefinition\n", true},
               {"0 bytes, header ticked", "", true},
               {"0 bytes, header unticked", "", false}};
  for (const auto& c : empty) {
    SCOPED_TRACE(c.name);
    frame_->CreateNewModel(c.name);
    QApplication::processEvents();
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    int activities = 0;
    for (int a = 0; a < m->actslots; ++a) activities += m->acts[a].inuse ? 1 : 0;
    const std::string file = (TempDir() / "no record.txt").string();
    WriteAll(file, c.text);
    ASSERT_EQ(std::filesystem::file_size(file), std::strlen(c.text));
    (*boxes_)->DropPending();
    const std::size_t before = Said().size();
    (*boxes_)->Answer(IDOK);
    Import(file, c.header);
    EXPECT_EQ(SaidSince(before), std::vector<std::string>{"The file holds no record to import."});
    int after = 0;
    for (int a = 0; a < m->actslots; ++a) after += m->acts[a].inuse ? 1 : 0;
    EXPECT_EQ(after, activities) << "nothing stored";
  }
}

// The rich sample's "Hours", a real UDP shown with no places, holds 7.5 on
// "Receive order". The Activity dictionary window's own Dictionary >
// Export writes that 7.5 (it used to write the "8" the cell shows), and
// its file is the one File > Export > Dictionary writes right after.
TEST_F(ProgramDictionaryWizardTest,
       TheDictionaryWindowsExportWritesTheStoredValueAsFileExportDoes) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  const int hours = find_udf_by_name(m, "Hours");
  ASSERT_GE(hours, 0);
  ASSERT_EQ(m->udfs[hours].type, XVUdpDataType::kReal);
  ASSERT_EQ(m->udfs[hours].fmt & 0x7F, 0) << "shown with no places";
  const auto finish = [](CImpExportPropertySheet& s) { s.PressButton(PSBTN_FINISH); };
  const std::string fromWindow = (TempDir() / "window.txt").string();
  const std::string fromFile = (TempDir() / "file.txt").string();
  ASSERT_NO_FATAL_FAILURE(OpenActivityDictionary());
  RunWizardFrom([&] { ASSERT_TRUE(ChooseFromMenu("Dictionary", "Export...")); }, fromWindow,
                finish);
  ASSERT_NO_FATAL_FAILURE(CloseDictionary(IDNO));
  RunWizard(Qt::Key_E, "e", fromFile, finish);
  const std::string window = ReadAll(fromWindow);
  std::vector<std::vector<std::string>> rows;
  {
    std::istringstream in(window);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) rows.push_back(Fields(line));
    }
  }
  ASSERT_GE(rows.size(), 2u) << window;
  const auto& header = rows[0];
  const std::size_t name = std::find(header.begin(), header.end(), "Name") - header.begin();
  const std::size_t value = std::find(header.begin(), header.end(), "UDP: Hours") - header.begin();
  ASSERT_LT(name, header.size()) << window;
  ASSERT_LT(value, header.size()) << window;
  bool found = false;
  for (const auto& row : rows) {
    if (row.size() <= std::max(name, value) || row[name] != "Receive order") continue;
    EXPECT_EQ(row[value], "7.5");
    found = true;
  }
  EXPECT_TRUE(found) << window;
  EXPECT_EQ(window, ReadAll(fromFile)) << "the two exports agree";
}

// A file with no Status column imported into the rich sample, by the
// Activity dictionary window's Import (then its Save) and by File >
// Import: the new activity keeps no status of its own and shows the one
// its model gives, as every other one does, also after Save As and a new
// open (it used to store "UNKNOWN").
TEST_F(ProgramDictionaryWizardTest, ARecordWithoutAStatusStoresNoneAndShowsItsModels) {
  ASSERT_TRUE(started_);
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "the dictionary window's Import" : "File > Import");
    sModel* m = OpenSampleFile("rich.xv1", true);
    ASSERT_NE(m, nullptr);
    const std::string shown = get_shown_status_str(m, nullptr);
    ASSERT_NE(shown, "UNKNOWN");
    const std::string file = (TempDir() / "no status.txt").string();
    WriteAll(file, "Name\tDefinition\r\nWeigh parcel\tBefore it ships\r\n");
    (*boxes_)->DropPending();
    const std::size_t before = Said().size();
    (*boxes_)->Answer(IDOK);
    if (window) {
      ASSERT_NO_FATAL_FAILURE(OpenActivityDictionary());
      ImportFrom([&] { ASSERT_TRUE(ChooseFromMenu("Dictionary", "Import...")); }, file, true);
      (*boxes_)->DropPending();
      ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
      ASSERT_NO_FATAL_FAILURE(CloseDictionary(IDNO));
    } else {
      Import(file, true);
    }
    EXPECT_EQ(SaidSince(before), std::vector<std::string>{"1 record was inserted"});
    const sActiv* a = Find(m, "Weigh parcel");
    ASSERT_NE(a, nullptr) << "imported";
    EXPECT_EQ(std::string(a->defn ? a->defn : ""), "Before it ships");
    EXPECT_EQ(a->status, nullptr) << a->status;
    EXPECT_EQ(std::string(get_shown_status_str(m, a->status)), shown);

    const std::string saved = (TempDir() / "no status.xv1").string();
    ASSERT_EQ(pm::shell::SaveModelAsChosen(m, saved), 1);
    CloseAll();
    (*boxes_)->DropPending();
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + saved));
    QApplication::processEvents();
    const sModel* back = gp_cm;
    ASSERT_NE(back, nullptr);
    a = Find(back, "Weigh parcel");
    ASSERT_NE(a, nullptr) << "saved";
    EXPECT_EQ(a->status, nullptr) << a->status;
    EXPECT_EQ(std::string(get_shown_status_str(back, a->status)), shown);
    CloseAll();
  }
}

// What a File > Import stored is said when the wizard closes, also when
// nothing was refused: one record or two inserted into a new model, and a
// retry with overriding that takes the record the first pass refused (the
// wizard used to close with no count unless a record was refused).
TEST_F(ProgramDictionaryWizardTest, AnImportThatStoresEveryRecordSaysItsCount) {
  ASSERT_TRUE(started_);
  const std::string file = (TempDir() / "count.txt").string();
  const struct {
    const char* text;
    const char* said;
  } clean[] = {{"Name\tDefinition\r\nSolo\tOne\r\n", "1 record was inserted"},
               {"Name\tDefinition\r\nFirst\tOne\r\nSecond\tTwo\r\n", "2 records were inserted"}};
  for (const auto& c : clean) {
    SCOPED_TRACE(c.said);
    frame_->CreateNewModel("Counted");
    QApplication::processEvents();
    WriteAll(file, c.text);
    (*boxes_)->DropPending();
    const std::size_t before = Said().size();
    (*boxes_)->Answer(IDOK);
    EXPECT_EQ(Import(file, true), "") << "nothing refused";
    EXPECT_EQ(SaidSince(before), std::vector<std::string>{c.said});
  }

  CloseAll();
  sModel* m = OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  m->mflags &= ~kModelChanged;  // as opened
  WriteAll(file, "Name\tDefinition\r\nReceive order\tChanged\r\nFresh step\tNew\r\n");
  (*boxes_)->DropPending();
  const std::size_t before = Said().size();
  for (int i = 0; i < 2; ++i) (*boxes_)->Answer(IDOK);
  std::string first;
  bool closed = false;
  RunWizard(Qt::Key_I, "i", file, [&](CImpExportPropertySheet& s) {
    auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
    ASSERT_NE(columns, nullptr);
    columns->m_firstRow.Click();
    s.PressButton(PSBTN_NEXT);  // "Start"
    auto* retry = dynamic_cast<CImportRetryPPage*>(s.GetActivePage());
    ASSERT_NE(retry, nullptr) << "the record of a name the model has was refused";
    first = retry->GetDlgItem(CImportRetryPPage::IDC_COUNT)->GetWindowText();
    retry->m_retry.Click();
    retry->m_override.Click();
    s.PressButton(PSBTN_NEXT);  // "Retry"
    closed = s.GetActivePage() != retry || !s.GetSafeHwnd() || !s.IsWindowVisible();
  });
  EXPECT_EQ(first, "1 record was inserted");
  EXPECT_TRUE(closed) << "the retry took every record left";
  const std::vector<std::string> said = SaidSince(before);
  ASSERT_EQ(said.size(), 2u) << "the refusal, then the count";
  EXPECT_EQ(said[1], "1 record was inserted\n1 existing record was overridden");
  const sActiv* receive = Find(m, "Receive order");
  ASSERT_NE(receive, nullptr);
  EXPECT_EQ(std::string(receive->defn ? receive->defn : ""), "Changed");
  EXPECT_NE(Find(m, "Fresh step"), nullptr);
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the close asks to save what came in";
}

// Real values imported by the Activity dictionary window's Import into its
// open grid: each shows as it is stored, rounded to its UDP's places as the
// window shows it when opened again (it used to show the imported text
// unrounded until then); the stored value is the one imported.
TEST_F(ProgramDictionaryWizardTest, AnImportedRealShowsAsStoredInTheOpenWindow) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("real import.xv1", true);
  ASSERT_NE(m, nullptr);
  ASSERT_GE(insert_udf(-1, "Weight", XVUdpDataType::kReal, 2, nullptr, nullptr, nullptr), 0);
  const std::string file = (TempDir() / "reals.txt").string();
  WriteAll(file,
           "Name\tUDP: Hours\tUDP: Weight\r\nWeigh parcel\t7.456\t7.456\r\n"
           "Wrap parcel\t2.5\t0.125\r\n");
  const auto shown = [&](const std::string& name, const char* udp) {
    CDictionaryView* view = ActiveDictionary();
    CDictionaryCore* core = view != nullptr ? view->GetCore() : nullptr;
    if (core == nullptr) return std::string("(no window)");
    ROWCOL col = 0;
    for (ROWCOL k = 1; k <= core->GetColCount(); ++k)
      if (core->GetValueRowCol(0, k) == udp) col = k;
    for (ROWCOL r = 1; col != 0 && r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) {
        const std::string text = core->GetValueRowCol(r, col);
        const auto from = text.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : text.substr(from);
      }
    return std::string("(no such cell)");
  };
  ASSERT_NO_FATAL_FAILURE(OpenActivityDictionary());
  (*boxes_)->Answer(IDOK);
  ImportFrom([&] { ASSERT_TRUE(ChooseFromMenu("Dictionary", "Import...")); }, file, true);
  (*boxes_)->DropPending();
  const struct {
    const char* name;
    const char* udp;
    const char* shown;
    double stored;
  } cases[] = {{"Weigh parcel", "Hours", "7", 7.456},
               {"Weigh parcel", "Weight", "7.46", 7.456},
               {"Wrap parcel", "Hours", "3", 2.5},
               {"Wrap parcel", "Weight", "0.13", 0.125}};
  for (const auto& c : cases)
    EXPECT_EQ(shown(c.name, c.udp), c.shown) << c.name << ", " << c.udp << ", imported";
  // The window's Export before the save writes the values imported.
  const std::string exported = (TempDir() / "reals out.txt").string();
  RunWizardFrom([&] { ASSERT_TRUE(ChooseFromMenu("Dictionary", "Export...")); }, exported,
                [](CImpExportPropertySheet& s) { s.PressButton(PSBTN_FINISH); });
  const std::string out = ReadAll(exported);
  // (Hours, then the rich sample's Channel, then Weight.)
  EXPECT_NE(out.find("\"7.456\"\t\"\"\t\"7.456\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"2.5\"\t\"\"\t\"0.125\""), std::string::npos) << out;
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  ASSERT_NO_FATAL_FAILURE(CloseDictionary(IDNO));
  ASSERT_NO_FATAL_FAILURE(OpenActivityDictionary());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + c.udp);
    EXPECT_EQ(shown(c.name, c.udp), c.shown) << "opened again";
    const sActiv* a = Find(m, c.name);
    ASSERT_NE(a, nullptr);
    const int u = find_udf_by_name(m, c.udp);
    bool found = false;
    for (int i = 0; i < a->nudis; ++i)
      if (a->udis[i].udf == u) {
        EXPECT_DOUBLE_EQ(a->udis[i].val.dval, c.stored);
        found = true;
      }
    EXPECT_TRUE(found) << "stored";
  }
  ASSERT_NO_FATAL_FAILURE(CloseDictionary(IDNO));
}

// Reals of a 2-place UDP imported by File > Import > Dictionary, the model
// saved, closed and opened again, then File > Export > Dictionary: each
// value comes back from the file as imported, and the export writes every
// one of them by the same rule, as stored (a whole number used to be
// written padded to the places, "7.00", beside "3.14159").
TEST_F(ProgramDictionaryWizardTest, RealsOfAUdpRoundTripTheFileAndExportByOneRule) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("hours.xv1", true);
  ASSERT_NE(m, nullptr);
  ASSERT_GE(insert_udf(-1, "Weight", XVUdpDataType::kReal, 2, nullptr, nullptr, nullptr), 0);
  const struct {
    const char* name;
    const char* text;
    double stored;
  } cases[] = {{"Weigh parcel", "3.14159", 3.14159},
               {"Wrap parcel", "2.675", 2.675},
               {"Label parcel", "7", 7.0},
               {"Load van", "-0.5", -0.5}};
  std::string in = "Name\tUDP: Weight\r\n";
  for (const auto& c : cases) in += std::string(c.name) + "\t" + c.text + "\r\n";
  const std::string file = (TempDir() / "weights.txt").string();
  WriteAll(file, in);
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(Import(file, true), "") << "nothing refused";
  (*boxes_)->DropPending();
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdFileSave), 0);
  QApplication::processEvents();
  ASSERT_EQ(m->mflags & kModelChanged, 0u) << "saved";
  CloseAll();
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + (TempDir() / "hours.xv1").string()));
  QApplication::processEvents();
  m = gp_cm;
  ASSERT_NE(m, nullptr);
  const int u = find_udf_by_name(m, "Weight");
  ASSERT_GE(u, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const sActiv* a = Find(m, c.name);
    ASSERT_NE(a, nullptr);
    bool found = false;
    for (int i = 0; i < a->nudis; ++i)
      if (a->udis[i].udf == u) {
        EXPECT_EQ(a->udis[i].val.dval, c.stored) << "read back from the file";
        found = true;
      }
    EXPECT_TRUE(found);
  }

  const std::string exported = (TempDir() / "weights out.txt").string();
  RunWizard(Qt::Key_E, "e", exported,
            [](CImpExportPropertySheet& s) { s.PressButton(PSBTN_FINISH); });
  const std::vector<std::string> lines = LinesOf(exported);
  ASSERT_GE(lines.size(), 2u) << ReadAll(exported);
  const std::vector<std::string> header = Fields(lines[0]);
  const std::size_t name = ColumnOf(header, "Name"), weight = ColumnOf(header, "UDP: Weight");
  ASSERT_LT(weight, header.size()) << lines[0];
  std::map<std::string, std::string> written;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> f = Fields(lines[l]);
    if (name < f.size() && weight < f.size()) written[f[name]] = f[weight];
  }
  for (const auto& c : cases) EXPECT_EQ(written[c.name], c.text) << c.name;
}

}  // namespace
}  // namespace pm::test
