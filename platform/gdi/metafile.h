#pragma once
// Metafiles: a metafile context is a recording context (gdi_contexts.h);
// closing it gives a metafile handle that owns the recording, and the
// enhanced metafile made from it keeps the recording with the picture's
// extents. Playing one replays the recording into a rectangle.
#include <cstddef>

#include "platform/core/wintypes.h"
#include "platform_gdi_export.h"

struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

// The metafile picture structure: mapping mode, extents in hundredths of a
// millimetre (MM_ANISOTROPIC: the suggested size) and the metafile.
struct METAFILEPICT {
  LONG mm = 0;
  LONG xExt = 0;
  LONG yExt = 0;
  HMETAFILE hMF = nullptr;
};

// Only memory metafiles: a file name gives null (ERROR_NOT_SUPPORTED).
PLATFORM_GDI_API HDC CreateMetaFile(LPCSTR file);
// Ends the recording; the context is gone afterwards. Null for a context
// that is not a metafile context.
PLATFORM_GDI_API HMETAFILE CloseMetaFile(HDC dc);
PLATFORM_GDI_API BOOL DeleteMetaFile(HMETAFILE metafile);
// An enhanced metafile with the picture's extents; the metafile is taken
// over (its handle is no longer valid). Null for a null or unknown handle.
PLATFORM_GDI_API HENHMETAFILE EnhMetaFileFromPicture(const METAFILEPICT* picture);
PLATFORM_GDI_API BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// The enhanced metafile as its file bytes (header with the " EMF"
// signature, the drawing's records, the end record). A null buffer asks
// for the size; else the bytes are copied when size is enough and their
// count answered, 0 otherwise (and for an unknown handle).
PLATFORM_GDI_API UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
// Replays the picture so that its window extents fill the rectangle.
PLATFORM_GDI_API BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
PLATFORM_GDI_API BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);

namespace pm::platform::gdi {

// Tests and the clipboard: the picture's structure (hMF null) and the
// number of recorded operations; false for an unknown handle.
PLATFORM_GDI_API bool EnhMetaFileInfo(HENHMETAFILE metafile, METAFILEPICT* picture,
                                      size_t* operations);
// Live metafile and enhanced metafile handles (leak checks).
PLATFORM_GDI_API size_t LiveMetaFileCount();

}  // namespace pm::platform::gdi
