// The SQLite repository the map and model-browser benchmarks read: the
// schema, library "Big" (object 10) holding `models` models named
// "model number N" (objects 101...), the extra libraries the caller names,
// the three classes of a library tree, the repository's query catalogue,
// made current over the base class factory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/unit_tables.h"

namespace pm::bench {

class LibraryBenchRepository : public repocore_test::TestRepository {
 public:
  LibraryBenchRepository() : TestRepository("Bench") { SetNoQueryConnection(true); }
  int IsOpen() override { return open ? 1 : 0; }
  HRTM& Queries() { return m_hQueryList; }
  bool open = true;
};

struct LibraryBench {
  std::unique_ptr<CQNServerProc> proc;
  LibraryBenchRepository* repository = nullptr;
  CQNClassFactory factory;
  bool ok = false;
};

// `setup` runs after the schema and before the models, one statement each:
// the rows of the caller's own (classes, libraries). False when a step fails.
inline bool MakeLibraryBench(LibraryBench& s, int models, const std::vector<std::string>& setup,
                             const char* queryFile) {
  s.proc = StartBenchServer(pm::dbtest::Backend::kSQLite);
  // The units' script holds qnLibrary, which the catalogue's library queries join.
  if (s.proc == nullptr || CQNObject::ServerExecuteBatchFile("QuillonSchema") != 0 ||
      CQNObject::ServerExecuteBatchFile("QuillonUnits") != 0)
    return false;
  for (const std::string& statement : setup)
    if (!RunStatement(s.proc.get(), statement)) return false;
  if (!RunStatement(s.proc.get(),
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(models) +
                        ") INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, "
                        "ContextId, Version, CreatedBy) SELECT 100 + i, 3, 'model number ' || i, "
                        "10, 10, 1, 'bench' FROM n"))
    return false;
  s.proc->Commit();
  CQNObject::SetCurrentClassFactory(&s.factory);
  CQNRepository::m_nRepositoryClass = 1;
  CQNRepository::m_nLibraryClass = 2;
  s.repository = new LibraryBenchRepository();
  s.repository->UseClassTable(repocore_test::MakeClassTable(
      {{1, "Quillon", 0, 1, 0, 0}, {2, "Library", 1, 1, 1, 0}, {3, "002 Model", 2, 1, 1, 1}}));
  s.repository->Queries() = unit_tables::QueryCatalogueOf(queryFile);
  CQNObject::SetCurrentRepository(s.repository);
  s.ok = true;
  return true;
}

// Gives back what MakeLibraryBench made.
inline void ReleaseLibraryBench(LibraryBench& s) {
  if (s.repository != nullptr) s.repository->open = false;
  ReleaseRepository(s.repository, s.proc);
  CQNObject::SetCurrentClassFactory(nullptr);
}

}  // namespace pm::bench
