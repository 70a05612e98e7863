/*
 * Edits a model's colours on a private GDI palette. Attach copies the model's entries into it,
 * GetColors and SetColors move blocks through a fixed stack buffer, and CommitToModel copies
 * everything back and rebuilds the model's drawing palette. Attach has to succeed first, since the
 * other operations report failure while there is no palette object.
 */
#include "modelstudio/propframework/core/xvcolor.h"

#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"

namespace {

// The platform palette holds at most this many entries.
constexpr int kPaletteLimit = 256;

// The upper limit on count keeps a transfer within the kMaxTransfer entries of the callers' stack
// buffers. A null pointer passes only together with a count of 0.
bool TransferAllowed(const void* colors, int first, int count) {
  return first >= 0 && count >= 0 && count <= XVColor::kMaxTransfer && (colors || count == 0);
}

}  // namespace

XVColor::XVColor() = default;
XVColor::~XVColor() { DropPalette(); }

void XVColor::DropPalette() {
  if (m_hPalette) DeleteObject(m_hPalette);
  m_hPalette = nullptr;
}

BOOL XVColor::Attach(sModel* model) {
  m_pModel = model;
  // Dropped before the checks, so a failed Attach cannot leave the colours of the previous model
  // behind.
  DropPalette();
  if (!model || !model->pal || !model->pal->palPalEntry) return FALSE;
  const sColr& p = *model->pal;
  // A palette the platform cannot hold is refused rather than cut short, so
  // that a commit can never drop colours.
  if (p.palNumEntries == 0 || p.palNumEntries > kPaletteLimit) return FALSE;
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  lp.palNumEntries = p.palNumEntries;
  for (int i = 0; i < p.palNumEntries; ++i) {
    const sPalEntry& e = p.palPalEntry[i];
    lp.palPalEntry[i] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
  }
  m_hPalette = CreatePalette(&lp);
  return m_hPalette ? TRUE : FALSE;
}

int XVColor::GetColorCount() const {
  if (!m_hPalette) return -1;
  // With a null buffer GetPaletteEntries copies nothing and returns the size of the palette.
  return static_cast<int>(GetPaletteEntries(m_hPalette, 0, 0, nullptr));
}

BOOL XVColor::GetColors(COLORREF* out, int first, int count) const {
  if (!m_hPalette || !TransferAllowed(out, first, count)) return FALSE;
  // Widened before adding, because first has no upper limit yet and first + count could overflow
  // an int.
  const long long end = static_cast<long long>(first) + count;
  if (end > GetColorCount()) return FALSE;
  PALETTEENTRY buffer[kMaxTransfer];
  const UINT got = count == 0 ? 0
                              : GetPaletteEntries(m_hPalette, static_cast<UINT>(first),
                                                  static_cast<UINT>(count), buffer);
  if (got != static_cast<UINT>(count)) return FALSE;
  for (int i = 0; i < count; ++i)
    out[i] = RGB(buffer[i].peRed, buffer[i].peGreen, buffer[i].peBlue);
  return TRUE;
}

BOOL XVColor::SetColors(const COLORREF* in, int first, int count) {
  if (!m_hPalette || !TransferAllowed(in, first, count)) return FALSE;
  const long long end = static_cast<long long>(first) + count;
  if (end > kPaletteLimit) return FALSE;
  // With 16 colours, first 14 and count 4 give an end of 18, so the palette grows to 18 entries.
  // An end of 16 or less leaves its size alone.
  if (end > GetColorCount() && !ResizePalette(m_hPalette, static_cast<UINT>(end))) return FALSE;
  PALETTEENTRY buffer[kMaxTransfer];
  for (int i = 0; i < count; ++i)
    buffer[i] = {GetRValue(in[i]), GetGValue(in[i]), GetBValue(in[i]), 0};
  const UINT stored = count == 0 ? 0
                                 : SetPaletteEntries(m_hPalette, static_cast<UINT>(first),
                                                     static_cast<UINT>(count), buffer);
  return stored == static_cast<UINT>(count) ? TRUE : FALSE;
}

BOOL XVColor::CommitToModel() {
  if (!m_hPalette || !m_pModel || !m_pModel->pal) return FALSE;
  sModel& m = *m_pModel;
  sColr& p = *m.pal;
  const int n = GetColorCount();
  if (n <= 0 || n > kPaletteLimit) return FALSE;
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  lp.palNumEntries = static_cast<WORD>(n);
  // All entries are read before the model is changed, so a failed read leaves the model as it was.
  if (GetPaletteEntries(m_hPalette, 0, static_cast<UINT>(n), lp.palPalEntry) !=
      static_cast<UINT>(n))
    return FALSE;
  // Going from 12 colours to 10 releases ids 10 and 11. This must precede the reallocation, after
  // which the cut-off pointers can no longer be reached.
  if (n != m.npal) {
    // The object ids of colours that no longer exist go with them.
    for (int i = n; p.ids && i < m.npal; ++i) release_qnid(&p.ids[i]);
    p.ids =
        static_cast<PtUCObjectId**>(farzrecalloc(p.ids, static_cast<DWORD>(m.npal > 0 ? m.npal : 0),
                                                 static_cast<DWORD>(n), sizeof(PtUCObjectId*)));
    m.npal = n;
  }
  // Compared separately from npal, because the id array and the entry array each have their own
  // count.
  if (n != p.palNumEntries)
    p.palPalEntry = static_cast<sPalEntry*>(
        farzrecalloc(p.palPalEntry, p.palNumEntries, static_cast<DWORD>(n), sizeof(sPalEntry)));
  p.palNumEntries = static_cast<WORD>(n);
  for (int i = 0; i < n; ++i) {
    const PALETTEENTRY& e = lp.palPalEntry[i];
    p.palPalEntry[i] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
  }
  // The model owns its drawing palette, so the old handle is deleted before the field is
  // overwritten.
  if (p.hpal) DeleteObject(p.hpal);
  p.hpal = CreatePalette(&lp);
  return TRUE;
}
