/*
 * Creates models and diagrams with defaults read from the settings, and keeps their changed marks
 * and dates. A new model's settings fields are filled first, then its tables, then its flags and
 * name, and new_base_model finally links it into the model list and makes it current. A new
 * diagram is built as a loose record by MakeDiagram, copied into a table slot by StoreDiagram and
 * finished by AfterStore once its slot is known. The input for a diagram comes partly through
 * globals (parent ids, pending name and number), which callers must set beforehand. Workspaces
 * hold a pointer to the diagram table, so growing the table must update them.
 */
#include "procdata/core/model_create.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/wintime.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {

// The result is null for a null text and also when the allocation fails. The length includes the
// zero byte, so "abc" takes 4 bytes.
char* DupText(const char* text) {
  if (!text) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

namespace {

// Ties a settings key and its default to a model field through a member pointer. ReadDefaults and
// save_model_defaults walk the same table, so a key is spelled once and a new row is both read and
// saved.
struct ByteSetting {
  const char* key;
  int def;
  BYTE sModel::*field;
};

// Values are cut to one byte when read, so a stored 256 would arrive as 0.
const ByteSetting kByteSettings[] = {
    {"diaprefixflg", 1, &sModel::diaprefixflg},
    {"actprefixflg", 0, &sModel::actprefixflg},
    {"icomflg", 0, &sModel::icomflg},
    {"lngdate", 0, &sModel::lngdate},
    {"costdps", 2, &sModel::costdps},
    {"freqdps", 2, &sModel::freqdps},
    {"durdps", 2, &sModel::durdps},
    {"ShowArrowNames", 1, &sModel::showarrnames},
    {"showactivitynumbs", 7, &sModel::showactnums},
    {"showactivitycosts", 1, &sModel::showactcosts},
    {"ShowTunnel", 1, &sModel::showtunnel},
    {"ICOMBreak", 0, &sModel::icombreak},
    {"dispcolors", 1, &sModel::dispcolors},
    {"boxshadows", 1, &sModel::boxshadows},
    {"ping", 1, &sModel::ping},
    {"squiggles", 1, &sModel::squiggles},
    {"movable", 1, &sModel::movable},
    {"growable", 1, &sModel::growable},
    {"acttextinbox", 0, &sModel::acttextinbox},
    {"autoadj", 0, &sModel::autoadj},
    {"hiblock", 1, &sModel::hiblock},
    {"SortArrows", 0, &sModel::sortarrows},
    {"EnforceRules", 1, &sModel::enforcerules},
    {"oprref", 0, &sModel::oprref},
};

// The same pairing for fields of full int width, which are stored without narrowing.
struct IntSetting {
  const char* key;
  int def;
  int sModel::*field;
};

const IntSetting kIntSettings[] = {
    {"dianumconv", 0, &sModel::dianumconv},
    {"actnumconv", 0, &sModel::actnumconv},
    {"llcorner", 0, &sModel::llcorner},
    {"NextUOWNumber", 1, &sModel::nextuow},
    {"NextDataStoreNumber", 1, &sModel::nextdstore},
    {"NextExternalNumber", 1, &sModel::nextext},
};

// The position of a row is its colour index in the model's palette, so reordering rows would
// change the colour that a stored index shows.
const BYTE kPalette[16][3] = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {0, 255, 255},
                              {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {0, 0, 0},
                              {255, 160, 160}, {37, 192, 37},   {160, 160, 255}, {33, 171, 171},
                              {255, 160, 255}, {240, 240, 180}, {128, 128, 128}, {192, 192, 192}};

template <typename T>
T* Table(int slots) {
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(slots), sizeof(T)));
}

// The colours are written twice: into the model's own entry table, which stays with the model, and
// into a local LOGPALETTE that only serves to make the GDI palette handle.
void BuildPalette(sModel* m) {
  m->npal = 16;
  m->pal = Table<sColr>(1);
  sColr* p = m->pal;
  p->palVersion = kPaletteVersion;
  p->palNumEntries = 16;
  p->palPalEntry = Table<sPalEntry>(16);
  p->ids = Table<PtUCObjectId*>(16);
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  lp.palNumEntries = 16;
  for (int i = 0; i < 16; ++i) {
    p->palPalEntry[i] = {kPalette[i][0], kPalette[i][1], kPalette[i][2], 0};
    lp.palPalEntry[i] = {kPalette[i][0], kPalette[i][1], kPalette[i][2], 0};
  }
  p->hpal = CreatePalette(&lp);
}

// Each field receives what ini_to_font returns for its key and default text. The fields come from
// ModelFontFields, so this loop follows that list without a change here.
void BuildFonts(sModel* m) {
  m->fontslots = 4;
  m->fonts = Table<sTparms>(4);
  int count = 0;
  const ModelFontField* fields = ModelFontFields(&count);
  for (int i = 0; i < count; ++i)
    m->*(fields[i].field) = ini_to_font(m, fields[i].key, *fields[i].default_text);
}

// Steps shared by new_base_model and new_bare_model before the category sets.
void SetColoursAndDates(sModel* m) {
  m->txtclr = 255;
  // memset fills byte by byte: a one-byte element reads 255, a wider signed one reads -1.
  std::memset(m->actclr, 255, sizeof m->actclr);
  std::memset(m->icomclr, 255, sizeof m->icomclr);
  std::memset(m->clrx, 255, sizeof m->clrx);
  set_sdate(&m->revised);
  set_sdate(&m->created);
  m->userrevised = uDate{};
}

void ReadDefaults(sModel* m) {
  for (const auto& s : kByteSettings)
    m->*(s.field) = static_cast<BYTE>(GetDefaultSectProfileInt(s.key, s.def));
  for (const auto& s : kIntSettings) m->*(s.field) = GetDefaultSectProfileInt(s.key, s.def);
  m->nextnum = 1;
  m->actprefix = DupText(GetDefaultSectProfileString("ActivityPrefix", "A").c_str());
  m->timeunits = DupText(GetDefaultSectProfileString("timeunits", LoadMsgStr(kStrDays)).c_str());
  // Currency: placement byte, symbol (10 characters and its end), name.
  const std::string name = GetDefaultSectProfileString("currency", LoadMsgStr(kStrUS));
  const std::string symbol = DefaultCurrencySymbol();
  const int place = DefaultCurrencyPlace();
  // One block holds all three parts at fixed offsets; only the name varies in length, so it comes
  // last and decides the size.
  m->currency =
      static_cast<char*>(farzmalloc(static_cast<DWORD>(kCurrencyNameOffset + name.size() + 1)));
  m->currency[0] = static_cast<char>(place);
  std::memcpy(m->currency + kCurrencySymbolOffset, symbol.data(),
              symbol.size() < 10 ? symbol.size() : 10);
  std::memcpy(m->currency + kCurrencyNameOffset, name.c_str(), name.size() + 1);
  // Starting from zeros covers a setting with too few numbers: "2 0 1" gives 2 0 1 0 0 0.
  int codes[6] = {};
  std::sscanf(GetDefaultSectProfileString("HdrFootFields", "2 0 1 3 0 8").c_str(),
              "%d %d %d %d %d %d", &codes[0], &codes[1], &codes[2], &codes[3], &codes[4],
              &codes[5]);
  for (int i = 0; i < 6; ++i) m->hdrfoot[i] = static_cast<BYTE>(codes[i]);
  const std::string author = GetDefaultSectProfileString("AuthorName", "");
  // An empty setting leaves the pointer unset rather than pointing to an empty text;
  // save_model_defaults writes a null back as an empty text.
  if (!author.empty()) m->author = DupText(author.c_str());
  const std::string initials = GetDefaultSectProfileString("AuthorInitials", "");
  if (!initials.empty()) m->initials = DupText(initials.c_str());
  // Cells of 5 units, rounded up, plus one more: a width of 100 gives 109 / 5 = 21 cells, and 101
  // gives 22.
  m->xcells = (g_aawdt + 9) / 5;
  m->ycells = (g_aahgt + 9) / 5;
  m->skoffx = g_skoffx;
  m->skoffy = g_skoffy;
  m->skwdt = g_skwdt;
  m->skhgt = g_skhgt;
  m->aawdt = g_aawdt;
  m->aahgt = g_aahgt;
  m->idefkit = g_idefkit;
  m->ideftitle = g_ideftitle;
  m->rval = 2.0;
  // Clears the two lowest bits, sets the next two and keeps the rest: 0x13 becomes 0x1C.
  m->pgflags = (m->pgflags & ~0x03) | 0x0C;
  m->pgflags4 = (m->pgflags4 & ~0x03) | 0x0C;
  m->pgshow = 1;
}

void SetFlagsAndName(sModel* m, int number, BYTE meth) {
  if (GetDefaultSectProfileInt("renumacts", 0)) m->mflags |= kModelRenumberActs;
  // The bits under 0x1C are replaced by those of g_nomrgarrs, while 0x40 is only ever added. With
  // g_nomrgarrs 0x54 the model gets 0x14 and then 0x40.
  m->mflags = (m->mflags & ~0x1Cu) | (static_cast<DWORD>(g_nomrgarrs) & 0x1Cu);
  m->mflags |= static_cast<DWORD>(g_nomrgarrs) & 0x40u;
  m->meth = meth;
  m->name = DupText(LoadMsgStr1d(kStrModel, number));
  // The high word is fixed and the low word is the data revision: revision 77 gives 0x045B004D.
  // The cast to WORD keeps a negative revision from spilling into the high word.
  m->ver = (1115u << 16) | static_cast<WORD>(g_datarev);
}

// The workspaces of the model's diagrams follow a moved diagram table. A
// failed growth leaves the table full (the store then finds no slot).
void GrowDiagrams(sModel* m) {
  // Grows only when every slot is counted as used, by four at a time: 6 used of 6 becomes 10
  // slots.
  if (m->ndgrs < m->dgrslots) return;
  const int slots = m->ndgrs + 4;
  if (!GrowTable(m->dgrs, m->dgrslots, slots)) return;
  m->dgrslots = slots;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].ww) m->dgrs[i].ww->dgrs = m->dgrs;
}

// Copies the record as it is, so on success the slot takes over the page, title and number. On -1
// nothing is taken and the caller still has to release them.
int StoreDiagram(sModel* m, const sDiagr* d) {
  const int i = FirstFreeSlot(m->dgrs, m->dgrslots);
  if (i < 0) return -1;
  m->dgrs[i] = *d;
  m->dgrs[i].inuse = kDiagInUse;
  m->dgrs[i].model = m;
  if (m->dgrs[i].page) m->dgrs[i].page->pgstate = 6;
  // A context diagram is its own parent. This can only be set here, because the slot number is not
  // known before.
  if (m->dgrs[i].kind == kDiagContext) m->dgrs[i].parent = i;
  ++m->ndgrs;
  return i;
}

// The record and page of a new diagram, before it is stored.
sDiagr MakeDiagram(sModel* m, int kind, int feo, BYTE meth, bool api) {
  // Builds the record without touching the diagram table. It takes over the pending name in
  // gs_newdiagname, so a caller that cannot store the result must pass it to Discard.
  sDiagr d{};
  set_sdate(&d.revised);
  set_sdate(&d.created);
  d.kind = kind;
  d.sub = feo;
  d.meth = meth;
  // The code counts on this memory starting zero-filled: only some of the page's tables are made
  // for each kind, and the pointers of the others are not set.
  sPage* p = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
  d.page = p;
  p->notes = Table<sTxt>(10);
  p->noteslots = 10;
  p->lane_udf = -1;
  p->rval = m->rval;
  p->pgflags = (meth == kMethOrgChart && kind == kDiagNodeTree) ? m->pgflags4 : m->pgflags;
  p->pgshow = m->pgshow;
  std::memcpy(p->hdrfoot, m->hdrfoot, sizeof p->hdrfoot);
  // Takes the lowest sequence number from 1 up that no diagram of the same activity and kind
  // holds: with 1, 2 and 4 taken, the new page gets 3.
  if (meth == kMethIdef3) {
    for (int seq = 1;; ++seq) {
      bool taken = false;
      for (int i = 0; i < m->dgrslots && !taken; ++i) {
        const sDiagr& o = m->dgrs[i];
        taken = DiagSlotInUse(o) && o.actid == g_parentid && o.kind == kind && o.page &&
                o.page->seq == seq;
      }
      if (!taken) {
        p->seq = seq;
        break;
      }
    }
  }
  // Shared by node trees and by diagrams that do not inherit their sheet from a parent page.
  auto geometry_from_model = [&] {
    p->xcells = m->xcells;
    p->ycells = m->ycells;
    p->skoffx = m->skoffx;
    p->skoffy = m->skoffy;
    p->skwdt = m->skwdt;
    p->skhgt = m->skhgt;
    p->aawdt = m->aawdt;
    p->aahgt = m->aahgt;
    p->idefkit = m->idefkit;
    p->ideftitle = m->ideftitle;
  };
  if (kind == kDiagNodeTree) {
    p->ntree = Table<sNtree>(1);
    int* sheet = p->ntree->sheet;
    sheet[0] = m->skoffx;
    sheet[1] = m->skoffy;
    sheet[2] = m->skwdt;
    sheet[3] = m->skhgt;
    sheet[4] = m->aawdt;
    sheet[5] = m->aahgt;
    if (meth == kMethOrgChart) p->ntree->dispflags = 6;
    geometry_from_model();
  } else {
    p->links = Table<sNlink>(10);
    p->linkslots = 10;
    p->hsegs = Table<sHseg>(10);
    p->hsegslots = 10;
    p->vsegs = Table<sVseg>(10);
    p->vsegslots = 10;
    p->nets = Table<sNet>(8);
    p->netslots = 8;
    p->dabs = Table<sDab>(1);
    p->dabslots = 1;
    // Zero is a valid activity slot, so the single entry needs -1 to refer to none.
    p->dabs[0].actid = -1;
    // Only a DFD decomposition made outside the API, with g_newdiagboxes at 1, takes its sheet
    // from the parent diagram. The index is checked against the table and the slot must be in use;
    // otherwise the model's sheet applies.
    const sPage* parent = (!api && g_newdiagboxes == 1 && kind == kDiagDecomposition &&
                           meth == kMethDfd && g_parentdiagid >= 0 &&
                           g_parentdiagid < m->dgrslots && DiagSlotInUse(m->dgrs[g_parentdiagid]))
                              ? m->dgrs[g_parentdiagid].page
                              : nullptr;
    if (parent) {
      p->xcells = parent->xcells;
      p->ycells = parent->ycells;
      p->skoffx = parent->skoffx;
      p->skoffy = parent->skoffy;
      p->skwdt = parent->skwdt;
      p->skhgt = parent->skhgt;
      p->aawdt = parent->aawdt;
      p->aahgt = parent->aahgt;
      p->idefkit = parent->idefkit;
      p->ideftitle = parent->ideftitle;
    } else {
      geometry_from_model();
    }
    // A negative cell count is treated as zero for the arrays, so neither the allocation nor the
    // fill loops see a negative size.
    const int ycells = p->ycells > 0 ? p->ycells : 0;
    const int xcells = p->xcells > 0 ? p->xcells : 0;
    p->hrow = Table<int>(ycells);
    p->vcol = Table<int>(xcells);
    for (int i = 0; i < ycells; ++i) p->hrow[i] = -1;
    for (int i = 0; i < xcells; ++i) p->vcol[i] = -1;
  }
  if (kind == kDiagContext) {
    p->lab_fnt = m->cdi_fnt;
    p->box_fnt = m->cda_fnt;
  } else if (kind == kDiagDecomposition) {
    p->lab_fnt = m->ddi_fnt;
    p->box_fnt = m->dda_fnt;
  } else {
    p->lab_fnt = m->ddi_fnt;
    p->box_fnt = m->nt_fnt;
  }
  p->bds_fnt = m->bds_fnt;
  p->bdu_fnt = m->bdu_fnt;
  p->note_fnt = m->tb_fnt;
  p->dgrt_fnt = m->dgrt_fnt;
  p->dgrn_fnt = m->dgrn_fnt;
  // Making a plain context diagram does not mark the model as changed; any other diagram does.
  if (kind != kDiagContext || feo) dirty_mod(m);
  d.parent = meth == kMethSwimLane ? -1 : g_parentdiagid;
  d.actid = g_parentid;
  // Counts as named when the model has no activities at all, or when the parent activity has a
  // name. A parent id outside the table counts as unnamed.
  bool activity_named = m->nacts == 0;
  if (!activity_named && g_parentid >= 0 && g_parentid < m->actslots)
    activity_named = m->acts[g_parentid].name != nullptr;
  // Such a diagram goes by its activity's name, so the pending name is dropped. In the other cases
  // the text moves into the title, and clearing the global keeps it from having two owners.
  if ((kind == kDiagContext || kind == kDiagDecomposition) && feo == 0 && meth < kMethIdef3 &&
      activity_named) {
    gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  } else {
    d.title = gs_newdiagname;
    gs_newdiagname = nullptr;
  }
  d.dgrno = DupText(gs_newdiagno);
  // The zoom that fits the sheet on the screen; a sheet without size counts 1.
  const float fx = p->skwdt > 0 ? 10.0f * g_scrnsx / p->skwdt : 0.0f;
  const float fy = p->skhgt > 0 ? 10.0f * g_scrnsy / p->skhgt : 0.0f;
  // With both sizes known the smaller ratio wins, so the whole sheet fits; with one missing, its
  // ratio is 0 and the larger is used. For a screen of 800 by 600 and a sheet of 1000 by 500 the
  // ratios are 8 and 12, so the zoom is 80.
  const float f = (p->skwdt > 0 && p->skhgt > 0) ? std::min(fx, fy) : std::max(fx, fy);
  const int zoom = static_cast<int>(f * 10.0f);
  p->zoom = zoom < 1 ? 1 : zoom;
  return d;
}

// Holds the steps that need the diagram in its slot. A swim lane diagram loses the parent and
// activity taken from the globals, and even the self-reference StoreDiagram gives a context
// diagram.
void AfterStore(sModel* m, int i, BYTE meth) {
  if (i < 0) return;
  sDiagr& d = m->dgrs[i];
  if (meth == kMethIdef3) {
    pm::procdata::GiveUniqueIdef3Number(m, i);
  } else if (meth == kMethSwimLane) {
    d.parent = -1;
    d.actid = -1;
  }
}

// A diagram that found no slot gives its page and texts back.
void Discard(sDiagr& d) {
  // Releases what MakeDiagram allocated, including the title taken from gs_newdiagname. The
  // workspace is not covered: new_api_diag frees that itself.
  if (!d.page) return;
  farzfree(d.page->notes);
  farzfree(d.page->links);
  farzfree(d.page->hsegs);
  farzfree(d.page->vsegs);
  farzfree(d.page->nets);
  farzfree(d.page->dabs);
  farzfree(d.page->hrow);
  farzfree(d.page->vcol);
  farzfree(d.page->ntree);
  farzfree(d.page);
  farzfree(d.title);
  farzfree(d.dgrno);
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

std::string DefaultCurrencySymbol() {
  // Without a setting, the symbol of the regional settings is used. The cut to 10 bytes matches
  // the room ReadDefaults copies into.
  std::string symbol =
      GetDefaultSectProfileString("currsymb", g_intl.scurrency ? g_intl.scurrency : "");
  if (symbol.size() > 10) symbol.resize(10);
  return symbol;
}

// The stored placement is one above the regional value, so a regional 0 gives 1.
int DefaultCurrencyPlace() { return GetDefaultSectProfileInt("currplace", g_intl.icurrency + 1); }

// The new model becomes the head of the model list and the current model, but only as the last
// step, when its tables are in place.
void new_base_model(int number, BYTE meth, int loading) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  g_cww = nullptr;
  sModel* m = static_cast<sModel*>(farzmalloc(sizeof(sModel)));
  SetColoursAndDates(m);
  for (RWBitVec*& set : m->catsets) set = new RWBitVec(32);
  m->udpcatslots = 32;
  m->udpcat_ids = Table<PtUCObjectId*>(32);
  m->udpcat_names = Table<char*>(32);
  m->magic = 0xAA;
  ReadDefaults(m);
  sModel* previous = gp_cm;
  // The new model is current only while its role dictionary is made; the previous one is put back
  // until the end of the function.
  gp_cm = m;
  m->role_dict = links::NewRoleDictionary(m);
  gp_cm = previous;
  if (m->role_dict && !loading) links::FixNullBmpList(m);
  m->actslots = 10;
  m->acts = Table<sActiv>(10);
  m->act_ids = Table<PtUCObjectId*>(10);
  m->icomslots = 10;
  m->icoms = Table<sIcom>(10);
  m->icom_ids = Table<PtUCObjectId*>(10);
  m->entslots = 1;
  m->ents = Table<sEnt>(1);
  m->attslots = 1;
  m->atts = Table<sEA>(1);
  m->att_ids = Table<PtUCObjectId*>(1);
  m->assocslots = m->crudslots = m->irunslots = 1;
  m->assocs = Table<sAssoc>(1);
  m->cruds = Table<sCrud>(1);
  m->iruns = Table<sIrun>(1);
  m->assoc_ids = Table<PtUCObjectId*>(1);
  m->crud_ids = Table<PtUCObjectId*>(1);
  m->irun_ids = Table<PtUCObjectId*>(1);
  // Zero in icom is not the mark of a free slot here, so the single slot of each table is marked
  // free explicitly.
  m->assocs[0].icom = m->cruds[0].icom = m->iruns[0].icom = kFreeDataUsageSlot;
  m->udfslots = 1;
  m->udfs = Table<sUdf>(1);
  m->dgrslots = 6;
  m->dgrs = Table<sDiagr>(6);
  m->costctrslots = 10;
  m->costctrs = Table<sCcent>(10);
  // The model file carries its own palette and font table, so a model being loaded is left without
  // the defaults.
  if (!loading) {
    BuildPalette(m);
    BuildFonts(m);
  }
  SetFlagsAndName(m, number, meth);
  m->next = gp_modelhead;
  gp_modelhead = m;
  gp_cm = m;
}

// Gives a model with settings, palette and fonts only: no activity, arrow or diagram tables, no
// category sets and no role dictionary. It is neither linked into the model list nor made current,
// so the caller holds the only pointer to it.
sModel* new_bare_model(int number) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  g_cww = nullptr;
  sModel* m = static_cast<sModel*>(farzmalloc(sizeof(sModel)));
  SetColoursAndDates(m);
  ReadDefaults(m);
  BuildPalette(m);
  BuildFonts(m);
  SetFlagsAndName(m, number, 0);
  return m;
}

// Returns the slot, or -1 with the diagram still belonging to the caller.
int add_base_diagr(sModel* model, const sDiagr* diagram) {
  GrowDiagrams(model);
  const int i = StoreDiagram(model, diagram);
  // The main workspace is turned to the new diagram. Its table pointer is set again because
  // GrowDiagrams may have moved the table.
  if (gp_cww && i >= 0) {
    g_cww = gp_cww;
    g_cww->dgrid = i;
    g_cww->page = model->dgrs[i].page;
    g_cww->dgrs = model->dgrs;
  }
  return i;
}

int new_base_diag(sModel* model, int kind, int feo, BYTE meth) {
  g_cww = gp_cww;
  sDiagr d = MakeDiagram(model, kind, feo, meth, false);
  const int i = add_base_diagr(model, &d);
  if (i < 0) Discard(d);
  AfterStore(model, i, meth);
  return i;
}

// Leaves g_cww and gp_cww alone and gives the diagram a workspace of its own instead.
int new_api_diag(sModel* model, int kind, int feo, BYTE meth) {
  sDiagr d = MakeDiagram(model, kind, feo, meth, true);
  // The growth must come before ww->dgrs is taken, or the new workspace could keep a pointer to
  // the old table.
  GrowDiagrams(model);
  _sCww* ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
  if (!ww) {
    Discard(d);
    return -1;
  }
  ww->page = d.page;
  ww->model = model;
  ww->dgrs = model->dgrs;
  // Set before the store, because StoreDiagram copies the record and a later change to d would not
  // reach the slot.
  d.ww = ww;
  const int i = StoreDiagram(model, &d);
  if (i < 0) {
    farzfree(ww);
    Discard(d);
    return -1;
  }
  ww->dgrid = i;
  AfterStore(model, i, meth);
  return i;
}

void save_model_defaults(sModel* m) {
  for (const auto& s : kByteSettings) WriteDefaultSectProfileInt(s.key, m->*(s.field));
  for (const auto& s : kIntSettings) WriteDefaultSectProfileInt(s.key, m->*(s.field));
  // Writes the value of the flag bit, not necessarily 1; ReadDefaults only tests for non-zero.
  WriteDefaultSectProfileInt("renumacts", static_cast<int>(m->mflags & kModelRenumberActs));
  WriteDefaultSectProfileString("ActivityPrefix", m->actprefix ? m->actprefix : "");
  WriteDefaultSectProfileString("timeunits", m->timeunits ? m->timeunits : "");
  if (m->currency) {
    // The cast makes the sign of the byte independent of whether plain char is signed.
    WriteDefaultSectProfileInt("currplace", static_cast<signed char>(m->currency[0]));
    // One byte more than is copied, so the text ends in zero even if all 11 copied bytes are
    // filled.
    char symbol[12] = {};
    std::memcpy(symbol, m->currency + kCurrencySymbolOffset, 11);
    WriteDefaultSectProfileString("currsymb", symbol);
    WriteDefaultSectProfileString("currency", m->currency + kCurrencyNameOffset);
  }
  WriteDefaultSectProfileString("AuthorName", m->author ? m->author : "");
  WriteDefaultSectProfileString("AuthorInitials", m->initials ? m->initials : "");
  char codes[64];
  std::snprintf(codes, sizeof codes, "%d %d %d %d %d %d", m->hdrfoot[0], m->hdrfoot[1],
                m->hdrfoot[2], m->hdrfoot[3], m->hdrfoot[4], m->hdrfoot[5]);
  WriteDefaultSectProfileString("HdrFootFields", codes);
}

// The revision date is set only by the first change after the mark was cleared; later calls return
// at once.
void dirty_mod(sModel* model) {
  if (!model || (model->mflags & kModelChanged)) return;
  model->mflags |= kModelChanged;
  set_sdate(&model->revised);
}

// The changed mark shares the inuse field with the in-use mark, so it is or-ed in. The window is
// told only if this is the diagram of the current workspace.
void dirty_dgr(sModel* model, int index) {
  if (!model || index < 0 || index >= model->dgrslots) return;
  sDiagr& d = model->dgrs[index];
  if (d.inuse & kDiagChanged) return;
  set_sdate(&d.revised);
  dirty_mod(model);
  d.inuse |= kDiagChanged;
  if (g_cww && g_cww->dgrid == index && d.hwnd) links::InvalidModeldef(d.hwnd);
}

void dirty_cdgr() {
  if (!g_cww || !g_cww->model || !g_cww->dgrs) return;
  const int i = g_cww->dgrid;
  if (i < 0 || i >= g_cww->model->dgrslots) return;
  if (!(g_cww->dgrs[i].inuse & kDiagChanged)) {
    dirty_dgr(g_cww->model, i);
    // Marks the entry through the workspace's own table pointer; where that is the model's table,
    // dirty_dgr has already done so.
    g_cww->dgrs[i].inuse |= kDiagChanged;
  }
}

void dirty_dgr_graphic(sModel* model, int index) {
  if (!model || index < 0 || index >= model->dgrslots) return;
  // Set before the test and regardless of it: a diagram already marked changed must still record
  // that its drawing changed.
  model->dgrs[index].inuse |= kDiagDrawingChanged;
  if (!(model->dgrs[index].inuse & kDiagChanged)) dirty_dgr(model, index);
}

void set_sdate(uDate* date) {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  date->year = t.wYear;
  date->month = static_cast<BYTE>(t.wMonth);
  date->day = static_cast<BYTE>(t.wDay);
}

// Red goes into the lowest byte: 1, 2, 3 gives 0x030201.
DWORD mk_pe(BYTE red, BYTE green, BYTE blue) {
  return static_cast<DWORD>(red) | (static_cast<DWORD>(green) << 8) |
         (static_cast<DWORD>(blue) << 16);
}

// Finds the fraction n/d, with n up to 49, nearest to the percentage. Only a strictly smaller
// error replaces the best, so the smallest terms win: 50 gives 1/2, not 2/4, and 75 gives 3/4.
void set_scl(_sCww* ww, int percent) {
  const float t = static_cast<float>(percent) / 100.0f;
  float best = 999999.0f;
  int bn = 1, bd = 1;
  // A zoom of 0 or below has no fraction; it keeps 1/1.
  for (int n = 1; n < 50 && t > 0; ++n) {
    // The division truncates, so the quotient is tried along with the denominators on either side
    // of it, never below 1. For 75 percent and n = 3 it is 4, and 3, 4 and 5 are tried.
    int d0 = static_cast<int>(n / t);
    if (d0 < 1)
      d0 = 1;
    else if (d0 > 1)
      d0 -= 1;
    for (int d = d0; d <= d0 + 2; ++d) {
      const float err = std::fabs(static_cast<float>(n) / d - t);
      if (err < best) {
        best = err;
        bn = n;
        bd = d;
      }
    }
  }
  ww->sclnum = ww->fsclnum = bn;
  ww->sclden = ww->fsclden = bd;
  // The second pair is the same fraction with a numerator of at least 10: 3/4 is multiplied by 10
  // / 3 + 1 = 4 and becomes 12/16.
  if (bn < 10) {
    ww->fsclnum *= 10 / bn + 1;
    ww->fsclden *= 10 / bn + 1;
  }
}
