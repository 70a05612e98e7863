// Arbitrary query texts: the Informix select-list rewriting ends with an
// output of bounded size and column names for what it saw, and the keyword
// substitution over a catalogue text answers 0, 1 or 20 whatever the text,
// the object argument and the callback's answers; the read-only check of an
// ad hoc text ends whatever the text. The first byte picks the path and the
// callback's behaviour.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/safe_string.h"

namespace {

int g_answer = 0;
int Callback(DWORD, const char* keyword, char* buffer, int size) {
  if (keyword == nullptr || buffer == nullptr || size <= 0) return 1;
  // Answers of every kind, the longest filling the whole buffer.
  if (g_answer == 0) return 0;
  std::memset(buffer, g_answer == 1 ? '\'' : '7', static_cast<std::size_t>(size));
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 0xC0) == 0xC0) {
    // The read-only check: a text it passes still fails with a statement
    // after it that is plainly outside every quote and comment.
    const bool reads = pm::repocore::IsSingleReadingStatement(text);
    // Without its comments a text is no longer and still one statement.
    const std::string bare = pm::repocore::WithoutComments(text);
    if (bare.size() > text.size() || (reads && bare.find_first_of("'\"`[$") == std::string::npos &&
                                      !pm::repocore::IsSingleReadingStatement(bare)))
      std::abort();
    if (reads && text.find_first_of("'\"`[$-/") == std::string::npos &&
        pm::repocore::IsSingleReadingStatement(text + ";DELETE FROM x"))
      std::abort();
    return 0;
  }
  if ((data[0] & 1) == 0) {
    std::vector<std::string> names(30);
    const std::string sent = pm::repocore::RewriteSelectList(text, names);
    // Each alias " C<n>" stands in for a name of at least one byte.
    if (sent.size() > 16 + text.size() * 8) std::abort();
    return 0;
  }
  static CQNRepository* repository = [] {
    auto* r = new CQNRepository("Fuzz", nullptr);
    r->Use();
    return r;
  }();
  g_answer = (data[0] >> 1) % 3;
  // The object argument is what the text's parameters expect: a pointer
  // for the keywords that take one (the caller's contract), else a number.
  CArray<CString> values;
  values.Add("1,2");
  values.Add("O'Hara");
  static const char kIds[] = "1, 2, 3";
  static const CQNName kName("O'Hara");
  const bool arrays = text.find("%ArrayValue") != std::string::npos;
  const bool list = text.find("%SubModelIdList") != std::string::npos;
  const bool name = text.find("%ReportDefName") != std::string::npos;
  unsigned long object = 0;
  if (arrays + list + name == 1) {
    object = arrays ? reinterpret_cast<unsigned long>(&values)
             : list ? reinterpret_cast<unsigned long>(kIds)
                    : reinterpret_cast<unsigned long>(&kName);
  } else if (arrays + list + name == 0) {
    switch ((data[0] >> 3) & 3) {
      case 1:
        object = repository->GetHandle();
        break;
      case 2:
        object = 0xFFFFFFF0u;  // no object's handle
        break;
      default:
        break;
    }
  }
  std::string sql;
  std::vector<std::string> aliases;
  const TVRRC rc = pm::repocore::SubstituteKeywords(
      "Fuzz", text, object, repository, (data[0] & 0x20) != 0 ? &Callback : nullptr, sql, aliases);
  if (rc != 0 && rc != 1 && rc != 20) std::abort();
  if (rc != 0 && !sql.empty()) std::abort();
  return 0;
}
