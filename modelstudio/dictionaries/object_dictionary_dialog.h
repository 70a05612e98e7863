#pragma once
// The diagram object dictionary editor (template 419 "Diagram Object
// Dictionary Editor"): a plain dialog procedure over file-level state that
// walks the activities, data stores, externals, referents and junctions of
// the current model (gp_cm) and stores the form into the shown object
// before every change of object and on Close. The caller sets g_activid to
// the object to show first (-1: the first entry) and runs it through
// dialog_box_with_help with template and help context 419; it ends with 1.
// The model rules are those of core/object_dictionary.h.
#include <string>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/model.h"

inline constexpr UINT IDD_OBJECT_DICTIONARY = 419;

INT_PTR CALLBACK objdict_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The five status radios 579 to 583: sets *code (1 to 5), empties field 584
// when leaving Other and enables it only for Other; 1 when the command was
// one of them, else 0.
int status_radio_cmd(HWND dialog, int* code, int command);
// Shows the IDEF0 text set (Name, Definition, Source, Note) or the IDEF3
// one (the four unit-of-work texts) with their labels and expand buttons.
void show_uow_fields(HWND dialog, int idef3);
// The entry of the list whose item data is the id, -1 none; selects it.
int find_list_item(HWND list, int actid, int select);
// Repaints every box of the model's context and decomposition diagrams
// that have a window.
void redraw_model_boxes(sModel* model);
// The text field editor on a dialog field titled "<title> Editor"; a
// confirmed changed text goes back into the field, marked changed.
void zoom_dlgitem_text(HWND dialog, int id, const char* title);

namespace pm::dictionaries {

// The activity cost dialog the editor's Cost button opens, built with the
// property pages.
class CostDialogHost {
 public:
  virtual ~CostDialogHost() = default;
  // Shows the costs of the activity (titled with its name) over `parent`.
  virtual void showCosts(sModel* model, int actid, const std::string& title, HWND parent) = 0;
};

// The host without the dialog: nothing is shown.
class NoCostDialog : public CostDialogHost {
 public:
  void showCosts(sModel*, int, const std::string&, HWND) override {}
};

// The caller keeps the host; null puts the host without the dialog back.
void SetCostDialogHost(CostDialogHost* host);
CostDialogHost& CurrentCostDialogHost();

// The view the editor opens with: 0 IDEF0, 1 IDEF3 (kept between openings).
int ObjectDictionaryView();
void SetObjectDictionaryView(int idef3);

}  // namespace pm::dictionaries
