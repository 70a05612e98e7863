/*
 * Loads a dictionary row by handing the current list entry's tag to one reused wrapper as an
 * object id.
 */
#include "modelstudio/dictionaries/dictionary_row_source.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

XVWrapperDictionaryIter::XVWrapperDictionaryIter(sModel* model, XVBaseNameListIter* names,
                                                 XVBaseWrapper* wrapper)
    : XVListDictionaryIter(model, names), m_pWrapper(wrapper) {}

int XVWrapperDictionaryIter::LoadCurrent() {
  // A null wrapper casts to null too and gives 0.
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(m_pWrapper);
  if (!id || !m_pNames) return 0;
  return id->SetObjectId(static_cast<int>(m_pNames->GetTag())) ? 1 : 0;
}
