/*
 * Fills current model, page and diagram records from the raw bytes of old stored records, and
 * offers a few fix-up steps for the result. Two tables of runs give the byte offset and width of
 * consecutive values in each layout, plus a function that stores them; one copy loop walks either
 * table, so a layout change is made in a table, not in the loop. Pointers stored in a record come
 * out only as yes/no flags in the words structures. The revision picks the layout number and
 * record size, and both must come from the same revision. The scale, link and box steps need
 * records already filled.
 */
#include "procdata/core/old_records.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/geometry/startup.h"

namespace pm::procdata {
namespace {

// The index is checked against the list's own length, which the template takes from the array. A
// run whose count exceeds its list therefore drops the surplus values instead of writing through a
// stray pointer.
template <size_t N>
void SetInt(int* const (&fields)[N], int i, std::int64_t v) {
  if (i >= 0 && static_cast<size_t>(i) < N) *fields[i] = static_cast<int>(v);
}
template <size_t N>
void SetByte(BYTE* const (&fields)[N], int i, std::int64_t v) {
  if (i >= 0 && static_cast<size_t>(i) < N) *fields[i] = static_cast<BYTE>(v);
}

// The year is in the low 16 bits, the month in the next 8 and the day in the top 8. For example
// 0x0F0307E6 gives year 2022 (0x07E6), month 3, day 15. The date is not checked, so a zero word
// gives a date of all zeros.
uDate DateOf(std::int64_t v) {
  const auto w = static_cast<DWORD>(v);
  uDate d{};
  d.year = static_cast<WORD>(w & 0xFFFF);
  d.month = static_cast<BYTE>((w >> 16) & 0xFF);
  d.day = static_cast<BYTE>(w >> 24);
  return d;
}

// The model record: each run of fields of the current record, with the byte
// range where each stored layout (53-56, 57-58, 59-61, 62) keeps it.
const ModelRun kModelRuns[] = {
    {"role dictionary",
     1,
     {-1, -1, -1, 4},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.w.role_dict = v != 0; }},
    {"second word",
     1,
     {-1, 4, 4, 8},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.qnid_word = static_cast<DWORD>(v); }},
    {"category selections",
     4,
     {164, 168, 168, 48},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) { t.w.catsets[i] = static_cast<DWORD>(v); }},
    {"dates and tables",
     13,
     {180, 184, 184, 64},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       // The ten table words after the dates: the tables follow by their counts.
       if (i == 0) t.m.created = DateOf(v);
       if (i == 1) t.m.revised = DateOf(v);
       if (i == 2) t.m.userrevised = DateOf(v);
     }},
    {"UDP definitions, palette, fourth word",
     3,
     {232, 236, 236, 116},
     {4, 4, 4, 4},
     false,
     nullptr},
    {"name=value settings list",
     1,
     {-1, -1, -1, 128},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.w.strtab = v != 0; }},
    {"name",
     1,
     {244, 248, 248, 132},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.w.name = v != 0; }},
    {"texts",
     14,
     {252, 256, 256, 140},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) { t.w.texts[i] = v != 0; }},
    {"category names",
     32,
     {308, 312, 312, -1},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) { t.w.catnames[i] = v != 0; }},
    {"next numbers and data usage counts",
     10,
     {436, 440, 440, 200},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       // The order of this list is the stored order, since the position in the run is the index.
       // In layout 3 the value with index 3 is read at 200 + 3 * 4 = 212 and goes to nextnum.
       // Moving a name here would silently swap two fields.
       int* const f[] = {&m.nextuow,    &m.nextdstore, &m.nextext,   &m.nextnum, &m.nassocs,
                         &m.assocslots, &m.ncruds,     &m.crudslots, &m.nirun,   &m.irunslots};
       SetInt(f, i, v);
     }},
    {"name=value settings count",
     1,
     {-1, -1, -1, 240},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.nstrtab = static_cast<int>(v); }},
    {"lower-left corner",
     1,
     {-1, 480, 480, 244},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.llcorner = static_cast<int>(v); }},
    {"flags word",
     1,
     {476, 484, 484, 248},
     {2, 2, 4, 4},
     true,
     [](ModelTarget& t, int, std::int64_t v) { t.m.mflags = static_cast<DWORD>(v); }},
    {"used counts and counts",
     14,
     {478, 486, 488, 252},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       // Used count and slot count alternate here, as they do in the file. With index 2, layout 0
       // reads two bytes at 478 + 2 * 2 = 482 and layout 3 reads four bytes at 252 + 2 * 4 = 260;
       // both land in nicoms.
       int* const f[] = {&m.nacts,    &m.actslots, &m.nicoms,    &m.icomslots, &m.ndgrs,
                         &m.dgrslots, &m.nfonts,   &m.fontslots, &m.ncostctrs, &m.costctrslots,
                         &m.nents,    &m.entslots, &m.natts,     &m.attslots};
       SetInt(f, i, v);
     }},
    {"UDP definition counts, numbering conventions",
     4,
     {506, 514, 544, 308},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       int* const f[] = {&m.nudfs, &m.udfslots, &m.actnumconv, &m.dianumconv};
       SetInt(f, i, v);
     }},
    {"first thirteen font numbers and settings",
     13,
     {514, 522, 560, 324},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       int* const f[] = {&m.ctxno,    &m.cda_fnt,  &m.cdi_fnt,  &m.dda_fnt, &m.ddi_fnt,
                         &m.bdu_fnt,  &m.bds_fnt,  &m.nt_fnt,   &m.tb_fnt,  &m.rpt_fnt,
                         &m.dgrt_fnt, &m.dgrn_fnt, &m.bds90_fnt};
       SetInt(f, i, v);
     }},
    {"fourteenth font number",
     1,
     {-1, -1, -1, 376},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.sw_fnt = static_cast<int>(v); }},
    {"remaining settings",
     8,
     {540, 548, 612, 380},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       // In layout 0 these eight values take bytes 540 to 555, so the palette colour count follows
       // directly at 556.
       int* const f[] = {&m.xcells, &m.ycells, &m.skoffx, &m.skoffy,
                         &m.skwdt,  &m.skhgt,  &m.aawdt,  &m.aahgt};
       SetInt(f, i, v);
     }},
    {"palette colour count",
     1,
     {556, 564, 644, 412},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.npal = static_cast<int>(v); }},
    {"sixth word",
     1,
     {-1, 566, 648, 416},
     {2, 2, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.ver = static_cast<DWORD>(v); }},
    {"category count",
     1,
     {-1, -1, -1, 420},
     {4, 4, 4, 4},
     false,
     [](ModelTarget& t, int, std::int64_t v) { t.m.udpcatslots = static_cast<int>(v); }},
    {"time frame and colours",
     8,
     {558, 568, 652, 424},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       // The three actclr bytes read here are also what RestoreBoxActivities copies into a revived
       // activity, so the model record has to be converted before that step runs.
       BYTE* const f[] = {&m.timeframe, &m.magic,     &m.txtclr,     &m.actclr[0],
                          &m.actclr[1], &m.actclr[2], &m.icomclr[0], &m.icomclr[1]};
       SetByte(f, i, v);
     }},
    {"late colours",
     3,
     {-1, -1, -1, 432},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) { t.m.clrx[i] = static_cast<BYTE>(v); }},
    {"display and numbering flags",
     13,
     {566, 576, 660, 435},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       BYTE* const f[] = {&m.diaprefixflg, &m.actprefixflg, &m.icomflg,    &m.showarrnames,
                          &m.showactnums,  &m.showactcosts, &m.showtunnel, &m.icombreak,
                          &m.idefkit,      &m.ideftitle,    &m.costdps,    &m.freqdps,
                          &m.durdps};
       SetByte(f, i, v);
     }},
    {"methodology, off-page reference label",
     2,
     {580, 590, 674, 449},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       BYTE* const f[] = {&t.m.meth, &t.m.oprref};
       SetByte(f, i, v);
     }},
    {"display and layout flags",
     8,
     {-1, 592, 676, 451},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       sModel& m = t.m;
       BYTE* const f[] = {&m.dispcolors, &m.boxshadows, &m.ping,         &m.squiggles,
                          &m.movable,    &m.growable,   &m.acttextinbox, &m.autoadj};
       SetByte(f, i, v);
     }},
    {"block highlighting, sort arrows, enforce rules",
     3,
     {-1, 601, 685, 460},
     {1, 1, 1, 1},
     false,
     [](ModelTarget& t, int i, std::int64_t v) {
       // These three are a run of their own because one stored byte lies between them and the
       // previous run: layout 1 ends that run at 599 and starts this one at 601. Joining the two
       // would shift these flags by one byte.
       BYTE* const f[] = {&t.m.hiblock, &t.m.sortarrows, &t.m.enforcerules};
       SetByte(f, i, v);
     }},
};

// The page record, layouts 53, 54-56, 57, 58, 59-60, 61-62.
const PageRun kPageRuns[] = {
    {"page word",
     1,
     {-1, 0, 0, 0, 0, 0},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int, std::int64_t v) { t.p.version = static_cast<int>(v); }},
    // Node-tree header to index table 1: the tables follow by their counts.
    {"table references", 9, {20, 24, 24, 24, 24, 24}, {4, 4, 4, 4, 4, 4}, false, nullptr},
    {"ruler",
     1,
     {-1, -1, -1, -1, -1, 60},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int, std::int64_t v) { t.w.ruler = v != 0; }},
    {"title, further word",
     2,
     {56, 60, 60, 60, 60, 64},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int i, std::int64_t v) {
       // A nonzero word only says that the page has a title; the stored value itself is not kept.
       if (i == 0) t.w.title = v != 0;
       // The decomposition number; the next box number follows.
       if (i == 1) t.p.seq = static_cast<int>(v);
     }},
    {"next box number to the tenth further value",
     29,
     {64, 68, 68, 68, 68, 72},
     {2, 2, 2, 2, 4, 4},
     false,
     [](PageTarget& t, int i, std::int64_t v) {
       sPage& p = t.p;
       // The same list serves both widths. Index 3, nhsegs, is the two bytes at 68 + 3 * 2 = 74 in
       // layout 1 and the four bytes at 72 + 3 * 4 = 84 in layout 5.
       int* const f[] = {&p.pgword,   &p.nlinks,    &p.linkslots, &p.nhsegs,    &p.hsegslots,
                         &p.nvsegs,   &p.vsegslots, &p.notesused, &p.noteslots, &p.nnets,
                         &p.netslots, &p.ndabs,     &p.dabslots,  &p.xcells,    &p.ycells,
                         &p.skoffx,   &p.skoffy,    &p.skwdt,     &p.skhgt,     &p.aawdt,
                         &p.aahgt,    &p.pgstate,   &p.lab_fnt,   &p.box_fnt,   &p.note_fnt,
                         &p.bds_fnt,  &p.bdu_fnt,   &p.dgrt_fnt,  &p.dgrn_fnt};
       SetInt(f, i, v);
     }},
    {"screen scale",
     1,
     {-1, -1, 128, 128, 184, 188},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int, std::int64_t v) { t.p.zoom = static_cast<int>(v); }},
    {"two further values",
     2,
     {-1, -1, -1, 132, 188, 192},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int i, std::int64_t v) { t.p.dispoff[i] = static_cast<int>(v); }},
    {"one more value",
     1,
     {-1, -1, -1, -1, -1, 200},
     {4, 4, 4, 4, 4, 4},
     false,
     [](PageTarget& t, int, std::int64_t v) { t.p.lane_udf = static_cast<int>(v); }},
    {"first two last bytes",
     2,
     {122, 126, 126, 126, 196, 204},
     {1, 1, 1, 1, 1, 1},
     false,
     [](PageTarget& t, int i, std::int64_t v) {
       BYTE* const f[] = {&t.p.idefkit, &t.p.ideftitle};
       SetByte(f, i, v);
     }},
    {"third last byte",
     1,
     {-1, -1, -1, -1, -1, 206},
     {1, 1, 1, 1, 1, 1},
     false,
     [](PageTarget& t, int, std::int64_t v) { t.p.lanes_by_udf = static_cast<BYTE>(v); }},
};

// Reads a little-endian value byte by byte, so the offset needs no alignment. Any width other than
// 1 or 2 is read as four bytes.
std::int64_t Field(const BYTE* b, int width, bool unsigned16) {
  switch (width) {
    case 1:
      return b[0];
    case 2: {
      const auto u = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
      // Two-byte values are signed by default, so FF FF gives -1, the usual "none". The model's
      // flags word asks for unsigned instead: with bit 15 set, sign extension would also turn on
      // the upper 16 bits of the 32-bit mflags.
      return unsigned16 ? std::int64_t{u} : std::int64_t{static_cast<std::int16_t>(u)};
    }
    default:
      return static_cast<std::int32_t>(
          static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  }
}

// The layout number is used as an index without a check, and the buffer must hold a full record of
// that layout; its size comes from OldModelRecordSize or OldPageRecordSize for the same revision.
template <typename Target, int Layouts>
void CopyRuns(const StoredRun<Target, Layouts>* runs, size_t n, int layout, Target& target,
              const BYTE* buffer) {
  for (size_t r = 0; r < n; ++r) {
    const auto& run = runs[r];
    const int at = run.at[layout];
    // An offset of -1 means that the layout does not store the run, and a run without a function
    // is listed but not copied. In both cases the target keeps what it held before, so the caller
    // has to initialise it or set defaults afterwards.
    if (at < 0 || !run.put) continue;
    const int width = run.width[layout];
    for (int i = 0; i < run.count; ++i)
      run.put(target, i, Field(buffer + at + i * width, width, run.unsigned16));
  }
}

void ConvertModel(sModel* m, const BYTE* buffer, int layout, OldModelWords* words) {
  if (!m || !buffer) return;
  // The run functions write to the words without testing for null, so a caller that does not want
  // them gets a throwaway structure.
  OldModelWords scratch;
  ModelTarget t{*m, words ? *words : scratch};
  CopyRuns(kModelRuns, std::size(kModelRuns), layout, t, buffer);
}

void ConvertPage(sPage* p, const BYTE* buffer, int layout, OldPageWords* words) {
  if (!p || !buffer) return;
  OldPageWords scratch;
  PageTarget t{*p, words ? *words : scratch};
  CopyRuns(kPageRuns, std::size(kPageRuns), layout, t, buffer);
  // Values that these layouts do not store but the current page needs.
  if (layout == 4) {
    // Layout 5 stores both values, at bytes 200 and 206, so setting them there as well would wipe
    // out what was just read.
    p->lane_udf = -1;
    p->lanes_by_udf = 0;
  }
}

}  // namespace

// Gives a new number to each box that shares one with an earlier box; the first holder keeps its
// number. With boxes 1, 2, 2 and a next number of 0, the next number is raised to 3, the third box
// becomes 3 and the next number ends at 4.
void RenumberRepeatedBoxes(sPage& p) {
  // The used count comes from the file and may exceed the slot count, so the smaller of the two
  // bounds the loops.
  const int n = p.ndabs < p.dabslots ? p.ndabs : p.dabslots;
  if (!p.dabs || n <= 0) return;
  int top = 0;
  for (int i = 0; i < n; ++i)
    if (p.dabs[i].boxnum > top) top = p.dabs[i].boxnum;
  // The stored next number may be at or below a number already in use. Raising it above the
  // highest one first ensures that a number handed out below cannot match another box, including
  // boxes not reached yet.
  if (p.pgword < top + 1) p.pgword = top + 1;
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j)
      if (p.dabs[j].boxnum == p.dabs[i].boxnum) {
        p.dabs[i].boxnum = p.pgword++;
        break;
      }
}

// Follows the orig links from each activity and returns false if a chain runs into itself,
// including an activity that names itself. A chain ends at an index out of range, such as -1, or
// at an unused slot. Slots known to end are not walked again, so the time grows with the number of
// slots, not with its square.
bool RepeatChainsEnd(const sModel& m) {
  // 0 not seen, 1 on the chain being walked, 2 known to end.
  std::vector<BYTE> state(static_cast<size_t>(m.actslots > 0 ? m.actslots : 0), 0);
  for (int i = 0; m.acts && i < m.actslots; ++i) {
    int j = i;
    while (j >= 0 && j < m.actslots && m.acts[j].inuse && state[static_cast<size_t>(j)] == 0) {
      state[static_cast<size_t>(j)] = 1;
      j = m.acts[j].orig;
    }
    // Earlier walks have turned their marks into 2, so a 1 found here was set by this very walk.
    // For example, with 3 pointing to 4 and 4 back to 3, the walk returns to 3, finds a 1 and
    // reports the loop.
    if (j >= 0 && j < m.actslots && state[static_cast<size_t>(j)] == 1) return false;
    // Walks the same chain once more to turn its marks from 1 to 2. Without this, a later chain
    // that joins it would be taken for a loop.
    for (j = i; j >= 0 && j < m.actslots && state[static_cast<size_t>(j)] == 1; j = m.acts[j].orig)
      state[static_cast<size_t>(j)] = 2;
  }
  return true;
}

// A box may name an activity slot that is marked unused. Such a slot becomes a blank activity in
// use, so the box has something to refer to. Ids out of range are left alone, and a second box
// with the same id finds the slot already in use. Returns true if at least one slot was revived.
bool RestoreBoxActivities(sModel& m, sPage& p) {
  bool restored = false;
  for (int i = 0; p.dabs && m.acts && i < p.dabslots; ++i) {
    const int a = p.dabs[i].actid;
    if (a < 0 || a >= m.actslots || m.acts[a].inuse) continue;
    sActiv& act = m.acts[a];
    act = sActiv{};
    act.inuse = 1;
    // With orig at -1 a revived activity ends its chain, so this step cannot create a loop for
    // RepeatChainsEnd to find.
    act.orig = act.num = act.xref = -1;
    act.aval1 = 1.0;
    std::memcpy(act.clr, m.actclr, 3);
    if (m.act_ids) m.act_ids[a] = nullptr;
    restored = true;
  }
  // The count is taken afresh from the slots, so it is right even if the count held before did not
  // match them.
  if (restored) m.nacts = CountSlotsInUse(m.acts, m.actslots);
  return restored;
}

// Each size is the end of the last run in kModelRuns for that layout: 580 + 2 = 582, 601 + 3 =
// 604, 685 + 3 = 688 and 460 + 3 = 463. The revision limits must stay the same as in
// OldModelLayout.
int OldModelRecordSize(short r) {
  if (r <= 56) return 582;
  if (r <= 58) return 604;
  if (r <= 61) return 688;
  return 463;
}

int OldPageRecordSize(short r) {
  // One size per page layout, again where the last run ends: layout 3 has two four-byte values at
  // 132, giving 140, and layout 5 has its last byte at 206, giving 207.
  static const int kSizes[kPageLayouts] = {124, 128, 132, 140, 198, 207};
  return kSizes[OldPageLayout(r)];
}

int OldModelLayout(short r) {
  if (r <= 56) return 0;
  if (r <= 58) return 1;
  if (r <= 61) return 2;
  return 3;
}

// The page record changed at other revisions than the model record: revision 61 has page layout 5
// but model layout 2. The two layout numbers must not be interchanged.
int OldPageLayout(short r) {
  if (r < 54) return 0;
  if (r <= 56) return 1;
  if (r == 57) return 2;
  if (r == 58) return 3;
  if (r <= 60) return 4;
  return 5;
}

// Hands out the table itself, not a copy; it is constant and lives as long as the program. The
// count may be null.
const ModelRun* OldModelRuns(size_t* count) {
  if (count) *count = std::size(kModelRuns);
  return kModelRuns;
}

const PageRun* OldPageRuns(size_t* count) {
  if (count) *count = std::size(kPageRuns);
  return kPageRuns;
}

}  // namespace pm::procdata

using namespace pm::procdata;

// The number in these names is the first revision of the layout: 53 serves 53 to 56, 57 serves 57
// and 58, 59 serves 59 to 61.
void convert_model_record_53(sModel* m, const BYTE* b, OldModelWords* w) {
  ConvertModel(m, b, 0, w);
  // Layout 0 stores neither the lower-left corner nor the eleven flags that follow the off-page
  // reference label, so they are filled here. The later layouts do store them, and this call would
  // overwrite the values read.
  if (m && b) apply_display_defaults(m);
}
void convert_model_record_57(sModel* m, const BYTE* b, OldModelWords* w) {
  ConvertModel(m, b, 1, w);
}
void convert_model_record_59(sModel* m, const BYTE* b, OldModelWords* w) {
  ConvertModel(m, b, 2, w);
}
void convert_model_record_62(sModel* m, const BYTE* b, OldModelWords* w) {
  ConvertModel(m, b, 3, w);
}

void apply_display_defaults(sModel* m) {
  if (!m) return;
  struct Default {
    BYTE* field;
    const char* key;
    int value;
  };
  const Default defaults[] = {{&m->dispcolors, "dispcolors", 1},
                              {&m->boxshadows, "boxshadows", 1},
                              {&m->ping, "ping", 1},
                              {&m->squiggles, "squiggles", 1},
                              {&m->movable, "movable", 1},
                              {&m->growable, "growable", 1},
                              {&m->acttextinbox, "acttextinbox", 0},
                              {&m->autoadj, "autoadj", 0},
                              {&m->hiblock, "hiblock", 1},
                              {&m->sortarrows, "SortArrows", 0}};
  for (const Default& d : defaults)
    *d.field = static_cast<BYTE>(GetDefaultSectProfileInt(d.key, d.value) & 0xFF);
  m->llcorner = GetDefaultSectProfileInt("llcorner", 0);
  m->enforcerules = 0;
}

// Each entry takes 64 bytes, so entry 2 starts at byte 128. The table, the block and, if given,
// the words must have room for count entries; a count of 0 or less does nothing. Fields of the
// diagram that are not assigned here, such as its page, keep their values.
void convert_old_diagrams(int count, sDiagr* table, const BYTE* block, OldDiagramWords* words) {
  if (!table || !block) return;
  for (int i = 0; i < count; ++i) {
    const BYTE* b = block + static_cast<ptrdiff_t>(i) * 64;
    sDiagr& d = table[i];
    d.created = DateOf(Field(b, 4, false));
    // The second date goes to userrevised and the third to revised, the other way round from the
    // model record.
    d.userrevised = DateOf(Field(b + 4, 4, false));
    d.revised = DateOf(Field(b + 8, 4, false));
    // Bytes 12-23: workspace, model and page words; 52-53 the window handle.
    for (int t = 0; words && t < 7; ++t) words[i].texts[t] = Field(b + 24 + 4 * t, 4, false) != 0;
    d.kind = static_cast<int>(Field(b + 54, 2, false));
    d.sub = static_cast<int>(Field(b + 56, 2, false));
    d.actid = static_cast<int>(Field(b + 58, 2, false));
    // Like the three values before it, this is a signed 16-bit number, so a stored FF FF becomes
    // -1 and not 65535.
    d.parent = static_cast<int>(Field(b + 60, 2, false));
    d.inuse = b[62];
    d.meth = b[63];
  }
}

// As with the model functions, the number is the first revision of the layout, so 54 also serves
// 55 and 56, and 59 also serves 60.
void convert_page_record_53(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 0, w); }
void convert_page_record_54(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 1, w); }
void convert_page_record_57(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 2, w); }
void convert_page_record_58(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 3, w); }
void convert_page_record_59(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 4, w); }
void convert_page_record_61(sPage* p, const BYTE* b, OldPageWords* w) { ConvertPage(p, b, 5, w); }

// Reads eight bytes as four signed 16-bit values and keeps their order; the bytes 9C FF become
// -100. The destination needs room for four ints.
void widen_rect16(int* dest, const BYTE* stored) {
  if (!dest || !stored) return;
  for (int i = 0; i < 4; ++i) dest[i] = static_cast<int>(Field(stored + 2 * i, 2, false));
}

// Derives the zoom from the screen size and the page's extent. With a screen of 1000 by 800 and an
// extent of 2000 by 1000, the ratios are 5 and 8; the smaller one, times 10, gives a zoom of 50.
void set_page_screen_scale(sPage* p) {
  if (!p) return;
  // An extent of 0 (or below) would divide by zero: such a page gets 1.
  if (p->skwdt <= 0 || p->skhgt <= 0) {
    p->zoom = 1;
    return;
  }
  const float sx = static_cast<float>(g_scrnsx) * 10.0f / static_cast<float>(p->skwdt);
  const float sy = static_cast<float>(g_scrnsy) * 10.0f / static_cast<float>(p->skhgt);
  const float s = sy < sx ? sy : sx;
  const float scaled = s * 10.0f;
  // Converting a float beyond the range of int is undefined in C++. The limit is the largest float
  // below 2 to the 31st, so anything that reaches it is set to the maximum instead of being
  // converted.
  int zoom = scaled >= 2147483520.0f ? INT32_MAX : static_cast<int>(scaled);
  // The conversion cuts off the fraction, so a very large extent can give 0; the zoom is kept at 1
  // or more.
  if (zoom < 1) zoom = 1;
  p->zoom = zoom;
}

// Run this after the pages are attached and filled, because diagrams without a page are passed
// over. The in-use mark is tested as a bit, since the byte may hold other bits too.
void set_model_screen_scales(sModel* m) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if ((d.inuse & kDiagInUse) && d.page) set_page_screen_scale(d.page);
  }
}

// Goes through the whole slot array, used or not, and overwrites any width already there, so
// widths meant to last must be set afterwards.
void set_page_link_flags(sPage* p) {
  for (int i = 0; p && p->links && i < p->linkslots; ++i) p->links[i].width = 1;
}

void set_model_link_flags(sModel* m) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if ((d.inuse & kDiagInUse) && d.page) set_page_link_flags(d.page);
  }
}
