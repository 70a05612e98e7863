#pragma once
// CQNLibrary: the container of stored models in the repository. The models
// opened in a library hang on its context chain (one chain for every
// class), and it is walked with a library iterator from the class factory.
//
// The library's open and close, its reference bookkeeping, handle map and
// server operations come with the libraries of the repository core; this
// record holds what the iterators and lookups read.
#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

class REPOOBJECTS_API CQNLibrary : public CQNBaseObject {
 public:
  // Class CQNRepository::m_nLibraryClass; the parent is the current
  // repository when none is given.
  CQNLibrary(const char* name, CQNObject* parent, DWORD id);
  CQNLibrary(const CQNLibrary&) = delete;
  CQNLibrary& operator=(const CQNLibrary&) = delete;
  ~CQNLibrary() override;

  // The library's chain, whatever the class.
  CQNObject** GetContextChainAnchor(SHORT) override { return &m_pChain; }
  // A library iterator over this library from the class factory (null
  // without one).
  CQNIterator* GetIterator(unsigned short order, long depth) override;

 private:
  CQNObject* m_pChain = nullptr;
};
