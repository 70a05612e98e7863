#pragma once
// The driver of the delimited-text dictionary wizards: asks for the file of
// an import, makes the grid over the storage, runs the wizard sheet with its
// pages. The direct utility goes through the commit storage over the current
// model (the main frame's commands); the dictionary views' utility goes
// through their own grid's storage.
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/dictionary_storage.h"
#include "modelstudio/exchange/core/record_storage.h"

class CImportUtility {
 public:
  // kind 1 to 13, or -1 to let the user choose on the first page.
  virtual void Import(int kind);
  virtual void Export(int kind);
  virtual CStorage* GetStorage() = 0;

 protected:
  CImportUtility() = default;
  ~CImportUtility() = default;
};

class CDirectImportUtitlty : public CImportUtility {
 public:
  CDirectImportUtitlty() : m_storage(-1) {}
  CStorage* GetStorage() override { return &m_storage; }

 private:
  CCommitStorage m_storage;
};

// Over an open dictionary grid, for the dictionary views.
class CDictionaryImportUtitlty : public CImportUtility {
 public:
  explicit CDictionaryImportUtitlty(CDictionaryNameListIter* grid) : m_storage(grid) {}
  CStorage* GetStorage() override { return &m_storage; }

 private:
  CDictionaryStorage m_storage;
};

namespace pm::exchange {
// Fills the shell's File Export and Import Dictionary with the direct
// utility, and the dictionary views' Import and Export with theirs.
void InstallDictionaryText();
}  // namespace pm::exchange
