/*
 * Numbers the diagrams of a model and answers related questions about activities, boxes and window
 * titles. A full renumbering first gives reused activities new records, then warns about
 * activities with several main diagrams, then numbers the decompositions down from the context
 * diagram, and last numbers the IDEF3 flows by activity. The first two steps borrow two bits of
 * the activities' inuse byte as marks, which have to be cleared before and after each use. The
 * remaining functions pick free numbers, find the diagram that belongs to an activity, compose
 * titles and keep labels on the page.
 */
#include "procdata/core/dgr_numbering.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winpath.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/state_internal.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

// Both marks live in the inuse byte beside the in-use state, so they must not outlast the pass
// that sets them.
constexpr BYTE kShownOnce = 0x80;   // activity mark: shown on a diagram
constexpr BYTE kShownTwice = 0x20;  // activity mark: shown a second time

bool DefaultOsVersion(OsVersion* v) {
  v->platform = 2;
  v->major = 10;
  v->minor = 0;
  return true;
}

OsVersionSource g_os_source = &DefaultOsVersion;

// Answers null for a missing model or table and for an index out of range, so callers need only
// one test.
sDiagr* Diag(const sModel* m, int i) {
  if (!m || !m->dgrs || i < 0 || i >= m->dgrslots) return nullptr;
  return &m->dgrs[i];
}

bool InUse(const sDiagr* d) { return d && DiagSlotInUse(*d); }

sActiv* Act(const sModel* m, int id) {
  if (!m || !m->acts || id < 0 || id >= m->actslots) return nullptr;
  return &m->acts[id];
}

// Null covers a missing, a freed and an unnamed activity alike; callers then choose their own
// substitute.
const char* ActName(const sModel* m, int id) {
  const sActiv* a = Act(m, id);
  return a && a->inuse && a->name ? a->name : nullptr;
}

int ActivityBoxes(const sPage* p) {
  if (!p || !p->dabs) return 0;
  // Clamps ndabs to 0..dabslots, so a bad count cannot lead outside the array: 12 boxes in 8 slots
  // give 8, and -1 gives 0.
  return p->ndabs < p->dabslots ? (p->ndabs < 0 ? 0 : p->ndabs) : p->dabslots;
}

std::string Str(const char* s) { return s ? s : ""; }

void ClearMarks(sModel* m) {
  for (int i = 0; m->acts && i < m->actslots; ++i)
    m->acts[i].inuse &= static_cast<BYTE>(~(kShownOnce | kShownTwice));
}

// Replaces the text an owned field holds.
void SetText(char*& field, const std::string& text) {
  // The new text is held in its own std::string, so it may have been built from the text that is
  // freed here.
  farzfree(field);
  field = DupText(text.c_str());
}

// A two-argument message. The table's templates of two arguments normally
// carry an order prefix; one that has none (10431 is stored without it) is
// filled in order instead of losing its first characters to the prefix.
std::string TwoArgMessage(pm::uiresources::StringId id, const std::string& a,
                          const std::string& b) {
  const std::string tmpl = LoadMsgStr(id);
  if (tmpl.size() >= 2 && (tmpl.compare(0, 2, "12") == 0 || tmpl.compare(0, 2, "21") == 0))
    return LoadMsgStr2(id, a.c_str(), b.c_str());
  std::string out;
  int used = 0;
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    // "%s in %s" with A and B becomes "A in B". Once both arguments are used, a further %s is
    // copied as it stands.
    if (tmpl[i] == '%' && i + 1 < tmpl.size() && tmpl[i + 1] == 's' && used < 2) {
      out += used++ == 0 ? a : b;
      ++i;
    } else {
      out += tmpl[i];
    }
  }
  return out;
}

std::string DiagramActivityName(const sModel* m, const sDiagr& d, int index) {
  // A diagram whose activity has no usable name is called untitled, with its slot index to tell it
  // from others.
  if (const char* name = ActName(m, d.actid)) return name;
  return LoadMsgStr1d(kStrUntitled, index);
}

bool MainDecomposition(const sDiagr& d) {
  return DiagSlotInUse(d) && d.sub == 0 && d.kind != kDiagContext && d.kind != kDiagNodeTree &&
         (d.meth == kMethIdef0 || d.meth == kMethDfd);
}

// So
// that the whole procedure starts again.
bool MarkAndReplaceReused(sModel* m) {
  // Marks from an earlier round would count activities twice, so every round begins without any.
  ClearMarks(m);
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    // A diagram without an activity gets a new one here, so the passes below have an id to record
    // as orig.
    if ((d.meth == kMethIdef0 || d.meth == kMethDfd) && d.actid == -1) d.actid = new_activ(m);
    if (d.sub != 0 || d.kind == kDiagNodeTree || d.meth >= kMethOrgChart || !d.page) continue;
    const sPage* p = d.page;
    for (int b = 0; b < ActivityBoxes(p); ++b) {
      if (!p->dabs[b].inuse) continue;
      sActiv* a = Act(m, p->dabs[b].actid);
      if (!a || !a->inuse) continue;
      // The first box sets one mark and the second the other, so an inuse of 0x01 goes to 0x81 and
      // then 0xA1. Further boxes change nothing; the code needs to know only "more than once".
      a->inuse |= (a->inuse & kShownOnce) ? kShownTwice : kShownOnce;
      // A box type that is not yet set is taken from the first diagram found to show the activity;
      // one already set is kept.
      if (a->boxtype == 0 && a->kind == 0)
        a->boxtype = static_cast<BYTE>(d.meth <= kMethIdef3 ? d.meth + 1 : 3);
    }
  }
  // Notes which diagrams are the parent of another one, so that the loop below can leave the boxes
  // of those diagrams alone.
  std::vector<char> has_child(static_cast<std::size_t>(m->dgrslots), 0);
  for (int j = 0; j < m->dgrslots; ++j) {
    const sDiagr& c = m->dgrs[j];
    if (DiagSlotInUse(c) && c.sub == 0 && c.kind != kDiagContext && c.kind != kDiagNodeTree &&
        c.parent >= 0 && c.parent < m->dgrslots)
      has_child[static_cast<std::size_t>(c.parent)] = 1;
  }
  // Runs from the last slot down, so of several diagrams without children the one in the highest
  // slot gets the new activity first.
  for (int i = m->dgrslots - 1; i >= 0; --i) {
    sDiagr& d = m->dgrs[i];
    if (!MainDecomposition(d) || !d.page) continue;
    sPage* p = d.page;
    for (int b = 0; b < ActivityBoxes(p); ++b) {
      if (!p->dabs[b].inuse) continue;
      const int old_id = p->dabs[b].actid;
      sActiv* a = Act(m, old_id);
      if (!a || !a->inuse) continue;
      a->orig = d.actid;
      if (!(a->inuse & kShownTwice) || has_child[static_cast<std::size_t>(i)]) continue;
      const std::string reused = a->name ? a->name : LoadMsgStr1d(kStrUntitledObject, old_id);
      const std::string text =
          TwoArgMessage(kStrDiagramReusedActivityBeing, DiagramActivityName(m, d, i), reused);
      AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
      const int new_id = new_activ(m);
      // Segments that began or ended at the old activity must follow the box to the new id, or
      // they would refer to an activity this box no longer shows.
      for (int s = 0; p->hsegs && s < p->nhsegs; ++s) {
        if (p->hsegs[s].src_actid == old_id) p->hsegs[s].src_actid = new_id;
        if (p->hsegs[s].snk_actid == old_id) p->hsegs[s].snk_actid = new_id;
      }
      for (int s = 0; p->vsegs && s < p->nvsegs; ++s) {
        if (p->vsegs[s].src_actid == old_id) p->vsegs[s].src_actid = new_id;
        if (p->vsegs[s].snk_actid == old_id) p->vsegs[s].snk_actid = new_id;
      }
      p->dabs[b].actid = new_id;
      // The new record is reached through m->acts; `a` was taken before new_activ and is not used
      // after it.
      SetBoxType(&d, &m->acts[new_id], 0);
      m->acts[new_id].orig = d.actid;
      // One replacement makes the marks out of date, so the caller runs the whole pass again.
      return true;
    }
  }
  // No reuse is left to replace. The marks are still set at this point, and renum_dgrs clears
  // them.
  return false;
}

// The first main decomposition (kind 1, sub 0, methodology 0 or 1) of each
// activity and the one after it, for "the first one other than p".
struct ChildIndex {
  // Maps an activity to its first two diagrams in slot order; the second is -1 while there is just
  // one.
  std::unordered_map<int, std::pair<int, int>> first_two;

  explicit ChildIndex(const sModel* m) {
    for (int j = 0; j < m->dgrslots; ++j) {
      const sDiagr& c = m->dgrs[j];
      if (!DiagSlotInUse(c) || c.sub != 0 || c.kind != kDiagDecomposition ||
          (c.meth != kMethIdef0 && c.meth != kMethDfd))
        continue;
      auto [it, fresh] = first_two.try_emplace(c.actid, j, -1);
      // Only the second diagram is recorded; later ones are ignored because excluding one diagram
      // needs at most two candidates.
      if (!fresh && it->second.second < 0) it->second.second = j;
    }
  }
  int ChildOf(int actid, int other_than) const {
    const auto it = first_two.find(actid);
    if (it == first_two.end()) return -1;
    // With diagrams 3 and 7 for an activity, excluding 3 gives 7 and excluding any other gives 3.
    // If 3 is the only one, excluding it gives -1.
    return it->second.first != other_than ? it->second.first : it->second.second;
  }
};

void NumberChildren(sModel* m, int top) {
  // Goes down the tree depth first with a stack of its own instead of recursion. The index can be
  // built once, because the loop changes titles, numbers and parents but not the fields the index
  // is made from.
  const ChildIndex index(m);
  struct Frame {
    int diagram;
    int box;
  };
  // A diagram already on the path is not entered again: a cycle of
  // decompositions in a damaged file would otherwise never end.
  std::vector<char> on_path(static_cast<std::size_t>(m->dgrslots), 0);
  std::vector<Frame> path{{top, 0}};
  on_path[static_cast<std::size_t>(top)] = 1;
  while (!path.empty()) {
    Frame& f = path.back();
    const sDiagr& p = m->dgrs[f.diagram];
    const sPage* page = p.page;
    if (f.box >= ActivityBoxes(page)) {
      // A finished diagram leaves the path, so only ancestors are barred from being entered, not
      // diagrams met elsewhere.
      on_path[static_cast<std::size_t>(f.diagram)] = 0;
      path.pop_back();
      continue;
    }
    // The box is advanced before going down, so that on return this frame continues with the next
    // one.
    const int b = f.box++;
    const sDab& box = page->dabs[b];
    if (!box.inuse) continue;
    const int ci = index.ChildOf(box.actid, f.diagram);
    if (ci < 0 || on_path[static_cast<std::size_t>(ci)]) continue;
    sDiagr& c = m->dgrs[ci];
    // A named activity supplies the name of its diagram, so a separate title is dropped.
    if (c.title && ActName(m, c.actid)) c.title = static_cast<char*>(farzfree(c.title));
    int n;
    // Below the context diagram the number is the box position from 0. Below IDEF0 it is the
    // position from 1, unless kModelRenumberActs is set; otherwise boxnum + 1 is used.
    if (p.kind == kDiagContext)
      n = b;
    else if (!(m->mflags & kModelRenumberActs) && p.meth == kMethIdef0)
      n = b + 1;
    else
      n = box.boxnum + 1;
    // The parent's number is already final here, as parents are handled before children. Box 0 of
    // context "0" gives "0.0", and box 1 of that IDEF0 diagram gives "0.0.2".
    SetText(c.dgrno, Str(p.dgrno) + "." + std::to_string(n));
    c.parent = f.diagram;
    on_path[static_cast<std::size_t>(ci)] = 1;
    path.push_back({ci, 0});  // f is not used after this
  }
}

// The text of a diagram number after its leading "0." pairs and zeros, as
// the window title shows it.
std::string TitleNumber(const char* dgrno) {
  // "0.0.2" becomes "2". "0.0" and "0" lose everything and are given back one "0", and a rest that
  // begins with F gets a "0" in front. The argument must not be null.
  const char* rest = dgrno;
  while (rest[0] == '0' && rest[1] == '.') rest += 2;
  while (*rest == '0') ++rest;
  if (!*rest || *rest == 'F' || *rest == 'f') return std::string("0") + rest;
  return rest;
}

}  // namespace

// Turns a Windows version into a small code: 1 to 3 for platform 1, 4 to 6 for platform 2, and 0
// when it is not recognised. On platform 2, version 5.0 gives 5, while 5.1 and 10.0 both give 6.
int OsCodeForVersion(DWORD platform, DWORD major, DWORD minor) {
  if (platform == 1) {
    if (major != 4) return 0;
    return minor == 0 ? 1 : minor == 10 ? 2 : 3;
  }
  if (platform == 2) {
    if (major < 5) return 4;
    return major == 5 && minor == 0 ? 5 : 6;
  }
  return 0;
}

OsVersionSource SetOsVersionSource(OsVersionSource source) {
  OsVersionSource previous = g_os_source;
  // Null restores the default source, so the pointer can be called without a test; the previous
  // source is returned so that it can be put back.
  g_os_source = source ? source : &DefaultOsVersion;
  return previous;
}

std::string DiagramWindowTitle(sModel* m, int index) {
  const sDiagr* d = Diag(m, index);
  if (!d || d->kind >= 3) return {};
  std::string text;
  if (d->meth != kMethOrgChart) {
    // `t` supplies the number and `d` the letter and the name. They differ for a node tree, which
    // borrows the number of its activity's decomposition and has no title at all if there is none.
    const sDiagr* t = d;
    if (d->kind == kDiagNodeTree) {
      t = Diag(m, tc_get_dgr_of_actid(m, d->actid));
      if (!t) return {};
    }
    text = "(";
    // A flow's number text is whole (prefix and dots), also as the root
    // of a node tree.
    if ((t->meth == kMethIdef3 || d->sub != 0) && t->dgrno) {
      text += Str(t->dgrno);
    } else {
      text += Str(m->actprefix);
      // A context diagram numbered "0" with the prefix A is shown as "A-0".
      if (t->kind == kDiagContext && t->meth != kMethIdef3 && t->meth != kMethSwimLane) text += "-";
      if (t->dgrno) text += TitleNumber(t->dgrno);
    }
    if (d->kind == kDiagNodeTree)
      text += LoadMsgStr(kStrN3);
    else if (d->meth == kMethDfd)
      text += LoadMsgStr(kStrD4);
    else if (d->meth == kMethIdef3 || d->meth == kMethSwimLane)
      text += LoadMsgStr(kStrI32);
    text += ") ";
  }
  const char* name = nullptr;
  // Node trees and sub diagrams prefer their own title; without one they fall back to the activity
  // name like the others.
  if ((d->kind == kDiagNodeTree || d->sub != 0) && d->title)
    name = d->title;
  else if (d->actid != -1)
    name = ActName(m, d->actid);
  if (name) {
    char* stripped = CopyStringStripCRs(name);
    text += Str(stripped);
    farzfree(stripped);
  }
  text += " - ";
  text += Str(m->name);
  if (m->filename) {
    text += "  [";
    text += pm::platform::FileNameOf(m->filename);
    text += "]";
  } else {
    char* heap = DupText(text.c_str());
    // The returned pointer replaces the one passed in, and it is the returned one that is freed.
    heap = utilutils_qnblk1(m, heap);
    text = Str(heap);
    farzfree(heap);
  }
  // 124 characters and three dots make 127. Code 0, an unknown system, is below 5 and so gets the
  // short form too.
  if (GetOSforArdel() < 5 && text.size() > 127) text = text.substr(0, 124) + "...";
  // No title bar shows more; a name of megabytes would make the window
  // measure and elide it on every change of the window.
  constexpr std::size_t kLongestTitle = 255;
  if (text.size() > kLongestTitle) text = text.substr(0, kLongestTitle - 3) + "...";
  return text;
}

void ResetDgrNumberingState() { g_os_source = &DefaultOsVersion; }

}  // namespace pm::procdata

using namespace pm::procdata;

void renum_dgrs(sModel* m) {
  if (!m || !m->dgrs) return;
  // Each round replaces at most one box, so the loop repeats until a round finds nothing to
  // replace.
  while (MarkAndReplaceReused(m)) {
  }
  ClearMarks(m);
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!MainDecomposition(d)) continue;
    sActiv* a = Act(m, d.actid);
    if (!a) continue;
    // The mark now means "already has a main decomposition", so every further diagram of the same
    // activity brings one message.
    if (a->inuse & kShownOnce) {
      const std::string name = DiagramActivityName(m, d, i);
      AfxMessageBox(LoadMsgStr1(kStrTwoMoreDiagramsTitle, name.c_str()),
                    MB_OK | MB_ICONEXCLAMATION);
    }
    a->inuse |= kShownOnce;
  }
  ClearMarks(m);
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.sub == 0 && d.kind == kDiagContext &&
        (d.meth == kMethIdef0 || d.meth == kMethDfd)) {
      // The root needs its number first, since each child's number is built from its parent's.
      // Only the first matching context diagram is used as the root.
      SetText(d.dgrno, "0");
      renum_dgrs2(m, m->dgrs, i);
      break;
    }
  }
  renum_i3dgrs(m);
}

void renum_dgrs2(sModel* m, sDiagr* dgrs, int parent) {
  // The array passed in has to be the model's own, because the numbering works on m->dgrs and the
  // parent is an index into it.
  if (!m || !dgrs || dgrs != m->dgrs || !InUse(Diag(m, parent))) return;
  NumberChildren(m, parent);
}

void renum_i3dgrs(sModel* m) {
  if (!m || !m->dgrs) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.meth == kMethIdef3) {
      // Sequence 0 stands for "not numbered yet"; the second loop takes only flows in that state.
      if (d.page) d.page->seq = 0;
      if (d.parent == i) d.actid = -1;
    } else if (d.kind == kDiagContext && d.parent == i) {
      // A context diagram that is its own parent takes its activity from the first later
      // decomposition that names it as parent; with none, it keeps the one it has.
      for (int j = i + 1; j < m->dgrslots; ++j) {
        const sDiagr& c = m->dgrs[j];
        if (DiagSlotInUse(c) && c.kind == kDiagDecomposition && c.sub == 0 && c.parent == i) {
          d.actid = c.actid;
          break;
        }
      }
    }
  }
  // Every IDEF3 diagram now has sequence 0, so each is numbered with the
  // others of its activity, in array order.
  std::unordered_map<int, int> next_seq;
  for (int j = 0; j < m->dgrslots; ++j) {
    sDiagr& d = m->dgrs[j];
    if (!DiagSlotInUse(d) || d.meth != kMethIdef3 || !d.page || d.page->seq != 0) continue;
    // A reference, so the numbers used up below carry over to the next flow of the same activity.
    int& seq = next_seq[d.actid];
    // Must be read before the sequence advances: three flows of one activity get sub 0, 1 and 1,
    // normally with sequences 1, 2 and 3.
    d.sub = seq == 0 ? 0 : 1;
    // A swim lane copy of a flow keeps the number it was made with: a
    // scenario that would show it again takes the next one.
    char* number = nullptr;
    // Tries one number after the other until one is not shown elsewhere, and frees each rejected
    // text. The guard ends the search after dgrslots + 1 attempts, and the last number is then
    // kept.
    for (int guard = 0; guard <= m->dgrslots; ++guard) {
      farzfree(number);
      d.page->seq = ++seq;
      number = mk_idef3_diagrno(m, j);
      if (!Idef3NumberShown(m, j, number, true)) break;
    }
    farzfree(d.dgrno);
    d.dgrno = number;
  }
}

int valid_dsext_num(int warn, sModel* m, BYTE t, int n, int ignore) {
  // -1 stands for "no number" and may be shared by any number of activities.
  if (n == -1 || !m || !m->acts) return 1;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    // Records with an orig are skipped, so they do not block the number, and `ignore` lets an
    // activity keep the number it already has.
    if (!a.inuse || i == ignore || a.kind < 2 || a.kind > 4 || a.orig >= 0 || a.num != n) continue;
    // Box type 4 has a number range of its own, so the same number may occur once there and once
    // among the others.
    if ((t == 4) != (a.boxtype == 4)) continue;
    if (warn) AfxMessageBox(LoadMsgStr(kStrNumberAlreadyUse), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return 1;
}

int next_valid_dsext_num(sModel* m, BYTE t) {
  if (!m || (t != 4 && t != 5)) return -1;
  int& counter = t == 4 ? m->nextdstore : m->nextext;
  // With the counter at 3 and numbers 3 and 4 taken, this answers 5 and leaves the counter at 6.
  // The -2 passed as `ignore` matches no slot, so every activity is checked.
  int n = counter;
  while (!valid_dsext_num(0, m, t, n, -2)) ++n;
  counter = n + 1;
  return n;
}

int valid_junc_num(int warn, sModel* m, int n) {
  if (n == -1 || !m || !m->acts) return 1;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    // Kinds 5 to 9 share one range, apart from the numbers checked by valid_dsext_num.
    if (a.inuse && a.kind >= 5 && a.kind <= 9 && a.orig == -1 && a.num == n) {
      if (warn) AfxMessageBox(LoadMsgStr(kStrNumberAlreadyUse), MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
  }
  return 1;
}

int next_valid_junc_num(sModel* m) {
  if (!m) return -1;
  int n = m->nextnum;
  while (!valid_junc_num(0, m, n)) ++n;
  // The counter moves past the number given out, so the next call does not offer it again even if
  // it has not been stored yet.
  m->nextnum = n + 1;
  return n;
}

int get_context_dgrid(const sModel* m) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagContext && d.sub == 0) return i;
  }
  return -1;
}

int get_dab_of_actid(const sDiagr* d, int actid) {
  const sPage* p = d ? d->page : nullptr;
  // Searches all slots, including those past ndabs. The test for -1 keeps a box without an
  // activity from matching a request for -1.
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid != -1 && p->dabs[i].actid == actid) return i;
  return -1;
}

int get_dabid_of_actid(const _sCww* ww, int actid) {
  const sPage* p = ww ? ww->page : nullptr;
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == actid) return i;
  return -1;
}

int tc_get_dgr_of_actid(const sModel* m, int actid) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // Only main decompositions below kMethSwimLane count, and the first in slot order wins.
    if (DiagSlotInUse(d) && d.sub == 0 && d.kind == kDiagDecomposition && d.meth < kMethSwimLane &&
        d.actid == actid)
      return i;
  }
  return -1;
}

int tc_get_actid_dgr(const sModel* m, int actid, int flag) {
  if (!m || !m->dgrs) return -1;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.sub != 0 || d.meth >= kMethSwimLane || d.actid != actid) continue;
    if (!flag && d.kind != kDiagContext && d.kind != kDiagDecomposition) continue;
    // An activity with a diagram of its own is answered through that diagram: a context diagram
    // gives itself, a decomposition its parent. If that parent is out of range, the search goes on
    // to the boxes.
    const int r = d.kind == kDiagContext ? i : d.parent;
    if (r >= 0 && r < m->dgrslots) return r;
    break;
  }
  const sActiv* a = Act(m, actid);
  // For kinds 1 to 4 all box slots are searched, for others only those counted by ndabs.
  const bool all_slots = a && a->kind != 0 && a->kind <= 4;
  auto holds = [&](const sDiagr& d) {
    const sPage* p = d.page;
    if (!p || !p->dabs) return false;
    const int n = all_slots ? p->dabslots : ActivityBoxes(p);
    for (int b = 0; b < n; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == actid) return true;
    return false;
  };
  auto kind01 = [](const sDiagr& d) {
    return DiagSlotInUse(d) && (d.kind == kDiagContext || d.kind == kDiagDecomposition);
  };
  // The boxes are searched in order of preference: main diagrams first, then IDEF3 sub diagrams,
  // and other sub diagrams only when `flag` is set.
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (kind01(d) && d.sub == 0 && d.meth < kMethSwimLane && holds(d)) return i;
  }
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (kind01(d) && d.sub != 0 && d.meth == kMethIdef3 && holds(d)) return i;
  }
  for (int i = 0; flag && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (kind01(d) && d.sub != 0 && holds(d)) return i;
  }
  return -1;
}

int actid_in_use(const sModel* m, int actid, int mode) {
  if (!m || !m->dgrs) return 0;
  const sActiv* rec = Act(m, actid);
  const int k = rec ? rec->kind : 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    // In modes 0 and 4 sub diagrams do not count as a use unless they are IDEF3 flows.
    if ((mode == 0 || mode == 4) && d.sub != 0 && d.meth != kMethIdef3) continue;
    if (d.kind != 0 && d.kind != 1 && d.kind != -5 && d.kind != -6) continue;
    if (mode == 3 && d.kind < 0) continue;
    if (d.actid == actid) return 1;
    const sPage* p = d.page;
    if (!p) continue;
    for (int b = 0; p->dabs && b < p->dabslots; ++b) {
      const sDab& box = p->dabs[b];
      if (!box.inuse) continue;
      // Slots past ndabs are looked at only when the mode has bit 2.
      if (b >= p->ndabs && !(mode & 2)) break;
      const sActiv* shown = Act(m, box.actid);
      if ((mode & 8) && k != 0 && shown && shown->kind != 0 && shown->orig != -1) break;
      if (box.actid == actid) return 1;
      // For kinds 1 to 4, a box whose activity names this one as its orig also counts as a use, so
      // an activity can be in use without being shown itself.
      if (k >= 1 && k <= 4 && shown && shown->orig == actid) return 1;
    }
    if (mode & 2) {
      for (int l = 0; p->links && l < p->linkslots; ++l) {
        const sNlink& link = p->links[l];
        // Links are searched only with bit 2 of the mode, and they count through labref when one
        // of the two low flag bits is set.
        if (link.inuse && (link.lkflags & 3) && link.labref == actid) return 1;
      }
    }
  }
  return 0;
}

void nonfeo_win_title(sModel* m, int index) {
  if (!Diag(m, index)) return;
  // The title bars observe the report and show DiagramWindowTitle.
  pm::procdata::NotifyModelChange(pm::procdata::ModelChange::kChanged,
                                  pm::procdata::ModelObjectKind::kDiagram, m, index);
}

void nonfeo_win_titles(sModel* m) {
  // Freed slots are passed over, so only diagrams in use are reported.
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) nonfeo_win_title(m, i);
}

int GetOSforArdel() {
  OsVersion v;
  // A source that fails gives 0, the same code as an unknown version.
  if (!g_os_source(&v)) return 0;
  return OsCodeForVersion(v.platform, v.major, v.minor);
}

void long_order(LONG* a, LONG* b) {
  // Leaves the smaller value in *a; if either pointer is null, nothing changes.
  if (a && b && *b < *a) std::swap(*a, *b);
}

int get_line_len(const char* text) {
  // Counts up to the first line break or the end: "ab\r\ncd" gives 2, and null gives 0.
  int n = 0;
  while (text && text[n] && text[n] != '\r' && text[n] != '\n') ++n;
  return n;
}

void is_lab_off_dgr(sNet* net, int xmax, int ymax) {
  if (!net) return;
  int* r = net->lab_rect;
  int dx = 0;
  if (r[2] > xmax + 10) dx = xmax + 10 - r[2];
  // The left limit is tested with the shift already included, so it wins when the label is too
  // wide. With xmax 100 and a label from 20 to 130, the right edge asks for -20, the left reduces
  // that to -10, and the label ends at 10 to 120.
  if (r[0] + dx < 10) dx = 10 - r[0];
  if (dx) {
    r[0] += dx;
    r[2] += dx;
    // The offset moves with the rectangle, so the two stay in step.
    net->zag_tx += dx;
  }
  int dy = 0;
  // Works as above, with a margin of 20 at the bottom: for ymax 100 a label from 150 to 170 moves
  // by -50 to 100 to 120.
  if (r[3] > ymax + 20) dy = ymax + 20 - r[3];
  if (r[1] + dy < 10) dy = 10 - r[1];
  if (dy) {
    r[1] += dy;
    r[3] += dy;
    net->zag_ty += dy;
  }
}
