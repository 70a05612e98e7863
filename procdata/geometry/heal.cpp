#include "procdata/geometry/heal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/errlog.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/netwalk.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/seg_view.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

using namespace pm::procdata::segs;

namespace {

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
int FixedOf(int kind, Pt p) { return kind == 1 ? p.y : p.x; }
int FreeOf(int kind, Pt p) { return kind == 1 ? p.x : p.y; }
Pt SrcPt(const Seg& s) { return {s.SrcX(), s.SrcY()}; }
Pt SnkPt(const Seg& s) { return {s.SnkX(), s.SnkY()}; }
int Sign(int v) { return (v > 0) - (v < 0); }

// How many segment ends lie at each point, for the tests that a rule asks
// for many segments of a large page: a point with too few ends answers
// without a scan of its row and column. Counts may only be too high, never
// too low, while a rule runs; each rule fills them anew.
// Pages with fewer segments than this scan their short rows faster than
// they count.
constexpr int kCountFrom = 2000;

class PointCounts {
 public:
  void Reset(std::size_t ends) {
    std::size_t cap = 64;
    while (cap < 2 * ends) cap *= 2;
    if (slots_.size() < cap) slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    if (++gen_ == 0) {
      for (Slot& sl : slots_) sl.gen = 0;
      gen_ = 1;
    }
  }
  void Add(Pt pt) {
    for (std::size_t i = Hash(pt) & mask_;; i = (i + 1) & mask_) {
      Slot& sl = slots_[i];
      if (sl.gen != gen_) {
        sl = Slot{pt.x, pt.y, 1, gen_};
        return;
      }
      if (sl.x == pt.x && sl.y == pt.y) {
        ++sl.count;
        return;
      }
    }
  }
  int Count(Pt pt) const {
    for (std::size_t i = Hash(pt) & mask_;; i = (i + 1) & mask_) {
      const Slot& sl = slots_[i];
      if (sl.gen != gen_) return 0;
      if (sl.x == pt.x && sl.y == pt.y) return sl.count;
    }
  }

 private:
  struct Slot {
    int x = 0, y = 0, count = 0;
    unsigned gen = 0;
  };
  static std::size_t Hash(Pt pt) {
    const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pt.x)) << 32) |
                            static_cast<std::uint32_t>(pt.y);
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 20);
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned gen_ = 0;
};

class Healer {
 public:
  Healer(HWND hwnd, _sCww* ww) : hwnd_(hwnd), p_(ww->page), d_(&ww->dgrs[ww->dgrid]) {}

  // One pass of the rules; true when a rule changed something (restart).
  bool Pass() { return R1(1) || R1(2) || R3(1) || R3(2) || R5() || R6() || R7(); }

 private:
  Seg S(int kind, int i) { return At(p_, kind, i); }
  int N(int kind) { return Count(p_, kind); }
  int Group(const Seg& s) { return GroupOf(p_, *s.lnk); }
  int Net(const Seg& s) { return NetOf(p_, *s.lnk); }
  bool Degenerate(const Seg& s) { return *s.src == *s.snk; }

  void Repaint(int kind, int i) {
    if (kind == 1 && invalid_hseg) invalid_hseg(hwnd_, i);
    if (kind == 2 && invalid_vseg) invalid_vseg(hwnd_, i);
  }
  void Delete(int kind, int i) {
    Repaint(kind, i);
    if (kind == 1)
      del_hseg(d_, i);
    else
      del_vseg(d_, i);
  }
  // Deletes two segments of one kind, the later index first.
  // The first deletion may remove segments of this page through the tunnel
  // upkeep, so the second segment is looked up again.
  void Delete2(int kind, int a, int b) {
    const int low = a > b ? b : a;
    if (kind == 1) {
      const sHseg rec = p_->hsegs[low];
      Delete(kind, a > b ? a : b);
      if (const int i = pm::procdata::seg::FindAgain<pm::procdata::seg::H>(p_, rec, low); i >= 0)
        Delete(kind, i);
    } else {
      const sVseg rec = p_->vsegs[low];
      Delete(kind, a > b ? a : b);
      if (const int i = pm::procdata::seg::FindAgain<pm::procdata::seg::V>(p_, rec, low); i >= 0)
        Delete(kind, i);
    }
  }
  void BreakAt(Pt pt, int group) { break_links(pt.x, pt.y, group); }

  // S takes T's sink end; T is deleted.
  void Merge(int kind, int s, int t) {
    Seg a = S(kind, s), b = S(kind, t);
    *a.snk = *b.snk;
    *a.snk_conn = *b.snk_conn;
    *a.snk_actid = *b.snk_actid;
    *a.labd |= *b.labd & (kLabel | kSnkStyle | kSnkBorder);
    Delete(kind, t);
  }

  int NewLinkOfNet(int net) { return new_link(d_, net >= 0 ? net : -1); }

  // Both ends of a segment touch the point.
  static bool Touches(const Seg& s, Pt pt) { return SrcPt(s) == pt || SnkPt(s) == pt; }

  // R1 (kind 1) and R2 (kind 2): degenerate segments, last to first.
  bool R1(int k) {
    const int c = 3 - k;
    for (int i = N(k) - 1; i >= 0; --i) {
      Seg d = S(k, i);
      if (!Degenerate(d)) continue;
      const Pt P = SrcPt(d);
      const int lnk = *d.lnk;
      const int group = Group(d);
      if (*d.src_conn == 0 && *d.snk_conn == 0) {
        int a = -1, b = -1;
        ForLine(p_, c, FixedOf(c, P), [&](int j) {
          Seg s = S(c, j);
          if (*s.lnk != lnk) return true;
          if (a < 0 && SnkPt(s) == P) a = j;
          if (b < 0 && SrcPt(s) == P && j != a) b = j;
          return true;
        });
        if (a >= 0 && b >= 0) {
          if (*d.labd & kLabel) {
            *S(c, a).labd |= kLabel;
            if (sNet* n = NetRec(p_, NetOf(p_, lnk)))
              n->labflags = static_cast<BYTE>((n->labflags & ~3) | (k == 1 ? 2 : 1));
          }
          Merge(c, a, b);
        }
        Delete(k, i);
        return true;
      }
      if (*d.src_conn == -1 && *d.snk_conn == -1) {
        Delete(k, i);
        BreakAt(P, group);
        return true;
      }
      const bool mixed =
          (*d.src_conn == 0 && *d.snk_conn == -1) || (*d.src_conn == -1 && *d.snk_conn == 0);
      if (mixed && Overlap(k, i, P, lnk, group)) return true;
    }
    return false;
  }

  // R1.3: overlapping branches at the degenerate segment i at P.
  bool Overlap(int k, int i, Pt P, int lnk, int group) {
    const int c = 3 - k;
    const int at = FreeOf(c, P);
    int a = -1, b = -1, dirA = 0;
    ForLine(p_, c, FixedOf(c, P), [&](int j) {
      Seg s = S(c, j);
      if (*s.lnk != lnk || !Touches(s, P) || Degenerate(s)) return true;
      a = j;
      dirA = Sign((*s.src == at ? *s.snk : *s.src) - at);
      return false;
    });
    if (a < 0) return false;
    ForLine(p_, c, FixedOf(c, P), [&](int j) {
      Seg s = S(c, j);
      if (*s.lnk == lnk || !Touches(s, P) || Degenerate(s)) return true;
      if (Sign((*s.src == at ? *s.snk : *s.src) - at) != dirA) return true;
      b = j;
      return false;
    });
    if (b < 0) return false;
    Seg A = S(c, a), B = S(c, b);
    if (Net(A) != Net(B)) return false;
    const bool a_src_at = *A.src == at, b_src_at = *B.src == at;
    const int dA = std::abs((a_src_at ? *A.snk : *A.src) - at);
    const int dB = std::abs((b_src_at ? *B.snk : *B.src) - at);
    const int cA = a_src_at ? *A.snk_conn : *A.src_conn;
    const int cB = b_src_at ? *B.snk_conn : *B.src_conn;
    if (!(cA < 1 || cB < 1) || !(cA < 1 || dB <= dA) || !(cB < 1 || dA <= dB) || dA == dB)
      return false;
    const bool a_shorter = dA < dB;
    if ((a_shorter ? cA : cB) != 0) return false;
    const int shorter = a_shorter ? a : b, longer = a_shorter ? b : a;
    Seg sh = S(c, shorter), lo = S(c, longer);
    const bool sh_src_at = *sh.src == at;
    const int far = sh_src_at ? *sh.snk : *sh.src;
    const Pt F = c == 1 ? Pt{far, FixedOf(c, P)} : Pt{FixedOf(c, P), far};
    if (*lo.src == at)
      *lo.src = far;
    else
      *lo.snk = far;
    const int source_link = get_source_link(F.x, F.y, group);
    const int net = source_link >= 0 ? NetOf(p_, source_link) : Net(sh);
    const int nl = NewLinkOfNet(net);
    *S(c, shorter).lnk = nl;
    BreakAt(F, group);
    BreakAt(P, group);
    const bool labelled = *S(k, i).labd & kLabel;
    Delete(k, i);
    if (labelled) relabel_link(hwnd_, lnk);
    return true;
  }

  // The number of segments of kind c of the group with an end at P, and
  // whether exactly one does and it starts (ends) there.
  int Touching(int c, Pt P, int group, int except1, int except2, int* only, bool* starts) {
    int n = 0;
    ForLine(p_, c, FixedOf(c, P), [&](int j) {
      if (j == except1 || j == except2) return true;
      Seg s = S(c, j);
      // The cheap test first: most segments of the line are elsewhere.
      if (!Touches(s, P) || Group(s) != group) return true;
      ++n;
      if (only) *only = j;
      if (starts) *starts = SrcPt(s) == P;
      return true;
    });
    return n;
  }

  // R3 (kind 1) and R4 (kind 2): joins, last to first.
  bool R3(int k) {
    const int c = 3 - k;
    // The source ends of this kind: a bend's continuation on its line
    // starts where the bend is.
    const bool counted = N(1) + N(2) >= kCountFrom;
    if (counted) {
      starts_.Reset(static_cast<std::size_t>(N(k)));
      for (int i = 0; i < N(k); ++i) starts_.Add(SrcPt(S(k, i)));
    }
    for (int h = N(k) - 1; h >= 0; --h) {
      if (h >= N(k)) continue;
      Seg H = S(k, h);
      if (*H.snk_conn == -1) {
        const int group = Group(H);
        const Pt P = SnkPt(H);
        bool vs_starts = false;
        const int NV = Touching(c, P, group, -1, -1, nullptr, &vs_starts);
        const bool VS = NV == 1 && vs_starts;
        bool changed = false;
        bool restart = false;
        ForLine(p_, k, FixedOf(k, P), [&](int kk) {
          if (kk == h) return true;
          Seg K = S(k, kk);
          H = S(k, h);
          if (!(SrcPt(K) == P) || Group(K) != group) return true;
          const int NO = Touching(k, P, group, h, kk, nullptr, nullptr);
          if (Net(H) != Net(K)) {
            if (NO != 0 || NV != 0 || ((*H.labd & kLabel) && (*K.labd & kLabel))) return true;
            const bool lh = link_labeled(*H.lnk), lk = link_labeled(*K.lnk);
            if (!(lh && lk)) {
              sNlink* from = LinkOf(p_, lh ? *K.lnk : *H.lnk);
              const sNlink* to = LinkOf(p_, lh ? *H.lnk : *K.lnk);
              if (!lh && !lk) {
                from = LinkOf(p_, *K.lnk);
                to = LinkOf(p_, *H.lnk);
              }
              if (from && to) from->net = to->net;
            } else if (!(*K.labd & kLabel)) {
              *K.lnk = *H.lnk;
              if (*K.snk_conn == 0) BreakAt(SnkPt(K), group);
            } else {
              *H.lnk = *K.lnk;
              if (*H.src_conn == 0) BreakAt(SrcPt(H), group);
            }
            changed = true;
          }
          const int dH = *H.src - FreeOf(k, P);
          const int dK = *K.snk - FreeOf(k, P);
          if (dH == 0 || dK == 0) return true;
          if (Sign(dH) == Sign(dK)) {
            if (NV != 0) {
              if (Split(k, h, kk, P, group, VS, dH, dK)) {
                restart = true;
                return false;
              }
              return true;
            }
            if (std::abs(dH) < std::abs(dK)) {
              g_newrelinkx = H.SrcX();
              g_newrelinky = H.SrcY();
            } else {
              g_newrelinkx = K.SnkX();
              g_newrelinky = K.SnkY();
            }
          }
          if (NV == 0 && NO == 0) {
            Repaint(k, h);
            Repaint(k, kk);
            const Pt far = SnkPt(K);
            const int hl = *H.lnk, kl = *K.lnk;
            adj_stk(group, P.x, P.y, far.x, far.y);
            Merge(k, h, kk);
            if (hl != kl) subslink(kl, hl);
            restart = true;
            return false;
          }
          return true;
        });
        if (restart) return true;
        (void)changed;
      } else if (*H.snk_conn == 0 &&
                 (!counted || starts_.Count(SnkPt(H)) > (Degenerate(H) ? 1 : 0))) {
        const Pt P = SnkPt(H);
        int found = -1;
        ForLine(p_, k, FixedOf(k, P), [&](int kk) {
          Seg K = S(k, kk);
          if (kk != h && *K.lnk == *H.lnk && SrcPt(K) == P && *K.src_conn == 0) {
            found = kk;
            return false;
          }
          return true;
        });
        if (found >= 0) {
          Merge(k, h, found);
          return true;
        }
      }
      if (h >= N(k)) continue;
      H = S(k, h);
      if (*H.src_conn == -1 && Cut(k, h, Group(H))) return true;
    }
    return false;
  }

  // R3.1.2 with vertical segments at P: the overlap of H and K is split.
  bool Split(int k, int h, int kk, Pt P, int group, bool VS, int dH, int dK) {
    Seg H = S(k, h), K = S(k, kk);
    Repaint(k, h);
    Repaint(k, kk);
    const int aH = std::abs(dH), aK = std::abs(dK);
    const int hnet = Net(H);
    if (VS) {
      if (aK < aH && *K.snk_conn < 1) {
        *H.snk = *K.snk;
        *K.src = *K.snk;
        *K.snk = FreeOf(k, P);
        *K.snk_conn = *K.src_conn;
        *K.lnk = NewLinkOfNet(hnet);
        BreakAt(SrcPt(S(k, kk)), group);
        return true;
      }
      if (aH < aK && *H.src_conn < 1) {
        *K.src = *H.src;
        if (*H.src_conn == 0) {
          const Pt src = SrcPt(H);
          const int l = get_source_link(src.x, src.y, group);
          *H.lnk = NewLinkOfNet(l >= 0 ? NetOf(p_, l) : Net(K));
        }
        BreakAt(SrcPt(S(k, kk)), group);
        return true;
      }
      return false;
    }
    if (aK < aH && *K.snk_conn < 1) {
      *H.snk = *K.snk;
      const int l = get_source_link(P.x, P.y, group);
      *K.lnk = NewLinkOfNet(l >= 0 ? NetOf(p_, l) : hnet);
      BreakAt(SnkPt(S(k, h)), group);
      return true;
    }
    if (aH < aK && *H.src_conn == 0) {
      const int hsrc = *H.src;
      const int kfar = *K.snk;
      if (*K.snk_conn == 0) {
        const int knet = Net(K);
        *H.lnk = *K.lnk;
        *H.snk_conn = 0;
        *K.lnk = NewLinkOfNet(knet);
      } else {
        *H.snk_conn = *K.snk_conn;
        *H.snk_actid = *K.snk_actid;
        *K.snk_conn = -1;
        *K.snk_actid = -1;
        std::swap(*H.labd, *K.labd);
        *H.lnk = NewLinkOfNet(hnet);
      }
      if (!(*H.labd & kLabel) && *K.labd != 0) {
        *H.labd |= kLabel;
        *K.labd &= static_cast<BYTE>(~kLabel);
      } else if (*H.labd & kLabel) {
        *K.labd |= kLabel;
        *H.labd &= static_cast<BYTE>(~kLabel);
      }
      *H.snk = kfar;
      *K.snk = hsrc;
      BreakAt(SrcPt(S(k, h)), group);
      return true;
    }
    return false;
  }

  // R3.3: two branches leaving one node in the same direction share their
  // common part.
  bool Cut(int k, int h, int group) {
    Seg H = S(k, h);
    const Pt P = SrcPt(H);
    bool changed = false;
    ForLine(p_, k, FixedOf(k, P), [&](int kk) {
      if (kk == h) return true;
      Seg K = S(k, kk);
      if (!(SrcPt(K) == P) || *K.src_conn != -1) return true;
      if (Sign(*K.snk - *K.src) != Sign(*H.snk - *H.src) || Net(K) != Net(H)) return true;
      if (*H.snk_conn >= 1 && *K.snk_conn >= 1) return true;
      const int lh = std::abs(*H.snk - *H.src), lk = std::abs(*K.snk - *K.src);
      if (lh == lk) return true;
      Seg sh = lh < lk ? H : K, lo = lh < lk ? K : H;
      const int shorter = lh < lk ? h : kk;
      if (*sh.snk_conn >= 1 || (*sh.labd & kSnkBorder)) return true;
      *lo.src = *sh.snk;
      const Pt F = SnkPt(sh);
      const int l = get_source_link(F.x, F.y, group);
      *S(k, shorter).lnk = NewLinkOfNet(l >= 0 ? NetOf(p_, l) : Net(sh));
      BreakAt(F, group);
      changed = true;
      return false;
    });
    return changed;
  }

  // R5: a node where one horizontal and one vertical segment meet is a bend.
  bool R5() {
    bool changed = false;
    for (int h = 0; h < N(1); ++h) {
      for (const bool at_source : {true, false}) {
        Seg H = S(1, h);
        if ((at_source ? *H.src_conn : *H.snk_conn) != -1) continue;
        const int group = Group(H);
        const Pt P = at_source ? SrcPt(H) : SnkPt(H);
        if (Touching(1, P, group, h, -1, nullptr, nullptr) != 0) continue;
        int v = -1;
        bool starts = false;
        if (Touching(2, P, group, -1, -1, &v, &starts) != 1) continue;
        if (at_source == starts) continue;  // V must end where H starts, start where H ends
        Seg V = S(2, v);
        int* hc = at_source ? H.src_conn : H.snk_conn;
        int* vc = at_source ? V.snk_conn : V.src_conn;
        const int hl = *H.lnk, vl = *V.lnk;
        if (Net(H) == Net(V)) {
          *hc = *vc = 0;
          if (at_source) {
            if (const sNlink* l = LinkOf(p_, hl); l && l->inuse) subslink(hl, vl);
          } else {
            if (const sNlink* l = LinkOf(p_, vl); l && l->inuse) subslink(vl, hl);
          }
          changed = true;
        } else {
          const bool lh = link_labeled(hl), lv = link_labeled(vl);
          if (lh == lv) continue;
          subslink(lh ? vl : hl, lh ? hl : vl);
          *hc = *vc = 0;
          changed = true;
        }
      }
    }
    return changed;
  }

  // Whether a segment of the group other than segment i of kind k, and not
  // degenerate, ends at P (chk_att_segs' count of ends, stopped at the
  // first).
  bool OtherEndsAt(int k, int i, Pt P, int group) {
    bool found = false;
    for (int c = 1; c <= 2 && !found; ++c)
      ForLine(p_, c, FixedOf(c, P), [&](int j) {
        if (c == k && j == i) return true;
        Seg s = S(c, j);
        if (!(SnkPt(s) == P) || Degenerate(s) || Group(s) != group) return true;
        found = true;
        return false;
      });
    return found;
  }

  // R6: a free piece that runs against the flow is turned round.
  bool R6() {
    bool changed = false;
    // The sink ends of the segments that are not points.
    const bool counted = N(1) + N(2) >= kCountFrom;
    if (counted) {
      ends_.Reset(static_cast<std::size_t>(N(1) + N(2)));
      for (int k = 1; k <= 2; ++k)
        for (int i = 0; i < N(k); ++i)
          if (Seg s = S(k, i); !Degenerate(s)) ends_.Add(SnkPt(s));
    }
    for (int k = 1; k <= 2; ++k) {
      for (int i = 0; i < N(k); ++i) {
        Seg s = S(k, i);
        if (*s.src_conn >= 1 || *s.snk_conn >= 1) continue;
        // On a settled page no other segment ends where a free piece ends:
        // that is tested first, and the ends are counted only past it.
        if (counted && ends_.Count(SnkPt(s)) <= (Degenerate(s) ? 0 : 1)) continue;
        const int group = Group(s);
        if (!OtherEndsAt(k, i, SnkPt(s), group)) continue;
        int es = 0, ss = 0, ek = 0, sk = 0;
        chk_att_segs(group, k, i, 1, &ek, &sk);
        chk_att_segs(group, k, i, 0, &es, &ss);
        if ((es == 0 || sk == 0) && ss > 0) {
          std::swap(*s.src, *s.snk);
          std::swap(*s.src_conn, *s.snk_conn);
          if (counted) ends_.Add(SnkPt(s));
          changed = true;
        }
      }
    }
    return changed;
  }

  // R7: a piece between two nodes that leads nowhere, or that splits one
  // net, is put right.
  bool R7() {
    for (int k = 1; k <= 2; ++k) {
      for (int i = 0; i < N(k); ++i) {
        Seg s = S(k, i);
        if (*s.src_conn != -1 || *s.snk_conn != -1) continue;
        if (k == 2 && link_labeled(*s.lnk)) continue;
        for (const bool at_sink : {true, false}) {
          s = S(k, i);
          const int net = Net(s), group = Group(s);
          const Pt P = at_sink ? SnkPt(s) : SrcPt(s);
          const int M = count_real_conns(group, P.x, P.y);
          if (M != 1 && M != 2) continue;
          reset_cycleflags(p_);
          const int first = at_sink ? fwdnet(group, net, k, i) : backnet(group, net, k, i);
          reset_cycleflags(p_);
          if (first != net) {
            const int second = at_sink ? backnet(group, net, k, i) : fwdnet(group, net, k, i);
            reset_cycleflags(p_);
            // At the sink the net ahead is taken when one lies behind, at the
            // source the net behind when one lies ahead.
            const int take = first;
            const int other = second;
            if (other != -1) {
              if (take != -1)
                if (sNlink* l = LinkOf(p_, *s.lnk)) l->net = take;
              if (*s.labd & kLabel) {
                const Pt q = at_sink ? SrcPt(s) : SnkPt(s);
                const int l = at_sink ? get_back_link(q.x, q.y, net) : get_fwd_link(q.x, q.y, net);
                relabel_link(hwnd_, l);
              }
            }
          }
          if (M == 1) {
            Delete(k, i);
            return true;
          }
        }
      }
    }
    return false;
  }

  // Kept from call to call: a page is healed after every edit.
  static PointCounts& Counts(int which) {
    static PointCounts counts[2];
    return counts[which];
  }
  PointCounts& starts_ = Counts(0);
  PointCounts& ends_ = Counts(1);
  HWND hwnd_;
  sPage* p_;
  sDiagr* d_;
};

}  // namespace

void heal_segs(HWND hwnd) {
  if (!g_cww || !g_cww->page || !g_cww->model || !g_cww->dgrs || g_cww->dgrid < 0 ||
      g_cww->dgrid >= g_cww->model->dgrslots)
    return;
  Healer healer(hwnd, g_cww);
  bool restarted = false;
  // Every rule makes the page simpler, so the passes end; a damaged page
  // that would keep two rules undoing each other is left after this many.
  const long limit = 16L * (g_cww->page->nhsegs + g_cww->page->nvsegs) + 64;
  for (long pass = 0;; ++pass) {
    if (s_noheal) return;
    g_more = 1;
    if (!healer.Pass()) break;
    restarted = true;
    if (pass >= limit) {
      LOG_ERROR(0, 0, "heal_segs: the segments of diagram %d do not settle", g_cww->dgrid);
      break;
    }
  }
  g_more = 0;
  if (restarted) dirty_dgr_graphic(g_cww->model, g_cww->dgrid);
}
