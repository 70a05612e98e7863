#include "modelstudio/repository/xv_model_block.h"

#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/hooks.h"
#include "repository/repocore/library.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"

namespace {
// Whether the block of a model window other than `self` holds the
// repository object `id`.
bool HeldByAnotherWindow(const XVQNModelBlock* self, DWORD id) {
  for (const sModel* m = gp_modelhead; m != nullptr; m = m->next) {
    const XVQNModelBlock* block = ModelBlockOf(m);
    if (block == nullptr || block == self || block->unit == nullptr) continue;
    CQNObject* object = block->unit->GetObjectA();
    if (object != nullptr && object->Id() == id) return true;
  }
  return false;
}
}  // namespace

void XVQNModelBlock::UnlockUnlessHeldElsewhere(DWORD id) const {
  // The session's locks on an object are one for all its windows: they go
  // only with the last window that holds it.
  if (id != 0 && !HeldByAnotherWindow(this, id)) QNObjectUnlockAll(id);
}

void XVQNModelBlock::ReleaseUnit(int closeArgument) {
  ReleaseOpened();
  if (unit == nullptr) return;
  if (CQNObject* object = unit->GetObjectA()) {
    const DWORD id = object->Id();
    object->Close(closeArgument != 0 ? 1 : 0);
    object->Drop();
    // Closed without keeping its locks: the session's locks on the model
    // (the exclusive lock of an open or a Save As) go with it, so that a
    // closed or replaced model is no longer held by this process, unless
    // another window still shows that object.
    if (closeArgument == 0) UnlockUnlessHeldElsewhere(id);
  }
  unit = nullptr;
}

void XVQNModelBlock::ReleaseLibrary() {
  // The image of the model as opened lies in the library's context, whose
  // close drops it.
  ReleaseOpened();
  if (library == nullptr) return;
  library->Close(0);
  library->Drop();
  library = nullptr;
}

void XVQNModelBlock::ReleaseOpened() {
  if (opened == nullptr) return;
  if (CQNObject* object = opened->GetObjectA()) {
    if (object->IsOpen()) object->Close(1);
    object->Drop();
  }
  opened = nullptr;
}

XVQNModelBlock* AttachModelBlock(sModel* model) {
  if (model == nullptr) return nullptr;
  if (model->qndata == nullptr) model->qndata = new XVQNModelBlock;
  return ModelBlockOf(model);
}

XVQNModelBlock* AttachNewModelBlock(sModel* model) {
  if (model == nullptr) return nullptr;
  DeleteModelBlock(model);
  return AttachModelBlock(model);
}

void DeleteModelBlock(sModel* model) {
  if (model == nullptr) return;
  if (XVQNModelBlock* block = ModelBlockOf(model)) block->ReleaseOpened();
  delete ModelBlockOf(model);
  model->qndata = nullptr;
}

void utilmoddata_qnblk1_impl(sModel* model) { DeleteModelBlock(model); }

char* utilutils_qnblk1_impl(sModel* model, char* text) {
  const XVQNModelBlock* block = ModelBlockOf(model);
  if (block == nullptr || block->library == nullptr) return text;
  const char* name = block->library->GetName();
  text = AppendStr(text, "  [");
  if (name != nullptr && name[0] != '\0') text = AppendStr(text, name);
  return AppendStr(text, "]");
}

namespace pm::repository {

void NoteStoredCurrentDiagram(sModel* model) {
  XVQNModelBlock* block = ModelBlockOf(model);
  if (block == nullptr) return;
  block->storedCurrentKnown = false;
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d) || (d.inuse & kDiagCurrent) == 0 || d.page == nullptr ||
        d.page->qnid == nullptr)
      continue;
    block->storedCurrent = *d.page->qnid;
    block->storedCurrentKnown = true;
    return;
  }
}

void KeepStoredCurrentDiagram(sModel* model) {
  const XVQNModelBlock* block = ModelBlockOf(model);
  if (block == nullptr || !block->storedCurrentKnown || model->dgrs == nullptr) return;
  int stored = -1;
  for (int i = 0; i < model->dgrslots && stored < 0; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (DiagSlotInUse(d) && d.page != nullptr && d.page->qnid != nullptr &&
        *d.page->qnid == block->storedCurrent)
      stored = i;
  }
  if (stored < 0) return;
  for (int i = 0; i < model->dgrslots; ++i) {
    sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (i == stored)
      d.inuse = static_cast<BYTE>(d.inuse | kDiagCurrent);
    else
      d.inuse = static_cast<BYTE>(d.inuse & ~kDiagCurrent);
  }
}

}  // namespace pm::repository
