/*
 * Declares five concrete item classes that differ in their type code and in the abstract base they
 * extend. IsType_ answers for its own code and passes any other up the base chain, so an item also
 * counts as the types its bases accept. Constructors and destructors are protected, and the
 * factory template is a friend so that it can reach them.
 */
#pragma once
// Bitmaps, colours, cost centres, CRUD entries and data stores.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBColor : public MBAbstractModelLevel {
 public:
  // IsType_ compares nothing but this number, so it must differ from the codes of the other item
  // classes.
  static constexpr std::int16_t kType = 996;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBColor(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBColor(GVObject* owner, GVFactoryContext* context);
  // Being protected, it keeps outside code from deleting an item through this type or placing one
  // on the stack.
  ~MBColor() override;
  // For an MBColor, 996 gives KWTTrue at once, while 997 is passed to MBAbstractModelLevel to
  // decide.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  // Befriends every instantiation of the template, whatever its item and owner types.
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBCostCenter : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 997;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBCostCenter(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBCostCenter(GVObject* owner, GVFactoryContext* context);
  ~MBCostCenter() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBCRUD : public MBAbstractDataUsage {
 public:
  static constexpr std::int16_t kType = 998;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBCRUD(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBCRUD(GVObject* owner, GVFactoryContext* context);
  ~MBCRUD() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDataUsage::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBDatastore : public MBAbstractActivity {
 public:
  static constexpr std::int16_t kType = 999;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBDatastore(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBDatastore(GVObject* owner, GVFactoryContext* context);
  ~MBDatastore() override;
  // Codes other than 999 go to MBAbstractActivity, so a data store also answers to the activity
  // types accepted there.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractActivity::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBBitmap : public MBAbstractModelLevel {
 public:
  // Not adjacent to 996 to 999, so a range test over those codes would miss bitmaps.
  static constexpr std::int16_t kType = 1214;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBBitmap(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBBitmap(GVObject* owner, GVFactoryContext* context);
  ~MBBitmap() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
