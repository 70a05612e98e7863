/*
 * Declares semantics that react when process objects are created or destroyed and when their
 * properties are edited. Each class fixes in code which modes it is interested in, mostly as a
 * mask handed to its Pending base, and overrides Fire for the reaction. The static objects in
 * mb_semantics.cpp are instances of these classes, bound there to class and property codes. Since
 * one instance serves many objects, nothing about a single object is kept in a member; Fire gets
 * the object and context as arguments.
 */
#pragma once
// The object and property semantics the process classes register. Each
// answers 0 and does nothing until its class's behaviour is built; the
// numbering semantics with parameters keep the type and counter they serve.
#include <cstdint>

#include "framework/procmeta/mb_registration.h"
#include "procmeta_export.h"

// Registered for level 981, while the concrete diagram level 1000 has MBDiagramOS of its own.
class PROCMETA_API MBAbstractDiagramOS : public pm::pmeta::PendingObjectSem {
 public:
  // The mask is the union of two mode bits, and GetInterests of the base returns it unchanged.
  MBAbstractDiagramOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  // The parameter hides the type it is named after, so inside the body mode means the value; the
  // definitions in mb_semantics.cpp name it m instead.
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBAbstractActivityOS : public pm::pmeta::PendingObjectSem {
 public:
  MBAbstractActivityOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Creation only. Numbering of property 862 on the same level 983 is the task of a separate
// property semantic.
class PROCMETA_API MBAbstractExternalOS : public pm::pmeta::PendingObjectSem {
 public:
  MBAbstractExternalOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// PreDestruction of a linkable: expunges the links with an end on it.
class PROCMETA_API MBAbstractLinkableOS : public GVObjectSem {
 public:
  // Pure override of GVObjectSem, without the Pending base, so there is no default Fire to fall
  // back on.
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
  // Returns a constant because this class has no stored mask; a further mode would have to be
  // added here.
  unsigned long GetInterests() const override { return kPreDestruction; }
};

class PROCMETA_API MBActivityCostOS : public pm::pmeta::PendingObjectSem {
 public:
  MBActivityCostOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBArrowOS : public pm::pmeta::PendingObjectSem {
 public:
  MBArrowOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Level 991 asks for both firings and registers no property semantics, so edits of a link's
// properties bring no firing from its own row.
class PROCMETA_API MBArrowLinkOS : public pm::pmeta::PendingObjectSem {
 public:
  MBArrowLinkOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBArrowNameScopeOS : public pm::pmeta::PendingObjectSem {
 public:
  MBArrowNameScopeOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBAssociationOS : public pm::pmeta::PendingObjectSem {
 public:
  MBAssociationOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Level 996 pairs this with an MBSimpleSequencePS on property 926.
class PROCMETA_API MBColorOS : public pm::pmeta::PendingObjectSem {
 public:
  MBColorOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Level 997 has the same shape as the colors: both firings here, and a sequence semantic of its
// own on property 926.
class PROCMETA_API MBCostCenterOS : public pm::pmeta::PendingObjectSem {
 public:
  MBCostCenterOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBCRUDOS : public pm::pmeta::PendingObjectSem {
 public:
  MBCRUDOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Declares no interest in destruction. The counter for objects of this level, 999, is watched from
// the model's side through property 886.
class PROCMETA_API MBDatastoreOS : public pm::pmeta::PendingObjectSem {
 public:
  MBDatastoreOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Row 1000 adds MBDecompositionOfPS on property 834, so a change of that property is handled there
// and not in this Fire.
class PROCMETA_API MBDiagramOS : public pm::pmeta::PendingObjectSem {
 public:
  MBDiagramOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Asks for both firings, as do the entity and model semantics of the referenced data model,
// MBTevroEntityOS and MBTVModelOS.
class PROCMETA_API MBTevroAttributeOS : public pm::pmeta::PendingObjectSem {
 public:
  MBTevroAttributeOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBTevroEntityOS : public pm::pmeta::PendingObjectSem {
 public:
  MBTevroEntityOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBFontOS : public pm::pmeta::PendingObjectSem {
 public:
  MBFontOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Level 1005 has its own row beside the abstract activity's 979, and both ask for creation and
// destruction.
class PROCMETA_API MBIDEFActivityOS : public pm::pmeta::PendingObjectSem {
 public:
  MBIDEFActivityOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBIRUNOS : public pm::pmeta::PendingObjectSem {
 public:
  MBIRUNOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Creation only; the model's name and its four counters are covered by the five property semantics
// of row 1007.
class PROCMETA_API MBModelOS : public pm::pmeta::PendingObjectSem {
 public:
  MBModelOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBNodeTreeOS : public pm::pmeta::PendingObjectSem {
 public:
  MBNodeTreeOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBTextBlockOS : public pm::pmeta::PendingObjectSem {
 public:
  MBTextBlockOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Level 1034 pairs this with the numbering semantic on property 1055, which also involves the
// model's counter 888.
class PROCMETA_API MBJunctionBoxOS : public pm::pmeta::PendingObjectSem {
 public:
  MBJunctionBoxOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBPaletteOS : public pm::pmeta::PendingObjectSem {
 public:
  MBPaletteOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Unlike MBPaletteOS and MBBitmapOS beside it, this one also declares interest in destruction.
class PROCMETA_API MBPageRulerOS : public pm::pmeta::PendingObjectSem {
 public:
  MBPageRulerOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBBitmapOS : public pm::pmeta::PendingObjectSem {
 public:
  MBBitmapOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Role types, roles and resources all ask for both firings, under levels 1215, 1216 and 1217.
class PROCMETA_API MBRoleTypeOS : public pm::pmeta::PendingObjectSem {
 public:
  MBRoleTypeOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBRoleOS : public pm::pmeta::PendingObjectSem {
 public:
  MBRoleOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBResourceOS : public pm::pmeta::PendingObjectSem {
 public:
  MBResourceOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// Creation only, unlike the three role semantics above. It is a friend of MBRRGAssociation and so
// may call its protected PostCreateSemantics.
class PROCMETA_API MBRRGAssociationOS : public pm::pmeta::PendingObjectSem {
 public:
  MBRRGAssociationOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBTVModelOS : public pm::pmeta::PendingObjectSem {
 public:
  MBTVModelOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// PostEdit of a sequence property: renumbers the owner's objects of the
// object's type.
// PostEdit of a sequence number: the objects of the object's type under its
// owner are renumbered 0, 1, 2 ... in sequence order.
class PROCMETA_API MBSimpleSequencePS : public pm::pmeta::PendingPropertySem {
 public:
  // Has no parameters, so one class can serve property 926 of levels 996, 997 and 1014 as well as
  // property 927 of level 1018.
  MBSimpleSequencePS() : PendingPropertySem(kPostEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};

// Bound to property 834 of level 1000 and interested in the firing after an edit, not before it.
class PROCMETA_API MBDecompositionOfPS : public pm::pmeta::PendingPropertySem {
 public:
  MBDecompositionOfPS() : PendingPropertySem(kPostEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};

// PreEdit of the model's name.
// PreEdit of the model's name: only a string accessor may edit it.
class PROCMETA_API MBModel_NamePS : public pm::pmeta::PendingPropertySem {
 public:
  // The one property semantic in this header that asks for the firing before an edit; the others
  // ask for PostEdit.
  MBModel_NamePS() : PendingPropertySem(kPreEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};

// PostEdit of the next box number: raised above every unit-of-work number
// of the model's boxes that are not on FEO diagrams.
class PROCMETA_API MBModelNextBoxNumberPS : public pm::pmeta::PendingPropertySem {
 public:
  // Takes no type or number property, unlike MBNextAvailableIdPS, so the box counter, property
  // 885, has a class of its own.
  MBModelNextBoxNumberPS() : PendingPropertySem(kPostEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};

// PostEdit of a next-number counter: the numbers of the owned objects of
// the type in the number property stay below it.
class PROCMETA_API MBNextAvailableIdPS : public pm::pmeta::PendingPropertySem {
 public:
  // The codes describe the numbered objects, not the counter. The object on counter 887 is built
  // with (983, 862): objects of type 983, numbered in property 862. The counter's own code appears
  // in row 1007 of kClassLevels. Swapping the two arguments compiles, as both are int16_t.
  MBNextAvailableIdPS(std::int16_t type, std::int16_t numberProperty)
      : PendingPropertySem(kPostEdit), m_nType(type), m_nNumberProperty(numberProperty) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
  std::int16_t GetObjectType() const { return m_nType; }
  std::int16_t GetNumberProperty() const { return m_nNumberProperty; }

 private:
  // Set by the constructor and not changed by any member shown in the class, so one object stays
  // tied to one kind of numbered object.
  std::int16_t m_nType;
  std::int16_t m_nNumberProperty;
};

// The semantics of the user-defined property classes.
class PROCMETA_API MBUDPCategoryOS : public pm::pmeta::PendingObjectSem {
 public:
  // Creation only, while definitions and values, the two classes below, also declare interest in
  // destruction.
  MBUDPCategoryOS() : PendingObjectSem(kPostCreation) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBUDPDefinitionOS : public pm::pmeta::PendingObjectSem {
 public:
  // Level 1014 also has a sequence semantic on property 926, separate from this creation and
  // destruction work.
  MBUDPDefinitionOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

class PROCMETA_API MBUDPValueOS : public pm::pmeta::PendingObjectSem {
 public:
  // The typed values of the same level, 1018, are watched by MBUDPValuePS, so this Fire is not
  // asked about their edits.
  MBUDPValueOS() : PendingObjectSem(kPostCreation | kPreDestruction) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
};

// PostEdit of an instance's definition: a list value held as positions
// becomes references to the definition's entries.
class PROCMETA_API MBDefinedByRefPS : public pm::pmeta::PendingPropertySem {
 public:
  // Bound to property 971 of level 1015, a row with a null object semantic; this is the only
  // semantic that row names.
  MBDefinedByRefPS() : PendingPropertySem(kPostEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};

// PostEdit of a typed value: allowed on list entries and instance values.
class PROCMETA_API MBUDPValuePS : public pm::pmeta::PendingPropertySem {
 public:
  // The same object is registered for properties 867, 830, 948 and 872, so the property argument
  // of Fire is what tells which of them was edited.
  MBUDPValuePS() : PendingPropertySem(kPostEdit) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
};
