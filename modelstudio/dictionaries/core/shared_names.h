#pragma once
// The shared routines of dialogs, trees, pages, wrappers, reports, merge and
// import that need no window: display names of diagrams, objects and
// arrows, lookups by name and name uniqueness, effective status texts, a few
// model queries and chores, and the contents of the model's object lists.
// Every text answered as new comes from the model heap (free with farzfree).
#include <string>
#include <vector>

#include "modelstudio/shell/core/scroll_range.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// Cuts trailing blanks (32 only) in place; answers the text.
char* strip_trailing_blanks(char* text, int length);

// The diagram's list text: number, separator, name and suffixes.
char* mk_dgr_list_name(sModel* model, int dgrid);
// The text a diagram is listed under in the explorer and managers; null for -1.
char* mk_dgr_display_name(sModel* model, int dgrid);
// An object's display name ("Unnamed" without one).
char* get_act_display_name(sModel* model, int actid);
// Kind word and name for messages ("Junction: J12", "Unnamed Data Store").
char* get_act_typed_name(sModel* model, int actid);

int find_actid_by_name(sModel* model, const char* name, int type);
int find_icom_by_name(sModel* model, const char* name, int skipTwo);
int find_icom_by_list_name(sModel* model, const char* name, int skipTwo);
BOOL ent_name_unique(sModel* model, int ent, const char* name);
BOOL ea_name_unique(sModel* model, int att, const char* qualifier, const char* name);
BOOL udf_name_unique(sModel* model, int udf, const char* name);
BOOL ccent_name_unique(sModel* model, int ccent, const char* name);
BOOL icom_name_unique(sModel* model, int icom, const char* name);
BOOL act_name_unique(sModel* model, int actid, const char* name);

// The stored texts (not copies): the object's own status or the model's.
char* get_act_status(sModel* model, int actid);
char* get_icom_status(sModel* model, int icom);
char* get_box_status(sModel* model, const sDiagr* diagram);

// FALSE for a model; for null "Model undefined." and TRUE.
BOOL model_undefined(const sModel* model);
// The diagram holding the activity's box in the active diagram window's
// model; -1 without one.
int get_actid_dgr(int actid, int option);
BOOL icom_in_use(const sModel* model, int icom);
// "Arrow name is in use." and TRUE for a used arrow, else frees it and FALSE.
BOOL del_icom_if_unused(sModel* model, int icom);
void purge_unnamed_acts(sModel* model);
// Mark 0x08 on exactly the arrows that own an association.
void mark_assoc_icoms(sModel* model);

namespace pm::dictionaries {

// One entry of a filled list: its text and item data.
struct ListEntry {
  std::string text;
  int data = -1;
};

// What fill_dgr_listbox lists: the diagrams in sort order that pass the
// filter (-1 all kinds, 0.. that kind, -2 FEO, -3 not FEO, -4 IDEF0 and DFD,
// -5 all but node trees); FEO diagrams only with includeFeo exactly 1.
std::vector<ListEntry> DiagramListEntries(sModel* model, int filter, int includeFeo);
// What fill_acts_listb lists for kind 2, 3, 5 or 10, in activity index
// order. A record whose own name is emptied by dropping carriage returns is
// deleted when no diagram uses it (the model marked changed), else listed
// as "Untitled Object %d".
std::vector<ListEntry> ActivityListEntries(sModel* model, int kind);
// What fill_icoms_listb lists for its options (1 sorted, 4 network, 8 with
// associations); marks are cleared afterwards.
std::vector<ListEntry> ArrowListEntries(sModel* model, int options);
// The list text of one live arrow (add_icom_to_list).
std::string ArrowListText(const sModel* model, int icom);
// The entities in use with their full display names.
std::vector<ListEntry> EntityListEntries(sModel* model);

// The numeric filter of an edit's text: leading blanks skipped, one leading
// "-" kept when allowMinus is 1, then only digits; at most 59 characters read.
std::string FilterIntText(const char* text, int allowMinus);
// A logical scroll range halved until it fits -32000 .. 32000.
using pm::shell::FitScrollRange;

// What the dictionaries' lists and arrow deletion ask of the arrow code and
// the diagram windows.
class DictionaryListHost {
 public:
  virtual ~DictionaryListHost() = default;
  // app_free_icom.
  virtual void freeIcom(sModel* model, int icom) = 0;
  // The multi-key diagram sort over g_dgrs (FEO flag, kind, method,
  // number, name).
  virtual void sortDiagrams(sModel* model, std::vector<int>* indexes) = 0;
  // The arrow indexes the arrow data network reaches.
  virtual std::vector<int> networkArrows(sModel* model) = 0;
  // The arrow indexes in CsIcomIndex order.
  virtual std::vector<int> sortedArrows(sModel* model) = 0;
};

// The host without the arrow code and diagram windows: zq_free_icom, the
// diagrams in table order, no network, the arrows in table order.
class NoDictionaryListPartners : public DictionaryListHost {
 public:
  void freeIcom(sModel* model, int icom) override;
  void sortDiagrams(sModel*, std::vector<int>*) override {}
  std::vector<int> networkArrows(sModel*) override { return {}; }
  std::vector<int> sortedArrows(sModel* model) override;
};

// The caller keeps the host; null puts the host without partners back.
void SetDictionaryListHost(DictionaryListHost* host);
DictionaryListHost& CurrentDictionaryListHost();

// app_del_activ through the shell's box record calls (zq_del_activ without);
// the activity is reported removed to the model-change observers. Nothing
// for a record not in use.
void DeleteActivity(sModel* model, int actid);

}  // namespace pm::dictionaries
