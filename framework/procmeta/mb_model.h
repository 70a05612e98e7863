#pragma once
// The model root class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sModel;

class PROCMETA_API MBModel : public MBBaseObject, public MBIndexMixin {
 public:
  static constexpr std::int16_t kType = 1007;

  void AcceptVisitor(GVVisitor* visitor) override;
  // The model is the process model's only persistence unit.
  KWTBoolean IsPersistenceUnit() const override { return KWTTrue; }

 protected:
  MBModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBModel(GVObject* owner, GVFactoryContext* context);
  ~MBModel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBModelOS;
  friend class MBModelNextBoxNumberPS;

  // Copies the model record's settings into properties, raw.
  void PostCreateSemantics(const sModel* record);
  // Placement, symbol (at most 10 characters) and cost unit of the currency
  // record; nothing without one.
  void StoreCurrencySymbol(const char* currency);
  // Raises 885 XVNextBoxNumber above the unit-of-work numbers of the boxes
  // below the model that are not on FEO diagrams.
  void NextBoxNumberPostEditPS();
};
