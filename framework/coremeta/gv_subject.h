#pragma once
// Subjects and subscribers. A subject keeps one subscription record per
// subscriber, in ascending order of the subscriber's address, and hands an
// event to every live subscriber whose kind mask meets the event's mask.
// Each record lives in its list node, so that finding a subscriber's place
// reads one block per record and a subscription is one allocation.
// Records die when their count falls to 0 and are removed in batches (more
// than 10 dead ones) once no holder walks the subject, so subscribers may
// subscribe and unsubscribe while a notification runs.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_block_pool.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_item.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_reference.h"

class GVSubject;
class GViSubscriberListIter;

// The subjects a subscriber is subscribed to.
class COREMETA_API GVSubjectListIter {
 public:
  virtual ~GVSubjectListIter();
  virtual GVSubject* GetValue() = 0;
  // To the next subject; false at the end.
  virtual KWTBoolean operator++() = 0;
};

class COREMETA_API GVSubscriber {
 public:
  GVSubscriber() = default;
  GVSubscriber(const GVSubscriber&) = default;
  GVSubscriber& operator=(const GVSubscriber&) = default;
  // Unsubscribes (without clearing kinds) from every subject that
  // GetSubjectIterator lists.
  virtual ~GVSubscriber();
  virtual void Notify(GVEvent& event) = 0;
  // None here (owned false).
  virtual GVSubjectListIter* GetSubjectIterator(KWTBoolean& owned);
};

// One subscription record. The count does not wrap: a record dies only
// when every subscription it counts was removed.
class COREMETA_API GVSubscriberReference {
 public:
  GVSubscriberReference() = default;
  GVSubscriberReference(GVSubscriber* subscriber, unsigned kind) { Initialize(subscriber, kind); }
  // Records come and go with their subjects' subscribers: from the block pool.
  static void* operator new(std::size_t size) { return pm::coremeta::BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    pm::coremeta::BlockPool::Free(block, size);
  }

  void Initialize(GVSubscriber* subscriber, unsigned kind);
  std::uint32_t AddReference();
  // Down by 1 while above 0; answers the count.
  std::uint32_t RemoveReference();
  std::uint32_t GetReferenceCount() const { return m_nCount; }
  unsigned GetSubscriberType() const { return m_nKinds; }
  void SetSubscriberType(unsigned kinds) { m_nKinds = static_cast<std::uint8_t>(kinds & 0xFF); }
  GVSubscriber* GetSubscriber() const { return m_pxSubscriber; }
  void SetSubscriber(GVSubscriber* subscriber) { m_pxSubscriber = subscriber; }
  // Same subscriber.
  bool operator==(const GVSubscriberReference& other) const {
    return m_pxSubscriber == other.m_pxSubscriber;
  }

 private:
  GVSubscriber* m_pxSubscriber = nullptr;
  std::uint32_t m_nCount = 0;
  std::uint8_t m_nKinds = 0;
};

class COREMETA_API GVSubject : public GVDebug {
 public:
  // Subscriber kinds.
  static constexpr unsigned kOwner = 1;
  static constexpr unsigned kReferenceHolder = 4;
  // More dead records than this are removed once the subject is free.
  static constexpr std::uint32_t kCleanUpThreshold = 10;

  GVSubject() = default;
  GVSubject(const GVSubject&) = delete;
  GVSubject& operator=(const GVSubject&) = delete;
  // Must not run while the subject is held.
  ~GVSubject() override;

  void AddSubscriber(GVSubscriber* subscriber, unsigned kind);
  // Counts the subscriber's live record down and clears the kinds of the
  // mask from it (never kind 4).
  void RemoveSubscriber(GVSubscriber* subscriber, unsigned kindMask);
  // Deletes every record; subscribers are not told.
  void RemoveAllSubscribers();
  void NotifySubscribers(GVEvent& event);
  unsigned Dump(std::ofstream& stream, long level) override;

  // The records in subscriber order, dead ones included; for walks and
  // inspection. The records stay in the subject's list nodes; a walk sees
  // each as a pointer to it.
  using RecordList =
      std::list<GVSubscriberReference, pm::coremeta::PoolAllocator<GVSubscriberReference>>;
  class SubscriberList {
   public:
    class Items {
     public:
      class const_iterator {
       public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = GVSubscriberReference*;
        using difference_type = std::ptrdiff_t;
        using pointer = GVSubscriberReference* const*;
        using reference = GVSubscriberReference*;
        const_iterator() = default;
        explicit const_iterator(RecordList::const_iterator at) : m_xAt(at) {}
        GVSubscriberReference* operator*() const {
          return const_cast<GVSubscriberReference*>(&*m_xAt);
        }
        const_iterator& operator++() {
          ++m_xAt;
          return *this;
        }
        const_iterator operator++(int) {
          const_iterator before = *this;
          ++m_xAt;
          return before;
        }
        const_iterator& operator--() {
          --m_xAt;
          return *this;
        }
        bool operator==(const const_iterator& other) const { return m_xAt == other.m_xAt; }
        RecordList::const_iterator Base() const { return m_xAt; }

       private:
        RecordList::const_iterator m_xAt;
      };
      using iterator = const_iterator;
      explicit Items(const RecordList& records) : m_pxRecords(&records) {}
      const_iterator begin() const { return const_iterator(m_pxRecords->begin()); }
      const_iterator end() const { return const_iterator(m_pxRecords->end()); }
      std::size_t size() const { return m_pxRecords->size(); }
      bool empty() const { return m_pxRecords->empty(); }
      GVSubscriberReference* front() const { return *begin(); }
      GVSubscriberReference* back() const { return *std::prev(end()); }

     private:
      const RecordList* m_pxRecords;
    };
    Items items() const { return Items(m_xRecords); }
    std::size_t entries() const { return m_xRecords.size(); }

   private:
    friend class GVSubject;
    friend class GViSubscriberListIter;
    RecordList m_xRecords;
  };
  const SubscriberList& GetSubscriberList() const { return m_xList; }
  std::uint32_t GetDeadCount() const { return m_nDead; }

 private:
  friend class GVSubjectUser;
  using Position = RecordList::iterator;

  // Past this many records the subject keeps the index; below it a walk of
  // the short list finds a record sooner than a tree would, and the most
  // subjects (a few subscribers each) allocate no index nodes.
  static constexpr std::size_t kIndexFrom = 16;

  unsigned AddReference();
  unsigned RemoveReference();
  void CleanUpList();
  // The position of the subscriber's record, or of the first record of a
  // larger subscriber (the end when none): where its record is or goes.
  Position LowerBound(const GVSubscriber* subscriber);
  // The subscriber's record's position, or the list's end.
  Position Locate(const GVSubscriber* subscriber);

  SubscriberList m_xList;
  // The list position of each subscriber's record, so that adding and
  // removing find their place without walking the list from its head; kept
  // only while the list is long (empty otherwise).
  std::map<const GVSubscriber*, Position> m_xIndex;
  // Subscribers whose record died since the last clean-up (a revived one
  // may be among them), so that the clean-up visits only these.
  std::vector<const GVSubscriber*> m_xDied;
  std::uint32_t m_nDead = 0;
  std::uint16_t m_nInUse = 0;
};

// Holds a subject: no record leaves its list while a holder lives.
class COREMETA_API GVSubjectUser {
 public:
  explicit GVSubjectUser(GVSubject& subject);
  GVSubjectUser(const GVSubjectUser& other);
  // Holds the other's subject, then lets its own go.
  GVSubjectUser& operator=(const GVSubjectUser& other);
  virtual ~GVSubjectUser();
  GVSubject* GetSubject() const { return m_pxSubject; }

 private:
  GVSubject* m_pxSubject;
};

// The walk a subscriber list iterator shares among its copies.
class COREMETA_API GViSubscriberListIter : public KWTReference,
                                           public KWTIter<GVSubscriberReference*> {
 public:
  GViSubscriberListIter(GVSubject& subject, KWTFilter<GVSubscriberReference*>* filter,
                        KWTSorter<GVSubscriberReference*>* sorter);
  ~GViSubscriberListIter() override;

 protected:
  void Restart_() override;
  // Live records only.
  bool Step_() override;
  long GetRawCount_() const override;
  GVSubscriberReference* GetRawValue_() const override;

 private:
  GVSubject* m_pxSubject;
  GVSubject::RecordList::const_iterator m_xAt;
  bool m_bStarted = false;
};

class COREMETA_API GVSubscriberListIter : public GVSubjectUser {
 public:
  GVSubscriberListIter(GVSubject* subject, KWTFilter<GVSubscriberReference*>* filter,
                       KWTSorter<GVSubscriberReference*>* sorter);
  GVSubscriberListIter(const GVSubscriberListIter& other);
  GVSubscriberListIter& operator=(const GVSubscriberListIter& other);
  ~GVSubscriberListIter() override;

  // With recount the count (or the sorted snapshot) is taken again.
  void Reset(KWTBoolean recount);
  long GetCount() const;
  KWTBoolean operator++();
  GVSubscriber* GetValue() const;

 private:
  GViSubscriberListIter* m_pxImpl;
};
