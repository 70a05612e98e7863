/*
 * Ties a client's application object to a repository and answers the application's name and
 * extension, with fallbacks when none is bound. Both sides hold plain pointers to each other, so
 * binding, unbinding and destruction update the two together. Callbacks reach persistence units
 * through a replaceable host that does nothing at first.
 */
#include "repository/repocore/application.h"

#include "repository/repocore/qn_repository.h"

namespace {

pm::repocore::NoAppCallbackUnits g_noUnits;
pm::repocore::AppCallbackUnitHost* g_units = &g_noUnits;

// The repository's side of the binding: the record keeps (or, with null,
// forgets) its application.
void SetRepositoryApplication(CQNRepository* repository, CQNApplication* application) {
  if (repository != nullptr) repository->SetApplication(application);
}

}  // namespace

namespace pm::repocore {

// Null is replaced here, so g_units can be used without a check. A host must be taken out before
// it is destroyed.
void SetAppCallbackUnitHost(AppCallbackUnitHost* host) { g_units = host ? host : &g_noUnits; }
AppCallbackUnitHost& CurrentAppCallbackUnitHost() { return *g_units; }

std::string ApplicationNameOf(CQNApplication* application) {
  return application != nullptr ? application->GetApplicationName() : std::string("Quillon");
}

const char* DefaultExtensionOf(CQNApplication* application) {
  // The application itself may answer null, which also ends as "".
  const char* extension = application != nullptr ? application->GetDefaultExtension() : nullptr;
  return extension != nullptr ? extension : "";
}

void DefaultToggleHandler(void* first, void* second, void* third, void* fourth) {
  g_units->toggle(first, second, third, fourth);
}

}  // namespace pm::repocore

CQNApplication::~CQNApplication() {
  if (m_pRepository != nullptr) SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = nullptr;
}

void CQNApplication::BindRepository(CQNRepository* repository) {
  // Binding the same repository again skips this and just sets both pointers anew.
  if (m_pRepository != nullptr && m_pRepository != repository)
    SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = repository;
  SetRepositoryApplication(repository, this);
}

void CQNApplication::UnbindRepository(CQNRepository* repository) {
  SetRepositoryApplication(repository, nullptr);
  // The repository passed in may differ from the one kept; both then forget their application.
  if (m_pRepository != nullptr && m_pRepository != repository)
    SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = nullptr;
}

QNToggleCallback CQNAbstractAppCallback::GetToggleCallback(CQNPersistenceUnit*,
                                                           CQNPersistenceUnit*) {
  return &pm::repocore::DefaultToggleHandler;
}

CQNAbstractAppCallback::~CQNAbstractAppCallback() {
  if (m_pUnit != nullptr) g_units->clearUnitCallback(m_pUnit);
  m_pUnit = nullptr;
}
