#pragma once
// A spelling dictionary: words of code page 1252 checked against, and
// corrected from, the dictionary files of one language in a folder
// (<folder>/<language>.aff and .dic).
#include <memory>
#include <string>
#include <vector>

#include "platform_core_export.h"

namespace pm::platform {

class PLATFORM_CORE_API SpellEngine {
 public:
  // Null when the folder holds no readable dictionary of the language; the
  // language is a plain name ("en_US"), never a path.
  static std::unique_ptr<SpellEngine> Open(const std::string& folder, const std::string& language);
  ~SpellEngine();
  SpellEngine(const SpellEngine&) = delete;
  SpellEngine& operator=(const SpellEngine&) = delete;

  // True when the dictionary knows the word.
  bool Check(const std::string& word) const;
  // The dictionary's suggestions for a word, best first; words that can't
  // be written in code page 1252 are left out.
  std::vector<std::string> Suggest(const std::string& word) const;

 private:
  struct Impl;
  explicit SpellEngine(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pm::platform
