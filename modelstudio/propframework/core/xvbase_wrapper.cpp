/*
 * Holds what the object wrappers have in common: a label, a model and a hit handler. The two
 * pointers are borrowed, so copying or destroying a wrapper leaves the model and the handler
 * untouched.
 */
#include "modelstudio/propframework/core/xvbase_wrapper.h"

#include <utility>

#include "modelstudio/propframework/core/hit_handler.h"
#include "procdata/core/message_strings.h"

XVBaseWrapper::XVBaseWrapper() = default;

XVBaseWrapper::XVBaseWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler,
                             std::string nameLabel)
    : m_strNameLabel(std::move(nameLabel)), m_pBaseModel(model), m_pHitHandler(hitHandler) {}

XVBaseWrapper::XVBaseWrapper(const XVBaseWrapper& other) = default;
XVBaseWrapper& XVBaseWrapper::operator=(const XVBaseWrapper& other) = default;
XVBaseWrapper::~XVBaseWrapper() = default;

int XVBaseWrapper::GetWrapperKind() { return 0; }

void XVBaseWrapper::SetNameLabel(int stringId) {
  if (stringId < 1) {
    m_strNameLabel.clear();
    return;
  }
  const char* text = LoadMsgStr(pm::uiresources::StringIdOfNumber(static_cast<UINT>(stringId)));
  // A std::string must not be assigned a null pointer, so an id without a text gives an empty
  // label.
  m_strNameLabel = text ? text : "";
}

int XVBaseWrapper::SetModel(sModel* model) {
  if (model) m_pBaseModel = model;
  return 1;
}

BOOL XVBaseWrapper::IsSameText(const std::string& a, const char* b) {
  // The null test has to come first, because comparing a std::string with a null pointer is
  // undefined.
  if (!b) return a.empty() ? TRUE : FALSE;
  return a == b ? TRUE : FALSE;
}

void XVBaseWrapper::AddRepaintRect(const RECT& rect) {
  if (m_pHitHandler) m_pHitHandler->AddInvalidRect(rect);
}
