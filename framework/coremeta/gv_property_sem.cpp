/*
 * Keeps the semantics attached to the property types of each registered object type and fires them
 * on request. A singleton registry maps object types to handlers; a handler holds two dictionaries
 * of lists, own semantics at index 0 and external ones at index 1, and a link to its ancestor's
 * handler. Registering finds or makes the handler, links it and adds the semantic. A firing climbs
 * to the root ancestor, works back down through the lists and then recurses into the object's
 * heirs, until an answer is not 0. Semantics are borrowed pointers, so they must be deregistered
 * before they die.
 */
#include "framework/coremeta/gv_property_sem.h"

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"

GVPropertySemanticContext::~GVPropertySemanticContext() = default;

// --- handler ------------------------------------------------------------------

GVPropertySemanticHandler::GVPropertySemanticHandler()
    : m_axLists{
          KWTHDict<std::int16_t, GVPropertySemanticList*>(GVFactoryRegistry::HashFactoryKey, 64),
          KWTHDict<std::int16_t, GVPropertySemanticList*>(GVFactoryRegistry::HashFactoryKey, 64)} {}

// Frees the lists only. GVPropertySemantic has a protected destructor, so the semantics cannot be
// deleted through the pointers held here.
GVPropertySemanticHandler::~GVPropertySemanticHandler() {
  for (auto& lists : m_axLists) {
    for (auto& bucket : lists.storage().table())
      for (auto& slot : bucket) delete slot.entry.second;
    lists.clear();
  }
}

GVPropertySemanticList* GVPropertySemanticHandler::FindList(std::int16_t propertyType,
                                                            bool external) const {
  GVPropertySemanticList* list = nullptr;
  return m_axLists[external ? 1 : 0].find(propertyType, list) == KWTTrue ? list : nullptr;
}

void GVPropertySemanticHandler::Add(std::int16_t propertyType, GVPropertySemantic* semantic,
                                    bool external) {
  if (semantic == nullptr || propertyType == 0) return;
  GVPropertySemanticList* list = FindList(propertyType, external);
  if (list == nullptr) {
    list = new GVPropertySemanticList;
    m_axLists[external ? 1 : 0].insertKeyAndValue(propertyType, list);
  }
  // An own semantic that is already listed returns before the masks are touched, as its interests
  // went in with the first Add.
  if (!external) {
    for (GVPropertySemantic* s : list->m_xSemantics)
      if (s == semantic) return;
  }
  list->m_xSemantics.push_back(semantic);
  // Both masks are taken when the semantic is added and only ever gain bits. A semantic that
  // widens its GetInterests() later is not fired for the new mode unless some other semantic
  // brought that bit into both masks.
  list->m_nInterests |= semantic->GetInterests();
  m_anInterests[external ? 1 : 0] |= semantic->GetInterests();
}

KWTBoolean GVPropertySemanticHandler::Holds(const GVPropertySemantic* semantic) const {
  for (const auto& lists : m_axLists) {
    auto& dict = const_cast<KWTHDict<std::int16_t, GVPropertySemanticList*>&>(lists);
    for (const auto& bucket : dict.storage().table())
      for (const auto& slot : bucket)
        for (GVPropertySemantic* s : slot.entry.second->m_xSemantics)
          if (s == semantic) return KWTTrue;
  }
  return KWTFalse;
}

GVPropertySemantic::result GVPropertySemanticHandler::FireList(
    GVPropertySemanticList& list, GVPropertySemantic::mode mode, std::int16_t propertyType,
    GVObject* object, GVProperty*& property, GVPropertySemanticContext* context) {
  std::size_t count = list.m_xSemantics.size();
  // The count taken up front keeps semantics added during the firing out of this round, while the
  // second test stops the loop from running past the end if one of them deregisters entries.
  for (std::size_t i = 0; i < count && i < list.m_xSemantics.size(); ++i) {
    GVPropertySemantic* semantic = list.m_xSemantics[i];
    if (semantic == nullptr) continue;
    // The property is looked up once, when the first semantic is reached. It is a reference
    // parameter, so the pointer found here also serves the other kind of list, the descendants'
    // handlers and the heirs.
    if (property == nullptr)
      property = const_cast<GVProperty*>(object->FindProperty(propertyType, KWTTrue));
    // The semantic is asked again although the list mask matched: that mask is the union of all
    // its entries. With interests 1 and 2 in one list, mode 2 passes the mask but must skip the
    // first entry.
    if ((semantic->GetInterests() & mode) != 0) {
      GVPropertySemantic::result r = semantic->Fire(mode, object, property, context);
      if (r != 0) return r;
    }
  }
  return 0;
}

GVPropertySemantic::result GVPropertySemanticHandler::Fire(GVPropertySemantic::mode mode,
                                                           std::int16_t propertyType,
                                                           GVObject* object, GVProperty*& property,
                                                           GVPropertySemanticContext* context) {
  // The recursion runs before the handler's own lists, so a nonzero answer from an ancestor keeps
  // this type's semantics from running at all.
  if (m_pxAncestor != nullptr) {
    GVPropertySemantic::result r =
        m_pxAncestor->Fire(mode, propertyType, object, property, context);
    if (r != 0) return r;
  }
  for (int kind : {1, 0}) {
    // The handler-wide mask saves the dictionary lookup: with a mask of 1, mode 2 gives 0 and the
    // kind is skipped. Deregistering leaves bits behind, which costs a needless lookup but fires
    // nothing extra.
    if ((m_anInterests[kind] & mode) == 0) continue;
    GVPropertySemanticList* list = FindList(propertyType, kind == 1);
    if (list == nullptr || (list->m_nInterests & mode) == 0) continue;
    GVPropertySemantic::result r = FireList(*list, mode, propertyType, object, property, context);
    if (r != 0) return r;
  }
  return 0;
}

// --- registry -----------------------------------------------------------------

GVPropertySemanticRegistry* GVPropertySemanticRegistry::c_pxSingleton = nullptr;

GVPropertySemanticRegistry::GVPropertySemanticRegistry()
    : m_xHandlers(GVFactoryRegistry::HashFactoryKey, 64) {}

GVPropertySemanticRegistry::~GVPropertySemanticRegistry() {
  // Set before the handlers go, so that GetState() tells the teardown from normal use.
  m_nState = dying;
  for (auto& bucket : m_xHandlers.storage().table())
    for (auto& slot : bucket) delete slot.entry.second;
  m_xHandlers.clear();
  // A later GetInstance() then builds a new, empty registry instead of returning this one.
  c_pxSingleton = nullptr;
}

GVPropertySemanticRegistry* GVPropertySemanticRegistry::GetInstance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVPropertySemanticRegistry;
  return c_pxSingleton;
}

GVPropertySemanticHandler* GVPropertySemanticRegistry::FindHandler(std::int16_t objectType) const {
  GVPropertySemanticHandler* handler = nullptr;
  return m_xHandlers.find(objectType, handler) == KWTTrue ? handler : nullptr;
}

// Keeps both directions of the link in step: the handler leaves its old ancestor's descendants
// before it joins the new one's. If the ancestor type has no handler yet, the link becomes null
// and a later CreateHandler tries again. A handler is never made its own ancestor, which would
// make Fire recurse without end.
void GVPropertySemanticRegistry::SetAncestor(GVPropertySemanticHandler* handler,
                                             std::int16_t ancestorType) {
  GVPropertySemanticHandler* ancestor = FindHandler(ancestorType);
  if (ancestor == handler) return;
  if (handler->m_pxAncestor != nullptr) handler->m_pxAncestor->m_xDescendants.remove(handler);
  handler->m_pxAncestor = ancestor;
  if (ancestor != nullptr) ancestor->m_xDescendants.append(handler);
}

GVPropertySemanticHandler* GVPropertySemanticRegistry::CreateHandler(std::int16_t objectType,
                                                                     GVFactoryContext* context,
                                                                     KWTBoolean noChaining,
                                                                     KWTBoolean last, bool& made) {
  made = false;
  GVPropertySemanticHandler* handler = FindHandler(objectType);
  if (handler == nullptr) {
    handler = new GVPropertySemanticHandler;
    m_xHandlers.insertKeyAndValue(objectType, handler);
    made = true;
  }
  if (noChaining == KWTTrue) return handler;
  if (handler->m_pxAncestor == nullptr) {
    // A type that translates to another one chains to that one; the context is consulted only when
    // the translation gives the type itself back.
    std::int16_t translated = GVFactoryRegistry::Translate(objectType, KWTTrue);
    if (translated != objectType) {
      SetAncestor(handler, translated);
    } else if (context != nullptr) {
      // The ancestor type is read before it is overwritten. With types 5 and 6 registered in turn
      // through one context that starts without an ancestor, 5 leaves itself there when last is
      // set, and 6 then chains to 5. Writing first would make 5 look itself up.
      SetAncestor(handler, context->GetAncestorType(GVFactoryContext::property_semantics));
      if (last == KWTTrue)
        context->SetAncestorType(GVFactoryContext::property_semantics, objectType);
    }
  } else if (last == KWTTrue && context != nullptr) {
    context->SetAncestorType(GVFactoryContext::property_semantics, objectType);
  }
  return handler;
}

KWTBoolean GVPropertySemanticRegistry::CreateHandler(std::int16_t objectType,
                                                     GVFactoryContext* context, KWTBoolean last) {
  bool made = false;
  CreateHandler(objectType, context, KWTFalse, last, made);
  return ToKWTBoolean(made);
}

void GVPropertySemanticRegistry::Register(std::int16_t objectType, GVFactoryContext* context,
                                          std::int16_t propertyType, GVPropertySemantic* semantic,
                                          KWTBoolean last, KWTBoolean noChaining) {
  GVPropertySemanticRegistry* reg = GetInstance();
  bool made = false;
  GVPropertySemanticHandler* handler =
      reg->CreateHandler(objectType, context, noChaining, last, made);
  // Property type 0 asks for the handler and its chaining alone. The test comes before the one for
  // object type 2, so that type may have a handler but throws as soon as a semantic is to be
  // attached.
  if (propertyType == 0) return;
  if (objectType == 2) throw EXGenericObject();
  handler->Add(propertyType, semantic, false);
}

void GVPropertySemanticRegistry::RegisterExternalSemantic(std::int16_t objectType,
                                                          std::int16_t propertyType,
                                                          GVPropertySemantic* semantic,
                                                          KWTBoolean last) {
  // Without a context the handler can be chained only through Translate, and last has no effect. A
  // handler left unchained here is linked by a later Register that brings a context.
  CreateHandler(objectType, nullptr, last);
  GVPropertySemanticHandler* handler = FindHandler(objectType);
  if (propertyType == 0) return;
  if (objectType == 2) throw EXGenericObject();
  handler->Add(propertyType, semantic, true);
}

GVPropertySemantic::result GVPropertySemanticRegistry::FireSemantics(
    GVPropertySemantic::mode mode, std::int16_t propertyType, GVObject* object,
    GVProperty* property, GVPropertySemanticContext* context) {
  GVPropertySemanticRegistry* reg = GetInstance();
  if (object == nullptr) return 0;
  GVPropertySemanticHandler* handler = reg->FindHandler(object->GetType());
  // A type without a handler ends the firing here, and its heirs are not visited either.
  if (handler == nullptr) return 0;
  try {
    GVPropertySemantic::result r = handler->Fire(mode, propertyType, object, property, context);
    if (r != 0) return r;
    const GVHeirSet* heirs = nullptr;
    object->GetHeirs(heirs);
    if (heirs != nullptr) {
      // The inherited modes sit 16 bits above the direct ones: 1 becomes 0x10000 and 2 becomes
      // 0x20000. A mode already inherited passes unchanged, so an heir of an heir gets 0x10000 as
      // well and the bit is not shifted a second time.
      GVPropertySemantic::mode inherited = mode >= 0x10000 ? mode : (mode << 16);
      for (GVObject* heir : heirs->GetHeirs()) {
        if (heir == nullptr) continue;
        r = FireSemantics(inherited, propertyType, heir, property, context);
        if (r != 0) return r;
      }
    }
  } catch (const EXBase&) {
    // Each level of the recursion catches for itself, so an exception in an heir's semantic comes
    // back as 1 and stops the outer firing too. Exceptions not derived from EXBase pass through to
    // the caller.
    return 1;
  }
  return 0;
}

void GVPropertySemanticRegistry::Deregister(std::int16_t objectType) {
  GVPropertySemanticHandler* handler = FindHandler(objectType);
  if (handler == nullptr) return;
  GVPropertySemanticHandler* ancestor = handler->m_pxAncestor;
  if (ancestor != nullptr) ancestor->m_xDescendants.remove(handler);
  // The descendants are linked past the handler before it is deleted, since their ancestor
  // pointers would otherwise dangle in the next Fire. If the handler was a root, they become
  // roots.
  for (GVPropertySemanticHandler* d : handler->m_xDescendants.items()) {
    d->m_pxAncestor = ancestor;
    if (ancestor != nullptr) ancestor->m_xDescendants.append(d);
  }
  handler->m_xDescendants.clear();
  m_xHandlers.remove(objectType);
  delete handler;
}

void GVPropertySemanticRegistry::Deregister(std::int16_t objectType, std::int16_t propertyType) {
  GVPropertySemanticHandler* handler = FindHandler(objectType);
  if (handler == nullptr) return;
  for (auto& lists : handler->m_axLists) {
    GVPropertySemanticList* list = nullptr;
    if (lists.find(propertyType, list) != KWTTrue) continue;
    lists.remove(propertyType);
    delete list;
  }
}

// Matches by pointer in every handler and in both kinds of list. Lists that become empty stay in
// their dictionaries, so IsRegistered(objectType, propertyType) still answers true for them.
void GVPropertySemanticRegistry::Deregister(const GVPropertySemantic* semantic) {
  for (auto& bucket : m_xHandlers.storage().table())
    for (auto& slot : bucket)
      for (auto& lists : slot.entry.second->m_axLists)
        for (auto& listBucket : lists.storage().table())
          for (auto& listSlot : listBucket) {
            auto& semantics = listSlot.entry.second->m_xSemantics;
            std::erase(semantics, semantic);
          }
}

KWTBoolean GVPropertySemanticRegistry::IsRegistered(std::int16_t objectType) const {
  return ToKWTBoolean(FindHandler(objectType) != nullptr);
}

KWTBoolean GVPropertySemanticRegistry::IsRegistered(std::int16_t objectType,
                                                    std::int16_t propertyType) const {
  GVPropertySemanticHandler* handler = FindHandler(objectType);
  return ToKWTBoolean(handler != nullptr && (handler->FindList(propertyType, false) != nullptr ||
                                             handler->FindList(propertyType, true) != nullptr));
}

KWTBoolean GVPropertySemanticRegistry::IsRegistered(const GVPropertySemantic* semantic) const {
  if (semantic == nullptr) return KWTFalse;
  auto& handlers = const_cast<KWTHDict<std::int16_t, GVPropertySemanticHandler*>&>(m_xHandlers);
  for (const auto& bucket : handlers.storage().table())
    for (const auto& slot : bucket)
      if (slot.entry.second->Holds(semantic) == KWTTrue) return KWTTrue;
  return KWTFalse;
}

// Expects a single mode rather than a mask: 3 is an invalid mode here, and so are the inherited
// modes from 0x10000 up.
KWTString GVPropertySemanticRegistry::GetModeName(GVPropertySemantic::mode mode) {
  switch (mode) {
    case 1:
      return KWTString("PreEdit");
    case 2:
      return KWTString("PostEdit");
    case 4:
      return KWTString("PreDestructon");
    case 8:
      return KWTString("PreCalculateData");
    case 0x10:
      return KWTString("PostCalculateData");
    default:
      return KWTString("Invalid mode");
  }
}
