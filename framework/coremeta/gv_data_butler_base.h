#pragma once
// The framework's macro data butler: the macro interpreter asks it for the
// text of every substitution macro and to start and advance every
// iteration; it looks the macro's name up among named handlers and lets
// that handler answer. The state the handlers share (anchor, context
// stack, iteration stack, typed variables) is counted and common to every
// copy of a butler.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_reference.h"
#include "framework/coretools/kwt_stack.h"
#include "framework/coretools/kwt_string.h"
#include "framework/macrolang/kwm_items.h"

class GVObject;
class GVPropertyIter;
class GVDataButlerBase;

// A named, typed variable of a butler.
class COREMETA_API GVDataButlerVariable {
 public:
  enum vartype : std::int32_t { none = 0, integer = 1, string = 2, object = 3 };
  explicit GVDataButlerVariable(vartype type) : m_eType(type) {}
  GVDataButlerVariable(const GVDataButlerVariable&) = delete;
  GVDataButlerVariable& operator=(const GVDataButlerVariable&) = delete;
  virtual ~GVDataButlerVariable();
  virtual KWTString AsString() const = 0;
  vartype GetType() const { return m_eType; }

 private:
  vartype m_eType;
};

class COREMETA_API GVDataButlerInteger : public GVDataButlerVariable {
 public:
  GVDataButlerInteger() : GVDataButlerVariable(integer) {}
  ~GVDataButlerInteger() override;
  KWTString AsString() const override;
  // A new integer holds 0.
  std::int32_t m_nValue = 0;
};

class COREMETA_API GVDataButlerString : public GVDataButlerVariable {
 public:
  GVDataButlerString() : GVDataButlerVariable(string) {}
  ~GVDataButlerString() override;
  KWTString AsString() const override { return m_xValue; }
  KWTString m_xValue;
};

class COREMETA_API GVDataButlerObject : public GVDataButlerVariable {
 public:
  GVDataButlerObject() : GVDataButlerVariable(object) {}
  ~GVDataButlerObject() override;
  // An object reads as the empty text.
  KWTString AsString() const override { return KWTString(); }
  GVObject* m_pxValue = nullptr;  // not owned
};

// One running iteration: the macro name that started it, the iterator the
// subclass owns, the pass count and an optional break-on variable.
class COREMETA_API GVIterProxy {
 public:
  GVIterProxy(const GVIterProxy&) = default;
  GVIterProxy& operator=(const GVIterProxy&) = default;
  virtual ~GVIterProxy();
  // The object at the iterator's current position.
  virtual GVObject* GetCurrentObject() = 0;

  const KWTString& GetName() const { return m_xName; }
  GVPropertyIter& GetIterator() const { return *m_pxIter; }
  KWTBoolean IsReference() const { return m_bReference; }
  std::int32_t GetCurrent() const { return m_nPass; }
  const KWTString& GetBreakOn() const { return m_xBreakOn; }
  void SetBreakOn(const KWTString& name) { m_xBreakOn = name; }
  // The number of values the iterator walks.
  long GetCount() const;

 protected:
  GVIterProxy(const KWTString& name, GVPropertyIter& iterator, KWTBoolean reference)
      : m_xName(name), m_pxIter(&iterator), m_bReference(reference) {}

 private:
  friend class GVDataButlerBase;
  KWTString m_xName;
  GVPropertyIter* m_pxIter;
  KWTBoolean m_bReference;
  std::int32_t m_nPass = 0;
  KWTString m_xBreakOn;
};

// One named macro operation. params is null for a macro written without a
// parameter block, result null when the handler starts an iteration.
class COREMETA_API GVMacroHandlerBase {
 public:
  GVMacroHandlerBase() = default;
  GVMacroHandlerBase(const GVMacroHandlerBase&) = delete;
  GVMacroHandlerBase& operator=(const GVMacroHandlerBase&) = delete;
  virtual ~GVMacroHandlerBase();
  virtual KWTBoolean Handle(GVDataButlerBase* butler, const KWTString& name, KWMStringList* params,
                            KWTString* result) = 0;

 protected:
  // The property as text through its type's text converter; shows 60508
  // or 60509 for a missing or unfit converter. text is written only on
  // success.
  static KWTBoolean RetrieveProperty(const GVObject* object, const KWTString& propertyName,
                                     KWTString& text);
  // The target of a single reference; target is written only on success.
  static KWTBoolean RetrieveReference(const GVObject* object, const KWTString& propertyName,
                                      GVObject*& target);
};

// What the butlers of one family share.
class COREMETA_API GVDataButlerState : public KWTReference {
 public:
  explicit GVDataButlerState(GVObject* anchor);
  GVDataButlerState(const GVDataButlerState&) = delete;
  GVDataButlerState& operator=(const GVDataButlerState&) = delete;
  // Destroys the variables and the proxies still running.
  ~GVDataButlerState() override;

  KWTHDict<KWTString, GVMacroHandlerBase*> m_xHandlers;     // not owned
  GVObject* m_pxAnchor;                                     // not owned
  KWTDList<GVIterProxy*> m_xIterations;                     // owned; last is the top
  KWTListStackT<GVObject*> m_xContexts;                     // not owned
  KWTHDict<KWTString, GVDataButlerVariable*> m_xVariables;  // owned
};

class COREMETA_API GVDataButlerBase : public KWMDataButler {
 public:
  // A copy shares the state; its result text starts empty.
  GVDataButlerBase(const GVDataButlerBase& other);
  GVDataButlerBase& operator=(const GVDataButlerBase&) = delete;

  KWTBoolean SubstituteValue(const KWTString& name, KWMStringList& params,
                             KWTString& result) override;
  KWTBoolean SubstituteValue(const KWTString& name, KWTString& result) override;
  KWTBoolean StartIteration(const KWTString& name, KWMStringList& params) override;
  KWTBoolean StartIteration(const KWTString& name) override;
  KWTBoolean NextIteration(const KWTString& name) override;
  ~GVDataButlerBase() override;
  // No butler clones itself: null.
  virtual GVDataButlerBase* Clone();

  static unsigned HashMacroName(const KWTString& name) { return KWTString::Hash(name); }

  // Context objects.
  void SetAnchorContext(GVObject* object);
  GVObject* GetAnchorContext(std::int16_t type) const;
  // The context stack's top; EXUnexpected when the stack is empty.
  GVObject* GetContext() const;
  GVObject* GetCurrentContext(std::int16_t type) const;
  GVObject* GetIterContext(std::int16_t type) const;
  void PushCurrentContext(GVObject* object);
  void PopCurrentContext();

  // Iterations.
  long GetIteratorStackCount() const;
  // Null when the stack is empty.
  GVIterProxy* GetIteratorStackLast() const;
  // The stack owns the proxy from now on.
  void PushIter(GVIterProxy* proxy);
  KWTBoolean IncrementIter(GVIterProxy& proxy);

  // Variables: never change kind; an operation of another kind answers false.
  GVDataButlerVariable::vartype GetVariableType(const KWTString& name) const;
  KWTBoolean CreateInteger(const KWTString& name);
  KWTBoolean CreateString(const KWTString& name);
  KWTBoolean CreateObject(const KWTString& name);
  KWTBoolean DestroyVariable(const KWTString& name);
  KWTBoolean GetInteger(const KWTString& name, int& value) const;
  KWTBoolean SetInteger(const KWTString& name, int value);
  KWTBoolean GetString(const KWTString& name, KWTString& value) const;
  KWTBoolean SetString(const KWTString& name, KWTString value);
  KWTBoolean GetObjectA(const KWTString& name, GVObject*& value) const;
  KWTBoolean SetObject(const KWTString& name, GVObject* value);

 protected:
  explicit GVDataButlerBase(GVObject* anchor);
  // Replaces a handler of the same name.
  void AddHandler(const KWTString& name, GVMacroHandlerBase* handler);
  // Unknown names show 59000 and answer false.
  KWTBoolean Handle(const KWTString& name, KWMStringList* params, KWTString* result);

 private:
  template <class V>
  V* FindVariable(const KWTString& name) const;
  // The value of a variable of kind V; false for a missing variable or one
  // of another kind.
  template <class V, class T>
  KWTBoolean ReadVariable(const KWTString& name, T V::*member, T& value) const;
  template <class V, class T>
  KWTBoolean WriteVariable(const KWTString& name, T V::*member, const T& value);
  KWTBoolean AddVariable(const KWTString& name, GVDataButlerVariable* variable);
  void DropTopIter();

  GVDataButlerState* m_pxState;
};
