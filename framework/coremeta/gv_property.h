#pragma once
// Properties and property accessors. A property is a typed item held by one
// object; every read and edit of its value passes an accessor, which fires
// the property semantics of the owner's type chain (with veto), applies the
// value and flag word and tells the owner's subscribers. A raw accessor
// does the same without semantics and notification.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "coremeta_export.h"
#include "framework/coremeta/gv_item.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_reference.h"
#include "framework/coretools/kwt_string.h"

class GVObject;
class GVPropertyAccessor;
class GVIdSpace;
class GVIdConverter;
class GVVisitor;

// The stream form of one value of T. Reads store only what was read whole.
template <class T>
struct GVValueForm {
  static void Write(GVStream& stream, const T& value) { stream << value; }
  static void Read(GVStream& stream, T& value) {
    T read{};
    stream >> read;
    if (stream.fail() == 0) value = read;
  }
  // A fixed value of T that a pre-fetch list writes in place of its values.
  static T Placeholder() { return T{}; }
};

template <>
struct GVValueForm<GVObject*> {
  static void Write(GVStream& stream, GVObject* value) { stream << value; }
  static void Read(GVStream& stream, GVObject*& value) { stream >> value; }
  static GVObject* Placeholder() { return nullptr; }
};

template <>
struct GVValueForm<tgt_target*> {
  static void Write(GVStream& stream, tgt_target* value) { stream << value; }
  static void Read(GVStream& stream, tgt_target*& value) { stream >> value; }
  static tgt_target* Placeholder() { return nullptr; }
};

class COREMETA_API GVProperty : public GVItem {
 public:
  // Flag bits of properties.
  static constexpr std::uint16_t kTemporary = 0x0001;
  static constexpr std::uint16_t kSA = 0x0004;
  static constexpr std::uint16_t kNulled = 0x0008;
  static constexpr std::uint16_t kPreFetch = 0x0010;
  static constexpr std::uint16_t kUnresolved = 0x0020;
  static constexpr std::uint16_t kPreFetchSet = 0x0080;
  static constexpr std::uint16_t kKeepOnPaste = 0x0100;

  ~GVProperty() override;
  GVProperty* AsProperty() override { return this; }
  // The dump line of the flags, class and type.
  unsigned Dump(std::ofstream& stream, long level) override;
  long GetParallelism(GVItem* other, GVItem* unused, KWTBoolean flag) const override;
  using GVItem::IsEqualTo;
  virtual KWTBoolean IsEqualTo(const GVProperty& other, KWTBoolean flag) const;
  virtual KWTBoolean IsEqualTo(const GVProperty* other, KWTBoolean flag) const = 0;
  // The common stream part: the flag word.
  virtual void SaveTo(GVStream& stream);
  virtual void RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor);
  virtual void RestoreFrom(GVStream& stream);
  virtual KWTBoolean ResolveIds(GVIdSpace& space, GVObject& owner, KWTBoolean strict,
                                GVIdConverter* converter);
  virtual void Rebind(GVIdSpace& space, GVObject& owner);
  virtual GVPropertyAccessor* CreateAccessor() const = 0;
  virtual GVPropertyAccessor* CreateRawAccessor() const = 0;
  // Shows the property to a visitor of its value class; others are ignored.
  virtual void AcceptVisitor(GVVisitor* visitor);
  // The value in its dump form, after the common part.
  virtual std::string DumpValue() const { return {}; }

  void SetType(GVObject* owner, std::int16_t type);
  KWTBoolean GetTempFlag() const { return GetFlag(kTemporary); }
  // The common dump text ("T=0 SA=0 N=1 PF=0 NL=0 <class>, Type=<name>(<code>)").
  std::string DumpText() const;

 protected:
  // Throws EXNullOwner without an owner; adds itself to the owner.
  GVProperty(std::int16_t type, GVObject* owner);
  KWTBoolean SetFlag_(std::uint16_t& mask, KWTBoolean on) override;
  KWTBoolean SetFlags_(std::uint16_t& flags) override;

 private:
  friend class GVPropertyAccessor;
  friend class GVObject;
  void WriteFlagsRaw(std::uint16_t flags) { SetFlagsRaw(flags); }
  void SetFlagBitsRaw(std::uint16_t mask, KWTBoolean on) { SetFlagRaw(mask, on); }
};

class COREMETA_API GVSProperty : public GVProperty {
 public:
  GVSProperty(std::int16_t type, GVObject* owner) : GVProperty(type, owner) {}
  ~GVSProperty() override;
};

class COREMETA_API GVVProperty : public GVProperty {
 public:
  GVVProperty(std::int16_t type, GVObject* owner) : GVProperty(type, owner) {}
  ~GVVProperty() override;
};

// The base of the list accessors.
class COREMETA_API GVVPropertyAccessor;

// The edit in progress, as the semantics it fires see it.
class COREMETA_API GVActiveAccessor {
 public:
  GVActiveAccessor(GVPropertyAccessor* accessor, long editFlags)
      : m_pxAccessor(accessor), m_nEditFlags(editFlags) {}
  GVPropertyAccessor* GetAccessor() const { return m_pxAccessor; }
  long GetEditFlags() const { return m_nEditFlags; }

 private:
  GVPropertyAccessor* m_pxAccessor;
  long m_nEditFlags;
};

class COREMETA_API GVPropertyAccessor : public KWTReference {
 public:
  // Edit flags.
  static constexpr long kAdd = 0x0001;
  static constexpr long kReplace = 0x0002;
  static constexpr long kOwnFlags = 0x0008;
  static constexpr long kForce = 0x0010;
  static constexpr long kInherited = 0x0020;

  GVPropertyAccessor() = default;
  ~GVPropertyAccessor() override;
  virtual KWTBoolean GetPropertyValue(GVProperty* property, GVObject* object) = 0;
  virtual KWTBoolean SetPropertyValue(GVProperty* property, GVObject* object, long editFlags) = 0;
  virtual GVPropertySemantic::result FirePreSemantics(std::int16_t type, GVObject* object,
                                                      GVProperty* property,
                                                      GVPropertySemanticContext* context,
                                                      KWTBoolean inherited);
  virtual GVPropertySemantic::result FirePostSemantics(std::int16_t type, GVObject* object,
                                                       GVProperty* property,
                                                       GVPropertySemanticContext* context,
                                                       KWTBoolean inherited);
  virtual void Notify(GVObject* object, GVProperty* property, long hintCode, GVObject* hintObject,
                      void* hintPointer);

  void SetFlags(std::uint16_t flags) { m_nFlags = flags; }
  long GetFlags() const { return static_cast<long>(m_nFlags); }
  KWTBoolean GetObjectDestroyed() const { return ToKWTBoolean(m_nObjectDestroyed != 0); }
  KWTBoolean IsRaw() const { return ToKWTBoolean(m_nSemantics == 0); }
  KWTBoolean NullPropertyValue(GVProperty* property, GVObject* object);
  void CreateAndSet(std::int16_t type, GVObject* object);

 protected:
  void SetPropertyFlags(GVProperty* property) { property->WriteFlagsRaw(m_nFlags); }
  void SetSemantics(std::int32_t on) { m_nSemantics = on; }
  // The edit protocol around a value class's equality and raw store.
  // The store gets the edit flags; the notification carries the hint code
  // and object given.
  KWTBoolean ApplyEdit(GVProperty* property, GVObject* object, long editFlags, bool valueEqual,
                       void (*store)(GVPropertyAccessor&, GVProperty&, long), long hintCode = 0,
                       GVObject* hintObject = nullptr);
  // The read protocol: the pre-fetch read semantics, then the flag word.
  KWTBoolean BeginRead(GVProperty* property, GVObject* object);

 private:
  std::int32_t m_nSemantics = 1;
  std::uint16_t m_nFlags = 0;
  std::int32_t m_nObjectDestroyed = 0;
};

class COREMETA_API GVVPropertyAccessor : public GVPropertyAccessor {
 public:
  ~GVVPropertyAccessor() override;
};

template <class T>
class GVSPropertyRawAccessorT;
template <class T>
class GVSPropertyAccessorT;
template <class T>
class GVSPropertyT;
template <class T>
class GVVPropertyT;
template <class K>
class GVSPtrPropertyT;
template <class K>
class GVVPtrPropertyT;

// Reaches the properties of value class T without a type test of its own;
// the base is shared, so that one visitor serves several value classes.
template <class T>
class GVPropertyVisitorT : public virtual GVVisitor {
 public:
  virtual void Visit(GVVPropertyT<T>* property) = 0;
  virtual void Visit(GVSPropertyT<T>* property) = 0;
  using GVVisitor::Visit;
};

template <class K>
class GVPtrPropertyVisitorT : public virtual GVVisitor {
 public:
  virtual void Visit(GVVPtrPropertyT<K>* property) = 0;
  virtual void Visit(GVSPtrPropertyT<K>* property) = 0;
  using GVVisitor::Visit;
};

// The dump form of one value.
template <class T>
std::string GVDumpValue(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
inline std::string GVDumpValue(const KWTString& value) { return value.data(); }
// A pointer with all its digits.
COREMETA_API std::string GVDumpPointer(const void* pointer);

// The property as a To when it is one: its exact type is compared first,
// the cast through the class tree is left to a derived type (the type of
// almost every property read or set is the template's own).
template <class To, class From>
To* PropertyCast(From* property) {
  if (property == nullptr) return nullptr;
  if (typeid(*property) == typeid(To)) return static_cast<To*>(property);
  return dynamic_cast<To*>(property);
}

// A property of one value of type T.
template <class T>
class GVSPropertyT : public GVSProperty {
 public:
  GVSPropertyT(std::int16_t type, GVObject* owner) : GVSProperty(type, owner) {}
  ~GVSPropertyT() override = default;
  T GetValue() const { return m_xValue; }
  // Stores the value and clears the nulled bit, without the item hooks.
  void SetValue(const T& value) {
    m_xValue = value;
    SetFlagRaw(kNulled, KWTFalse);
  }
  using GVProperty::IsEqualTo;
  KWTBoolean IsEqualTo(const GVProperty* other, KWTBoolean) const override {
    if (other == nullptr || other->GetType() != GetType()) return KWTFalse;
    auto* same = PropertyCast<const GVSPropertyT<T>>(other);
    return ToKWTBoolean(same != nullptr && same->m_xValue == m_xValue);
  }
  GVPropertyAccessor* CreateAccessor() const override { return new GVSPropertyAccessorT<T>; }
  GVPropertyAccessor* CreateRawAccessor() const override { return new GVSPropertyRawAccessorT<T>; }
  unsigned Dump(std::ofstream& stream, long level) override {
    GVProperty::Dump(stream, level);
    stream << ", Value=" << DumpValue();
    return 0;
  }
  std::string DumpValue() const override { return GVDumpValue(m_xValue); }
  // A pre-fetch property stores only its flag word.
  void SaveTo(GVStream& stream) override {
    GVProperty::SaveTo(stream);
    if (GetFlag(kPreFetch) == KWTTrue) return;
    GVValueForm<T>::Write(stream, m_xValue);
  }
  void RestoreFrom(GVStream& stream) override {
    GVProperty::RestoreFrom(stream);
    if (stream.fail() != 0 || GetFlag(kPreFetch) == KWTTrue) return;
    GVValueForm<T>::Read(stream, m_xValue);
  }
  // Whether a value follows is the receiving property's own pre-fetch flag.
  void RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) override;
  void AcceptVisitor(GVVisitor* visitor) override {
    if (auto* typed = dynamic_cast<GVPropertyVisitorT<T>*>(visitor)) typed->Visit(this);
  }

 protected:
  T& ValueSlot() { return m_xValue; }

 private:
  T m_xValue{};
};

template <class T>
class GVSPropertyRawAccessorT : public GVPropertyAccessor {
 public:
  GVSPropertyRawAccessorT() { SetSemantics(0); }
  explicit GVSPropertyRawAccessorT(const T& value) : m_xValue(value) { SetSemantics(0); }
  T GetValue() const { return m_xValue; }
  void SetValue(const T& value) { m_xValue = value; }
  KWTBoolean GetPropertyValue(GVProperty* property, GVObject* object) override {
    auto* typed = PropertyCast<GVSPropertyT<T>>(property);
    if (typed == nullptr || BeginRead(property, object) != KWTTrue) return KWTFalse;
    m_xValue = typed->GetValue();
    return KWTTrue;
  }
  KWTBoolean SetPropertyValue(GVProperty* property, GVObject* object, long editFlags) override {
    auto* typed = PropertyCast<GVSPropertyT<T>>(property);
    if (typed == nullptr) return KWTFalse;
    bool equal = typed->GetFlag(GVProperty::kNulled) != KWTTrue && typed->GetValue() == m_xValue;
    return ApplyEdit(property, object, editFlags, equal,
                     [](GVPropertyAccessor& a, GVProperty& p, long) {
                       static_cast<GVSPropertyT<T>&>(p).SetValue(
                           static_cast<GVSPropertyRawAccessorT<T>&>(a).m_xValue);
                     });
  }

 private:
  T m_xValue{};
};

template <class T>
class GVSPropertyAccessorT : public GVSPropertyRawAccessorT<T> {
 public:
  GVSPropertyAccessorT() { this->SetSemantics(1); }
  explicit GVSPropertyAccessorT(const T& value) : GVSPropertyRawAccessorT<T>(value) {
    this->SetSemantics(1);
  }
};

template <class T>
void GVSPropertyT<T>::RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) {
  GVProperty::RestoreFrom(stream, accessor);
  if (stream.fail() != 0 || GetFlag(kPreFetch) == KWTTrue) return;
  T read{};
  GVValueForm<T>::Read(stream, read);
  if (stream.fail() != 0) return;
  if (auto* typed = dynamic_cast<GVSPropertyAccessorT<T>*>(&accessor)) typed->SetValue(read);
}

// One pointer to an object of class K.
template <class K>
class GVSPtrPropertyT : public GVSPropertyT<K*> {
 public:
  GVSPtrPropertyT(std::int16_t type, GVObject* owner) : GVSPropertyT<K*>(type, owner) {}
  std::string DumpValue() const override { return GVDumpPointer(this->GetValue()); }
  void AcceptVisitor(GVVisitor* visitor) override {
    if (auto* typed = dynamic_cast<GVPtrPropertyVisitorT<K>*>(visitor)) typed->Visit(this);
  }
};

// Property comparison used by object comparison.
class COREMETA_API GVPropertyEqualStrategy {
 public:
  virtual ~GVPropertyEqualStrategy();
  virtual KWTBoolean AreEqual(const GVObject* a, const GVProperty* pa, const GVObject* b,
                              const GVProperty* pb) = 0;
  // Null: every property takes part.
  virtual KWTFilter<GVProperty*>* GetFilter() const { return nullptr; }
};

class COREMETA_API GVPropertyValueEqualStrategy : public GVPropertyEqualStrategy {
 public:
  explicit GVPropertyValueEqualStrategy(KWTBoolean flag) : m_bFlag(flag) {}
  KWTBoolean AreEqual(const GVObject* a, const GVProperty* pa, const GVObject* b,
                      const GVProperty* pb) override;

 private:
  KWTBoolean m_bFlag;
};
