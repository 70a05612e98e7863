// The program's exchange formats as users meet them: an IDL text with a
// fault of its own is refused with its line, and nothing of it is opened; a
// text without one opens as it stands; an export onto a full disk leaves
// nothing behind; the dictionaries show and export what the model holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/dictionary_columns.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/dictionary_storage.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/os_fixtures.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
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

// Texts a user edits by hand, each with a fault of the file's own: every
// one is refused with a box naming the line of the fault, and no model is
// opened from it (a second box of one number used to replace the first,
// coordinates outside the page gave an inverted box, an arrow to a box that
// does not exist ended at none, a cost of 1e400 was stored as 1 and -80 as
// it stood, a count of activities in use past the table's rows was taken).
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
      {"a cost below zero", Edit(idl, "    B 4 ", " 80.000000", " -80")},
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
  frame_->SendMessage(WM_COMMAND, pm::uiresources::kCmdFileExportTevro41XVX, 0);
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

  frame_->SendMessage(WM_COMMAND, pm::uiresources::kCmdDictionaryEntity, 0);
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
  frame_->MDIGetActive()->SendMessage(WM_COMMAND, pm::uiresources::kCmdDictionarySave, 0);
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

}  // namespace
}  // namespace pm::test
