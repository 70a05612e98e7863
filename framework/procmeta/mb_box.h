#pragma once
// The box class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

// A box tells on which of its sides a link ends and continues an arrow on
// its decomposition diagram.
class PROCMETA_API MBBox : public MBAbstractLinkable {
 public:
  static constexpr std::int16_t kType = 995;

  void AcceptVisitor(GVVisitor* visitor) override;
  KWTBoolean ContinuesArrows() const override;
  KWTBoolean ContinuedInto(GVObject* object) override;
  MBConnectionType GetSourceConnectionType_(MBArrowLink* link) override;
  MBConnectionType GetSinkConnectionType_(MBArrowLink* link) override;
  MBArrowLink* GetSourceContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                      MBConnectionType type) override;
  MBArrowLink* GetSinkContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                    MBConnectionType type) override;
  // The non-constant query stays the linkable's (null): the partner search
  // after a partial update calls that one and so never pairs a box end.
  using MBAbstractLinkable::GetContinuationDiagram;
  // The decomposition diagram when it and the box's own diagram propagate
  // arrows; null otherwise.
  virtual MBDiagram* GetContinuationDiagram() const;

  // The first diagram of the model, not FEO, whose 834 XVDecompositionOfRef
  // is this box; null without one or without a model.
  GVObject* FindDecomposition() const;
  // Clears the tunnel mark at this box of every link with an end on it,
  // through firing accessors.
  void RemoveTunnels();

 protected:
  MBBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBBox(GVObject* owner, GVFactoryContext* context);
  ~MBBox() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractLinkable::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  // The side of the box (x, y) lies on: left or right for a horizontal
  // segment, top or bottom for a vertical one (kindOne); 0 on none.
  MBConnectionType GetSegmentConnectionType(long x, long y, KWTBoolean kindOne) const;
};
