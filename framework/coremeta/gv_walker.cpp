/*
 * Walks trees of owned objects and ties a walker to its recorded user, so that either can end
 * first. An agent presents itself to the walker when constructed; Execute then alternates Traverse
 * and Act, and Traverse has already stacked an object's ownees when Act receives it. Invalidation
 * comes back through InvalidateWalker or InvalidateVisitor, which marks the agent invalid and so
 * stops the loop.
 */
#include "framework/coremeta/gv_walker.h"

#include "framework/coremeta/gv_object.h"

GVWalker::~GVWalker() {
  // Both links are cut before the callback, so the user's own destructor later finds a null walker
  // and makes no call into the ended one.
  GVWalkerUser* user = m_pxUser;
  m_pxUser = nullptr;
  if (user == nullptr) return;
  user->m_pxWalker = nullptr;
  user->InvalidateWalker();
}

void GVWalker::SetStart(GVObject* start) {
  if (start != nullptr) m_pxStart = start;
}

KWTBoolean GVWalker::Use(GVWalkerUser* user, KWTBoolean take) {
  if (take == KWTTrue) {
    if (m_pxUser == nullptr) {
      m_pxUser = user;
      return KWTTrue;
    }
    // The newcomer is not recorded, so its release in ~GVWalkerUser fails the identity test below
    // and cannot clear the holder's record.
    m_pxUser->InvalidateWalker();
    return KWTFalse;
  }
  if (m_pxUser != user) return KWTFalse;
  m_pxUser = nullptr;
  return KWTTrue;
}

GVWalkerUser::GVWalkerUser(GVWalker& walker) : m_pxWalker(&walker) { walker.Use(this, KWTTrue); }

GVWalkerUser::~GVWalkerUser() {
  if (m_pxWalker != nullptr) m_pxWalker->Use(this, KWTFalse);
}

GVAgent::GVAgent(GVWalker& walker) : GVWalkerUser(walker), m_pxWalker(&walker) {}

GVAgent::~GVAgent() = default;

void GVAgent::InvalidateWalker() {
  Invalidate();
  m_pxWalker = nullptr;
}

void GVAgent::Execute() {
  // Act may lead to an invalidation of this agent, so validity and pointer are tested again before
  // each Traverse.
  while (m_bValid == KWTTrue && m_pxWalker != nullptr && m_pxWalker->Traverse() == KWTTrue) {
    Act(m_pxWalker->GetValue());
  }
}

GVVisitor::~GVVisitor() = default;

KWTBoolean GVVisitor::Use(GVVisitorUser* user, KWTBoolean take) {
  if (take == KWTTrue) {
    if (m_pxUser == nullptr) {
      m_pxUser = user;
      return KWTTrue;
    }
    m_pxUser->InvalidateVisitor();
    return KWTFalse;
  }
  if (m_pxUser != user) return KWTFalse;
  m_pxUser = nullptr;
  return KWTTrue;
}

GVVisitorUser::GVVisitorUser(GVVisitor* visitor) : m_pxVisitor(visitor) {
  if (visitor != nullptr) visitor->Use(this, KWTTrue);
}

GVVisitorUser::~GVVisitorUser() {
  if (m_pxVisitor != nullptr) m_pxVisitor->Use(this, KWTFalse);
}

GVVisitorAgent::GVVisitorAgent(GVWalker& walker, GVVisitor& visitor)
    : GVAgent(walker), GVVisitorUser(&visitor), m_pxAppliedVisitor(&visitor) {}

// The visitor is released by the holder part, then the walker.
GVVisitorAgent::~GVVisitorAgent() = default;

void GVVisitorAgent::InvalidateVisitor() {
  Invalidate();
  m_pxAppliedVisitor = nullptr;
}

void GVVisitorAgent::Act(GVObject* object) {
  if (IsValid() == KWTTrue && object != nullptr && m_pxAppliedVisitor != nullptr)
    object->AcceptVisitor(m_pxAppliedVisitor);
}

GVDepthFirstWalker::GVDepthFirstWalker(GVObject* start, KWTFilter<GVObject*>* filter)
    : GVWalker(start), m_pxFilter(filter) {
  Push(start);
}

GVDepthFirstWalker::~GVDepthFirstWalker() = default;

void GVDepthFirstWalker::Reset(GVObject* start) {
  // SetStart ignores null, so Reset(nullptr) keeps the old start on record but leaves the stack
  // empty, and the next Traverse answers false.
  SetStart(start);
  m_xStack.clear();
  if (start != nullptr) m_xStack.push_back(start);
  m_pxCurrent = nullptr;
}

KWTBoolean GVDepthFirstWalker::Traverse() {
  if (m_xStack.empty()) return KWTFalse;
  m_pxCurrent = Pop();
  // If R owns A then B, and A owns C, the stack goes [R], [A, B], [A], [C], which yields R, B, A,
  // C.
  LoadStack(m_pxCurrent);
  return KWTTrue;
}

void GVDepthFirstWalker::LoadStack(GVObject* object) {
  if (object == nullptr) return;
  for (GVObject* ownee : object->GetOwnees().items()) Push(ownee);
}

void GVDepthFirstWalker::Push(GVObject* object) {
  if (object == nullptr) return;
  // A refused object is never popped, so its ownees are not loaded through it: the filter cuts off
  // whole branches, not single objects.
  if (m_pxFilter == nullptr || m_pxFilter->Test(object) == KWTTrue) m_xStack.push_back(object);
}

GVObject* GVDepthFirstWalker::Pop() {
  if (m_xStack.empty()) return nullptr;
  GVObject* next = m_xStack.back();
  m_xStack.pop_back();
  return next;
}

namespace pm::coremeta {
std::vector<GVObject*> TreeInWalkOrder(GVObject* root) {
  std::vector<GVObject*> objects;
  if (root == nullptr) return objects;
  std::vector<GVObject*> pending{root};
  while (!pending.empty()) {
    GVObject* object = pending.back();
    pending.pop_back();
    objects.push_back(object);
    for (GVObject* ownee : object->GetOwnees().items()) {
      if (ownee == nullptr) continue;
      // The object is reached soon: asked for now (a hint only).
      __builtin_prefetch(ownee);
      // Pushing in list order and taking from the back matches LoadStack and Pop; changing one
      // side alone would make the two orders differ.
      pending.push_back(ownee);
    }
  }
  return objects;
}
}  // namespace pm::coremeta
