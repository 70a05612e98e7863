#pragma once
// The diagram window's release reaches the dialogs and the organization
// chart of subsystems above it through call tables; this fills them at start-up:
// the Border Arrow Editor, the Off-Page Arrow Reference dialog with the
// dictionary editors' off-page routines and diagram list, and the move of
// an organization chart subtree.

#include "modelstudio/arrows/offpage_ref_dlg.h"

namespace pm::proppages {
// The Off-Page Arrow Reference dialog's host: the dictionary editors'
// off-page routines and diagram list.
class DictionaryOffPageRefs : public pm::arrows::OffPageRefHost {
 public:
  int hasOffpageRef(const sPage* page, int actid, int icom, int atEnd) override;
  void addOffpageBorderStub(sModel* model, int target, int source, int side, double ratio,
                            int icom) override;
  int fillDgrListbox(HWND dialog, int id, sModel* model, int filter, int includeFeo,
                     int combo) override;
};
void InstallReleaseCalls();
}  // namespace pm::proppages
