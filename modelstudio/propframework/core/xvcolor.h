#pragma once
// The colour table object of the colour pages: a copy of a model's palette
// taken when it is attached, read and changed in blocks, and written back to
// the model only by CommitToModel. Until then the model and its drawing
// palette keep the old colours.
#include "platform/core/wintypes.h"

struct sModel;

class XVColor {
 public:
  // Most colours one GetColors or SetColors moves.
  static constexpr int kMaxTransfer = 240;

  XVColor();
  ~XVColor();
  XVColor(const XVColor&) = delete;
  XVColor& operator=(const XVColor&) = delete;

  // Remembers the model, also when it then fails: FALSE for a null model or
  // one without a palette (the object then holds no palette either).
  // Otherwise the palette object becomes a copy of the model's palette.
  BOOL Attach(sModel* model);
  sModel* GetModel() const { return m_pModel; }
  // -1 without a palette object.
  int GetColorCount() const;
  // Entries first to first + count - 1 as RGB values. Refused as a whole
  // (nothing written) without a palette object, for a negative first or
  // count, a count above kMaxTransfer, or a range past the last entry.
  BOOL GetColors(COLORREF* out, int first, int count) const;
  // Stores count colours from first on (flags 0), first growing the palette
  // object when the range ends past its last entry. Refused as GetColors
  // refuses, except that the range may end past the last entry. The model
  // is not touched.
  BOOL SetColors(const COLORREF* in, int first, int count);
  // Writes every entry of the palette object into the model's palette,
  // resizing its entries and per-colour array when the size differs, and
  // gives the model a new drawing palette. The palette record stays where
  // it is. FALSE without a palette object or when the model has no palette.
  BOOL CommitToModel();

 private:
  void DropPalette();

  HPALETTE m_hPalette = nullptr;
  sModel* m_pModel = nullptr;
};
