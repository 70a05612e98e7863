/*
 * Declares the user-defined property classes as typed objects with fixed type numbers, made
 * through a befriended factory. A definition says what kind of value is allowed and may own list
 * entries, an instance refers to its definition, and a value serves both as a definition's list
 * entry and as an instance's content. The type numbers drive IsType_ checks, which the semantics
 * code uses to find values among an owner's objects.
 */
#pragma once
// User-defined property categories, definitions, instances and values.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

// A forward declaration is enough here, because the union is only passed by pointer.
union uUdf;

class PROCMETA_API MBUDPCategory : public MBBaseObject {
 public:
  static constexpr std::int16_t kType = 1013;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  // Constructors and destructor are protected, so outside code creates these objects through
  // GVObjectFactoryT, which is a friend for every Item and Owner.
  MBUDPCategory(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBUDPCategory(GVObject* owner, GVFactoryContext* context);
  ~MBUDPCategory() override;
  // A mismatch is passed to the parent, so the question climbs the inheritance chain one level at
  // a time. Asking a category for 1013 is answered here; another number is left to MBBaseObject.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBUDPDefinition : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1014;

  void AcceptVisitor(GVVisitor* visitor) override;
  // 968 XVValueType present and a list type (8 to 13).
  KWTBoolean IsList() const;
  // A list whose 1200 XVUDPMultiSelectFlag is present and not 0.
  KWTBoolean IsMultiSelect() const;

 protected:
  MBUDPDefinition(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBUDPDefinition(GVObject* owner, GVFactoryContext* context);
  ~MBUDPDefinition() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBUDPInstance : public MBAbstractModelCompLevel {
 public:
  static constexpr std::int16_t kType = 1015;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBUDPInstance(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBUDPInstance(GVObject* owner, GVFactoryContext* context);
  ~MBUDPInstance() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelCompLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBUDPValue : public MBBaseObject {
 public:
  // Shared by list entries and instance values; the type number does not tell them apart, only the
  // owner does.
  static constexpr std::int16_t kType = 1018;

  void AcceptVisitor(GVVisitor* visitor) override;
  // 927 XVSequenceUDPValue from a selection of exactly one entry (raw).
  void PostCreateSetSingleListValue(const uUdf* value);
  // 1199 XVSequenceUdpValueSet from a selection of one entry or more; the
  // list replaces any held one.
  void PostCreateSetMultiListValue(const uUdf* value);

 protected:
  MBUDPValue(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBUDPValue(GVObject* owner, GVFactoryContext* context);
  ~MBUDPValue() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
