/*
 * Declares three sibling levels over MBAbstractModelLevel that differ only in their type code and
 * visitor and add no data. Their constructors are protected, so objects are made by the befriended
 * GVObjectFactoryT or as part of a derived class.
 */
#pragma once
// The referenced data model: attributes, entities and their models.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBTevroAttribute : public MBAbstractModelLevel {
 public:
  // Also the key of this level's row in kClassLevels: 1001 finds g_tevroAttributeOS and no
  // property semantics.
  static constexpr std::int16_t kType = 1001;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBTevroAttribute(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBTevroAttribute(GVObject* owner, GVFactoryContext* context);
  ~MBTevroAttribute() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    // Own code first, then the base chain: 1001 is answered here, while 1002 goes on to
    // MBAbstractModelLevel, since an entity is a sibling and not a base.
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  // Befriended because the constructors and the destructor are protected.
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBTevroEntity : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1002;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBTevroEntity(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBTevroEntity(GVObject* owner, GVFactoryContext* context);
  ~MBTevroEntity() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBTVModel : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1301;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBTVModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBTVModel(GVObject* owner, GVFactoryContext* context);
  ~MBTVModel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
