// Stale saves of two processes of the program on one stored model, on real
// repositories, in a library that keeps versions and in one that does not:
// what the later save stores is the user's change whole or nothing of it,
// never one object twice, never a box without the decomposition it had. On
// PostgreSQL the processes save as plain logins of the cluster.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/tests/page_edit.h"
#include "modelstudio/repository/xv_merge_check.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "repository/repomodels/plugin_repository.h"
#include "samples/sample_model.h"

namespace pm::test {
extern const char* const kTestDataDir;
}

namespace xvflow {
namespace {

using pm::repository::save_model_to_repository;
using pm::repository::save_model_to_repository_as;

// The page of the model that shows the box of that activity (-1: none).
int PageWith(sModel* m, const std::string& activity) {
  for (int i = 0; i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].page == nullptr) continue;
    if (PageEdit{m, i}.Box(activity) >= 0) return i;
  }
  return -1;
}

// Whether the activity has a decomposition diagram in the model.
bool Decomposed(const sModel* m, int a) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.actid == a && d.page != nullptr)
      return true;
  }
  return false;
}

// What a reader of the stored model sees, one line a fact: each diagram by
// its title, and each box of every page by its activity, its left edge and
// whether the activity has its decomposition.
std::vector<std::string> Seen(const sModel* m) {
  std::vector<std::string> lines;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    lines.push_back(std::string("diagram ") + (d.title != nullptr ? d.title : ""));
    if (d.page == nullptr) continue;
    for (int b = 0; b < d.page->ndabs; ++b) {
      const int a = d.page->dabs[b].actid;
      if (a < 0 || a >= m->actslots || m->acts[a].kind != 0) continue;
      const char* name = m->acts[a].inuse && m->acts[a].name != nullptr ? m->acts[a].name : "?";
      lines.push_back(std::string("box ") + name + " at " +
                      std::to_string(d.page->dabs[b].rect[0]) +
                      (Decomposed(m, a) ? " decomposed" : " plain"));
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines, one a line, whole.
std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The edits of the sample's A0 as the editor leaves them: the drawing is
// marked changed, so the page's revision goes up with the save.
void Touched(sModel* m, int page) {
  dirty_dgr_graphic(m, page);
  m->dgrs[page].inuse |= kDiagDrawingChanged | kDiagChanged;
  m->mflags |= kModelChanged;
}

void Rename(sModel* m, const std::string& from, const char* to) {
  for (int a = 0; a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].name != nullptr && from == m->acts[a].name) {
      farzfree(m->acts[a].name);
      m->acts[a].name = pm::procdata::DupText(to);
      m->mflags |= kModelChanged;
      return;
    }
}

// A new box on an IDEF0 page for a new activity of that name, below the
// others.
void AddBox(sModel* m, int d, const std::string& name) {
  sPage* p = m->dgrs[d].page;
  int bottom = 0;
  for (int b = 0; b < p->ndabs; ++b) bottom = std::max(bottom, p->dabs[b].rect[3]);
  if (p->ndabs >= p->dabslots) {
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, static_cast<DWORD>(p->dabslots),
                                              static_cast<DWORD>(p->dabslots + 4), sizeof(sDab)));
    p->dabslots += 4;
  }
  const int a = new_activ(m);
  m->acts[a].name = pm::procdata::DupText(name.c_str());
  sDab& b = p->dabs[p->ndabs];
  b = sDab{};
  b.inuse = 1;
  b.actid = a;
  // The page's box font, as the editor gives a new box: a model opened from
  // the repository holds its fonts in the repository's order, so record 0
  // may be the turned border font.
  b.fnt = p->box_fnt;
  b.txtclr = b.bkclr = b.titleclr = 255;
  b.boxnum = p->ndabs + 1;
  const int left = 40 + 60 * (p->ndabs % 4), top = std::min(bottom + 20, 600) / 5 * 5;
  b.rect[0] = left, b.rect[1] = top, b.rect[2] = left + 120, b.rect[3] = top + 60;
  ++p->ndabs;
}

// The names of the arrows shown on the page.
std::vector<std::string> ArrowsOf(const sModel* m, const sPage* p) {
  std::set<std::string> names;
  for (int n = 0; p->nets != nullptr && n < p->netslots; ++n) {
    const sNet& net = p->nets[n];
    if (net.inuse && net.icom >= 0 && net.icom < m->icomslots && m->icoms[net.icom].name != nullptr)
      names.insert(m->icoms[net.icom].name);
  }
  return {names.begin(), names.end()};
}

// The faults of the model: the model check's, and on IDEF0 pages each
// arrow end at a box side whose activity has no box there.
std::vector<std::string> Faults(const sModel* m) {
  std::vector<std::string> faults;
  for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*m))
    faults.push_back(f.object + ": " + f.text);
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.page == nullptr || d.meth != kMethIdef0 || d.kind == kDiagNodeTree)
      continue;
    const sPage& p = *d.page;
    auto boxed = [&](int actid) {
      for (int b = 0; b < p.ndabs; ++b)
        if (p.dabs[b].inuse && p.dabs[b].actid == actid) return true;
      return false;
    };
    const std::string title = d.title != nullptr ? d.title : "";
    for (int k = 0; k < p.nhsegs; ++k)
      for (int actid : {p.hsegs[k].src_actid, p.hsegs[k].snk_actid})
        if (actid >= 0 && !boxed(actid))
          faults.push_back("an arrow on " + title + " ends at no box");
    for (int k = 0; k < p.nvsegs; ++k)
      for (int actid : {p.vsegs[k].src_actid, p.vsegs[k].snk_actid})
        if (actid >= 0 && !boxed(actid))
          faults.push_back("an arrow on " + title + " ends at no box");
  }
  return faults;
}

// A few random edits of the A0 page as a user makes them (rename, move,
// delete with the decomposition, new box, new arrow), each named by `tag`;
// *expect gets what the stored model must then hold ("name <activity>") or
// no longer hold ("gone <activity>"); *count how many edits were made.
void RandomEdits(sModel* m, std::mt19937& random, const std::string& tag,
                 std::vector<std::string>* expect, int* count = nullptr) {
  if (count != nullptr) *count = 0;
  const int d = TopPage(m);
  ASSERT_GE(d, 0);
  PageEdit edit{m, d};
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int k = 0; k < edits; ++k) {
    sPage* p = edit.page();
    if (p->ndabs == 0) break;
    const int b = static_cast<int>(random() % static_cast<unsigned>(p->ndabs));
    const int a = p->dabs[b].actid;
    const std::string name = a >= 0 && m->acts[a].name != nullptr ? m->acts[a].name : "";
    const std::string made = tag + " " + std::to_string(k);
    // What an earlier edit of the round expected of this activity no longer
    // holds once it is renamed or deleted.
    const auto forget = [&] {
      expect->erase(std::remove(expect->begin(), expect->end(), "name " + name), expect->end());
    };
    const unsigned op = random() % 7;
    switch (op) {
      case 0:
        if (name.empty()) break;
        forget();
        Rename(m, name, made.c_str());
        expect->push_back("name " + made);
        if (count != nullptr) ++*count;
        break;
      case 1: {
        const int by = p->dabs[b].rect[0] > 200 ? -40 : 40;
        p->dabs[b].rect[0] += by;
        p->dabs[b].rect[2] += by;
        if (count != nullptr) ++*count;
        break;
      }
      case 2:
        if (p->ndabs <= 2 || name.empty()) break;
        forget();
        edit.DeleteBox(name);
        expect->push_back("gone " + name);
        if (count != nullptr) ++*count;
        break;
      case 3:
        if (p->ndabs >= 6) break;
        AddBox(m, d, made);
        expect->push_back("name " + made);
        if (count != nullptr) ++*count;
        break;
      case 4:
        if (name.empty()) break;
        edit.NewArrowToTheRightBorder(name, ("to " + made).c_str());
        if (count != nullptr) ++*count;
        break;
      case 5: {
        // An arrow of the page deleted with its label.
        const std::vector<std::string> arrows = ArrowsOf(m, p);
        if (arrows.empty()) break;
        edit.DeleteArrow(arrows[random() % arrows.size()]);
        if (count != nullptr) ++*count;
        break;
      }
      default: {
        // A label moved along its arrow's text box, as a drag of the label
        // leaves it.
        std::vector<int> labels;
        for (int n = 0; p->nets != nullptr && n < p->netslots; ++n)
          if (p->nets[n].inuse && p->nets[n].labflags != 0 && p->nets[n].icom >= 0)
            labels.push_back(n);
        if (labels.empty()) break;
        sNet& net = p->nets[labels[random() % labels.size()]];
        const int by = net.lab_rect[0] > 200 ? -15 : 15;
        net.lab_rect[0] += by;
        net.lab_rect[2] += by;
        net.zag_tx += by;
        if (count != nullptr) ++*count;
        break;
      }
    }
  }
  Touched(m, d);
}

class StaleSaveTest : public StoredFlowTest {
 protected:
  // These cases edit the model's tables directly: a box moved or deleted
  // that way leaves its arrows' ends where they were, which the model check
  // of a merged model refuses (the editor moves and deletes them with the
  // box). The merged-model check has its own case below and the started
  // programs' tests.
  void SetUp() override {
    StoredFlowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pm::repomodels::SetMergedModelCheck(nullptr);
    if (GetParam() != Backend::kPostgreSQL) return;
    if (InSecondProcess()) {
      // A plain user of the repository, as its connect finds it.
      CQNObject::m_bIsDBO = 0;
      ASSERT_NO_FATAL_FAILURE(ExpectPlainLogin());
      return;
    }
    ASSERT_NO_FATAL_FAILURE(UsePlainLogins());
  }
  void TearDown() override {
    if (kept_ != nullptr && CQNObject::IsValidObject(kept_)) kept_->Drop();
    kept_ = nullptr;
    StoredFlowTest::TearDown();
    if (edits_ != nullptr) edits_->Close();
    edits_.reset();
    DropPlainLogins();
  }
  // PostgreSQL: the saves run as plain logins of the cluster (no superuser,
  // none a member of one), each a user of the repository with its
  // "Modeler" profile: B in this process, A in the processes it starts. The
  // repository belongs to a login of its own that may create roles; the
  // cases' direct table edits run on it. The cluster's administrator only
  // makes and drops the logins and hands the repository to its owner.
  void UsePlainLogins();
  void DropPlainLogins();
  // The connection's login does not count as a superuser: it writes the models' tables as
  // a writer of the repository, and not the users' rights.
  void ExpectPlainLogin() {
    const std::string role =
        "FROM pg_roles r WHERE r.rolname = current_user AND NOT r.rolsuper AND NOT EXISTS "
        "(SELECT 1 FROM pg_roles s WHERE s.rolsuper AND pg_has_role(r.oid, s.oid, 'MEMBER'))";
    ASSERT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) " + role), "1") << "a plain login";
    EXPECT_EQ(One("SELECT CASE WHEN has_table_privilege('qnobject', 'INSERT') THEN 'writes' ELSE "
                  "'reads' END"),
              "writes");
    EXPECT_EQ(One("SELECT CASE WHEN has_table_privilege('qnuser', 'UPDATE') THEN 'writes' ELSE "
                  "'reads' END"),
              "reads");
  }
  // A statement on the repository's tables, as its owner (on SQLite, the
  // one connection).
  void Run(const std::string& sql) {
    CQNServerProc* on = edits_ != nullptr ? edits_.get() : proc_.get();
    EXPECT_EQ(on->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql << LastLogged();
    on->FlushResults();
    if (on->isTransaction() == 0) on->Commit();
  }
  // The library the cases store into: Sales, or a library "Kept" that keeps
  // versions (on PostgreSQL made by the repository's owner).
  void UseLibrary(bool keepVersions) {
    if (!keepVersions) {
      g_choice.library = "Sales";
      g_choice.libraryId = sales_->GetId();
      return;
    }
    if (keptId_ != 0) {
      kept_ = new CQNLibrary("Kept", repo_, keptId_);
    } else {
      kept_ = new CQNLibrary("Kept", repo_, 0);
      ASSERT_EQ(kept_->ServerCreate(), 0) << LastLogged();
      ASSERT_NO_FATAL_FAILURE(KeepVersions(kept_->GetId()));
    }
    g_choice.library = "Kept";
    g_choice.libraryId = kept_->GetId();
  }
  void KeepVersions(DWORD library) {
    LONG id = static_cast<LONG>(library);
    char keep = 1;
    ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                    static_cast<void*>(&id), 4, 1, static_cast<void*>(&keep), 1),
              0)
        << LastLogged();
  }
  // The rich sample saved as `name` into the chosen library: the model the
  // program then holds.
  sModel* SavedRichSample(const std::string& name) {
    const std::string path = (pm::test::TempDir() / "repository-stale-rich.xv1").string();
    if (!pm::samples::WriteRichSampleModel(path)) return nullptr;
    std::string file = path;
    sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
    if (m == nullptr) return nullptr;
    GiveIds(m, 0x5A);
    m->next = gp_modelhead;
    gp_modelhead = m;
    g_choice.model = name;
    sModel* saved = nullptr;
    const int rc = save_model_to_repository_as(m, &saved, 0, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    return rc == 0 ? saved : nullptr;
  }
  // The stored model's current unit object.
  DWORD UnitId(const std::string& name) {
    const std::string id =
        One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + name +
            "' AND EndVersion IS NULL AND ContainerId = " + std::to_string(g_choice.libraryId));
    return id == "none" ? 0 : static_cast<DWORD>(std::stoul(id));
  }
  // Objects of the unit's current version (its kept versions' rows aside)
  // that have more than one current row: "<class> <name> xN" each.
  std::vector<std::string> Doubles(DWORD unit) {
    return Rows(
        "SELECT c.ClassName || ' ' || COALESCE(MIN(o.ObjectName), '') || ' x' || "
        "CAST(COUNT(*) AS VARCHAR(10)) FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId "
        "WHERE o.ContainerId = " +
        std::to_string(unit) + " AND COALESCE(o.MasterId, 0) <> " + std::to_string(unit) +
        " AND o.EndVersion IS NULL AND o.OriginId IS NOT NULL GROUP BY c.ClassName, o.OriginId "
        "HAVING COUNT(*) > 1 ORDER BY 1");
  }
  // The SQL blocks of the administration notes on mending a damaged stored
  // model, as written there.
  static std::vector<std::string> MendingNotesSql() {
    // The test data folder is modelstudio/repository/tests/data.
    std::ifstream in((std::filesystem::path(pm::test::kTestDataDir) / ".." / ".." / ".." / ".." /
                      "docs" / "repository_mending.md")
                         .lexically_normal());
    std::vector<std::string> blocks;
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
      if (!inside && line == "```sql") {
        inside = true;
        block.clear();
      } else if (inside && line == "```") {
        inside = false;
        blocks.push_back(block);
      } else if (inside) {
        block += line + "\n";
      }
    }
    return blocks;
  }
  // Another process of the program runs the disabled test of that name on
  // the model `name` of the chosen library; `then` holds what it is told.
  void InAnotherProcess(const std::string& test, const std::string& name,
                        const std::string& what = "") {
    {
      std::ofstream out(SecondProcessFolder() / "model");
      out << g_choice.library << "\n" << name << "\n" << what << "\n";
    }
    std::string output;
    ASSERT_EQ(RunSecondProcess(test, &output), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
  // The unit's fonts, their values and every font reference of its current
  // objects, each object by the first row of its origin (which every
  // version keeps): "font <id>" for each font, "value <id> <property>
  // <sequence> <count> <number> <text>" for each of its values, and
  // "<class> <id> <property> <font id>" for each reference. No edit of the
  // random rounds touches a font.
  std::set<std::string> FontFacts(DWORD unit) {
    const std::string first =
        "CAST((SELECT MIN(x.ObjectId) FROM qnObject x WHERE x.OriginId = o.OriginId) AS "
        "VARCHAR(12))";
    const std::string current = " o.EndVersion IS NULL AND o.ContainerId = " + std::to_string(unit);
    const std::string values =
        " FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId JOIN qnObjectProperty p ON "
        "p.ObjectId = o.ObjectId JOIN qnProperty q ON q.PropertyId = p.PropertyId WHERE";
    std::set<std::string> facts;
    for (const std::string& row :
         Rows("SELECT 'font ' || " + first +
              " FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId WHERE c.ClassName = "
              "'XVFont' AND" +
              current))
      facts.insert(row);
    for (const std::string& row :
         Rows("SELECT 'value ' || " + first +
              " || ' ' || q.PropertyName || ' ' || CAST(p.SequenceNumber AS VARCHAR(6)) || ' ' || "
              "CAST(p.ValueSequenceCount AS VARCHAR(6)) || ' ' || COALESCE(CAST(p.IntValue AS "
              "VARCHAR(12)), '-') || ' ' || COALESCE(p.StringValue, '-')" +
              values + " c.ClassName = 'XVFont' AND" + current))
      facts.insert(row);
    for (const std::string& row :
         Rows("SELECT c.ClassName || ' ' || " + first +
              " || ' ' || q.PropertyName || ' ' || COALESCE(CAST((SELECT MIN(x.ObjectId) FROM "
              "qnObject x JOIN qnObject f ON f.OriginId = x.OriginId WHERE f.ObjectId = "
              "p.ValueObjectId) AS VARCHAR(12)), 'nothing')" +
              values +
              " p.ValueObjectId IS NOT NULL AND (q.PropertyName LIKE '%FontRef' OR "
              "q.PropertyName LIKE '%FontReference') AND" +
              current))
      facts.insert(row);
    return facts;
  }
  // What a save wrote of fonts, from the facts before and after it: a font
  // made, gone or stored with other values, or a reference of an object
  // stored before and after that now names another font (a new object's
  // references name stored fonts).
  static std::vector<std::string> FontChanges(const std::set<std::string>& was,
                                              const std::set<std::string>& now) {
    auto starts = [](const std::string& fact, const char* kind) {
      return fact.rfind(kind, 0) == 0;
    };
    auto id = [](const std::string& fact) {  // the second word
      const std::size_t from = fact.find(' ') + 1;
      return fact.substr(from, fact.find(' ', from) - from);
    };
    auto reference = [](const std::string& fact) {
      return fact.substr(0, fact.rfind(' '));  // the object and its property
    };
    std::vector<std::string> changes;
    std::set<std::string> referenced, rewritten;
    for (const std::string& fact : was)
      if (!starts(fact, "font ") && !starts(fact, "value ")) referenced.insert(reference(fact));
    for (const auto& [from, to] : {std::pair{&was, &now}, std::pair{&now, &was}})
      for (const std::string& fact : *from)
        if (starts(fact, "value ") && to->count(fact) == 0 && was.count("font " + id(fact)) != 0 &&
            now.count("font " + id(fact)) != 0)
          rewritten.insert(id(fact));
    for (const std::string& font : rewritten) changes.push_back("rewrote font " + font);
    for (const std::string& fact : now) {
      if (was.count(fact) != 0 || starts(fact, "value ")) continue;
      if (starts(fact, "font "))
        changes.push_back("made " + fact);
      else if (referenced.count(reference(fact)) != 0)
        changes.push_back("re-pointed " + fact);
      else if (now.count("font " + fact.substr(fact.rfind(' ') + 1)) == 0)
        changes.push_back("refers to no stored font: " + fact);
    }
    for (const std::string& fact : was)
      if (starts(fact, "font ") && now.count(fact) == 0) changes.push_back("gone " + fact);
    return changes;
  }
  // The rounds of the random stale save test in one kind of library.
  void RandomStaleRounds(bool keepVersions);
  // Each current page of the unit by the first row of its object (which
  // every version keeps) and its stored revision.
  std::map<std::string, long> PageRevisions(DWORD unit) {
    std::map<std::string, long> out;
    for (const std::string& row :
         Rows("SELECT CAST((SELECT MIN(x.ObjectId) FROM qnObject x WHERE x.OriginId = o.OriginId) "
              "AS VARCHAR(12)) || '|' || CAST(MAX(p.IntValue) AS VARCHAR(12)) FROM qnObject o JOIN "
              "qnClass c ON c.ClassId = o.ClassId JOIN qnObjectProperty p ON p.ObjectId = "
              "o.ObjectId JOIN qnProperty q ON q.PropertyId = p.PropertyId WHERE c.ClassName = "
              "'XVDiagram' AND q.PropertyName = 'XVVersion' AND o.EndVersion IS NULL AND "
              "o.ContainerId = " +
              std::to_string(unit) + " GROUP BY o.OriginId")) {
      const std::size_t bar = row.find('|');
      if (bar != std::string::npos) out[row.substr(0, bar)] = std::stol(row.substr(bar + 1));
    }
    return out;
  }
  static void ExpectNoRevisionWentBack(const std::map<std::string, long>& was,
                                       const std::map<std::string, long>& now) {
    for (const auto& [page, revision] : now)
      if (was.count(page) != 0) {
        EXPECT_GE(revision, was.at(page)) << "page " << page << " went back";
      }
  }
  // The model the other process is to work on, opened as the program opens
  // it; *what is the third line of its instructions.
  sModel* OpenedAsTold(std::string* what) {
    const std::vector<std::string> told = ReadLines(SecondProcessFolder() / "model");
    EXPECT_GE(told.size(), 2u);
    if (told.size() < 2) return nullptr;
    if (what != nullptr) *what = told.size() > 2 ? told[2] : "";
    UseProgramSemantics();
    ExpectBoxes(1);
    EXPECT_EQ(pm::repository::open_model_by_name(told[0], told[1]), 1) << LastLogged();
    return gp_modelhead;
  }
  // What a third process of the program sees of the stored model.
  std::vector<std::string> SeenByAnotherProcess(const std::string& name) {
    std::filesystem::remove(SecondProcessFolder() / "seen");
    InAnotherProcess("ReadsTheStoredModel", name);
    return ReadLines(SecondProcessFolder() / "seen");
  }

  // A deletes "Pick goods" with its decomposition and saves; B, on the
  // older version, deletes "Receive order" with its decomposition and moves
  // "Ship goods" on the same page (and renames A's deleted box when
  // `renameDeleted`), then saves.
  void RunCase(bool keepVersions, bool renameDeleted) {
    UseProgramSemantics();
    ASSERT_NO_FATAL_FAILURE(UseLibrary(keepVersions));
    const std::string name = "Order fulfilment";
    sModel* b = SavedRichSample(name);
    ASSERT_NE(b, nullptr);
    const DWORD unit = UnitId(name);
    ASSERT_NE(unit, 0u);
    ASSERT_NO_FATAL_FAILURE(InAnotherProcess("DeletesPickGoodsAndSaves", name));
    const std::string version =
        "SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(unit);
    const std::string afterA = One(version);
    ASSERT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));

    const int a0 = PageWith(b, "Receive order");
    ASSERT_GE(a0, 0);
    PageEdit edit{b, a0};
    if (renameDeleted) Rename(b, "Pick goods", "Pick the goods");
    edit.DeleteBox("Receive order");
    const int ship = edit.Box("Ship goods");
    ASSERT_GE(ship, 0);
    const int movedTo = edit.page()->dabs[ship].rect[0] + 40;
    edit.page()->dabs[ship].rect[0] += 40;
    edit.page()->dabs[ship].rect[2] += 40;
    Touched(b, a0);
    g_reviews = 0;
    // With the review setting off only a conflict brings the window.
    app_.m_bReviewChanges = 0;
    sModel* saved = nullptr;
    const int rc = save_model_to_repository(nullptr, b, &saved, 0, 0);
    app_.m_bReviewChanges = 1;
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));

    const std::vector<std::string> seen = SeenByAnotherProcess(name);
    const std::string listed = ::testing::PrintToString(seen);
    std::map<std::string, int> diagrams;
    for (const std::string& line : seen)
      if (line.rfind("diagram ", 0) == 0) ++diagrams[line];
    for (const auto& [diagram, count] : diagrams)
      EXPECT_EQ(count, 1) << diagram << " in " << listed;
    // A box whose activity had a decomposition still has it.
    for (const std::string& line : seen)
      for (const char* decomposed :
           {"box Receive order ", "box Pick goods ", "box Pick the goods "})
        if (line.rfind(decomposed, 0) == 0) {
          EXPECT_NE(line.find(" decomposed"), std::string::npos) << line << " in " << listed;
        }
    const bool receiveKept = std::any_of(seen.begin(), seen.end(), [](const std::string& line) {
      return line.rfind("box Receive order ", 0) == 0;
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "diagram Receive order"), receiveKept ? 1 : 0)
        << listed;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "diagram Pick goods"), 0)
        << "A's deletion stays: " << listed;
    const std::string shipMoved = "box Ship goods at " + std::to_string(movedTo) + " plain";
    // Without the rename nothing of B's conflicts with A's: B's save is
    // stored whole, and B's stale copy of what A deleted does not count as a change of
    // B's, so no conflict window comes for it.
    if (!renameDeleted) {
      EXPECT_FALSE(receiveKept) << listed;
      EXPECT_EQ(g_reviews, 0) << "no conflict window";
    }
    if (!receiveKept) {
      // B's save is stored whole: its deletion with the decomposition, and
      // the move.
      EXPECT_EQ(rc, 0) << LastLogged();
      EXPECT_NE(std::find(seen.begin(), seen.end(), shipMoved), seen.end())
          << "the move is stored: " << listed;
      EXPECT_NE(One(version), afterA);
    } else {
      // B's deletion is not stored, and B was shown why; the move, a change
      // of its own, is stored whole (the box at its new place) or not at
      // all (at its old one).
      EXPECT_GT(g_reviews + static_cast<int>(box->Calls().size()), 0) << "the conflict is shown";
      const std::string shipStays = "box Ship goods at " + std::to_string(movedTo - 40) + " plain";
      EXPECT_TRUE(std::find(seen.begin(), seen.end(), shipMoved) != seen.end() ||
                  std::find(seen.begin(), seen.end(), shipStays) != seen.end())
          << "nothing half: " << listed;
    }
    // The user goes on with the model the save handed back and saves again,
    // now on the stored version: the second save is stored, nothing twice.
    sModel* again = saved != nullptr ? saved : b;
    const int page = PageWith(again, "Ship goods");
    ASSERT_GE(page, 0);
    PageEdit next{again, page};
    const int moved = next.Box("Ship goods");
    ASSERT_GE(moved, 0);
    next.page()->dabs[moved].rect[0] += 20;
    next.page()->dabs[moved].rect[2] += 20;
    const std::string movedAgain =
        "box Ship goods at " + std::to_string(next.page()->dabs[moved].rect[0]) + " plain";
    Touched(again, page);
    sModel* savedAgain = nullptr;
    EXPECT_EQ(save_model_to_repository(nullptr, again, &savedAgain, 0, 0), 0) << LastLogged();
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
    const std::vector<std::string> seenAgain = SeenByAnotherProcess(name);
    EXPECT_NE(std::find(seenAgain.begin(), seenAgain.end(), movedAgain), seenAgain.end())
        << "the second save is stored: " << ::testing::PrintToString(seenAgain);
    EXPECT_EQ(std::count(seenAgain.begin(), seenAgain.end(), "diagram Pick goods"), 0)
        << ::testing::PrintToString(seenAgain);
  }
  CQNLibrary* kept_ = nullptr;
  DWORD keptId_ = 0;
  // The cluster's administrator; the owner's login, A's and B's.
  pm::dbtest::FreshDatabase admin_;
  std::string owner_, a_, b_;
  // The owner's connection for the direct table edits.
  std::unique_ptr<CQNServerProc> edits_;
};

constexpr char kPlainPassword[] = "stale-pw";

void StaleSaveTest::UsePlainLogins() {
  admin_ = db_;
  const std::string tag = std::to_string(std::random_device{}() % 1000000);
  owner_ = "pmstaleowner" + tag, a_ = "pmstalea" + tag, b_ = "pmstaleb" + tag;
  auto asAdmin = [&](const std::string& sql) {
    return bridge_backend_test::RunSql(proc_.get(), sql);
  };
  for (const std::string* login : {&owner_, &a_, &b_})
    ASSERT_TRUE(asAdmin("CREATE ROLE " + *login + " LOGIN PASSWORD '" + kPlainPassword + "'" +
                        (login == &owner_ ? " CREATEROLE" : "")))
        << LastLogged();
  // The database, the repository's schema, tables and functions, and the
  // master's tables go to the owner; its user record (the first user's, the
  // administrator's) becomes the owner's.
  const std::string schema = One("SELECT CAST(current_schema() AS VARCHAR(63))");
  ASSERT_NE(schema, "none");
  const std::string database = One("SELECT CAST(current_database() AS VARCHAR(63))");
  ASSERT_NE(database, "none");
  std::vector<std::string> handOver = {"ALTER DATABASE " + database + " OWNER TO " + owner_,
                                       "ALTER SCHEMA " + schema + " OWNER TO " + owner_};
  for (const std::string& sql :
       Rows("SELECT CAST(format('ALTER TABLE %I.%I OWNER TO %I', n.nspname, c.relname, '" + owner_ +
            "') AS VARCHAR(400)) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname IN ('" +
            schema +
            "', 'public') AND c.relowner = (SELECT oid FROM pg_roles WHERE rolname = "
            "current_user) AND (c.relkind IN ('r', 'v', 'm', 'p') OR (c.relkind = 'S' AND NOT "
            "EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = c.oid AND d.deptype IN ('a', "
            "'i'))))"))
    handOver.push_back(sql);
  for (const std::string& sql :
       Rows("SELECT CAST(format('ALTER ROUTINE %s OWNER TO %I', p.oid::regprocedure, '" + owner_ +
            "') AS VARCHAR(600)) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname = '" +
            schema + "'"))
    handOver.push_back(sql);
  ASSERT_GT(handOver.size(), 10u) << ::testing::PrintToString(handOver);
  for (const std::string& sql : handOver) ASSERT_TRUE(asAdmin(sql)) << sql << LastLogged();
  ASSERT_TRUE(asAdmin("UPDATE qnUser SET ServerName = '" + owner_ +
                      "' WHERE ServerName IS NULL OR lower(ServerName) = lower('" + db_.user +
                      "')"))
      << LastLogged();
  const DWORD sales = sales_->GetId();
  sales_->Drop();
  sales_ = nullptr;
  bridge_backend_test::CloseBridgeRepository(proc_, repo_, [&] { app_.UseRepository(0); });

  // The owner: its repository's grants again (now its own), the two users
  // with the "Modeler" profile, and the library that keeps versions.
  pm::dbtest::FreshDatabase owner = db_;
  owner.user = owner_;
  owner.password = kPlainPassword;
  {
    CQNLibrary* lib = nullptr;
    ASSERT_EQ(
        bridge_backend_test::OpenBridgeRepository(GetParam(), owner, proc_, repo_, lib, libId_), "")
        << LastLogged();
    lib->Drop();
    std::string named, master = "public";
    char grantee[129] = {};
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonGrants"), 0) << LastLogged();
    ASSERT_EQ(CQNObject::ServerCall(
                  "qn_Repository_Grant", nullptr, 3, 0x2, static_cast<void*>(named.data()), 0, 0x2,
                  static_cast<void*>(master.data()), static_cast<int>(master.size()),
                  static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee), 128),
              0)
        << LastLogged();
    const std::string modeler =
        One("SELECT ProfileId FROM qnPermissionProfile WHERE ProfileName = 'Modeler'");
    ASSERT_NE(modeler, "none");
    for (const std::string& login : {a_, b_}) {
      LONG zero = 0, id = 0;
      std::string name = login;
      ASSERT_EQ(
          CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                                static_cast<void*>(&zero), 4, 0x2, static_cast<void*>(name.data()),
                                static_cast<int>(name.size()), static_cast<int>(0xFFFF8001u),
                                static_cast<void*>(&id), 4),
          0)
          << login << LastLogged();
      LONG profile = std::stol(modeler);
      ASSERT_EQ(CQNObject::ServerCall("qn_User_AssignProfile", nullptr, 3, 1,
                                      static_cast<void*>(&id), 4, 1, static_cast<void*>(&zero), 4,
                                      1, static_cast<void*>(&profile), 4),
                0)
          << login << LastLogged();
    }
    auto* kept = new CQNLibrary("Kept", repo_, 0);
    ASSERT_EQ(kept->ServerCreate(), 0) << LastLogged();
    keptId_ = kept->GetId();
    kept->Drop();
    ASSERT_NO_FATAL_FAILURE(KeepVersions(keptId_));
    proc_->Commit();
    bridge_backend_test::CloseBridgeRepository(proc_, repo_);
  }
  edits_ = repocore_test::ConnectBackend(GetParam(), owner);
  ASSERT_NE(edits_, nullptr);
  ASSERT_EQ(edits_->OpenDatabase("Rep"), 0);

  // B here, A in the processes this one starts.
  pm::dbtest::FreshDatabase b = db_;
  b.user = b_;
  b.password = kPlainPassword;
  CQNLibrary* lib = nullptr;
  ASSERT_EQ(bridge_backend_test::OpenBridgeRepository(GetParam(), b, proc_, repo_, lib, libId_), "")
      << LastLogged();
  lib->Drop();
  CQNObject::m_bIsDBO = 0;
  sales_ = new CQNLibrary("Sales", repo_, sales);
  app_.UseRepository(repo_->GetHandle());
  db_.user = a_;
  db_.password = kPlainPassword;
  ASSERT_EQ(One("SELECT CAST(current_user AS VARCHAR(63))"), b_);
  ASSERT_NO_FATAL_FAILURE(ExpectPlainLogin());
}

void StaleSaveTest::DropPlainLogins() {
  if (owner_.empty()) return;
  std::unique_ptr<CQNServerProc> admin = repocore_test::ConnectBackend(GetParam(), admin_);
  if (admin == nullptr) return;
  for (const std::string& login : {a_, b_, owner_}) {
    bridge_backend_test::RunSql(admin.get(), "DROP OWNED BY " + login);
    bridge_backend_test::RunSql(admin.get(), "DROP ROLE IF EXISTS " + login);
  }
  admin->Close();
}

TEST_P(StaleSaveTest, AStaleDeletionAndMoveBesideAnotherDeletionAreStoredWhole) {
  RunCase(false, false);
}
TEST_P(StaleSaveTest, AStaleDeletionAndMoveBesideAnotherDeletionAreStoredWholeWithVersions) {
  RunCase(true, false);
}
TEST_P(StaleSaveTest, AStaleRenameOfTheDeletedBoxWithADeletionAndMoveStoresNothingHalf) {
  RunCase(false, true);
}
TEST_P(StaleSaveTest,
       AStaleRenameOfTheDeletedBoxWithADeletionAndMoveStoresNothingHalfWithVersions) {
  RunCase(true, true);
}

// A real conflict: another process moves "Receive order" and saves; this
// one, on the older version, deletes it with its decomposition and moves
// "Ship goods". The deletion stands against the move: it is cancelled whole
// (the box, its activity, the decomposition with its boxes, the activity's
// CRUD and IRUN rows, costs and property values) and the conflict shown,
// or stored whole; never a box without its decomposition or rows of it
// half gone; this process's move is stored either way.
TEST_P(StaleSaveTest, ADeletionAgainstAMoveIsKeptOrCancelledWhole) {
  for (const bool keepVersions : {false, true}) {
    SCOPED_TRACE(keepVersions ? "library that keeps versions" : "library without versions");
    UseProgramSemantics();
    ASSERT_NO_FATAL_FAILURE(UseLibrary(keepVersions));
    const std::string name = keepVersions ? "Kept against a move" : "Against a move";
    sModel* b = SavedRichSample(name);
    ASSERT_NE(b, nullptr);
    const DWORD unit = UnitId(name);
    ASSERT_NE(unit, 0u);
    ASSERT_NO_FATAL_FAILURE(InAnotherProcess("MovesReceiveOrderAndSaves", name));
    const std::string usage =
        "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject o JOIN qnClass c ON c.ClassId = "
        "o.ClassId WHERE c.ClassName IN ('XVCRUD', 'XVIRUN', 'XVActivityCost', 'XVUDPInstance') "
        "AND o.EndVersion IS NULL AND o.ContainerId = " +
        std::to_string(unit);
    const std::string rowsBefore = One(usage);
    const int a0 = PageWith(b, "Receive order");
    ASSERT_GE(a0, 0);
    PageEdit edit{b, a0};
    edit.DeleteBox("Receive order");
    const int ship = edit.Box("Ship goods");
    ASSERT_GE(ship, 0);
    const int movedTo = edit.page()->dabs[ship].rect[0] + 40;
    edit.page()->dabs[ship].rect[0] += 40;
    edit.page()->dabs[ship].rect[2] += 40;
    Touched(b, a0);
    g_reviews = 0;
    sModel* saved = nullptr;
    EXPECT_EQ(save_model_to_repository(nullptr, b, &saved, 0, 0), 0) << LastLogged();
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
    const std::vector<std::string> seen = SeenByAnotherProcess(name);
    const std::string listed = ::testing::PrintToString(seen);
    const bool kept = std::any_of(seen.begin(), seen.end(), [](const std::string& line) {
      return line.rfind("box Receive order ", 0) == 0;
    });
    if (kept) {
      EXPECT_GT(g_reviews, 0) << "the conflict is shown";
      EXPECT_EQ(std::count(seen.begin(), seen.end(), "diagram Receive order"), 1) << listed;
      for (const std::string& line : seen)
        if (line.rfind("box Receive order ", 0) == 0) {
          EXPECT_NE(line.find(" decomposed"), std::string::npos) << listed;
        }
      EXPECT_EQ(One(usage), rowsBefore) << "the activity keeps its rows";
    } else {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), "diagram Receive order"), 0) << listed;
      EXPECT_LT(std::stoi(One(usage)), std::stoi(rowsBefore)) << "its rows went with it";
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(),
                        "box Ship goods at " + std::to_string(movedTo) + " plain"),
              seen.end())
        << "the move is stored: " << listed;
  }
}

// A merge whose result would break the model: another process deletes
// "Pick goods" and saves; this one, on the older version, leaves "Ship
// goods" a box of no size and saves. The merged model fails the model check:
// nothing is stored (the stored version is the other's), and the user is
// told which object would break and that the save was not made.
TEST_P(StaleSaveTest, AMergeWhoseResultFailsTheModelCheckStoresNothingAndSaysWhy) {
  pm::repomodels::SetMergedModelCheck(&pm::repository::CheckMergedUnit);
  for (const bool keepVersions : {false, true}) {
    SCOPED_TRACE(keepVersions ? "library that keeps versions" : "library without versions");
    UseProgramSemantics();
    ASSERT_NO_FATAL_FAILURE(UseLibrary(keepVersions));
    const std::string name = keepVersions ? "Checked kept" : "Checked plain";
    sModel* b = SavedRichSample(name);
    ASSERT_NE(b, nullptr);
    const DWORD unit = UnitId(name);
    ASSERT_NE(unit, 0u);
    ASSERT_NO_FATAL_FAILURE(InAnotherProcess("DeletesPickGoodsAndSaves", name));
    const std::string version =
        "SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(unit);
    const std::string afterA = One(version);
    const std::vector<std::string> storedByA = SeenByAnotherProcess(name);
    const int a0 = PageWith(b, "Ship goods");
    ASSERT_GE(a0, 0);
    int* r = b->dgrs[a0].page->dabs[PageEdit{b, a0}.Box("Ship goods")].rect;
    const int right = r[2];
    r[2] = r[0];
    Touched(b, a0);
    ASSERT_FALSE(pm::procdata::CheckModel(*b).empty()) << "the case fails the check";
    const std::size_t before = box->Calls().size();
    sModel* saved = nullptr;
    EXPECT_NE(save_model_to_repository(nullptr, b, &saved, 0, 0), 0) << LastLogged();
    std::string said;
    for (std::size_t i = before; i < box->Calls().size(); ++i) said += box->Calls()[i].text + "|";
    EXPECT_NE(said.find("The save was not made; nothing was stored."), std::string::npos) << said;
    EXPECT_NE(said.find("\"Ship goods\""), std::string::npos) << "names the object: " << said;
    EXPECT_EQ(One(version), afterA) << "nothing was stored";
    EXPECT_EQ(SeenByAnotherProcess(name), storedByA);
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
    // The user mends the box and saves again: the save goes through, and as
    // the mend left nothing of this user's changed, what is stored is what
    // the other process stored (none of its values written back).
    r[2] = right;
    Touched(b, a0);
    sModel* again = saved != nullptr ? saved : b;
    EXPECT_EQ(save_model_to_repository(nullptr, again, &saved, 0, 0), 0) << LastLogged();
    EXPECT_EQ(SeenByAnotherProcess(name), storedByA);
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
  }
}

// The other process of the test above: moves "Receive order" and saves.
TEST_P(StaleSaveTest, DISABLED_MovesReceiveOrderAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the deletion against a move test";
  sModel* m = OpenedAsTold(nullptr);
  ASSERT_NE(m, nullptr);
  const int a0 = PageWith(m, "Receive order");
  ASSERT_GE(a0, 0);
  const int box = PageEdit{m, a0}.Box("Receive order");
  m->dgrs[a0].page->dabs[box].rect[1] += 20;
  m->dgrs[a0].page->dabs[box].rect[3] += 20;
  Touched(m, a0);
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
}

// A version that holds one object twice (two current rows with one origin
// id, as an earlier fault stored them; made here by hand) is refused at its
// open with one message that says so, and no model is opened; the SQL of
// the administration notes (docs/repository_mending.md) finds the row and
// mends the version, which then opens with each diagram once.
TEST_P(StaleSaveTest, AVersionHoldingAnObjectTwiceIsRefusedAtOpenWithOneMessage) {
  for (const bool keepVersions : {false, true}) {
    SCOPED_TRACE(keepVersions ? "library that keeps versions" : "library without versions");
    UseProgramSemantics();
    ASSERT_NO_FATAL_FAILURE(UseLibrary(keepVersions));
    const std::string name = keepVersions ? "Kept model" : "Plain model";
    sModel* m = SavedRichSample(name);
    ASSERT_NE(m, nullptr);
    if (keepVersions) {
      // A second save, so that the library keeps a version.
      const int a0 = PageWith(m, "Ship goods");
      ASSERT_GE(a0, 0);
      m->dgrs[a0].page->dabs[PageEdit{m, a0}.Box("Ship goods")].rect[0] += 40;
      m->dgrs[a0].page->dabs[PageEdit{m, a0}.Box("Ship goods")].rect[2] += 40;
      Touched(m, a0);
      sModel* saved = nullptr;
      ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
    }
    const DWORD unit = UnitId(name);
    ASSERT_NE(unit, 0u);
    // A box that a decomposition refers to.
    const std::string box =
        One("SELECT MIN(o.ObjectId) FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId WHERE "
            "c.ClassName = 'XVBox' AND o.EndVersion IS NULL AND o.ContainerId = " +
            std::to_string(unit) +
            " AND EXISTS (SELECT 1 FROM qnObjectProperty p WHERE p.ValueObjectId = o.ObjectId)");
    ASSERT_NE(box, "none");
    const std::string twice = One("SELECT MAX(ObjectId) + 1 FROM qnObject");
    Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, "
        "Version, CreatedBy, StartVersion, EndVersion, MasterId) SELECT " +
        twice +
        ", ClassId, ObjectName, ContainerId, ContextId, OriginId, Version, CreatedBy, "
        "StartVersion, EndVersion, MasterId FROM qnObject WHERE ObjectId = " +
        box);
    Run("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, "
        "ValueObjectId, StringValue, IntValue) SELECT " +
        twice +
        ", PropertyId, SequenceNumber, ValueSequenceCount, ValueObjectId, StringValue, IntValue "
        "FROM qnObjectProperty WHERE ObjectId = " +
        box);
    ASSERT_EQ(Doubles(unit).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(InAnotherProcess("OpensADamagedVersion", name));
    const std::vector<std::string> said = ReadLines(SecondProcessFolder() / "said");
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "The stored version of " + name + " is damaged: XVBox " + twice +
                           " is stored twice in it. The version is not opened; the repository "
                           "administrator must mend it first.");
    // The mend of the notes, their SQL run as they write it: the finding
    // query names the unit, the object's first row and the later one; the
    // later row goes and references to it go to the first.
    const std::vector<std::string> sql = MendingNotesSql();
    ASSERT_EQ(sql.size(), 2u) << "the notes' finding query and their mend";
    const std::vector<std::string> found = Rows(sql[0]);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    // Read from the end: the origin id before them is binary.
    const std::size_t last = found[0].rfind('|');
    ASSERT_NE(last, std::string::npos) << found[0];
    const std::size_t before = found[0].rfind('|', last - 1);
    ASSERT_NE(before, std::string::npos) << found[0];
    EXPECT_EQ(found[0].substr(0, found[0].find('|')), std::to_string(unit)) << found[0];
    EXPECT_EQ(found[0].substr(before + 1, last - before - 1), box) << found[0];
    EXPECT_EQ(found[0].substr(last + 1), twice) << found[0];
    // A reference to the later row, as a damaging save may leave one.
    Run("UPDATE qnObjectProperty SET ValueObjectId = " + twice + " WHERE ObjectId <> " + twice +
        " AND ValueObjectId = " + box);
    const std::string referring =
        "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ValueObjectId = " + twice;
    const std::string referred = One(referring);
    std::string mend = sql[1];
    for (const auto& [placeholder, id] :
         {std::pair<std::string, std::string>{"<keep>", box}, {"<twice>", twice}})
      for (std::size_t at = mend.find(placeholder); at != std::string::npos;
           at = mend.find(placeholder))
        mend.replace(at, placeholder.size(), id);
    for (std::size_t from = 0, end = mend.find(';'); end != std::string::npos;
         from = end + 1, end = mend.find(';', from))
      Run(mend.substr(from, end - from));
    EXPECT_TRUE(Doubles(unit).empty());
    EXPECT_TRUE(Rows(sql[0]).empty());
    EXPECT_EQ(One(referring), "0") << "the references went to the first row";
    EXPECT_NE(referred, "0") << "a reference to the later row to mend";
    EXPECT_EQ(
        One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ValueObjectId = " + box),
        referred)
        << "the references to the later row went to the first";
    std::vector<std::string> seen = SeenByAnotherProcess(name);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "diagram Receive order"), 1)
        << ::testing::PrintToString(seen);
  }
}

// The other process of the test above: the open of the damaged version,
// its messages written down.
TEST_P(StaleSaveTest, DISABLED_OpensADamagedVersion) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the damaged version test";
  const std::vector<std::string> told = ReadLines(SecondProcessFolder() / "model");
  ASSERT_GE(told.size(), 2u);
  UseProgramSemantics();
  ExpectBoxes(1);
  // The command answers 1 whatever the open gave; no model is opened.
  EXPECT_EQ(pm::repository::open_model_by_name(told[0], told[1]), 1);
  EXPECT_EQ(gp_modelhead, nullptr) << "no model is opened";
  std::ofstream out(SecondProcessFolder() / "said");
  for (const auto& call : box->Calls()) out << call.text << "\n";
}

// Two stale processes of the program edit the rich sample at random (a
// fixed seed) round after round, both saving each round: another process
// first, then this one on the version it saved before; in a library that
// keeps versions and in one that keeps none. The edits are the user's:
// boxes renamed, moved, deleted and added, arrows drawn and deleted,
// labels moved; each process opens the stored model with the program's
// open and saves with its save. After every round the stored model has one
// current row per object, no box without its activity, each diagram once,
// every box that had a decomposition still has it, and no fault of the
// model check that neither process's model held; the other process's save
// is stored with each of its edits, and this process's save stores the
// model it hands back. No page's stored revision goes back, and the page
// both processes edited is stored above both sides' revisions.
TEST_P(StaleSaveTest, RandomStaleEditsOfTwoProcessesStoreEverySaveWholeOrNothing) {
  RandomStaleRounds(false);
}
TEST_P(StaleSaveTest, RandomStaleEditsInALibraryThatKeepsVersions) { RandomStaleRounds(true); }

void StaleSaveTest::RandomStaleRounds(bool keepVersions) {
  UseProgramSemantics();
  ASSERT_NO_FATAL_FAILURE(UseLibrary(keepVersions));
  const std::string name = keepVersions ? "Random kept model" : "Random model";
  sModel* b = SavedRichSample(name);
  ASSERT_NE(b, nullptr);
  const DWORD unit = UnitId(name);
  ASSERT_NE(unit, 0u);
  constexpr unsigned kSeed = 245;
  constexpr int kRounds = 12;
  std::mt19937 random(kSeed);
  std::vector<std::string> before = Seen(b);
  std::map<std::string, long> revisions = PageRevisions(unit);
  ASSERT_FALSE(revisions.empty());
  std::set<std::string> fonts = FontFacts(unit);
  for (const char* kind : {"font ", "value "})
    ASSERT_GT(std::count_if(fonts.begin(), fonts.end(),
                            [&](const std::string& fact) { return fact.rfind(kind, 0) == 0; }),
              1)
        << kind << "facts: " << Listed({fonts.begin(), fonts.end()});
  for (int round = 0; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The other process reads the stored model, then (but after the last
    // round) makes its edits and saves.
    std::filesystem::remove(SecondProcessFolder() / "seen");
    std::filesystem::remove(SecondProcessFolder() / "expect");
    std::filesystem::remove(SecondProcessFolder() / "faults");
    // What the other process's last save held, before its next save
    // writes its own.
    std::filesystem::remove(SecondProcessFolder() / "ownfaults-last");
    if (std::filesystem::exists(SecondProcessFolder() / "ownfaults"))
      std::filesystem::rename(SecondProcessFolder() / "ownfaults",
                              SecondProcessFolder() / "ownfaults-last");
    const std::string what =
        round == kRounds ? "read" : std::to_string(kSeed) + " " + std::to_string(round);
    ASSERT_NO_FATAL_FAILURE(InAnotherProcess("EditsAtRandomAndSaves", name, what));
    // The other process opened the stored model and saved its edits: no
    // font row is its.
    {
      const std::set<std::string> now = FontFacts(unit);
      EXPECT_EQ(Listed(FontChanges(fonts, now)), "") << "the other process's save";
      fonts = now;
    }
    const std::vector<std::string> seen = ReadLines(SecondProcessFolder() / "seen");
    const std::string listed = ::testing::PrintToString(seen);
    EXPECT_EQ(seen, Seen(b)) << "this process's last save is stored as it handed it back";
    // The model check after every round: the stored model holds no fault
    // that neither process's saved model held (the table edits of these
    // cases leave arrow ends where a moved box was; the merge adds none).
    {
      std::set<std::string> held;
      for (const std::string& f : Faults(b)) held.insert(f);
      for (const std::string& f : ReadLines(SecondProcessFolder() / "ownfaults-last"))
        held.insert(f);
      for (const std::string& f : ReadLines(SecondProcessFolder() / "faults"))
        EXPECT_EQ(held.count(f), 1u) << "the merge made: " << f << " in " << listed;
    }
    for (const std::string& line : seen) {
      EXPECT_EQ(line.find("box ?"), std::string::npos) << line << " in " << listed;
      // The context and A0 share their title; node trees have none.
      if (line.rfind("diagram ", 0) == 0 && line != "diagram Fulfil orders" && line != "diagram ") {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 1) << line << " in " << listed;
      }
    }
    // A box that had its decomposition at the round's start has it still.
    for (const std::string& was : before) {
      const std::size_t at = was.rfind(" at ");
      if (was.rfind("box ", 0) != 0 || at == std::string::npos ||
          was.find(" decomposed") == std::string::npos)
        continue;
      const std::string box = was.substr(0, at + 4);
      for (const std::string& line : seen)
        if (line.rfind(box, 0) == 0) {
          EXPECT_NE(line.find(" decomposed"), std::string::npos) << line << " in " << listed;
        }
    }
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
    // The other process's save: no page went back; the page it edited rose.
    const std::map<std::string, long> afterA = PageRevisions(unit);
    ExpectNoRevisionWentBack(revisions, afterA);
    const int madeByA = std::stoi(ReadLines(SecondProcessFolder() / "made").empty()
                                      ? std::string("0")
                                      : ReadLines(SecondProcessFolder() / "made")[0]);
    std::string raisedByA;
    for (const auto& [page, revision] : afterA)
      if (revisions.count(page) != 0 && revision > revisions.at(page) &&
          (raisedByA.empty() || revision > afterA.at(raisedByA)))
        raisedByA = page;
    if (round < kRounds && madeByA > 0) {
      EXPECT_FALSE(raisedByA.empty()) << madeByA << " edits raised no page";
    }
    if (round == kRounds) break;
    // Each edit of the other process's save is stored.
    for (const std::string& expect : ReadLines(SecondProcessFolder() / "expect")) {
      const bool present = expect.rfind("name ", 0) == 0;
      const std::string activity = expect.substr(5);
      EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject o JOIN qnClass c ON "
                    "c.ClassId = o.ClassId WHERE c.ClassName = 'XVActivity' AND o.EndVersion IS "
                    "NULL AND o.ObjectName = '" +
                    activity + "' AND o.ContainerId = " + std::to_string(unit)),
                present ? "1" : "0")
          << expect;
    }
    // This process, on the version before the other's save.
    std::mt19937 mine(kSeed * 7919u + static_cast<unsigned>(round));
    std::vector<std::string> ignored;
    int madeByB = 0;
    ASSERT_NO_FATAL_FAILURE(RandomEdits(b, mine, "B" + std::to_string(round), &ignored, &madeByB));
    sModel* saved = nullptr;
    const std::size_t boxesBefore = box->Calls().size();
    ASSERT_EQ(save_model_to_repository(nullptr, b, &saved, 0, 0), 0) << LastLogged();
    ASSERT_NE(saved, nullptr);
    b = saved;
    // Whether the save gave up changes of this process's (and said so).
    bool lost = false;
    for (std::size_t i = boxesBefore; i < box->Calls().size(); ++i)
      lost = lost || box->Calls()[i].text.find("were not stored") != std::string::npos;
    EXPECT_TRUE(Doubles(unit).empty()) << ::testing::PrintToString(Doubles(unit));
    {
      const std::set<std::string> now = FontFacts(unit);
      EXPECT_EQ(Listed(FontChanges(fonts, now)), "") << "this process's save";
      fonts = now;
    }
    // This process's save merged into the other's: nothing went back, and
    // the page both edited is above both sides' revisions (unless the edits
    // of this process's were given up, which leaves it where the other put
    // it when none of them is stored).
    const std::map<std::string, long> afterB = PageRevisions(unit);
    ExpectNoRevisionWentBack(afterA, afterB);
    if (madeByB > 0 && !lost && !raisedByA.empty() && afterB.count(raisedByA) != 0) {
      EXPECT_GT(afterB.at(raisedByA), afterA.at(raisedByA))
          << "page " << raisedByA << " after " << madeByA << " and " << madeByB << " edits";
    }
    revisions = afterB;
    before = seen;
  }
}

// The other process of the test above: opens the stored model, writes what
// it sees; then, told a seed and a round, makes its random edits, saves and
// writes what the stored model must hold.
TEST_P(StaleSaveTest, DISABLED_EditsAtRandomAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the random stale save test";
  std::string what;
  sModel* m = OpenedAsTold(&what);
  ASSERT_NE(m, nullptr);
  {
    std::ofstream out(SecondProcessFolder() / "seen");
    for (const std::string& line : Seen(m)) out << line << "\n";
    std::ofstream faults(SecondProcessFolder() / "faults");
    for (const std::string& line : Faults(m)) faults << line << "\n";
  }
  if (what == "read") return;
  std::istringstream in(what);
  unsigned seed = 0;
  int round = 0;
  in >> seed >> round;
  ASSERT_TRUE(in) << what;
  std::mt19937 random(seed + static_cast<unsigned>(round) * 104729u);
  std::vector<std::string> expect;
  int made = 0;
  ASSERT_NO_FATAL_FAILURE(RandomEdits(m, random, "A" + std::to_string(round), &expect, &made));
  std::ofstream(SecondProcessFolder() / "made") << made << "\n";
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
  {
    std::ofstream own(SecondProcessFolder() / "ownfaults");
    for (const std::string& line : Faults(saved != nullptr ? saved : m)) own << line << "\n";
  }
  std::ofstream out(SecondProcessFolder() / "expect");
  for (const std::string& line : expect) out << line << "\n";
}

// The other process of the tests above: opens the model, deletes "Pick
// goods" with its decomposition on A0 and saves.
TEST_P(StaleSaveTest, DISABLED_DeletesPickGoodsAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the stale save tests";
  sModel* m = OpenedAsTold(nullptr);
  ASSERT_NE(m, nullptr);
  const int a0 = PageWith(m, "Pick goods");
  ASSERT_GE(a0, 0);
  PageEdit{m, a0}.DeleteBox("Pick goods");
  Touched(m, a0);
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
}

// A third process: opens the stored model and writes what it sees.
TEST_P(StaleSaveTest, DISABLED_ReadsTheStoredModel) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the stale save tests";
  sModel* m = OpenedAsTold(nullptr);
  ASSERT_NE(m, nullptr);
  std::ofstream out(SecondProcessFolder() / "seen");
  for (const std::string& line : Seen(m)) out << line << "\n";
}

INSTANTIATE_TEST_SUITE_P(Backends, StaleSaveTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow
