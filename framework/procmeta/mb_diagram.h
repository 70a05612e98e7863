#pragma once
// The diagram and border classes, and the diagram's methodology tests.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class MBBox;

// A border answers the side it stands for on its diagram for every link
// end on it, and continues an arrow at the box its diagram decomposes.
class PROCMETA_API MBBorder : public MBAbstractLinkable {
 public:
  static constexpr std::int16_t kType = 994;

  void AcceptVisitor(GVVisitor* visitor) override;
  KWTBoolean ContinuesArrows() const override;
  MBDiagram* GetContinuationDiagram() override;
  KWTBoolean ContinuedInto(GVObject* object) override;
  MBConnectionType GetSourceConnectionType_(MBArrowLink* link) override;
  MBConnectionType GetSinkConnectionType_(MBArrowLink* link) override;
  MBArrowLink* GetSourceContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                      MBConnectionType type) override;
  MBArrowLink* GetSinkContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                    MBConnectionType type) override;

  // The parent diagram of the border's diagram; null when either is missing.
  MBDiagram* GetParentDiagram() const;
  // The box the border's diagram decomposes; null without one.
  MBBox* GetDecomposedBox() const;

 protected:
  MBBorder(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBBorder(GVObject* owner, GVFactoryContext* context);
  ~MBBorder() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractLinkable::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  // The owning diagram's answer for this border; 0 under another owner.
  MBConnectionType GetBorderType() const;
};

class PROCMETA_API MBDiagram : public MBAbstractDiagram {
 public:
  static constexpr std::int16_t kType = 1000;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Integer property 882 XVMethodologyCode; 0 without it.
  long GetMethodology() const;
  KWTBoolean IsIdef0() const;
  KWTBoolean IsDFD() const;
  KWTBoolean IsIdef3() const;
  KWTBoolean IsSTM() const;
  // False for IDEF3 diagrams and FEO diagrams (864 XVFEOFlag not 0).
  KWTBoolean PropagatesArrows() const;
  // 864 XVFEOFlag present and not 0.
  KWTBoolean IsFEO() const;
  // The target of 1063 XVParentDiagramRef; null when absent or the diagram
  // itself.
  GVObject* GetParentDiagram() const;
  // Another diagram decomposes the same box (834 XVDecompositionOfRef) and
  // is not FEO.
  KWTBoolean HasNonFEOSibling() const;
  // Sets 864 to 1 (raw) when HasNonFEOSibling.
  void SetFEOIfHasNonFEOSibling();
  // The side a border of this diagram stands for: 1 top, 2 bottom, 3 left,
  // 4 right; 0 for null, a border of another diagram or one not referred to.
  MBConnectionType GetBorderConnection(GVObject* border) const;
  // The first arrow link below the diagram (depth first) that the filter
  // passes and whose source (sink) connection type is type; else the first
  // link the filter passed; else null.
  MBArrowLink* MatchLinkOnSource(KWTFilter<GVObject*>& filter, MBConnectionType type);
  MBArrowLink* MatchLinkOnSink(KWTFilter<GVObject*>& filter, MBConnectionType type);

 protected:
  MBDiagram(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBDiagram(GVObject* owner, GVFactoryContext* context);
  ~MBDiagram() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagram::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
