/*
 * Records a diagram into a memory metafile through the global workspace g_cww and hands it out as
 * an enhanced metafile or puts it on the clipboard. Both paths save the workspace record and the
 * page zoom, set the zoom to 100, call Record, work out the extents and then put the saved state
 * back. Record needs the model's fonts, pen and brush released and remade in strict alternation.
 * The metafile context and the clipboard are reached through a replaceable host.
 */
#include "modelstudio/diagramwin/core/diagram_metafiles.h"

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/warning_message.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

DefaultMetafileHost g_defaultMeta;
MetafileHost* g_meta = &g_defaultMeta;
HBITMAP g_shadowPattern = nullptr;

// The recording sequence: the model's drawing objects made fresh for the
// recording and again for the screen. Null when no metafile could be made.
HMETAFILE Record(sModel* m) {
  delete_model_gdi_objects(m);
  HDC dc = g_meta->createMetafile();
  if (!dc) {
    StopMessage(kStrCouldntCreateMetaFile);
    // The objects were already released above, so the failure path must remake them too, or the
    // screen would have none to draw with.
    create_model_gdi_objects(m);
    return nullptr;
  }
  create_model_gdi_objects(m);
  draw_diagram_metafile(nullptr, dc);
  delete_model_gdi_objects(m);
  HMETAFILE mf = CloseMetaFile(dc);
  create_model_gdi_objects(m);
  return mf;
}

void FreePicture(METAFILEPICT& p) {
  if (p.hMF) DeleteMetaFile(p.hMF);
  p.hMF = nullptr;
}

}  // namespace

HDC DefaultMetafileHost::createMetafile() { return CreateMetaFile(nullptr); }
void SetMetafileHost(MetafileHost* host) { g_meta = host ? host : &g_defaultMeta; }

MetafileExtents ComputeMetafileExtents(long width, long height, long k) {
  auto ext = [&](long units) { return static_cast<long>(units * 0.254 * k); };
  long x = ext(width), y = ext(height);
  // A width of 20000 at k 100 gives about 508000, so k becomes 100 * 32700 / 508000 = 6 and x
  // about 30480. Integer division lowers k on each pass, and at k 0 the extent is 0 and the loop
  // ends.
  while (x >= 32768 && k > 0) {
    k = k * 32700 / x;
    x = ext(width);
  }
  y = ext(height);
  // Both extents share one scale, so x is worked out again whenever y lowers k; it can only shrink
  // here and stays below the limit.
  while (y >= 32768 && k > 0) {
    k = k * 32700 / y;
    x = ext(width);
    y = ext(height);
  }
  return {x, y, k};
}

}  // namespace pm::diagramwin

using namespace pm::diagramwin;

void create_model_gdi_objects(sModel* m) {
  if (m && m->fonts) {
    for (int i = 0; i < m->nfonts; ++i) {
      sTparms& f = m->fonts[i];
      if (f.inuse) f.font = CreateFontIndirect(&f.logfont);
    }
  }
  if (!gh_dotpen) gh_dotpen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  if (!g_shadowPattern) g_shadowPattern = LoadBitmap(_rcInst, MAKEINTRESOURCE(287));
  if (!gh_shadowbrush && g_shadowPattern) gh_shadowbrush = CreatePatternBrush(g_shadowPattern);
}

void delete_model_gdi_objects(sModel* m) {
  if (m && m->fonts) {
    for (int i = 0; i < m->nfonts; ++i) {
      sTparms& f = m->fonts[i];
      if (!f.inuse) continue;
      // A slot in use without a font is given up. Two releases in a row would therefore free every
      // font slot: the first clears the handles, the second clears inuse. Each call must be
      // followed by create_model_gdi_objects before the next one.
      if (f.font)
        DeleteFontObject(f.font);
      else
        f.inuse = 0;
      f.font = nullptr;
    }
  }
  // Deleting a pattern brush does not delete its bitmap, so the two are released separately.
  if (gh_shadowbrush) DeleteObject(gh_shadowbrush);
  gh_shadowbrush = nullptr;
  if (g_shadowPattern) DeleteObject(g_shadowPattern);
  g_shadowPattern = nullptr;
  if (gh_dotpen) DeleteObject(gh_dotpen);
  gh_dotpen = nullptr;
}

HENHMETAFILE diagram_to_enh_metafile(sModel* m, int d) {
  if (!m || !m->dgrs || d < 0 || d >= m->dgrslots) return nullptr;
  sDiagr* e = &m->dgrs[d];
  if (!DiagSlotInUse(*e) || !e->ww || !e->ww->page) return nullptr;
  _sCww* const kept = g_cww;
  g_cww = e->ww;
  if (e->kind == kDiagNodeTree) pm::drawing::layout_node_tree(g_cww);
  // Copied after the node tree layout, so the restore below undoes SetPictureLayout but keeps that
  // layout. The zoom lies in the page, which the copy only points to, and is restored on its own.
  const _sCww record = *g_cww;
  sPage* page = g_cww->page;
  const int zoom = page->zoom;
  page->zoom = 100;
  SetPictureLayout(g_cww, PictureHeaderHeight(page), PictureFooterHeight(page));
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  pict.hMF = Record(m);
  // Read before the record is put back, while the picture layout still stands in the workspace.
  const MetafileExtents ext = ComputeMetafileExtents(g_cww->visright - g_cww->visleft,
                                                     g_cww->visbottom - g_cww->vistop, 100);
  pict.xExt = ext.x;
  pict.yExt = ext.y;
  page->zoom = zoom;
  *g_cww = record;
  g_cww = kept;
  if (!pict.hMF) return nullptr;
  HENHMETAFILE emf = EnhMetaFileFromPicture(&pict);
  if (!emf) FreePicture(pict);
  return emf;
}

HENHMETAFILE GetCurrentDiagAsMetaFile() {
  if (!g_cww || !g_cww->model) return nullptr;
  return diagram_to_enh_metafile(g_cww->model, g_cww->dgrid);
}

void copy_picture_to_clipboard(HWND window) {
  _sCww* ww = g_cww;
  if (!ww || !ww->model || !ww->page) return;
  sModel* m = ww->model;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  // UpdateWindow paints synchronously, and painting may change g_cww, so the workspace is fetched
  // and checked again.
  ww = g_cww;
  if (!ww || !ww->page) return;
  sPage* page = ww->page;
  const int zoom = page->zoom;
  const _sCww record = *ww;
  page->zoom = 100;
  auto* settings = const_cast<pm::shell::CArdel2Settings*>(pm::shell::HookSettings());
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  if (settings) {
    // The recording shows what the screen shows: its colours, leaf marks and
    // UDP markers, with header and footer.
    const BOOL colours = settings->GetPrintColors(), ping = settings->GetPrintPing(),
               udp = settings->GetPrintUDPMarker();
    settings->SetPrintColors(m->dispcolors);
    settings->SetPrintPing(m->ping);
    settings->SetPrintUDPMarker(settings->GetShowUDPMarker());
    // The two low bits are set for the recording only, so a stored 0 becomes 3 and 4 becomes 7;
    // the kept value is written back afterwards.
    const int kept = static_cast<int>(settings->GetDefaultSectProfileInt("prborder", 3));
    g_prborder = kept;
    settings->WriteDefaultSectProfileInt("prborder", kept | 3);
    pict.hMF = Record(m);
    g_prborder = kept;
    settings->WriteDefaultSectProfileInt("prborder", kept);
    settings->SetPrintColors(colours);
    settings->SetPrintPing(ping);
    settings->SetPrintUDPMarker(udp);
  } else {
    pict.hMF = Record(m);
  }
  if (pict.hMF) {
    // The recording is made at zoom 100 but sized by the page's own zoom: 100 units come out as
    // 2540 at zoom 100 and as 1270 at zoom 50.
    const MetafileExtents ext =
        ComputeMetafileExtents(ww->visright - ww->visleft, ww->visbottom - ww->vistop, zoom);
    pict.xExt = ext.x;
    pict.yExt = ext.y;
    switch (g_meta->putOnClipboard(window, &pict)) {
      case 0:
        break;  // the clipboard owns the picture now
      case 2:
        StopMessage(kStrCouldntEmptyClipBoard);
        FreePicture(pict);
        break;
      default:
        StopMessage(kStrCouldntOpenClipBoard);
        FreePicture(pict);
        break;
    }
  }
  page->zoom = zoom;
  *ww = record;
}
