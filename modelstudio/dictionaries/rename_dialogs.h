#pragma once
// The two dialogs of the entity/attribute import that let the user declare
// a new entity (473 "Resolve Possible Renamed Entities") or attribute (474
// "Resolve Possible Renamed Attributes") a rename of an existing one. Plain
// dialog procedures over the current model (gp_cm); the import runs them
// with g_helpid set to the template number. A dialog with nothing to pair
// ends at once without showing.
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/model.h"

inline constexpr UINT IDD_RESOLVE_RENAMED_ENTITIES = 473;
inline constexpr UINT IDD_RESOLVE_RENAMED_ATTRIBUTES = 474;
inline constexpr int IDC_RENAME_ENTITIES = 743;        // 473: new entities; 474: entities
inline constexpr int IDC_RENAME_NEW_ATTRIBUTES = 746;  // 474: new attributes of the entity
inline constexpr int IDC_RENAME_EXISTING = 832;        // existing entities / attributes
inline constexpr int IDC_RENAME_IS_RENAME_OF = 821;    // "Is A Rename Of:"

// Fills the list with the named new (mode 1) or existing (mode 0) entities,
// the record index as item data; the number of rows.
int fill_rename_entity_list(HWND dialog, int id, sModel* model, int mode);
// The same for the attributes of one entity, shown by name, else prefix.
int fill_rename_attribute_list(HWND dialog, int id, sModel* model, int ent, int mode);
// The item data of the selected row (its row in *row); -1 without one.
int get_selected_item_data(HWND dialog, int id, int* row);
// The entity list of dialog 474: each named entity with a new attribute
// and an existing one of its own; the number of rows.
int fill_renamed_attribute_entities(HWND dialog, int id, sModel* model);

INT_PTR CALLBACK ResolveRenamedEntitiesDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam);
INT_PTR CALLBACK ResolveRenamedAttributesDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                                 LPARAM lParam);
