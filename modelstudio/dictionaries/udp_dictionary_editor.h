#pragma once
// The User Defined Property Dictionary Editor (dialog 447): the UDP
// definitions of the current model, their keywords and the members of list
// UDPs, every change straight into the model; and the list helpers over
// member tables that the UDP dialogs share.
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/model.h"

// Runs the editor over gp_cm (help context 447), then refreshes the model's
// swim-lane pages.
void edit_udp_dictionary(HWND parent);

namespace pm::dictionaries {
// The Filter and Dictionary buttons of the UDP values: edit_udp_filter and
// edit_udp_dictionary, handed over by InstallDictionaryEditors.
class UdpEditors final : public pm::gridcells::UdpEditorHost {
 public:
  INT_PTR filter(HWND owner) override;
  void dictionary(HWND owner) override;
};
}  // namespace pm::dictionaries
INT_PTR CALLBACK UdpDictionaryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The chosen program's full path (model heap, farzfree), or null.
char* browse_udp_executable(HWND dialog);
// Delete Members over at most 100 of the given selected rows of 12008.
void delete_udf_list_members(HWND dialog, sModel* model, int udf, int rows, const int* selected);
// Mode 256: first the default push button, second a plain one; 512 the reverse.
void set_default_button(HWND dialog, int mode, int first, int second);
// The definition's members in value order into a list box (combo 0) or a
// combo box, member index as item data; with a value record its selection
// is shown (never for command lists in a list box).
void fill_udf_list_members(HWND dialog, int id, sModel* model, int udf, const sIudf* record,
                           int combo);
// The first item whose item data equals data; -1 none.
int find_item_by_data(HWND dialog, int id, int combo, DWORD_PTR data);
