// Repository paths come back from clients as text: parsing any text never
// reads past it, and a path of this repository's service that is emitted
// and parsed again gives the same parts, and the same text once more.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/repomodels/qn_path.h"

namespace {

bool SameParts(const QNOPath& a, const QNOPath& b) {
  if (a.Service() != b.Service() || a.Server() != b.Server() || a.Library() != b.Library() ||
      a.Model() != b.Model() || a.LibraryId(false) != b.LibraryId(false) ||
      a.ModelId(false) != b.ModelId(false) || a.Version() != b.Version() ||
      a.SubmodelCount() != b.SubmodelCount())
    return false;
  for (int i = 0; i < a.SubmodelCount(); ++i)
    if (a.SubmodelId(i, false) != b.SubmodelId(i, false)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text up to its first zero byte, in a buffer of its own length so
  // that the sanitizers see any read past it.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::char_traits<char>::length(text.c_str()));
  const bool service = QNOPath::IsQuillonService(text.c_str());

  QNOPath first(text);
  for (unsigned long flags = 0; flags < 16; ++flags) (void)first.EmitPath(flags);
  (void)first.LibraryId(true);
  (void)first.ModelId(true);
  for (int i = -1; i <= first.SubmodelCount(); ++i) (void)first.SubmodelId(i, true);
  if (service && !first.IsQuillonService()) std::abort();

  if (!first.IsQuillonService()) return 0;
  const std::string emitted = first.EmitPath(0);
  QNOPath second(emitted);
  if (!SameParts(first, second)) std::abort();
  if (second.EmitPath(0) != emitted) std::abort();
  // A parse over an existing path appends the text's submodel ids.
  QNOPath again(second);
  again = CString(emitted);
  if (again.SubmodelCount() != 2 * second.SubmodelCount()) std::abort();
  return 0;
}
