#include "repository/repocore/application.h"

namespace {

pm::repocore::ApplicationBindingCalls& Binding() {
  static pm::repocore::ApplicationBindingCalls calls;
  return calls;
}

pm::repocore::AppCallbackUnitCalls& UnitCalls() {
  static pm::repocore::AppCallbackUnitCalls calls;
  return calls;
}

void SetRepositoryApplication(CQNRepository* repository, CQNApplication* application) {
  if (repository != nullptr && Binding().setRepositoryApplication)
    Binding().setRepositoryApplication(repository, application);
}

}  // namespace

namespace pm::repocore {

ApplicationBindingCalls SetApplicationBindingCalls(ApplicationBindingCalls calls) {
  ApplicationBindingCalls previous = Binding();
  Binding() = std::move(calls);
  return previous;
}

AppCallbackUnitCalls SetAppCallbackUnitCalls(AppCallbackUnitCalls calls) {
  AppCallbackUnitCalls previous = UnitCalls();
  UnitCalls() = std::move(calls);
  return previous;
}

std::string ApplicationNameOf(CQNApplication* application) {
  return application != nullptr ? application->GetApplicationName() : std::string("Quillon");
}

const char* DefaultExtensionOf(CQNApplication* application) {
  const char* extension = application != nullptr ? application->GetDefaultExtension() : nullptr;
  return extension != nullptr ? extension : "";
}

void DefaultToggleHandler(void* first, void* second, void* third, void* fourth) {
  if (UnitCalls().toggle) UnitCalls().toggle(first, second, third, fourth);
}

}  // namespace pm::repocore

CQNApplication::~CQNApplication() {
  if (m_pRepository != nullptr) SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = nullptr;
}

void CQNApplication::BindRepository(CQNRepository* repository) {
  if (m_pRepository != nullptr && m_pRepository != repository)
    SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = repository;
  SetRepositoryApplication(repository, this);
}

void CQNApplication::UnbindRepository(CQNRepository* repository) {
  SetRepositoryApplication(repository, nullptr);
  if (m_pRepository != nullptr && m_pRepository != repository)
    SetRepositoryApplication(m_pRepository, nullptr);
  m_pRepository = nullptr;
}

QNToggleCallback CQNAbstractAppCallback::GetToggleCallback(CQNPersistenceUnit*,
                                                           CQNPersistenceUnit*) {
  return &pm::repocore::DefaultToggleHandler;
}

CQNAbstractAppCallback::~CQNAbstractAppCallback() {
  if (m_pUnit != nullptr && UnitCalls().clearUnitCallback) UnitCalls().clearUnitCallback(m_pUnit);
  m_pUnit = nullptr;
}
