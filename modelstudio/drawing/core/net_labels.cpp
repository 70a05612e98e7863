/*
 * Finds the text and lane picture that a net shows, and paints the labels of g_cww's page with
 * their squiggles. Arrow labels take their name from the model's arrow table; lanes take it from a
 * value list or the role dictionary, as lanes_by_udf says. Painting is not read-only: outside
 * printing it may lay a label out again and store the new rectangle, anchor and flags in the net.
 * kNetRelayout requests such a layout and is cleared when it is done.
 */
#include "modelstudio/drawing/core/net_labels.h"

#include <cstring>
#include <string>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/squiggles.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/drawtxt.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"

namespace {

constexpr BYTE kNetSquiggle = 0x01, kNetRelayout = 0x40;
constexpr BYTE kLabelPicture = 0x04, kLabelName = 0x10;
// Bits of inuse, although the selected look is tested against the whole byte.
constexpr BYTE kStateSelected = 8, kStateOneLine = 0x40;

// Checks the index only; a slot that is not in use is returned too.
const sNet* NetOf(const _sCww* ww, long net) {
  if (!ww || !ww->page || !ww->page->nets || net < 0 || net >= ww->page->netslots) return nullptr;
  return &ww->page->nets[net];
}

bool IsLane(const sNet& n, const sPage* p) { return p && IsSwimLaneLabel(*p, n); }

// The net's value is -1 when it names nothing: an arrow label without
// arrow, a role lane without role, a UDP lane without value.
bool HasValue(const sNet& n, const sPage* p) {
  if (IsLane(n, p) && p->lanes_by_udf == 1) return n.lane_udi != nullptr;
  return n.icom != -1;
}

}  // namespace

// The caller must not free the result, which belongs to the model or to a buffer in here. Null
// means that there is no name to show.
const char* get_net_name(_sCww* ww, long net) {
  const sNet* n = NetOf(ww, net);
  sModel* m = ww ? ww->model : nullptr;
  if (!n || !m) return nullptr;
  const sPage* p = ww->page;
  if (!IsLane(*n, p)) {
    if (!m->icoms || n->icom < 0 || n->icom >= m->icomslots) return nullptr;
    return m->icoms[n->icom].name;
  }
  if (p->lanes_by_udf == 1) {
    const int udf = p->lane_udf;
    if (udf < 0 || !m->udfs || udf >= m->udfslots || !n->lane_udi) return nullptr;
    const sUdf& u = m->udfs[udf];
    if (u.type != XVUdpDataType::kTextList || !u.list || !u.list->vals) return nullptr;
    // The value's index is tested against the list: a value left over from
    // a shorter list gives no text.
    const int member = n->lane_udi->val.sel.one;
    if (member < 0 || member >= u.list->nstr) return nullptr;
    return static_cast<char**>(u.list->vals)[member];
  }
  if (p->lanes_by_udf == 2 && m->role_dict) {
    CRDRoleList* roles = m->role_dict->GetRoleList();
    // One buffer serves all calls, so a role name lasts only until the next role lookup; callers
    // that keep it must copy it.
    static std::string name;
    if (!roles || !roles->GetNameFromId(n->icom, name)) return nullptr;
    return name.c_str();
  }
  return nullptr;
}

// Gives -1 when the lane has no picture. For value lanes the id is kept in labref of the first
// link in use that belongs to the net; for role lanes the dictionary knows it.
long get_lane_bitmap(_sCww* ww, long net) {
  const sNet* n = NetOf(ww, net);
  const sPage* p = ww ? ww->page : nullptr;
  if (!n || !IsLane(*n, p)) return -1;
  if (p->lanes_by_udf == 1) {
    for (int i = 0; p->links && i < p->linkslots; ++i)
      if (p->links[i].inuse && p->links[i].net == net) return p->links[i].labref;
    return -1;
  }
  if (p->lanes_by_udf == 2 && ww->model && ww->model->role_dict)
    return ww->model->role_dict->GetBitmapIdFromRoleId(n->icom);
  return -1;
}

// Lane labels never break inside words, and arrow labels do so only from three average characters
// up: at an average of 7, a width of 21 breaks and 20 does not. The metrics are those of the font
// selected into dc, so the font must be selected before the call.
int LabelBreaks(HDC dc, const sPage* page, const sNet& net) {
  if (page != nullptr && IsSwimLaneLabel(*page, net)) return 0;
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  return net.lab_rect[2] - net.lab_rect[0] >= 3 * tm.tmAveCharWidth ? kDrawTxtBreakWords : 0;
}

void lay_net_label(HDC dc, HFONT font, const std::string& text, const sPage* page, const sNet& net,
                   RECT* r, int align, int mode, DrawAt* target) {
  // lay_text changes *r, and the given width is needed to see whether the text outgrew it.
  const RECT given = *r;
  std::string buf = text;
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), r, align, mode, target);
  // A result wider than the given rectangle means that some word did not fit: given 60 and laid
  // out at 75, the text is laid out once more, now breaking words. The second pass starts from the
  // label's own left and right edges, without any allowance the caller added.
  if (mode != 1 || r->right - r->left <= given.right - given.left ||
      LabelBreaks(dc, page, net) == 0)
    return;
  *r = RECT{net.lab_rect[0], given.top, net.lab_rect[2], given.bottom};
  buf = text;
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), r, align,
                        mode | kDrawTxtBreakWords, target);
}

void paint_net_labels(HDC dc, int, DrawAt* target) {
  _sCww* ww = g_cww;
  sModel* m = ww ? ww->model : nullptr;
  if (!m || !ww->page || !ww->page->nets || !target) return;
  sPage* p = ww->page;
  for (int i = 0; i < p->netslots; ++i) {
    sNet& n = p->nets[i];
    // This also hides a label during mode 0 of draw_net_label, which sets inuse to 0 for the
    // paint.
    if (n.inuse == 0 || n.labflags == 0 || !HasValue(n, p)) continue;
    // With arrow names off, the squiggles of arrow labels go too; lanes stay.
    if (!IsLane(n, p) && !m->showarrnames) continue;
    const char* name = get_net_name(ww, i);
    const std::string text = name ? name : "";
    // Lane picture.
    if ((n.labflags & kLabelPicture) && IsLane(n, p)) {
      const long id = get_lane_bitmap(ww, i);
      const RECT frame{n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay};
      if (id >= 0) {
        if (p->lanes_by_udf == 1)
          target->DrawBitmap(_rcInst, static_cast<UINT>(id), &frame, 0);
        else if (p->lanes_by_udf == 2)
          target->DrawRoleDictDIB(id, &frame, 0, 1);
      }
    }
    // Label colour, also for the squiggle of a label that is not drawn.
    COLORREF colour = g_drtxtcolor;
    if (g_colrflg) {
      BYTE c = n.clr[0];
      if (c == kNoColour && !IsLane(n, p) && m->icoms && n.icom >= 0 && n.icom < m->icomslots)
        c = m->icoms[n.icom].clr[0];
      colour = c == kNoColour ? g_drtxtcolor : xv_color(dc, c, m->pal);
      SetTextColor(dc, colour);
    }
    // A lane can show its picture without its name; for arrow labels kLabelName is not looked at.
    const bool name_hidden = IsLane(n, p) && !(n.labflags & kLabelName);
    // Only a label wholly outside the visible area is passed over, and its squiggle is still drawn
    // below, as it may reach into view.
    if (!name_hidden && name &&
        !(n.lab_rect[2] < ww->visleft || n.lab_rect[0] > ww->visright ||
          n.lab_rect[3] < ww->vistop || n.lab_rect[1] > ww->visbottom)) {
      HFONT font = pm::drawing::boxparts::ModelFont(m, n.fnt);
      HGDIOBJ before = pm::drawing::boxparts::SelectFont(dc, font);
      std::string buf = text;
      // A label holding a word wider than itself (the arrow was renamed)
      // whose rectangle is not that of its broken lines is laid out again,
      // as one marked for layout is; a label whose words all fit keeps the
      // rectangle it was given.
      const int breaks = LabelBreaks(dc, p, n);
      if (!g_printing && breaks && !(n.netflags & kNetRelayout) && !(n.inuse & kStateOneLine)) {
        // Trial layouts in copies of the rectangle, which leave the label as it is. With edges 100
        // and 160 and g_fudge 1, a right edge above 161 shows a word that does not fit.
        g_fudge = GetTextCharacterExtra(dc) + 1;
        RECT whole{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2] + g_fudge, n.lab_rect[3]};
        pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), &whole, 0, 1,
                              target);
        buf = text;
        if (whole.right > n.lab_rect[2] + g_fudge) {
          RECT broken{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2], n.lab_rect[3]};
          pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), &broken, 0,
                                1 | kDrawTxtBreakWords, target);
          buf = text;
          // A label that already has the shape of its broken lines is left alone; without this
          // test it would be laid out again at every paint.
          if (broken.right != n.lab_rect[2] || broken.bottom != n.lab_rect[3])
            n.netflags |= kNetRelayout;
        }
      }
      // Printing never changes the stored layout, and leaves the request standing for the next
      // screen paint.
      if (!g_printing && (n.netflags & kNetRelayout)) {
        n.netflags &= static_cast<BYTE>(~kNetRelayout);
        const int old_bottom = n.lab_rect[3];
        g_fudge = GetTextCharacterExtra(dc) + 1;
        RECT r{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2] + g_fudge, n.lab_rect[3]};
        lay_net_label(dc, font, text, p, n, &r, 0, (n.inuse & kStateOneLine) ? 2 : 1, target);
        n.inuse &= static_cast<BYTE>(~kStateOneLine);
        n.lab_rect[0] = r.left;
        n.lab_rect[1] = r.top;
        n.lab_rect[2] = r.right;
        n.lab_rect[3] = r.bottom;
        if (r.bottom != old_bottom) {
          // Half the change in height goes up, so the label stays centred: with top 40, a bottom
          // going from 60 to 70 gives d = 5 and a label from 35 to 65. The squiggle's label end
          // moves along, but a lane's zag_ty belongs to its picture.
          const int d = (r.bottom - old_bottom) / 2;
          n.lab_rect[1] -= d;
          n.lab_rect[3] -= d;
          if (!IsLane(n, p)) n.zag_ty -= d;
        }
        // Comes after the shift, so that the anchor is taken from the final rectangle.
        adj_lab_txt_org(i);
      }
      // LabelBreaks is asked again, not taken from breaks, because the width may have changed
      // since.
      RECT r{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2], n.lab_rect[3]};
      pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), &r, 0,
                            LabelBreaks(dc, p, n), target);
      // Any further bit in inuse suppresses the inversion. It comes after the text, so that the
      // text is inverted with its background.
      if (n.inuse == kStateSelected && !g_printing) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SetROP2(dc, R2_NOT);
        target->Rectangle(n.lab_rect[0], n.lab_rect[1], n.lab_rect[2], n.lab_rect[3]);
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
      }
      if (before) SelectObject(dc, before);
    }
    // For a lane these four fields are the picture's frame, not a squiggle.
    if (!IsLane(n, p) && (n.netflags & kNetSquiggle))
      draw_squiggle(dc, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay, colour, target);
    if (g_colrflg) SetTextColor(dc, g_drtxtcolor);
  }
}
