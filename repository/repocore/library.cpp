#include "repository/repocore/library.h"

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/qn_repository.h"

CQNLibrary::CQNLibrary(const char* name, CQNObject* parent, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nLibraryClass), name,
                    parent != nullptr ? parent : CQNObject::m_pCurrentRepository, id) {
  AddObject(this, sizeof(CQNLibrary));
}

CQNLibrary::~CQNLibrary() { DeleteObject(this, sizeof(CQNLibrary)); }

CQNIterator* CQNLibrary::GetIterator(unsigned short order, long depth) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateLibraryIterator(this, order, depth) : nullptr;
}
