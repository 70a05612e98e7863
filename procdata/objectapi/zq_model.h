#pragma once
// The model object, root of an API object tree over one sModel; the
// new-model defaults object over the working defaults model; and the
// application settings object.
#include <unordered_map>
#include <vector>

#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_class_id.h"

// The index tables of a model object: API objects by record index.
enum ZQIndexTable {
  kZQActivities,
  kZQCostCenters,
  kZQUdpCategories,
  kZQUdpDefinitions,
  kZQColors,
  kZQFonts,
  kZQTevroModels,
  kZQEntities,
  kZQAttributes,
  kZQArrows,
  kZQDiagrams,
  kZQBitmaps,
  kZQRoleGroups,
  kZQRoles,
  kZQResources,
  kZQRRGAssociations,
  kZQIndexTableCount
};

class PROCDATA_API ZQModel : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1007};

  // Wraps the model (null: a model object made by a script). The model is
  // given an identifier when it has none and the object enters the origin
  // map under it.
  explicit ZQModel(sModel* model = nullptr);
  // Deletes the origin map, the unit tag and the whole tree; the sModel and
  // every identifier its records own stay.
  ~ZQModel() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  ZQModel* GetModel() override { return this; }
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
  // The model itself is never removed: answers false and marks nothing, so
  // that neither it nor any object below it is deleted by the call.
  bool DeleteThisObject(int bDelete) override;

  static const LONG* GetSValidPropertyTypes();
  static LONG GetSValidPropertyCount();

  sModel* GetXVModel() const { return m_pModel; }
  PtUCObjectId* GetUnitTag() { return m_pUnitTag; }
  // Replaces the model's identifier by a new one.
  void NewZQID();
  // Replaces the model's identifier by the given one; false (and nothing
  // changed) when another object of the model carries it, or for the null
  // id.
  bool SetZQID(const PtUCObjectId& id);

  ZQBase* GetObjectFromOriginID(const PtUCObjectId* id) const;
  ZQBase* GetObjectFromOriginID(const PtUCObjectId& id) const;
  ZQBase* GetObjectFromOriginID(const VARIANT& id) const;
  // Enters the object under its origin identifier; an identifier already
  // entered keeps its first object. 1 when entered.
  int AddOriginId(ZQBase* object);
  // Takes the object's entry out of the origin map.
  void RemoveOriginId(ZQBase* object);
  // The estimate of the model's object count that sizes the origin map.
  LONG SizeOriginIdMap() const;
  std::size_t GetOriginMapBuckets() const { return m_originMap.bucket_count(); }

  // The mark for identifiers generated in this model.
  int GetIdsGenerated() const { return m_bIdsGenerated; }
  void SetIdsGenerated() { m_bIdsGenerated = 1; }
  void ClearIdsGenerated() { m_bIdsGenerated = 0; }

  std::vector<ZQBase*>& GetIndexTable(ZQIndexTable table) { return m_tables[table]; }
  // Neither dirty nor validated (a tree just generated).
  void ClearFlagWord() { m_dwFlags = 0; }

  // Commits the whole tree into the sModel in passes by commit order, runs
  // the deferred removals and deletions and renumbers the diagrams; 0 when
  // the model object is not valid, else 1.
  using ZQBase::Commit;
  int Commit();

  // Record index to API object: 1 and the table's entry (which may be null)
  // when the index names an entry, else 0.
  int TransActivityRef(LONG index, uProp& value);
  int TransCostCenterRef(LONG index, uProp& value);
  int TransUdpCategoryRef(LONG index, uProp& value);
  int TransUdpDefRef(LONG index, uProp& value);
  int TransColorRef(BYTE index, uProp& value);
  int TransFontRef(LONG index, uProp& value);
  int TransTVModelRef(LONG index, uProp& value);
  int TransEntityRef(LONG index, uProp& value);
  int TransAttributeRef(LONG index, uProp& value);
  int TransArrowRef(LONG index, uProp& value);
  int TransDiagramRef(LONG index, uProp& value);
  int TransBitmapRef(LONG index, uProp& value);
  int TransRoleTypeRef(LONG index, uProp& value);
  int TransRoleRef(LONG index, uProp& value);
  int TransResourceRef(LONG index, uProp& value);
  int TransRRGAssocRef(LONG index, uProp& value);

  // Writes the pending model properties (records added or changed) into the
  // sModel, then rebuilds the currency record when one of its three parts
  // was pending. 0 for a model object without model.
  int CommitModelProperties();
  // The model's author as the running commit leaves it: a pending author
  // first (model properties are written after the children), else the
  // record's. The children compare their authors with it.
  const char* AuthorAfterCommit();

 private:
  int Translate(ZQIndexTable table, LONG index, uProp& value) const;
  // Where the model object's identifier lives.
  PtUCObjectId** IdSlot();

  std::vector<ZQBase*> m_tables[kZQIndexTableCount];
  std::unordered_map<PtUCObjectId, ZQBase*, PtUCIdHash> m_originMap;
  int m_bIdsGenerated = 0;
  sModel* m_pModel;
  PtUCObjectId* m_pUnitTag = nullptr;
};

// The settings new models start with, over the working defaults model (not
// owned).
class PROCDATA_API ZQNewModelDefaults : public ZQBase {
 public:
  // Not one of the vocabulary's classes: the defaults and the application
  // answer the same class.
  static constexpr ZQClassId kClassId = ZQClassIdOfNumber(1);
  explicit ZQNewModelDefaults(sModel* defaults);
  ~ZQNewModelDefaults() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Writes every pending record into the working defaults model.
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
  // The defaults are never removed: answers false and marks nothing.
  bool DeleteThisObject(int bDelete) override;

  static const LONG* GetSValidPropertyTypes();
  static LONG GetSValidPropertyCount();

  sModel* GetDefaultsModel() const { return m_pDefaults; }

 private:
  sModel* m_pDefaults;
};

// The API's application settings: values are accepted and dropped.
class PROCDATA_API ZQApplication : public ZQBase {
 public:
  static constexpr ZQClassId kClassId = ZQNewModelDefaults::kClassId;
  ZQApplication();
  ~ZQApplication() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  // The application object is never removed: answers false.
  bool DeleteThisObject(int bDelete) override;
  virtual ZQNewModelDefaults* GetNewModelDefaultObject();

  static const LONG* GetSValidPropertyTypes();
  static LONG GetSValidPropertyCount();
};
