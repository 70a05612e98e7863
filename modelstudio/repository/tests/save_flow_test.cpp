// The repository block and the save commands of the program on a real
// repository: Save As into a library, Save of the stored model, the block
// the model then carries, and the refusals a save meets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/tests/page_edit.h"
#include "modelstudio/repository/tests/review_rows.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/testing/model_fields.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repochanges/update_script_list.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/unit_opening.h"
#include "samples/sample_model.h"

namespace xvflow {
namespace {

using pm::repository::save_model_to_repository;
using pm::repository::save_model_to_repository_as;

class SaveFlowTest : public StoredFlowTest {
 public:
  using StoredFlowTest::repo_;
  void Run(const std::string& sql) {
    CQNServerProc* proc = proc_.get();
    EXPECT_EQ(proc->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql << LastLogged();
    proc->FlushResults();
  }
  // The rich sample with repository ids, saved as "Order fulfilment" into
  // Sales and shown (display 1) or only listed: the model the displayer now
  // stands for.
  sModel* SavedRichSample(int display) {
    const std::string path = (pm::test::TempDir() / "repository-flow-rich.xv1").string();
    if (!pm::samples::WriteRichSampleModel(path)) return nullptr;
    std::string name = path;
    sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
    if (m == nullptr) return nullptr;
    GiveIds(m, 0x5A);
    m->next = gp_modelhead;
    gp_modelhead = m;
    g_choice.model = pm::samples::kRichSampleModelName;
    sModel* saved = nullptr;
    const int rc = save_model_to_repository_as(m, &saved, display, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    return rc == 0 ? saved : nullptr;
  }
  // The disk fills: the server answers as on a full disk. SQLite: the file
  // may not grow past the pages it has (after the review of a save that
  // shows one). PostgreSQL (the test cluster cannot fill its disk safely):
  // after a few rows of the object tables the server refuses the next one
  // with the error a full disk gives; made now, since what the save's
  // transaction makes goes with its rollback.
  void FillTheDisk(bool afterTheReview) {
    if (GetParam() == Backend::kSQLite) {
      auto fill = [this] { Run("PRAGMA max_page_count = " + One("PRAGMA page_count")); };
      if (afterTheReview)
        g_duringReview = fill;
      else
        fill();
      return;
    }
    Run("CREATE SEQUENCE disk_rows");
    Run("CREATE FUNCTION disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF nextval('disk_rows') > 3 THEN RAISE EXCEPTION USING ERRCODE = '53100', "
        "MESSAGE = 'could not extend file \"base/16384/16402\": No space left on device', "
        "HINT = 'Check free disk space.'; END IF; RETURN NEW; END $$");
    for (const char* table : {"qnObject", "qnObjectProperty"})
      Run(std::string("CREATE TRIGGER disk_full BEFORE INSERT OR UPDATE ON ") + table +
          " FOR EACH ROW EXECUTE FUNCTION disk_full()");
  }
};

TEST_P(SaveFlowTest, SaveAsStoresTheModelInTheLibraryAndTheTitleNamesIt) {
  sModel* saved = SavedSample();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(gp_modelhead, saved) << "the restored model replaced the one saved";
  EXPECT_EQ(saved->next, nullptr);
  const XVQNModelBlock* block = ModelBlockOf(saved);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->unit, nullptr);
  ASSERT_NE(block->library, nullptr);
  EXPECT_STREQ(block->library->GetName(), "Sales");
  EXPECT_STREQ(block->unit->GetObjectA()->GetName(), "Order handling");
  EXPECT_STREQ(saved->name, "Order handling");
  const DWORD id = StoredId("Order handling");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(One("SELECT ContainerId FROM qnObject WHERE ObjectId = " + std::to_string(id)),
            std::to_string(sales_->GetId()));
  // The title hook names the library.
  char* title = utilutils_qnblk1(saved, pm::procdata::DupText("Model1"));
  EXPECT_STREQ(title, "Model1  [Sales]");
  farzfree(title);
  ASSERT_GE(app_.status.size(), 2u);
  EXPECT_EQ(app_.status.front(), "Saving model 'Order handling' to library 'Sales' in Quillon");
  EXPECT_EQ(app_.status.back(), "Ready");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

// The rich sample through the repository keeps what decides the
// synchronizer question (11183) and how costs read: each entity's local and
// pending flags, and the model's own currency setting (placement, symbol
// and the unit's name), an empty symbol too, which the model displayer's
// default "$" must not replace.
TEST_P(SaveFlowTest, ARoundTripKeepsTheEntityFlagsAndTheModelsCurrency) {
  auto flagsOf = [](const sModel* m) {
    std::vector<std::string> out;
    for (int i = 0; m->ents != nullptr && i < m->entslots; ++i)
      if (SlotInUse(m->ents[i]))
        out.push_back(std::string(m->ents[i].name != nullptr ? m->ents[i].name : "") + " " +
                      std::to_string(m->ents[i].xvonly) + std::to_string(m->ents[i].generated));
    std::sort(out.begin(), out.end());
    return out;
  };
  auto currencyOf = [](const sModel* m) {
    if (m->currency == nullptr) return std::string("none");
    return std::to_string(static_cast<unsigned char>(m->currency[0])) + "|" +
           std::string(m->currency + kCurrencySymbolOffset) + "|" +
           std::string(m->currency + kCurrencyNameOffset);
  };
  const struct {
    BYTE placement;
    const char* symbol;
    const char* name;
  } settings[] = {{1, "", "$ U.S."}, {0, "", ""}, {2, "EUR", "Euro"}};
  const std::string path = (pm::test::TempDir() / "repository-flow-rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
  int round = 0;
  for (const auto& setting : settings) {
    SCOPED_TRACE(std::string(setting.symbol) + "|" + setting.name);
    std::string name = path;
    sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
    ASSERT_NE(m, nullptr);
    GiveIds(m, static_cast<BYTE>(0x5B + round));
    m->next = gp_modelhead;
    gp_modelhead = m;
    // One entity local, the other pending, as the entity editor and the
    // synchronizer leave them.
    int marked = 0;
    for (int i = 0; m->ents != nullptr && i < m->entslots; ++i)
      if (SlotInUse(m->ents[i])) {
        const bool local = marked++ == 0;
        m->ents[i].xvonly = local ? 1 : 0;
        m->ents[i].generated = local ? 0 : 1;
      }
    ASSERT_EQ(marked, 2);
    ASSERT_NE(m->currency, nullptr);
    // The model's own currency setting: placement, symbol, unit name.
    const std::string unit = setting.name;
    auto* currency = static_cast<char*>(
        farzcalloc(static_cast<DWORD>(kCurrencyNameOffset + unit.size() + 2), 1));
    ASSERT_NE(currency, nullptr);
    currency[0] = static_cast<char>(setting.placement);
    std::strcpy(currency + kCurrencySymbolOffset, setting.symbol);
    std::memcpy(currency + kCurrencyNameOffset, unit.c_str(), unit.size() + 1);
    farzfree(m->currency);
    m->currency = currency;
    const std::vector<std::string> before = flagsOf(m);
    const std::string wanted = currencyOf(m);
    g_choice.model = "Rich " + std::to_string(round++);
    sModel* saved = nullptr;
    ASSERT_EQ(pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr), 0)
        << LastLogged();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(flagsOf(saved), before);
    EXPECT_EQ(currencyOf(saved), wanted);
  }
}

// Save As into a library the repository does not hold yet (the save is
// handed library id 0): the library is created in the save's transaction
// and the model stored in it. A library the server refuses (its name is
// taken) leaves neither the library nor the model.
TEST_P(SaveFlowTest, SaveAsIntoANewLibraryStoresTheLibraryWithTheModelInIt) {
  g_choice = {"Purchasing", 0, "Order handling", 0, true};
  sModel* saved = SavedSample();
  ASSERT_NE(saved, nullptr);
  const std::string library =
      One("SELECT ObjectId FROM qnObject WHERE ClassId = 2 AND ObjectName = 'Purchasing'");
  ASSERT_NE(library, "none") << "the library is stored";
  EXPECT_EQ(One("SELECT ContainerId FROM qnObject WHERE ObjectId = " +
                std::to_string(StoredId("Order handling"))),
            library)
      << "the model is stored in it";
  const XVQNModelBlock* block = ModelBlockOf(saved);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->library, nullptr);
  EXPECT_STREQ(block->library->GetName(), "Purchasing");
  EXPECT_EQ(std::to_string(block->library->GetId()), library);
  // The model opens from its new library (the fixture has no page windows:
  // 13038, "Diagram exists without a window.").
  box->Answer(IDOK);
  EXPECT_EQ(pm::repository::open_model_by_name("Purchasing", "Order handling"), 1) << LastLogged();
  ASSERT_NE(gp_modelhead, saved) << "a second copy is shown";

  const std::string objects = One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject");
  const SqlErrorProc quiet = serverSetErrorProc(proc_->GetConnection(), &ServerErrorHandler);
  box->Answer(IDOK);
  g_choice = {"SALES", 0, "Second", 0, true};
  const std::size_t shown = box->Calls().size();
  sModel* again = Sample(0x5C);
  ASSERT_NE(again, nullptr);
  sModel* refused = nullptr;
  EXPECT_NE(save_model_to_repository_as(again, &refused, 0, nullptr), 0);
  serverSetErrorProc(proc_->GetConnection(), quiet);
  EXPECT_EQ(refused, nullptr);
  ASSERT_EQ(box->Calls().size(), shown + 1) << BoxTexts().back();
  EXPECT_EQ(box->Calls()[shown].text,
            "The repository refused the request: a library of that name exists.");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), objects) << "nothing is stored";
  EXPECT_EQ(StoredId("Second"), 0u);
}

// The rich sample is made as the program makes a model: its entities are
// defined here and exchanged, so neither its save nor its open from the
// repository asks whether to run the synchronizer (11183). A model with an
// entity that has neither mark (one taken from a data model it no longer
// references) is asked on both.
TEST_P(SaveFlowTest, OnlyAnEntityWithNeitherMarkAsksForTheSynchronizer) {
  const std::string question = LoadMsgStr(pm::uiresources::kStrModelConvertedFromQuillon);
  ASSERT_FALSE(question.empty());
  auto asked = [&](std::size_t from) {
    int n = 0;
    for (std::size_t i = from; i < box->Calls().size(); ++i) n += box->Calls()[i].text == question;
    return n;
  };
  const std::string path = (pm::test::TempDir() / "repository-flow-rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
  const struct {
    const char* name;
    bool unmarked;
  } cases[] = {{"Rich as made", false}, {"Rich unmarked", true}};
  BYTE ids = 0x61;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = path;
    sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
    ASSERT_NE(m, nullptr);
    GiveIds(m, ids++);
    m->next = gp_modelhead;
    gp_modelhead = m;
    ASSERT_EQ(m->nextrecs, 0) << "the sample references no data model";
    ASSERT_GT(m->nents, 0);
    if (c.unmarked) m->ents[0].xvonly = m->ents[0].generated = 0;
    // Each display of the stored model: the fixture has no page windows
    // (13038, "Diagram exists without a window."), then the question.
    auto expectDisplay = [&] {
      box->Answer(IDOK);
      if (c.unmarked) box->Answer(IDNO);
      return box->Calls().size();
    };
    std::size_t from = expectDisplay();
    g_choice.model = c.name;
    sModel* saved = nullptr;
    ASSERT_EQ(save_model_to_repository_as(m, &saved, 1, nullptr), 0) << LastLogged();
    EXPECT_EQ(asked(from), c.unmarked ? 1 : 0) << "on the save";
    from = expectDisplay();
    EXPECT_EQ(pm::repository::open_model_by_name("Sales", c.name), 1) << LastLogged();
    EXPECT_EQ(asked(from), c.unmarked ? 1 : 0) << "on the open";
    EXPECT_EQ(box->Pending(), 0u);
  }
}

// The first box of the first page with boxes, moved right by 40.
sDab* MoveABox(sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i) {
    sPage* page = m->dgrs[i].page;
    if (page == nullptr || page->ndabs == 0) continue;
    sDab* box = &page->dabs[0];
    box->rect[0] += 40;
    box->rect[2] += 40;
    return box;
  }
  return nullptr;
}

TEST_P(SaveFlowTest, SaveAfterABoxMoveIsReviewedAndStoresTheMove) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
  const std::vector<std::string> before = Rows(
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4");
  ASSERT_NE(MoveABox(stored), nullptr);
  app_.m_bReviewChanges = 1;
  app_.status.clear();
  sModel* saved = nullptr;
  EXPECT_EQ(save_model_to_repository(nullptr, stored, &saved, 0, 0), 0) << LastLogged();
  EXPECT_EQ(g_reviews, 1) << "the review setting is on";
  EXPECT_EQ(g_cancelled, 0) << "the user may change the model it stored";
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved, gp_modelhead);
  const XVQNModelBlock* block = ModelBlockOf(saved);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->unit, nullptr);
  EXPECT_STREQ(block->library->GetName(), "Sales");
  EXPECT_NE(Rows("SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER "
                 "BY 1, 2, 3, 4"),
            before)
      << "the move is stored";
  EXPECT_NE(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), version);
  ASSERT_GE(app_.status.size(), 2u);
  EXPECT_EQ(app_.status.front(), "Saving model 'Order handling' to library 'Sales' in Quillon");
  EXPECT_EQ(app_.status.back(), "Ready");
  EXPECT_TRUE(BoxTexts().empty());
}

// The procedure calls of one save, by name, and the writes by procedure and
// property (qn_Property_New 969: the property's calls).
struct SaveCalls {
  std::map<std::string, int> byName;
  std::map<std::string, int> writes;
  int total = 0;
  int Writes() const {
    int n = 0;
    for (const auto& [name, count] : writes) n += count;
    return n;
  }
  std::string Show() const {
    std::string out;
    for (const auto& [name, count] : writes) out += name + " x" + std::to_string(count) + "; ";
    return out;
  }
};

// Counts every procedure the built gate runs, and the writes by property
// or class.
class CallCounter : public pm::repocore::BuiltServerOperations {
 public:
  TVRRC call(const char* procedure, int* result,
             std::vector<pm::repocore::ServerCallParam>& params) override {
    const std::string name = procedure;
    ++calls.total;
    ++calls.byName[name];
    auto number = [&](std::size_t i) -> long {
      if (i >= params.size() || params[i].address == nullptr) return -1;
      return params[i].length == 2 ? *static_cast<SHORT*>(params[i].address)
                                   : *static_cast<LONG*>(params[i].address);
    };
    if (name == "qn_Property_New" || name == "qn_Property_Delete")
      ++calls.writes[name + " " + std::to_string(number(2))];
    else if (name == "qn_Object_New")
      ++calls.writes[name + " class " + std::to_string(number(2))];
    else if (name == "qn_Object_Delete")
      ++calls.writes[name];
    return BuiltServerOperations::call(procedure, result, params);
  }
  SaveCalls calls;
};

SaveCalls CountCallsOf(const std::function<void()>& save) {
  CallCounter counter;
  pm::repocore::SetServerOperationHost(&counter);
  save();
  pm::repocore::SetServerOperationHost(nullptr);
  return counter.calls;
}

// After a Save As the stored model and the image the model keeps are the
// same: the first save of a moved box writes what any later save of one
// moved box writes, and nothing else.
TEST_P(SaveFlowTest, AfterSaveAsTheFirstSaveOfAMovedBoxWritesOnlyTheMove) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  std::vector<SaveCalls> saves;
  for (int round = 0; round < 3; ++round) {
    sDab* box = MoveABox(stored);
    ASSERT_NE(box, nullptr);
    if (round == 1) {  // back where it was
      box->rect[0] -= 80;
      box->rect[2] -= 80;
    }
    sModel* saved = nullptr;
    saves.push_back(CountCallsOf([&] {
      EXPECT_EQ(save_model_to_repository(nullptr, stored, &saved, 0, 0), 0) << LastLogged();
    }));
    ASSERT_NE(saved, nullptr);
    stored = saved;
  }
  EXPECT_GT(saves[2].Writes(), 0) << "the move is written";
  // The box's two changed properties, each written whole: its stored
  // rows deleted, then its values.
  EXPECT_LE(saves[2].Writes(), 6) << saves[2].Show();
  EXPECT_EQ(saves[0].writes, saves[2].writes) << saves[0].Show() << "\n" << saves[2].Show();
  EXPECT_EQ(saves[1].writes, saves[2].writes) << saves[1].Show() << "\n" << saves[2].Show();
  EXPECT_EQ(saves[0].total, saves[2].total);
}

// A box moved as the drawing moves one: its diagram and the model marked
// changed.
sDab* MoveABoxOnItsDiagram(sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i) {
    sPage* page = m->dgrs[i].page;
    if (!DiagSlotInUse(m->dgrs[i]) || page == nullptr || page->ndabs == 0) continue;
    sDab* box = &page->dabs[0];
    box->rect[0] += 40;
    box->rect[2] += 40;
    m->dgrs[i].inuse |= kDiagDrawingChanged | kDiagChanged;
    m->mflags |= kModelChanged;
    return box;
  }
  return nullptr;
}

// Model fields to a file and back, one "path<TAB>value" line a field (a
// value's backslashes, tabs and line breaks escaped).
void WriteFields(const pm::testing::ModelFields& fields, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& [path, value] : fields) {
    std::string escaped;
    for (char c : value) {
      if (c == '\\')
        escaped += "\\\\";
      else if (c == '\t')
        escaped += "\\t";
      else if (c == '\n')
        escaped += "\\n";
      else
        escaped += c;
    }
    out << path << '\t' << escaped << '\n';
  }
}

pm::testing::ModelFields ReadFields(const std::filesystem::path& file) {
  pm::testing::ModelFields fields;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string value;
    for (std::size_t i = tab + 1; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        value += line[i];
        continue;
      }
      const char next = line[++i];
      value += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    fields[line.substr(0, tab)] = value;
  }
  return fields;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A plain save keeps the model it saved, with its windows: the model the
// save hands back is the one the user saved, field by field, but for the
// revision the repository gives each changed diagram and the cleared marks
// of unsaved changes. The next save of a moved box writes only that change,
// and another process that opens the stored model sees the model kept.
TEST_P(SaveFlowTest, APlainSaveKeepsTheSavedModelAndAnotherProcessOpensTheSame) {
  // Shown as a user's model is: this binary has no frames for its diagram
  // windows, and the activation of its context diagram says so, once.
  ExpectBoxes(1);
  sModel* model = SavedRichSample(1);
  ASSERT_NE(model, nullptr);
  app_.m_bReviewChanges = 1;
  const std::vector<pm::testing::FieldAllowance> stamped = {
      {R"(dgr\{.*\}\.version)", "the save stores a changed diagram at the revision it stores"}};
  std::vector<SaveCalls> saves;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NE(MoveABoxOnItsDiagram(model), nullptr);
    const auto before = pm::testing::FieldsOf(*model);
    std::vector<int> revisions;
    sModel* saved = nullptr;
    saves.push_back(CountCallsOf([&] {
      EXPECT_EQ(save_model_to_repository(nullptr, model, &saved, 0, 1), 0) << LastLogged();
    }));
    ASSERT_EQ(saved, model) << "the saved model is handed back";
    std::vector<std::string> used;
    const auto differences =
        pm::testing::FieldDifferences(before, pm::testing::FieldsOf(*model), stamped, &used);
    EXPECT_TRUE(differences.empty()) << Listed(differences);
    EXPECT_EQ(used.size(), 1u) << "the moved box's diagram takes the stored revision";
    EXPECT_EQ(model->mflags & kModelChanged, 0u);
    for (int i = 0; i < model->dgrslots; ++i)
      EXPECT_EQ(model->dgrs[i].inuse & (kDiagDrawingChanged | kDiagChanged), 0) << "diagram " << i;
    const XVQNModelBlock* block = ModelBlockOf(model);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->unit, nullptr);
    EXPECT_STREQ(block->library->GetName(), "Sales");
  }
  EXPECT_GT(saves[1].Writes(), 0) << "the move is written";
  EXPECT_LE(saves[1].Writes(), 6) << saves[1].Show();
  EXPECT_EQ(saves[0].writes, saves[1].writes) << saves[0].Show() << "\n" << saves[1].Show();
  EXPECT_EQ(saves[0].total, saves[1].total);
  WriteFields(pm::testing::FieldsOf(*model), SecondProcessFolder() / "kept-model");
  std::string output;
  ASSERT_EQ(RunSecondProcess("OpensTheModelTheFirstKept", &output), 0) << output;
  ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Where the stored image is not the model's, the save hands back the model
// restored from the image, as before: a record that the image gave an id
// of its own (here a font that lost its id) comes back with that id, and a
// save whose review cancelled the changes (the Viewer may not change the
// model) comes back as the repository holds it, its box unmoved. The next
// save of a moved box then writes only that move.
TEST_P(SaveFlowTest, TheModelIsRestoredWhereTheStoredImageIsNotTheModels) {
  struct Case {
    const char* name;
    std::function<void(SaveFlowTest&, sModel*)> prepare;
    std::function<void(const sModel& handedBack, const PtUCObjectId& moved, const int stored[4])>
        check;
  };
  const auto boxRect = [](const sModel& m, const PtUCObjectId& id) -> const int* {
    for (int i = 0; i < m.dgrslots; ++i)
      for (int k = 0; m.dgrs[i].page != nullptr && k < m.dgrs[i].page->dabslots; ++k) {
        const sDab& box = m.dgrs[i].page->dabs[k];
        if (box.inuse && box.qnid != nullptr && *box.qnid == id) return box.rect;
      }
    return nullptr;
  };
  const Case cases[] = {
      {"a font without an id",
       [](SaveFlowTest&, sModel* m) {
         for (int i = 0; i < m->fontslots; ++i)
           if (m->fonts[i].inuse && m->fonts[i].qnid != nullptr) {
             delete m->fonts[i].qnid;
             m->fonts[i].qnid = nullptr;
             return;
           }
         FAIL() << "no font with an id";
       },
       [](const sModel& m, const PtUCObjectId&, const int*) {
         for (int i = 0; i < m.fontslots; ++i)
           if (m.fonts[i].inuse) {
             EXPECT_NE(m.fonts[i].qnid, nullptr) << "font " << i;
           }
       }},
      {"the Viewer's cancelled move",
       [](SaveFlowTest& t, sModel*) {
         t.Run("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0");
         t.Run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
         t.Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT " +
               std::to_string(t.repo_->GetId()) +
               ", UserId, (SELECT ProfileId FROM qnPermissionProfile WHERE ProfileName = "
               "'Viewer') FROM qnUser");
         ASSERT_EQ(t.repo_->LoadPermissions(), 0);
       },
       [&](const sModel& m, const PtUCObjectId& moved, const int stored[4]) {
         EXPECT_NE(g_cancelled & 0x4, 0) << "the Viewer may not change the model";
         const int* rect = boxRect(m, moved);
         ASSERT_NE(rect, nullptr);
         EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(stored, stored + 4))
             << "the box is where the repository holds it";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_choice = {"Sales", sales_->GetId(), std::string("Model of ") + c.name, 0, true};
    sModel* model = Sample();
    ASSERT_NE(model, nullptr);
    sModel* stored = nullptr;
    ASSERT_EQ(save_model_to_repository_as(model, &stored, 0, nullptr), 0) << LastLogged();
    ASSERT_NE(stored, nullptr);
    app_.m_bReviewChanges = 1;
    g_cancelled = 0;
    c.prepare(*this, stored);
    if (HasFatalFailure()) return;
    sDab* box = MoveABoxOnItsDiagram(stored);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->qnid, nullptr);
    const PtUCObjectId moved = *box->qnid;
    const int before[4] = {box->rect[0] - 40, box->rect[1], box->rect[2] - 40, box->rect[3]};
    sModel* saved = nullptr;
    save_model_to_repository(nullptr, stored, &saved, 0, 0);
    ASSERT_NE(saved, nullptr) << LastLogged();
    c.check(*saved, moved, before);
    // The owner saves on: the saves of a moved box write the same, little
    // (the first also stamps the moved box's diagram with the revision the
    // save stores, when no save since the last revision did).
    Run("UPDATE qnUser SET IsDBO = 1");
    Run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
    ASSERT_EQ(repo_->LoadPermissions(), 0);
    std::vector<SaveCalls> saves;
    for (int round = 0; round < 3; ++round) {
      ASSERT_NE(MoveABoxOnItsDiagram(saved), nullptr);
      sModel* next = nullptr;
      saves.push_back(CountCallsOf([&] {
        EXPECT_EQ(save_model_to_repository(nullptr, saved, &next, 0, 0), 0) << LastLogged();
      }));
      ASSERT_EQ(next, saved) << "the model the repository gave is the model's image";
    }
    EXPECT_GT(saves[1].Writes(), 0);
    EXPECT_LE(saves[0].Writes(), 6) << saves[0].Show();
    EXPECT_EQ(saves[1].writes, saves[2].writes) << saves[1].Show() << "\n" << saves[2].Show();
    EXPECT_EQ(saves[1].total, saves[2].total);
  }
}

// What a model restored from the repository cannot carry of the model it
// was stored from, with the reason.
const std::vector<pm::testing::FieldAllowance>& NotCarried() {
  static const std::vector<pm::testing::FieldAllowance> list = {
      {R"(font\[\d+\]\.(face|logfont|ptsize|id)|.*[._]fnt)",
       "fonts come back in the repository's order of the model's fonts, every font index "
       "remapped to it"},
      {R"(roleassoc\{.*\}\.role|dgr\{.*\}\.tree\.box\{.*\}\.rrgref|act\{.*\}\.extra)",
       "roles and their associations come back in the repository's order, the indexes of "
       "them remapped"},
      {R"(act\{.*\}\.prior)",
       "the stored activity has no property for the activity before it on its page: the "
       "restore chains the activities of IDEF0 pages again in box order"},
      {R"(dgr\{.*\}\.box\{.*\}\.act)",
       "of the boxes of one data store on a page the first keeps the stored record and each "
       "later one gets a further occurrence",
       R"(act(\{.*\}) -> act<4: of act\1>|act<4: of act(\{.*\})> -> act\2)"},
      {R"(dgr\{.*\}\.link\[\d+\]\.(net|id\[\d\]))",
       "arrow links come back in the repository's order of a page's links"},
      {R"(dgr\{.*\}\.[hv]seg\[\d+\](\.label)?)",
       "the segments of one row come back in the order of their links"},
      {R"(crud\(.*\)\.(id|key3|cflags)(#\d+)?)",
       "two data usage rows of one arrow and activity come back in the repository's order"},
  };
  return list;
}

// The second process of the test above: the stored model opened from the
// library, compared field by field with the model the first process kept.
TEST_P(SaveFlowTest, DISABLED_OpensTheModelTheFirstKept) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the test of a plain save";
  const auto kept = ReadFields(SecondProcessFolder() / "kept-model");
  ASSERT_FALSE(kept.empty());
  ExpectBoxes(1);
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", pm::samples::kRichSampleModelName), 1)
      << LastLogged();
  ASSERT_NE(gp_modelhead, nullptr);
  const auto differences =
      pm::testing::FieldDifferences(kept, pm::testing::FieldsOf(*gp_modelhead), NotCarried());
  EXPECT_TRUE(differences.empty()) << differences.size() << " fields differ:\n"
                                   << Listed(differences);
}

// A user who does not own the repository is granted what the profile it
// holds on the repository grants, as a new repository writes the profiles'
// permissions: the Administrator may save a box move, the Viewer may not.
TEST_P(SaveFlowTest, TheProfileHeldOnTheRepositoryDecidesWhetherABoxMoveIsSaved) {
  sModel* model = SavedSample();
  ASSERT_NE(model, nullptr);
  CQNServerProc* proc = proc_.get();
  auto run = [&](const std::string& sql) {
    EXPECT_EQ(proc->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql;
    proc->FlushResults();
  };
  run("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0");
  const struct {
    const char* profile;
    bool granted;
  } cases[] = {{"Administrator", true}, {"Viewer", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const std::string profile = One(std::string("SELECT ProfileId FROM qnPermissionProfile "
                                                "WHERE ProfileName = '") +
                                    c.profile + "'");
    ASSERT_NE(profile, "none") << "a new repository has the profile";
    run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
    run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT " +
        std::to_string(repo_->GetId()) + ", UserId, " + profile + " FROM qnUser");
    ASSERT_EQ(repo_->LoadPermissions(), 0) << LastLogged();
    ASSERT_NE(MoveABox(model), nullptr);
    app_.m_bReviewChanges = 1;
    g_reviews = 0;
    g_cancelled = 0xFF;
    sModel* saved = nullptr;
    save_model_to_repository(nullptr, model, &saved, 0, 0);
    EXPECT_EQ(g_reviews, 1);
    EXPECT_EQ(g_cancelled == 0, c.granted) << "cancelled " << g_cancelled;
    // The property changes are what a refused save cancels.
    if (!c.granted) {
      EXPECT_NE(g_cancelled & 0x4, 0);
    }
    ASSERT_NE(saved, nullptr) << LastLogged();
    model = saved;
  }
}

// A Viewer profile assigned to the user while the model is open holds for
// the next save as it holds for a model opened after the assignment: the
// save reads the profile the repository holds then, cancels the changes it
// does not grant and stores none of them.
TEST_P(SaveFlowTest, AProfileAssignedWhileTheModelIsOpenHoldsForItsNextSave) {
  const std::string values =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  struct Outcome {
    WORD cancelled = 0;
    bool stored = false;
    std::vector<std::string> boxes;
  };
  auto saveAsViewer = [&](bool readAgainFirst) {
    Outcome out;
    sModel* model = SavedSample();
    EXPECT_NE(model, nullptr);
    if (model == nullptr) return out;
    Run("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0");
    Run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
    Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT " +
        std::to_string(repo_->GetId()) +
        ", UserId, (SELECT ProfileId FROM qnPermissionProfile WHERE ProfileName = 'Viewer') FROM "
        "qnUser");
    // As for a model opened after the assignment: the profile read first.
    if (readAgainFirst) {
      EXPECT_EQ(repo_->LoadPermissions(), 0) << LastLogged();
    }
    const std::vector<std::string> before = Rows(values);
    EXPECT_NE(MoveABox(model), nullptr);
    app_.m_bReviewChanges = 1;
    g_cancelled = 0;
    const std::size_t shown = box->Calls().size();
    sModel* saved = nullptr;
    save_model_to_repository(nullptr, model, &saved, 0, 0);
    out.cancelled = g_cancelled;
    out.stored = Rows(values) != before;
    for (std::size_t i = shown; i < box->Calls().size(); ++i)
      out.boxes.push_back(box->Calls()[i].text);
    // Back to the owner for the next case.
    Run("UPDATE qnUser SET IsDBO = 1");
    Run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
    EXPECT_EQ(repo_->LoadPermissions(), 0);
    return out;
  };
  const Outcome after = saveAsViewer(true);
  g_choice.model = "Second model";
  const Outcome during = saveAsViewer(false);
  EXPECT_NE(after.cancelled & 0x4, 0) << "the Viewer may not change the model";
  EXPECT_FALSE(after.stored);
  EXPECT_EQ(during.cancelled, after.cancelled) << "the profile read at the save decides";
  EXPECT_FALSE(during.stored) << "nothing of the refused save is stored";
  EXPECT_EQ(during.boxes, after.boxes);
}

// A save after another connection ended the session (as the session
// manager does) shows one message, the one that says why; the save's
// first step, the lock of the user record, adds none of its own, and
// nothing is stored.
TEST_P(SaveFlowTest, ASaveUnderAnEndedSessionShowsOneMessage) {
  sModel* model = SavedSample();
  ASSERT_NE(model, nullptr);
  LONG session = static_cast<LONG>(repo_->GetSessionId());
  ASSERT_NE(session, 0);
  ASSERT_EQ(
      CQNObject::ServerCall("qn_Session_Close", nullptr, 1, 0x1, static_cast<void*>(&session), 4),
      0)
      << LastLogged();
  proc_->Commit();
  const std::string values =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  const std::vector<std::string> before = Rows(values);
  EXPECT_NE(MoveABox(model), nullptr);
  const std::size_t shown = box->Calls().size();
  box->Answer(IDOK);
  sModel* saved = nullptr;
  EXPECT_NE(save_model_to_repository(nullptr, model, &saved, 0, 0), 0);
  std::vector<std::string> texts;
  for (std::size_t i = shown; i < box->Calls().size(); ++i) texts.push_back(box->Calls()[i].text);
  ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0].rfind("Your Quillon session was ended from another connection", 0), 0u)
      << texts[0];
  EXPECT_EQ(Rows(values), before) << "nothing is stored";
}

TEST_P(SaveFlowTest, AModelWithoutBlockAndIdAnswersNotAttachedAndShowsNothing) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  delete m->qnid2;
  m->qnid2 = nullptr;
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  EXPECT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 1), pm::repository::kNotAttached);
  EXPECT_EQ(saved, nullptr);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(ModelBlockOf(m), nullptr);
  EXPECT_EQ(StoredId("Order handling"), 0u);
}

TEST_P(SaveFlowTest, DuplicateIdsAskAndNoStopsTheSave) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  // Two activities with one id.
  int first = -1, second = -1;
  for (int i = 0; i < stored->actslots && second < 0; ++i)
    if (stored->acts[i].inuse && stored->act_ids[i] != nullptr) (first < 0 ? first : second) = i;
  ASSERT_GE(second, 0);
  *stored->act_ids[second] = *stored->act_ids[first];
  box->Answer(IDNO);
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  EXPECT_EQ(save_model_to_repository(nullptr, stored, &saved, 0, 0), 1);
  EXPECT_EQ(saved, nullptr);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text.rfind("This model contains duplicate Quillon IDs.", 0), 0u);
  EXPECT_EQ(box->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(g_reviews, 0);
  EXPECT_NE(stored->act_ids[second], nullptr) << "No keeps the ids";
}

TEST_P(SaveFlowTest, AnOldVersionAsksWithNoAsDefaultAndNoSavesAgainstTheBlocksUnit) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  XVQNModelBlock* block = ModelBlockOf(stored);
  ASSERT_NE(block, nullptr);
  // The unit the model holds is not the current one.
  block->unit->SetMasterId(block->unit->GetObjectA()->Id() + 1000);
  block->unit->GetObjectA()->SetMasterId(block->unit->GetObjectA()->Id());
  MoveABox(stored);
  box->Answer(IDNO);
  sModel* saved = nullptr;
  save_model_to_repository(nullptr, stored, &saved, 0, 0);
  ASSERT_FALSE(box->Calls().empty());
  EXPECT_EQ(box->Calls()[0].text.rfind("You are attempting to save an old version", 0), 0u);
  EXPECT_EQ(box->Calls()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_EQ(g_reviews, 1) << "No goes on with the save";
}

TEST_P(SaveFlowTest, ReattachWithoutALoadedUnitAnswers1AndLeavesTheModel) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  // A model saved to a file from a stored model that is no longer there.
  farzfree(m->name);
  m->name = pm::procdata::DupText("Quillon://srv/Sales/Gone?Version=3");
  sModel* saved = nullptr;
  const int rc = save_model_to_repository(nullptr, m, &saved, 0, 0);
  EXPECT_EQ(rc, pm::repository::kNotAttached) << "not found by name";
  EXPECT_EQ(ModelBlockOf(m), nullptr);
  EXPECT_EQ(saved, nullptr);
}

// A model kept in a file from a stored model is named by its repository
// path: Save As proposes the stored model's own name, not the path.
TEST_P(SaveFlowTest, SaveAsOfAModelNamedByItsRepositoryPathProposesTheModelsName) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  struct Proposed : pm::repository::NoRepositoryDialogs {
    std::string name;
    bool saveAs(HWND, DWORD, CQNFactoryContext*, CQNFactoryContext* model, const char*) override {
      name = model->m_strName;
      return false;
    }
  } dialogs;
  pm::repository::RepositoryDialogHost* previous = &pm::repository::CurrentRepositoryDialogHost();
  pm::repository::SetRepositoryDialogHost(&dialogs);
  for (const auto& [named, proposed] : std::vector<std::pair<std::string, std::string>>{
           {"Quillon://srv/Sales/Kept model?Version=3", "Kept model"},
           {"Order handling", "Order handling"}}) {
    farzfree(m->name);
    m->name = pm::procdata::DupText(named.c_str());
    EXPECT_EQ(save_model_to_repository_as(m, nullptr, 0, nullptr), 0) << named;
    EXPECT_EQ(dialogs.name, proposed) << named;
  }
  pm::repository::SetRepositoryDialogHost(previous);
}

TEST_P(SaveFlowTest, SaveAsAfterAFailedExtractionAnswers1) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  // An activity of no known kind makes the extraction fail.
  int activity = 0;
  while (activity < m->actslots && !m->acts[activity].inuse) ++activity;
  ASSERT_LT(activity, m->actslots);
  const BYTE kind = m->acts[activity].kind;
  m->acts[activity].kind = 77;
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  const int rc = save_model_to_repository_as(m, &saved, 0, nullptr);
  ASSERT_EQ(gp_modelhead, m) << "the model stays open";
  m->acts[activity].kind = kind;
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(StoredId("Order handling"), 0u);
  ASSERT_FALSE(app_.status.empty());
  EXPECT_EQ(app_.status.back(), "Ready");
}

TEST_P(SaveFlowTest, FreeingAModelDeletesItsBlockAndLeavesUnitAndLibraryOpen) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  XVQNModelBlock* block = ModelBlockOf(stored);
  ASSERT_NE(block, nullptr);
  XVQNModelBlock kept = *block;
  gp_modelhead = stored->next;
  free_model(stored);
  EXPECT_TRUE(kept.unit->GetObjectA()->IsOpen()) << "neither closed";
  EXPECT_TRUE(CQNObject::IsValidObject(kept.library)) << "nor dropped";
  kept.ReleaseUnit(0);
  kept.ReleaseLibrary();
}

TEST_P(SaveFlowTest, ReleaseUnitClosesKeepingLocksForAnyNonzeroArgumentAndOnlyOnce) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  XVQNModelBlock* block = ModelBlockOf(stored);
  ASSERT_NE(block, nullptr);
  const DWORD id = block->unit->GetObjectA()->Id();
  const std::string locks =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE ObjectId = " + std::to_string(id);
  ASSERT_NE(One(locks), "0") << "the save as leaves the model locked";
  block->ReleaseUnit(5);
  EXPECT_EQ(block->unit, nullptr);
  EXPECT_NE(One(locks), "0") << "closed with 1: the locks stay";
  block->ReleaseUnit(5);
  block->ReleaseLibrary();
  EXPECT_EQ(block->library, nullptr);
  block->ReleaseLibrary();
  EXPECT_EQ(ModelBlockOf(stored), block) << "the block stays";
}

TEST_P(SaveFlowTest, ReattachFindsTheStoredModelByItsPathAndSavesIntoIt) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  const std::string path = pm::repository::repository_path_of_model(stored);
  ASSERT_NE(path.find("Sales"), std::string::npos) << path;
  // Saved to a model file: the path is kept, the block goes.
  pm::repository::detach_model_from_repository(stored);
  ASSERT_EQ(ModelBlockOf(stored), nullptr);
  struct Case {
    const char* name;
    std::string path;
    int result;
    bool attached;
  } cases[] = {
      // A version the server does not have: no unit comes back.
      {"no such version", path.substr(0, path.rfind('=') + 1) + "999", 1, false},
      {"the stored version", path, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    farzfree(stored->name);
    stored->name = pm::procdata::DupText(c.path.c_str());
    sModel* saved = nullptr;
    const int rc = save_model_to_repository(nullptr, stored, &saved, 0, 0);
    EXPECT_EQ(rc, c.result) << LastLogged();
    if (!c.attached) {
      EXPECT_EQ(ModelBlockOf(stored), nullptr) << "the model stays as it was";
      EXPECT_EQ(saved, nullptr);
      continue;
    }
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(ModelBlockOf(saved), nullptr);
    EXPECT_EQ(ModelBlockOf(saved)->unit->GetObjectA()->GetMasterId(), id);
  }
}

TEST_P(SaveFlowTest, SaveAsOverAStoredModelDeletesItOnlyOnceTheNewOneIsStored) {
  sModel* first = SavedSample();
  ASSERT_NE(first, nullptr);
  const DWORD old = StoredId("Order handling");
  // Another model saved over it.
  sModel* second = Sample(0x6B);
  ASSERT_NE(second, nullptr);
  g_choice.replaceId = old;
  sModel* saved = nullptr;
  EXPECT_EQ(save_model_to_repository_as(second, &saved, 0, nullptr), 0) << LastLogged();
  ASSERT_NE(saved, nullptr);
  const DWORD made = ModelBlockOf(saved)->unit->GetObjectA()->Id();
  EXPECT_NE(made, old);
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " + std::to_string(old)),
      "0")
      << "the replaced model is deleted";
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " +
                std::to_string(made)),
            "1")
      << "the new model is stored";
  EXPECT_STREQ(ModelBlockOf(saved)->unit->GetObjectA()->GetName(), "Order handling");
  ASSERT_FALSE(app_.status.empty());
  EXPECT_NE(std::find(app_.status.begin(), app_.status.end(),
                      "Deleting model 'Order handling' from library 'Sales'"),
            app_.status.end());
}

// The replaced model goes only once the new one is stored: a save as that
// the server refuses leaves it as it was.
TEST_P(SaveFlowTest, SaveAsOverAStoredModelThatFailsKeepsTheStoredOne) {
  ASSERT_NE(SavedSample(), nullptr);
  const DWORD old = StoredId("Order handling");
  const std::string rows =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  const std::vector<std::string> before = Rows(rows);
  const std::string objects = One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject");
  sModel* second = Sample(0x6B);
  ASSERT_NE(second, nullptr);
  g_choice.replaceId = old;
  app_.status.clear();
  // A first save shows no review.
  FillTheDisk(false);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  int rc = 0;
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  {
    pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
    rc = save_model_to_repository_as(second, &saved, 0, nullptr);
  }
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  g_duringReview = nullptr;
  EXPECT_NE(rc, 0);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(gp_modelhead, second) << "the model stays open";
  EXPECT_EQ(ModelBlockOf(second) != nullptr && ModelBlockOf(second)->unit != nullptr, false);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), objects)
      << "nothing new is stored";
  EXPECT_EQ(StoredId("Order handling"), old);
  EXPECT_EQ(Rows(rows), before) << "the replaced model is kept";
  EXPECT_EQ(std::find_if(app_.status.begin(), app_.status.end(),
                         [](const std::string& t) { return t.rfind("Deleting model", 0) == 0; }),
            app_.status.end());
}

// Save As of a stored, open model under a new name: the new model holds the
// process's lock, the old one is left unlocked, so a second Save As back
// over the old name replaces it without a word.
TEST_P(SaveFlowTest, SaveAsUnderANewNameReleasesTheOldModelsLock) {
  sModel* first = SavedSample();
  ASSERT_NE(first, nullptr);
  const DWORD old = StoredId("Order handling");
  const std::string locks = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE ObjectId = ";
  ASSERT_NE(One(locks + std::to_string(old)), "0") << "the open model is locked";
  g_choice = {"Sales", sales_->GetId(), "Order copy", 0, true};
  sModel* copy = nullptr;
  ASSERT_EQ(save_model_to_repository_as(first, &copy, 0, nullptr), 0) << LastLogged();
  ASSERT_NE(copy, nullptr);
  const DWORD made = StoredId("Order copy");
  ASSERT_NE(made, 0u);
  EXPECT_EQ(One(locks + std::to_string(old)), "0") << "the old model's lock went with the Save As";
  EXPECT_NE(One(locks + std::to_string(made)), "0");

  g_choice = {"Sales", sales_->GetId(), "Order handling", old, true};
  sModel* back = nullptr;
  EXPECT_EQ(save_model_to_repository_as(copy, &back, 0, nullptr), 0) << LastLogged();
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " + std::to_string(old)),
      "0")
      << "the old model is replaced";
  EXPECT_EQ(One(locks + std::to_string(made)), "0");
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(ModelBlockOf(back)->unit->GetObjectA()->GetName(), "Order handling");
}

// Keeps versions: the library manager's default for a new library.
void KeepVersions(CQNLibrary* library) {
  LONG id = static_cast<LONG>(library->GetId());
  char keep = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1, static_cast<void*>(&id),
                                  4, 1, static_cast<void*>(&keep), 1),
            0);
}

// Save As of a file's model over a stored model that no one has open: the
// stored model is deleted with the version its library kept of it and
// every catalogue row of both, and the new contents stored in one go, each
// object under its name; nothing is left locked or in a transaction, and
// the process saves again afterwards.
TEST_P(SaveFlowTest, SaveAsOverAClosedModelStoresTheNewContentsAndTheProcessSavesOn) {
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  sModel* first = SavedSample();
  ASSERT_NE(first, nullptr);
  const DWORD old = StoredId("Order handling");
  {
    ASSERT_NE(MoveABox(first), nullptr);
    sModel* kept = nullptr;
    ASSERT_EQ(save_model_to_repository(nullptr, first, &kept, 0, 0), 0) << LastLogged();
    first = kept;
  }
  const std::string versionRow =
      One("SELECT ObjectId FROM qnObject WHERE MasterId = " + std::to_string(old) +
          " AND ObjectId <> " + std::to_string(old));
  ASSERT_NE(versionRow, "none");
  const std::string leftOf = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId IN (" +
                             std::to_string(old) + ", " + versionRow + ") OR ContainerId IN (" +
                             std::to_string(old) + ", " + versionRow + ")";
  const std::string catalogueOf =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLibrary WHERE ObjectId IN (" + std::to_string(old) +
      ", " + versionRow + ")";
  ASSERT_NE(One(leftOf), "0");
  ASSERT_EQ(One(catalogueOf), "2");
  // Closed as the program closes a model.
  pm::repository::release_repository_objects(first, 0);
  gp_modelhead = free_model(first);
  const std::string locks = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock";
  ASSERT_EQ(One(locks), "0");

  sModel* second = Sample(0x6B);
  ASSERT_NE(second, nullptr);
  for (int i = 0; i < second->actslots; ++i) {
    if (!second->acts[i].inuse || second->acts[i].kind != 0) continue;
    farzfree(second->acts[i].name);
    second->acts[i].name = pm::procdata::DupText("Overwritten contents");
    break;
  }
  g_choice = {"Sales", sales_->GetId(), "Order handling", old, true};
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository_as(second, &saved, 0, nullptr), 0) << LastLogged();
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  ASSERT_NE(saved, nullptr);
  const DWORD made = ModelBlockOf(saved)->unit->GetObjectA()->Id();
  EXPECT_EQ(One(leftOf), "0") << "the old model and its version are gone";
  EXPECT_EQ(One(catalogueOf), "0") << "with their catalogue rows";
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Order handling'"),
      "1");
  // The objects of the new model carry their names, as a later save
  // writes them: the renamed activity among them.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Overwritten "
                "contents' "
                "AND ContainerId = " +
                std::to_string(made)),
            "1");
  EXPECT_GT(
      std::stoi(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName <> '' AND "
                    "ContainerId = " +
                    std::to_string(made))),
      5);
  EXPECT_EQ(proc_->isTransaction(), 0) << "no transaction is left open";
  EXPECT_EQ(One(locks + " WHERE ObjectId <> " + std::to_string(made)), "0")
      << "only the new model stays locked";
  {
    // Another process sees the new model stored and the old one gone.
    repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                     db_.dataSource, db_.user, db_.password,
                                     GetParam() == Backend::kSQLite ? "main" : "Rep"});
    ASSERT_TRUE(peer.Started());
    EXPECT_EQ(peer.Ask("version " + std::to_string(made)), "version 1");
    EXPECT_EQ(peer.Ask("version " + std::to_string(old)), "version -1");
  }

  // The process goes on: a box move of the new model is stored.
  const std::string version =
      "SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(made);
  const std::string before = One(version);
  ASSERT_NE(MoveABox(saved), nullptr);
  sModel* again = nullptr;
  EXPECT_EQ(save_model_to_repository(nullptr, saved, &again, 0, 0), 0) << LastLogged();
  EXPECT_NE(One(version), before);
}

// Save As over a stored model whose deletion the server refuses: the new
// model is stored beside it (it was stored first), the user is told that the
// old one was not replaced, the old one keeps its contents, and the process
// goes on saving, with no transaction or lock of the failed delete left.
TEST_P(SaveFlowTest, SaveAsOverAModelTheServerWillNotDeleteSaysSoAndSavesOn) {
  sModel* first = SavedSample();
  ASSERT_NE(first, nullptr);
  const DWORD old = StoredId("Order handling");
  pm::repository::release_repository_objects(first, 0);
  gp_modelhead = free_model(first);
  const std::string oldRows =
      "SELECT PropertyId, StringValue, IntValue FROM qnObjectProperty WHERE ObjectId = " +
      std::to_string(old) + " ORDER BY 1, 2, 3";
  const std::vector<std::string> before = Rows(oldRows);
  // The server refuses to delete that model's row.
  if (GetParam() == Backend::kSQLite) {
    Run("CREATE TRIGGER keep_model BEFORE DELETE ON qnObject WHEN OLD.ObjectId = " +
        std::to_string(old) + " BEGIN SELECT RAISE(ABORT, 'the model is kept'); END");
  } else {
    Run("CREATE FUNCTION keep_model() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'the model is kept'; END $$");
    Run("CREATE TRIGGER keep_model BEFORE DELETE ON qnObject FOR EACH ROW WHEN (OLD.ObjectId = " +
        std::to_string(old) + ") EXECUTE FUNCTION keep_model()");
  }
  sModel* second = Sample(0x6B);
  ASSERT_NE(second, nullptr);
  g_choice = {"Sales", sales_->GetId(), "Order handling", old, true};
  // The layer's own messages are logged, not shown: the box left is ours.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  ExpectBoxes(1);
  sModel* saved = nullptr;
  const int rc = save_model_to_repository_as(second, &saved, 0, nullptr);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  EXPECT_EQ(rc, 0) << "the new model is stored";
  ASSERT_NE(saved, nullptr);
  const std::vector<std::string> texts = BoxTexts();
  EXPECT_NE(
      std::find(texts.begin(), texts.end(),
                "The model 'Order handling' of library 'Sales' could not be replaced: the model "
                "saved now is stored beside it."),
      texts.end());
  EXPECT_EQ(Rows(oldRows), before) << "the old model is as it was";
  EXPECT_EQ(proc_->isTransaction(), 0);
  EXPECT_EQ(app_.status.back(), "Ready");
  const DWORD made = ModelBlockOf(saved)->unit->GetObjectA()->Id();
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE ObjectId <> " + std::to_string(made)),
      "0");
  const std::string version =
      "SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(made);
  const std::string was = One(version);
  ASSERT_NE(MoveABox(saved), nullptr);
  sModel* again = nullptr;
  EXPECT_EQ(save_model_to_repository(nullptr, saved, &again, 0, 0), 0) << LastLogged();
  EXPECT_NE(One(version), was) << "a later save stores";
}

// A save the repository refuses (here another session stored the model
// since this one read it) shows the procedure's reason, never the check
// constraint that carried it; nothing is stored and the model stays open
// and attached.
TEST_P(SaveFlowTest, ARefusedSaveShowsTheRepositorysReasonAndStoresNothing) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  const std::string rows =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  const std::vector<std::string> before = Rows(rows);
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
  ASSERT_NE(MoveABox(stored), nullptr);
  // Another session stores the model while this one reviews its save (the
  // version goes up as a save of theirs makes it go).
  app_.m_bReviewChanges = 1;
  g_duringReview = [&] {
    Run("UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = " + std::to_string(id));
  };
  // The program's own handler of the connection's messages.
  const SqlErrorProc quiet = serverSetErrorProc(proc_->GetConnection(), &ServerErrorHandler);
  ExpectBoxes(1);
  sModel* saved = nullptr;
  EXPECT_NE(save_model_to_repository(nullptr, stored, &saved, 0, 0), 0);
  g_duringReview = nullptr;
  serverSetErrorProc(proc_->GetConnection(), quiet);
  EXPECT_EQ(saved, nullptr);
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(),
            "The repository refused the request: the unit was saved by another session since this "
            "session read it.");
  for (const std::string& t : texts) EXPECT_EQ(t.find("constraint"), std::string::npos) << t;
  EXPECT_EQ(Rows(rows), before) << "nothing is stored";
  EXPECT_LE(std::stol(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id))),
            std::stol(version) + 1)
      << "only the other session's save counts";
  EXPECT_EQ(gp_modelhead, stored) << "the model stays open";
  ASSERT_NE(ModelBlockOf(stored), nullptr);
  EXPECT_NE(ModelBlockOf(stored)->unit, nullptr) << "and attached";
}

TEST_P(SaveFlowTest, AServerLostDuringTheSaveKeepsTheStoredVersionAndTheOpenModel) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
  const std::string rows =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  const std::vector<std::string> before = Rows(rows);
  CQNPersistenceUnit* unit = ModelBlockOf(stored)->unit;
  sDab* box = MoveABox(stored);
  ASSERT_NE(box, nullptr);
  const int moved = box->rect[0];
  app_.m_bReviewChanges = 1;
  // The server goes away after the review, before the script runs.
  g_duringReview = [this] {
    if (GetParam() == Backend::kPostgreSQL)
      pm::dbtest::HaltCluster();
    else
      proc_->Close();
  };
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  int rc = 0;
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  {
    pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
    rc = save_model_to_repository(nullptr, stored, &saved, 0, 0);
  }
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  g_duringReview = nullptr;
  EXPECT_NE(rc, 0) << "a lost server is no success";
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(gp_modelhead, stored) << "the open model stays";
  ASSERT_NE(ModelBlockOf(stored), nullptr);
  EXPECT_EQ(ModelBlockOf(stored)->unit, unit) << "its block on the old unit";
  EXPECT_EQ(box->rect[0], moved) << "with the user's change";
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
  }
  std::unique_ptr<CQNServerProc> look = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(look, nullptr);
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_EQ(look->OpenDatabase("Rep"), 0);
  }
  CQNServerProc* own = proc_.get();
  CQNObject::m_CurrentServer = look.get();
  EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), version);
  EXPECT_EQ(Rows(rows), before) << "the stored model is at its old version";
  CQNObject::m_CurrentServer = own;
  look->Close();
}

TEST_P(SaveFlowTest, AFullDiskDuringTheSaveKeepsTheStoredVersionAndTheOpenModel) {
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
  const std::string rows =
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4";
  const std::vector<std::string> before = Rows(rows);
  CQNPersistenceUnit* unit = ModelBlockOf(stored)->unit;
  // A change large enough to need new pages: every box moved and renamed.
  for (int i = 0; i < stored->dgrslots; ++i) {
    sPage* page = stored->dgrs[i].page;
    for (int b = 0; page != nullptr && b < page->ndabs; ++b)
      page->dabs[b].rect[0] += 40, page->dabs[b].rect[2] += 40;
  }
  for (int a = 0; a < stored->actslots; ++a)
    if (stored->acts[a].inuse) {
      farzfree(stored->acts[a].name);
      stored->acts[a].name = pm::procdata::DupText(std::string(3000, 'x').c_str());
    }
  const sDab* first = MoveABox(stored);
  ASSERT_NE(first, nullptr);
  const int moved = first->rect[0];
  app_.m_bReviewChanges = 1;
  FillTheDisk(true);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  int rc = 0;
  sModel* saved = reinterpret_cast<sModel*>(&saved);
  {
    pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
    rc = save_model_to_repository(nullptr, stored, &saved, 0, 0);
  }
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  g_duringReview = nullptr;
  if (GetParam() == Backend::kPostgreSQL) {
    EXPECT_GT(std::stoi(One("SELECT CAST(last_value AS INTEGER) FROM disk_rows")), 3)
        << "the server refused a row: " << LastLogged();
  }
  EXPECT_NE(rc, 0) << "a full disk is no success";
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(gp_modelhead, stored) << "the open model stays";
  EXPECT_EQ(first->rect[0], moved) << "with the user's changes";
  ASSERT_NE(ModelBlockOf(stored), nullptr);
  EXPECT_EQ(ModelBlockOf(stored)->unit, unit) << "its block on the old unit";
  EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), version);
  EXPECT_EQ(Rows(rows), before) << "the stored model is at its old version";
}

TEST(RepositoryServerTextTest, TheNewestConnectionGivesTheDatabase) {
  struct Case {
    const char* recent;
    const char* server;
  } cases[] = {{"ODBC;srv;db", "db"}, {"db", "db"}, {"", ""}, {"ODBC;srv", "ODBC;srv"}};
  for (const Case& c : cases)
    EXPECT_EQ(pm::repository::RepositoryServerText(c.recent), c.server) << c.recent;
}

TEST(ModelBlockTitleTest, TheLibraryNameInBracketsAfterTwoBlanks) {
  pm::procdata::InstallHeapHooks();
  pm::repository::InstallModelBlockHooks();
  struct Case {
    const char* library;  // null: a block without library
    const char* title;
  } cases[] = {{"Sales", "Model1  [Sales]"}, {"", "Model1  []"}, {nullptr, "Model1"}};
  for (const Case& c : cases) {
    sModel model{};
    XVQNModelBlock* block = AttachModelBlock(&model);
    CQNLibrary* library = c.library != nullptr ? new CQNLibrary(c.library, nullptr, 0) : nullptr;
    block->library = library;
    char* title = utilutils_qnblk1(&model, pm::procdata::DupText("Model1"));
    EXPECT_STREQ(title, c.title);
    farzfree(title);
    utilmoddata_qnblk1(&model);
    EXPECT_EQ(model.qndata, nullptr);
    if (library != nullptr) library->Drop();
  }
  pm::procdata::ResetHooks();
}

// The change manager's own review of a save, cancelled there: the rows it
// shows (pictured), and in `details` the rows it shows with View > Details on;
// in `marked` the rows that carry the marker of changes hidden under them.
constexpr auto kShowDetails = pm::repochanges::kCmdShowDetails;
constexpr auto kCancelReview = pm::repochanges::kCmdCancel;
std::vector<std::string> ReviewedRows(sModel* model, std::vector<std::string>* details,
                                      std::vector<std::string>* marked = nullptr) {
  std::vector<std::string> rows;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i) {
      rows.push_back(pm::repochanges::ReviewRowText(frame, i));
      if (marked != nullptr && pm::repochanges::ReviewRowMarksHiddenChanges(frame, i))
        marked->push_back(rows.back());
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_review_rows.png");
    if (details != nullptr && pm::repochanges::ReviewCommand(frame, kShowDetails)) {
      for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i)
        details->push_back(pm::repochanges::ReviewRowText(frame, i));
      pm::repochanges::ReviewCommand(frame, kShowDetails);
    }
    pm::repochanges::ReviewCommand(frame, kCancelReview);
  });
  sModel* saved = nullptr;
  save_model_to_repository(nullptr, model, &saved, 0, 0);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  return rows;
}

// The model Save As stored and read back keeps its diagrams' revisions: a
// later save of a rename raises only the revisions of the pages that show
// the renamed activity, and the review shows the rename (its rows as the
// change manager lists them).
TEST_P(SaveFlowTest, AfterSaveAsTheReviewOfARenameRaisesOnlyThePageOfTheBox) {
  UseProgramSemantics();
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(Rows("SELECT p.IntValue FROM qnObjectProperty p JOIN qnProperty q ON q.PropertyId = "
                 "p.PropertyId JOIN qnObject o ON o.ObjectId = p.ObjectId JOIN qnClass c ON "
                 "c.ClassId = o.ClassId WHERE q.PropertyName = 'XVVersion' AND c.ClassName = "
                 "'XVDiagram' AND p.SequenceNumber = 1 GROUP BY p.IntValue"),
            std::vector<std::string>{"1"})
      << "every diagram is stored at the unit's first version";
  sActiv* renamed = nullptr;
  for (int i = 0; i < stored->actslots; ++i)
    if (stored->acts[i].inuse && stored->acts[i].name != nullptr &&
        std::string(stored->acts[i].name) == "Bill customer")
      renamed = &stored->acts[i];
  ASSERT_NE(renamed, nullptr);
  farzfree(renamed->name);
  renamed->name = pm::procdata::DupText("Bill the customer");
  app_.m_bReviewChanges = 1;
  std::vector<std::string> details;
  const std::vector<std::string> rows = ReviewedRows(stored, &details);
  const std::string all = ::testing::PrintToString(details);
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "U\tChange XVActivity Bill customer name to Bill the customer"),
            rows.end())
      << ::testing::PrintToString(rows);
  // The page of the box and the box's decomposition, which shows the name
  // as its title, are raised; no other page is.
  std::vector<std::string> revisions;
  for (const std::string& row : details)
    if (row.find("'XVVersion'") != std::string::npos) revisions.push_back(row);
  std::sort(revisions.begin(), revisions.end());
  EXPECT_EQ(revisions,
            (std::vector<std::string>{"U\tSet XVDiagram Bill customer 'XVVersion' property to 2",
                                      "U\tSet XVDiagram Handle orders 'XVVersion' property to 2"}))
      << all;
}

// A decomposition deleted (its parent box's activity kept): the review shows
// the diagram's delete at the top, and its borders, boxes and arrows under
// it, never a border delete of its own, nor the box type its activities
// lose with it; every row names its object.
TEST_P(SaveFlowTest, TheReviewOfADeletedDecompositionShowsItsBordersUnderTheDiagram) {
  UseProgramSemantics();
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  int activity = -1, shownOn = -1;
  for (int i = 0; i < stored->dgrslots; ++i) {
    const sDiagr& d = stored->dgrs[i];
    if ((d.inuse & kDiagInUse) != 0 && d.kind == kDiagDecomposition && d.actid >= 0 &&
        std::string(stored->acts[d.actid].name) == "Bill customer") {
      activity = d.actid;
      shownOn = d.parent;
    }
  }
  ASSERT_GE(activity, 0);
  del_child_diagrams(stored, activity, shownOn);
  app_.m_bReviewChanges = 1;
  std::vector<std::string> details, marked;
  const std::vector<std::string> rows = ReviewedRows(stored, &details, &marked);
  const std::string listed = ::testing::PrintToString(rows);
  // The diagram's row tells that changes it caused are hidden under it.
  EXPECT_EQ(marked, std::vector<std::string>{"D\tDelete XVDiagram Bill customer"}) << listed;
  EXPECT_NE(std::find(rows.begin(), rows.end(), "D\tDelete XVDiagram Bill customer"), rows.end())
      << listed;
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("XVBorder"), std::string::npos) << row << " in " << listed;
    EXPECT_EQ(row.find("'XVBoxType'"), std::string::npos) << row << " in " << listed;
    EXPECT_FALSE(NamesNoObject(row)) << row;
  }
  const auto diagram =
      std::find(details.begin(), details.end(), "D\tDelete XVDiagram Bill customer");
  ASSERT_NE(diagram, details.end()) << ::testing::PrintToString(details);
  std::vector<std::string> borders;
  for (auto it = diagram + 1; it != details.end() && it->rfind("D\t", 0) == 0; ++it)
    if (it->find("XVBorder") != std::string::npos) borders.push_back(*it);
  EXPECT_EQ(borders,
            (std::vector<std::string>{"D\tDelete XVBorder Top", "D\tDelete XVBorder Bottom",
                                      "D\tDelete XVBorder Left", "D\tDelete XVBorder Right"}))
      << "the borders follow their diagram's delete: " << ::testing::PrintToString(details);
  for (const std::string& row : details) EXPECT_FALSE(NamesNoObject(row)) << row;
}

// Save As of a model shown as the program shows it, then a review of a save
// with no edit: no row at all, no diagram revision among them (the context
// and its decomposition, both named after the top activity, gave the same
// row twice).
TEST_P(SaveFlowTest, AModelSavedAsAndShownThenReviewedUnchangedListsNoRows) {
  UseProgramSemantics();
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository_as(m, &saved, 1, nullptr), 0) << LastLogged();
  ASSERT_NE(saved, nullptr);
  app_.m_bReviewChanges = 1;
  std::vector<std::string> details;
  EXPECT_EQ(ReviewedRows(saved, &details), std::vector<std::string>{});
  EXPECT_EQ(details, std::vector<std::string>{});
}

// The review of a rename, a deleted box with its decomposition and two
// arrows, and a new arrow, through the review's own window with clicks on
// its toolbar: each change is a row at the top level, a row whose caused
// changes are hidden carries the marker, every row names its object, and
// no row sets a record the edits did not touch (the diagrams' revisions,
// the current diagram, box types, borders of their own).
TEST_P(SaveFlowTest, TheReviewOfARenameADeletedBoxAndANewArrowShowsEachChange) {
  UseProgramSemantics();
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  int a0 = -1;
  for (int i = 0; i < stored->dgrslots && a0 < 0; ++i) {
    PageEdit probe{stored, i};
    if ((stored->dgrs[i].inuse & kDiagInUse) != 0 && probe.page() != nullptr &&
        probe.Box("Bill customer") >= 0)
      a0 = i;
  }
  ASSERT_GE(a0, 0);
  PageEdit edit{stored, a0};
  sActiv& ship = stored->acts[stored->dgrs[a0].page->dabs[edit.Box("Ship goods")].actid];
  farzfree(ship.name);
  ship.name = pm::procdata::DupText("Ship the goods");
  edit.DeleteArrow("Goods");
  edit.DeleteArrow("Invoice");
  edit.DeleteBox("Bill customer");
  edit.NewArrowToTheRightBorder("Ship the goods", "Packing list");
  stored->mflags |= kModelChanged;
  app_.m_bReviewChanges = 1;

  std::vector<std::string> rows, marked, details;
  bool clicked = false;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i) {
      rows.push_back(pm::repochanges::ReviewRowText(frame, i));
      if (pm::repochanges::ReviewRowMarksHiddenChanges(frame, i)) marked.push_back(rows.back());
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_review_edits.png");
    clicked = pm::repochanges::ReviewClick(frame, kShowDetails);
    pm::repochanges::ReviewSettle(50);
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i)
      details.push_back(pm::repochanges::ReviewRowText(frame, i));
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_review_edits_details.png");
    pm::repochanges::ReviewClick(frame, kCancelReview);
  });
  sModel* saved = nullptr;
  save_model_to_repository(nullptr, stored, &saved, 0, 0);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  ASSERT_TRUE(clicked) << "View > Details has its toolbar button";

  const std::string listed = ::testing::PrintToString(rows);
  for (const char* change :
       {"U\tChange XVActivity Ship goods name to Ship the goods", "D\tDelete XVBox Bill customer",
        "D\tDelete XVArrowLink Goods", "D\tDelete XVArrowLink Invoice",
        "C\tCreate XVArrow Packing list ", "C\tCreate XVArrowLink Packing list "})
    EXPECT_NE(std::find(rows.begin(), rows.end(), change), rows.end())
        << change << " at the top level of " << listed;
  // The deleted box's row tells that its activity, decomposition and the
  // decomposition's contents are under it.
  EXPECT_NE(std::find(marked.begin(), marked.end(), "D\tDelete XVBox Bill customer"), marked.end())
      << listed;
  // The page of the deleted box and the new arrow is raised (its revision
  // row, the only diagram row).
  const std::string raised = "U\tSet XVDiagram Handle orders 'XVVersion' property to 2";
  EXPECT_EQ(std::count(rows.begin(), rows.end(), raised), 1) << listed;
  for (const std::string& row : rows) {
    if (row == raised) continue;
    for (const char* caused : {"XVBorder", "XVDiagram", "'XVBoxType'", "Write invoice"})
      EXPECT_EQ(row.find(caused), std::string::npos) << row << " in " << listed;
    EXPECT_FALSE(NamesNoObject(row)) << row;
  }
  // With View > Details the hidden rows follow the row that caused them.
  const std::string all = ::testing::PrintToString(details);
  const auto box = std::find(details.begin(), details.end(), "D\tDelete XVBox Bill customer");
  ASSERT_NE(box, details.end()) << all;
  const std::vector<std::string> under(box + 1, std::min(box + 7, details.end()));
  EXPECT_EQ(under, (std::vector<std::string>{
                       "D\tDelete XVActivity Bill customer", "D\tDelete XVDiagram Bill customer",
                       "D\tDelete XVBorder Top", "D\tDelete XVBorder Bottom",
                       "D\tDelete XVBorder Left", "D\tDelete XVBorder Right"}))
      << all;
  // The rename's record of the stored name property hangs under the
  // rename, shown with Details only.
  const auto rename = std::find(details.begin(), details.end(),
                                "U\tChange XVActivity Ship goods name to Ship the goods");
  ASSERT_NE(rename, details.end()) << all;
  ASSERT_NE(rename + 1, details.end()) << all;
  EXPECT_EQ(rename[1], "U\tSet XVActivity Ship goods 'Name' property to Ship the goods");
  EXPECT_NE(std::find(marked.begin(), marked.end(), *rename), marked.end()) << listed;
  for (const std::string& row : marked)
    EXPECT_NE(std::find(details.begin(), details.end(), row), details.end()) << row;
  for (const std::string& row : details) {
    EXPECT_FALSE(NamesNoObject(row)) << row << " in " << all;
    if (row == raised) continue;
    for (const char* untouched : {"'XVVersion'", "'XVCurrentDiagram'"})
      EXPECT_EQ(row.find(untouched), std::string::npos) << row << " in " << all;
  }
  // Nothing was stored: the review was cancelled.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Packing list'"),
            "0");
}

// Quillon > Review Changes... through the frame's command, on a model that
// Save As stored into a library that keeps versions, after the edits of the
// editor on A0 (its drawing changed, so the diagram's revision goes up): the
// top level shows the deleted box, the rename and the new arrow, each with
// its marker; the marker opens its row by a click, a double click, Right
// and +, and closes it by Left and -; the rows the save keeps up itself
// (revision, current diagram, numbering, box type) hold nothing.
TEST_P(SaveFlowTest, ReviewChangesInALibraryThatKeepsVersionsShowsEachChangeAndOpensItsRows) {
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  UseProgramSemantics();
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  int a0 = -1;
  for (int i = 0; i < stored->dgrslots && a0 < 0; ++i) {
    PageEdit probe{stored, i};
    if ((stored->dgrs[i].inuse & kDiagInUse) != 0 && probe.page() != nullptr &&
        probe.Box("Bill customer") >= 0)
      a0 = i;
  }
  ASSERT_GE(a0, 0);
  PageEdit edit{stored, a0};
  sActiv& ship = stored->acts[stored->dgrs[a0].page->dabs[edit.Box("Ship goods")].actid];
  farzfree(ship.name);
  ship.name = pm::procdata::DupText("Ship the goods");
  edit.DeleteArrow("Goods");
  edit.DeleteArrow("Invoice");
  edit.DeleteBox("Bill customer");
  edit.NewArrowToTheRightBorder("Ship the goods", "Packing list");
  dirty_dgr_graphic(stored, a0);
  stored->mflags |= kModelChanged;
  _sCww window{};
  window.model = stored;
  window.dgrs = stored->dgrs;
  window.dgrid = a0;
  g_cww = &window;

  const std::string kBox = "D\tDelete XVBox Bill customer";
  const std::string kRename = "U\tChange XVActivity Ship goods name to Ship the goods";
  const std::string kArrow = "C\tCreate XVArrow Packing list ";
  ReviewRows top, clicked, closedByLeft, openedByRight, closedByMinus, openedByPlus, doubled, kept;
  std::string caption, tip;
  bool keyed = false;
  int reviews = 0;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++reviews;
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    auto* single = dynamic_cast<CSingleScriptFrame*>(frame);
    if (single == nullptr) return pm::repochanges::ReviewClick(frame, kCancelReview), void();
    CUpdateScript& list = single->View()->List();
    CUpdateScriptListBox& box = single->View()->ListBox();
    auto* view = qobject_cast<QAbstractItemView*>(box.GetWidget());
    top = ReviewRows::Of(list);
    caption = pm::repochanges::ReviewCaption(frame);
    const int apply = frame->ToolBar().CommandToIndex(NumberOf(pm::repochanges::kCmdApply));
    if (QAction* action = apply >= 0 ? frame->ToolBar().ButtonAction(apply) : nullptr)
      tip = action->toolTip().toStdString();
    pm::repochanges::ReviewGrab(frame, "/tmp/review_versions_top.png");
    const int row = top.Row(kBox);
    if (view == nullptr || row < 0)
      return pm::repochanges::ReviewClick(frame, kCancelReview), void();
    // A click on the box row's marker.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    const QPoint marker(box.MarkerLeft(row) + 4 - view->horizontalScrollBar()->value(),
                        rect.bottom() - 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, marker);
    pm::repochanges::ReviewSettle(20);
    clicked = ReviewRows::Of(list);
    pm::repochanges::ReviewGrab(frame, "/tmp/review_versions_opened.png");
    // The keys on the row, now current.
    view->setFocus();
    keyed = view->currentIndex().row() == list.RowOf(list.RowRecord(clicked.Row(kBox)));
    QTest::keyClick(view, Qt::Key_Left);
    closedByLeft = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Right);
    openedByRight = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Minus);
    closedByMinus = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Plus);
    openedByPlus = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Minus);
    // A double click on the marker opens it too, and toggles nothing.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, marker);
    pm::repochanges::ReviewSettle(20);
    doubled = ReviewRows::Of(list);
    // The deleted box kept: its row and those under it turn cancelled, the
    // other changes of the page stay.
    pm::repochanges::ReviewSelectRow(frame, doubled.Row(kBox));
    pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdToggle);
    kept = ReviewRows::Of(list);
    pm::repochanges::ReviewClick(frame, kCancelReview);
  });
  pm::repository::InstallRepositoryCommands();
  pm::shell::RepositoryFlags flags;
  flags.available = flags.connected = true;
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonReviewChanges, flags, {});
  pm::shell::SetRepositoryCommandHost(nullptr);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  g_cww = nullptr;
  ASSERT_EQ(reviews, 1) << LastLogged();

  const std::string listed = ::testing::PrintToString(top.rows);
  for (const std::string& change : {kBox, kRename, kArrow})
    EXPECT_GE(top.Row(change), 0) << change << " at the top level of " << listed;
  EXPECT_TRUE(top.Marked(kBox)) << ::testing::PrintToString(top.marked);
  EXPECT_TRUE(top.Marked(kRename)) << ::testing::PrintToString(top.marked);
  EXPECT_TRUE(top.Marked(kArrow)) << ::testing::PrintToString(top.marked);
  // The save's own bookkeeping is listed but holds nothing.
  bool revision = false;
  for (const std::string& row : top.rows) {
    revision = revision || row.find("'XVVersion'") != std::string::npos;
    for (const char* kept :
         {"'XVVersion'", "'XVCurrentDiagram'", "'XVDiagramNumber'", "'XVBoxType'"})
      if (row.find(kept) != std::string::npos) {
        EXPECT_FALSE(top.Marked(row)) << row;
      }
    EXPECT_FALSE(NamesNoObject(row)) << row;
  }
  EXPECT_TRUE(revision) << "the drawing changed, so A0's revision goes up: " << listed;

  // Opened by the click: the box's activity and its decomposition are shown
  // under it, up to the next row of the top level; the decomposition's
  // borders and boxes are under its own marker.
  const int box = clicked.Row(kBox);
  ASSERT_GE(box, 0) << ::testing::PrintToString(clicked.rows);
  std::vector<std::string> under;
  for (std::size_t i = static_cast<std::size_t>(box) + 1;
       i < clicked.rows.size() && top.Row(clicked.rows[i]) < 0; ++i)
    under.push_back(clicked.rows[i]);
  const std::string kDecomposition = "D\tDelete XVDiagram Bill customer";
  EXPECT_EQ(under, (std::vector<std::string>{"D\tDelete XVActivity Bill customer", kDecomposition}))
      << ::testing::PrintToString(clicked.rows);
  EXPECT_LT(top.Row(kDecomposition), 0)
      << "the decomposition is not a change of its own: " << listed;
  EXPECT_TRUE(clicked.Marked(kDecomposition)) << ::testing::PrintToString(clicked.marked);
  EXPECT_GT(clicked.rows.size(), top.rows.size());
  EXPECT_FALSE(clicked.Marked(kBox)) << "an opened row shows a minus";
  EXPECT_TRUE(keyed) << "the clicked row is the current one";
  EXPECT_EQ(closedByLeft.rows, top.rows);
  EXPECT_EQ(openedByRight.rows, clicked.rows);
  EXPECT_EQ(closedByMinus.rows, top.rows);
  EXPECT_EQ(openedByPlus.rows, clicked.rows);
  EXPECT_EQ(doubled.rows, clicked.rows) << "a double click on the marker opens the row";
  for (const std::string& row : doubled.rows) EXPECT_NE(row[0], 'X') << row << ": nothing toggled";
  const int keptBox = kept.Row("X\tDelete XVBox Bill customer");
  ASSERT_GE(keptBox, 0) << ::testing::PrintToString(kept.rows);
  EXPECT_EQ(kept.rows[static_cast<std::size_t>(keptBox) + 1], "X\tDelete XVActivity Bill customer");
  EXPECT_GE(kept.Row("X\tDelete XVDiagram Bill customer"), 0)
      << "keeping the box keeps its decomposition: " << ::testing::PrintToString(kept.rows);
  for (const std::string& other : {kRename, kArrow, std::string("D\tDelete XVArrowLink Goods")})
    EXPECT_GE(kept.Row(other), 0) << other << " stays in " << ::testing::PrintToString(kept.rows);
  for (const std::string& row : kept.rows)
    if (row.find("'XVVersion'") != std::string::npos) {
      EXPECT_EQ(row[0], 'U') << row;
    }
  // The window says it stores nothing, and so does its green tick.
  EXPECT_NE(caption.find("Review Changes"), std::string::npos) << caption;
  EXPECT_NE(caption.find("nothing is stored here"), std::string::npos) << caption;
  EXPECT_NE(tip.find("nothing is stored in Quillon"), std::string::npos) << tip;

  // The tick undoes in the model what the user cancelled and stores
  // nothing: the rename toggled off, the model shown afterwards has the old
  // name and the repository the version it had.
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectName = 'Order handling'");
  const std::string objects = One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject");
  g_cww = &window;
  bool toggled = false;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  // The model shown anew opens its windows; this test has no frame for them.
  ExpectBoxes(1);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    auto* single = dynamic_cast<CSingleScriptFrame*>(frame);
    const int row = single != nullptr ? ReviewRows::Of(single->View()->List()).Row(kRename) : -1;
    if (row >= 0) {
      pm::repochanges::ReviewSelectRow(frame, row);
      toggled = pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdToggle) &&
                single->View()->List().RowText(row)[0] == 'X';
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/review_versions_cancelled.png");
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
  });
  pm::repository::InstallRepositoryCommands();
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonReviewChanges, flags, {});
  pm::shell::SetRepositoryCommandHost(nullptr);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  g_cww = nullptr;
  EXPECT_TRUE(toggled) << LastLogged() << ::testing::PrintToString(BoxTexts());
  bool oldName = false, newName = false;
  for (sModel* open = gp_modelhead; open != nullptr; open = open->next)
    for (int a = 0; a < open->actslots; ++a)
      if (open->acts[a].inuse && open->acts[a].name != nullptr) {
        oldName = oldName || std::string(open->acts[a].name) == "Ship goods";
        newName = newName || std::string(open->acts[a].name) == "Ship the goods";
      }
  EXPECT_TRUE(oldName) << "the cancelled rename is undone in the model";
  EXPECT_FALSE(newName);
  EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectName = 'Order handling'"), version);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), objects);
}

// A library that keeps versions: a rename, two deleted arrows and a
// deleted box saved. The version kept of the model before them reads, as
// the program opens a stored model, every object the model then held
// (the deleted ones among them, under their names), the model now reads
// them no more; the save added a few rows, not a model.
TEST_P(SaveFlowTest, AVersionKeptBeforeADeletionReadsTheDeletedObjects) {
  UseProgramSemantics();
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  const DWORD id = StoredId("Order handling");
  struct Read {
    int objects = 0;
    std::multiset<std::string> names;
  };
  auto read = [&](DWORD unitId) {
    Read r;
    xvflow::ForEachStoredObject(unitId, [&](CQNObject* o) {
      ++r.objects;
      if (o->GetName() != nullptr && *o->GetName() != '\0') r.names.insert(o->GetName());
    });
    return r;
  };
  const Read before = read(id);
  ASSERT_EQ(before.names.count("Bill customer"), 1u);
  const auto rows = [&] {
    return std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject")) +
           std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty"));
  };
  const long modelRows = rows();
  // The stored rows of each current object of the unit: its name and every
  // value row.
  const std::string unitRows =
      "SELECT o.ObjectId, o.ObjectName, p.PropertyId, p.SequenceNumber, p.ValueSequenceCount, "
      "CAST(p.IntValue AS VARCHAR(20)), p.StringValue, CAST(p.ValueObjectId AS VARCHAR(20)) "
      "FROM qnObject o LEFT JOIN qnObjectProperty p ON p.ObjectId = o.ObjectId "
      "WHERE o.ContainerId = " +
      std::to_string(id) + " AND COALESCE(o.MasterId, 0) <> " + std::to_string(id) +
      " AND o.EndVersion IS NULL ORDER BY 1, 3, 4, 5";
  auto byObject = [&](const std::string& sql) {
    std::map<std::string, std::vector<std::string>> objects;
    for (const std::string& row : Rows(sql)) {
      const std::size_t bar = row.find('|');
      objects[row.substr(0, bar)].push_back(row.substr(bar + 1));
    }
    return objects;
  };
  const auto rowsBefore = byObject(unitRows);
  // The rows of the unit's current objects and their values.
  auto unitCount = [&] {
    const std::string current =
        "SELECT ObjectId FROM qnObject WHERE ContainerId = " + std::to_string(id) +
        " AND COALESCE(MasterId, 0) <> " + std::to_string(id) + " AND EndVersion IS NULL";
    return std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId IN (" +
                         current + ")")) +
           std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId "
                         "IN (" +
                         current + ")"));
  };
  const long unitBefore = unitCount();
  int a0 = -1;
  for (int i = 0; i < stored->dgrslots && a0 < 0; ++i) {
    PageEdit probe{stored, i};
    if ((stored->dgrs[i].inuse & kDiagInUse) != 0 && probe.page() != nullptr &&
        probe.Box("Bill customer") >= 0)
      a0 = i;
  }
  ASSERT_GE(a0, 0);
  PageEdit edit{stored, a0};
  sActiv& ship = stored->acts[stored->dgrs[a0].page->dabs[edit.Box("Ship goods")].actid];
  farzfree(ship.name);
  ship.name = pm::procdata::DupText("Ship the goods");
  edit.DeleteArrow("Goods");
  edit.DeleteArrow("Invoice");
  edit.DeleteBox("Bill customer");
  stored->mflags |= kModelChanged;
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, stored, &saved, 0, 0), 0) << LastLogged();
  const long added = rows() - modelRows;
  EXPECT_GT(added, 0);
  // The version holds what the save changed: a copy of each object whose
  // stored rows the save changed or deleted (the page whose revision it
  // raised among them), each whole, with its rows as they stood, and of no
  // other object; beside them, its own row and values.
  const std::string versionId =
      One("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Version 1' AND MasterId = " +
          std::to_string(id));
  const auto rowsAfter = byObject(unitRows);
  std::set<std::string> changed;
  for (const auto& [object, values] : rowsBefore) {
    const auto now = rowsAfter.find(object);
    if (now == rowsAfter.end() || now->second != values) changed.insert(object);
  }
  std::set<std::string> kept;
  long copyRows = 0;
  for (const std::string& row : Rows(
           "SELECT CAST(COALESCE(o.MasterId, o.ObjectId) AS VARCHAR(20)), o.ObjectId FROM qnObject "
           "o WHERE o.ContainerId = " +
           versionId + " AND o.ObjectId <> " + versionId)) {
    const std::string master = row.substr(0, row.find('|'));
    const std::string copy = row.substr(row.find('|') + 1);
    kept.insert(master);
    const auto copied = byObject(
        "SELECT CAST(COALESCE(o.MasterId, o.ObjectId) AS VARCHAR(20)), o.ObjectName, p.PropertyId, "
        "p.SequenceNumber, p.ValueSequenceCount, CAST(p.IntValue AS VARCHAR(20)), p.StringValue, "
        "CAST(p.ValueObjectId AS VARCHAR(20)) FROM qnObject o LEFT JOIN qnObjectProperty p ON "
        "p.ObjectId = o.ObjectId WHERE o.ObjectId = " +
        copy + " ORDER BY 1, 3, 4, 5");
    ASSERT_EQ(copied.count(master), 1u) << copy;
    ASSERT_EQ(rowsBefore.count(master), 1u) << "the copy " << copy << " of " << master;
    EXPECT_EQ(copied.at(master), rowsBefore.at(master)) << "the copy of " << master;
    copyRows += 1 + std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE "
                                  "ObjectId = " +
                                  copy));
  }
  EXPECT_EQ(kept, changed) << "the objects the version keeps are those the save changed";
  const long ownRows =
      1 + std::stol(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = " +
                        versionId));
  EXPECT_EQ(added, ownRows + copyRows + (unitCount() - unitBefore))
      << "the save added its version's rows and nothing else";
  EXPECT_LT(static_cast<std::size_t>(kept.size()) * 4, rowsBefore.size())
      << "a few objects of the model, not the model";

  const Read now = read(id);
  EXPECT_EQ(now.names.count("Bill customer"), 0u);
  EXPECT_EQ(now.names.count("Ship the goods"), 1u);
  EXPECT_LT(now.objects, before.objects);
  const Read version = read(static_cast<DWORD>(std::stoul(
      One("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Version 1' AND MasterId = " +
          std::to_string(id)))));
  EXPECT_EQ(version.objects, before.objects);
  EXPECT_EQ(version.names, before.names);
}

// A repository of the earlier generation kept each version whole: a copy of
// every row of the unit under the version's row. Such a version (made here
// by the statements that generation ran) still reads alone, beside a
// version kept since, which holds what its save changed: both read every
// object the model held, once.
TEST_P(SaveFlowTest, AVersionKeptWholeByAnEarlierGenerationReadsBesideANewOne) {
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  sModel* first = SavedSample();
  ASSERT_NE(first, nullptr);
  const DWORD id = StoredId("Order handling");
  pm::repository::release_repository_objects(first, 0);
  gp_modelhead = free_model(first);
  static const char kWholeCopy[] = R"(DELETE FROM qnVersionMap WHERE SessionId = :session;
INSERT INTO qnVersionMap (SessionId, OldId, NewId)
 SELECT :session, o.ObjectId, CAST(b.Base + ROW_NUMBER() OVER (ORDER BY o.ObjectId) - 1 AS INTEGER)
 FROM qnObject o,
  (SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END AS Base
   FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
   LEFT JOIN qnNextId n ON n.Kind = 'object') b
 WHERE (o.ObjectId = :object OR (o.ContainerId = :object AND COALESCE(o.MasterId, 0) <> :object))
  AND o.EndVersion IS NULL;
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, EndVersion, MasterId)
 SELECT m.NewId, o.ClassId,
  CASE WHEN o.ObjectId = :object THEN 'Version ' || CAST(o.Version AS VARCHAR(12)) ELSE o.ObjectName END,
  CASE WHEN o.ObjectId = :object THEN o.ObjectId
   ELSE COALESCE((SELECT c.NewId FROM qnVersionMap c WHERE c.SessionId = m.SessionId
    AND c.OldId = o.ContainerId), o.ContainerId) END,
  CASE WHEN o.ObjectId = :object THEN o.ObjectId
   ELSE COALESCE((SELECT c.NewId FROM qnVersionMap c WHERE c.SessionId = m.SessionId
    AND c.OldId = o.ContextId), o.ContextId) END,
  o.OriginId, o.Version, o.CreatedBy, o.StartVersion, NULL, COALESCE(o.MasterId, o.ObjectId)
 FROM qnObject o JOIN qnVersionMap m ON m.OldId = o.ObjectId WHERE m.SessionId = :session;
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT m.NewId, p.PropertyId, p.SequenceNumber, p.ValueSequenceCount,
  COALESCE((SELECT r.NewId FROM qnVersionMap r WHERE r.SessionId = m.SessionId
   AND r.OldId = p.ValueObjectId), p.ValueObjectId), p.StringValue, p.IntValue
 FROM qnObjectProperty p JOIN qnVersionMap m ON m.OldId = p.ObjectId WHERE m.SessionId = :session;
INSERT INTO qnLibrary (ObjectId, ObjectName, ObjectCount, SpecialObjectCount, PropertyCount,
  CreatedBy, CreatedDate, ModifiedBy, ModifiedDate, IsArchive)
 SELECT m.NewId, v.ObjectName, l.ObjectCount, l.SpecialObjectCount, l.PropertyCount,
  l.CreatedBy, l.CreatedDate, l.ModifiedBy, l.ModifiedDate,
  CASE WHEN l.ObjectId = :object THEN 1 ELSE l.IsArchive END
 FROM qnLibrary l JOIN qnVersionMap m ON m.OldId = l.ObjectId JOIN qnObject v ON v.ObjectId = m.NewId
 WHERE m.SessionId = :session;
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = 'object' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
DELETE FROM qnVersionMap WHERE SessionId = :session;
UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = :object)";
  std::string script = kWholeCopy;
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{":session", "4242"}, {":object", std::to_string(id)}})
    for (std::size_t at = script.find(name); at != std::string::npos; at = script.find(name, at))
      script.replace(at, name.size(), value);
  for (std::size_t from = 0; from < script.size();) {
    const std::size_t end = std::min(script.find(';', from), script.size());
    Run(script.substr(from, end - from));
    from = end + 1;
  }
  proc_->Commit();
  ASSERT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), "2");

  // Opened again and saved: version 2 is kept as this generation keeps it.
  ExpectBoxes(1);
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
  sModel* m = gp_modelhead;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(MoveABox(m), nullptr);
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();

  struct Read {
    int objects = 0;
    std::multiset<std::string> names;
  };
  auto read = [&](DWORD unitId) {
    Read r;
    xvflow::ForEachStoredObject(unitId, [&](CQNObject* o) {
      ++r.objects;
      if (o->GetName() != nullptr && *o->GetName() != '\0') r.names.insert(o->GetName());
    });
    return r;
  };
  auto versionId = [&](int v) {
    return static_cast<DWORD>(
        std::stoul(One("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Version " +
                       std::to_string(v) + "' AND MasterId = " + std::to_string(id))));
  };
  const Read now = read(id);
  ASSERT_GT(now.objects, 20);
  const std::string whole =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE EndVersion IS NULL AND ContainerId = ";
  EXPECT_EQ(std::stoi(One(whole + std::to_string(versionId(1)))), now.objects)
      << "version 1 holds a whole copy";
  EXPECT_EQ(One(whole + std::to_string(versionId(2))), "0")
      << "version 2 holds copies of what changed";
  for (int v : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(v));
    const Read old = read(versionId(v));
    EXPECT_EQ(old.objects, now.objects);
    EXPECT_EQ(old.names, now.names);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveFlowTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow

namespace xvflow {
namespace {

// The names the repository holds for the model's diagrams.
std::vector<std::string> StoredDiagramNames() {
  std::vector<std::string> names = repocore_test::QueryRows(
      "SELECT o.ObjectName FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId WHERE "
      "c.ClassName = 'XVDiagram' AND o.EndVersion IS NULL");
  std::sort(names.begin(), names.end());
  return names;
}

// A box renamed by the program's rename routine, whose IDEF3 page and
// context page are titled by its activity: the review says each page's old
// and new name (no rename to nothing), and the save stores the new names
// as another program reads them from the repository.
TEST_P(SaveFlowTest, RenamingTheActivityOfATitledPageStoresAndReviewsThePagesNewName) {
  UseProgramSemantics();
  sModel* stored = SavedSample();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(StoredDiagramNames(),
            (std::vector<std::string>{"", "", "Handle orders", "Take order"}));
  struct Rename {
    const char* from;
    const char* to;
  } renames[] = {{"Take order", "Take the order"}, {"Handle orders", "Handle all orders"}};
  gp_cm = stored;
  for (const Rename& r : renames) {
    int activity = -1;
    for (int i = 0; i < stored->actslots; ++i)
      if (stored->acts[i].inuse && stored->acts[i].name != nullptr &&
          std::string(stored->acts[i].name) == r.from)
        activity = i;
    ASSERT_GE(activity, 0) << r.from;
    pm::shell::set_activity_name(activity, pm::procdata::DupText(r.to));
  }
  app_.m_bReviewChanges = 1;
  std::vector<std::string> details;
  const std::vector<std::string> rows = ReviewedRows(stored, &details);
  const std::string listed = ::testing::PrintToString(details);
  for (const Rename& r : renames)
    EXPECT_NE(std::find(details.begin(), details.end(),
                        std::string("U\tChange XVDiagram ") + r.from + " name to " + r.to),
              details.end())
        << listed;
  for (const std::string& row : details) {
    const std::size_t to = row.rfind(" name to");
    EXPECT_FALSE(to != std::string::npos && row.find_first_not_of(' ', to + 8) == std::string::npos)
        << "a rename to nothing: " << row;
  }
  app_.m_bReviewChanges = 0;
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, stored, &saved, 0, 0), 0) << LastLogged();
  EXPECT_EQ(StoredDiagramNames(),
            (std::vector<std::string>{"", "", "Handle all orders", "Take the order"}));
}

}  // namespace
}  // namespace xvflow
