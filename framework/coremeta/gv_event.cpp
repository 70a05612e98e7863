#include "framework/coremeta/gv_event.h"

std::int32_t GVEvent::c_nInstanceCount = 0;

GVEvent& GVEvent::Instantiate(std::int32_t eventType, GVSubject* subject,
                              std::uint32_t subscriberType, const GVProperty* property,
                              GVEvent* chain) {
  return *new GVEvent(eventType, subject, subscriberType, property, chain);
}

GVEvent::GVEvent(std::int32_t eventType, GVSubject* subject, std::uint32_t subscriberType,
                 const GVProperty* property, GVEvent* chain)
    : m_nEventType(eventType),
      m_nSubscriberType(subscriberType),
      m_pxSubject(subject),
      m_pxProperty(property),
      m_pxChain(chain),
      m_pxRootSubject(subject) {
  ++c_nInstanceCount;
  if (m_pxChain != nullptr) {
    m_pxChain->AddReference();
    m_pxRootSubject = m_pxChain->m_pxRootSubject;
  }
}

GVEvent::~GVEvent() {
  --c_nInstanceCount;
  if (m_pxChain != nullptr) m_pxChain->RemoveReference();
}

GVEvent* GVEvent::GetChain(GVSubject* subject) const {
  for (GVEvent* event = m_pxChain; event != nullptr; event = event->m_pxChain) {
    if (subject == nullptr || event->m_pxSubject == subject) return event;
  }
  return nullptr;
}

GVEventUser::~GVEventUser() = default;
