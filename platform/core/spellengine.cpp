/*
 * Checks and corrects single words with Hunspell. Open tests the name and both files before it
 * builds the Impl, whose constructor settles from the dictionary's encoding whether words need
 * converting. Check and Suggest pass the word through In, and Suggest turns UTF-8 answers back
 * into 1252.
 */
#include "platform/core/spellengine.h"

#include <sys/stat.h>
#include <hunspell.hxx>

#include "platform/core/codepage.h"

namespace pm::platform {

namespace {

bool IsReadableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A slash could lead out of the folder; a zero byte would end the path early at c_str(), so
  // "en\0x" would name the file "en" without its extension.
  for (char c : name) {
    if (c == '/' || c == '\0') return false;
  }
  return true;
}

}  // namespace

struct SpellEngine::Impl {
  Impl(const std::string& aff, const std::string& dic) : speller(aff.c_str(), dic.c_str()) {
    // Upper-casing lets "utf-8" match as well.
    const std::string enc = cp1252::ToUpper(speller.get_dict_encoding());
    utf8 = enc == "UTF-8" || enc == "UTF8";
  }
  // Words travel as 1252 bytes; a UTF-8 dictionary wants them converted.
  std::string In(const std::string& word) const { return utf8 ? cp1252::ToUtf8(word) : word; }

  mutable Hunspell speller;
  bool utf8 = false;
};

SpellEngine::SpellEngine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SpellEngine::~SpellEngine() = default;

std::unique_ptr<SpellEngine> SpellEngine::Open(const std::string& folder,
                                               const std::string& language) {
  if (folder.empty() || !IsPlainName(language)) return nullptr;
  const std::string base = folder + "/" + language;
  const std::string aff = base + ".aff";
  const std::string dic = base + ".dic";
  if (!IsReadableFile(aff) || !IsReadableFile(dic)) return nullptr;
  try {
    // std::make_unique can't reach the private constructor, hence the plain new.
    return std::unique_ptr<SpellEngine>(new SpellEngine(std::make_unique<Impl>(aff, dic)));
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool SpellEngine::Check(const std::string& word) const {
  // An empty word counts as correct and never reaches Hunspell.
  if (word.empty()) return true;
  return impl_->speller.spell(impl_->In(word));
}

std::vector<std::string> SpellEngine::Suggest(const std::string& word) const {
  std::vector<std::string> out;
  if (word.empty()) return out;
  for (const std::string& s : impl_->speller.suggest(impl_->In(word))) {
    if (!impl_->utf8) {
      out.push_back(s);
      continue;
    }
    bool lossy = false;
    std::string text = cp1252::FromUtf8(s, &lossy);
    // A lossy suggestion is dropped whole; the others keep their order.
    if (!lossy) out.push_back(std::move(text));
  }
  return out;
}

}  // namespace pm::platform
