/*
 * Gives the storage base class its neutral answers, which a derived storage overrides where it has
 * more to tell, and rewrites lone line feeds as CR LF.
 */
#include "modelstudio/exchange/core/record_storage.h"

CStorage::~CStorage() = default;

void CStorage::Prepare(int) {}

const sModel* CStorage::TargetModel() const { return nullptr; }

std::string CStorage::CommitRefusal() const { return {}; }
bool CStorage::CommitUpdated() const { return false; }
long CStorage::CommittedObject() const { return -1; }

void ConvertNewLinesToCRLF(std::string& text) {
  if (text.find('\n') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back in the source text, so an existing CR LF stays and "a\n\nb" becomes "a\r\n\r\nb".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  text.swap(out);
}
