/*
 * Puts a chosen font into a model's font table, either over an existing entry or as an entry found
 * or added. A replacement also changes the entries that carry the equal mark, so mark_equal_fonts
 * has to run before it. Fonts are compared and stored in the form that stored_logfont gives them.
 */
#include "modelstudio/reports/core/model_fonts.h"

#include <cmath>

#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/fonts.h"
#include "procdata/core/heap.h"

namespace {

constexpr BYTE kEqualMark = 0x02;

void Store(sTparms& e, const LOGFONT& lf, int size) {
  // The old handle is deleted before it is overwritten, or it would leak. Setting inuse to 1
  // further down also removes the equal mark, so a replacement uses up the marks.
  if (e.font) DeleteObject(e.font);
  e.ptsize = size;
  e.logfont = lf;
  e.font = CreateFontIndirect(&e.logfont);
  e.inuse = 1;
}

}  // namespace

LOGFONT stored_logfont(const LOGFONT& font, int size, int escapement) {
  LOGFONT lf = font;
  // Size 120, which is 12 points, gives 120 * 96 / 720 = 16 and a height of -16; GDI takes a
  // negative height as character height, not cell height.
  lf.lfHeight = -static_cast<LONG>(std::lround(size * 96.0 / 720.0));
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  return lf;
}

void mark_equal_fonts(sModel* m, int index) {
  if (!m || !m->fonts) return;
  const bool valid = index >= 0 && index < m->fontslots && (m->fonts[index].inuse & 0x01);
  for (int i = 0; i < m->fontslots; ++i) {
    sTparms& e = m->fonts[i];
    const bool equal =
        valid && (e.inuse & 0x01) && cmp_logfonts(e.logfont, m->fonts[index].logfont) == 0;
    // Entries that do not match lose an older mark, and an invalid index clears them all.
    e.inuse = static_cast<BYTE>(equal ? (e.inuse | kEqualMark) : (e.inuse & ~kEqualMark));
  }
}

int replace_model_font(sModel* m, const LOGFONT& font, int size, int escapement, int index) {
  if (!m || !m->fonts || index < 0 || index >= m->fontslots) return index;
  const LOGFONT lf = stored_logfont(font, size, escapement);
  Store(m->fonts[index], lf, size);
  for (int i = 0; i < m->fontslots; ++i)
    if (m->fonts[i].inuse & kEqualMark) Store(m->fonts[i], lf, size);
  XVModel(m).RedrawWindows(FALSE);
  return index;
}

int find_or_add_model_font(sModel* m, const LOGFONT& font, int size, int escapement) {
  if (!m) return -1;
  const LOGFONT lf = stored_logfont(font, size, escapement);
  int freeEntry = -1;
  int equal = -1;
  for (int i = 0; m->fonts && i < m->fontslots; ++i) {
    const sTparms& e = m->fonts[i];
    if (e.inuse == 0) {
      freeEntry = i;
    } else if (cmp_logfonts(e.logfont, lf) == 0) {
      equal = i;
    }
  }
  if (equal >= 0) return equal;
  int slot = freeEntry;
  if (slot < 0) {
    // Table pointer and slot count change only after the call succeeds, so a failure returns -1
    // with both as they were.
    auto* grown =
        static_cast<sTparms*>(farzrecalloc(m->fonts, static_cast<DWORD>(m->fontslots),
                                           static_cast<DWORD>(m->fontslots + 2), sizeof(sTparms)));
    if (!grown) return -1;
    m->fonts = grown;
    m->nfonts = std::max(m->nfonts, m->fontslots);
    slot = m->fontslots;
    m->fontslots += 2;
  }
  // Clearing the slot first keeps Store from deleting a stale font handle.
  m->fonts[slot] = sTparms{};
  Store(m->fonts[slot], lf, size);
  ++m->nfonts;
  return slot;
}

int apply_chosen_font(sModel* m, const LOGFONT& font, int size, int escapement, int index,
                      int changeAll) {
  return changeAll ? replace_model_font(m, font, size, escapement, index)
                   : find_or_add_model_font(m, font, size, escapement);
}
