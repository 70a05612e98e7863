#pragma once
// Walkers yield framework objects one at a time; agents drive a walker to
// its end and act on each object. A walker serves one user at a time: a
// second user that asks for a held walker invalidates the holder instead.
// The depth-first walker yields an object before everything it owns, the
// ownees of one owner from the last to the first, without recursion (the
// objects still to visit wait on a heap stack).
#include <vector>

#include "coremeta_export.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_stack.h"
#include "framework/coretools/kwt_string.h"

class GVObject;
class GVWalkerUser;
class GVVisitorUser;

// What happens to each object a walk yields; objects call it back through
// their AcceptVisitor. A visitor serves one holder at a time, as a walker.
class COREMETA_API GVVisitor {
 public:
  GVVisitor() = default;
  GVVisitor(const GVVisitor&) = default;
  GVVisitor& operator=(const GVVisitor&) = default;
  virtual ~GVVisitor();
  virtual void Visit(GVObject*) {}
  // As GVWalker::Use.
  KWTBoolean Use(GVVisitorUser* user, KWTBoolean take);
  GVVisitorUser* GetUser() const { return m_pxUser; }

 private:
  GVVisitorUser* m_pxUser = nullptr;
};

class COREMETA_API GVVisitorUser {
 public:
  explicit GVVisitorUser(GVVisitor* visitor);
  GVVisitorUser(const GVVisitorUser&) = delete;
  GVVisitorUser& operator=(const GVVisitorUser&) = delete;
  virtual ~GVVisitorUser();
  virtual void InvalidateVisitor() = 0;
  GVVisitor* GetVisitor() const { return m_pxVisitor; }

 private:
  GVVisitor* m_pxVisitor;
};

class COREMETA_API GVWalker {
 public:
  GVWalker(const GVWalker&) = delete;
  GVWalker& operator=(const GVWalker&) = delete;
  // Invalidates a user still recorded, which then no longer names it.
  virtual ~GVWalker();
  virtual void Reset(GVObject* start) = 0;
  // To the next object; false at the end.
  virtual KWTBoolean Traverse() = 0;
  virtual GVObject* GetValue() const = 0;

  // A null start is ignored.
  void SetStart(GVObject* start);
  GVObject* GetStart() const { return m_pxStart; }
  // Taking a free walker records the user (true); taking a held one
  // invalidates the holder, keeps it recorded and answers false. Releasing
  // clears the record when the user is the recorded one (true).
  KWTBoolean Use(GVWalkerUser* user, KWTBoolean take);
  GVWalkerUser* GetUser() const { return m_pxUser; }

 protected:
  explicit GVWalker(GVObject* start) : m_pxStart(start) {}

 private:
  GVObject* m_pxStart;
  GVWalkerUser* m_pxUser = nullptr;
};

class COREMETA_API GVWalkerUser {
 public:
  explicit GVWalkerUser(GVWalker& walker);
  GVWalkerUser(const GVWalkerUser&) = delete;
  GVWalkerUser& operator=(const GVWalkerUser&) = delete;
  // Releases the walker when it still names one.
  virtual ~GVWalkerUser();
  // The walker tells its user to stop using it.
  virtual void InvalidateWalker() = 0;

 private:
  friend class GVWalker;
  // Kept after an invalidation by another user, so that this user still
  // releases the walker; cleared only when the walker itself ends.
  GVWalker* m_pxWalker;
};

class COREMETA_API GVAgent : public GVWalkerUser {
 public:
  // Becomes the walker's user; valid whatever the walker answered.
  explicit GVAgent(GVWalker& walker);
  ~GVAgent() override;
  void InvalidateWalker() override;
  // Runs the walker from where it stands to its end, or until the agent is
  // invalidated.
  void Execute();
  KWTBoolean IsValid() const { return m_bValid; }

 protected:
  virtual void Act(GVObject* object) = 0;
  void Invalidate() { m_bValid = KWTFalse; }

 private:
  GVWalker* m_pxWalker;
  KWTBoolean m_bValid = KWTTrue;
};

// An agent that lets every object its walker yields accept its visitor.
class COREMETA_API GVVisitorAgent : public GVAgent, public GVVisitorUser {
 public:
  GVVisitorAgent(GVWalker& walker, GVVisitor& visitor);
  ~GVVisitorAgent() override;
  void InvalidateVisitor() override;

 protected:
  void Act(GVObject* object) override;

 private:
  GVVisitor* m_pxAppliedVisitor;
};

class COREMETA_API GVDepthFirstWalker : public GVWalker {
 public:
  // The start enters the stack only when the filter (not owned, may be null)
  // accepts it; a null start never does.
  GVDepthFirstWalker(GVObject* start, KWTFilter<GVObject*>* filter);
  ~GVDepthFirstWalker() override;
  // Starts again at start, which the filter is not asked about.
  void Reset(GVObject* start) override;
  KWTBoolean Traverse() override;
  GVObject* GetValue() const override { return m_pxCurrent; }

 protected:
  // Pushes the object's ownees in their list order.
  virtual void LoadStack(GVObject* object);
  void Push(GVObject* object);
  GVObject* Pop();

 private:
  // The objects still to visit, the next at the back.
  std::vector<GVObject*> m_xStack;
  GVObject* m_pxCurrent = nullptr;
  KWTFilter<GVObject*>* m_pxFilter;
};

namespace pm::coremeta {
// The root and every object it owns, in the order a GVDepthFirstWalker
// without a filter visits them (the root first, the last ownee of each
// object before its others), gathered in one pass without a walker: the
// callers that visit a whole model (tens of thousands of objects) read the
// list ahead of the object in hand.
COREMETA_API std::vector<GVObject*> TreeInWalkOrder(GVObject* root);
}  // namespace pm::coremeta
