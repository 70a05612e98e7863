#pragma once
// The model restore driver: turns a framework process model read from the
// repository back into a fresh model record. It numbers the framework
// objects, counts them, allocates every array once at its final size,
// loads the model-level fields, lets the model restore visitor fill the
// records, and repairs what only the finished records show (a further box
// of a data store or external on one diagram gets a record of its own;
// segment ends turn from box positions into activity indexes).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/coretools/kwt_string.h"
#include "framework/procconvert/xv_base_restore.h"
#include "procconvert_export.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

class MBModel;

class PROCCONVERT_API xvModelRestore : public xvBaseRestore {
 public:
  explicit xvModelRestore(MBModel* model) : m_pxModel(model) {}
  // Frees a record that was not adopted (free_model).
  ~xvModelRestore() override;
  xvModelRestore(const xvModelRestore&) = delete;
  xvModelRestore& operator=(const xvModelRestore&) = delete;

  void SetDefaultCurrencyPlacement(long placement) {
    m_nDefaultPlacement = static_cast<std::int32_t>(placement);
  }
  void SetDefaultCurrencySymbol(const char* symbol) { m_xDefaultSymbol = symbol ? symbol : ""; }
  void SetDefaultCurrencyName(const char* name) { m_xDefaultName = name ? name : ""; }

  // Builds the record; false after a restore error (reported in a message
  // box) or when no record could be allocated.
  KWTBoolean RestoreFromCore();
  // The record, once; the caller owns it and frees it with free_model.
  sModel* AdoptModel();
  // XVDataRevision's low 16 bits; 0 without it.
  short GetRevisionNumber() const;
  // A text dump of the framework model, only while the dump flag is set.
  void DumpModel(const char* fileName) const;

  // The records by index, checked against the allocated counts; each throws
  // "R4: sModel" (code 1) without a record and its own message (code 0)
  // for an index at or beyond its slots.
  sModel* GetXVModel() const;
  sActiv* GetXVActivity(unsigned index) const;
  sIcom* GetXVICOM(unsigned index) const;
  sDiagr* GetXVDiagram(unsigned index) const;
  sTparms* GetXVTparm(unsigned index) const;
  sCcent* GetXVCostCenter(unsigned index) const;
  sAssoc* GetXVAssociation(unsigned index) const;
  sIrun* GetXVIRUN(unsigned index) const;
  sTVSource* GetXVTVModel(unsigned index) const;
  sEnt* GetXVEntity(unsigned index) const;
  sEA* GetXVAttribute(unsigned index) const;
  sUdf* GetXVUserDefinedProperty(unsigned index) const;
  sColr* GetXVPalette(unsigned index) const;
  sCrud* GetXVCRUD(unsigned index) const;
  long GetActivityCount() const;

  // A fresh activity record; "R18: sActiv(allocation)" (code 5) when there
  // is no record or no free slot.
  long NewActivity();
  // A new record standing for record index (its duplicate).
  long CloneActivity(long index);

  MBModel* GetFrameworkModel() const { return m_pxModel; }

 private:
  friend class xvModelRestoreProbe;  // tests

  // The framework model's objects in depth-first order (owners before
  // ownees), walked once: the restore adds and removes no object, and its
  // passes go over this list instead of walking the model each.
  const std::vector<GVObject*>& CoreObjects();
  template <class F>
  void ForEachCore(F&& act) {
    for (GVObject* object : CoreObjects()) act(object);
  }

  void ReindexCoreModel();
  void AllocateModel();
  void LoadModel();
  KWTBoolean RestoreCostUnits();
  void RestoreBranchLog();
  KWTBoolean RestoreModelStructures();
  void ResolveDuplicateActivityReferences();
  void ResolveLinkEnds();
  // The model's shape ids and bitmaps.
  void RestoreShapesAndBitmaps();
  // UDP definition slots that no definition filled own no category set.
  void ReleaseFreeDefinitionSets();
  void ReportFailure(const xvRestoreException& error) const;

  MBModel* m_pxModel;
  std::vector<GVObject*> m_xCoreObjects;
  bool m_bCoreWalked = false;
  sModel* m_pxRecord = nullptr;
  std::int32_t m_nDefaultPlacement = 0;
  KWTString m_xDefaultSymbol;
  KWTString m_xDefaultName;
};

namespace pm::pconv {

// What fills the model's records before the diagrams are restored: the
// model restore visitor over the framework model. Tests put a filler of their own here;
// null puts the visitor back.
using ModelRecordsFill = void (*)(xvModelRestore& restore, MBModel* model);
PROCCONVERT_API void SetModelRecordsFill(ModelRecordsFill fill);

// Where the failure dump goes: Restore.dmp in the user's cache folder
// ($XDG_CACHE_HOME/processmodeller, else ~/.cache/processmodeller).
PROCCONVERT_API std::string RestoreDumpPath();

}  // namespace pm::pconv
