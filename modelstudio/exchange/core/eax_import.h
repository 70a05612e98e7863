#pragma once
// The entity/attribute exchange import (".eax", headers "EAtoXV" and
// "AAtoXV"): the data-modelling product's entities and attributes of one data
// model are merged into the process model in one of four modes, every change
// is written into a differences report, and the user accepts or rejects the
// result. The import is all or nothing: the data-model, entity, attribute,
// association, CRUD and IRUN tables are copied aside first and put back on
// any failure or rejection.
//
// Field names: sEnt::tvid is the data model's id of an entity, qnid its
// second id, generated the "own exchanged" flag, xvonly the "kept out" flag,
// eflags the slot state; sEA::parentname is the prefix, datatype the fourth
// text; extrecs (nextrecs slots, extrecs_on in use) the data models.
#include <cstddef>
#include <string>

#include "platform/core/services.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

// Slot marks of the running import (sEnt::eflags, sEA::eflags).
inline constexpr BYTE ST_INUSE = 0x10;
inline constexpr BYTE ST_NEW = 0x40;
inline constexpr BYTE ST_SETTLED = 0x80;

enum SnapMode { SNAP_SAVE = 0, SNAP_RESTORE = 1, SNAP_DISCARD = 2, SNAP_RESTORE_SAVE = 4 };

enum EaxMergeMode { EAX_AS_NEW, EAX_LINK_BY_ID, EAX_UPDATE, EAX_LEGACY_NUMBER };

// Imports the file into the model: 1 when imported or when the model is null,
// 0 when refused, failed or rejected (the model is then as it was).
int read_eax_file(sModel* model, const char* path);

// The snapshots of the data-model, entity and attribute tables. A table saved
// with no slots is a valid, empty snapshot.
void snap_tvsources(sModel* model, int mode);
void snap_entities(sModel* model, int mode);
void snap_attributes(sModel* model, int mode);

// The entity merges of one work record on gp_cm. Each takes over the record's
// texts and ids: what it does not store it frees, so the caller only zeroes
// the record afterwards.
void eax_add_entity_as_new(sEnt* record);
void eax_link_entity_by_id(sEnt* record);
void eax_merge_entity(sEnt* record);
void eax_merge_entity_by_number(sEnt* record);
// Before the records of an as-new import of data model t: its entities fold
// into same-named entities of no data model, or are detached.
void eax_prepare_as_new(int dataModel);
void eax_detach_removed_entities(int dataModel);
void eax_clear_entity_marks();

// The attribute merges; owner is the owning entity's id (stays the caller's).
void eax_add_attribute_as_new(sEA* record, PtUCObjectId** owner, int dataModel);
void eax_link_attribute_by_id(sEA* record, PtUCObjectId* owner);
void eax_merge_attribute(sEA* record, PtUCObjectId* owner);
void eax_merge_attribute_by_number(sEA* record, PtUCObjectId* owner);
void eax_resolve_attribute_renames();
void eax_detach_removed_attributes(int dataModel);
void eax_clear_attribute_marks();

// Guard before a save into the model repository (mode 0) or an exchange
// import (mode 1): a model without data models whose entities carry ids of an
// unknown one asks 11181 / 11191; OK turns them into own exchanged objects.
// 0 when the user cancelled.
int check_legacy_tv_links(sModel* model, int mode);

namespace pm::exchange {

inline constexpr pm::uiresources::StringId kMsgEaxNotEax = pm::uiresources::kStrEAXFileImportFrom;
inline constexpr pm::uiresources::StringId kMsgEaxBadFormat =
    pm::uiresources::kStrTevroEAXFileFormat;
inline constexpr pm::uiresources::StringId kMsgEaxCannotOpen =
    pm::uiresources::kStrUnableOpenFileImport;
inline constexpr pm::uiresources::StringId kMsgEaxNewer =
    pm::uiresources::kStrCannotImportFromBecauseBeenSavedNewer;
inline constexpr pm::uiresources::StringId kMsgEaxLoadError =
    pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile2;
inline constexpr pm::uiresources::StringId kMsgEaxNothingChanged =
    pm::uiresources::kStrImportCompletedNothingChanged;
inline constexpr pm::uiresources::StringId kMsgEaxNameConflict =
    pm::uiresources::kStrTevroModelNameConflictsPreviouslyImportedTevroModelPleaseRenameModel;
inline constexpr DWORD kModelAAtoXV = kModelDataModelLink;

// The dialogs of the import. The window part hands its host over at
// start-up; until then NoEaxDialogs answers.
class EaxHost {
 public:
  virtual ~EaxHost() = default;
  // CVerifyEAXImportDlg over the report: IDCANCEL rejects the import.
  virtual int verifyReport(const char* report) = 0;
  // "Resolve Possible Renamed Entities" (473) / "... Attributes" (474) on
  // gp_cm, run when updates go by name.
  virtual void resolveRenamedEntities() = 0;
  virtual void resolveRenamedAttributes() = 0;
};

// No dialogs: the import is accepted and nothing is paired.
class NoEaxDialogs : public EaxHost {
 public:
  int verifyReport(const char*) override { return IDOK; }
  void resolveRenamedEntities() override {}
  void resolveRenamedAttributes() override {}
};

// The host is not owned; null puts NoEaxDialogs back.
void SetEaxHost(EaxHost* host);
EaxHost& CurrentEaxHost();

// Tests: the host back to its default, saved snapshots dropped.
void ResetEax();

namespace eax {
// The display forms of an attribute's prefix and name.
std::string FormA(const sEA& a);
std::string FormB(const sEA& a);
}  // namespace eax

}  // namespace pm::exchange
