/*
 * Measures the lines of a text and changes the rectangle of its box or text block to suit. Both
 * entry points use MeasureTextLines and pass it a callback for the extent, so the same counting
 * works on either kind of context. A box stays about its centre, is snapped to the grid and has
 * its arrow ends moved through the shared edit globals. A text block keeps its top left corner and
 * moves only its right and bottom edges.
 */
#include "modelstudio/drawing/core/text_fitting.h"

#include <cstring>
#include <string>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/feedback_parts.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/segstore.h"

namespace pm::drawing {
namespace {

using namespace feedback;
using boxparts::ModelFont;

SIZE ExtentOn(HDC dc, const char* text, int length) {
  SIZE s{};
  // Without a context the extent is zero in both directions.
  if (dc) GetTextExtentPoint32(dc, text, length, &s);
  return s;
}

// The number text a box shows for fitting, empty when none.
std::string FitNumber(sModel* m, const sDiagr* entry, long box) {
  if (entry->meth == kMethIdef3 || entry->meth == kMethSwimLane) {
    layers::OwnedText t(mk_idef3_actno(m, box, g_cww->dgrid));
    return t.str();
  }
  const sDab& d = g_cww->page->dabs[box];
  const bool persistent = (m->mflags & kModelRenumberActs) != 0;
  // In an IDEF0 diagram whose model does not have kModelRenumberActs set, the number comes from
  // the box's index; otherwise the stored boxnum is used.
  const int q = !persistent && entry->meth == kMethIdef0 ? static_cast<int>(box) : d.boxnum;
  // Maps the model's setting to the convention mk_actno takes: 2 becomes 0, 1 becomes dianumconv +
  // 1 (a dianumconv of 2 gives 3), and other values pass unchanged.
  const int convention = m->actnumconv == 2   ? 0
                         : m->actnumconv == 1 ? m->dianumconv + 1
                                              : m->actnumconv;
  layers::OwnedText t(
      mk_actno(q, entry->kind, m->diaprefixflg, convention, 0, m->actprefix, entry->dgrno));
  return t.str();
}

}  // namespace

// W and H are added to, not reset, so the caller's starting values act as a minimum width and an
// extra height.
void MeasureTextLines(const char* text, const std::function<SIZE(const char*, int)>& extent, int* W,
                      int* H) {
  if (!text) return;
  int lines = 0;
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) lines += text[i] == '\n' ? 1 : 0;
  // A last line without a line feed counts too: "a\nb" has two lines, and "a\n" has one.
  if (length == 0 || text[length - 1] != '\n') ++lines;
  const char* p = text;
  for (int line = 0; line < lines && *p; ++line) {
    const char* end = p;
    while (*end && *end != '\n' && *end != '\r') ++end;
    const int n = static_cast<int>(end - p);
    if (n == 0) {
      *H += extent("Ng", 2).cy;
    } else {
      const SIZE s = extent(p, n);
      // The margin is added only when a line exceeds W. From W = 0 a line of 30 gives 40, a
      // following one of 35 leaves it, and one of 41 makes it 51.
      if (s.cx > *W) *W = s.cx + 10;
      *H += s.cy;
    }
    p = end;
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
  }
}

void fit_dab_to_text(HWND window, long box) {
  sModel* m = Model();
  sDab* d = Box(box);
  const sDiagr* entry = Entry();
  if (!m || !d || !entry || entry->kind == kDiagNodeTree) return;
  const sActiv* act = boxparts::Activity(m, d->actid);
  if (!act || act->kind != 0 || !act->name || !*act->name) return;
  int W = 0, H = 0;
  {
    boxparts::Measure measure;
    measure.Font(ModelFont(m, d->fnt));
    const auto extent = [&](const char* t, int n) { return ExtentOn(measure.dc(), t, n); };
    MeasureTextLines(act->name, extent, &W, &H);
    // Boxes from ndabs on get no number, so their name alone sets the size.
    if (box < g_cww->page->ndabs) {
      const std::string number = FitNumber(m, entry, box);
      if (!number.empty()) {
        measure.Font(boxparts::LabelFont(m));
        const SIZE s = extent(number.c_str(), static_cast<int>(number.size()));
        // The number takes a line of its own in the label font. It adds its height, but widens the
        // box only when it is wider than the name with its margin.
        H += s.cy;
        if (s.cx > W) W = s.cx;
      }
    }
  }
  // Half sizes with 5 to spare on each side: W = 130 and H = 32 give 70 and 21 before they are
  // snapped to the grid.
  int hw = W / 2 + 5, hh = H / 2 + 5;
  snapgridinc(&hw, &hh);
  d = Box(box);
  int cx = (d->rect[0] + d->rect[2]) / 2, cy = (d->rect[1] + d->rect[3]) / 2;
  snapgrid(g_cww, &cx, &cy);
  // When the right and bottom edges already match, neither the box nor its arrows are touched.
  if (cx + hw == d->rect[2] && cy + hh == d->rect[3]) return;
  const sDab saved = g_svdab;
  const int saved_type = g_edittype, saved_idx = g_editidx;
  // stretch_box_arrow_ends is given only the window, so the box's index and its old state go
  // through the edit globals. The copy must be taken before the rectangle changes, and an edit in
  // progress gets its own values back afterwards.
  g_svdab = *d;
  int l = cx - hw, t = cy - hh, r = cx + hw, b = cy + hh;
  snapgrid(g_cww, &l, &t);
  snapgrid(g_cww, &r, &b);
  d->rect[0] = l;
  d->rect[1] = t;
  d->rect[2] = r;
  d->rect[3] = b;
  g_edittype = 0;
  g_editidx = static_cast<int>(box);
  stretch_box_arrow_ends(window);
  g_svdab = saved;
  g_edittype = saved_type;
  g_editidx = saved_idx;
}

void size_txt(HWND window, long text, int use_window) {
  sModel* m = Model();
  if (!Page() || !m || !Txt(text)) return;
  const auto fit = [&](HDC dc, const std::function<SIZE(const char*, int)>& extent) {
    sTxt* b = Txt(text);
    HGDIOBJ before = boxparts::SelectFont(dc, ModelFont(m, b->fnt));
    g_fudge = GetTextCharacterExtra(dc) + 1;
    const char* own = b->text == kNoteViewpoint ? m->viewpoint
                      : b->text == kNotePurpose ? m->purpose
                                                : b->text;
    if (own) {
      // With a widest line of 50, one line of 16 and g_fudge 1, W becomes 60 and H 26, so the
      // block measures 61 by 27. An empty text leaves both at 10 and gives 11 by 11, just wide
      // enough that paint_text_blocks does not measure it again; a null text keeps the old
      // rectangle.
      int W = 10, H = 10;
      MeasureTextLines(own, extent, &W, &H);
      g_fudge = GetTextCharacterExtra(dc) + 1;
      b->rect[2] = b->rect[0] + W + g_fudge;
      b->rect[3] = b->rect[1] + H + g_fudge;
    }
    if (before) SelectObject(dc, before);
  };
  if (use_window == 0) {
    boxparts::Measure measure;
    if (measure.dc())
      fit(measure.dc(), [&](const char* t, int n) { return ExtentOn(measure.dc(), t, n); });
    return;
  }
  WindowTarget target(window);
  if (!target.Ready()) return;
  fit(target.Dc(), [&](const char* t, int n) {
    SIZE s{};
    target.At().GetTextExtentPoint32A(t, n, &s);
    return s;
  });
}

}  // namespace pm::drawing
