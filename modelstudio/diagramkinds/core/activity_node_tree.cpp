#include "modelstudio/diagramkinds/core/activity_node_tree.h"

#include <algorithm>
#include <cstring>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace {

// The height and width of a text on the measuring context.
SIZE Extent(HDC dc, const char* text, int length) {
  SIZE size{0, 0};
  if (length > 0) ::GetTextExtentPoint32(dc, text, length, &size);
  return size;
}

}  // namespace

CActivityNodeTree::CActivityNodeTree(_sCww* workspace)
    : CBaseNodeTree(workspace), m_pIndex(std::make_unique<CActidToDgridIdx>(Model())) {}

CActivityNodeTree::~CActivityNodeTree() = default;

long CActivityNodeTree::RootActivity() const {
  const sModel* m = Model();
  if (!m_pCww || !m || !m_pCww->dgrs || m_pCww->dgrid < 0 || m_pCww->dgrid >= m->dgrslots)
    return -1;
  return m_pCww->dgrs[m_pCww->dgrid].actid;
}

int CActivityNodeTree::CountBreadthActivities() {
  const int levels = m_pNtree ? m_pNtree->numlevels : 1;
  const long root = RootActivity();
  if (root < 0) return 0;
  m_pIndex->CreateBreadthIndex(root, std::max(levels - 1, 0));
  return static_cast<int>(m_pIndex->GetBreadthCnt());
}

long CActivityNodeTree::GetFirstBreadthActivity() { return m_pIndex->GetFirstBreadthId(); }
long CActivityNodeTree::GetNextBreadthActivity() { return m_pIndex->GetNextBreadthId(); }

long CActivityNodeTree::GetParentDiagram(long activity) {
  return m_pIndex->GetParentDgridFromActid(activity);
}

long CActivityNodeTree::GetDecompositionDiagram(long activity) {
  return m_pIndex->GetDgridFromActid(activity);
}

long CActivityNodeTree::GetBoxOnParent(long activity) {
  return m_pIndex->GetDabidFromActid(activity);
}

long CActivityNodeTree::GetParentActivity(long activity) {
  const sModel* m = Model();
  const long d = GetParentDiagram(activity);
  if (!m || !m->dgrs || d < 0 || d >= m->dgrslots) return -1;
  return m->dgrs[d].actid;
}

void CActivityNodeTree::BuildTree() {
  if (!m_pNtree) return;
  sNtree& t = *m_pNtree;
  const int n = CountBreadthActivities();
  if (n > t.boxslots || !t.boxes) {
    // Boxes carry owned ids; the record's slots are given back with them.
    for (int i = 0; t.boxes && i < t.boxslots; ++i) delete t.boxes[i].qnid;
    farzfree(t.boxes);
    t.boxes = static_cast<sNbox*>(farzcalloc(std::max(n, 1), sizeof(sNbox)));
    t.boxslots = t.boxes ? std::max(n, 1) : 0;
    t.nboxes = 0;
  }
  if (t.numlevels > t.rowslots || !t.rows) {
    for (int i = 0; t.rows && i < t.rowslots; ++i) delete t.rows[i].qnid;
    farzfree(t.rows);
    t.rows = static_cast<sNrow*>(farzcalloc(t.numlevels + 1, sizeof(sNrow)));
    t.rowslots = t.rows ? t.numlevels : 0;
    t.nrows = 0;
  }
  RefreshArrays();
  if (!t.boxes || !t.rows || t.boxslots < n) return;

  long a = GetFirstBreadthActivity();
  if (a < 0) return;
  t.boxes[0].rrgref = static_cast<int>(a);
  t.boxes[0].parent = 0;
  t.rows[0].firstbox = 0;
  t.rows[0].nrowboxes = 1;
  int rowCount = 1;
  int parentBegin = 0, parentEnd = 1;  // the parent row's boxes
  int next = 1;
  for (a = GetNextBreadthActivity(); a >= 0 && next < n; a = GetNextBreadthActivity()) {
    const long parent = GetParentActivity(a);
    int found = -1;
    for (;;) {
      for (int b = parentBegin; b < parentEnd && found < 0; ++b)
        if (t.boxes[b].rrgref == parent) found = b;
      // The boxes added since the parent row was opened become a new row;
      // with none, or no row left, the activity has no place in the tree.
      if (found >= 0 || next == parentEnd || rowCount >= t.rowslots) break;
      t.rows[rowCount].firstbox = parentEnd;
      t.rows[rowCount].nrowboxes = next - parentEnd;
      ++rowCount;
      parentBegin = parentEnd;
      parentEnd = next;
    }
    if (found < 0) {
      pm::diagramkinds::InternalCheckFailed("node tree activity without a parent box");
      continue;
    }
    t.boxes[next].rrgref = static_cast<int>(a);
    t.boxes[next].parent = found;
    ++next;
  }
  if (next > parentEnd && rowCount < t.rowslots) {
    t.rows[rowCount].firstbox = parentEnd;
    t.rows[rowCount].nrowboxes = next - parentEnd;
    ++rowCount;
  }
  t.nboxes = next;
  t.nrows = rowCount;
}

sActiv* CActivityNodeTree::BoxActivity(long box) const {
  sModel* m = Model();
  if (!m || !m->acts || !m_pBoxes || box < 0 || box >= m_pNtree->nboxes) return nullptr;
  const int id = m_pBoxes[box].rrgref;
  return id >= 0 && id < m->actslots ? &m->acts[id] : nullptr;
}

void CActivityNodeTree::GetNodeTexts(long box, char** primary, char** secondary) {
  *primary = nullptr;
  *secondary = nullptr;
  sActiv* a = BoxActivity(box);
  sModel* m = Model();
  if (!a) return;
  *primary = a->name;
  const long id = m_pBoxes[box].rrgref;
  const long pd = GetParentDiagram(id);
  if (!m->dgrs || pd < 0 || pd >= m->dgrslots) return;
  const sDiagr& d = m->dgrs[pd];
  const long onParent = GetBoxOnParent(id);
  if (d.meth == kMethIdef3 || d.meth == kMethSwimLane) {
    *secondary = pm::diagramkinds::CurrentDiagramKindsHost().mkIdef3ActNo(
        m, static_cast<int>(onParent), static_cast<int>(pd));
    return;
  }
  const int convention = m->actnumconv == 2   ? 0
                         : m->actnumconv == 1 ? m->dianumconv + 1
                                              : m->actnumconv;
  *secondary = mk_actno(static_cast<int>(onParent), d.kind, m->actprefixflg, convention, 0,
                        m->actprefix, d.dgrno);
}

char* CActivityNodeTree::GetStackedText(long box) {
  const sActiv* a = BoxActivity(box);
  return a && a->name ? CopyStringStripCRs(a->name) : nullptr;
}

void CActivityNodeTree::MeasureNode(char* name, char* number, long box, BOOL stacked) {
  if (!m_pBoxes || box < 0 || box >= m_pNtree->nboxes) return;
  sNbox& b = m_pBoxes[box];
  int W = std::max(b.rect[2] - b.rect[0], 20);
  int H = 15;
  HDC dc = pm::procdata::GetFrameDC();
  if (!dc) {
    b.rect[0] = b.rect[1] = 0;
    b.rect[2] = W;
    b.rect[3] = H;
    return;
  }
  HGDIOBJ replaced = nullptr;
  bool selected = false;
  const auto select = [&](HFONT font) {
    if (!font) return;
    HGDIOBJ old = ::SelectObject(dc, font);
    if (!selected) replaced = old;
    selected = true;
  };
  if (IsValidNode(b.rrgref) && name && *name) {
    HFONT font = NodeTextFont();
    select(font);
    W = H = 0;
    const char* p = name;
    while (*p) {
      int len = 0;
      while (p[len] && p[len] != '\n' && p[len] != '\r') ++len;
      if (len > 0) {
        const SIZE s = Extent(dc, p, len);
        W = std::max(W, static_cast<int>(s.cx));
        H += s.cy;
      } else {
        H += Extent(dc, "Ng", 2).cy;
      }
      p += len;
      if (*p) ++p;
      if (*p == '\r') ++p;
      if (*p == '\n') ++p;
    }
    W += 20;
    if (stacked) {
      char* flat = CopyStringStripCRs(name);
      RECT rc{0, 0, W - 15, H};
      if (flat) drawtxt(dc, font, flat, -1, &rc, 0, 1, nullptr);
      farzfree(flat);
      H = rc.bottom + 5;
    } else {
      H += 10;
    }
  }
  if (number && (m_pNtree->dispflags & 1) && !stacked) {
    select(NodeNumberFont());
    if (*number) {
      const SIZE s = Extent(dc, number, static_cast<int>(std::strlen(number)));
      H += s.cy;
      const sActiv* a = BoxActivity(box);
      if (a && a->boxtype > 1) H += s.cy;
      W = std::max(W, static_cast<int>(s.cx) + 20);
    }
  }
  if (selected && replaced) ::SelectObject(dc, replaced);
  pm::procdata::ReleaseFrameDC(dc);
  b.rect[0] = b.rect[1] = 0;
  b.rect[2] = W;
  b.rect[3] = H;
}

void CActivityNodeTree::GetNodeColors(long box, BYTE* fill, BYTE* line, BYTE* shape) {
  const sActiv* a = BoxActivity(box);
  *fill = a ? a->clr[1] : 255;
  *line = a ? a->clr[0] : 255;
  *shape = *fill;
}
