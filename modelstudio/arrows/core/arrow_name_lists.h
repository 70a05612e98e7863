#pragma once
// Name lists of a model's referenced data models, entities and attributes
// (tag = the record's index), the combo boxes they fill, and the arrow name
// list of the arrow data editors with its origin-only form.
#include <string>
#include <vector>

#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"

// The combo box a list fills, as the list sees it.
class XVNameCombo {
 public:
  virtual ~XVNameCombo() = default;
  virtual void ResetContent() = 0;
  virtual int AddString(const std::string& text) = 0;
  virtual void SetItemData(int item, DWORD data) = 0;
  virtual void SetCurSel(int item) = 0;
};

// The operations after the base's, in slot order.
class XVModelNameListIter : public XVBaseNameListIter {
 public:
  virtual LONG GetPosition() const = 0;
  // Empties the combo and fills it with the list; the item whose tag is
  // `selected` is selected. Lists that fill no combo do nothing.
  virtual void FillComboBox(XVNameCombo& combo, LONG selected);
};

// Data models with an identifier and a name, in the order of the data model
// index (CsERModelIndex: by name and identifier).
class XVTVModelListIter : public XVModelNameListIter {
 public:
  explicit XVTVModelListIter(sModel* model);
  LONG GetPosition() const override;
  void FillComboBox(XVNameCombo& combo, LONG selected) override;
  // "name {GUID}+number" as the combo shows a data model.
  static std::string ComboText(const sTVSource& source);

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  sModel* m_pModel;
  std::vector<LONG> m_order;
  std::size_t m_nNext = 0;
  LONG m_nPosition = -1;
};

// Entities whose flag byte has 0x10 or 0x40 and that have a name, as full
// display names, in the order of the entity index (CsEntityIndex: by name,
// ties by data model).
class XVEntityListIter : public XVModelNameListIter {
 public:
  explicit XVEntityListIter(sModel* model);
  LONG GetPosition() const override;
  void FillComboBox(XVNameCombo& combo, LONG selected) override;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  // The entities in use ordered by source and name, so that a walk asks for
  // the twin check (which looks at every entity) only where a twin can be.
  void SortInUse();
  bool MayHaveTwin(LONG entity) const;

  sModel* m_pModel;
  std::vector<LONG> m_order;
  std::vector<LONG> m_inUse;
  std::size_t m_nNext = 0;
  LONG m_nPosition = -1;
};

// Listed attributes (0x10) of one entity, or of all with -1, in table order,
// shown as "alternate.name" when there is an alternate text.
class XVAttributeListIter : public XVModelNameListIter {
 public:
  XVAttributeListIter(sModel* model, int entity);
  LONG GetPosition() const override { return m_nPosition; }
  static std::string AttributeText(const sEA& attribute);

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  sModel* m_pModel;
  int m_nEntity;
  LONG m_nPosition = 0;
};
