#pragma once
// The shared dialog, tree and list helpers: texts of dialog fields, the
// numeric filter of an edit, sorted insertion into trees and list boxes,
// the list fillers over the model, window centring and owner-drawn bitmap
// buttons. Every text answered as new comes from the model heap (free with
// farzfree). The tree is the CSftTree of the window layer; list boxes stand
// for the SftBox lists (insertion order, no sorting of their own).
#include "modelstudio/arrows/arrows_install.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/model.h"

void set_dlgitem_str(HWND dialog, int id, const char* text);
char* get_dlgitem_str(HWND dialog, int id);
char* update_dlgitem_str(HWND dialog, int id, char* stored);
char* replace_dlgitem_str(HWND dialog, int id, char* stored);
char* get_window_text_alloc(CWnd* window);
LONG get_dlgitem_long(HWND dialog, int id, int* converted);
BOOL filter_int_edit(HWND dialog, WPARAM command, LPARAM data, int allowMinus);

int find_tree_insert_pos(HWND tree, const char* text);
int insert_tree_sorted(HWND tree, const char* text);
int insert_sfttree_sorted(CSftTree* tree, const char* text);
int find_box_insert_pos(HWND box, const char* text);
int insert_box_sorted(HWND box, const char* text);
// The first item whose text equals the name ignoring case; -1 none.
int find_tree_item_by_name(CSftTree* tree, const char* name);

int fill_open_models_list(HWND dialog, int id, int includeCurrent, int combo);
int fill_dgr_listbox(HWND dialog, int id, sModel* model, int filter, int includeFeo, int combo);
int fill_acts_listb(HWND dialog, int id, sModel* model, int kind);
void fill_icoms_listb(HWND dialog, int id, sModel* model, int options);
void add_icom_to_list(HWND list, sModel* model, int icom, int box);
int fill_ents_listb(HWND dialog, int id, sModel* model, int box);
int select_combo_by_data(HWND dialog, int id, DWORD_PTR data);

void center_window(CWnd* window);
void draw_item_bitmap(const DRAWITEMSTRUCT* item, int base, int focusOffset, int selectedOffset);

namespace pm::dictionaries {
// The purge dialogs test an arrow's use with icom_in_use, over the arrow
// data code's deletes.
class DictionaryPurge : public pm::arrows::ArrowPurge {
 public:
  bool icomInUse(const sModel* model, int icom) override;
};

// Fills the shell's calls that these routines answer (find_actid_by_name of
// the activity tree, DictionaryPurge for the purge dialogs). The program
// calls it at start-up.
void InstallDictionaries();
// The dialog editors' calls: the method tree's external reference dialog
// and the frame's arrow editor (InstallDictionaries runs it).
void InstallDictionaryEditors();
// The dictionary windows (InstallDictionaries runs it; dictionary_views.h).
void InstallDictionaryWindows();
}  // namespace pm::dictionaries
