#include "modelstudio/diagramwin/core/window_commands.h"

#include "procdata/geometry/hooks.h"
#include "procdata/geometry/segstore.h"

namespace pm::diagramwin {
namespace {

struct PageCommand {
  UINT id;
  int page;
};

constexpr PageCommand kContextObjectCommands[] = {
    {25380, 0},   {25530, 0},   {25381, 503}, {25531, 503}, {25383, 512}, {25384, 515},
    {25385, 557}, {25387, 514}, {25388, 508}, {25389, 554}, {25390, 459}, {25391, 560},
    {25392, 505}, {25400, 503}, {25401, 512}, {25402, 515}, {25403, 514}, {25404, 508},
    {25405, 0},   {25406, 505}, {25410, 524}, {25411, 512}, {25412, 515}, {25510, 512},
    {25552, 526}, {25553, 527}, {25580, 526}, {25581, 512}, {25582, 515}, {25296, 540},
    {25298, 539}, {25301, 515}};

constexpr PageCommand kBoxExplorerCommands[] = {
    {25563, 501}, {25564, 503}, {25566, 514}, {25567, 508}, {25568, 557},
    {25569, 512}, {25570, 515}, {25571, 459}, {25572, 560}, {25573, 505}};

template <std::size_t N>
int PageOf(const PageCommand (&table)[N], UINT id) {
  for (const PageCommand& c : table)
    if (c.id == id) return c.page;
  return -1;
}

// The border bits of a segment's label byte.
constexpr BYTE kSourceOnBorder = 0x20, kSinkOnBorder = 0x40, kCarriesLabel = 0x01;
constexpr BYTE kSquiggle = 0x01;

}  // namespace

namespace {
WindowCommandCalls g_commandCalls;
}  // namespace

void SetWindowCommandCalls(const WindowCommandCalls& calls) { g_commandCalls = calls; }
const WindowCommandCalls& CurrentWindowCommandCalls() { return g_commandCalls; }

int ContextObjectStartPage(UINT id) { return PageOf(kContextObjectCommands, id); }
int BoxExplorerStartPage(UINT id) { return PageOf(kBoxExplorerCommands, id); }

BYTE* DisplayToggleOption(sModel* m, UINT id, BYTE* bit) {
  if (bit) *bit = 0;
  if (!m) return nullptr;
  switch (id) {
    case 25320:
      return &m->dispcolors;
    case 25321:
      return &m->showarrnames;
    case 25322:
      return &m->showactcosts;
    case 25323:
    case 25324:
    case 25325:
      if (bit) *bit = static_cast<BYTE>(1u << (id - 25323));
      return &m->showactnums;
    case 25326:
      return &m->showtunnel;
    case 25327:
      return &m->boxshadows;
    case 25328:
      return &m->ping;
    case 25329:
      return &m->squiggles;
    default:
      return nullptr;
  }
}

ToggleRepaint DisplayToggleRepaint(UINT id) {
  switch (id) {
    case 25327:
      return ToggleRepaint::Boxes;
    case 25328:
      return ToggleRepaint::ActivityBoxes;
    case 25329:
      return ToggleRepaint::Labels;
    default:
      return ToggleRepaint::Frame;
  }
}

BOOL ApplyEditingOption(sModel* m, UINT id) {
  if (!m) return FALSE;
  auto flip = [](BYTE& b) { b = b ? 0 : 1; };
  switch (id) {
    case 25450:
      flip(m->movable);
      return TRUE;
    case 25451:
      flip(m->growable);
      return TRUE;
    case 25452:
      m->acttextinbox = m->acttextinbox == 1 ? 0 : 1;
      return TRUE;
    case 25374:
      m->acttextinbox = m->acttextinbox == 2 ? 0 : 2;
      return TRUE;
    case 25453:
      flip(m->autoadj);
      return TRUE;
    case 25455:
    case 25456:
    case 25457:
      m->icombreak = id == 25455 ? 0 : (id == 25456 ? 1 : 2);
      return TRUE;
    case 25373:
      flip(m->hiblock);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL EditingOptionChecked(const sModel* m, UINT id) {
  if (!m) return FALSE;
  switch (id) {
    case 25374:
      return m->acttextinbox == 2;
    case 25373:
      return m->hiblock != 0;
    case 25455:
    case 25456:
    case 25457:
      return static_cast<UINT>(25455 + m->icombreak) == id;
    default:
      return FALSE;
  }
}

UINT BoxObjectCommand(int kind, UINT last) {
  auto is = [last](std::initializer_list<UINT> ids) {
    for (UINT id : ids)
      if (id == last) return true;
    return false;
  };
  if (kind == 0) {
    if (is({25549, 25525})) return 25380;
    if (is({25526, 25389})) return 25381;
    return last;
  }
  if (kind == 1) {
    if (last == 25380) return 25530;
    if (is({25381, 25389})) return 25531;
    if (is({25385, 25386})) return 25381;
    return last;
  }
  if (kind >= 2 && kind <= 4) {
    if (last == 25380) return 25525;
    if (is({25381, 25389})) return 25526;
    if (is({25385, 25386})) return 25381;
    return last;
  }
  if (kind >= 5 && kind <= 9) {
    if (last == 25383) return 25384;
    if (last == 25387) return 25381;
    if (is({25385, 25386})) return 25381;
    return last;
  }
  return last;
}

UINT HitFallbackCommand(int hitKind) {
  switch (hitKind) {
    case 1:
    case 2:
    case 3:
    case 4:
      return 25405;
    case 5:
      return 25410;
    case -1:
    case 8:
      return 25271;
    default:
      return 0;
  }
}

BOOL model_has_cut_root(const sModel* m) {
  if (!m || !m->dgrs) return FALSE;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == -5) return TRUE;
  return FALSE;
}

BOOL net_has_real_segment(sDiagr* d, int label) {
  sPage* p = d ? d->page : nullptr;
  if (!p || !p->links) return FALSE;
  auto ofLabel = [&](int link) {
    return link >= 0 && link < p->linkslots && p->links[link].inuse && p->links[link].net == label;
  };
  for (int i = 0; i < p->nhsegs; ++i)
    if (ofLabel(p->hsegs[i].lnk) && is_not_a_stub(d, 1, i)) return TRUE;
  for (int i = 0; i < p->nvsegs; ++i)
    if (ofLabel(p->vsegs[i].lnk) && is_not_a_stub(d, 2, i)) return TRUE;
  return FALSE;
}

void fix_label_anchor(HWND window, sPage* p, int kind, int seg) {
  if (!p || !p->links) return;
  BYTE labd = 0;
  int link = -1, trim = 0;
  if (kind == 1 && p->hsegs && seg >= 0 && seg < p->nhsegs) {
    labd = p->hsegs[seg].labd;
    link = p->hsegs[seg].lnk;
    trim = p->hsegs[seg].aux;
  } else if (kind == 2 && p->vsegs && seg >= 0 && seg < p->nvsegs) {
    labd = p->vsegs[seg].labd;
    link = p->vsegs[seg].lnk;
    trim = p->vsegs[seg].aux;
  } else {
    return;
  }
  if (!(labd & kCarriesLabel) || trim == 0 || link < 0 || link >= p->linkslots) return;
  const int label = p->links[link].net;
  if (!p->nets || label < 0 || label >= p->netslots) return;
  sNet& n = p->nets[label];
  if (!(n.netflags & kSquiggle)) return;
  int& anchor = kind == 1 ? n.zag_ax : n.zag_ay;
  const bool move =
      ((labd & kSourceOnBorder) && anchor < trim) || ((labd & kSinkOnBorder) && anchor > trim);
  if (!move) return;
  if (invalid_zag) invalid_zag(window, label);
  anchor = trim;
  if (invalid_zag) invalid_zag(window, label);
}

namespace {
bool ActivityBox(const sPage* p, int box) {
  return p && p->dabs && box >= 0 && box < p->ndabs && box < p->dabslots;
}
POINT MeanOfCentres(const sDab& a, const sDab& b) {
  return POINT{(a.rect[0] + a.rect[2] + b.rect[0] + b.rect[2]) / 4,
               (a.rect[1] + a.rect[3] + b.rect[1] + b.rect[3]) / 4};
}
}  // namespace

BOOL InsertBeforePoint(const sPage* p, int box, POINT* point) {
  if (!ActivityBox(p, box) || !point) return FALSE;
  const sDab& b = p->dabs[box];
  *point = box > 0 ? MeanOfCentres(p->dabs[box - 1], b) : POINT{b.rect[0] / 2, b.rect[1] / 2};
  return TRUE;
}

BOOL InsertAfterPoint(const sPage* p, int box, POINT* point) {
  if (!ActivityBox(p, box) || !point) return FALSE;
  const sDab& b = p->dabs[box];
  if (box + 1 >= p->ndabs) {
    *point = POINT{(b.rect[2] + (p->xcells - 4) * 5) / 2, (b.rect[3] + (p->ycells - 4) * 5) / 2};
  } else {
    *point = MeanOfCentres(b, p->dabs[box + 1]);
  }
  return TRUE;
}

}  // namespace pm::diagramwin
