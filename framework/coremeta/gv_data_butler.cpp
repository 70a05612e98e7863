#include "framework/coremeta/gv_data_butler.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"

// Every handler reads its parameters through Param, so a missing parameter
// block or parameter answers false instead of reading past the list, and a
// handler that writes the result answers false when it is started as an
// iteration (there is no result then). Both leave everything as it was.
namespace pm::coremeta {

class ButlerHandler : public GVMacroHandlerBase {
 protected:
  // Parameter i, or null when the macro has no such parameter.
  static const KWTString* Param(KWMStringList* params, std::size_t i) {
    if (params == nullptr || i >= params->entries()) return nullptr;
    return &params->at(i);
  }
  static std::size_t Count(KWMStringList* params) {
    return params != nullptr ? params->entries() : 0;
  }
  // result = the text of property p[at] of the object; when that fails,
  // p[at + 1] when given.
  static KWTBoolean PropertyOrDefault(const GVObject* object, KWMStringList* params, std::size_t at,
                                      KWTString* result) {
    const KWTString* name = Param(params, at);
    if (name == nullptr || result == nullptr) return KWTFalse;
    KWTString text;
    if (RetrieveProperty(object, *name, text) == KWTTrue) {
      *result = text;
      return KWTTrue;
    }
    const KWTString* fallback = Param(params, at + 1);
    if (fallback == nullptr) return KWTFalse;
    *result = *fallback;
    return KWTTrue;
  }
  // Whether the context object carries property p0.
  static bool ContextCarries(GVDataButlerBase* butler, KWMStringList* params) {
    const KWTString* name = Param(params, 0);
    if (name == nullptr) return false;
    GVObject* context = butler->GetContext();
    if (context == nullptr) return false;
    const std::int16_t type = GVFactoryRegistry::Lookup(*name, KWTString());
    return type != 0 && context->FindProperty(type, KWTFalse) != nullptr;
  }
  // Property p0 of the current object against the text p1: null without
  // both parameters, else whether the property could be read and, when
  // it could, whether its text equals p1.
  struct Comparison {
    bool read;
    bool equal;
  };
  static std::optional<Comparison> CompareProperty(GVDataButlerBase* butler,
                                                   KWMStringList* params) {
    const KWTString* name = Param(params, 0);
    const KWTString* expected = Param(params, 1);
    if (name == nullptr || expected == nullptr) return std::nullopt;
    KWTString text;
    if (RetrieveProperty(butler->GetCurrentContext(0), *name, text) != KWTTrue)
      return Comparison{false, false};
    return Comparison{true, text == *expected};
  }
  static KWTBoolean SetCurrentObject(GVDataButlerBase* butler, KWMStringList* params) {
    const KWTString* variable = Param(params, 0);
    if (variable == nullptr) return KWTFalse;
    return butler->SetObject(*variable, butler->GetCurrentContext(0));
  }
};

// p0 names a variable; the answer is the butler operation's on it.
template <KWTBoolean (GVDataButlerBase::*Operation)(const KWTString&)>
class VariableHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    const KWTString* variable = Param(params, 0);
    return variable != nullptr ? (butler->*Operation)(*variable) : KWTFalse;
  }
};

}  // namespace pm::coremeta

using pm::coremeta::ButlerHandler;
using pm::coremeta::VariableHandler;

// New integers hold 0 and new strings the empty text, so "Boolean" and
// "String" only create.
class GVBooleanHandler : public VariableHandler<&GVDataButlerBase::CreateInteger> {};
class GVDestroyHandler : public VariableHandler<&GVDataButlerBase::DestroyVariable> {};
class GVObjectHandler : public VariableHandler<&GVDataButlerBase::CreateObject> {};
class GVStringHandler : public VariableHandler<&GVDataButlerBase::CreateString> {};

class GVEqualHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    const std::optional<Comparison> c = CompareProperty(butler, params);
    return ToKWTBoolean(c && c->read && c->equal);
  }
};

class GVNotEqualHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    const std::optional<Comparison> c = CompareProperty(butler, params);
    return ToKWTBoolean(c && !(c->read && c->equal));
  }
};

class GVAnchorPropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    return PropertyOrDefault(butler->GetAnchorContext(0), params, 0, result);
  }
};

class GVAppendStringHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 2) return KWTFalse;
    KWTString value;
    butler->GetString(*Param(params, 0), value);
    value.append(*Param(params, 1));
    return butler->SetString(*Param(params, 0), value);
  }
};

class GVCommaHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase*, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (params == nullptr || result == nullptr) return KWTFalse;
    bool appended = false;
    for (const KWTString& text : params->items()) {
      if (text.IsNull() == KWTTrue) continue;
      if (appended) result->append(",");
      result->append(text);
      appended = true;
    }
    return ToKWTBoolean(appended);
  }
};

class GVForEachHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString& name, KWMStringList* params,
                    KWTString*) override {
    const KWTString* property = Param(params, 0);
    if (property == nullptr) return KWTFalse;
    GVObject* current = butler->GetCurrentContext(0);
    if (current == nullptr) return KWTFalse;
    const std::int16_t type = GVFactoryRegistry::Lookup(*property, KWTString());
    if (type == 0) return KWTFalse;
    auto proxy = std::make_unique<GViForEach>(name, current, type);
    if (proxy->GetCount() <= 0) return KWTFalse;
    if (const KWTString* breakOn = Param(params, 1)) proxy->SetBreakOn(*breakOn);
    butler->PushIter(proxy.release());
    return KWTTrue;
  }
};

class GVIfHandler : public ButlerHandler {
 public:
  explicit GVIfHandler(KWTBoolean sense) : m_bSense(sense) {}
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    const std::size_t count = Count(params);
    if (count != 1 && count != 3) return KWTFalse;
    int value = 0;
    if (butler->GetInteger(*Param(params, 0), value) != KWTTrue) return KWTFalse;
    const bool holds = m_bSense == KWTTrue ? value != 0 : value == 0;
    if (count == 1) return ToKWTBoolean(holds);
    if (result == nullptr) return KWTFalse;
    *result = *Param(params, holds ? 1 : 2);
    return KWTTrue;
  }

 private:
  KWTBoolean m_bSense;
};

class GVIfFirstIterHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    const GVIterProxy* top = butler->GetIteratorStackLast();
    const KWTString* text = Param(params, top != nullptr && top->GetCurrent() >= 2 ? 1 : 0);
    if (text == nullptr || result == nullptr) return KWTFalse;
    *result = *text;
    return KWTTrue;
  }
};

class GVLookupHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    const KWTString* name = Param(params, 0);
    if (name == nullptr || result == nullptr) return KWTFalse;
    KWTString text;
    if (RetrieveProperty(butler->GetContext(), *name, text) != KWTTrue) return KWTFalse;
    // Leading white space and a sign allowed; no digits read as 0.
    const long n = std::strtol(text.data(), nullptr, 10);
    const long choices = static_cast<long>(params->entries()) - 1;
    if (n < 0 || n >= choices) return KWTFalse;
    *result = *Param(params, static_cast<std::size_t>(n) + 1);
    return KWTTrue;
  }
};

class GVOwnerPropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (Param(params, 0) == nullptr || result == nullptr) return KWTFalse;
    GVObject* context = butler->GetContext();
    if (context == nullptr) return KWTFalse;
    return PropertyOrDefault(context->GetOwner(0), params, 0, result);
  }
};

class GVPopHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList*,
                    KWTString*) override {
    butler->PopCurrentContext();
    return KWTTrue;
  }
};

class GVPropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (Param(params, 0) == nullptr || result == nullptr) return KWTFalse;
    return PropertyOrDefault(butler->GetContext(), params, 0, result);
  }
};

class GVPushObjectHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 1) return KWTFalse;
    GVObject* object = nullptr;
    if (butler->GetObjectA(*Param(params, 0), object) != KWTTrue || object == nullptr)
      return KWTFalse;
    butler->PushCurrentContext(object);
    return KWTTrue;
  }
};

class GVPushOwnerHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList*,
                    KWTString*) override {
    GVObject* current = butler->GetCurrentContext(0);
    GVObject* owner = current != nullptr ? current->GetOwner(0) : nullptr;
    if (owner == nullptr) return KWTFalse;
    butler->PushCurrentContext(owner);
    return KWTTrue;
  }
};

class GVPushReferenceHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    const KWTString* name = Param(params, 0);
    GVObject* target = nullptr;
    if (name == nullptr || RetrieveReference(butler->GetContext(), *name, target) != KWTTrue)
      return KWTFalse;
    butler->PushCurrentContext(target);
    return KWTTrue;
  }
};

class GVReferencePropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (Count(params) < 2 || result == nullptr) return KWTFalse;
    GVObject* target = nullptr;
    if (RetrieveReference(butler->GetContext(), *Param(params, 0), target) != KWTTrue)
      return KWTFalse;
    return PropertyOrDefault(target, params, 1, result);
  }
};

class GVSetBooleanHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    const KWTString* variable = Param(params, 0);
    const KWTString* text = Param(params, 1);
    if (variable == nullptr || text == nullptr) return KWTFalse;
    KWTString lower = *text;
    lower.ToLower();
    return butler->SetInteger(*variable, lower == "true" ? 1 : 0);
  }
};

class GVSetStringHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 2) return KWTFalse;
    return butler->SetString(*Param(params, 0), *Param(params, 1));
  }
};

class GVStoreCurrentObjectHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    return SetCurrentObject(butler, params);
  }
};

class GVStringEqualHandler : public ButlerHandler {
 public:
  explicit GVStringEqualHandler(KWTBoolean sense) : m_bSense(sense) {}
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 2) return KWTFalse;
    KWTString value;
    if (butler->GetString(*Param(params, 0), value) != KWTTrue) return KWTFalse;
    const bool equal = value == *Param(params, 1);
    return ToKWTBoolean(m_bSense == KWTTrue ? equal : !equal);
  }

 private:
  KWTBoolean m_bSense;
};

class GVStringValueHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (Count(params) != 1 || result == nullptr) return KWTFalse;
    KWTString value;
    if (butler->GetString(*Param(params, 0), value) != KWTTrue) return KWTFalse;
    *result = value;
    return KWTTrue;
  }
};

class GVTypeNameEqualsHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 1) return KWTFalse;
    GVObject* current = butler->GetCurrentContext(0);
    if (current == nullptr) return KWTFalse;
    return ToKWTBoolean(GVFactoryRegistry::Lookup(current->GetType(), KWTString()) ==
                        *Param(params, 0));
  }
};

class GV_NE_PropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    const KWTString* name = Param(params, 0);
    if (name == nullptr || result == nullptr) return KWTFalse;
    KWTString text;
    const bool read = RetrieveProperty(butler->GetContext(), *name, text) == KWTTrue;
    if (!read || text.IsNull() == KWTTrue) {
      const KWTString* fallback = Param(params, 1);
      if (fallback == nullptr) return KWTFalse;
      text = *fallback;
    }
    if (text.IsNull() == KWTTrue) return KWTFalse;
    *result = text;
    return KWTTrue;
  }
};

class GVHasPropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (params == nullptr) return KWTFalse;
    return ToKWTBoolean(ContextCarries(butler, params));
  }
};

class GVNotHasPropertyHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (params == nullptr) return KWTFalse;
    return ToKWTBoolean(!ContextCarries(butler, params));
  }
};

namespace {

class GVConcatenateHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase*, const KWTString&, KWMStringList* params,
                    KWTString* result) override {
    if (params == nullptr || result == nullptr) return KWTFalse;
    for (const KWTString& text : params->items()) result->append(text);
    return KWTTrue;
  }
};

class GVReferencePropertyEqualHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    if (Count(params) != 2) return KWTFalse;
    GVObject* held = nullptr;
    if (butler->GetObjectA(*Param(params, 1), held) != KWTTrue) return KWTFalse;
    GVObject* target = nullptr;
    if (RetrieveReference(butler->GetContext(), *Param(params, 0), target) != KWTTrue)
      return KWTFalse;
    return ToKWTBoolean(target == held);
  }
};

class GVSetObjectHandler : public ButlerHandler {
 public:
  KWTBoolean Handle(GVDataButlerBase* butler, const KWTString&, KWMStringList* params,
                    KWTString*) override {
    return SetCurrentObject(butler, params);
  }
};

GV_NE_PropertyHandler g_xNotEmptyProperty;
GVHasPropertyHandler g_xHasProperty;
GVNotHasPropertyHandler g_xNotHasProperty;
GVConcatenateHandler g_xConcatenate;
GVReferencePropertyEqualHandler g_xReferencePropertyEqual;
GVSetObjectHandler g_xSetObject;

}  // namespace

GVAnchorPropertyHandler GVDataButler::c_xAnchorProperty;
GVAppendStringHandler GVDataButler::c_xAppendString;
GVBooleanHandler GVDataButler::c_xBoolean;
GVCommaHandler GVDataButler::c_xComma;
GVDestroyHandler GVDataButler::c_xDestroy;
GVEqualHandler GVDataButler::c_xEqual;
GVForEachHandler GVDataButler::c_xForEach;
GVIfHandler GVDataButler::c_xIf(KWTTrue);
GVIfFirstIterHandler GVDataButler::c_xIfFirstIter;
GVIfHandler GVDataButler::c_xIfNot(KWTFalse);
GVLookupHandler GVDataButler::c_xLookup;
GVNotEqualHandler GVDataButler::c_xNotEqual;
GVObjectHandler GVDataButler::c_xObject;
GVOwnerPropertyHandler GVDataButler::c_xOwnerProperty;
GVPopHandler GVDataButler::c_xPop;
GVPropertyHandler GVDataButler::c_xProperty;
GVPushObjectHandler GVDataButler::c_xPushObject;
GVPushOwnerHandler GVDataButler::c_xPushOwner;
GVPushReferenceHandler GVDataButler::c_xPushReference;
GVReferencePropertyHandler GVDataButler::c_xReferenceProperty;
GVSetBooleanHandler GVDataButler::c_xSetBoolean;
GVSetStringHandler GVDataButler::c_xSetString;
GVStoreCurrentObjectHandler GVDataButler::c_xStoreCurrentObject;
GVStringHandler GVDataButler::c_xString;
GVStringEqualHandler GVDataButler::c_xStringEqual(KWTTrue);
GVStringEqualHandler GVDataButler::c_xStringNotEqual(KWTFalse);
GVStringValueHandler GVDataButler::c_xStringValue;
GVTypeNameEqualsHandler GVDataButler::c_xTypeNameEquals;

GVDataButler::GVDataButler(GVObject* anchor) : GVDataButlerBase(anchor) {
  AddHandler("AnchorProperty", &c_xAnchorProperty);
  AddHandler("AppendString", &c_xAppendString);
  AddHandler("Boolean", &c_xBoolean);
  AddHandler("Comma", &c_xComma);
  AddHandler("Concatenate", &g_xConcatenate);
  AddHandler("Destroy", &c_xDestroy);
  AddHandler("Equal", &c_xEqual);
  AddHandler("ForEach", &c_xForEach);
  AddHandler("HasProperty", &g_xHasProperty);
  AddHandler("If", &c_xIf);
  AddHandler("IfFirstIter", &c_xIfFirstIter);
  AddHandler("IfNot", &c_xIfNot);
  AddHandler("Lookup", &c_xLookup);
  AddHandler("NotEmptyProperty", &g_xNotEmptyProperty);
  AddHandler("NotEqual", &c_xNotEqual);
  AddHandler("NotHasProperty", &g_xNotHasProperty);
  AddHandler("Object", &c_xObject);
  AddHandler("OwnerProperty", &c_xOwnerProperty);
  AddHandler("Pop", &c_xPop);
  AddHandler("Property", &c_xProperty);
  AddHandler("PushObject", &c_xPushObject);
  AddHandler("PushOwner", &c_xPushOwner);
  AddHandler("PushReference", &c_xPushReference);
  AddHandler("ReferenceProperty", &c_xReferenceProperty);
  AddHandler("ReferencePropertyEqual", &g_xReferencePropertyEqual);
  AddHandler("SetBoolean", &c_xSetBoolean);
  AddHandler("SetObject", &g_xSetObject);
  AddHandler("SetString", &c_xSetString);
  AddHandler("StoreCurrentObject", &c_xStoreCurrentObject);
  AddHandler("String", &c_xString);
  AddHandler("StringEqual", &c_xStringEqual);
  AddHandler("StringNotEqual", &c_xStringNotEqual);
  AddHandler("StringValue", &c_xStringValue);
  AddHandler("TypeNameEquals", &c_xTypeNameEquals);
}

GVDataButler::GVDataButler(const GVDataButler& other) = default;

GVDataButler::~GVDataButler() = default;

// --- the ForEach proxy -------------------------------------------------------------

GViForEach::GViForEach(const KWTString& name, GVObject* object, std::int16_t propertyType)
    : GVIterProxy(name, m_xIter, KWTTrue),
      m_xIter(object, propertyType, nullptr, nullptr, KWTFalse) {}

GViForEach::~GViForEach() = default;

// Null before the first step and after the last.
GVObject* GViForEach::GetCurrentObject() {
  return m_xIter.GetCount() > 0 ? m_xIter.GetValue() : nullptr;
}
