/*
 * Declares four sibling levels over MBAbstractModelLevel, told apart by type codes 1215 to 1218
 * and holding no data members of their own. Creation goes through the befriended GVObjectFactoryT,
 * whose use of the factory constructor registers the level. The association alone has an extra
 * creation step, which its object semantic can reach as a friend.
 */
#pragma once
// Roles, role types, resources and role associations.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

// Forward declarations are enough here, as the first class is used through a pointer and the
// second is merely named as a friend.
class CRDAssociation;
class MBRRGAssociationOS;

class PROCMETA_API MBRoleType : public MBAbstractModelLevel {
 public:
  // Must equal the code of the class's row in kClassLevels; a code without a row makes
  // RegisterClassLevel return without registering anything.
  static constexpr std::int16_t kType = 1215;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBRoleType(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBRoleType(GVObject* owner, GVFactoryContext* context);
  ~MBRoleType() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    // A role type answers true for 1215 and lets the base decide on other codes, so a test for
    // 1216 is not met at this level.
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBRole : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1216;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBRole(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBRole(GVObject* owner, GVFactoryContext* context);
  ~MBRole() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBResource : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1217;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBResource(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBResource(GVObject* owner, GVFactoryContext* context);
  ~MBResource() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBRRGAssociation : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1218;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBRRGAssociation(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBRRGAssociation(GVObject* owner, GVFactoryContext* context);
  ~MBRRGAssociation() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }
  // QuillonId from the association's id (a fresh one when it has none).
  void PostCreateSemantics(const CRDAssociation* association);

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  // Gives the semantic's Fire access to the protected PostCreateSemantics, which callers outside
  // the class and its descendants cannot reach.
  friend class MBRRGAssociationOS;
};
