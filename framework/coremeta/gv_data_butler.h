#pragma once
// The framework's ready-made data butler with the standard vocabulary of 34
// macros over framework objects: property values of the current object,
// its owner, its references and the anchor, tests on them, a stack of
// current objects, iterations over list references, typed variables and
// small text operations. The handler objects are static and shared by all
// butlers; everything they change lives in the butler's shared state.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_data_butler_base.h"
#include "framework/coremeta/gv_ref_visitor.h"

// The proxy of a "ForEach": the targets of a list reference of an object.
class COREMETA_API GViForEach : public GVIterProxy {
 public:
  GViForEach(const KWTString& name, GVObject* object, std::int16_t propertyType);
  GViForEach(const GViForEach&) = delete;
  GViForEach& operator=(const GViForEach&) = delete;
  ~GViForEach() override;
  GVObject* GetCurrentObject() override;

 private:
  GVVRefIter m_xIter;
};

class GVAnchorPropertyHandler;
class GVAppendStringHandler;
class GVBooleanHandler;
class GVCommaHandler;
class GVDestroyHandler;
class GVEqualHandler;
class GVForEachHandler;
class GVIfHandler;
class GVIfFirstIterHandler;
class GVLookupHandler;
class GVNotEqualHandler;
class GVObjectHandler;
class GVOwnerPropertyHandler;
class GVPopHandler;
class GVPropertyHandler;
class GVPushObjectHandler;
class GVPushOwnerHandler;
class GVPushReferenceHandler;
class GVReferencePropertyHandler;
class GVSetBooleanHandler;
class GVSetStringHandler;
class GVStoreCurrentObjectHandler;
class GVStringHandler;
class GVStringEqualHandler;
class GVStringValueHandler;
class GVTypeNameEqualsHandler;

class COREMETA_API GVDataButler : public GVDataButlerBase {
 public:
  // Registers the 34 handlers, in name order.
  explicit GVDataButler(GVObject* anchor);
  // Shares the state of the butler copied.
  GVDataButler(const GVDataButler& other);
  GVDataButler& operator=(const GVDataButler&) = delete;
  ~GVDataButler() override;

 private:
  static GVAnchorPropertyHandler c_xAnchorProperty;
  static GVAppendStringHandler c_xAppendString;
  static GVBooleanHandler c_xBoolean;
  static GVCommaHandler c_xComma;
  static GVDestroyHandler c_xDestroy;
  static GVEqualHandler c_xEqual;
  static GVForEachHandler c_xForEach;
  static GVIfHandler c_xIf;
  static GVIfFirstIterHandler c_xIfFirstIter;
  static GVIfHandler c_xIfNot;
  static GVLookupHandler c_xLookup;
  static GVNotEqualHandler c_xNotEqual;
  static GVObjectHandler c_xObject;
  static GVOwnerPropertyHandler c_xOwnerProperty;
  static GVPopHandler c_xPop;
  static GVPropertyHandler c_xProperty;
  static GVPushObjectHandler c_xPushObject;
  static GVPushOwnerHandler c_xPushOwner;
  static GVPushReferenceHandler c_xPushReference;
  static GVReferencePropertyHandler c_xReferenceProperty;
  static GVSetBooleanHandler c_xSetBoolean;
  static GVSetStringHandler c_xSetString;
  static GVStoreCurrentObjectHandler c_xStoreCurrentObject;
  static GVStringHandler c_xString;
  static GVStringEqualHandler c_xStringEqual;
  static GVStringEqualHandler c_xStringNotEqual;
  static GVStringValueHandler c_xStringValue;
  static GVTypeNameEqualsHandler c_xTypeNameEquals;
};
