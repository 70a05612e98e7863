/*
 * Runs registered semantics on an object for a given mode and lets one of them veto. A single
 * registry, built on first use, maps type codes to handlers, and a handler links to an ancestor
 * handler so that a type also runs what its ancestors hold. Registration goes through
 * CreateHandler, which makes and links the handler before the semantic joins its own or external
 * list. Firing walks that chain, gated by interest masks that flow from ancestors down to
 * descendants.
 */
#include "framework/coremeta/gv_object_sem.h"

#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_factory_registry.h"

namespace {

[[noreturn]] void Unexpected(int line) {
  throw EXUnexpected(KWTString("gv_object_sem.cpp"), KWTString(std::to_string(line).c_str()));
}

}  // namespace

GVObjectSemContext::~GVObjectSemContext() = default;
KWTBoolean GVObjectSemContext::PropsExist() const { return KWTFalse; }
GVPasteObjectContext::~GVPasteObjectContext() = default;

GVObjectSem::~GVObjectSem() {
  // Reads the pointer instead of calling GetInstance, so destroying a semantic never builds a
  // registry. The state test keeps it out while the registry is deleting its handlers.
  GVObjectSemReg* reg = GVObjectSemReg::c_pxSingleton;
  if (reg != nullptr && reg->GetState() == GVObjectSemReg::alive) reg->Deregister(this);
}

// 7 is 1 | 2 | 4, the three modes GetModeName knows.
unsigned long GVObjectSem::GetInterests() const { return 7; }

void GVObjectSem::Register(std::int16_t type, GVFactoryContext* context) {
  if (context != nullptr) GVObjectSemReg::Register(type, context, this, KWTTrue);
}

// --- handler ------------------------------------------------------------------

GVObjectSemHandler::GVObjectSemHandler(std::int16_t ancestorType) { SetAncestorType(ancestorType); }

GVObjectSemHandler::~GVObjectSemHandler() {
  m_xOwn.clear();
  m_xExternal.clear();
}

// A semantic is listed once however often it is registered, so it does not fire twice from this
// list. The list holds a bare pointer, which ~GVObjectSem takes out again.
void GVObjectSemHandler::Register(const GVObjectSem* semantic) {
  auto* s = const_cast<GVObjectSem*>(semantic);
  if (s == nullptr || m_xOwn.contains(s) == KWTTrue) return;
  m_xOwn.append(s);
  SetInterests(s->GetInterests(), own);
}

void GVObjectSemHandler::RegisterExternalSemantic(const GVObjectSem* semantic) {
  auto* s = const_cast<GVObjectSem*>(semantic);
  if (s == nullptr || m_xExternal.contains(s) == KWTTrue) return;
  m_xExternal.append(s);
  SetInterests(s->GetInterests(), external);
}

// Both lists are tried, since a semantic may be in each. The interest masks are not narrowed, so a
// list can still be walked for a mode that nobody left in it asked for.
void GVObjectSemHandler::Deregister(const GVObjectSem* semantic) {
  auto* s = const_cast<GVObjectSem*>(semantic);
  m_xOwn.remove(s);
  m_xExternal.remove(s);
}

KWTBoolean GVObjectSemHandler::IsRegistered(const GVObjectSem* semantic) const {
  auto* s = const_cast<GVObjectSem*>(semantic);
  return ToKWTBoolean(m_xOwn.contains(s) == KWTTrue || m_xExternal.contains(s) == KWTTrue);
}

// An earlier link is not undone here, so CreateHandler calls this only while GetAncestor() is
// null. When the type has no handler yet, this one simply stays without an ancestor.
void GVObjectSemHandler::SetAncestorType(std::int16_t ancestorType) {
  GVObjectSemReg* reg = GVObjectSemReg::c_pxSingleton;
  GVObjectSemHandler* ancestor = reg != nullptr ? reg->FindHandler(ancestorType) : nullptr;
  if (ancestor == nullptr || ancestor == this) return;
  // If this handler is already above the new ancestor, the link would close a ring and
  // FireSemantics would recurse without end.
  for (GVObjectSemHandler* h = ancestor; h != nullptr; h = h->m_pxAncestor)
    if (h == this) Unexpected(__LINE__);
  m_pxAncestor = ancestor;
  ancestor->AddDescendant(this);
  // Pulls in the ancestor's masks and hands them further down. The early return in SetInterests
  // relies on descendants holding at least these bits.
  SetInterests(ancestor->m_anInterests[own], own);
  SetInterests(ancestor->m_anInterests[external], external);
}

void GVObjectSemHandler::AddDescendant(GVObjectSemHandler* handler) {
  m_xDescendants.append(handler);
}

void GVObjectSemHandler::SetInterests(unsigned long mask, type kind) {
  // Bits held here are already in the descendants, so the walk can stop. With 1 held and mask 7, 1
  // & 7 is 1, so the mask grows to 7 and is passed down.
  if ((m_anInterests[kind] & mask) == mask) return;
  m_anInterests[kind] |= mask;
  for (GVObjectSemHandler* d : m_xDescendants.items()) d->SetInterests(mask, kind);
}

// Joins both sides of the gap: with 1 above 2 above 3, unchaining 2 leaves 3 directly under 1. The
// masks need no update, because 3 already received those of 1 through 2. Without an ancestor, the
// descendants become roots.
void GVObjectSemHandler::Unchain() {
  if (m_pxAncestor != nullptr) m_pxAncestor->m_xDescendants.remove(this);
  for (GVObjectSemHandler* d : m_xDescendants.items()) {
    d->m_pxAncestor = m_pxAncestor;
    if (m_pxAncestor != nullptr) m_pxAncestor->AddDescendant(d);
  }
  m_xDescendants.clear();
  m_pxAncestor = nullptr;
}

// Result 1 is a veto: it ends the run and names the semantic in vetoer, which is otherwise left as
// it was. Result 2 ends the run only when the own type goes first, reported through stopped; in
// the other order it counts like 0.
GVObjectSem::result GVObjectSemHandler::FireList(KWTSList<GVObjectSem*>& list,
                                                 GVObjectSem::mode mode, GVObject* object,
                                                 GVObjectSem*& vetoer, GVObjectSemContext* context,
                                                 KWTBoolean ownTypeFirst, bool& stopped) {
  // By index: semantics may register further ones while they fire.
  for (std::size_t i = 0; i < list.entries(); ++i) {
    GVObjectSem* semantic = *std::next(list.items().begin(), static_cast<long>(i));
    GVObjectSem::result r = semantic->Fire(mode, object, context);
    if (r == 1) {
      vetoer = semantic;
      return 1;
    }
    if (r == 2 && ownTypeFirst == KWTTrue) {
      stopped = true;
      return 2;
    }
  }
  return 0;
}

// For a type 2 under 1, ownTypeFirst runs the lists of 2 and then those of 1, and a result 2 from
// type 2 keeps 1 from running. Otherwise 1 runs first and only its veto keeps 2 from running.
GVObjectSem::result GVObjectSemHandler::FireSemantics(GVObjectSem::mode mode, GVObject* object,
                                                      GVObjectSem*& vetoer,
                                                      GVObjectSemContext* context,
                                                      KWTBoolean ownTypeFirst) {
  if (ownTypeFirst != KWTTrue && m_pxAncestor != nullptr &&
      m_pxAncestor->FireSemantics(mode, object, vetoer, context, ownTypeFirst) == 1)
    return 1;
  bool stopped = false;
  // The mask includes the ancestors' interests and gates the list as a whole, so Fire can receive
  // a mode that the semantic's own GetInterests left out.
  if ((m_anInterests[own] & mode) != 0) {
    GVObjectSem::result r = FireList(m_xOwn, mode, object, vetoer, context, ownTypeFirst, stopped);
    if (r == 1 || stopped) return r;
  }
  if ((m_anInterests[external] & mode) != 0) {
    GVObjectSem::result r =
        FireList(m_xExternal, mode, object, vetoer, context, ownTypeFirst, stopped);
    if (r == 1 || stopped) return r;
  }
  if (ownTypeFirst == KWTTrue && m_pxAncestor != nullptr) {
    GVObjectSem::result r =
        m_pxAncestor->FireSemantics(mode, object, vetoer, context, ownTypeFirst);
    if (r != 0) return r;
  }
  return 0;
}

// --- registry -----------------------------------------------------------------

GVObjectSemReg* GVObjectSemReg::c_pxSingleton = nullptr;
bool GVObjectSemReg::ms_bDead = false;

GVObjectSemReg::GVObjectSemReg() : m_xHandlers(GVFactoryRegistry::HashFactoryKey, 64) {}

GVObjectSemReg::~GVObjectSemReg() {
  // Set before the deletes, since c_pxSingleton still points here and ~GVObjectSem checks this
  // state before calling Deregister.
  m_nState = dying;
  for (auto& bucket : m_xHandlers.storage().table())
    for (auto& slot : bucket) delete slot.entry.second;
  m_xHandlers.clear();
  // From here on GetInstance returns null instead of building a second registry, and the static
  // Register does nothing.
  ms_bDead = true;
  c_pxSingleton = nullptr;
}

GVObjectSemReg* GVObjectSemReg::GetInstance() {
  if (ms_bDead) return nullptr;
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVObjectSemReg;
  return c_pxSingleton;
}

GVObjectSemHandler* GVObjectSemReg::FindHandler(std::int16_t type) const {
  GVObjectSemHandler* handler = nullptr;
  return m_xHandlers.find(type, handler) == KWTTrue ? handler : nullptr;
}

// A null semantic still creates and links the handler, which gives the type a place in the chain.
void GVObjectSemReg::Register(std::int16_t type, GVFactoryContext* context,
                              const GVObjectSem* semantic, KWTBoolean last) {
  GVObjectSemReg* reg = GetInstance();
  if (reg == nullptr || context == nullptr) return;
  reg->CreateHandler(type, context, last);
  GVObjectSemHandler* handler = reg->FindHandler(type);
  if (handler == nullptr) Unexpected(__LINE__);
  if (semantic != nullptr) handler->Register(semantic);
}

void GVObjectSemReg::RegisterExternalSemantic(std::int16_t type, const GVObjectSem* semantic,
                                              KWTBoolean last) {
  // With no context the ancestor code is 0. A later Register with a context can still link the
  // handler, as long as it has no ancestor by then.
  CreateHandler(type, nullptr, last);
  GVObjectSemHandler* handler = FindHandler(type);
  if (handler == nullptr) Unexpected(__LINE__);
  handler->RegisterExternalSemantic(semantic);
}

KWTBoolean GVObjectSemReg::CreateHandler(std::int16_t type, GVFactoryContext* context,
                                         KWTBoolean last) {
  // Read before the context is overwritten below. If 5 and then 9 register through one context
  // with last set, and neither is translated, 5 takes the context's earlier ancestor and leaves 5
  // there, which 9 then finds.
  std::int16_t ancestor =
      context != nullptr ? context->GetAncestorType(GVFactoryContext::object_semantics) : 0;
  bool made = false;
  if (FindHandler(type) == nullptr) {
    m_xHandlers.insertKeyAndValue(type, new GVObjectSemHandler(ancestor));
    made = true;
  }
  GVObjectSemHandler* handler = FindHandler(type);
  if (handler == nullptr) Unexpected(__LINE__);
  std::int16_t translated = GVFactoryRegistry::Translate(type, KWTTrue);
  if (translated != type) {
    // A type that translates to another hangs under that other type's handler, unless the
    // constructor has already linked it, and does not become the context's ancestor.
    if (handler->GetAncestor() == nullptr) handler->SetAncestorType(translated);
  } else if (context != nullptr && last == KWTTrue) {
    if (handler->GetAncestor() == nullptr) handler->SetAncestorType(ancestor);
    context->SetAncestorType(GVFactoryContext::object_semantics, type);
  }
  return ToKWTBoolean(made);
}

void GVObjectSemReg::Deregister(std::int16_t type) {
  GVObjectSemHandler* handler = FindHandler(type);
  if (handler == nullptr) return;
  // Must come before the delete, or the ancestor and the descendants would keep pointers to a
  // freed handler.
  handler->Unchain();
  m_xHandlers.remove(type);
  delete handler;
}

// Visits every handler, because one semantic may be registered for several types.
void GVObjectSemReg::Deregister(const GVObjectSem* semantic) {
  for (auto& bucket : m_xHandlers.storage().table())
    for (auto& slot : bucket) {
      if (slot.entry.second == nullptr) Unexpected(__LINE__);
      slot.entry.second->Deregister(semantic);
    }
}

KWTBoolean GVObjectSemReg::IsRegistered(std::int16_t type) const {
  return ToKWTBoolean(FindHandler(type) != nullptr);
}

KWTBoolean GVObjectSemReg::IsRegistered(std::int16_t type, const GVObjectSem* semantic) const {
  GVObjectSemHandler* handler = FindHandler(type);
  return ToKWTBoolean(handler != nullptr && handler->IsRegistered(semantic) == KWTTrue);
}

KWTBoolean GVObjectSemReg::IsRegistered(const GVObjectSem* semantic) const {
  auto& handlers = const_cast<KWTHDict<std::int16_t, GVObjectSemHandler*>&>(m_xHandlers);
  for (const auto& bucket : handlers.storage().table())
    for (const auto& slot : bucket)
      if (slot.entry.second->IsRegistered(semantic) == KWTTrue) return KWTTrue;
  return KWTFalse;
}

// Takes a single mode, not a mask: 3, for example, gives "Invalid mode".
KWTString GVObjectSemReg::GetModeName(GVObjectSem::mode mode) {
  switch (mode) {
    case 1:
      return KWTString("PostCreation");
    case 2:
      return KWTString("PreDestructon");
    case 4:
      return KWTString("CalculateData");
    default:
      return KWTString("Invalid mode");
  }
}
