#pragma once
// The editing state behind the check-box tree in which the user associates
// one arrow with entities and attributes: check states are kept as mark 5
// on the entity and attribute records while the user works, written into
// the association table on save, and a snapshot of the table taken at the
// fill (or the last commit) lets Cancel restore it exactly.
#include <vector>

#include "modelstudio/arrows/core/ck_tree_data.h"
#include "modelstudio/shell/core/xvmodel.h"

// What the owning property page offers its data: the page is told that data
// changed. The property page base implements it.
class XVPropertyPageSink {
 public:
  virtual void OnDataChanged() = 0;
  virtual ~XVPropertyPageSink() = default;
};

// One pointer to the owning page, null until a page is attached.
class XVPropertyPageBridge {
 public:
  void AttachPage(XVPropertyPageSink* page) { m_pPage = page; }
  XVPropertyPageSink* GetPage() const { return m_pPage; }
  void NotifyModified() {
    if (m_pPage) m_pPage->OnDataChanged();
  }

 protected:
  XVPropertyPageSink* m_pPage = nullptr;
};

// One check state per entity slot: 0 not associated, 1 every listed
// attribute marked, 2 some but not all, 3 the entity marked as a whole and
// none of its listed attributes.
class XVEntityCheckStateVector : public std::vector<long> {
 public:
  explicit XVEntityCheckStateVector(const XVModel& model);
};

class XVArrowAssocData : public XVAbstractCkTreeData, public XVPropertyPageBridge {
 public:
  enum { kEntityPicture = 23043, kAttributePicture = 23044 };
  static constexpr int kMark = 5;
  enum State { kMade = 0, kToFill = 1, kIdle = 2, kBusy = 3 };

  explicit XVArrowAssocData(const XVModel& model);
  ~XVArrowAssocData() override;
  XVArrowAssocData(const XVArrowAssocData&) = delete;
  XVArrowAssocData& operator=(const XVArrowAssocData&) = delete;

  void FillTree(XVCkTree* tree) override;
  BOOL OnExpanding(XVCkTree* tree, int item, BOOL controlDown) override;
  void OnCollapsed(XVCkTree* tree, int item, BOOL controlDown) override;
  BOOL HasChildItems(XVCkTree* tree, int item, int level) override;
  void BeginChildUpdate(XVCkTree* tree, int item, int level) override;
  void EndChildUpdate(XVCkTree* tree, int item, int level) override;
  void OnCheckStateChanged(XVCkTree* tree, int item, int level, int state) override;
  void Refill(XVCkTree* tree) override;
  void StoreData(XVCkTree* tree) override;
  void RevertData(XVCkTree* tree) override;

  void SetArrow(int arrow);
  int GetArrow() const { return m_nArrow; }
  void Load();
  void Clear();
  void StoreChecks();
  void Commit();
  void CopyIn(int source);
  void MarkArrowsWithData();
  std::string GetArrowName() const;
  sModel* GetModel() const { return m_model.GetModel(); }
  void ResetAfterEntityEdit();
  // A new snapshot of the association table (after a migration stored).
  void RenewSnapshot() { TakeSnapshot(); }
  int GetState() const { return m_nState; }

 private:
  bool Listed(const sEA& a) const { return (a.eflags & kEntityInUse) != 0; }
  void TakeSnapshot();
  void FreeSnapshot();
  void SizeTables();
  void ComputeHasAttributes();
  void LoadRecordTables();
  // The shown text of an attribute: the alternate text when there is one.
  static std::string ShownText(const sEA& a);

  XVModel m_model;
  sAssoc* m_pSnapTable = nullptr;
  PtUCObjectId** m_pSnapIds = nullptr;
  int m_nSnapUsed = 0;
  int m_nSnapSlots = 0;
  bool m_bSnapshot = false;  // taken by the fill or the last commit
  int m_nArrow = -1;
  int m_nState = kToFill;
  std::vector<int> m_entityRecords;
  std::vector<int> m_attributeRecords;
  std::vector<bool> m_hasAttributes;
};
