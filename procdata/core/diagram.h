#pragma once
// Diagram records: the model's diagram table entries, their pages with the
// boxes, links, segments, nets, text notes and node trees, and the window
// workspace of a diagram window. The table conventions and the 64-bit layout
// are those written down in model.h.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class CPageRuler;
struct sPage;
struct _sCww;

// An entry of the model's diagram table.
struct sDiagr {
  uDate created;
  uDate userrevised;
  uDate revised;
  _sCww* ww;  // not stored
  sModel* model;
  sPage* page;  // owned; null for an entry without drawing
  char* cnumber;
  char* pageno;
  char* usedat;
  char* status;
  char* title;
  char* dgrno;
  char* text;
  HWND hwnd;  // not stored
  int kind;   // 0 context, 1 decomposition, 2 node tree / org chart
  int sub;    // non-zero: FEO or a later IDEF3 diagram of one activity
  int actid;
  int parent;
  BYTE inuse;
  BYTE meth;
};

inline constexpr int kDiagContext = 0;
inline constexpr int kDiagDecomposition = 1;
inline constexpr int kDiagNodeTree = 2;

// Diagram in-use flags. A slot with none of b0-b4 set is free.
inline constexpr BYTE kDiagInUse = 0x01;
inline constexpr BYTE kDiagCurrent = 0x10;
inline constexpr BYTE kDiagDrawingChanged = 0x20;
inline constexpr BYTE kDiagChanged = 0x40;
inline constexpr BYTE kDiagVisited = 0x80;
inline constexpr BYTE kDiagStoredFlags = 0x1F;
inline bool DiagSlotInUse(const sDiagr& d) { return (d.inuse & kDiagStoredFlags) != 0; }
inline bool SlotInUse(const sDiagr& d) { return DiagSlotInUse(d); }

// A box on a page.
struct sDab {
  PtUCObjectId* qnid;
  int boxnum;
  int fnt;
  int actid;
  int rect[4];
  int bmp;
  int shape;
  BYTE drawstyle;
  BYTE bmpjust;
  BYTE txtclr;
  BYTE bkclr;
  BYTE titleclr;
  BYTE inuse;
};

// A link: one path of an arrow between two ends. The byte after `width` is
// not stored.
struct sNlink {
  PtUCObjectId* qnids[3];
  int net;
  int labref;
  BYTE lkflags;  // b0-1 label flags, b4-7 arrow type
  BYTE inuse;
  BYTE width;
  BYTE spare;
};

// Horizontal segment: y fixed, x1 source end, x2 sink end.
struct sHseg {
  int y;
  int x1;
  int x2;
  int aux;
  int lnk;
  int src_conn;
  int snk_conn;
  int src_actid;
  int snk_actid;
  BYTE auxb[2];
  BYTE labd;
  BYTE live;
};

// Vertical segment: x fixed, y1 source end, y2 sink end.
struct sVseg {
  int x;
  int y1;
  int y2;
  int aux;
  int lnk;
  int src_conn;
  int snk_conn;
  int src_actid;
  int snk_actid;
  BYTE auxb[2];
  BYTE labd;
  BYTE live;
};

// A net: the part of an arrow with one name and one label. The file word
// `icom` is an ICOM index, except for a swim-lane net (labflags b3) on a page
// whose lanes come from a UDP, where it stands for the lane's UDP instance:
// that one is `lane_udi` here (owned) and `icom` is then -1.
struct sNet {
  int lab_rect[4];
  PtUCObjectId* qnid;
  int fnt;
  int zag_tx, zag_ty;
  int zag_ax, zag_ay;
  int icom;
  sIudf* lane_udi;
  int pnet;
  BYTE netflags;
  BYTE labflags;
  BYTE inuse;
  BYTE netbyte;
  BYTE clr[3];
};

// Bit 3 of `labflags` is read by the kind of page: on a page with lanes
// (`lanes_by_udf` 1 or 2) it marks the net as a swim lane, whose label is the
// lane's caption; on any other page it marks an arrow label placed by hand,
// which the automatic label moves leave where the user put it. Code that
// asks either question asks it through `IsSwimLaneLabel` or
// `IsLabelPlacedByHand` below, which look at the page. The bare bit is read
// where both meanings agree: the label layout and the re-anchoring after a
// load leave such a label where it is, and the hit test and the rectangle
// selection pass over it unless bit 4 is set; the file's lane records go
// with the bit on a page whose lanes come from a UDP (`lanes_by_udf` 1).
inline constexpr BYTE kNetLabelSwimLane = 0x08;
inline constexpr BYTE kNetLabelByHand = 0x08;

// A text note. `text` is the note's own text, or one of the two sentinels
// that show the model's viewpoint or purpose (owning no text). A slot is
// free when both its text and its in-use byte are clear: a note just made
// has its in-use byte set before it gets a text.
struct sTxt {
  PtUCObjectId* qnid;
  char* text;
  int fnt;
  int rect[4];
  BYTE clr;
  BYTE inuse;
};

inline char* const kNoteViewpoint = reinterpret_cast<char*>(std::uintptr_t{1});
inline char* const kNotePurpose = reinterpret_cast<char*>(std::uintptr_t{2});
// True when the note's text is one of the sentinels (owns nothing).
inline bool NoteShowsModelText(const char* text) {
  return text == kNoteViewpoint || text == kNotePurpose;
}

// A box of an org chart.
struct sNbox {
  PtUCObjectId* qnid;
  int rrgref;
  int parent;
  int rect[4];
  int hasparent;
  BYTE clr[3];
};

// A row of an org chart.
struct sNrow {
  PtUCObjectId* qnid;
  int firstbox;
  int nrowboxes;
  int maxrowboxes;
};

// The node-tree or org-chart record of a page.
struct sNtree {
  sNbox* boxes;
  sNrow* rows;
  int nrows, rowslots;
  int nboxes, boxslots;
  int sheet[6];
  int numlevels;
  int defboxwdt;
  int bmphgt;
  BYTE dispflags;
  BYTE drawbox;
  BYTE boxwdtpref;
  BYTE drawborder;
  BYTE bulletlast;
  BYTE orthogonal;
};

// The drawing of one diagram.
struct sPage {
  double rval;
  int version;
  PtUCObjectId* qnid;
  PtUCObjectId* qnids[4];
  sNtree* ntree;
  sNlink* links;
  sHseg* hsegs;
  sVseg* vsegs;
  sTxt* notes;
  sNet* nets;
  sDab* dabs;
  int* hrow;          // ycells entries, rebuilt after reading
  int* vcol;          // xcells entries, rebuilt after reading
  CPageRuler* ruler;  // owned
  char* scenario;
  int pgword;
  int seq;
  int nlinks, linkslots;
  int nhsegs, hsegslots;
  int nvsegs, vsegslots;
  int notesused, noteslots;
  int nnets, netslots;
  int ndabs, dabslots;
  int xcells, ycells;
  int skoffx, skoffy, skwdt, skhgt, aawdt, aahgt;
  int pgstate;
  int lab_fnt;
  int box_fnt, note_fnt, bds_fnt, bdu_fnt, dgrt_fnt, dgrn_fnt;
  int zoom;
  int dispoff[2];
  int lane_udf;
  BYTE pgflags;
  BYTE hdrfoot[6];
  BYTE pgshow;
  BYTE idefkit;
  BYTE ideftitle;
  BYTE lanes_by_udf;  // 1 lanes from UDP lane_udf, 2 from role type lane_udf
};

// The page lays out swim lanes: from the values of a list UDP (1) or from
// the roles of a role type (2).
inline bool PageHasLanes(const sPage& page) {
  return page.lanes_by_udf == 1 || page.lanes_by_udf == 2;
}
// The net is a swim lane of the page, its label the lane's caption.
inline bool IsSwimLaneLabel(const sPage& page, const sNet& net) {
  return PageHasLanes(page) && (net.labflags & kNetLabelSwimLane) != 0;
}
// The net's arrow label was placed by hand on a page without lanes.
inline bool IsLabelPlacedByHand(const sPage& page, const sNet& net) {
  return !PageHasLanes(page) && (net.labflags & kNetLabelByHand) != 0;
}

// The reach of a page's coordinates: far beyond any page (a page has at most
// 2^18 cells of 5 units a side), and far enough inside the int range that
// the sums and scalings of routing and painting cannot overflow.
inline constexpr int kPageCoordinateLimit = 1 << 24;

// The window workspace of a diagram window: the fields the library uses, in
// order, with the fields only the main program's window uses before `dgrid`.
struct _sCww {
  sPage* page;
  sModel* model;
  sDiagr* dgrs;
  int zoom;
  int dispoff[2];
  int sclnum, sclden;
  int fsclnum, fsclden;
  // Written by the main program's painting: the 5-unit grid cells being
  // painted (rows and columns), and the model rectangle the window shows.
  int firstrow, lastrow, firstcol, lastcol;
  int visleft, visright, vistop, visbottom;
  int dgrid;
};

// An entry of the arrow engine's link stack. `kind` says which end of the
// link moved (1 its source end, 2 its sink end, 0 not recorded).
struct sLkstk {
  int lnk;
  int att1, att2;
  int x1, y1, x2, y2;
  int kind = 0;
};

// In-use markers of the page's tables (see FirstFreeSlot in model.h). Segment
// tables are kept sorted and have no free slots to reuse.
inline bool SlotInUse(const sDab& r) { return r.inuse != 0; }
inline bool SlotInUse(const sNlink& r) { return r.inuse != 0; }
inline bool SlotInUse(const sNet& r) { return r.inuse != 0; }
inline bool SlotInUse(const sTxt& r) { return r.inuse != 0 || r.text != nullptr; }
