/*
 * Declares the model-level object of type 993, whose constructors are protected so that creation
 * goes through the befriended factory.
 */
#pragma once
// The arrow association class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sAssoc;
class MBAssociationOS;

class PROCMETA_API MBAssociation : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 993;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBAssociation(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAssociation(GVObject* owner, GVFactoryContext* context);
  ~MBAssociation() override;
  // Passing other types up makes queries for base types succeed as well.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBAssociationOS;
  // Private, and called by the befriended MBAssociationOS after construction; a null record
  // changes nothing.
  void PostCreateSemantics(const sAssoc* record);
};
