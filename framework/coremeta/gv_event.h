#pragma once
// GVEvent: the counted message a framework subject hands to its
// subscribers: what happened, to which subject, for which kinds of
// subscriber, on which property, and during the handling of which earlier
// event (its chain, on which it holds one reference).
//
// Events are made only by Instantiate, with count 0, and end only through
// their count: the last holder's release deletes the event and, in the same
// step, drops its reference on its chain, which may end that one too.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coretools/kwt_reference.h"

class GVSubject;
class GVProperty;
class GVObject;

class COREMETA_API GVEvent : public KWTReference {
 public:
  // Event types the framework raises.
  static constexpr std::int32_t kValueSet = 1;
  static constexpr std::int32_t kValueNulled = 2;
  static constexpr std::int32_t kObjectCreated = 3;
  static constexpr std::int32_t kObjectExpunged = 4;
  static constexpr std::int32_t kSubjectEndRelayed = 5;

  // Live events: one up per event made, one down per event ended.
  static std::int32_t c_nInstanceCount;

  static GVEvent& Instantiate(std::int32_t eventType, GVSubject* subject,
                              std::uint32_t subscriberType, const GVProperty* property,
                              GVEvent* chain);

  GVEvent(const GVEvent&) = delete;
  GVEvent& operator=(const GVEvent&) = delete;

  std::int32_t GetEventType() const { return m_nEventType; }
  GVSubject* GetSubject() const { return m_pxSubject; }
  std::uint32_t GetSubscriberType() const { return m_nSubscriberType; }
  const GVProperty* GetProperty() const { return m_pxProperty; }
  // The subject of the first event of the chain.
  GVSubject* GetRootSubject() const { return m_pxRootSubject; }
  GVObject* GetHintObject() const { return m_pxHintObject; }
  void* GetHintPointer() const { return m_pxHintPointer; }
  std::int32_t GetHintCode() const { return m_nHintCode; }

  void SetHintObject(GVObject* object) { m_pxHintObject = object; }
  void SetHintPointer(void* pointer) { m_pxHintPointer = pointer; }
  void SetHintCode(std::int32_t code) { m_nHintCode = code; }

  // An earlier event of the chain, never this one: with a null subject the
  // immediate predecessor, else the nearest predecessor raised by that
  // subject; null when there is none.
  GVEvent* GetChain(GVSubject* subject) const;

 private:
  GVEvent(std::int32_t eventType, GVSubject* subject, std::uint32_t subscriberType,
          const GVProperty* property, GVEvent* chain);
  ~GVEvent() override;

  std::int32_t m_nEventType;
  std::uint32_t m_nSubscriberType;
  GVSubject* m_pxSubject;
  const GVProperty* m_pxProperty;
  GVEvent* m_pxChain;
  GVSubject* m_pxRootSubject;
  GVObject* m_pxHintObject = nullptr;
  void* m_pxHintPointer = nullptr;
  std::int32_t m_nHintCode = 0;
};

// Holds one reference on an event for its own lifetime.
class COREMETA_API GVEventUser : public KWTReferenceUser {
 public:
  explicit GVEventUser(GVEvent& event) : KWTReferenceUser(event) {}
  ~GVEventUser() override;
};
