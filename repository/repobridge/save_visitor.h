#pragma once
// The saving visitor: one framework property becomes a run of indexed
// repository values of one property id. Index 0 carries the property's
// 16-bit flag word as a number, indexes 1 to n its values in list order:
// numbers as numbers, references as the targets' wrappers, texts as texts,
// and floats, doubles, points, rectangles and fonts as their portable
// stream text. A value that property semantics compute when it is read
// (flag 0x10) is never read: a single value saves its zero value, a list
// or reference only the flag word. The first save call that fails ends the
// property; its code is the result.
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_string.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/core/wintypes.h"
#include "repobridge_export.h"
#include "repository/repocore/qn_types.h"

class CGVBaseObject;
class CGVClassFactory;
class CQNObject;
class CQNPropUpdate;

class REPOBRIDGE_API CGVSavingPropVisitor : public GVPropertyVisitorT<long>,
                                            public GVPropertyVisitorT<KWTString>,
                                            public GVPropertyVisitorT<float>,
                                            public GVPropertyVisitorT<double>,
                                            public GVRefVisitor,
                                            public GVPropertyVisitorT<POINT>,
                                            public GVPropertyVisitorT<RECT>,
                                            public GVPropertyVisitorT<LOGFONT> {
 public:
  // None is owned; the factory may be null (property id 0, references
  // saved without target).
  CGVSavingPropVisitor(CGVBaseObject* object, CGVClassFactory* factory, CQNPropUpdate* update);
  CGVSavingPropVisitor(const CGVSavingPropVisitor&) = delete;
  CGVSavingPropVisitor& operator=(const CGVSavingPropVisitor&) = delete;
  ~CGVSavingPropVisitor() override;

  void Visit(GVVPropertyT<long>* property) override;
  void Visit(GVSPropertyT<long>* property) override;
  void Visit(GVVPropertyT<KWTString>* property) override;
  void Visit(GVSPropertyT<KWTString>* property) override;
  void Visit(GVVPropertyT<float>* property) override;
  void Visit(GVSPropertyT<float>* property) override;
  void Visit(GVVPropertyT<double>* property) override;
  void Visit(GVSPropertyT<double>* property) override;
  void VisitType(GVVRef* property) override;
  void VisitType(GVSRef* property) override;
  void Visit(GVVPropertyT<POINT>* property) override;
  void Visit(GVSPropertyT<POINT>* property) override;
  void Visit(GVVPropertyT<RECT>* property) override;
  void Visit(GVSPropertyT<RECT>* property) override;
  void Visit(GVVPropertyT<LOGFONT>* property) override;
  void Visit(GVSPropertyT<LOGFONT>* property) override;
  using GVPropertyVisitorT<long>::Visit;

  // The code of the last save call; 0 before any.
  TVRRC GetResult() const { return m_nResult; }

 private:
  // The property id and the flag record; false when the property ends
  // there (the flag record failed).
  bool Begin(GVProperty* property, unsigned& id);
  template <class T>
  void SaveSingle(GVSPropertyT<T>* property);
  template <class T>
  void SaveList(GVVPropertyT<T>* property);
  // One value at the index, by its type.
  TVRRC SaveValue(unsigned id, long value, int index);
  TVRRC SaveValue(unsigned id, const KWTString& value, int index);
  template <class T>
  TVRRC SaveValue(unsigned id, const T& value, int index);
  TVRRC SaveTarget(unsigned id, GVObject* target, int index);

  CGVBaseObject* m_pxObject;
  CGVClassFactory* m_pxFactory;
  CQNPropUpdate* m_pxUpdate;
  TVRRC m_nResult = 0;
};
