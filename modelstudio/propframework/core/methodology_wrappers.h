#pragma once
// The property-sheet wrappers of activity boxes by methodology (IDEF0
// activities, DFD processes, IDEF3 units of work) and of IDEF3 junctions,
// with the junction rows of the junction dictionary. Each checks the names a
// box may take, offers the unused activities (or junctions) by name, and
// the DFD and IDEF3 ones edit the box number.
#include <memory>
#include <string>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "uiresources/string_ids.h"

namespace pm::propframework {

// A bit map of a sheet: a copy of the map it was made from, whose bits the
// sheet's list choices set and clear.
class SheetBitMap : public XVBaseActivityBitMap {
 public:
  explicit SheetBitMap(const XVBaseActivityBitMap& from) : XVBaseActivityBitMap(from) {}
  void Mark(int actid, bool selectable) {
    if (actid >= 0 && actid < Size()) m_bits[actid] = selectable;
  }
};

// What the methodology and junction sheets share: the bit map of the
// records the box may take, the name list over it, and moving the wrapper
// to the record picked from the list.
class ListedActivityPSWrapper : public BaseActivityPSWrapper, public XVBaseNameListProp {
 public:
  ListedActivityPSWrapper(XVBaseDiagramHitHandler* owner, int labelId, int box, sModel* model,
                          sDiagr* diagram, const XVBaseActivityBitMap& bits);
  ~ListedActivityPSWrapper() override;

  XVBaseNameListIter* GetNameList() override { return m_pNames.get(); }
  // The record wrapped so far becomes selectable again, the picked one not;
  // the wrapper then stores into the picked one.
  BOOL AcceptListName(std::string name, int tag) override;

  const SheetBitMap& GetBitMap() const { return m_bits; }

 protected:
  // Attaches to the activity of the box when its id is one of the table.
  void AttachToBox();
  // Reports 14169 (or another message) through the sheet; FALSE.
  static BOOL Refuse(pm::propframework::PropertySheet* sheet, pm::uiresources::StringId message);
  // The activity conflict scan: ownKind the methodology's box kind; mode 1
  // is the FEO (IDEF0, DFD) or swim lane (IDEF3) form.
  bool ActivityConflict(const std::string& name, int mode, int ownKind, bool idef3, int& id);
  // The IDEF0 and DFD check: the conflict scan in the diagram's FEO mode
  // unless the box already shows the name, then the other boxes of the page.
  BOOL ValidateActivityName(const std::string& name, pm::propframework::PropertySheet* sheet,
                            int ownKind);
  // Box numbers: a box of the page other than the wrapper's carries it.
  bool OtherBoxHasNumber(int boxnum) const;
  // The page's next box number past every box, and the decomposition
  // diagrams renumbered when the diagram is not an FEO diagram.
  void Renumber();

  SheetBitMap m_bits;
  std::unique_ptr<XVBaseNameListIter> m_pNames;
};

// From number + 1 upwards to the first number `available` accepts; a number
// that overflows below 0 goes on from -1.
template <class Available>
void StepToFreeNumber(int& number, Available available) {
  do {
    number = number == 0x7FFFFFFF ? -1 : number + 1;
    if (number < 0) number = -1;
  } while (!available(number));
}

}  // namespace pm::propframework

class IDEF0ActivityPSWrapper : public pm::propframework::ListedActivityPSWrapper {
 public:
  IDEF0ActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram);
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
};

class DFDActivityPSWrapper : public pm::propframework::ListedActivityPSWrapper,
                             public XVBaseRfrnceNmbrProp {
 public:
  DFDActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram);
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  BOOL IsOnContextPage() override;
  // The number is shown one higher than the box stores it.
  void GetReferenceNumber(int& number) override;
  BOOL SetReferenceNumber(int number) override;
  void FindNextFreeNumber(int& number) override;
  BOOL IsNumberAvailable(int number) override;
};

class IDEF3ActivityPSWrapper : public pm::propframework::ListedActivityPSWrapper,
                               public XVBaseRfrnceNmbrProp {
 public:
  IDEF3ActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                         int dgrid);
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  void GetReferenceNumber(int& number) override;
  BOOL SetReferenceNumber(int number) override;
  void FindNextFreeNumber(int& number) override;
  // Unique on the page and, on IDEF3 and swim lane diagrams, in the model.
  BOOL IsNumberAvailable(int number) override;

 private:
  // The methodology kind of the wrapper's diagram by its index; -1 none.
  int DiagramKind() const;
  int m_nDiagramIndex;
};

// The rows of the junction dictionary.
class JunctionActivityDTWrapper : public BaseActivityDTWrapper,
                                  public XVBaseJunctionTypeProp,
                                  public XVBaseRfrnceNmbrProp {
 public:
  explicit JunctionActivityDTWrapper(sModel* model);
  // Box kind 7 and the model's next junction number; no type yet.
  BOOL CreateObject() override;
  BOOL SetObjectId(int id) override;
  void GetJunctionType(int& type) override;
  BOOL SetJunctionType(int type) override;
  // The number lives on the record the junction stands for.
  void GetReferenceNumber(int& number) override;
  BOOL SetReferenceNumber(int number) override;
  void FindNextFreeNumber(int& number) override;
  BOOL IsNumberAvailable(int number) override;

 private:
  sActiv* NumberHolder();
};

// The subject of the junction property sheet.
class JunctionPSWrapper : public pm::propframework::ListedActivityPSWrapper,
                          public XVBaseJunctionTypeProp {
 public:
  JunctionPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                    int dgrid);
  // Refuses, with 14272, a junction name (blanks and case aside) that a
  // junction carries which may not go on this box.
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  // Junctions only, names compared exactly.
  BOOL FindActivityByName(std::string name, int& id) override;
  void GetJunctionType(int& type) override;
  BOOL SetJunctionType(int type) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
};
