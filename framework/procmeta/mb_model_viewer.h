#pragma once
// A diagnostic text dump of a framework model or of any object's tree: the
// object tree, each object's own dump and the model's approximate size; and
// the neighbourhood dump that adds the trees of every object the object's
// reference properties point to.
#include <fstream>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coretools/kwt_hash.h"
#include "procmeta_export.h"

// Records every object ShowObject writes, by id, so that the property
// section covers exactly the objects of the tree shown.
class PROCMETA_API MBModelViewer : public KWTHDict<long, GVObject*> {
 public:
  MBModelViewer();
  MBModelViewer(const MBModelViewer&) = default;
  MBModelViewer& operator=(const MBModelViewer&) = default;
  ~MBModelViewer() override;

  // The date line, the object tree, each object's own dump, the total of
  // their sizes and the factory heading.
  void ShowModel(GVObject* root, std::ofstream& stream);
  // One line for the object, indented by tabs; the object is recorded.
  void ShowObject(GVObject* object, std::ofstream& stream, int indent);
  // The lines of everything the object owns, one tab deeper per level.
  void ShowChildren(GVObject* object, std::ofstream& stream);
  // One line per property, then the subscriber heading and the object's dump.
  void ShowProperties(GVObject* object, std::ofstream& stream);
};

// Shows the tree of every object a reference property points to.
class PROCMETA_API MBNeighborhoodVisitor : public GVRefVisitor {
 public:
  MBNeighborhoodVisitor(MBModelViewer& viewer, std::ofstream& stream)
      : m_pxViewer(&viewer), m_pxStream(&stream) {}
  ~MBNeighborhoodVisitor() override;
  // Nulled properties (flag 8) and null targets add nothing.
  void VisitType(GVVRef* reference) override;
  void VisitType(GVSRef* reference) override;

 private:
  void ShowTarget(GVObject* target);

  MBModelViewer* m_pxViewer;
  std::ofstream* m_pxStream;
};

class PROCMETA_API MBNeighborhoodViewer {
 public:
  MBNeighborhoodViewer() = default;
  MBNeighborhoodViewer(const MBNeighborhoodViewer&) = default;
  MBNeighborhoodViewer& operator=(const MBNeighborhoodViewer&) = default;
  ~MBNeighborhoodViewer() = default;
  // The object's tree, then the trees its references point to; nothing for
  // a null object.
  void ShowNeighborhood(GVObject* object, std::ofstream& stream);
};

class PROCMETA_API MBDebugger {
 public:
  MBDebugger& operator=(const MBDebugger&) = default;
};
