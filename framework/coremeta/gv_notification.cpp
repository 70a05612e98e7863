/*
 * Routes an event that reaches an object to the notifications registered for its type.
 * Registration, run from class constructors, makes one entry per type code and links it to the
 * ancestor's entry; an entry files notifications by event kind or as a catch-all. Delivery looks
 * up the entry of the object's own type, asks it and climbs the links until something reports the
 * event handled. An ancestor type therefore has to register before the types derived from it,
 * since CreateEntry sets the link only when it makes the entry. The single directory owns the
 * entries, and the entries own their handlers.
 */
#include "framework/coremeta/gv_notification.h"

#include <memory>

#include "framework/coremeta/gv_factory_registry.h"

namespace {
unsigned HashKind(const long& kind) { return static_cast<unsigned>(kind); }
}  // namespace

GVNotificationHandler::~GVNotificationHandler() = default;

KWTBoolean GVNotificationHandler::Add(GVNotification* notification) {
  if (contains(notification) == KWTTrue) return KWTFalse;
  append(notification);
  return KWTTrue;
}

GVNotification::result GVNotificationHandler::Notify(GVObject* object, GVEvent& event) {
  GVEventUser hold(event);
  // By position, so that a notification registered meanwhile is reached.
  for (std::size_t i = 0; i < entries(); ++i)
    if (at(i)->Notify(object, event) == GVNotification::handled) return GVNotification::handled;
  return GVNotification::not_handled;
}

GVNotificationEntry::GVNotificationEntry() : m_xHandlers(HashKind, 64) {}

// The handlers were made by this entry and go with it; the ancestor entry belongs to the directory
// and is left alone.
GVNotificationEntry::~GVNotificationEntry() {
  for (auto& bucket : m_xHandlers.storage().table())
    for (auto& slot : bucket) delete slot.entry.second;
  delete m_pxCatchAll;
}

KWTBoolean GVNotificationEntry::Register(long eventKind, GVNotification* notification) {
  GVNotificationHandler* handler = nullptr;
  if (m_xHandlers.find(eventKind, handler) != KWTTrue || handler == nullptr) {
    auto made = std::make_unique<GVNotificationHandler>();
    handler = made.release();
    m_xHandlers.insertKeyAndValue(eventKind, handler);
  }
  // Without a notification the kind still has an empty handler. Notify then stops at that handler,
  // which answers not handled, so the entry's catch-all no longer sees this kind and the event
  // goes on to the ancestor entry.
  return notification != nullptr ? handler->Add(notification) : KWTFalse;
}

KWTBoolean GVNotificationEntry::RegisterForAllEvents(GVNotification* notification) {
  if (m_pxCatchAll == nullptr) m_pxCatchAll = new GVNotificationHandler;
  return notification != nullptr ? m_pxCatchAll->Add(notification) : KWTFalse;
}

GVNotification::result GVNotificationEntry::Notify(GVObject* object, GVEvent& event) {
  GVEventUser hold(event);
  GVNotificationHandler* handler = nullptr;
  if (m_xHandlers.find(event.GetEventType(), handler) == KWTTrue && handler != nullptr)
    return handler->Notify(object, event);
  if (m_pxCatchAll != nullptr) return m_pxCatchAll->Notify(object, event);
  return GVNotification::not_handled;
}

GVNotificationDirectory* GVNotificationDirectory::c_pxSingleton = nullptr;

GVNotificationDirectory::GVNotificationDirectory()
    : KWTHDict<std::int16_t, GVNotificationEntry*>(HashId, 64) {}

GVNotificationDirectory::~GVNotificationDirectory() {
  for (auto& bucket : storage().table())
    for (auto& slot : bucket) delete slot.entry.second;
  clear();
}

GVNotificationDirectory* GVNotificationDirectory::GetInstance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVNotificationDirectory;
  return c_pxSingleton;
}

unsigned GVNotificationDirectory::HashId(const std::int16_t& type) {
  // Sign-extended first, so type 301 hashes to 301 and type -1 to 4294967295.
  return static_cast<unsigned>(static_cast<std::int32_t>(type));
}

GVNotification::result GVNotificationDirectory::Notify(std::int16_t type, GVObject* object,
                                                       GVEvent& event) {
  GVEventUser hold(event);
  GVNotificationEntry* entry = nullptr;
  // A type without an entry of its own ends here. Ancestors are reached only through an entry, so
  // a class needs one even when it adds no notification.
  if (find(type, entry) != KWTTrue) return GVNotification::not_handled;
  GVNotification::result result = GVNotification::not_handled;
  // Bounded by the number of entries, should the chain ever loop.
  for (std::size_t steps = entries(); entry != nullptr && steps > 0; --steps) {
    result = entry->Notify(object, event);
    if (result != GVNotification::not_handled) break;
    entry = entry->GetAncestor();
  }
  return result;
}

GVNotificationEntry* GVNotificationDirectory::CreateEntry(std::int16_t type,
                                                          std::int16_t ancestorType) {
  GVNotificationEntry* entry = nullptr;
  // An entry made earlier comes back with the ancestor it has; the argument counts only for a new
  // one.
  if (find(type, entry) == KWTTrue && entry != nullptr) return entry;
  auto made = std::make_unique<GVNotificationEntry>();
  std::int16_t translated = GVFactoryRegistry::Translate(type, KWTTrue);
  if (translated != type) ancestorType = translated;
  GVNotificationEntry* ancestor = nullptr;
  // If the ancestor is not filed yet, the entry starts without a link and its unhandled events end
  // with it.
  if (ancestorType != 0 && find(ancestorType, ancestor) == KWTTrue) made->SetAncestor(ancestor);
  entry = made.release();
  insertKeyAndValue(type, entry);
  return entry;
}

KWTBoolean GVNotificationDirectory::RegisterNotification(std::int16_t type,
                                                         std::int16_t ancestorType, long eventKind,
                                                         GVNotification* notification) {
  GVNotificationEntry* entry = CreateEntry(type, ancestorType);
  if (entry == nullptr) return KWTFalse;
  return eventKind != 0 ? entry->Register(eventKind, notification)
                        : entry->RegisterForAllEvents(notification);
}

void GVNotificationDirectory::Register(std::int16_t type, GVFactoryContext* context, long eventKind,
                                       GVNotification* notification, KWTBoolean last) {
  GVNotificationDirectory* directory = GetInstance();
  if (context == nullptr || (eventKind != 0 && notification == nullptr)) return;
  // Read before the slot is overwritten below; afterwards it would name the type itself as its own
  // ancestor.
  std::int16_t ancestor = context->GetAncestorType(GVFactoryContext::notification);
  GVNotificationEntry* entry = directory->CreateEntry(type, ancestor);
  if (entry == nullptr) return;
  entry->Register(eventKind, notification);
  if (last == KWTTrue) context->SetAncestorType(GVFactoryContext::notification, type);
}

KWTBoolean GVNotificationDirectory::ContainsEntry(std::int16_t type) const {
  return contains(type);
}
