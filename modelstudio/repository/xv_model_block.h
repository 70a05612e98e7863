#pragma once
// The repository block of a process model (held in sModel::qndata): the
// repository library and persistence unit the model belongs to. The block
// only refers to them; its release operations close and drop them. The
// process model library reaches it only through its two hooks (free_model
// and the window title), which InstallModelBlockHooks fills.
#include "procdata/core/model.h"
#include "procdata/core/ucid.h"

class CQNLibrary;
class CQNPersistenceUnit;

struct XVQNModelBlock {
  CQNLibrary* library = nullptr;
  CQNPersistenceUnit* unit = nullptr;
  // The page the stored version marks as the current diagram (the one its
  // open shows first): which window is active does not count as an edit, so a save keeps
  // the stored mark while that page is there.
  bool storedCurrentKnown = false;
  PtUCId storedCurrent;
  // The model as the program opened it from the unit, when the program
  // recomputed values at open (labels laid out, node trees levelled): an
  // image of the block's own, which a merge compares against. Null when the
  // program recomputed nothing.
  CQNPersistenceUnit* opened = nullptr;

  CQNLibrary* GetLibrary() const { return library; }
  CQNPersistenceUnit* GetUnit() const { return unit; }
  void SetLibrary(CQNLibrary* l) { library = l; }
  void SetUnit(CQNPersistenceUnit* u) { unit = u; }

  // Closes the unit's repository object (with 1 when closeArgument is
  // nonzero, else 0), drops it and forgets the unit; closed with 0, the
  // session's locks on the object are released too, unless another model
  // window's block holds that object. Nothing without a unit.
  void ReleaseUnit(int closeArgument);
  // Releases the session's locks on the repository object `id` unless the
  // block of another model window holds that object.
  void UnlockUnlessHeldElsewhere(DWORD id) const;
  // Closes the library with 0, drops it and forgets it. Nothing without one.
  void ReleaseLibrary();
  // Closes and drops the image of the model as opened, and forgets it.
  void ReleaseOpened();

  // The model's block, or none.
  static XVQNModelBlock* Of(const sModel* model) {
    return model != nullptr ? static_cast<XVQNModelBlock*>(model->qndata) : nullptr;
  }
};

// The block of the model, null when it has none (or no model).
inline XVQNModelBlock* ModelBlockOf(const sModel* model) { return XVQNModelBlock::Of(model); }
// The model's block, made empty when it has none.
XVQNModelBlock* AttachModelBlock(sModel* model);
// A new empty block for the model; an earlier one is deleted first (its
// unit and library are left alone).
XVQNModelBlock* AttachNewModelBlock(sModel* model);
// Deletes the model's block (with its image of the model as opened) and
// leaves the model without one; the unit and library stay as they are.
void DeleteModelBlock(sModel* model);

// The hooks' implementations: free_model deletes the block; the window
// title of a model whose block holds a library gets "  [<library>]".
void utilmoddata_qnblk1_impl(sModel* model);
char* utilutils_qnblk1_impl(sModel* model, char* text);

namespace pm::repository {
// Notes which page of the model carries the current-diagram mark as the
// stored version has it (none marked: the mark is not known).
void NoteStoredCurrentDiagram(sModel* model);
// Puts the stored current-diagram mark back on its page when the model
// still has that page; otherwise the marks stay as they are.
void KeepStoredCurrentDiagram(sModel* model);
// Puts both implementations into the process model library's hooks
// (repository_install.cpp).
void InstallModelBlockHooks();
}  // namespace pm::repository
