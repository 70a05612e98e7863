/*
 * Runs named macros by finding the name in a table of handlers and passing the call on, with the
 * butler itself as an argument. The handler table, a stack of context objects, a stack of
 * iterations and a table of typed variables sit in one reference-counted state that copies of a
 * butler share. Starting an iteration and substituting a value take the same path through Handle;
 * later passes go through NextIteration, which steps the iterator and puts its object on the
 * context stack. Context lookups then try that stack, the running iterations and the anchor, in
 * this order.
 */
#include "framework/coremeta/gv_data_butler_base.h"

#include <memory>
#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/registryif/registryif_ids.h"

namespace {

using pm::registryif::kStrNoConverter;
using pm::registryif::kStrNoTextConverter;
using pm::registryif::kStrUnknownMacro;
// Information icon, OK button.
constexpr unsigned kMessageStyle = 0x40;
// A property with this flag has its semantics fired in kFetchMode by RetrieveProperty before its
// value is turned into text.
constexpr std::uint16_t kFetchBeforeRead = 0x10;
constexpr GVPropertySemantic::mode kFetchMode = 32;

void Report(long number, const std::string& text) {
  pm::coremeta::DisplayHostMessage(number, text.c_str(), kMessageStyle, nullptr, 0);
}

// The property of that name on the object, or null.
const GVProperty* FindNamedProperty(const GVObject* object, const KWTString& name) {
  // A null object counts as having no property, so callers can hand over the result of a context
  // lookup untested.
  if (object == nullptr) return nullptr;
  // A type of 0 means the registry does not know the name.
  std::int16_t type = GVFactoryRegistry::Lookup(name, KWTString());
  if (type == 0) return nullptr;
  return object->FindProperty(type, KWTFalse);
}

}  // namespace

// --- variables, proxies, handlers --------------------------------------------------

GVDataButlerVariable::~GVDataButlerVariable() = default;
GVDataButlerInteger::~GVDataButlerInteger() = default;
GVDataButlerString::~GVDataButlerString() = default;
GVDataButlerObject::~GVDataButlerObject() = default;

KWTString GVDataButlerInteger::AsString() const {
  return KWTString(std::to_string(m_nValue).c_str());
}

GVIterProxy::~GVIterProxy() = default;

// The iterator is used without a test, so a proxy must have one before its count is asked for.
long GVIterProxy::GetCount() const { return m_pxIter->GetCount(); }

GVMacroHandlerBase::~GVMacroHandlerBase() = default;

// A missing object or property gives KWTFalse without a message, while a missing or unsuitable
// converter is also reported to the host. The text is left untouched on every path that ends
// before the converter is called.
KWTBoolean GVMacroHandlerBase::RetrieveProperty(const GVObject* object,
                                                const KWTString& propertyName, KWTString& text) {
  const GVProperty* property = FindNamedProperty(object, propertyName);
  if (property == nullptr) return KWTFalse;
  const std::int16_t type = property->GetType();
  const GVPropertyConverter* converter =
      GVPropertyConverterRegistry::GetConverter(type, ZQProperty::kString);
  if (converter == nullptr) {
    Report(kStrNoConverter, std::to_string(type));
    return KWTFalse;
  }
  // The registry returns the general converter type, and only a GVToStringConverter has the
  // AsString needed below, hence a second test with its own message.
  auto* toText = dynamic_cast<const GVToStringConverter*>(converter);
  if (toText == nullptr) {
    Report(kStrNoTextConverter, std::to_string(type));
    return KWTFalse;
  }
  // The semantics run before the conversion so that the converter sees the value they leave
  // behind. A result of 1 stops the read. The casts drop const because the semantics take a
  // modifiable object and property, so reading a flagged property can change the object.
  if (property->GetFlag(kFetchBeforeRead) == KWTTrue &&
      GVPropertySemanticRegistry::FireSemantics(kFetchMode, type, const_cast<GVObject*>(object),
                                                const_cast<GVProperty*>(property), nullptr) == 1)
    return KWTFalse;
  return toText->AsString(property, text);
}

// Sets the target only on success; on KWTFalse the caller's pointer keeps its old value.
KWTBoolean GVMacroHandlerBase::RetrieveReference(const GVObject* object,
                                                 const KWTString& propertyName, GVObject*& target) {
  // The cast gives null both for a missing property and for one that is not a GVSRef, so one test
  // covers the two cases.
  auto* reference = dynamic_cast<const GVSRef*>(FindNamedProperty(object, propertyName));
  if (reference == nullptr) return KWTFalse;
  GVObject* value = reference->GetValue();
  if (value == nullptr || value->IsType(GVObject::kType, GVItem::inherit) != KWTTrue)
    return KWTFalse;
  target = value;
  return KWTTrue;
}

// --- state ---------------------------------------------------------------------------

GVDataButlerState::GVDataButlerState(GVObject* anchor)
    : m_xHandlers(GVDataButlerBase::HashMacroName, 64),
      m_pxAnchor(anchor),
      m_xVariables(KWTString::Hash, 64) {
  // The anchor is also the first context object. With a null anchor the stack starts empty, and
  // GetContext throws until something is pushed.
  if (anchor != nullptr) m_xContexts.push(anchor);
}

// The state owns its variables and iteration proxies and deletes them here. Context objects, the
// anchor and the handlers are only borrowed and must be left alone.
GVDataButlerState::~GVDataButlerState() {
  for (auto& bucket : m_xVariables.storage().table())
    for (auto& slot : bucket) delete slot.entry.second;
  m_xVariables.clear();
  for (GVIterProxy* proxy : m_xIterations.items()) delete proxy;
  m_xIterations.clear();
}

// --- butler --------------------------------------------------------------------------

GVDataButlerBase::GVDataButlerBase(GVObject* anchor) : m_pxState(new GVDataButlerState(anchor)) {
  m_pxState->AddReference();
}

// Only the state pointer is taken over, so a variable set or an object pushed through one butler
// is seen by the other. The extra reference balances the one given back in the destructor.
GVDataButlerBase::GVDataButlerBase(const GVDataButlerBase& other)
    : KWMDataButler(), m_pxState(other.m_pxState) {
  m_pxState->AddReference();
}

GVDataButlerBase::~GVDataButlerBase() { m_pxState->RemoveReference(); }

GVDataButlerBase* GVDataButlerBase::Clone() { return nullptr; }

// The handler stays the property of the caller and has to outlive the shared state, which keeps
// the bare pointer.
void GVDataButlerBase::AddHandler(const KWTString& name, GVMacroHandlerBase* handler) {
  m_pxState->m_xHandlers.insertKeyAndValue(name, handler);
}

// Null arguments carry meaning for the handler: no params means the macro was given none, and no
// result means an iteration is being started. A name that is not in the table, or is there with a
// null handler, is reported and gives KWTFalse.
KWTBoolean GVDataButlerBase::Handle(const KWTString& name, KWMStringList* params,
                                    KWTString* result) {
  GVMacroHandlerBase* handler = nullptr;
  if (m_pxState->m_xHandlers.find(name, handler) != KWTTrue || handler == nullptr) {
    Report(kStrUnknownMacro, name.data());
    return KWTFalse;
  }
  // The butler is passed along so that a handler can reach the state without keeping any itself,
  // and the name lets one handler serve several macros.
  return handler->Handle(this, name, params, result);
}

KWTBoolean GVDataButlerBase::SubstituteValue(const KWTString& name, KWMStringList& params,
                                             KWTString& result) {
  return Handle(name, &params, &result);
}

KWTBoolean GVDataButlerBase::SubstituteValue(const KWTString& name, KWTString& result) {
  return Handle(name, nullptr, &result);
}

KWTBoolean GVDataButlerBase::StartIteration(const KWTString& name, KWMStringList& params) {
  return Handle(name, &params, nullptr);
}

KWTBoolean GVDataButlerBase::StartIteration(const KWTString& name) {
  return Handle(name, nullptr, nullptr);
}

// --- context objects ---------------------------------------------------------------

void GVDataButlerBase::SetAnchorContext(GVObject* object) {
  // The former anchor is replaced here but stays on the context stack beneath the new one. Unlike
  // in the constructor of the state, a null object is pushed too.
  m_pxState->m_pxAnchor = object;
  m_pxState->m_xContexts.push(object);
}

// Type 0 accepts any anchor; another type must match the anchor's own type or one it inherits.
GVObject* GVDataButlerBase::GetAnchorContext(std::int16_t type) const {
  GVObject* anchor = m_pxState->m_pxAnchor;
  if (anchor == nullptr) return nullptr;
  if (type != 0 && anchor->IsType(type, GVItem::inherit) != KWTTrue) return nullptr;
  return anchor;
}

// The strict lookup: it looks at the top of the stack only, throws when the stack is empty and
// does not fall back to iterations or the anchor.
GVObject* GVDataButlerBase::GetContext() const {
  if (m_pxState->m_xContexts.isEmpty() == KWTTrue) throw EXUnexpected("GVDataButlerBase", "289");
  return m_pxState->m_xContexts.top();
}

// Only the top of the stack is tested, not the objects below it. If the top is null or of the
// wrong type, the search goes on with the iterations and ends with the anchor, so the result can
// be null.
GVObject* GVDataButlerBase::GetCurrentContext(std::int16_t type) const {
  if (m_pxState->m_xContexts.isEmpty() != KWTTrue) {
    GVObject* top = m_pxState->m_xContexts.top();
    if (top != nullptr && (type == 0 || top->IsType(type, GVItem::inherit) == KWTTrue)) return top;
  }
  if (GVObject* iterated = GetIterContext(type)) return iterated;
  return GetAnchorContext(type);
}

GVObject* GVDataButlerBase::GetIterContext(std::int16_t type) const {
  auto& proxies = m_pxState->m_xIterations.items();
  // Runs from the last proxy to the first, so the innermost iteration with a fitting object wins.
  for (auto at = proxies.rbegin(); at != proxies.rend(); ++at) {
    GVObject* object = (*at)->GetCurrentObject();
    if (object != nullptr && (type == 0 || object->IsType(type, GVItem::inherit) == KWTTrue))
      return object;
  }
  return nullptr;
}

void GVDataButlerBase::PushCurrentContext(GVObject* object) { m_pxState->m_xContexts.push(object); }

void GVDataButlerBase::PopCurrentContext() {
  // Popping an empty stack does nothing.
  if (m_pxState->m_xContexts.isEmpty() != KWTTrue) m_pxState->m_xContexts.pop();
}

// --- iterations ----------------------------------------------------------------------

long GVDataButlerBase::GetIteratorStackCount() const {
  return static_cast<long>(m_pxState->m_xIterations.entries());
}

GVIterProxy* GVDataButlerBase::GetIteratorStackLast() const {
  if (m_pxState->m_xIterations.isEmpty() == KWTTrue) return nullptr;
  return m_pxState->m_xIterations.last();
}

// The stack takes ownership: the proxy is deleted when it is dropped or when the state goes away.
// A null proxy is ignored.
void GVDataButlerBase::PushIter(GVIterProxy* proxy) {
  if (proxy != nullptr) m_pxState->m_xIterations.append(proxy);
}

// Needs a non-empty stack; the callers here make sure of that first. Pointers to the dropped proxy
// are invalid afterwards.
void GVDataButlerBase::DropTopIter() { delete m_pxState->m_xIterations.removeLast(); }

// Iterations started after the named one are given up. With A, B and C on the stack, asking for A
// deletes C and B and then steps A; asking for an unknown name deletes all three and returns
// KWTFalse.
KWTBoolean GVDataButlerBase::NextIteration(const KWTString& name) {
  while (m_pxState->m_xIterations.isEmpty() != KWTTrue) {
    GVIterProxy* top = m_pxState->m_xIterations.last();
    if (top->GetName() == name) return IncrementIter(*top);
    DropTopIter();
  }
  return KWTFalse;
}

// The pass count, the pushed object and the proxy dropped at the end are
// those of the top proxy; the break-on name and the iterator stepped are
// those of the proxy given (NextIteration gives the top).
KWTBoolean GVDataButlerBase::IncrementIter(GVIterProxy& proxy) {
  GVIterProxy* top = GetIteratorStackLast();
  if (top == nullptr) return KWTFalse;
  // Takes off the object pushed by the previous pass; before the first pass there is none. For a
  // list of a and b, the first call pushes a, the second pops a and pushes b, and the third pops b
  // and ends, leaving the stack as it was.
  if (top->m_nPass > 0) PopCurrentContext();
  bool stepped;
  if (proxy.m_xBreakOn.IsNull() != KWTTrue) {
    int value = 0;
    // The break-on variable must be an integer other than 0 for the iteration to go on. If it is
    // 0, missing or of another type, the iteration ends without stepping the iterator.
    stepped = GetInteger(proxy.m_xBreakOn, value) == KWTTrue && value != 0;
    if (stepped) stepped = ++*proxy.m_pxIter == KWTTrue;
  } else {
    stepped = ++*proxy.m_pxIter == KWTTrue;
  }
  if (!stepped) {
    // This deletes the top proxy, which may be the one passed in, so neither may be touched after
    // it.
    DropTopIter();
    return KWTFalse;
  }
  ++top->m_nPass;
  // The object is read after the step, since the iterator now stands on the element of this pass.
  PushCurrentContext(top->GetCurrentObject());
  return KWTTrue;
}

// --- variables -----------------------------------------------------------------------

template <class V>
V* GVDataButlerBase::FindVariable(const KWTString& name) const {
  // The cast doubles as the type check: a variable of another kind gives null, just like an
  // unknown name. Asking for the base class accepts every kind.
  GVDataButlerVariable* variable = nullptr;
  if (m_pxState->m_xVariables.find(name, variable) != KWTTrue) return nullptr;
  return dynamic_cast<V*>(variable);
}

template <class V, class T>
KWTBoolean GVDataButlerBase::ReadVariable(const KWTString& name, T V::*member, T& value) const {
  // The value is left as it was when the variable is missing or of another type, so GetInteger on
  // a string variable returns KWTFalse and changes nothing.
  auto* variable = FindVariable<V>(name);
  if (variable == nullptr) return KWTFalse;
  value = variable->*member;
  return KWTTrue;
}

template <class V, class T>
KWTBoolean GVDataButlerBase::WriteVariable(const KWTString& name, T V::*member, const T& value) {
  // Writing neither creates a variable nor changes its type; SetInteger fails until CreateInteger
  // has been called for that name.
  auto* variable = FindVariable<V>(name);
  if (variable == nullptr) return KWTFalse;
  variable->*member = value;
  return KWTTrue;
}

GVDataButlerVariable::vartype GVDataButlerBase::GetVariableType(const KWTString& name) const {
  const auto* variable = FindVariable<GVDataButlerVariable>(name);
  return variable != nullptr ? variable->GetType() : GVDataButlerVariable::none;
}

// Takes ownership of the variable whatever the outcome. If the name is taken, even by another
// type, the new variable is deleted and the existing one keeps its value.
KWTBoolean GVDataButlerBase::AddVariable(const KWTString& name, GVDataButlerVariable* variable) {
  std::unique_ptr<GVDataButlerVariable> held(variable);
  if (m_pxState->m_xVariables.contains(name) == KWTTrue) return KWTFalse;
  m_pxState->m_xVariables.insertKeyAndValue(name, held.release());
  return KWTTrue;
}

KWTBoolean GVDataButlerBase::CreateInteger(const KWTString& name) {
  return AddVariable(name, new GVDataButlerInteger);
}

KWTBoolean GVDataButlerBase::CreateString(const KWTString& name) {
  return AddVariable(name, new GVDataButlerString);
}

KWTBoolean GVDataButlerBase::CreateObject(const KWTString& name) {
  return AddVariable(name, new GVDataButlerObject);
}

KWTBoolean GVDataButlerBase::DestroyVariable(const KWTString& name) {
  GVDataButlerVariable* variable = nullptr;
  if (m_pxState->m_xVariables.find(name, variable) != KWTTrue) return KWTFalse;
  // The entry leaves the table before the variable is deleted, so the table never holds a dead
  // pointer; the pointer was fetched first because the delete needs it.
  m_pxState->m_xVariables.remove(name);
  delete variable;
  return KWTTrue;
}

KWTBoolean GVDataButlerBase::GetInteger(const KWTString& name, int& value) const {
  return ReadVariable(name, &GVDataButlerInteger::m_nValue, value);
}

KWTBoolean GVDataButlerBase::SetInteger(const KWTString& name, int value) {
  return WriteVariable(name, &GVDataButlerInteger::m_nValue, value);
}

KWTBoolean GVDataButlerBase::GetString(const KWTString& name, KWTString& value) const {
  return ReadVariable(name, &GVDataButlerString::m_xValue, value);
}

KWTBoolean GVDataButlerBase::SetString(const KWTString& name, KWTString value) {
  return WriteVariable(name, &GVDataButlerString::m_xValue, value);
}

// KWTTrue says that an object variable of this name exists; the pointer it yields can still be
// null.
KWTBoolean GVDataButlerBase::GetObjectA(const KWTString& name, GVObject*& value) const {
  return ReadVariable(name, &GVDataButlerObject::m_pxValue, value);
}

// Only the pointer is stored. Destroying the variable does not delete the object, and the object
// must live as long as the variable is read.
KWTBoolean GVDataButlerBase::SetObject(const KWTString& name, GVObject* value) {
  return WriteVariable(name, &GVDataButlerObject::m_pxValue, value);
}
