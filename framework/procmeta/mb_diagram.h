#pragma once
// The diagram and border classes, and the diagram's methodology tests.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBBorder : public MBAbstractLinkable {
 public:
  static constexpr std::int16_t kType = 994;

  void AcceptVisitor(GVVisitor* visitor) override;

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
