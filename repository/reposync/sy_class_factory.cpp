/*
 * Supplies the synchronizer's repository object and answers its questions about classes. The
 * factory makes each plug-in repository with the filter off; once a filter is set, Eval builds a
 * comma-separated id list from the class table instead of handing the question to the base.
 * OwnsClass works separately, from the two fixed name lists filled in the constructor.
 */
#include "repository/reposync/sy_class_factory.h"

#include <algorithm>
#include <cstring>

#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr short kSynchronizerClientId = 1;

}  // namespace

CSYPluginRepository::CSYPluginRepository(const char* name, CQNObject* context)
    : CQNPluginRepository(name, context) {
  m_nClientId = kSynchronizerClientId;
}

CSYPluginRepository::~CSYPluginRepository() = default;

int CSYPluginRepository::Eval(int parameter, CString& text, unsigned long argument) {
  if (parameter == CQNObject::ClientId) {
    text = "1,2";
    return 1;
  }
  if (parameter != CQNObject::PersistenceUnitClasses && parameter != CQNObject::ContainerClasses)
    return CQNPluginRepository::Eval(parameter, text, argument);
  text.clear();
  // Without a filter the base answers, and it receives the text already emptied.
  if (m_nClientFilter == kAllModels) return CQNPluginRepository::Eval(parameter, text, argument);
  const char* wanted = m_nClientFilter == kProcessModels ? "XVModel" : "002 Model";
  const HRTM classes = ClassRTM();
  // A missing class table or column still returns 1, with an empty list as the answer.
  if (classes == 0) return 1;
  const int cId = rtm_col_index(classes, "ClassId");
  const int cContainer = rtm_col_index(classes, "IsContainer");
  const int cName = rtm_col_index(classes, "ClassName");
  if (cId < 0 || cContainer < 0 || cName < 0) return 1;
  for (HRTMROW r = rtm_nth_row(classes, 0); r != 0; r = rtm_row_next(classes, r)) {
    // A class whose container flag is null or zero is left out, even when its name matches.
    if (rtm_is_null(cContainer, r) || rtm_row_val(cContainer, r).AsLong() == 0) continue;
    const char* name = rtm_is_null(cName, r) ? nullptr : rtm_row_val(cName, r).AsText();
    if (name == nullptr || std::strcmp(name, wanted) != 0) continue;
    const LONG id = rtm_is_null(cId, r) ? 0 : rtm_row_val(cId, r).AsLong();
    if (!text.empty()) text += ",";
    // The id is printed as an unsigned 16-bit number, so a stored -32768 appears as 32768; two
    // matches give a list such as "7,32768".
    text += std::to_string(static_cast<unsigned long>(static_cast<unsigned short>(id)));
  }
  return 1;
}

CSYClassFactory::CSYClassFactory()
    : m_aDataModelClasses{"002 Model", "005 Attribute",    "003 Entity",
                          "Library",   "038 Subject Area", "039 Stored Display"},
      m_aProcessModelClasses{"XVModel", "XVTevroAttribute", "XVTevroEntity", "XVActivity",
                             "XVCRUD",  "XVIRUN",           "XVAssociation", "XVDiagram",
                             "XVBox",   "XVDatastore",      "XVExternal",    "XVJunctionBox"} {}

CSYClassFactory::~CSYClassFactory() = default;

CQNRepository* CSYClassFactory::CreateRepository(const char* name, CQNObject* context) {
  auto* repository = new CSYPluginRepository(name, context);
  repository->SetClientFilter(CSYPluginRepository::kAllModels);
  return repository;
}

bool CSYClassFactory::OwnsClass(SHORT classId) {
  // An id without a class name belongs to neither list; names must match exactly, including case.
  const char* name = CQNObject::GetClassNameByID(static_cast<unsigned short>(classId));
  if (name == nullptr) return false;
  auto in = [name](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  return in(m_aDataModelClasses) || in(m_aProcessModelClasses);
}

CQNPersistenceUnitObjectCallback* CSYClassFactory::CreatePersistenceUnitObjectCallback(
    CQNPersistenceUnit* unit) {
  return new CSYPersistenceUnitObjectCallback(unit);
}
