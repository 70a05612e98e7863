#pragma once
// The iterator family: walks over the objects that lie under one object
// (its container). An iterator is itself a repository object of class -2,
// made by the class factory or by a container's GetIterator, used by one
// caller and deleted by it; while bound it holds one use of its container.
//
//   CQNIterator             yields its container only (order 0x0080)
//   CQNRepositoryIterator   libraries (and what the library iterator yields
//                           of each), users, permission profiles
//   CQNLibraryIterator      nothing in this layer; client layers supply
//   CQNSubjectAreaIterator  working ones through their class factory
//   CQNListIterator         the members of a list, in list, name or class
//                           name order
//
// The operations added after those of CQNBaseObject, in this order:
// Initialize, IterateOver, Yields, GetNext, Get, Filter, SetOrder and the
// protected DoTheGet.
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

class CQNLibrary;
class CQNList;
class CQNSubjectArea;

// Order bits.
inline constexpr WORD kIterSortKey = 0x0007;  // list iterator: 0 list, 1 name, 2 class name
inline constexpr WORD kIterSkipped = 0x0008;  // yield skipped objects too
inline constexpr WORD kIterNothing = 0x0010;  // a list iterator yields nothing
inline constexpr WORD kIterNoLibraries =
    0x0060;  // (either bit) the repository leaves its libraries out
inline constexpr WORD kIterContainerFirst = 0x0080;  // GetFirst answers the container itself

// State bits.
inline constexpr WORD kIterHoldsUse = 0x8000;
inline constexpr WORD kIterMarked = 0x4000;
inline constexpr WORD kIterChainWalk = 0x2000;
inline constexpr WORD kIterDescends = 0x1000;
inline constexpr WORD kIterEmpty = 0x0800;

// The class id of every iterator.
inline constexpr SHORT kIteratorClass = -2;

class REPOOBJECTS_API CQNIterator : public CQNBaseObject {
 public:
  CQNIterator(CQNObject* object, unsigned short order, long depthLimit);
  CQNIterator(const CQNIterator&) = delete;
  CQNIterator& operator=(const CQNIterator&) = delete;
  // Gives back the use of the container and frees the marks.
  ~CQNIterator() override;

  // An iterator never reaches the database.
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override { return kTvrNotSupported; }
  TVRRC ServerDelete() override { return kTvrNotSupported; }
  int IsServerObject() override { return 0; }

  // --- Operations added here, in their order ---
  // Restarts the walk for the class (0 every class, -1 the marked objects).
  virtual void Initialize(int select);
  // Binds the iterator to another container (null: none); with `from`, its
  // root and depth limit are taken over.
  virtual void IterateOver(CQNObject* object, CQNIterator* from);
  // Whether a walk for the class can yield anything.
  virtual int Yields(unsigned short) { return 0; }
  // The next object, or null at the end.
  virtual CQNObject* GetNext();
  // One step of the subclass walk (null: the end).
  virtual CQNObject* Get() { return nullptr; }
  // Nonzero: the chain walk yields the object whatever its skipped flag.
  virtual int Filter(CQNObject*) { return 0; }
  virtual void SetOrder(unsigned short order) { m_nOrder = order; }

  // The container first with order 0x0080, else the first object of the
  // walk (null: nothing to yield).
  CQNObject* GetFirst(int select);
  // The number of objects a walk for the class yields (moves the iterator).
  unsigned long GetCount(int select);
  // Records the current object; GetFirst(-1) yields the records in order.
  void Mark();
  // The next recorded object (made current), null after the last.
  CQNObject* GetMarked();
  // Always 1; a positive limit without a root becomes -1.
  int SetDepthLimit(long limit);
  // Whether the object lies within the depth limit below the root
  // (inclusive: at the limit too).
  int IsInDepthRange(CQNObject* object, int inclusive);

  CQNObject* GetCurrent() const { return m_pCurrent; }
  CQNObject* GetObject() const { return m_pObject; }
  bool IsActive() const { return m_pObject != nullptr; }
  CQNObject* GetRootObject() const { return m_pRoot; }
  long GetDepthLimit() const { return m_nDepthLimit; }
  unsigned short GetOrder() const { return m_nOrder; }
  int GetSelect() const { return m_nSelect; }
  void SetSelect(int select) { m_nSelect = select; }
  WORD GetState() const { return m_nState; }

 protected:
  virtual CQNObject* DoTheGet() { return Get(); }
  // One step of the chain walk: 1 when it has decided (found, or null for
  // the end), 0 when the subclass walk decides.
  int Get(CQNObject*& found);
  // Sets up a chain walk from the field that holds the chain's first object,
  // descending into each chain object through `descent` when one is given.
  void WalkChain(CQNObject** head, CQNIterator* descent);

  int m_nSelect = 0;
  CQNObject* m_pCurrent = nullptr;
  CQNObject* m_pCursor = nullptr;
  CQNIterator* m_pNested = nullptr;
  CQNObject** m_ppChainHead = nullptr;
  CQNIterator* m_pDescent = nullptr;
  std::vector<CQNObject*> m_Marks;
  long m_nMarkCursor = -1;
  CQNObject* m_pObject = nullptr;
  unsigned short m_nOrder = 0;
  WORD m_nState = 0;
  CQNObject* m_pRoot = nullptr;
  long m_nDepthLimit = -1;
  long m_nLastDepth = 0;
  int m_nLastClass = 0;
};

class REPOOBJECTS_API CQNRepositoryIterator : public CQNIterator {
 public:
  // Phases of the walk over every class.
  static constexpr WORD kPhaseUsers = 0x1;
  static constexpr WORD kPhaseLibraries = 0x2;
  static constexpr WORD kPhaseProfiles = 0x4;

  // The inner library iterator comes from the current class factory.
  CQNRepositoryIterator(CQNRepository* repository, unsigned short order, long depthLimit);
  ~CQNRepositoryIterator() override;
  const char* GetClassName() override { return "Repository Iterator"; }

  void Initialize(int select) override;
  int Yields(unsigned short classId) override;
  using CQNIterator::Get;
  CQNObject* Get() override;
  void SetOrder(unsigned short order) override;

  CQNIterator* GetLibraryIterator() const { return m_pLibraryIterator; }

 private:
  bool LeavesLibrariesOut() const { return (m_nOrder & kIterNoLibraries) != 0; }
  CQNRepository* Repository() const;

  WORD m_nPhase = 0;
  CQNIterator* m_pLibraryIterator = nullptr;
};

class REPOOBJECTS_API CQNLibraryIterator : public CQNIterator {
 public:
  CQNLibraryIterator(CQNLibrary* library, unsigned short order, long depthLimit);
  ~CQNLibraryIterator() override;
  const char* GetClassName() override { return "Library Iterator"; }

  void Initialize(int select) override;
  using CQNIterator::Get;
  CQNObject* Get() override;

 protected:
  WORD m_nPhase = 0;
};

class REPOOBJECTS_API CQNSubjectAreaIterator : public CQNIterator {
 public:
  CQNSubjectAreaIterator(CQNSubjectArea* area, unsigned short order, long depthLimit);
  ~CQNSubjectAreaIterator() override;
  const char* GetClassName() override { return "Subject Area Iterator"; }

  void Initialize(int select) override;
  using CQNIterator::Get;
  CQNObject* Get() override;
  void SetOrder(unsigned short order) override;

 protected:
  WORD m_nPhase = 0;
  // The inner iterator of a client layer (nothing in this layer sets it).
  CQNIterator* m_pInner = nullptr;
};

class REPOOBJECTS_API CQNListIterator : public CQNIterator {
 public:
  CQNListIterator(CQNList* list, unsigned short order, long depthLimit);
  ~CQNListIterator() override;
  const char* GetClassName() override { return "List Iterator"; }

  void Initialize(int select) override;
  using CQNIterator::Get;
  CQNObject* Get() override;

  long GetPosition() const { return m_nPosition; }

 private:
  // The member after the position in name (1) or class-name (2) order.
  CQNObject* NextInKeyOrder(int key);

  long m_nPosition = -1;
};
