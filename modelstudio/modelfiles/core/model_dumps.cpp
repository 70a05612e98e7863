// The diagnostic dumps. Every line is written whole in one write; the
// formats' own widths cut texts where they say.
#include "modelstudio/modelfiles/core/model_dumps.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "platform/core/private_file.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/startup.h"

namespace pm::modelfiles {
namespace {

constexpr const char* kOpenFailed = "WARNING -- Can't OPEN DUMP FILE";
constexpr const char* kDiagramError = "WARNING -- DDUMP WRITE ERROR";
constexpr const char* kDataModelError = "WARNING -- CDUMP WRITE ERROR";
constexpr const char* kModelError = "WARNING -- MDUMP WRITE ERROR";
constexpr DWORD kAutomationApi = 0x400;

int g_dumpCount = 0;

unsigned long Addr(const void* p) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

std::string Format(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string Fmt(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = Format(fmt, args);
  va_end(args);
  return s;
}

std::string NoCRs(const char* text) {
  std::string s;
  for (const char* c = text; c && *c; ++c)
    if (*c != '\r') s += *c;
  return s;
}

// One dump file: opened with its header, written line by line until the
// first error, which shows the dump's message once.
class Dump {
 public:
  explicit Dump(const char* error) : error_(error) {}
  ~Dump() {
    if (!opened_) return;
    file_.Close();
    MessageBox(nullptr, dump_file_path(0).c_str(),
               "Diagnostic Dump Saved to: ", MB_OK | MB_ICONEXCLAMATION);
  }
  Dump(const Dump&) = delete;
  Dump& operator=(const Dump&) = delete;

  bool Open(const sModel* m) {
    if (!file_.Create(dump_file_path(1))) {
      pm::platform::WarningBox(kOpenFailed);
      return false;
    }
    const DWORD created = m->ver;
    const bool header =
        file_.Write(Fmt("Model: %.160s\r\n", m->name ? m->name : "")) &&
        file_.Write(Fmt("Created at: Build # %d   Data Rev. %d\r\n\r\n",
                        static_cast<int>(created >> 16), static_cast<int>(created & 0xFFFF))) &&
        (!(m->mflags & kAutomationApi) ||
         file_.Write(std::string("This model was created or modified by autoapi\r\n\r\n")));
    if (!header) {
      pm::platform::WarningBox(kDiagramError);
      file_.Close();
      return false;
    }
    opened_ = true;
    return true;
  }

  bool Put(const std::string& line) {
    if (!ok_) return false;
    if (!file_.Write(line)) {
      ok_ = false;
      pm::platform::WarningBox(error_);
    }
    return ok_;
  }
  bool Line(const char* fmt, ...) {
    if (!ok_) return false;
    va_list args;
    va_start(args, fmt);
    std::string s = Format(fmt, args);
    va_end(args);
    return Put(s);
  }
  bool ok() const { return ok_; }

  // dump_qnid_line: the id in registry form, LF alone.
  bool IdLine(const PtUCObjectId* id, const std::string& prefix) {
    if (!id) return ok_;
    const GUID& g = id->GetGuid();
    return Line("%s{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}+%08X (0x%08lX)\n",
                prefix.c_str(), static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0],
                g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                static_cast<unsigned>(id->GetNumber()), Addr(id));
  }
  // dump_qnid with up to two indexes (below 0: none).
  bool Id(const PtUCObjectId* id, long first = -1, long second = -1) {
    std::string prefix = first < 0    ? std::string(13, ' ')
                         : second < 0 ? Fmt("%10ld:  ", first)
                                      : Fmt("%10ld%10ld:  ", first, second);
    if (!id) return Line("%s  ------------{ NULL }------------\n", prefix.c_str());
    return IdLine(id, prefix);
  }

 private:
  struct File : pm::platform::PrivateFile {
    bool Write(const std::string& s) { return PrivateFile::Write(s.data(), s.size()); }
  };
  File file_;
  const char* error_;
  bool opened_ = false;
  bool ok_ = true;
};

const char* IcomName(const sModel* m, int i) {
  return m->icoms && i >= 0 && i < m->icomslots && m->icoms[i].inuse ? m->icoms[i].name : nullptr;
}
const char* ActName(const sModel* m, int i) {
  return m->acts && i >= 0 && i < m->actslots && m->acts[i].inuse ? m->acts[i].name : nullptr;
}
template <typename Row>
int RowsInUse(const Row* rows, int slots) {
  int n = 0;
  for (int i = 0; rows && i < slots; ++i) n += SlotInUse(rows[i]) ? 1 : 0;
  return n;
}
const PtUCObjectId* IdOf(PtUCObjectId* const* ids, int slots, int i) {
  return ids && i >= 0 && i < slots ? ids[i] : nullptr;
}

// ---- Diagram tables -------------------------------------------------------

void DumpChart(Dump& f, _sCww* ww, sModel* m, const sPage* p) {
  const sNtree* t = p->ntree;
  COrgChart chart(ww);
  const int nrows = t ? t->nrows : 0;
  f.Line("sNrows:    cnt = %d    max = %d\r\n\r\n", nrows, t ? t->rowslots : 0);
  f.Line("   ID  nridx  nrowcnt  nrowmax\r\n\r\n");
  for (int r = 0; t && t->rows && r < nrows && r < t->rowslots && f.ok(); ++r) {
    const sNrow& row = t->rows[r];
    f.Line("%5d%9d%9d%9d\r\n", r, row.firstbox, row.nrowboxes, row.maxrowboxes);
    f.Id(row.qnid);
  }
  const int nboxes = t ? t->nboxes : 0;
  f.Line("sNboxs:    cnt = %d    max = %d\r\n\r\n", nboxes, t ? t->boxslots : 0);
  f.Line("   ID  pidx parflg actid   x1  y2   x2   y2  RGId RoleId ResId\r\n\r\n");
  CRDAssociationList* assocs = m->role_dict ? m->role_dict->GetAssociationList() : nullptr;
  for (int b = 0; t && t->boxes && b < nboxes && b < t->boxslots && f.ok(); ++b) {
    const sNbox& box = t->boxes[b];
    long group = -1, role = -1, resource = -1;
    if (assocs && assocs->IsValidIndex(box.rrgref)) {
      const CRDAssociation* a = assocs->GetItemAt(box.rrgref);
      group = a->GetRoleGroupID();
      role = a->GetRoleID();
      resource = a->GetResourceID();
    }
    f.Line("%5d%6d%7d%6d%5d%5d%5d%5d%6ld%7ld%6ld\r\n", b, box.parent, box.hasparent, box.rrgref,
           box.rect[0], box.rect[1], box.rect[2], box.rect[3], group, role, resource);
    char* text = chart.GetStackedText(b);
    f.Line("        %.170s\r\n", text ? text : "");
    farzfree(text);
    f.Id(box.qnid);
  }
}

template <typename Seg>
void DumpSegments(Dump& f, const char* title, const char* header, const Seg* segs, int n, int slots,
                  int Seg::*fixed, int Seg::*from, int Seg::*to) {
  f.Line(title, n, slots);
  f.Put(header);
  for (int i = 0; segs && i < slots && f.ok(); ++i) {
    const Seg& s = segs[i];
    if (!s.live) continue;
    f.Line("  %3d    %2x%4d%4d%6d%6d%6d%6d%6d%6d%6d%6d\r\n", i, s.labd, s.live, s.lnk, s.src_actid,
           s.snk_actid, s.src_conn, s.snk_conn, s.*fixed, s.*from, s.*to, s.aux);
  }
}

void DumpDiagram(Dump& f, const sModel* m, const sPage* p) {
  f.Line("DABS:    cnt = %d    max = %d\r\n\r\n", p->ndabs, p->dabslots);
  f.Put("   ID    UOB  act   st    x1    y1    x2    y2 tpid dqnid\r\n\r\n");
  for (int i = 0; p->dabs && i < p->dabslots && f.ok(); ++i) {
    const sDab& d = p->dabs[i];
    if (!d.inuse) continue;
    f.Line("  %3d%7ld%5d%5d%6d%6d%6d%6d%5d%10lx\r\n", i, static_cast<long>(d.boxnum), d.actid,
           d.inuse, d.rect[0], d.rect[1], d.rect[2], d.rect[3], d.fnt, Addr(d.qnid));
    if (const char* name = d.actid != -1 ? ActName(m, d.actid) : nullptr)
      f.Line("        Activity = %.170s\r\n", NoCRs(name).c_str());
  }
  DumpSegments(f, "\r\nHSEGS:    cnt = %d    max = %d\r\n\r\n",
               "   ID  labd  st  lk    sa    ka    so    ko     y    x1    x2    ta\r\n\r\n",
               p->hsegs, p->nhsegs, p->hsegslots, &sHseg::y, &sHseg::x1, &sHseg::x2);
  DumpSegments(f, "\r\nVSEGS:    cnt = %d    max = %d\r\n\r\n",
               "   ID  labd  st  lk    sa    ka    so    ko     x    y1    y2    ta\r\n\r\n",
               p->vsegs, p->nvsegs, p->vsegslots, &sVseg::x, &sVseg::y1, &sVseg::y2);
  f.Line("\r\nNLINKS:    cnt = %d    max = %d\r\n\r\n", p->nlinks, p->linkslots);
  f.Put("   ID   net    st  ltyp   lid     lqnid     sqnid     kqnid\r\n\r\n");
  for (int i = 0; p->links && i < p->linkslots && f.ok(); ++i) {
    const sNlink& l = p->links[i];
    if (!l.inuse) continue;
    f.Line("  %3d%6d%6d%6d%6d%10lx%10lx%10lx\r\n", i, l.net, l.inuse, l.lkflags, l.labref,
           Addr(l.qnids[0]), Addr(l.qnids[1]), Addr(l.qnids[2]));
  }
  f.Line("\r\nNETS:    cnt = %d    max = %d\r\n\r\n", p->nnets, p->netslots);
  f.Put(
      "   ID pnet   ic   zag  hv  st    xs    ys    xt    yt   tx1   ty1   tx2   ty2     "
      "nqnid\r\n\r\n");
  for (int i = 0; p->nets && i < p->netslots && f.ok(); ++i) {
    const sNet& n = p->nets[i];
    if (!n.inuse) continue;
    f.Line("  %3d%5d%5d%6d%4d%4d%6d%6d%6d%6d%6d%6d%6d%6d%10lx\r\n", i, n.pnet, n.icom, n.netflags,
           n.labflags, n.inuse, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay, n.lab_rect[0],
           n.lab_rect[1], n.lab_rect[2], n.lab_rect[3], Addr(n.qnid));
    if (n.icom == -1) continue;
    if (IsSwimLaneLabel(*p, n))
      f.Put("Swim Lane\r\n");
    else if (const char* name = IcomName(m, n.icom))
      f.Line("        ICOM = %.170s\r\n", name);
  }
}

// ---- Dictionary tables ----------------------------------------------------

void DumpUdpValue(Dump& f, sModel* m, const sIudf& v) {
  if (v.udf < 0 || !m->udfs || v.udf >= m->udfslots) return;
  const sUdf& u = m->udfs[v.udf];
  const std::string head = Fmt("%10lx%10lx %5d", Addr(v.qnid), Addr(v.qnid2), v.udf);
  switch (u.type) {
    case 1:
    case 2:
    case 4:
      f.Line("%s  %.170s\r\n", head.c_str(), v.val.text ? v.val.text : "");
      return;
    case 3:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
      if (u.type != 3 && is_multisel_udf(m, v.udf)) {
        f.Line("%s multi-select\r\n", head.c_str());
        f.Line("                      multi-select count = %d\r\n", v.val.sel.count);
        for (int i = 0; i < v.val.sel.count && f.ok(); ++i) {
          const int index = v.val.sel.count == 1 ? v.val.sel.one
                            : v.val.sel.many     ? v.val.sel.many[i]
                                                 : -1;
          f.Line("                        %5d %5d\r\n", i, index);
        }
        return;
      }
      f.Line("%s  %ld\r\n", head.c_str(),
             u.type == 3 ? static_cast<long>(v.val.ival) : static_cast<long>(v.val.sel.one));
      return;
    case 5:
      f.Line("%s  %c\r\n", head.c_str(), v.val.cval);
      return;
    case 6: {
      char* text =
          sht_date_str(static_cast<short>(v.val.date.year), v.val.date.month, v.val.date.day, 1);
      f.Line("%s  %s\r\n", head.c_str(), text ? text : "");
      farzfree(text);
      return;
    }
    case 7: {
      char* text = double_to_str(static_cast<BYTE>(u.fmt & 0x7F), 15, v.val.dval);
      f.Line("%s  %s\r\n", head.c_str(), text ? text : "");
      farzfree(text);
      return;
    }
    default:
      return;
  }
}

void DumpUdpValues(Dump& f, sModel* m, const sIudf* udis, int n) {
  if (!udis || n <= 0) return;
  f.Line("    UDPs:    cnt = %d\r\n", n);
  f.Put("    uiqnid   refqnid udfid  value\r\n");
  for (int i = 0; i < n && f.ok(); ++i)
    if (udis[i].udf != -1) DumpUdpValue(f, m, udis[i]);
}

void DumpUdpDefinitions(Dump& f, sModel* m) {
  f.Line("\r\nUDPs:    cnt = %d    max = %d\r\n\r\n", m->nudfs, m->udfslots);
  f.Put("     ID    type  dps     uqnid  Keywords    UDF Name\r\n\r\n");
  for (int i = 0; m->udfs && i < m->udfslots && f.ok(); ++i) {
    const sUdf& u = m->udfs[i];
    if (!u.type) continue;
    f.Line("%7d%8d 0x%2x%10lx  xxxxxxxx  %s\r\n", i, u.type, u.fmt, Addr(u.qnid),
           u.name ? u.name : "");
    const sUdfList* l = u.list;
    if (!l || l->n <= 0) continue;
    f.Put("    id     arqnid  value\r\n");
    for (int k = 0; l->vals && k < l->n && f.ok(); ++k) {
      const unsigned long id = Addr(IdOf(l->ids, l->n, k));
      switch (u.type) {
        case 8:
        case 10: {
          const char* t = static_cast<char* const*>(l->vals)[k];
          f.Line("%6d %10lx  %.170s\r\n", k, id, t ? t : "");
          break;
        }
        case 9:
          f.Line("%6d %10lx  %ld\r\n", k, id,
                 static_cast<long>(static_cast<const LONG*>(l->vals)[k]));
          break;
        case 11: {
          const uDate& d = static_cast<const uDate*>(l->vals)[k];
          f.Line("%6d %10lx  %d/%d/%d\r\n", k, id, d.day, d.month, d.year);
          break;
        }
        case 12:
          f.Line("%6d %10lx  %lf\r\n", k, id, static_cast<const double*>(l->vals)[k]);
          break;
        case 13:
          f.Line("%6d %10lx  %c\r\n", k, id, static_cast<const BYTE*>(l->vals)[k]);
          break;
        default:
          break;
      }
    }
  }
}

void DumpActivities(Dump& f, sModel* m) {
  f.Line("Activ:    cnt = %d    max = %d\r\n\r\n", m->nacts, m->actslots);
  f.Put("     ID  paid  prid       duration      frequency  state   a/b  eeid   aqnid\r\n\r\n");
  for (int i = 0; m->acts && i < m->actslots && f.ok(); ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    f.Line("  %5d%6d%6d%15.6lf%15.6f   %4x%3d/%2d%6d%10lx\r\n", i, a.orig, a.num, a.aval0, a.aval1,
           a.inuse, a.kind, a.boxtype, a.xref, Addr(IdOf(m->act_ids, m->actslots, i)));
    if (a.name) f.Line("        Activity = %.170s\r\n", NoCRs(a.name).c_str());
    if (a.costs && a.ncosts > 0) {
      f.Line("                Costs:    cnt = %d\r\n", a.ncosts);
      f.Put("                    ID   cc      cost       acqnid\r\n");
      for (int c = 0; c < a.ncosts && f.ok(); ++c)
        if (a.costs[c].ccent >= 0)
          f.Line("                 %5d%5d  %11.2lf%10lx\r\n", c, a.costs[c].ccent, a.costs[c].cost,
                 Addr(a.costs[c].qnid));
    }
    if (a.extra && a.nextra > 0) {
      f.Line("                Roles:    cnt = %d\r\n", a.nextra);
      f.Put("                    ID RRGAssocId\r\n");
      for (int r = 0; r < a.nextra && f.ok(); ++r)
        f.Line("                 %5d%11d\r\n", r, static_cast<int>(a.extra[r]));
    }
    DumpUdpValues(f, m, a.udis, a.nudis);
  }
}

template <typename List, typename Row>
void DumpRoleList(Dump& f, List* list, const char* title, const char* header, Row row) {
  f.Line(title, static_cast<int>(list->GetNumItems()));
  f.Put(header);
  for (long i = 0; i < list->GetCount() && f.ok(); ++i)
    if (list->IsValidIndex(i)) row(i, list->GetItemAt(i));
}

void DumpRoleDictionary(Dump& f, CRDRoleDictionary* rd) {
  DumpRoleList(f, rd->GetBitmapList(), "\r\nsBitmaps:   cnt = %d\r\n\r\n",
               "    ID      QNId  Name\r\n", [&](long i, const CRDBitmapImage* b) {
                 f.Line("%6d%10lx  %-25s\r\n", static_cast<int>(i), Addr(b->GetQuillonId()),
                        b->Name().c_str());
               });
  DumpRoleList(f, rd->GetRoleTypeList(), "\r\nsRole Groups:   cnt = %d\r\n\r\n",
               "    ID      QNId   BmpID ShapeType  Name\r\n", [&](long i, const CRDRoleType* r) {
                 std::string name;
                 r->GetName(name);
                 f.Line("%6d%10lx%8d%10d  %-25s\r\n", static_cast<int>(i), Addr(r->GetQuillonId()),
                        static_cast<int>(r->GetBitmapId()), static_cast<int>(r->GetShapeType()),
                        name.c_str());
               });
  DumpRoleList(f, rd->GetRoleList(), "\r\nsRoles:   cnt = %d\r\n\r\n",
               "    ID      QNId   BmpID ShapeType  Name\r\n", [&](long i, const CRDRole* r) {
                 std::string name;
                 r->GetName(name);
                 f.Line("%6d%10lx%8d%10d  %-25s\r\n", static_cast<int>(i), Addr(r->GetQuillonId()),
                        static_cast<int>(r->GetBitmapId()), static_cast<int>(r->GetShapeType()),
                        name.c_str());
               });
  DumpRoleList(f, rd->GetResourceList(), "\r\nsResources:   cnt = %d\r\n\r\n",
               "    ID      QNId  Name\r\n", [&](long i, const CRDResource* r) {
                 std::string name;
                 r->GetName(name);
                 f.Line("%6d%10lx  %-25s\r\n", static_cast<int>(i), Addr(r->GetQuillonId()),
                        name.c_str());
               });
  DumpRoleList(
      f, rd->GetAssociationList(), "\r\nsRoleAssociation:   cnt = %d\r\n\r\n",
      "    ID    RoleID   RoleGroupID    ResourceID\r\n", [&](long i, const CRDAssociation* a) {
        f.Line("%6d%10d    %10d    %10d\r\n", static_cast<int>(i), static_cast<int>(a->GetRoleID()),
               static_cast<int>(a->GetRoleGroupID()), static_cast<int>(a->GetResourceID()));
      });
}

// The role dictionary's ids, list by list.
void DumpRoleIds(Dump& f, CRDRoleDictionary* rd) {
  auto ids = [&](auto* list, const char* title) {
    f.Line(title, static_cast<int>(list->GetNumItems()));
    for (long i = 0; i < list->GetCount() && f.ok(); ++i)
      if (list->IsValidIndex(i)) f.Id(list->GetItemAt(i)->GetQuillonId(), i);
  };
  ids(rd->GetBitmapList(), "\r\nsBitmaps:   cnt = %d\r\n\r\n");
  ids(rd->GetRoleTypeList(), "\r\nsRole Groups:   cnt = %d\r\n\r\n");
  ids(rd->GetRoleList(), "\r\nsRoles:   cnt = %d\r\n\r\n");
  ids(rd->GetResourceList(), "\r\nsResources:   cnt = %d\r\n\r\n");
  ids(rd->GetAssociationList(), "\r\nsRoleAssociation:   cnt = %d\r\n\r\n");
}

}  // namespace

std::string dump_file_path(int raise) {
  std::string path = GetDefaultSectProfileString("DiagnosticDumpPath", "");
  if (path.empty()) path = pm::platform::UserTempFolder();
  if (raise) ++g_dumpCount;
  return path + Fmt("xvd%d.txt", g_dumpCount);
}

void ResetDumpCounter() { g_dumpCount = 0; }

void dump_node_tree_tables() {
  _sCww* ww = g_cww;
  if (!ww || !ww->model || !ww->dgrs || ww->dgrid < 0 || !ww->page) return;
  const sDiagr& dg = ww->dgrs[ww->dgrid];
  const bool tree = dg.kind == kDiagNodeTree;
  if (tree && dg.meth != kMethOrgChart) {
    pm::platform::WarningBox("Cannot DUMP NodeTree diagram.");
    return;
  }
  Dump f(kDiagramError);
  if (!f.Open(ww->model)) return;
  if (tree)
    DumpChart(f, ww, ww->model, ww->page);
  else
    DumpDiagram(f, ww->model, ww->page);
}

void dump_data_model_tables(sModel* m) {
  if (!m) return;
  Dump f(kDataModelError);
  if (!f.Open(m)) return;
  f.Line("Tevro Source Models:    cnt = %d    max = %d\r\n\r\n", m->nextrecs, m->nextrecs);
  for (int i = 0; m->extrecs && i < m->nextrecs && f.ok(); ++i) {
    if (!m->extrecs[i].name) continue;
    f.Line("%3d %.160s\r\n", i, m->extrecs[i].name);
    f.IdLine(m->extrecs[i].qnid, "      ");
  }
  f.Line("\n\nEnts:    cnt = %d    max = %d\r\n\r\n", m->nents, m->entslots);
  f.Put("   ID   offset TVMod st XV TV   att_Oid     eqnid/Name\r\n\r\n");
  for (int i = 0; m->ents && i < m->entslots && f.ok(); ++i) {
    const sEnt& e = m->ents[i];
    if (!(e.eflags & kEntityInUse)) continue;
    const long offset = e.tvid ? static_cast<long>(e.tvid->GetNumber()) : -1;
    f.Line("%5d%9ld%4d%5X%3X%3X%10lX%10lX", i, offset, e.tvsrc, e.eflags, e.xvonly, e.generated,
           Addr(e.tvid), Addr(e.qnid));
    if (e.name)
      f.Line(" %.190s\r\n", e.name);
    else
      f.Put("\r\n");
    f.IdLine(e.tvid, "      ");
  }
  f.Line("\r\nEAs:    cnt = %d    max = %d\r\n\r\n", m->natts, m->attslots);
  f.Put(" EAid  Eid   offset  st eXV aXV eToTV aToTV   att_Oid    eaqnid\r\n");
  for (int i = 0; m->atts && i < m->attslots && f.ok(); ++i) {
    const sEA& a = m->atts[i];
    if (!(a.eflags & kEntityInUse)) continue;
    const sEnt* e = m->ents && a.ent >= 0 && a.ent < m->entslots ? &m->ents[a.ent] : nullptr;
    const long offset = a.tvid ? static_cast<long>(a.tvid->GetNumber()) : -1;
    f.Line("\r\n%5ld%5ld%9ld%4X%4X%4X%6X%6X%10lX%10lX\r\n", static_cast<long>(i),
           static_cast<long>(a.ent), offset, a.eflags, e ? e->xvonly : 0, a.xvonly,
           e ? e->generated : 0, a.generated, Addr(a.tvid), Addr(IdOf(m->att_ids, m->attslots, i)));
    if (a.parentname) f.Line("      Role: %.180s\r\n", a.parentname);
    if (a.name) f.Line("      Base: %.180s\r\n", a.name);
    f.IdLine(a.tvid, "      att_id ");
    if (e) f.IdLine(e->tvid, "      ent_id ");
  }
  f.Line("\r\nassocs:    cnt = %ld    max = %ld\r\n\r\n", static_cast<long>(m->nassocs),
         static_cast<long>(m->assocslots));
  f.Put("    ID  icom   eid  eaid aflg    asqnid   Icom Name\r\n\r\n");
  for (int i = 0; m->assocs && i < m->assocslots && f.ok(); ++i) {
    const sAssoc& a = m->assocs[i];
    if (a.icom == -1) continue;
    f.Line("%6ld%6d%6d%6d%5d%10lX", static_cast<long>(i), a.icom, a.ent, a.att, a.aflags & 0x03,
           Addr(IdOf(m->assoc_ids, m->assocslots, i)));
    if (const char* name = IcomName(m, a.icom))
      f.Line("   %.190s\r\n", name);
    else
      f.Put("\r\n");
  }
  f.Line("\r\ncruds:    cnt = %ld    max = %ld\r\n\r\n", static_cast<long>(m->ncruds),
         static_cast<long>(m->crudslots));
  f.Put("    ID  icom   act   eid crud atyp    crqnid   Icom/Act Name\r\n\r\n");
  for (int i = 0; m->cruds && i < m->crudslots && f.ok(); ++i) {
    const sCrud& c = m->cruds[i];
    if (c.icom == -1) continue;
    f.Line("%6ld%6d%6d%6d %4X   %02X%10lX", static_cast<long>(i), c.icom, c.act, c.key3, c.cflags,
           c.arrtype, Addr(IdOf(m->crud_ids, m->crudslots, i)));
    if (const char* name = IcomName(m, c.icom))
      f.Line("   icom = %.180s\r\n", name);
    else
      f.Put("\r\n");
    if (const char* act = c.act != -1 ? ActName(m, c.act) : nullptr)
      f.Line("                                  act = %.150s\r\n", act);
  }
  f.Line("\r\niruns:    cnt = %ld    max = %ld\r\n\r\n", static_cast<long>(m->nirun),
         static_cast<long>(m->irunslots));
  f.Put("    ID  icom   act  eaid irun atyp    irqnid   Act/Icom Name\r\n\r\n");
  for (int i = 0; m->iruns && i < m->irunslots && f.ok(); ++i) {
    const sIrun& r = m->iruns[i];
    if (r.icom == -1) continue;
    f.Line("%6ld%6d%6d%6d %4x   %2x%10lX", static_cast<long>(i), r.icom, r.act, r.key3, r.cflags,
           r.arrtype, Addr(IdOf(m->irun_ids, m->irunslots, i)));
    if (const char* name = IcomName(m, r.icom)) f.Line("   icom = %.190s", name);
    if (const char* act = r.act != -1 ? ActName(m, r.act) : nullptr)
      f.Line("\r\n                                  act = %.190s\r\n", act);
    else
      f.Put("\r\n");
  }
}

void dump_dictionary_tables(sModel* m) {
  if (!m) return;
  Dump f(kModelError);
  if (!f.Open(m)) return;
  f.Line("Diagrams:    cnt = %d    max = %d\r\n\r\n", m->ndgrs, m->dgrslots);
  f.Put("     ID type etyp   st feo   act  paid   no. / Name\r\n\r\n");
  for (int i = 0; m->dgrs && i < m->dgrslots && f.ok(); ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    f.Line("  %5d%5d%5d %4x%4x%6d%6d   ", i, d.kind, d.meth, d.inuse, d.sub, d.actid, d.parent);
    if (d.pageno)
      f.Line("%.170s\r\n", d.pageno);
    else
      f.Put("\r\n");
    if (d.title) f.Line("         Dgr  %.170s\r\n", NoCRs(d.title).c_str());
    const char* act = d.actid >= 0 ? ActName(m, d.actid) : nullptr;
    if (act && (d.sub == 0 || !d.title)) f.Line("         Act  %.170s\r\n", NoCRs(act).c_str());
  }
  f.Put("\r\n     ID   dgrqnid   s23qnid   s24qnid   s25qnid   s26qnid\r\n\r\n");
  for (int i = 0; m->dgrs && i < m->dgrslots && f.ok(); ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    const sPage* p = d.page;
    f.Line("  %5d%10lx%10lx%10lx%10lx%10lx\r\n", i, Addr(p->qnid), Addr(p->qnids[0]),
           Addr(p->qnids[1]), Addr(p->qnids[2]), Addr(p->qnids[3]));
  }
  DumpUdpDefinitions(f, m);
  DumpActivities(f, m);
  f.Line("\r\nIcom:    cnt = %d    max = %d\r\n\r\n", m->nicoms, m->icomslots);
  f.Put("    ID state     iqnid  status                Name\r\n\r\n");
  for (int i = 0; m->icoms && i < m->icomslots && f.ok(); ++i) {
    const sIcom& c = m->icoms[i];
    if (!c.inuse) continue;
    f.Line(" %5d  %4x%10lx  ", i, c.inuse, Addr(IdOf(m->icom_ids, m->icomslots, i)));
    f.Line("%-20s", c.status ? c.status : "");
    if (c.name)
      f.Line("  %.140s\r\n", c.name);
    else
      f.Put("\r\n");
    DumpUdpValues(f, m, c.udis, c.nudis);
  }
  f.Line("\r\nCcent:    cnt = %d    max = %d\r\n\r\n", m->ncostctrs, m->costctrslots);
  f.Put("    ID   st    ccqnid   Name\r\n\r\n");
  for (int i = 0; m->costctrs && i < m->costctrslots && f.ok(); ++i) {
    const sCcent& c = m->costctrs[i];
    if (!c.inuse) continue;
    f.Line(" %5d %4x%10lx   ", i, c.inuse, Addr(c.qnid));
    if (c.name)
      f.Line("%.140s\r\n", c.name);
    else
      f.Put("\r\n");
  }
  const int entries = m->pal ? m->pal->palNumEntries : 0;
  f.Line("\r\nsColr:    cnt = %d\r\n\r\n", entries);
  f.Put("    ID   cpeqnid\r\n");
  for (int i = 0; m->pal && m->pal->ids && i < entries && f.ok(); ++i)
    f.Line("%6d%10lx\r\n", i, Addr(m->pal->ids[i]));
  f.Line("\r\nsTparms:   cnt = %d\r\n\r\n", m->nfonts);
  f.Put("    ID     pqnid\r\n");
  for (int i = 0; m->fonts && i < m->fontslots && f.ok(); ++i) {
    const sTparms& t = m->fonts[i];
    if (!t.inuse) continue;
    const LOGFONT& l = t.logfont;
    f.Line("%6d%10lx", i, Addr(t.qnid));
    f.Line(" %d %d %d %d %d", static_cast<int>(l.lfHeight), static_cast<int>(l.lfWidth),
           static_cast<int>(l.lfEscapement), static_cast<int>(l.lfOrientation),
           static_cast<int>(l.lfWeight));
    f.Line(" %d %d %d %d %d %d %d %d", l.lfItalic, l.lfUnderline, l.lfStrikeOut, l.lfCharSet,
           l.lfOutPrecision, l.lfClipPrecision, l.lfQuality, l.lfPitchAndFamily);
    const std::string face(l.lfFaceName, ::strnlen(l.lfFaceName, sizeof l.lfFaceName));
    f.Line(" %d  %s\r\n", t.ptsize, face.c_str());
  }
  if (m->role_dict) DumpRoleDictionary(f, m->role_dict);
  f.Put("\r\nsModel:\r\n\r\n");
  f.Put("preqnmid       qnmid   Name\r\n");
  f.Line("%10lx%10lx   %.140s\r\n\r\n", Addr(m->qnid2), Addr(m->qnid3), m->name ? m->name : "");
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots && f.ok(); ++i)
    f.Line("catqnids[%2d] = %10lx\r\n", i, Addr(m->udpcat_ids[i]));
}

void dump_model_tables(sModel* m) {
  if (!m) return;
  Dump f(kModelError);
  if (!f.Open(m)) return;
  f.Put("Model preqn:\r\n");
  f.Id(m->qnid2);
  f.Put("Model qn:\r\n");
  f.Id(m->qnid3);
  f.Line("\r\nCategories:    cnt = %d\r\n\r\n", m->udpcatslots);
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots && f.ok(); ++i) f.Id(m->udpcat_ids[i], i);
  f.Line("\r\nDiagrams:    cnt = %d    max = %d\r\n\r\n", m->ndgrs, m->dgrslots);
  for (int d = 0; m->dgrs && d < m->dgrslots && f.ok(); ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    const sPage* p = dg.page;
    // A node tree's drawing tables are empty, whatever counts it carries.
    const bool tree = dg.kind == kDiagNodeTree;
    f.Line("\r\nDiagram %d dgrqn/s23qn/s24qn/s25qn/s26qn\r\n\r\n", d);
    f.Id(p->qnid, d);
    for (const PtUCObjectId* id : p->qnids) f.Id(id, d);
    f.Put("\r\n          sDabs:\r\n\r\n");
    for (int b = 0; !tree && p->dabs && b < p->dabslots && f.ok(); ++b) f.Id(p->dabs[b].qnid, d, b);
    f.Put("\r\n          sTxts:\r\n\r\n");
    for (int t = 0; p->notes && t < p->noteslots && f.ok(); ++t) f.Id(p->notes[t].qnid, d, t);
    f.Put("\r\n          sNets:\r\n\r\n");
    for (int n = 0; !tree && p->nets && n < p->netslots && f.ok(); ++n) f.Id(p->nets[n].qnid, d, n);
    f.Put("\r\n          sNlinks:\r\n\r\n");
    for (int l = 0; !tree && p->links && l < p->linkslots && f.ok(); ++l)
      for (const PtUCObjectId* id : p->links[l].qnids) f.Id(id, d, l);
  }
  f.Line("\r\nUDP definitions:    max = %d\r\n\r\n", m->udfslots);
  for (int i = 0; m->udfs && i < m->udfslots && f.ok(); ++i) {
    f.Id(m->udfs[i].qnid, i);
    const sUdfList* l = m->udfs[i].list;
    if (m->udfs[i].type >= 8 && m->udfs[i].type <= 13 && l && l->ids)
      for (int k = 0; k < l->n && f.ok(); ++k) f.Id(l->ids[k], i, k);
  }
  f.Line("\r\nCost Centers:    max = %d\r\n\r\n", m->costctrslots);
  for (int i = 0; m->costctrs && i < m->costctrslots && f.ok(); ++i) f.Id(m->costctrs[i].qnid, i);
  auto values = [&](const sIudf* udis, int n, int owner) {
    if (!udis || n <= 0) return;
    f.Line("\r\n          UDP values  iuqn/refqn %d\r\n\r\n", owner);
    for (int v = 0; v < n && f.ok(); ++v) {
      f.Id(udis[v].qnid, owner, v);
      f.Id(udis[v].qnid2, owner, v);
    }
  };
  f.Line("\r\nActivities:    cnt = %d    max = %d\r\n", m->nacts, m->actslots);
  for (int i = 0; m->acts && i < m->actslots && f.ok(); ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    f.Put("\r\n");
    f.Id(IdOf(m->act_ids, m->actslots, i), i);
    if (a.costs && a.ncosts > 0) {
      f.Line("\r\n          Costs %d\r\n\r\n", i);
      for (int c = 0; c < a.ncosts && f.ok(); ++c) f.Id(a.costs[c].qnid, i, c);
    }
    values(a.udis, a.nudis, i);
  }
  f.Line("\r\nArrows:    cnt = %d    max = %d\r\n", m->nicoms, m->icomslots);
  for (int i = 0; m->icoms && i < m->icomslots && f.ok(); ++i) {
    f.Put("\r\n");
    f.Id(IdOf(m->icom_ids, m->icomslots, i), i);
    values(m->icoms[i].udis, m->icoms[i].nudis, i);
  }
  f.Line("\r\nEntities:    max = %d\r\n\r\n", m->entslots);
  for (int i = 0; m->ents && i < m->entslots && f.ok(); ++i) f.Id(m->ents[i].qnid, i);
  f.Line("\r\nAttributes:    max = %d\r\n\r\n", m->attslots);
  for (int i = 0; m->att_ids && i < m->attslots && f.ok(); ++i) f.Id(m->att_ids[i], i);
  f.Line("\r\nAssoc:    max = %d\r\n\r\n", m->assocslots);
  for (int i = 0; m->assoc_ids && i < m->assocslots && f.ok(); ++i) f.Id(m->assoc_ids[i], i);
  f.Line("\r\nCRUD:    max = %d\r\n\r\n", m->crudslots);
  for (int i = 0; m->crud_ids && i < m->crudslots && f.ok(); ++i) f.Id(m->crud_ids[i], i);
  f.Line("\r\nIRUN:    max = %d\r\n\r\n", m->irunslots);
  for (int i = 0; m->irun_ids && i < m->irunslots && f.ok(); ++i) f.Id(m->irun_ids[i], i);
  if (m->role_dict) DumpRoleIds(f, m->role_dict);
  const int entries = m->pal ? m->pal->palNumEntries : 0;
  f.Line("\r\nColor Palettes:    cnt = %d\r\n\r\n", entries);
  if (m->pal) {
    f.Id(m->pal->qnid);
    for (int i = 0; m->pal->ids && i < entries && f.ok(); ++i) f.Id(m->pal->ids[i], i);
  }
  f.Line("\r\nText Parameters:    max = %d\r\n\r\n", m->fontslots);
  for (int i = 0; m->fonts && i < m->fontslots && f.ok(); ++i) f.Id(m->fonts[i].qnid, i);
}

}  // namespace pm::modelfiles
