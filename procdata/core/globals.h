#pragma once
// The exported global state of the process model library: the open models
// and current workspace, the new-diagram parameters, frame and sheet
// geometry, editor and arrow-engine state, fonts, colours, texts, print,
// report, merge and autosave state. Values are those before start-up;
// NGInit1 and NGInit2 (startup.h) give many of them their working values.
// Globals that belong to a module of their own are declared with it: the
// message buffer and resource module (message_strings.h), the international
// settings and name tables (intl.h), the print text buffer and g_bFileCR
// (text_output.h).
#include "base/basicutil/status_strings.h"
#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"
#include "uiresources/command_ids.h"

// The report table of the main program's built-in reports; only it looks inside.
struct sRpts;

// Modules and application.
// Resource instance of the program; set once by the application at start-up, read by nothing.
PROCDATA_API extern HINSTANCE _hInstance;
// The main frame window; set by the application at start-up, the target of posted commands and
// owner of dialogs.
PROCDATA_API extern HWND _hWndFrame;
// The frame's MDI client; set by the application at start-up, asked for and told to switch or close
// diagram windows.
PROCDATA_API extern HWND _hWndMDIClient;
// 1 once the interactive program runs (application or start-up arguments); 0 in the object API
// alone, which then keeps its own status texts.
PROCDATA_API extern int g_bAppRunning;
// Depth of modal dialogs open now; raised and lowered around every modal run, never below 0; mouse
// and menu code stand aside while it is above 0.
PROCDATA_API extern int g_inadialog;
// The status texts in use; set by the application (or the object API when it runs alone), read by
// dictionaries and property pages.
PROCDATA_API extern XVStatusString* g_pStatusObject;
// Help context (a help id) of the dialog or mode now shown; set around each modal run and put back
// after it, read by the help key.
PROCDATA_API extern pm::platform::HelpId g_helpid;
// Registered message number of the common dialogs' Help button; set by the application at start-up,
// read by nothing.
PROCDATA_API extern DWORD iMSGHelp;
// Interchange-import setting: 64 and above off, else the low four bits a dialect plus flag bits;
// read from settings, set by Preferences, read by the import scanner.
PROCDATA_API extern int g_metawiz;
// Seven activity-state bitmaps; loaded and freed by the application settings, read by nothing else.
PROCDATA_API extern HBITMAP m_ahActBitmaps[7];
// Three item-state bitmaps; loaded and freed by the application settings, read by nothing else.
PROCDATA_API extern HBITMAP m_ahThreeItemBitmaps[3];

// Model and window state.
// Head of the list of open models (linked by next); models are put on and taken off it by open,
// new, import and close.
PROCDATA_API extern sModel* gp_modelhead;
// The current model: the one the commands work on; set when a window is activated (activate_cww)
// and around edits of another model, cleared when that model closes.
PROCDATA_API extern sModel* gp_cm;
// Source model of an activity move between models, for the paste checks; set and cleared around the
// move (activity_move), else null.
PROCDATA_API extern sModel* gp_tmp_cm;
// Data revision this build writes (77); never changed, read by file writers, orphan repair and
// loaders.
PROCDATA_API extern short g_datarev;
// Number the next new model gets; raised by each new, imported or API-made model.
PROCDATA_API extern int g_modno;
// How the next diagram window is made: 0 a new diagram, 1 a model being loaded or imported, 2 a
// window on the kept workspace gp_oldww; set by its callers before the window is created.
PROCDATA_API extern int g_loadflg;
// Model close in progress: 0 none, 1 closing; set around model closes (file, repository, load),
// cleared after; painting also tests for 2, which nothing sets.
PROCDATA_API extern int g_closemodel;
// The current window workspace the editing, routing and drawing code works on; set from gp_cww on
// activation (activate_cww) and for a while to another diagram's workspace by edits that reach it,
// cleared when its window goes.
PROCDATA_API extern _sCww* g_cww;
// Workspace of the active (or just created) diagram window; set by window creation and activation,
// copied to g_cww by activate_cww, cleared when its window closes.
PROCDATA_API extern _sCww* gp_cww;
// Parent diagram's workspace while border arrows are matched (lock_pwin copies gp_pww, unlock_pwin
// clears it); also held by report scans.
PROCDATA_API extern _sCww* g_pww;
// Parent workspace of the diagram being made or matched: the decomposed box's window for a new
// child diagram, the parent of g_cww for border arrows; set by those callers, cleared after.
PROCDATA_API extern _sCww* gp_pww;
// Workspace a new window reuses when g_loadflg is 2; set and put back around that window's creation
// (node_tree_wnd).
PROCDATA_API extern _sCww* gp_oldww;
// Diagram table the diagram sort comparators read; set and put back around each sort.
PROCDATA_API extern sDiagr* g_dgrs;

// New diagram.
// Kind of the diagram the next window makes (kDiagContext, kDiagDecomposition ...; -1 none); set by
// the New Diagram dialog and its callers.
PROCDATA_API extern int g_newdiagtype;
// 1 when the next new diagram is a FEO diagram; set with g_newdiagtype.
PROCDATA_API extern int g_newdiagfeoflg;
// Number of boxes the next new diagram is laid out with (0 none, initially 4); set by the New
// Diagram dialog and its callers.
PROCDATA_API extern int g_newdiagboxes;
// Number of source boxes of the new decomposition; set and cleared by the New Diagram dialog, read
// by nothing but tests.
PROCDATA_API extern int g_newdiagdecomp;
// Activity id of the parent box of the next new decomposition (-1 none); set by the New Diagram
// dialog and the decompose drop.
PROCDATA_API extern int g_parentid;
// Diagram index holding that parent box (-1 none); set with g_parentid, read by diagram creation
// for the new page and parent link.
PROCDATA_API extern int g_parentdiagid;
// Box index of that parent in its diagram (-1 none); set with g_parentid, read by the new diagram's
// border-arrow layout.
PROCDATA_API extern int g_parentbox;
// Heap text: the name of the next new diagram; set (and freed) by the New Diagram dialog, split,
// swim-lane wrapper and object API.
PROCDATA_API extern char* gs_newdiagname;
// Heap text: the node number of the next new diagram; set and freed with gs_newdiagname, copied
// into the diagram entry.
PROCDATA_API extern char* gs_newdiagno;

// Frame and sheet geometry, screen, zoom.
// Default sheet left margin (page units); read from settings at start-up, set by Page Setup, copied
// into each new model.
PROCDATA_API extern int g_skoffx;
// Default sheet top margin (page units, 88; 0 with no header); as g_skoffx.
PROCDATA_API extern int g_skoffy;
// Default sheet width (page units, 1040 imperial, 1109 metric); as g_skoffx.
PROCDATA_API extern int g_skwdt;
// Default sheet height (page units, 790 imperial, 767 metric); as g_skoffx.
PROCDATA_API extern int g_skhgt;
// Default drawing-area width (page units); as g_skoffx, also the frame for imported layouts.
PROCDATA_API extern int g_aawdt;
// Default drawing-area height (page units, top margin included); as g_skoffx.
PROCDATA_API extern int g_aahgt;
// Sheet choice of the diagram object report; set to 0 by the report command, read by nothing.
PROCDATA_API extern int g_whichsk;
// Default header mode of the sheet frame (1 on); read from settings at start-up, set by Page Setup,
// copied into new models.
PROCDATA_API extern BYTE g_idefkit;
// Default footer mode of the sheet frame (1 on); as g_idefkit.
PROCDATA_API extern BYTE g_ideftitle;
// Column edges of the sheet header and footer at a 1040-wide area (page units); set from settings
// by the application.
PROCDATA_API extern int g_bx[9];
// Those edges scaled to the current page's area width; recomputed by the frame drawing and
// invalidation before use.
PROCDATA_API extern int g_bxs[9];
// Right edge of the current page's usable area (page units, 30 in from its cell bound); set by
// set_border_extents on activation and by BorderScope, read by layout and routing.
PROCDATA_API extern int g_xborder;
// Bottom edge of the current page's usable area (page units); set with g_xborder.
PROCDATA_API extern int g_yborder;
// Extra width of drawn text (character extra + 1, pixels); set by each text-measuring painter
// before it sizes a label or block.
PROCDATA_API extern int g_fudge;
// Horizontal scroll range minimum of the current diagram window (page units); set when a window is
// sized or a tree laid out, read when scrolling.
PROCDATA_API extern int g_hscrollmin;
// Horizontal scroll range maximum; as g_hscrollmin.
PROCDATA_API extern int g_hscrollmax;
// Vertical scroll range minimum; as g_hscrollmin.
PROCDATA_API extern int g_vscrollmin;
// Vertical scroll range maximum; as g_hscrollmin.
PROCDATA_API extern int g_vscrollmax;
// Usable width of the MDI client (pixels); set at start-up and when the frame is laid out, read by
// zoom-to-fit.
PROCDATA_API extern int g_scrnsx;
// Usable height of the MDI client (pixels); as g_scrnsx.
PROCDATA_API extern int g_scrnsy;
// Zoom (scale) that fits a whole sheet in the screen; set at start-up, the zoom new windows open
// with.
PROCDATA_API extern int g_sclk;
// Zoom that fits the sheet's border strip; set at start-up, read by the zoom rules to tell the
// border view.
PROCDATA_API extern int g_sclbk;

// Diagram editor state.
// Command id of the activity editor a box double-click opens; set at start-up and by the editor
// commands.
PROCDATA_API extern pm::uiresources::CommandId g_activeditor;
// Activity id of the box the current box command works on (-1 none); set by box commands and the
// External Reference dialog.
PROCDATA_API extern int g_activid;
// ICOM code of the border arrow being edited or referenced (-1 none); set by arrow commands and the
// off-page reference dialog.
PROCDATA_API extern int g_icomid;
// Method of the next new diagram (kMethSwimLane, 3 ...; 0 the model's); set with g_newdiagtype.
PROCDATA_API extern BYTE g_extype;
// Index of the object last selected by a drag; set by drag completion, read with g_seltyp by the
// highlight repaint.
PROCDATA_API extern int g_selidx;
// Kind of the selected object (draw_obj's kinds; -1 none); set by selection and cleared (-1) by
// resets of the editing state.
PROCDATA_API extern int g_seltyp;
// Diagram index a new swim-lane diagram is copied from (-1 a new one); set and cleared by the
// swim-lane wrapper.
PROCDATA_API extern int g_copyidx;
// Cut state: kCutNothing, kCutInThisModel, kCutInOtherModel (-1 unknown); set by cut and by
// workspace switches, read by paste.
PROCDATA_API extern int g_cutpaste;
// Index of the object being edited in its table (-1 none); set with g_edittype by presses,
// selections and commands.
PROCDATA_API extern int g_editidx;
// Kind of the object being edited (draw_obj's kinds: 0 box, 1 and 2 segments, 3 label ...; -1
// none); set by presses, selections and commands, cleared by edit_state resets.
PROCDATA_API extern int g_edittype;
// End of the arrow being edited: 0 source, 1 sink (-1 none); set by the arrow context menu, read by
// the off-page reference dialog.
PROCDATA_API extern int g_editend;
// Font change scope: 1 this diagram, 0 the model; set by the font page, only saved and put back by
// the arrow hit handlers, otherwise read by nothing.
PROCDATA_API extern int g_chgscope;
// Where the command came from: 0 menu or key, 1 a diagram's right-button menu, 2 the activity
// explorer's; set by those menus, cleared by the window after the command.
PROCDATA_API extern int g_fromrbut;
// 1 while another application is active (mouse feedback stops); set and cleared by the main frame's
// OnActivateApp.
PROCDATA_API extern int g_premoff;
// 1 when the end now being picked may not attach to a box; set by link re-routing and end picks.
PROCDATA_API extern int g_nodab;
// 1 once segrecords added a record since route_arrow cleared it; read by route_arrow, relinking and
// link re-routing to tell a path was built.
PROCDATA_API extern int g_made;
// Index of the segment last made by a split or route (-1 none); set by link splitting and border
// arrows, read to select it.
PROCDATA_API extern int g_newidx;
// Context of the segments being made or deleted (0 none): the border side of a new border arrow's
// end (a kConn... code; plus 16 for a parent's ICOM), 1 while links are deleted or healed without
// tunnel upkeep, 19 or 21 for tunnel ends, an external code from the context menu; set around those
// edits, read by segrecords and the segment commands.
PROCDATA_API extern int g_more;
// Sub-state of the mouse editing state machine (kSub... in edit_substates.h); set by press, drag
// and release handlers, kSubIdle after each reset.
PROCDATA_API extern int g_substate;
// Lowest coordinate a segment drag may reach (page units); set by the drag-range scan
// (drag_ranges), read by drag feedback and completion.
PROCDATA_API extern int g_dragrange1;
// Highest coordinate a segment drag may reach (page units); as g_dragrange1.
PROCDATA_API extern int g_dragrange2;
// 1 while a group move reconnects its arrows (a tighter lane search step); set and cleared by
// group_moves.
PROCDATA_API extern int g_dragrecon;
// Number of points in g_digstkx/g_digstky (0 none); raised by clicks of the arrow and paint tools,
// cleared by resets and tool changes.
PROCDATA_API extern int g_digcnt;
// X of the points clicked for the arrow being drawn (page units, up to 64); appended by selection
// and edit state.
PROCDATA_API extern int g_digstkx[64];
// Y of those points; as g_digstkx.
PROCDATA_API extern int g_digstky[64];
// X of the last left press (page units, snapped where a layout sets it); set by the press handler
// and by code that places a label, read by drags and releases.
PROCDATA_API extern int g_lbd_mx;
// Y of the last left press; as g_lbd_mx.
PROCDATA_API extern int g_lbd_my;
// Rectangle to invalidate after a drag or a side spreading (page units); set by them, read by
// release and link re-routing.
PROCDATA_API extern RECT g_ir;
// Copy of the box as it was when its drag began; set by the press handler and lane membership, read
// to compare and put back on release.
PROCDATA_API extern sDab g_svdab;
// 1 while the segments of a box side are spread (side_spreading); read by segment moves to skip
// those already moved.
PROCDATA_API extern int g_spreading;

// Arrow engine.
// Type of the arrow being made or edited (high four bits copied into the new link's flags); set by
// the arrow tool and model edits.
PROCDATA_API extern BYTE g_arrtyp;
// Type of the box the box tool places next (0 none); set by the tool choice and method trees,
// cleared after the box is placed.
PROCDATA_API extern BYTE g_atyp;
// 1 while off-page references add border arrows (segrecords leaves their ends alone); set and
// cleared by offpage_refs and split.
PROCDATA_API extern int g_bordericom;
// Border link whose end is being edited (-1 none, 0 a new one); set by the release handler, end
// picks and model edits, read by route_arrow.
PROCDATA_API extern int g_borderlink;
// End of that border segment picked: 0 first, 1 second; set by the release handler and end picks,
// read by route_arrow.
PROCDATA_API extern int g_bordersegend;
// Index of the border segment picked (-1 none); set by the release handler and end picks, read by
// route_arrow.
PROCDATA_API extern int g_bordersegidx;
// Table of that border segment: 1 horizontal, 2 vertical; set with g_bordersegidx.
PROCDATA_API extern int g_bordersegtype;
// 1 when the last edit changed a border arrow (the parent's ICOMs are then updated); set by edits,
// cleared by the next.
PROCDATA_API extern int g_chgborder;
// Never set or read; keeps its initial value.
PROCDATA_API extern int g_fixedsource;
// Never set or read; keeps its initial value.
PROCDATA_API extern int g_fixedsink;
// Direction flip pending in a link split: 0 none, 1 at the source end, 2 at the sink end; set by
// link deletion and release, read and cleared by link_split.
PROCDATA_API extern int g_flip;
// X of the point where that flip happens (page units); set by link deletion.
PROCDATA_API extern int g_flipx;
// Y of that point; as g_flipx.
PROCDATA_API extern int g_flipy;
// X the end pick tries along a line from the press (page units); set and read by end_picks.
PROCDATA_API extern int g_trx;
// Y of that try; as g_trx.
PROCDATA_API extern int g_try;
// Box where the arrow's net really starts (-1 none); set by end_picks, read by route_arrow for the
// rank.
PROCDATA_API extern int g_netsource;
// Kind of that start; written through a reference by end_picks, read by nothing else.
PROCDATA_API extern int g_netsourcetype;
// Box where the arrow's net really ends (-1 none); as g_netsource.
PROCDATA_API extern int g_netsink;
// Kind of that end; as g_netsourcetype.
PROCDATA_API extern int g_netsinktype;
// Activity id at the source end of the arrow being drawn or re-routed (-1 none); set by end picks
// and re-routing, reset by edit_state.
PROCDATA_API extern int g_sourceact;
// Index of the object at the source end (-1 none); set by the release handler, re-routing and
// route_arrow, reset by edit_state.
PROCDATA_API extern int g_sourceidx;
// Order of the source end on its box side (kFreeEnd free); set by link re-routing, read by end
// picks and route_arrow.
PROCDATA_API extern int g_sourceorder;
// Side or state of the source end (box side codes, 23 to 26 special ends; -1 none); set with
// g_sourceidx.
PROCDATA_API extern int g_sourcestate;
// Kind of the object at the source end (0 box, 1 and 2 segments ...; -1 none); set with
// g_sourceidx.
PROCDATA_API extern int g_sourcetype;
// Activity id at the sink end (-1 none); as g_sourceact.
PROCDATA_API extern int g_sinkact;
// Index of the object at the sink end (-1 none); as g_sourceidx.
PROCDATA_API extern int g_sinkidx;
// Order of the sink end on its box side; as g_sourceorder.
PROCDATA_API extern int g_sinkorder;
// Side or state of the sink end; as g_sourcestate.
PROCDATA_API extern int g_sinkstate;
// Kind of the object at the sink end; as g_sourcetype.
PROCDATA_API extern int g_sinktype;
// Kind of the source end route_arrow hands to the segment records (-1 none); set by route_arrow and
// border arrows, read by segrecords.
PROCDATA_API extern int s_sourcetype;
// Box of that source end (-1 none); as s_sourcetype.
PROCDATA_API extern int s_sourcebox;
// Kind of the sink end handed to the segment records; as s_sourcetype.
PROCDATA_API extern int s_sinktype;
// Box of that sink end; as s_sourcetype.
PROCDATA_API extern int s_sinkbox;
// Link being re-routed (-1 none); set by the relinking and re-route code, reset by edit_state and
// window resets, read by route_arrow.
PROCDATA_API extern int g_relink;
// Net the re-routed link stays in (-1 none); set by relinking, read by link_split.
PROCDATA_API extern int g_renetid;
// X of the new end of a re-routed link (page units); set by heal and link re-routing, read by end
// picks.
PROCDATA_API extern int g_newrelinkx;
// Y of that end; as g_newrelinkx.
PROCDATA_API extern int g_newrelinky;
// 1 while a moved box's links are reconnected (fan states ignored); set and cleared by link_reroute
// and relinking.
PROCDATA_API extern int g_onreconn;
// Activity the reconnected end was attached to before (-1 none); set by relinking, read by
// segrecords for tunnel marks.
PROCDATA_API extern int g_oldconnection;
// Tunnelled end of a deleted link to carry over: 0 none, 1 source, 2 sink; set by linkdel, read and
// cleared by segrecords, cleared by relinking.
PROCDATA_API extern BYTE g_recontun;
// 1 while border arrows add tunnelled records; set by border arrows, read by segrecords.
PROCDATA_API extern int g_tun2;
// 1 while the source end's tunnel mark is taken from the old connection; set with g_onreconn, read
// by segrecords.
PROCDATA_API extern int g_noscas;
// As g_noscas for the sink end.
PROCDATA_API extern int g_nokcas;
// Net behind the link being deleted (-1 none); set by linkdel, read by the hit test and linkdel.
PROCDATA_API extern int g_bknetid;
// Net ahead of the link being deleted (-1 none); as g_bknetid.
PROCDATA_API extern int g_fwdnetid;
// Net being reconnected after a deletion; set by linkdel, read by the hit test.
PROCDATA_API extern int g_reconnetid;
// Ends the hit test may not grab: bit 1 attached source ends, bit 2 attached sink ends; set by the
// release handler.
PROCDATA_API extern int g_invalidends;
// Label code of the link being deleted (-1 none, 0 a labelled link, 1 or 2 what the net walks found
// on either side); set by linkdel and netchange, saved and put back by the arrow wrappers, reset by
// edit_state; link re-routing relabels only at 0.
PROCDATA_API extern int g_lklabel;
// Link stack: heap table of the links a box move or side spreading must re-route (sLkstk,
// g_lkstkmax entries); grown by side_spreading, freed by the main frame.
PROCDATA_API extern sLkstk* g_lkstk;
// Entries in use on the link stack; pushed by side spreading and box moves, emptied by
// reroute_link_stack.
PROCDATA_API extern int g_lkstkcnt;
// Entries allocated for the link stack (20, growing by 10); set with g_lkstk.
PROCDATA_API extern int g_lkstkmax;
// 1 while links are pushed on the stack instead of re-routed at once; set and cleared by side
// spreading and group moves, read by tunnels.
PROCDATA_API extern int g_lkstkon;
// 1 when horizontal segments are to be sorted after the edit; set by link_split, read by release
// and re-routing.
PROCDATA_API extern int g_sorths;
// As g_sorths for vertical segments.
PROCDATA_API extern int g_sortvs;
// 1 while healing of broken links is held back (heal returns at once); set and cleared by side
// spreading and group moves.
PROCDATA_API extern int s_noheal;
// 1 while label changes are not repainted (a new diagram being laid out); set and cleared by
// new_diagram, read by arrow_labels.
PROCDATA_API extern int g_supupdateflg;
// 1 while invalidation repaints segments only, not their labels; set and cleared around border ICOM
// changes.
PROCDATA_API extern BYTE g_segments_only;
// Y after the last line the text layout drew; set by drawtxt, read by nothing but tests.
PROCDATA_API extern int s_ny;

// Arrow labels.
// 1 when the split copies g_labd into the new segment's label byte; set and cleared by link_split,
// read by segrecords.
PROCDATA_API extern int g_copylabd;
// Label byte handed to the new segment; set by link_split, read by segrecords.
PROCDATA_API extern BYTE g_labd;
// Label byte of the end last picked; set by end picks and tunnels, cleared by resets, read by
// nothing.
PROCDATA_API extern BYTE g_svlabd;
// Source-end tunnel and reference bits kept over a re-route; set by segrecords, cleared by resets,
// read by relinking and link_reroute.
PROCDATA_API extern BYTE g_reslabd;
// As g_reslabd for the sink end.
PROCDATA_API extern BYTE g_reklabd;
// Sink activity the new part of a split link gets; set and read by link_split.
PROCDATA_API extern int g_newsinkact;

// Fonts.
// Heap font text: the default box and arrow font; set from the resource strings at start-up
// (NGInit2), read by the model fonts table.
PROCDATA_API extern char* g_fa10;
// Heap font text: the default large font (diagram names); as g_fa10.
PROCDATA_API extern char* g_fa18;
// Heap font text: the default report font; as g_fa10.
PROCDATA_API extern char* g_fc8;
// Heap font text: the default rotated box font; as g_fa10.
PROCDATA_API extern char* g_fa10r;
// Heap font text of the grids; read from settings by the application, read by the grid cells.
PROCDATA_API extern char* g_gridfnt;
// Heap font text of junction labels; set at start-up, turned into g_juncfont.
PROCDATA_API extern char* g_juncfnt;
// That font as a LOGFONT; set by the application at start-up from g_juncfnt.
PROCDATA_API extern LOGFONT g_juncfont;
// That font made; created by the application, freed by the settings, read by box and junction
// drawing.
PROCDATA_API extern HFONT gh_juncfont;
// Heap font text of the explorer trees; read from and written to settings by the application.
PROCDATA_API extern char* g_treefnt;
// Heap font text of the trees' bold items; as g_treefnt.
PROCDATA_API extern char* g_treeboldfnt;
// Heap text: caption of the font dialog about to open; set and freed by the default-font and
// dictionary commands.
PROCDATA_API extern char* gs_fontdlgtxt;
// Font index the font dialog chose (-1 none); set by the font value and the default-font commands.
PROCDATA_API extern int g_fontidx1;
// Font override flag; only saved and put back by the arrow hit handlers, never set otherwise.
PROCDATA_API extern int g_fontow1;
// 1 when the font dialog offers the text rotated; read by the font dialog, never set (0).
PROCDATA_API extern int g_fontang;
// 1 while the font dialog chooses a report font (printer fonts offered); set and cleared by the
// default-font commands.
PROCDATA_API extern int g_rptfnt;

// Colours and drawing objects.
// The program's own diagram background colour; set at start-up.
PROCDATA_API extern COLORREF g_xvbkgrnd;
// The program's own diagram text colour; set at start-up.
PROCDATA_API extern COLORREF g_xvtxtcolor;
// Diagram background colour in use (system, own or model); set at start-up and by the colour
// commands, held while pictures are made.
PROCDATA_API extern COLORREF g_drbkcolor;
// Diagram text and line colour in use; as g_drbkcolor.
PROCDATA_API extern COLORREF g_drtxtcolor;
// The system window colour; set at start-up and when the palette changes.
PROCDATA_API extern COLORREF g_sysbkgrnd;
// The system window text colour; as g_sysbkgrnd.
PROCDATA_API extern COLORREF g_systxtcolor;
// 1 when diagrams draw in colour; set by painting from the model and window, held at 0 while
// monochrome pictures are made.
PROCDATA_API extern int g_colrflg;
// The palette the first diagram paint replaced; set once by painting, read by nothing else.
PROCDATA_API extern HPALETTE g_origpal;
// Brush of the program's own background; created by the settings, set as the diagram windows' class
// brush.
PROCDATA_API extern HBRUSH gh_bkbrush;
// Dotted pen of selection frames; created by the settings or the metafile code, freed with them.
PROCDATA_API extern HPEN gh_dotpen;
// Pattern brush of box shadows; created by the settings or the metafile code, freed with them.
PROCDATA_API extern HBRUSH gh_shadowbrush;

// Texts, localisation and international settings (the message buffer, date and type name tables,
// intl and g_bFileCR live with their modules).
// Copy of the message buffer pointer g_buf; set at start-up and cleared at the end, read by nothing
// but tests.
PROCDATA_API extern char* g_gbufcopy;
// Number of UDP data types (18); never changed, read by the type lists.
PROCDATA_API extern int g_dtypecnt;
// Heap table of g_localstrcnt localised texts of the sheet frame; loaded and freed by the
// application settings.
PROCDATA_API extern char** gs_localstrs;
// Number of entries in gs_localstrs (18); set by the application settings.
PROCDATA_API extern int g_localstrcnt;
// Heap table of g_locallongcnt localised numbers (the frame's column edges); set by the application
// settings.
PROCDATA_API extern LONG* g_locallongs;
// Number of entries in g_locallongs (6); set by the application settings.
PROCDATA_API extern int g_locallongcnt;
// 1 when UDP dates show in long form; read from settings at start-up, set by the UDP dictionary
// editor.
PROCDATA_API extern BYTE g_plngdate;
// Paragraph conversion of texts: the setting "paraflg" (1) read at start-up, 2 while a model loads;
// set by loads and xvpp, written back by the main frame.
PROCDATA_API extern short g_to_para_flg;
// Heap text: delimiter between the parts of an organisation-chart box name; set at start-up and by
// Preferences, freed by the main frame.
PROCDATA_API extern char* gs_OrgBoxDelimiter;

// Printing (the print text buffer lives in text_output.h).
// Printer settings block of diagram printing; set and freed by the diagram printing window.
PROCDATA_API extern HGLOBAL gh_devmode;
// Printer names block of diagram printing; as gh_devmode.
PROCDATA_API extern HGLOBAL gh_devnames;
// Printer settings block of report printing; set and freed by report printing.
PROCDATA_API extern HGLOBAL gh_rdevmode;
// Printer names block of report printing; as gh_rdevmode.
PROCDATA_API extern HGLOBAL gh_rdevnames;
// 1 while a diagram is printed (print settings apply); set by printing, cleared after it and by the
// paint.
PROCDATA_API extern int g_printing;
// 1 once the user cancelled the print job; set by the abort dialog, cleared when a job starts.
PROCDATA_API extern int g_bUserAbort;
// Print job mode: 0 to 2 the print dialog's choice (1 initially, above 2 put back to 1); set by the
// print dialog, read by printing and the font dialog.
PROCDATA_API extern int g_prjobmode;
// Print or picture scale (percent, at least 1); set per diagram by printing and pictures.
PROCDATA_API extern int g_prscl;
// X origin of the printed sheet (page units); set and read by diagram_printing.
PROCDATA_API extern int g_prx;
// Y origin of the printed sheet (page units); as g_prx.
PROCDATA_API extern int g_pry;
// Printed frame parts: bit 1 header, bit 2 footer (3 both); set by printing and the paint, held by
// metafiles.
PROCDATA_API extern int g_prborder;
// Width of the normal pen (device units, at least 2); set by the drawing target for its scale.
PROCDATA_API extern int g_pnorwdt;
// Width of the wide pen (device units, at least 3); as g_pnorwdt.
PROCDATA_API extern int g_pwidewdt;
// Width of the wide box pen (device units, at least 5); as g_pnorwdt.
PROCDATA_API extern int g_pwideboxwdt;

// Reports and dictionary editors.
// The built-in report definitions (sRpts, g_rptcnt of them); loaded and freed by the report
// dialogs.
PROCDATA_API extern sRpts* g_rpttab;
// Number of entries in g_rpttab; set by the report dialogs.
PROCDATA_API extern int g_rptcnt;
// Blanks between report columns; never set (its initial value), read by the report layout.
PROCDATA_API extern int g_rptgaps;
// 1 while a report table is built for the external format; set and cleared by the report output.
PROCDATA_API extern int g_fextelflg;
// Heap text: the definition string of the report being run; set and freed by the report dialogs.
PROCDATA_API extern char* gs_rptcheckstr;
// Heap text: the column sequence of the report being run; as gs_rptcheckstr.
PROCDATA_API extern char* gs_rptseqstr;
// Depth of the diagram the report walk is at; set by the report walkers and object rows.
PROCDATA_API extern int g_curdpth;
// Deepest level the report walk goes to; set by the report dialogs and walkers.
PROCDATA_API extern int g_dpthlev;
// Diagram the report starts at (-1 the context diagram); set by the report dialogs.
PROCDATA_API extern int g_seldgrid;
// Object kinds the report lists (bit 1 activities, bits 2 to 4 shared kinds); set by the report
// dialogs.
PROCDATA_API extern BYTE g_atyps;
// 1 while a diagram report runs (its page header names g_dgr_of_rpt); set and cleared by the
// diagram report.
PROCDATA_API extern int g_in_dgr_rpt;
// Report value mode (cell_texts.h): 0 outside a report, 1 a report dialog, 2 a preview, 4 the
// designer; set and put back by the report commands.
PROCDATA_API extern int g_inrptfn;
// Diagram of the running diagram report; set and cleared with g_in_dgr_rpt.
PROCDATA_API extern sDiagr* g_dgr_of_rpt;
// Layout of the cost report: 0 cost centres only, 1 by activity, 2 grouped; set by the cost report
// dialog, read by the object table.
PROCDATA_API extern int g_costorder;
// 1 when the cost report prints totals; set by its dialog, read back only to check its box.
PROCDATA_API extern int g_totalflg;
// 1 when the cost report takes leaf costs; set by its dialog, read by the cost centres.
PROCDATA_API extern int g_leafflg;
// 1 while a report (not the display) asks for UDP values; set and cleared by the reports.
PROCDATA_API extern int g_disporrpt;
// 1 when a dictionary edit changed the model; set and cleared by the dictionaries.
PROCDATA_API extern int g_chflg;
// 1 when reports keep their column headings; read from settings at start-up, set by the report
// dialogs.
PROCDATA_API extern int g_keepcolhdrs;
// Interchange export options: 1 costs, 2 UDPs, 4 data usage; read from settings at start-up, set by
// Preferences.
PROCDATA_API extern int g_idloutflgs;
// Never set or read; keeps its initial value.
PROCDATA_API extern int g_bNoPushAlloc;

// Merge and import options.
// Merge flags of the paste and dictionary merge (the target model's mflags); set by their dialogs,
// saved in settings.
PROCDATA_API extern int g_nomrgarrs;
// 1 when an exchange-file import adds everything as new; set by its file dialog.
PROCDATA_API extern int g_mrgasnew;
// 1 when an exchange-file merge touches only this model's objects; set by its file dialog.
PROCDATA_API extern int g_mrgxvonly;
// 1 when a merge takes whole dictionaries; set by the paste dialog and split/merge.
PROCDATA_API extern int g_mrgdicts;
// 1 when a merge overwrites existing entries; set by the paste dialog and split/merge.
PROCDATA_API extern int g_ovwflg;
// 1 when an exchange-file import matches objects by name; set by its file dialog.
PROCDATA_API extern int g_upd_by_name;

// Autosave.
// Autosave interval (minutes, 0 off); read from settings, set by the autosave dialog.
PROCDATA_API extern int g_autosave;
// Autosave mode (kAutosaveTempCopy, kAutosaveQueue ...); as g_autosave.
PROCDATA_API extern int g_autosavemode;
// Id of the running autosave timer (0 none); set and cleared by autosave.
PROCDATA_API extern DWORD g_autotimer;
// Number of files in the autosave queue (at least 1); read from settings, set by the autosave
// dialog.
PROCDATA_API extern int g_queuemod;
// Next file of that queue (0 to g_queuemod - 1); read from settings, raised by each queued save.
PROCDATA_API extern int g_queuenext;
// Ticks left until the next autosave; set and counted down by autosave.
PROCDATA_API extern int g_tickcnt;

// Exported without a user in the system: they keep their initial values.
// Never set or read.
PROCDATA_API extern int g_acttreesel;
// Never set or read.
PROCDATA_API extern int g_fontidx2;
// Never set or read.
PROCDATA_API extern int g_fontow2;
// Never set or read.
PROCDATA_API extern int g_holdpnet;
// Never set or read.
PROCDATA_API extern int g_laborseg;
// Never set or read.
PROCDATA_API extern LOGFONT g_lbfont;
// Never set or read.
PROCDATA_API extern HFONT gh_lbfont;
// Never set or read.
PROCDATA_API extern int g_lcscope;
// Never set or read.
PROCDATA_API extern int g_netsinkstate;
// Never set or read.
PROCDATA_API extern int g_netsourcestate;
// Never set or read.
PROCDATA_API extern BYTE g_reorgflg;
// Never set or read.
PROCDATA_API extern HWND gh_inplace_ed;
