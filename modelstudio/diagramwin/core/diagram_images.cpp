/*
 * Paints a diagram off screen into a 32-bit bitmap, then writes it to an image file or merges two
 * such bitmaps into a difference picture. Painting goes through the diagram's own workspace
 * record, with g_cww pointing at it: an entry point switches g_cww, lays the record out for a
 * picture, draws at g_prscl and puts record and global back. The bitmap belongs to the caller
 * until it is handed to save_diagram_image_as, which deletes it. Image encoding, the save dialog,
 * opening a saved file and the node tree layout are left to the installed host.
 */
#include "modelstudio/diagramwin/core/diagram_images.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "platform/gdi/gdi_device.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

DefaultImageHost g_defaultImages;
// Stays non-null, since SetImageHost swaps null for the default host; callers use it unchecked.
ImageHost* g_images = &g_defaultImages;

// Null for an index outside 0 to dgrslots - 1, a slot not in use, or an entry without workspace or
// page. After this check callers may follow e->ww->page directly.
sDiagr* LiveEntry(sModel* m, int d) {
  if (!m || !m->dgrs || d < 0 || d >= m->dgrslots) return nullptr;
  sDiagr* e = &m->dgrs[d];
  if (!DiagSlotInUse(*e) || !e->ww || !e->ww->page) return nullptr;
  return e;
}

// A bitmap in the screen's depth (32 bits); null when it cannot be made.
HBITMAP ScreenBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return CreateBitmap(width, height, 1, 32, nullptr);
}

// What a picture changes on a workspace and its page, put back on every way out.
class PictureState {
 public:
  // The record copy holds the page only as a pointer, so the page's zoom has to be saved on its
  // own.
  PictureState(_sCww* ww) : ww_(ww), record_(*ww), zoom_(ww->page->zoom) {}
  ~PictureState() {
    *ww_ = record_;
    // The record goes back first, so that ww_->page is the original page again when its zoom is
    // set.
    ww_->page->zoom = zoom_;
  }
  PictureState(const PictureState&) = delete;
  PictureState& operator=(const PictureState&) = delete;

 private:
  _sCww* ww_;
  _sCww record_;
  int zoom_;
};

// Draws g_cww's diagram into a new bitmap of the picture size at g_prscl;
// with a background the bitmap is filled with g_drbkcolor first.
// A size given (width > 0) is taken instead of the picture's own.
HBITMAP PaintPicture(sModel* m, bool background, int failure_number, long width = 0,
                     long height = 0) {
  _sCww* ww = g_cww;
  // Rectangle plus 10 units, scaled by g_prscl percent and rounded down: with visleft -5 and
  // visright 805, 820 units at 150 give 1230 pixels.
  const long w = width > 0 ? width : (ww->visright - ww->visleft + 10L) * g_prscl / 100;
  const long h = width > 0 ? height : (ww->visbottom - ww->vistop + 10L) * g_prscl / 100;
  HBITMAP bitmap = w > 0 && h > 0 && w < 0x8000000 && h < 0x8000000
                       ? ScreenBitmap(static_cast<int>(w), static_cast<int>(h))
                       : nullptr;
  HDC mem = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
  if (!bitmap || !mem) {
    // The DC is only tried once the bitmap exists, so the bitmap is the one thing that can be left
    // over here.
    if (bitmap) DeleteObject(bitmap);
    // A non-zero number tells the user which picture of a pair failed; 0 selects the general
    // message.
    if (failure_number)
      pm::platform::StopBox(LoadMsgStr1d(kStrCreateBitmap, failure_number));
    else
      pm::platform::StopBox(LoadMsgStr(kStrCouldntCreateBitmapMay));
    return nullptr;
  }
  HGDIOBJ old = SelectObject(mem, bitmap);
  if (background) {
    HBRUSH brush = CreateSolidBrush(g_drbkcolor);
    RECT all{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
    FillRect(mem, &all, brush);
    DeleteObject(brush);
  }
  draw_diagram_scaled(mem, m, g_prscl, ww->visleft, ww->vistop, ww->visright,
                      ww->visbottom - ww->vistop, g_prscl);
  // The bitmap must leave this DC before it is returned: make_diff_bitmap selects it into another
  // one, and a bitmap can be in only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  return bitmap;
}

std::string Lower(std::string s) {
  // Through unsigned char, because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The platform's document opener: the desktop's handler started with the
// path as its one argument, never through a shell.
bool DefaultImageHost::openDocument(const std::string& path) {
  // ShellExecute reports success with a value above 32; lower ones are error codes.
  return reinterpret_cast<intptr_t>(
             ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, 1)) > 32;
}
void DefaultImageHost::reportOpenError(const std::string& path) {
  const std::string text = "Cannot open " + path + ".";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
}
void SetImageHost(ImageHost* host) { g_images = host ? host : &g_defaultImages; }

int PictureHeaderHeight(const sPage* p) {
  return !p ? 0 : p->idefkit == 1 ? 88 : p->idefkit == 2 ? 22 : 0;
}
int PictureFooterHeight(const sPage* p) {
  return !p ? 0 : p->ideftitle == 1 ? 64 : p->ideftitle == 2 ? 22 : 0;
}

// Overwrites the record without saving it, so callers hold a PictureState around it. For a page
// 600 high with header 88 and footer 64, vistop is -93 and visbottom 669: 762 units, to which
// PaintPicture adds 10. The cell range is the whole page, whatever part the window was showing.
void SetPictureLayout(_sCww* ww, int header, int footer) {
  const sPage* p = ww->page;
  ww->dispoff[0] = -5;
  ww->dispoff[1] = -5 - header;
  ww->visleft = -5;
  ww->vistop = -5 - header;
  ww->visright = p->aawdt + 5;
  ww->visbottom = p->aahgt + 5 + footer;
  ww->firstcol = 0;
  ww->lastcol = p->xcells - 1;
  ww->firstrow = 0;
  ww->lastrow = p->ycells - 1;
}

// A dot in a folder name does not count: "/a.b/file" has no extension. On false, *kind is left
// untouched.
bool ImageKindOfPath(const std::string& path, ImageKind* kind) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string ext = Lower(path.substr(dot + 1));
  static const std::pair<const char*, ImageKind> kinds[] = {{"jpg", ImageKind::Jpeg},
                                                            {"bmp", ImageKind::Bmp},
                                                            {"tif", ImageKind::Tiff},
                                                            {"tga", ImageKind::Tga}};
  for (const auto& [name, k] : kinds) {
    if (ext == name) {
      *kind = k;
      return true;
    }
  }
  return false;
}

// The bitmap stays the caller's, whether or not the write succeeds.
bool WriteImageFile(HBITMAP bitmap, const std::string& path, ImageKind kind) {
  const std::string temp = path + ".tmp";
  if (!g_images->writeImage(bitmap, temp, kind)) {
    DeleteFile(temp.c_str());
    return false;
  }
  // Without the replace flag the move would fail whenever the target already exists.
  if (!MoveFileEx(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace pm::diagramwin

using namespace pm::diagramwin;

HBITMAP diagram_to_bitmap(sModel* m, int d) {
  sDiagr* e = LiveEntry(m, d);
  if (!e) return nullptr;
  _sCww* const kept = g_cww;
  g_cww = e->ww;
  // Runs before PictureState takes its copy, so what the layout changes in the workspace record
  // stays after the picture.
  if (e->kind == kDiagNodeTree) g_images->layoutNodeTree(g_cww);
  HBITMAP bitmap = nullptr;
  {
    PictureState state(g_cww);
    g_cww->page->zoom = g_prscl;
    SetPictureLayout(g_cww, PictureHeaderHeight(g_cww->page), PictureFooterHeight(g_cww->page));
    bitmap = PaintPicture(m, true, 0);
  }
  g_cww = kept;
  return bitmap;
}

int create_directory_checked(const char* path) {
  if (!path) return 0;
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES || CreateDirectory(path, nullptr))
    return 1;
  const std::string text = std::string("Cannot Create Directory ") + path;
  AfxMessageBox(text.c_str(), MB_OK);
  return 0;
}

int GetCurrentDiagAsBitmap(const char* folder, int n) {
  if (!g_cww || !g_cww->model || !folder) return 0;
  sModel* m = g_cww->model;
  HBITMAP bitmap = diagram_to_bitmap(m, g_cww->dgrid);
  if (!bitmap) return 0;
  // Trailing separators are dropped, so "out//" becomes "out"; a lone "/" is kept.
  std::string base = folder;
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  const std::string images = base + "/Images";
  // CreateDirectory makes one level only, hence the base folder before its Images folder.
  if (!create_directory_checked(base.c_str()) || !create_directory_checked(images.c_str())) {
    DeleteObject(bitmap);
    return 0;
  }
  const std::string path = images + "/diagram" + std::to_string(n) + ".jpeg";
  // The kind is passed outright: ImageKindOfPath matches "jpg", not the "jpeg" ending used here.
  const bool written = WriteImageFile(bitmap, path, ImageKind::Jpeg);
  DeleteObject(bitmap);
  if (!written) {
    const std::string text = "Unable to write to file " + path + ".";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
  }
  return written ? 1 : 0;
}

int save_diagram_image_as(HBITMAP bitmap, int open_flag) {
  const std::string folder = get_default_sect_profile_string("vdiffpath", "");
  std::string path;
  ++g_inadialog;
  const bool chosen = g_images->askSavePath(folder, &path);
  // Held at zero or above, should the count have been reset while the dialog was open.
  g_inadialog = std::max(0, g_inadialog - 1);
  if (!chosen) {
    if (bitmap) DeleteObject(bitmap);
    return 0;
  }
  // The folder is remembered for the next dialog even if the write below fails.
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos)
    write_default_sect_profile_string("vdiffpath", path.substr(0, slash).c_str());
  ImageKind kind{};
  bool written = false;
  // An unlisted extension leaves written false and ends in the same message as a failed write.
  if (bitmap && ImageKindOfPath(path, &kind)) written = WriteImageFile(bitmap, path, kind);
  if (bitmap) DeleteObject(bitmap);
  if (!written) {
    const std::string text = "Unable to write to file " + path + ".";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
    return 0;
  }
  // The file is already saved, so a failing opener is only reported and the result stays 1.
  if (open_flag && !g_images->openDocument(path)) g_images->reportOpenError(path);
  return 1;
}

HPALETTE make_palette_from_colors(int count, const std::uint8_t* entries) {
  if (count <= 0 || !entries) return nullptr;
  count = std::min(count, 256);
  LOGPALETTE lp{};
  lp.palVersion = 0x300;
  lp.palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    // Entry i starts at byte 4 * i: entry 2 reads bytes 8 to 10 and skips byte 11.
    lp.palPalEntry[i].peBlue = entries[4 * i];
    lp.palPalEntry[i].peGreen = entries[4 * i + 1];
    lp.palPalEntry[i].peRed = entries[4 * i + 2];
    lp.palPalEntry[i].peFlags = 0;
  }
  return CreatePalette(&lp);
}

// Works in place: the result replaces the pixels of first, while second is only read. Any non-zero
// colour counts as ink, so both pictures must have a black ground.
void merge_diff_pixels(HDC first, HDC second, int height, int width, COLORREF neither,
                       COLORREF first_only, COLORREF second_only, COLORREF both) {
  using pm::platform::gdi::PixelFromColor;
  using pm::platform::gdi::PixmapOf;
  auto* a = PixmapOf(static_cast<HBITMAP>(GetCurrentObject(first, OBJ_BITMAP)));
  auto* b = PixmapOf(static_cast<HBITMAP>(GetCurrentObject(second, OBJ_BITMAP)));
  // The rows hold raw pixel values, so the colours are converted once before the loop.
  const std::uint32_t colours[4] = {PixelFromColor(neither), PixelFromColor(first_only),
                                    PixelFromColor(second_only), PixelFromColor(both)};
  if (a && b) {
    // Straight over both pixel rows: one pass, no per-pixel calls.
    const int h = std::min({height, a->height, b->height});
    const int w = std::min({width, a->width, b->width});
    for (int y = 0; y < h; ++y) {
      std::uint32_t* ra = a->Row(y);
      const std::uint32_t* rb = b->Row(y);
      for (int x = 0; x < w; ++x) {
        // Bit 0 is ink in the first picture, bit 1 ink in the second. Ink in the second alone
        // gives 0 | 2 = 2, which picks second_only; ink in both gives 3.
        const int inked = ((ra[x] & 0xFFFFFF) != 0 ? 1 : 0) | ((rb[x] & 0xFFFFFF) != 0 ? 2 : 0);
        ra[x] = colours[inked];
      }
    }
    return;
  }
  // Taken when either bitmap has no pixmap. The size is not clamped here, so it must fit both
  // bitmaps: GetPixel outside one returns CLR_INVALID, which would count as ink.
  const COLORREF by_ink[4] = {neither, first_only, second_only, both};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int inked = ((GetPixel(first, x, y) & 0xFFFFFF) != 0 ? 1 : 0) |
                        ((GetPixel(second, x, y) & 0xFFFFFF) != 0 ? 2 : 0);
      SetPixel(first, x, y, by_ink[inked]);
    }
}

HBITMAP make_diff_bitmap(sModel* A, int a, sModel* B, int b) {
  sDiagr* ea = LiveEntry(A, a);
  sDiagr* eb = LiveEntry(B, b);
  if (!ea || !eb) return nullptr;
  _sCww* const kept_cww = g_cww;
  sModel* const kept_cm = gp_cm;
  const COLORREF kept_txt = g_drtxtcolor, kept_bk = g_drbkcolor;
  const int kept_colr = g_colrflg;
  static const std::uint8_t kDiffPalette[5 * 4] = {0,   0, 0,  0,   255, 255, 255, 0, 128, 128,
                                                   255, 0, 32, 255, 32,  0,   0,   0, 0,   0};
  HPALETTE palette = make_palette_from_colors(5, kDiffPalette);
  // Both pictures get the larger header, so the pages start at the same height: with 88 and 22,
  // both use 88.
  const int header = std::max(PictureHeaderHeight(ea->ww->page), PictureHeaderHeight(eb->ww->page));
  const int footer = std::max(PictureFooterHeight(ea->ww->page), PictureFooterHeight(eb->ww->page));
  // One picture drawn white on black, without colours or shadows.
  auto picture = [&](sModel* m, sDiagr* e, int number, int width, int height) -> HBITMAP {
    // These globals stay switched between the two pictures and are restored at the end of the
    // function.
    g_cww = e->ww;
    gp_cm = m;
    g_colrflg = 0;
    g_drtxtcolor = RGB(255, 255, 255);
    g_drbkcolor = RGB(0, 0, 0);
    // The shadow setting lives in the model, outside what PictureState covers, so it is put back
    // by hand.
    const BYTE shadows = m->boxshadows;
    m->boxshadows = 0;
    HBITMAP bitmap = nullptr;
    {
      PictureState state(g_cww);
      g_cww->page->zoom = g_prscl;
      SetPictureLayout(g_cww, header, footer);
      // The second picture takes the size of the first, so that they line up.
      bitmap = PaintPicture(m, false, number, width, height);
    }
    m->boxshadows = shadows;
    return bitmap;
  };
  HBITMAP first = picture(A, ea, 1, 0, 0);
  HBITMAP result = nullptr;
  if (first) {
    const auto* pa = pm::platform::gdi::PixmapOf(first);
    // Takes the first picture's pixel size; a larger second diagram is cut off at the right and
    // bottom.
    HBITMAP second = picture(B, eb, 2, pa->width, pa->height);
    if (second) {
      const auto* pb = pm::platform::gdi::PixmapOf(second);
      HDC da = CreateCompatibleDC(nullptr), db = CreateCompatibleDC(nullptr);
      HGDIOBJ oa = SelectObject(da, first), ob = SelectObject(db, second);
      // The merged picture ends up in first, which becomes the result; second is then deleted.
      merge_diff_pixels(da, db, std::min(pa->height, pb->height), std::min(pa->width, pb->width),
                        RGB(255, 255, 255), RGB(255, 128, 128), RGB(32, 255, 32), RGB(0, 0, 0));
      SelectObject(da, oa);
      SelectObject(db, ob);
      DeleteDC(da);
      DeleteDC(db);
      DeleteObject(second);
      result = first;
    } else {
      // One picture alone is no difference, so the result stays null; PaintPicture has already
      // told the user.
      DeleteObject(first);
    }
  }
  if (palette) DeleteObject(palette);
  g_cww = kept_cww;
  gp_cm = kept_cm;
  g_drtxtcolor = kept_txt;
  g_drbkcolor = kept_bk;
  g_colrflg = kept_colr;
  return result;
}

void save_diff_image(sModel* a, int da, sModel* b, int db, int open_flag) {
  const int kept = g_prscl;
  HBITMAP bitmap = make_diff_bitmap(a, da, b, db);
  g_prscl = kept;
  // Ownership passes on here, so nothing is deleted afterwards. Without a bitmap no dialog
  // appears.
  if (bitmap) save_diagram_image_as(bitmap, open_flag);
}
