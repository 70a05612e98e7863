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
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

// The report table of the main program's built-in reports; only it looks inside.
struct sRpts;

// Modules and application.
PROCDATA_API extern HINSTANCE _hInstance;
PROCDATA_API extern HWND _hWndFrame;
PROCDATA_API extern HWND _hWndMDIClient;
PROCDATA_API extern int g_bAppRunning;
PROCDATA_API extern int g_inadialog;
PROCDATA_API extern XVStatusString* g_pStatusObject;
PROCDATA_API extern DWORD g_helpid;
PROCDATA_API extern DWORD iMSGHelp;
PROCDATA_API extern int g_metawiz;
PROCDATA_API extern HBITMAP m_ahActBitmaps[7];
PROCDATA_API extern HBITMAP m_ahThreeItemBitmaps[3];

// Model and window state.
PROCDATA_API extern sModel* gp_modelhead;
PROCDATA_API extern sModel* gp_cm;
PROCDATA_API extern sModel* gp_tmp_cm;
PROCDATA_API extern short g_datarev;
PROCDATA_API extern int g_modno;
PROCDATA_API extern int g_loadflg;
PROCDATA_API extern int g_closemodel;
PROCDATA_API extern _sCww* g_cww;
PROCDATA_API extern _sCww* gp_cww;
PROCDATA_API extern _sCww* g_pww;
PROCDATA_API extern _sCww* gp_pww;
PROCDATA_API extern _sCww* gp_oldww;
PROCDATA_API extern sDiagr* g_dgrs;

// New diagram.
PROCDATA_API extern int g_newdiagtype;
PROCDATA_API extern int g_newdiagfeoflg;
PROCDATA_API extern int g_newdiagboxes;
PROCDATA_API extern int g_newdiagdecomp;
PROCDATA_API extern int g_parentid;
PROCDATA_API extern int g_parentdiagid;
PROCDATA_API extern int g_parentbox;
PROCDATA_API extern char* gs_newdiagname;
PROCDATA_API extern char* gs_newdiagno;

// Frame and sheet geometry, screen, zoom.
PROCDATA_API extern int g_skoffx;
PROCDATA_API extern int g_skoffy;
PROCDATA_API extern int g_skwdt;
PROCDATA_API extern int g_skhgt;
PROCDATA_API extern int g_aawdt;
PROCDATA_API extern int g_aahgt;
PROCDATA_API extern int g_whichsk;
PROCDATA_API extern BYTE g_idefkit;
PROCDATA_API extern BYTE g_ideftitle;
PROCDATA_API extern int g_bx[9];
PROCDATA_API extern int g_bxs[9];
PROCDATA_API extern int g_xborder;
PROCDATA_API extern int g_yborder;
PROCDATA_API extern int g_fudge;
PROCDATA_API extern int g_hscrollmin;
PROCDATA_API extern int g_hscrollmax;
PROCDATA_API extern int g_vscrollmin;
PROCDATA_API extern int g_vscrollmax;
PROCDATA_API extern int g_scrnsx;
PROCDATA_API extern int g_scrnsy;
PROCDATA_API extern int g_sclk;
PROCDATA_API extern int g_sclbk;

// Diagram editor state.
PROCDATA_API extern int g_activeditor;
PROCDATA_API extern int g_activid;
PROCDATA_API extern int g_icomid;
PROCDATA_API extern BYTE g_extype;
PROCDATA_API extern int g_selidx;
PROCDATA_API extern int g_seltyp;
PROCDATA_API extern int g_copyidx;
PROCDATA_API extern int g_cutpaste;
PROCDATA_API extern int g_editidx;
PROCDATA_API extern int g_edittype;
PROCDATA_API extern int g_editend;
PROCDATA_API extern int g_chgscope;
PROCDATA_API extern int g_fromrbut;
PROCDATA_API extern int g_premoff;
PROCDATA_API extern int g_nodab;
PROCDATA_API extern int g_made;
PROCDATA_API extern int g_newidx;
PROCDATA_API extern int g_more;
PROCDATA_API extern int g_substate;
PROCDATA_API extern int g_dragrange1;
PROCDATA_API extern int g_dragrange2;
PROCDATA_API extern int g_dragrecon;
PROCDATA_API extern int g_digcnt;
PROCDATA_API extern int g_digstkx[64];
PROCDATA_API extern int g_digstky[64];
PROCDATA_API extern int g_lbd_mx;
PROCDATA_API extern int g_lbd_my;
PROCDATA_API extern RECT g_ir;
PROCDATA_API extern sDab g_svdab;
PROCDATA_API extern int g_spreading;

// Arrow engine.
PROCDATA_API extern BYTE g_arrtyp;
PROCDATA_API extern BYTE g_atyp;
PROCDATA_API extern int g_bordericom;
PROCDATA_API extern int g_borderlink;
PROCDATA_API extern int g_bordersegend;
PROCDATA_API extern int g_bordersegidx;
PROCDATA_API extern int g_bordersegtype;
PROCDATA_API extern int g_chgborder;
PROCDATA_API extern int g_fixedsource;
PROCDATA_API extern int g_fixedsink;
PROCDATA_API extern int g_flip;
PROCDATA_API extern int g_flipx;
PROCDATA_API extern int g_flipy;
PROCDATA_API extern int g_trx;
PROCDATA_API extern int g_try;
PROCDATA_API extern int g_netsource;
PROCDATA_API extern int g_netsourcetype;
PROCDATA_API extern int g_netsink;
PROCDATA_API extern int g_netsinktype;
PROCDATA_API extern int g_sourceact;
PROCDATA_API extern int g_sourceidx;
PROCDATA_API extern int g_sourceorder;
PROCDATA_API extern int g_sourcestate;
PROCDATA_API extern int g_sourcetype;
PROCDATA_API extern int g_sinkact;
PROCDATA_API extern int g_sinkidx;
PROCDATA_API extern int g_sinkorder;
PROCDATA_API extern int g_sinkstate;
PROCDATA_API extern int g_sinktype;
PROCDATA_API extern int s_sourcetype;
PROCDATA_API extern int s_sourcebox;
PROCDATA_API extern int s_sinktype;
PROCDATA_API extern int s_sinkbox;
PROCDATA_API extern int g_relink;
PROCDATA_API extern int g_renetid;
PROCDATA_API extern int g_newrelinkx;
PROCDATA_API extern int g_newrelinky;
PROCDATA_API extern int g_onreconn;
PROCDATA_API extern int g_oldconnection;
PROCDATA_API extern BYTE g_recontun;
PROCDATA_API extern int g_tun2;
PROCDATA_API extern int g_noscas;
PROCDATA_API extern int g_nokcas;
PROCDATA_API extern int g_bknetid;
PROCDATA_API extern int g_fwdnetid;
PROCDATA_API extern int g_reconnetid;
PROCDATA_API extern int g_invalidends;
PROCDATA_API extern int g_lklabel;
PROCDATA_API extern sLkstk* g_lkstk;
PROCDATA_API extern int g_lkstkcnt;
PROCDATA_API extern int g_lkstkmax;
PROCDATA_API extern int g_lkstkon;
PROCDATA_API extern int g_sorths;
PROCDATA_API extern int g_sortvs;
PROCDATA_API extern int s_noheal;
PROCDATA_API extern int g_supupdateflg;
PROCDATA_API extern BYTE g_segments_only;
PROCDATA_API extern int s_ny;

// Arrow labels.
PROCDATA_API extern int g_copylabd;
PROCDATA_API extern BYTE g_labd;
PROCDATA_API extern BYTE g_svlabd;
PROCDATA_API extern BYTE g_reslabd;
PROCDATA_API extern BYTE g_reklabd;
PROCDATA_API extern int g_newsinkact;

// Fonts.
PROCDATA_API extern char* g_fa10;
PROCDATA_API extern char* g_fa18;
PROCDATA_API extern char* g_fc8;
PROCDATA_API extern char* g_fa10r;
PROCDATA_API extern char* g_gridfnt;
PROCDATA_API extern char* g_juncfnt;
PROCDATA_API extern LOGFONT g_juncfont;
PROCDATA_API extern HFONT gh_juncfont;
PROCDATA_API extern char* g_treefnt;
PROCDATA_API extern char* g_treeboldfnt;
PROCDATA_API extern char* gs_fontdlgtxt;
PROCDATA_API extern int g_fontidx1;
PROCDATA_API extern int g_fontow1;
PROCDATA_API extern int g_fontang;
PROCDATA_API extern int g_rptfnt;

// Colours and drawing objects.
PROCDATA_API extern COLORREF g_xvbkgrnd;
PROCDATA_API extern COLORREF g_xvtxtcolor;
PROCDATA_API extern COLORREF g_drbkcolor;
PROCDATA_API extern COLORREF g_drtxtcolor;
PROCDATA_API extern COLORREF g_sysbkgrnd;
PROCDATA_API extern COLORREF g_systxtcolor;
PROCDATA_API extern int g_colrflg;
PROCDATA_API extern HPALETTE g_origpal;
PROCDATA_API extern HBRUSH gh_bkbrush;
PROCDATA_API extern HPEN gh_dotpen;
PROCDATA_API extern HBRUSH gh_shadowbrush;

// Texts, localisation and international settings (the message buffer, date and type name tables,
// intl and g_bFileCR live with their modules).
PROCDATA_API extern char* g_gbufcopy;
PROCDATA_API extern int g_dtypecnt;
PROCDATA_API extern char** gs_localstrs;
PROCDATA_API extern int g_localstrcnt;
PROCDATA_API extern LONG* g_locallongs;
PROCDATA_API extern int g_locallongcnt;
PROCDATA_API extern BYTE g_plngdate;
PROCDATA_API extern short g_to_para_flg;
PROCDATA_API extern char* gs_OrgBoxDelimiter;

// Printing (the print text buffer lives in text_output.h).
PROCDATA_API extern HGLOBAL gh_devmode;
PROCDATA_API extern HGLOBAL gh_devnames;
PROCDATA_API extern HGLOBAL gh_rdevmode;
PROCDATA_API extern HGLOBAL gh_rdevnames;
PROCDATA_API extern int g_printing;
PROCDATA_API extern int g_bUserAbort;
PROCDATA_API extern int g_prjobmode;
PROCDATA_API extern int g_prscl;
PROCDATA_API extern int g_prx;
PROCDATA_API extern int g_pry;
PROCDATA_API extern int g_prborder;
PROCDATA_API extern int g_pnorwdt;
PROCDATA_API extern int g_pwidewdt;
PROCDATA_API extern int g_pwideboxwdt;

// Reports and dictionary editors.
PROCDATA_API extern sRpts* g_rpttab;
PROCDATA_API extern int g_rptcnt;
PROCDATA_API extern int g_rptgaps;
PROCDATA_API extern int g_fextelflg;
PROCDATA_API extern char* gs_rptcheckstr;
PROCDATA_API extern char* gs_rptseqstr;
PROCDATA_API extern int g_curdpth;
PROCDATA_API extern int g_dpthlev;
PROCDATA_API extern int g_seldgrid;
PROCDATA_API extern BYTE g_atyps;
PROCDATA_API extern int g_in_dgr_rpt;
PROCDATA_API extern int g_inrptfn;
PROCDATA_API extern sDiagr* g_dgr_of_rpt;
PROCDATA_API extern int g_costorder;
PROCDATA_API extern int g_totalflg;
PROCDATA_API extern int g_leafflg;
PROCDATA_API extern int g_disporrpt;
PROCDATA_API extern int g_chflg;
PROCDATA_API extern int g_keepcolhdrs;
PROCDATA_API extern int g_idloutflgs;
PROCDATA_API extern int g_bNoPushAlloc;

// Merge and import options.
PROCDATA_API extern int g_nomrgarrs;
PROCDATA_API extern int g_mrgasnew;
PROCDATA_API extern int g_mrgxvonly;
PROCDATA_API extern int g_mrgdicts;
PROCDATA_API extern int g_ovwflg;
PROCDATA_API extern int g_upd_by_name;

// Autosave.
PROCDATA_API extern int g_autosave;
PROCDATA_API extern int g_autosavemode;
PROCDATA_API extern DWORD g_autotimer;
PROCDATA_API extern int g_queuemod;
PROCDATA_API extern int g_queuenext;
PROCDATA_API extern int g_tickcnt;

// Exported without a user in the system: they keep their initial values.
PROCDATA_API extern int g_acttreesel;
PROCDATA_API extern int g_fontidx2;
PROCDATA_API extern int g_fontow2;
PROCDATA_API extern int g_holdpnet;
PROCDATA_API extern int g_laborseg;
PROCDATA_API extern LOGFONT g_lbfont;
PROCDATA_API extern HFONT gh_lbfont;
PROCDATA_API extern int g_lcscope;
PROCDATA_API extern int g_netsinkstate;
PROCDATA_API extern int g_netsourcestate;
PROCDATA_API extern BYTE g_reorgflg;
PROCDATA_API extern HWND gh_inplace_ed;
