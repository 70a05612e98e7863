#pragma once
// Walks a model's UDP definitions for one object (an activity or an arrow)
// in table order, skipping free slots and what the category filter rejects,
// and reads, writes, creates and deletes that object's value records. A map
// from definition index to record position keeps the records in definition
// order.
//
// States: 1 before the first definition, 2 positioned, 3 past the end,
// 5 destroyed. Every value operation acts only in state 2.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/udp_display.h"
#include "modelstudio/gridcells/core/udp_filters.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/model.h"

class XVBaseObjectUdpIter {
 public:
  enum State { kBefore = 1, kPositioned = 2, kEnd = 3, kDestroyed = 5 };

  explicit XVBaseObjectUdpIter(const XVModel& model);
  XVBaseObjectUdpIter(const XVBaseObjectUdpIter&) = delete;
  XVBaseObjectUdpIter& operator=(const XVBaseObjectUdpIter&) = delete;

  virtual BOOL Next();
  virtual int GetIndex() const { return m_nIndex; }
  virtual ~XVBaseObjectUdpIter();
  virtual void SetObject(int id) = 0;
  virtual sIudf* GetValueRecord(int position) = 0;
  virtual int GetValueCount() = 0;
  virtual int GetValueCapacity() { return GetValueCount(); }
  virtual void SetValueCount(int count) = 0;
  virtual void SetValueCapacity(int) {}
  virtual int GetGrowStep() { return 1; }
  // The object's field that points to its value array; null without object.
  virtual sIudf** GetValueArrayField() = 0;
  virtual void MapObjectValues() = 0;
  virtual void InstallFilter() = 0;

  void Reset();
  void ResetForObject(int id);
  int GetState() const { return m_nState; }
  int GetDefinitionCount() const { return m_nCount; }
  const XVModel& GetModelHandle() const { return m_model; }
  // The current definition (state 2), else null.
  const sUdf* GetDefinition() const;

  BOOL HasValue() const;
  int GetType() const;
  void GetName(std::string& name) const;
  BOOL IsMultipleSelection() const;
  // Modes 0-3 make the any / all / zero-or-any / zero-or-all filter on the
  // bit vector; any other mode keeps the old filter.
  void SetFilter(int mode, const RWBitVec* bits);
  // A negative or out-of-range definition index is skipped (and logged when
  // out of range: a damaged record).
  void MapValue(int definition, int position);
  int GetMappedPosition(int definition) const;

  // --- value records of the current definition ---
  sIudf* GetCurrentValueRecord();
  sIudf* CreateValueRecord();
  void DeleteCurrentValue();
  void SetListSelection(XVUdpMultiValueList* list, const XVUdpSelection& selection);
  void SetSingleSelection(int position);
  std::unique_ptr<RWBitVec> MakeSelection(XVUdpMultiValueList* list, XVUdpColumnCache* column);

  // --- displays ---
  void PrepareCell(XVAbstractUdpDisplay* display, XVUdpColumnCache* column);
  void DisplayValue(XVAbstractUdpDisplay* display, XVUdpColumnCache* column, BOOL showValue);
  BOOL ValidateCell(XVAbstractUdpDisplay* display);
  void StoreFromDisplay(XVAbstractUdpDisplay* display, const XVUdpSelection& selection);
  void UpdateFromDisplay(XVAbstractUdpDisplay* display, const XVUdpSelection& selection);
  void DeleteValueIfAny();

  // --- texts keyed by UDP name ---
  void ImportValue(const std::map<std::string, std::string>& values);
  void ExportValue(std::map<std::string, std::string>& values);

  // The member list of the current list-type definition, built into the
  // holder; null for other types or when the holder cannot make a list.
  XVUdpMultiValueList* BuildMemberList(UDPDisplayListHolder* holder, int listFlag = 1);

 protected:
  XVModel m_model;

 private:
  bool Positioned() const { return m_nState == kPositioned; }
  void StoreValue(sIudf* record, XVAbstractUdpDisplay* display, const XVUdpSelection& selection);
  XVUdpMultiValueList* ListForDisplay(XVAbstractUdpDisplay* display, XVUdpColumnCache* column);
  void PrepareList(XVAbstractUdpDisplay* display, XVUdpMultiValueList* list,
                   const XVUdpSelection& selection);

  int m_nState = kBefore;
  std::unique_ptr<XVBaseUdpFilter> m_pFilter;
  int m_nCount = 0;
  int m_nIndex = 0;
  std::vector<int> m_valueMap;
};

class XVActivityUdpIter : public XVBaseObjectUdpIter {
 public:
  XVActivityUdpIter(const XVModel& model, int activity);
  ~XVActivityUdpIter() override;
  void SetObject(int id) override { m_nObject = id; }
  sIudf* GetValueRecord(int position) override;
  int GetValueCount() override;
  void SetValueCount(int count) override;
  sIudf** GetValueArrayField() override;
  void MapObjectValues() override;
  void InstallFilter() override;
  int GetObject() const { return m_nObject; }

 private:
  sActiv* Record() const;
  int m_nObject;
};

class XVArrowUdpIter : public XVBaseObjectUdpIter {
 public:
  XVArrowUdpIter(const XVModel& model, int arrow);
  ~XVArrowUdpIter() override;
  void SetObject(int id) override { m_nObject = id; }
  sIudf* GetValueRecord(int position) override;
  int GetValueCount() override;
  void SetValueCount(int count) override;
  sIudf** GetValueArrayField() override;
  void MapObjectValues() override;
  void InstallFilter() override;
  int GetObject() const { return m_nObject; }

 private:
  sIcom* Record() const { return m_model.GetIcom(m_nObject); }
  int m_nObject;
};
