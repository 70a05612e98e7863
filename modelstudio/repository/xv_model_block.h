#pragma once
// The repository block of a process model: which repository library and
// persistence unit an open model belongs to. The model's qndata field points
// to it; the process model library reaches it only through its two hooks
// (free_model and the window title), which InstallModelBlockHooks fills.
class CQNLibrary;
class CQNPersistenceUnit;
struct sModel;

struct XVQNModelBlock {
  CQNLibrary* library = nullptr;
  CQNPersistenceUnit* unit = nullptr;

  // Closes the unit's repository object (with 1 when closeArgument is
  // nonzero, else 0), drops it and forgets the unit. Nothing without a unit.
  void ReleaseUnit(int closeArgument);
  // Closes the library with 0, drops it and forgets it. Nothing without one.
  void ReleaseLibrary();
};

// The block of the model, null when it has none (or no model).
XVQNModelBlock* ModelBlockOf(const sModel* model);
// The model's block, made empty when it has none.
XVQNModelBlock* AttachModelBlock(sModel* model);
// A new empty block for the model; an earlier one is deleted first (its
// unit and library are left alone).
XVQNModelBlock* AttachNewModelBlock(sModel* model);
// Deletes the model's block and leaves the model without one; the unit and
// library stay as they are.
void DeleteModelBlock(sModel* model);

// The hooks' implementations: free_model deletes the block; the window
// title of a model whose block holds a library gets "  [<library>]".
void utilmoddata_qnblk1_impl(sModel* model);
char* utilutils_qnblk1_impl(sModel* model, char* text);

namespace pm::repository {
// Puts both implementations into the process model library's hooks.
void InstallModelBlockHooks();
}  // namespace pm::repository
