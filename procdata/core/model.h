#pragma once
// The process model held as plain records: the model (sModel) and its object
// tables. Every other module reads and changes these fields directly.
//
// Tables are heap arrays of fixed-size slots (farzmalloc) with two counters:
// the slots allocated (suffix "slots") and the slots in use (prefix "n"). A
// slot is free when its in-use marker is 0 (association, CRUD and IRUN slots:
// first word -1). Objects are addressed by slot index; -1 means none.
//
// Layout on a 64-bit machine, decided once for every record of the model:
// - In memory, fields have real C++ types: a field that holds a pointer is a
//   typed pointer of the machine's width, handles are platform handles,
//   indexes and counts are 32-bit integers, bytes are bytes.
// - The model file keeps its 4-byte words and is read and written field by
//   field, never as a block of memory. The words whose stored value means
//   nothing after reading (window, font and palette handles, `next`,
//   `qndata`, the role dictionary's word) are read and dropped, never stored
//   into the record, and written as 0; their members hold only live values.
// - Where one 32-bit word holds either a number or a pointer, the record has
//   two members, one for each meaning, and never a cast: the lane net's
//   `icom` / `lane_udi` (diagram.h), the UDP value's list selection (uUdf).
// - A pointer word that only tells whether something follows it in the file
//   is read into a local flag, never into the pointer, and written as 1 for
//   present. A pointer word with sentinel values of its own (a text note's
//   text 1 or 2) keeps them as named constants (diagram.h), and a real text
//   is written as a word that is none of them.
// - A palette's entries, stored inline after its header in the file, are an
//   owned heap array here.
#include <cstdint>

#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procdata/core/intl.h"
#include "procdata/core/ucid.h"

struct sDiagr;
class CRDRoleDictionary;

// A UDP value. Types 1, 2 and 4 a text (owned); 3 an integer; 5 a character;
// 6 a date; 7 a real; list types 8-13 a selection of list values: `one` the
// selected value's index when one value is selected, `count` the number
// selected, and, when more than one is selected, `many` an owned array of
// `count` value indexes. The first eight bytes hold the value of types 3, 5,
// 6 and 7 as the file stores them (a ruler's values and increments).
union uUdf {
  char* text;
  LONG ival;
  BYTE cval;
  uDate date;
  double dval;
  struct {
    WORD* many;
    short one;
    short count;
  } sel;
  BYTE raw[8];
};

// UDP data types of a definition's `type` byte (0: free slot).
struct XVUdpDataType {
  enum UDPDataTypes {
    kNone = 0,
    kText = 1,
    kParagraph = 2,
    kInteger = 3,
    kCommand = 4,
    kCharacter = 5,
    kDate = 6,
    kReal = 7,
    kTextList = 8,
    kIntegerList = 9,
    kCommandList = 10,
    kDateList = 11,
    kRealList = 12,
    kCharacterList = 13,
  };
};

// Five texts of an activity or ICOM, each owned.
struct sNotes {
  char* note;
  char* objects;
  char* facts;
  char* descr;
  char* constraints;
};

// The cost of an activity for one cost centre.
struct sAcost {
  double cost;
  PtUCObjectId* qnid;
  int ccent;
  BYTE ovflags;  // b0-1 override-leaves flags
};

// A UDP instance: the value of one definition on an activity, ICOM or lane.
struct sIudf {
  uUdf val;
  PtUCObjectId* qnid;
  PtUCObjectId* qnid2;
  int udf;  // index in udfs; -1 none
};

// An activity (also a data store, external, junction or referent).
struct sActiv {
  double aval0;  // duration
  double aval1;  // frequency
  sAcost* costs;
  sIudf* udis;
  char* name;  // kinds 2 and 3: the referred ICOM's or entity's name, not owned
  char* defn;
  char* author;  // null: the model's author
  sNotes* notes;
  char* source;
  char* status;  // null: the model's status
  int orig;
  int num;
  int ncosts;
  int nudis;
  int xref;
  DWORD* extra;  // role/resource association indexes
  int nextra;
  BYTE clr[3];
  BYTE inuse;  // 0 free; b6 override costs; b7 walk mark
  BYTE kind;
  BYTE boxtype;
  BYTE aflags[2];  // working flags, not stored
};

inline constexpr BYTE kActInuseOverrideCosts = 0x40;
inline constexpr BYTE kActInuseMark = 0x80;

// An ICOM: a named arrow of the model.
struct sIcom {
  sIudf* udis;
  char* name;
  char* defn;
  char* author;
  sNotes* notes;
  char* status;
  int nudis;
  BYTE clr[2];
  BYTE inuse;  // 0 free; b5 merge change
};

// The values of a list-type UDP: `ids` one id pointer per value; `vals` the
// values of the type's width (text pointers for types 8 and 10, LONG for 9,
// uDate for 11, double for 12, BYTE for 13).
struct sUdfList {
  PtUCObjectId** ids;
  void* vals;
  int nstr;
  int n;
};

// A UDP definition.
struct sUdf {
  PtUCObjectId* qnid;
  RWBitVec* catbits;  // udpcatslots bits
  char* name;
  sUdfList* list;
  char* descr;
  BYTE type;  // XVUdpDataType; 0 free slot
  BYTE fmt;   // b7 multiple selection; b0-6 date style or precision
};

struct sCcent {
  PtUCObjectId* qnid;
  char* name;
  char* defn;
  BYTE inuse;
};

// A font of the model's font table; `font` is made from `logfont` and not stored.
struct sTparms {
  PtUCObjectId* qnid;
  HFONT font;
  LOGFONT logfont;
  int ptsize;  // point size times ten
  BYTE inuse;
};

struct sPalEntry {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// The palette block: `hpal` is made from the logical palette and not stored.
struct sColr {
  PtUCObjectId* qnid;
  PtUCObjectId** ids;  // npal id pointers
  HPALETTE hpal;
  WORD palVersion;         // 0x300
  WORD palNumEntries;      // npal
  sPalEntry* palPalEntry;  // owned, palNumEntries entries
};

inline constexpr WORD kPaletteVersion = 0x300;

// Associations, CRUD and IRUN entries: `icom` -1 marks a free slot.
struct sAssoc {
  int icom;
  int ent;
  int att;
  BYTE aflags;  // b1 merge change
};

struct sCrud {
  int icom;
  int act;
  int key3;      // entity index
  BYTE cflags;   // b0 create, b1 read, b2 update, b3 delete
  BYTE arrtype;  // b0-6 arrow type, b7 merge change
};

struct sIrun {
  int icom;
  int act;
  int key3;     // attribute index
  BYTE cflags;  // b0 insert, b1 read, b2 update, b3 null
  BYTE arrtype;
};

inline constexpr int kFreeDataUsageSlot = -1;

struct sEnt {
  PtUCObjectId* tvid;
  PtUCObjectId* qnid;
  char* name;
  char* defn;
  int tvsrc;    // index into extrecs; -1 none
  BYTE eflags;  // b4 in use
  BYTE xvonly;
  BYTE generated;
  BYTE marks;  // eight scratch mark slots of the arrow data editors; not stored
};

struct sEA {
  PtUCObjectId* tvid;
  char* parentname;
  char* name;
  char* defn;
  char* datatype;
  int ent;
  BYTE eflags;  // b4 in use
  BYTE xvonly;
  BYTE generated;
  BYTE marks;  // as sEnt::marks
};

inline constexpr BYTE kEntityInUse = 0x10;

// A linked data model; apiid and word3 are not stored. `apiid` is the
// identifier the object interface gives the record (owned), `dispname` the
// display name built after loading (owned, not stored).
struct sTVSource {
  PtUCObjectId* apiid;
  PtUCObjectId* qnid;
  char* name;
  DWORD word3;
  char* dispname;
};

struct sBrlog {
  PtUCObjectId* qnid;
  int word1;
  int word2;
};

// One model.
struct sModel {
  double rval;
  void* qndata;  // the main program's repository data object; not stored
  CRDRoleDictionary* role_dict;
  void* qnid;  // repository object while bound; not owned
  // The model file's word for qnid, held as read: non-zero when the model
  // was bound to the repository when it was saved. Never a pointer.
  DWORD qnid_word;
  PtUCObjectId* qnid2;
  PtUCObjectId* qnid3;
  PtUCObjectId** udpcat_ids;
  PtUCObjectId** act_ids;
  PtUCObjectId** icom_ids;
  PtUCObjectId** att_ids;
  PtUCObjectId** assoc_ids;
  PtUCObjectId** crud_ids;
  PtUCObjectId** irun_ids;
  RWBitVec* catsets[4];
  uDate created;
  uDate revised;
  uDate userrevised;
  sActiv* acts;
  sIcom* icoms;
  sDiagr* dgrs;
  sTparms* fonts;
  sCcent* costctrs;
  sAssoc* assocs;
  sCrud* cruds;
  sIrun* iruns;
  sEnt* ents;
  sEA* atts;
  sTVSource* extrecs;
  sBrlog* brlog;
  sUdf* udfs;
  sColr* pal;
  sModel* next;
  char** strtab;
  char* name;
  char* defnote;
  char* filename;
  char* xvxpath;
  char* project;
  char* descr;
  char* scope;
  char* source;
  char* viewpoint;
  char* purpose;
  char* author;
  char* note;
  char* status;
  char* initials;
  char* actprefix;
  char* timeunits;
  char* currency;  // placement byte, symbol bytes 1-11, name from byte 12
  char** udpcat_names;
  int nextuow;
  int nextdstore;
  int nextext;
  int nextnum;
  int nassocs, assocslots;
  int ncruds, crudslots;
  int nirun, irunslots;
  int nstrtab;
  int llcorner;
  DWORD mflags;
  int nacts, actslots;
  int nicoms, icomslots;
  int ndgrs, dgrslots;
  int nfonts, fontslots;
  int ncostctrs, costctrslots;
  int nents, entslots;
  int natts, attslots;
  int extrecs_on;
  int nextrecs;
  int nbrlog;
  int nudfs, udfslots;
  int actnumconv;
  int dianumconv;
  int ctxno;
  int cda_fnt, cdi_fnt, dda_fnt, ddi_fnt, bdu_fnt, bds_fnt, nt_fnt, tb_fnt, rpt_fnt, dgrt_fnt,
      dgrn_fnt, bds90_fnt, sw_fnt;
  int xcells, ycells;
  int skoffx, skoffy;
  int skwdt, skhgt;
  int aawdt, aahgt;
  int npal;
  DWORD ver;  // low 16 bits creating revision, high 16 bits build
  int udpcatslots;
  int dgrcnt_a[12];
  int dgrcnt_b[12];
  BYTE pgflags;
  BYTE hdrfoot[6];
  BYTE pgshow;
  BYTE pgflags4;
  BYTE timeframe;
  BYTE magic;
  BYTE txtclr;
  BYTE actclr[3];
  BYTE icomclr[2];
  BYTE clrx[3];
  BYTE diaprefixflg;
  BYTE actprefixflg;
  BYTE icomflg;
  BYTE showarrnames;
  BYTE showactnums;
  BYTE showactcosts;
  BYTE showtunnel;
  BYTE icombreak;
  BYTE idefkit;
  BYTE ideftitle;
  BYTE costdps;
  BYTE freqdps;
  BYTE durdps;
  BYTE lngdate;
  BYTE meth;
  BYTE oprref;
  BYTE dispcolors;
  BYTE boxshadows;
  BYTE ping;
  BYTE squiggles;
  BYTE movable;
  BYTE growable;
  BYTE acttextinbox;
  BYTE autoadj;
  BYTE hiblock;
  BYTE sortarrows;
  BYTE enforcerules;
  BYTE tvsrctype;
};

// Model flags (mflags).
inline constexpr DWORD kModelChanged = 0x001;
inline constexpr DWORD kModelRenumberActs = 0x002;
inline constexpr DWORD kModelNoArrowMerge = 0x004;
inline constexpr DWORD kModelNoDataStoreMerge = 0x008;
inline constexpr DWORD kModelNoExternalMerge = 0x010;
inline constexpr DWORD kModelDataModelLink = 0x020;
inline constexpr DWORD kModelMergeControl = 0x040;
inline constexpr DWORD kModelMergeMaster = 0x080;
inline constexpr DWORD kModelMergeSub = 0x100;

// Methodologies of models and diagrams.
inline constexpr BYTE kMethIdef0 = 0;
inline constexpr BYTE kMethDfd = 1;
inline constexpr BYTE kMethIdef3 = 2;
inline constexpr BYTE kMethSwimLane = 3;
inline constexpr BYTE kMethOrgChart = 4;

inline constexpr int kCurrencySymbolOffset = 1;
inline constexpr int kCurrencyNameOffset = 12;

// In-use markers of the model's tables: a slot whose marker says free may be
// given to a new object (FirstFreeSlot); the others keep their index.
inline bool SlotInUse(const sActiv& r) { return r.inuse != 0; }
inline bool SlotInUse(const sIcom& r) { return r.inuse != 0; }
inline bool SlotInUse(const sUdf& r) { return r.type != XVUdpDataType::kNone; }
inline bool SlotInUse(const sCcent& r) { return r.inuse != 0; }
inline bool SlotInUse(const sTparms& r) { return r.inuse != 0; }
inline bool SlotInUse(const sAssoc& r) { return r.icom != kFreeDataUsageSlot; }
inline bool SlotInUse(const sCrud& r) { return r.icom != kFreeDataUsageSlot; }
inline bool SlotInUse(const sIrun& r) { return r.icom != kFreeDataUsageSlot; }
inline bool SlotInUse(const sEnt& r) { return (r.eflags & kEntityInUse) != 0; }
inline bool SlotInUse(const sEA& r) { return (r.eflags & kEntityInUse) != 0; }

// The first free slot of a table of `slots` slots, -1 when all are used.
template <typename Record>
int FirstFreeSlot(const Record* table, int slots) {
  if (!table) return -1;
  for (int i = 0; i < slots; ++i) {
    if (!SlotInUse(table[i])) return i;
  }
  return -1;
}

// Slots of a table whose marker says in use; the table's in-use counter must
// equal it (counters are recounted from the markers after reading).
template <typename Record>
int CountSlotsInUse(const Record* table, int slots) {
  int n = 0;
  for (int i = 0; table && i < slots; ++i) n += SlotInUse(table[i]) ? 1 : 0;
  return n;
}
