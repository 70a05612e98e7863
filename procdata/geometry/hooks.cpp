/*
 * Gives the library a working set of callbacks before a host has supplied its own, and swaps whole
 * sets in and out. Apart from drawtxt, whose default comes from drawtxt.h, the global pointers
 * start at defaults that do nothing or return a fixed answer. A table travels by value:
 * SetLibraryHooks copies its entries into the globals, CurrentLibraryHooks copies the globals out,
 * and ResetHooks installs a default-made table. A new hook therefore needs an entry in four places
 * here: its global, the constructor, the setter and the getter.
 */
#include "procdata/geometry/hooks.h"

#include "procdata/core/drawtxt.h"

namespace {

void dflt_draw_obj(HWND, LONG, LONG, int, LONG, LONG) {}
void dflt_drawlinetxt(HDC, HFONT, char*, int, int, int, int, int, int, DrawAt*) {}
void dflt_invalid_seg(HWND, LONG) {}
void dflt_invalid_zag(HWND, LONG) {}
void dflt_invalid_modeldef(HWND) {}
// Leaves rect as the caller had it, so after this default the rectangle tells nothing new.
int dflt_light_border(HWND, LONG, RECT*) { return 0; }
// Answers -1 rather than 0, because 0 is a valid index; get_hit uses -1 for nothing in the same
// way.
LONG dflt_get_ntree_hit(LONG, LONG, RECT*) { return -1; }
void dflt_del_swimlane(sDiagr*, LONG) {}
void dflt_update_swimlane_locs(sDiagr*) {}
void dflt_del_diag_update(sModel*, LONG) {}
void dflt_del_model_from_dock_explorer(sModel*) {}
unsigned char dflt_get_app_arrow_width() { return 1; }
std::string dflt_get_default_sect_profile_string(const char*, const char*) { return {}; }
// Answers 1 although nothing is kept, so a value written without a host cannot be read back
// through the default getter.
int dflt_write_default_sect_profile_string(const char*, const char*) { return 1; }
void dflt_this_app_win_help(pm::platform::HelpId, UINT) {}

}  // namespace

void dummy_utilmoddata_qnblk1(sModel*) {}
// Hands back the very pointer it was given: no buffer is made, and text stays with its owner.
char* dummy_utilutils_qnblk1(sModel*, char* text) { return text; }

// The initial values are function addresses, which are constants, so the hooks are usable even
// from constructors of static objects that run before main.
PFN_draw_obj draw_obj = dflt_draw_obj;
PFN_drawtxt drawtxt = dflt_drawtxt;
PFN_drawlinetxt drawlinetxt = dflt_drawlinetxt;
// The two segment hooks have one type and share one default, so the compiler would not notice if
// they were swapped.
PFN_invalid_seg invalid_hseg = dflt_invalid_seg;
PFN_invalid_seg invalid_vseg = dflt_invalid_seg;
PFN_invalid_zag invalid_zag = dflt_invalid_zag;
PFN_invalid_modeldef invalid_modeldef = dflt_invalid_modeldef;
PFN_light_border light_border = dflt_light_border;
PFN_get_ntree_hit get_ntree_hit = dflt_get_ntree_hit;
PFN_del_swimlane del_swimlane = dflt_del_swimlane;
PFN_update_swimlane_locs update_swimlane_locs = dflt_update_swimlane_locs;
PFN_del_diag_update del_diag_update = dflt_del_diag_update;
PFN_del_model_from_dock_explorer del_model_from_dock_explorer = dflt_del_model_from_dock_explorer;
PFN_get_app_arrow_width get_app_arrow_width = dflt_get_app_arrow_width;
PFN_get_default_sect_profile_string get_default_sect_profile_string =
    dflt_get_default_sect_profile_string;
PFN_write_default_sect_profile_string write_default_sect_profile_string =
    dflt_write_default_sect_profile_string;
PFN_this_app_win_help this_app_win_help = dflt_this_app_win_help;
PFN_utilmoddata_qnblk1 utilmoddata_qnblk1 = dummy_utilmoddata_qnblk1;
PFN_utilutils_qnblk1 utilutils_qnblk1 = dummy_utilutils_qnblk1;

namespace pm::procdata {

// Does not look at the globals: the table holds the defaults even while a host's hooks are in
// place, which SetLibraryHooks and ResetHooks depend on. The members have no initialisers of their
// own, so one left out of this list would hold an indeterminate pointer.
LibraryHooks::LibraryHooks()
    : utilmoddata_qnblk1(dummy_utilmoddata_qnblk1),
      utilutils_qnblk1(dummy_utilutils_qnblk1),
      get_ntree_hit(dflt_get_ntree_hit),
      light_border(dflt_light_border),
      draw_obj(dflt_draw_obj),
      invalid_hseg(dflt_invalid_seg),
      invalid_vseg(dflt_invalid_seg),
      invalid_modeldef(dflt_invalid_modeldef),
      drawlinetxt(dflt_drawlinetxt),
      drawtxt(dflt_drawtxt),
      invalid_zag(dflt_invalid_zag),
      del_model_from_dock_explorer(dflt_del_model_from_dock_explorer),
      del_swimlane(dflt_del_swimlane),
      update_swimlane_locs(dflt_update_swimlane_locs),
      get_app_arrow_width(dflt_get_app_arrow_width),
      get_default_sect_profile_string(dflt_get_default_sect_profile_string),
      write_default_sect_profile_string(dflt_write_default_sect_profile_string),
      del_diag_update(dflt_del_diag_update),
      this_app_win_help(dflt_this_app_win_help) {}

namespace {

// F is deduced from all three arguments, so the global, the given entry and the default must have
// the same type or the call does not compile.
template <class F>
void Store(F& hook, F given, F fallback) {
  hook = given ? given : fallback;
}

}  // namespace

// Replaces the whole set: a null entry puts the default back even where an earlier call had
// installed something else. To change a single hook, take CurrentLibraryHooks, alter that field
// and pass the table back here.
void SetLibraryHooks(const LibraryHooks& h) {
  const LibraryHooks d;
  Store(::utilmoddata_qnblk1, h.utilmoddata_qnblk1, d.utilmoddata_qnblk1);
  Store(::utilutils_qnblk1, h.utilutils_qnblk1, d.utilutils_qnblk1);
  Store(::get_ntree_hit, h.get_ntree_hit, d.get_ntree_hit);
  Store(::light_border, h.light_border, d.light_border);
  Store(::draw_obj, h.draw_obj, d.draw_obj);
  Store(::invalid_hseg, h.invalid_hseg, d.invalid_hseg);
  Store(::invalid_vseg, h.invalid_vseg, d.invalid_vseg);
  Store(::invalid_modeldef, h.invalid_modeldef, d.invalid_modeldef);
  Store(::drawlinetxt, h.drawlinetxt, d.drawlinetxt);
  Store(::drawtxt, h.drawtxt, d.drawtxt);
  Store(::invalid_zag, h.invalid_zag, d.invalid_zag);
  Store(::del_model_from_dock_explorer, h.del_model_from_dock_explorer,
        d.del_model_from_dock_explorer);
  Store(::del_swimlane, h.del_swimlane, d.del_swimlane);
  Store(::update_swimlane_locs, h.update_swimlane_locs, d.update_swimlane_locs);
  Store(::get_app_arrow_width, h.get_app_arrow_width, d.get_app_arrow_width);
  Store(::get_default_sect_profile_string, h.get_default_sect_profile_string,
        d.get_default_sect_profile_string);
  Store(::write_default_sect_profile_string, h.write_default_sect_profile_string,
        d.write_default_sect_profile_string);
  Store(::del_diag_update, h.del_diag_update, d.del_diag_update);
  Store(::this_app_win_help, h.this_app_win_help, d.this_app_win_help);
}

// Overwrites each default the constructor put in h. Handing the result to SetLibraryHooks later
// brings this state back, which suits a temporary swap.
LibraryHooks CurrentLibraryHooks() {
  LibraryHooks h;
  h.utilmoddata_qnblk1 = ::utilmoddata_qnblk1;
  h.utilutils_qnblk1 = ::utilutils_qnblk1;
  h.get_ntree_hit = ::get_ntree_hit;
  h.light_border = ::light_border;
  h.draw_obj = ::draw_obj;
  h.invalid_hseg = ::invalid_hseg;
  h.invalid_vseg = ::invalid_vseg;
  h.invalid_modeldef = ::invalid_modeldef;
  h.drawlinetxt = ::drawlinetxt;
  h.drawtxt = ::drawtxt;
  h.invalid_zag = ::invalid_zag;
  h.del_model_from_dock_explorer = ::del_model_from_dock_explorer;
  h.del_swimlane = ::del_swimlane;
  h.update_swimlane_locs = ::update_swimlane_locs;
  h.get_app_arrow_width = ::get_app_arrow_width;
  h.get_default_sect_profile_string = ::get_default_sect_profile_string;
  h.write_default_sect_profile_string = ::write_default_sect_profile_string;
  h.del_diag_update = ::del_diag_update;
  h.this_app_win_help = ::this_app_win_help;
  return h;
}

void ResetHooks() { SetLibraryHooks(LibraryHooks{}); }

}  // namespace pm::procdata
