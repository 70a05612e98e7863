/*
 * Declares the activity cost object, which is created through the befriended factory and takes its
 * values from an sAcost record.
 */
#pragma once
// The activity cost class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sAcost;
class MBActivityCostOS;

class PROCMETA_API MBActivityCost : public MBAbstractModelCompLevel {
 public:
  static constexpr std::int16_t kType = 989;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBActivityCost(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBActivityCost(GVObject* owner, GVFactoryContext* context);
  ~MBActivityCost() override;
  // Matches 989, then 986, then whatever MBBaseObject accepts.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelCompLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBActivityCostOS;
  // Private, so only this class and its friends, among them MBActivityCostOS, can call it.
  void PostCreateSemantics(const sAcost* record);
};
