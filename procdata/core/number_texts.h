#pragma once
// Activity and diagram number texts, built on demand from the model records
// (A-0, A0, A3, A3.1, IDEF3 scenario numbers ...), and two small queries the
// drawing and UDP code share. Every text is new from the zeroing heap; the
// caller frees it with farzfree.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

// An activity number (for_diagram 0) or a diagram number (for_diagram 1).
// convention: 0 box number alone, 1 plain digits, 2 dotted numbers (callers
// pass the model's dianumconv + 1).
PROCDATA_API char* mk_actno(int box, int kind, BYTE show_prefix, int convention, int for_diagram,
                            const char* prefix, const char* number);
// The diagram's number; null for a null model or an index outside the table.
PROCDATA_API char* mk_dgr_no(sModel* model, int index);
// The number, with a label of its methodology when with_label is non-zero;
// null for a null model, a free slot or an unsupported kind.
PROCDATA_API char* mk_dgr_no_str(sModel* model, int index, int with_label);
PROCDATA_API char* mk_idef3_diagrno(sModel* model, int index);
// The diagram's name without carriage returns, line feeds as blanks; null
// when it has none.
PROCDATA_API char* mk_dgr_name(sDiagr* diagram);
// The decomposition diagram of the activity in the model of g_cww; -1 none.
PROCDATA_API int get_dgr_of_actid(int actid);
// Realises the palette in the device context and answers the colour of the
// index, or g_drtxtcolor when the index is not below the palette's entries.
PROCDATA_API COLORREF xv_color(HDC dc, BYTE index, sColr* palette);
PROCDATA_API int GetUDFDecimalsFromByte(BYTE fmt);
PROCDATA_API int GetUDFDecimals(sModel* model, int udf);

namespace pm::procdata {

// Gives the IDEF3 page at index its scenario number text (mk_idef3_diagrno)
// with a scenario no other page of its activity and kind has, moved on past
// every number text another IDEF3 or swim lane page of the model shows: a
// swim lane copy of a flow keeps the number it was made with but no longer
// decomposes the activity, so the scenario alone would give its number again.
PROCDATA_API void GiveUniqueIdef3Number(sModel* model, int index);

// True when a page in use other than `index` of methodology IDEF3 (unless
// swim_lanes_only) or swim lane shows this number text.
PROCDATA_API bool Idef3NumberShown(const sModel* model, int index, const char* number,
                                   bool swim_lanes_only);

// The palette-relative form of a colour (the platform's PALETTERGB).
constexpr COLORREF PaletteRelativeColor(BYTE r, BYTE g, BYTE b) {
  return 0x02000000 | RGB(r, g, b);
}

// The decomposition diagram of the activity in the given model; -1 none.
PROCDATA_API int DgrOfActid(const sModel* model, int actid);

// Selects and realises a model palette in a device context. Drawing
// contexts are not built yet; the default does nothing.
using PaletteRealizer = void (*)(HDC dc, const sColr* palette);
PROCDATA_API PaletteRealizer SetPaletteRealizer(PaletteRealizer realizer);

}  // namespace pm::procdata
