#pragma once
// The process-wide registry of the kinds of model objects and properties
// that the dictionary editors, the import and export and the UDP functions
// deal with: display names, whether a kind takes UDPs or can be exported,
// and which properties each kind uses with their data types. The main
// program fills it once at start-up; it holds descriptions only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "metaregistry_export.h"
#include "platform/core/wintypes.h"

struct METAREGISTRY_API XVMetaTypes {
  // Kinds of objects (0 to 13) and of properties (20 to 54) share one
  // number space; the number is also the kind's index in the registry.
  enum MetaType : int {
    Undefined = 0,
    Activity = 1,
    Arrow = 2,
    UDP = 3,
    Junction = 4,
    Referent = 5,
    ExternalReference = 6,
    DataStore = 7,
    CostCenter = 8,
    Entity = 9,
    Attribute = 10,
    Role = 11,
    RoleGroup = 12,
    Resource = 13,
    FirstProperty = 20,
    LastProperty = 54,
  };
};

struct METAREGISTRY_API XVDataTypes {
  enum DataType : int {
    DataTypeUndefined = 0,
    LPString = 1,
    Boolean = 2,
    UnsignedInteger = 3,
    ArrowTypelist = 4,
    UDPTypelist = 5,
    StatusTypelist = 6,
    JunctionTypelist = 7,
    ReferentTypelist = 8,
    EntityListType = 9,
    NamedLPString = 10,
  };
};

class METAREGISTRY_API CXVMetaItem {
 public:
  CXVMetaItem() = default;
  // The name is loaded from the string table of the current resource module
  // (at most 127 characters; empty when the string does not exist).
  CXVMetaItem(XVMetaTypes::MetaType type, UINT name_string_id);
  CXVMetaItem(const CXVMetaItem&) = default;
  CXVMetaItem& operator=(const CXVMetaItem&) = default;
  virtual ~CXVMetaItem();

  const char* GetName() const { return name_.c_str(); }
  XVMetaTypes::MetaType GetMetaType() const { return meta_type_; }

 protected:
  static std::string LoadName(UINT string_id);

 private:
  std::string name_;
  XVMetaTypes::MetaType meta_type_ = XVMetaTypes::Undefined;
};

class METAREGISTRY_API CXVMetaObject : public CXVMetaItem {
 public:
  CXVMetaObject() = default;
  CXVMetaObject(XVMetaTypes::MetaType type, UINT name_string_id, int takes_udp, int exportable);
  CXVMetaObject(const CXVMetaObject&) = default;
  CXVMetaObject& operator=(const CXVMetaObject&) = default;
  ~CXVMetaObject() override;

  int TakesUDP() const { return takes_udp_; }
  int IsExportable() const { return exportable_; }

 private:
  int takes_udp_ = 0;
  int exportable_ = 0;
};

class METAREGISTRY_API CXVMetaProperty : public CXVMetaItem {
 public:
  CXVMetaProperty() = default;
  CXVMetaProperty(XVMetaTypes::MetaType type, UINT name_string_id, XVDataTypes::DataType data_type,
                  UINT data_type_string_id, int exportable, int must_export, BYTE delimited,
                  BYTE sort_as);
  CXVMetaProperty(const CXVMetaProperty&) = default;
  CXVMetaProperty& operator=(const CXVMetaProperty&) = default;
  ~CXVMetaProperty() override;

  // Equal when data type and data type name are equal.
  bool operator==(const CXVMetaProperty& other) const;

  // The display name of the data type.
  const char* GetDataType() const { return data_type_name_.c_str(); }
  XVDataTypes::DataType GetDataTypeValue() const { return data_type_; }
  int IsExportable() const { return exportable_; }
  int MustExport() const { return must_export_; }
  BYTE IsDelimited() const { return delimited_; }
  BYTE SortAs() const { return sort_as_; }

 private:
  void GetDataTypeFromResID(UINT string_id);

  XVDataTypes::DataType data_type_ = XVDataTypes::DataTypeUndefined;
  std::string data_type_name_;
  int exportable_ = 0;
  int must_export_ = 0;
  BYTE delimited_ = 0;
  BYTE sort_as_ = 0;
};

class METAREGISTRY_API CXVMetaData {
 public:
  // The singleton; null until Initialize or GetInstance.
  static CXVMetaData* m_pxInstance;

  static void Initialize();
  static CXVMetaData* GetInstance();
  static void Terminate();
  static int HasUDP(XVMetaTypes::MetaType type);
  static int IsExportable(XVMetaTypes::MetaType type);
  // The registry's own text, valid until Terminate; null for an empty index.
  static const char* GetItemName(XVMetaTypes::MetaType type);
  static int GetObjectList(std::vector<const char*>& names);
  static int GetObjectList(std::vector<CXVMetaObject>& objects);
  static int GetPropsForObject(XVMetaTypes::MetaType type, std::vector<CXVMetaProperty>& props);

  // 1, or 0 when memory runs out or the type is negative.
  int RegisterMetaObject(XVMetaTypes::MetaType type, UINT name_string_id, int takes_udp,
                         int exportable);
  int RegisterMetaProperty(XVMetaTypes::MetaType type, UINT name_string_id,
                           XVDataTypes::DataType data_type, UINT data_type_string_id,
                           int exportable, int must_export, BYTE delimited, BYTE sort_as);
  int RegisterMetaPropertyUse(XVMetaTypes::MetaType object_type,
                              XVMetaTypes::MetaType property_type);

  CXVMetaData(const CXVMetaData&) = delete;
  CXVMetaData& operator=(const CXVMetaData&) = delete;

 private:
  CXVMetaData();
  ~CXVMetaData();

  // Inserts at index = the item's type, shifting the entries from there on.
  int InsertMetaItem(std::unique_ptr<CXVMetaItem> item);
  const CXVMetaItem* ItemAt(int type) const;
  int TakesUDP(int type) const;
  int CanExport(int type) const;
  const char* RetrieveItemName(int type) const;
  int RetrieveObjectList(std::vector<const char*>& names) const;
  int RetrieveObjectList(std::vector<CXVMetaObject>& objects) const;
  int RetrievePropsForObject(int type, std::vector<CXVMetaProperty>& props) const;
  void CleanUp();

  std::vector<std::pair<XVMetaTypes::MetaType, XVMetaTypes::MetaType>> property_uses_;
  std::vector<std::unique_ptr<CXVMetaItem>> items_;
};

namespace pm::metaregistry {
// Drops the registry (CXVMetaData::Terminate), for tests.
METAREGISTRY_API void ResetMetaRegistry();
}  // namespace pm::metaregistry
