#include "modelstudio/dictionaries/rename_dialogs.h"

#include <vector>

#include "modelstudio/dictionaries/core/rename_resolution.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"

namespace {

using pm::dictionaries::RenameRow;

// Rows left in the lists of the dialog that runs (one at a time).
int s_newRows = 0;
int s_existingRows = 0;
int s_entityRows = 0;
int s_entity = -1;
int s_entityRow = -1;

int FillList(HWND dialog, int id, const std::vector<RenameRow>& rows) {
  SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
  int count = 0;
  for (const RenameRow& r : rows) {
    const LRESULT at =
        SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.text));
    if (at < 0) continue;
    SendDlgItemMessage(dialog, id, LB_SETITEMDATA, static_cast<WPARAM>(at), r.index);
    ++count;
  }
  return count;
}

void DefaultFont(HWND dialog, std::initializer_list<int> ids) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : ids) SendDlgItemMessage(dialog, id, WM_SETFONT, font, 0);
}

void Show(HWND dialog) {
  center_window(CWnd::FromHandle(dialog));
  ShowWindow(dialog, SW_SHOW);
}

void DeleteRow(HWND dialog, int id, int row) {
  SendDlgItemMessage(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

// The selected new and existing records when they make a pair, with their rows.
bool SelectedPair(HWND dialog, int newList, int* from, int* fromRow, int* to, int* toRow) {
  *from = get_selected_item_data(dialog, newList, fromRow);
  *to = get_selected_item_data(dialog, IDC_RENAME_EXISTING, toRow);
  return *from != -1 && *to != -1 && *from != *to;
}

}  // namespace

int fill_rename_entity_list(HWND dialog, int id, sModel* model, int mode) {
  return FillList(dialog, id, pm::dictionaries::RenameEntityRows(model, mode));
}

int fill_rename_attribute_list(HWND dialog, int id, sModel* model, int ent, int mode) {
  return FillList(dialog, id, pm::dictionaries::RenameAttributeRows(model, ent, mode));
}

int get_selected_item_data(HWND dialog, int id, int* row) {
  const LRESULT sel = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
  if (row) *row = static_cast<int>(sel);
  if (sel < 0) return -1;
  const LRESULT data = SendDlgItemMessage(dialog, id, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  return data < 0 ? -1 : static_cast<int>(data);
}

int fill_renamed_attribute_entities(HWND dialog, int id, sModel* model) {
  return FillList(dialog, id, pm::dictionaries::RenamedAttributeEntityRows(model));
}

INT_PTR CALLBACK ResolveRenamedEntitiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      DefaultFont(dialog, {IDC_RENAME_ENTITIES, IDC_RENAME_EXISTING});
      s_existingRows = 0;
      s_newRows = fill_rename_entity_list(dialog, IDC_RENAME_ENTITIES, gp_cm, 1);
      if (s_newRows > 0)
        s_existingRows = fill_rename_entity_list(dialog, IDC_RENAME_EXISTING, gp_cm, 0);
      if (s_newRows > 0 && s_existingRows > 0)
        Show(dialog);
      else
        EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_RENAME_IS_RENAME_OF && HIWORD(wParam) == BN_CLICKED) {
        int from, fromRow, to, toRow;
        if (!SelectedPair(dialog, IDC_RENAME_ENTITIES, &from, &fromRow, &to, &toRow)) return TRUE;
        if (!pm::dictionaries::FoldRenamedEntity(gp_cm, from, to)) return TRUE;
        DeleteRow(dialog, IDC_RENAME_ENTITIES, fromRow);
        DeleteRow(dialog, IDC_RENAME_EXISTING, toRow);
        --s_newRows;
        --s_existingRows;
        if (s_newRows <= 0 || s_existingRows <= 0) EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK ResolveRenamedAttributesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      DefaultFont(dialog, {IDC_RENAME_ENTITIES, IDC_RENAME_NEW_ATTRIBUTES, IDC_RENAME_EXISTING});
      s_entity = s_entityRow = -1;
      s_newRows = s_existingRows = 0;
      s_entityRows = fill_renamed_attribute_entities(dialog, IDC_RENAME_ENTITIES, gp_cm);
      if (s_entityRows > 0)
        Show(dialog);
      else
        EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDC_RENAME_ENTITIES) {
        s_entity = get_selected_item_data(dialog, IDC_RENAME_ENTITIES, &s_entityRow);
        s_newRows =
            fill_rename_attribute_list(dialog, IDC_RENAME_NEW_ATTRIBUTES, gp_cm, s_entity, 1);
        s_existingRows =
            fill_rename_attribute_list(dialog, IDC_RENAME_EXISTING, gp_cm, s_entity, 0);
        return TRUE;
      }
      if (id == IDC_RENAME_IS_RENAME_OF && HIWORD(wParam) == BN_CLICKED) {
        int from, fromRow, to, toRow;
        if (!SelectedPair(dialog, IDC_RENAME_NEW_ATTRIBUTES, &from, &fromRow, &to, &toRow))
          return TRUE;
        if (!pm::dictionaries::FoldRenamedAttribute(gp_cm, from, to)) return TRUE;
        DeleteRow(dialog, IDC_RENAME_NEW_ATTRIBUTES, fromRow);
        DeleteRow(dialog, IDC_RENAME_EXISTING, toRow);
        --s_newRows;
        --s_existingRows;
        if ((s_newRows <= 0 || s_existingRows <= 0) && s_entityRow >= 0) {
          DeleteRow(dialog, IDC_RENAME_ENTITIES, s_entityRow);
          s_entityRow = -1;
          if (--s_entityRows <= 0) EndDialog(dialog, IDOK);
        }
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
