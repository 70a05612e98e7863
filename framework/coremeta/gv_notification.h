#pragma once
// The notification directory: per type code an entry of notifications by
// event kind, chained to the entry of the nearest ancestor type that
// registered before it. An object that receives an event asks the
// directory with its own type; the entries run up the chain until one
// notification reports the event handled. Notifications are static objects
// the directory never owns.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"

class GVObject;

class COREMETA_API GVNotification {
 public:
  enum result { not_handled = 0, handled = 1 };
  virtual result Notify(GVObject* object, GVEvent& event) = 0;

 protected:
  ~GVNotification() = default;
};

// Notifications in registration order, without duplicates.
class COREMETA_API GVNotificationHandler : public KWTSList<GVNotification*> {
 public:
  ~GVNotificationHandler() override;
  // False when the notification is there already.
  KWTBoolean Add(GVNotification* notification);
  // Handled at the first notification that handles the event.
  GVNotification::result Notify(GVObject* object, GVEvent& event);
};

class COREMETA_API GVNotificationEntry {
 public:
  GVNotificationEntry();
  GVNotificationEntry(const GVNotificationEntry&) = delete;
  GVNotificationEntry& operator=(const GVNotificationEntry&) = delete;
  ~GVNotificationEntry();

  // Files the notification under the kind; the kind's handler is made
  // even without one (then false).
  KWTBoolean Register(long eventKind, GVNotification* notification);
  KWTBoolean RegisterForAllEvents(GVNotification* notification);
  // The kind's handler when there is one (the catch-all is then not
  // asked), else the catch-all, else not handled.
  GVNotification::result Notify(GVObject* object, GVEvent& event);

  GVNotificationEntry* GetAncestor() const { return m_pxAncestor; }
  void SetAncestor(GVNotificationEntry* ancestor) { m_pxAncestor = ancestor; }

 private:
  KWTHDict<long, GVNotificationHandler*> m_xHandlers;
  GVNotificationHandler* m_pxCatchAll = nullptr;
  GVNotificationEntry* m_pxAncestor = nullptr;
};

class COREMETA_API GVNotificationDirectory : public KWTHDict<std::int16_t, GVNotificationEntry*> {
 public:
  GVNotificationDirectory(const GVNotificationDirectory&) = delete;
  GVNotificationDirectory& operator=(const GVNotificationDirectory&) = delete;
  ~GVNotificationDirectory() override;

  static GVNotificationDirectory* GetInstance();
  static unsigned HashId(const std::int16_t& type);

  // Runs the type's entry, then its ancestors while nothing handled it.
  GVNotification::result Notify(std::int16_t type, GVObject* object, GVEvent& event);
  // The type's entry, made when missing; an alias type's entry chains to
  // its value type's entry whatever ancestor is given.
  GVNotificationEntry* CreateEntry(std::int16_t type, std::int16_t ancestorType);
  // Kind 0 makes the notification the entry's catch-all.
  KWTBoolean RegisterNotification(std::int16_t type, std::int16_t ancestorType, long eventKind,
                                  GVNotification* notification);
  // A class constructor's registration: the entry chains to the ancestor in
  // the context's notification slot; with last the type takes that slot.
  static void Register(std::int16_t type, GVFactoryContext* context, long eventKind,
                       GVNotification* notification, KWTBoolean last);
  KWTBoolean ContainsEntry(std::int16_t type) const;

  static GVNotificationDirectory* c_pxSingleton;

 private:
  GVNotificationDirectory();
};
