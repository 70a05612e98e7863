#pragma once
// The hooks through which the library calls back into its host: repainting
// diagram windows, node-tree hits, lane removal, the model explorer, the
// host's settings section, help and the repository data of a model. Each is
// an exported function pointer that holds a default letting the library run
// alone until a host hands over its own table with SetLibraryHooks.
#include <string>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

class DrawAt;

// The codes of its kind, index and mode: procdata/geometry/draw_obj_codes.h.
using PFN_draw_obj = void (*)(HWND window, LONG kind, LONG index, int flag, LONG x, LONG y);
using PFN_drawtxt = char* (*)(HDC dc, HFONT font, char* text, int length, RECT* rect, int style,
                              int mode, DrawAt* target);
using PFN_drawlinetxt = void (*)(HDC dc, HFONT font, char* line, int length, int style, int left,
                                 int y, int width, int line_width, DrawAt* target);
using PFN_invalid_seg = void (*)(HWND window, LONG segment);
using PFN_invalid_zag = void (*)(HWND window, LONG net);
using PFN_invalid_modeldef = void (*)(HWND window);
using PFN_light_border = int (*)(HWND window, LONG code, RECT* rect);
using PFN_get_ntree_hit = LONG (*)(LONG x, LONG y, RECT* rect);
using PFN_del_swimlane = void (*)(sDiagr* diagram, LONG segment);
using PFN_update_swimlane_locs = void (*)(sDiagr* diagram);
using PFN_del_diag_update = void (*)(sModel* model, LONG diagram);
using PFN_del_model_from_dock_explorer = void (*)(sModel* model);
using PFN_get_app_arrow_width = unsigned char (*)();
using PFN_get_default_sect_profile_string = std::string (*)(const char* name,
                                                            const char* default_value);
using PFN_write_default_sect_profile_string = int (*)(const char* name, const char* value);
using PFN_this_app_win_help = void (*)(pm::platform::HelpId context, UINT command);
using PFN_utilmoddata_qnblk1 = void (*)(sModel* model);
using PFN_utilutils_qnblk1 = char* (*)(sModel* model, char* text);

PROCDATA_API extern PFN_draw_obj draw_obj;
PROCDATA_API extern PFN_drawtxt drawtxt;
PROCDATA_API extern PFN_drawlinetxt drawlinetxt;
PROCDATA_API extern PFN_invalid_seg invalid_hseg;
PROCDATA_API extern PFN_invalid_seg invalid_vseg;
PROCDATA_API extern PFN_invalid_zag invalid_zag;
PROCDATA_API extern PFN_invalid_modeldef invalid_modeldef;
PROCDATA_API extern PFN_light_border light_border;
PROCDATA_API extern PFN_get_ntree_hit get_ntree_hit;
PROCDATA_API extern PFN_del_swimlane del_swimlane;
PROCDATA_API extern PFN_update_swimlane_locs update_swimlane_locs;
PROCDATA_API extern PFN_del_diag_update del_diag_update;
PROCDATA_API extern PFN_del_model_from_dock_explorer del_model_from_dock_explorer;
PROCDATA_API extern PFN_get_app_arrow_width get_app_arrow_width;
PROCDATA_API extern PFN_get_default_sect_profile_string get_default_sect_profile_string;
PROCDATA_API extern PFN_write_default_sect_profile_string write_default_sect_profile_string;
PROCDATA_API extern PFN_this_app_win_help this_app_win_help;
PROCDATA_API extern PFN_utilmoddata_qnblk1 utilmoddata_qnblk1;
PROCDATA_API extern PFN_utilutils_qnblk1 utilutils_qnblk1;

// The defaults of the two repository hooks.
PROCDATA_API void dummy_utilmoddata_qnblk1(sModel* model);
PROCDATA_API char* dummy_utilutils_qnblk1(sModel* model, char* text);

namespace pm::procdata {

// The 19 hooks as one table, in the order the main program stores them. A
// default-made table holds the library's defaults.
struct PROCDATA_API LibraryHooks {
  PFN_utilmoddata_qnblk1 utilmoddata_qnblk1;
  PFN_utilutils_qnblk1 utilutils_qnblk1;
  PFN_get_ntree_hit get_ntree_hit;
  PFN_light_border light_border;
  PFN_draw_obj draw_obj;
  PFN_invalid_seg invalid_hseg;
  PFN_invalid_seg invalid_vseg;
  PFN_invalid_modeldef invalid_modeldef;
  PFN_drawlinetxt drawlinetxt;
  PFN_drawtxt drawtxt;
  PFN_invalid_zag invalid_zag;
  PFN_del_model_from_dock_explorer del_model_from_dock_explorer;
  PFN_del_swimlane del_swimlane;
  PFN_update_swimlane_locs update_swimlane_locs;
  PFN_get_app_arrow_width get_app_arrow_width;
  PFN_get_default_sect_profile_string get_default_sect_profile_string;
  PFN_write_default_sect_profile_string write_default_sect_profile_string;
  PFN_del_diag_update del_diag_update;
  PFN_this_app_win_help this_app_win_help;

  LibraryHooks();
};

// Stores the host's hooks. A null entry keeps the library's default for that
// hook, so the library never calls through a null pointer.
PROCDATA_API void SetLibraryHooks(const LibraryHooks& hooks);
// The hooks now in place.
PROCDATA_API LibraryHooks CurrentLibraryHooks();
// Puts every default back (process attach, and tests).
PROCDATA_API void ResetHooks();

}  // namespace pm::procdata
