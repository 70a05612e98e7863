// Origin-id texts and repository paths of any content through the narrow
// interface, on a recording connection that answers every procedure with
// ids taken from the input: loading a unit by origin-id text and resolving
// a path's model. A text is read only within its length, and the server is
// asked to find an object only for a well-formed id (40 hexadecimal digits).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repomodels/quillon.h"

namespace {

AppServerInfo* SqlServerType() {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kDbmsSqlServer) return t;
  }
  return nullptr;
}

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

struct Setup {
  pm::dbtest::RecordingConnection rec;
  CQNServerProc proc{SqlServerType()};
  CQNRepository* repository = nullptr;
  Setup() {
    proc.SetRecorder(&rec);
    proc.Init(&Quiet, &Quiet);
    CQNObject::m_CurrentServer = &proc;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    repository = new CQNRepository("Repo", nullptr);
    repository->SetNoQueryConnection(true);
    CQNObject::SetCurrentRepository(repository);
  }
};

bool WellFormed(const std::string& text) {
  QNOLongId id;
  return QNOQuillon::ReadOriginIdText(text, id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size < 2) return 0;
  pm::dbtest::RecordingConnection& rec = setup.rec;
  rec.calls.clear();
  rec.outputs.clear();
  // Every output position answers the same small id (0: none found).
  for (int position = 1; position < 4; ++position)
    rec.outputs[position] = pm::dbtest::RecordingConnection::Number(data[1] % 4, 4);
  // The text has no terminator of its own: it is copied into a string of
  // exactly its length.
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t expectedFinds = 0;
  if ((data[0] & 1) == 0) {
    CQNPersistenceUnit* unit = Quillon()->LoadPersistenceUnit(text);
    if (unit != nullptr) std::abort();  // no class factory: nothing can be made
    expectedFinds = WellFormed(text) ? 1 : 0;
  } else {
    QNOPath path(text);
    if (!path.ModelId(false).empty()) {
      expectedFinds = WellFormed(path.ModelId(false)) ? 1 : 0;
    } else if (!path.LibraryId(false).empty()) {
      expectedFinds = WellFormed(path.LibraryId(false)) ? 1 : 0;
    }
    Quillon()->FillQNOPath(path, (data[0] & 2) != 0);
  }
  std::size_t finds = 0;
  for (const std::string& call : rec.calls)
    if (call == "CallInit:qn_Object_Find") ++finds;
  if (finds != expectedFinds) std::abort();
  return 0;
}
