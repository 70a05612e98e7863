/*
 * Turns recording contexts into metafile handles, then plays, serialises or frees them.
 * CreateMetaFile notes each new context in a table of open ones; CloseMetaFile takes it out and
 * wraps it in a Picture, kept in a second table under the Picture's own address, which serves as
 * the handle. EnhMetaFileFromPicture marks such an entry as enhanced, after which only the
 * enhanced calls accept it. Both tables are shared by the whole process.
 */
#include "platform/gdi/metafile.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/core/winerror.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"

namespace pm::platform::gdi {
namespace {

// A closed recording; the metafile and enhanced metafile handles point at
// one of these, and only handles in the table are taken.
struct Picture {
  HDC recording = nullptr;
  METAFILEPICT pict{};
  bool enhanced = false;
  // The Picture owns its context, so erasing a table entry is all the delete calls need to do.
  ~Picture() {
    if (recording) DeleteDC(recording);
  }
};
std::map<const void*, std::unique_ptr<Picture>>& Pictures() {
  static std::map<const void*, std::unique_ptr<Picture>> pictures;
  return pictures;
}
std::map<HDC, bool>& OpenMetaFiles() {
  static std::map<HDC, bool> open;
  return open;
}
// The handle is compared as a key and not dereferenced, so a stale or foreign pointer just gives
// null. The kind must match as well, because conversion to enhanced keeps the same address: the
// old metafile handle is then refused by this test alone.
Picture* Find(const void* handle, bool enhanced) {
  auto it = Pictures().find(handle);
  if (it == Pictures().end() || it->second->enhanced != enhanced) return nullptr;
  return it->second.get();
}

}  // namespace

bool EnhMetaFileInfo(HENHMETAFILE metafile, METAFILEPICT* picture, size_t* operations) {
  Picture* p = Find(metafile, true);
  if (!p) return false;
  if (picture) *picture = p->pict;
  if (operations) *operations = RecordedOperationCount(p->recording);
  return true;
}

size_t LiveMetaFileCount() { return Pictures().size(); }

}  // namespace pm::platform::gdi

using namespace pm::platform::gdi;

HDC CreateMetaFile(LPCSTR file) {
  if (file) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  HDC dc = CreateRecordingDC(nullptr);
  if (dc) OpenMetaFiles()[dc] = true;
  return dc;
}

HMETAFILE CloseMetaFile(HDC dc) {
  auto it = OpenMetaFiles().find(dc);
  if (it == OpenMetaFiles().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  OpenMetaFiles().erase(it);
  auto picture = std::make_unique<Picture>();
  picture->recording = dc;
  // Taken before the move below, which empties the local pointer but leaves the Picture at the
  // same address.
  auto* handle = reinterpret_cast<HMETAFILE>(picture.get());
  Pictures()[handle] = std::move(picture);
  return handle;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  if (!Find(metafile, false)) return FALSE;
  Pictures().erase(metafile);
  return TRUE;
}

HENHMETAFILE EnhMetaFileFromPicture(const METAFILEPICT* picture) {
  if (!picture) return nullptr;
  Picture* p = Find(picture->hMF, false);
  if (!p) return nullptr;
  p->enhanced = true;
  p->pict = *picture;
  p->pict.hMF = nullptr;
  auto node = Pictures().extract(picture->hMF);
  auto* handle = reinterpret_cast<HENHMETAFILE>(node.mapped().get());
  Pictures()[handle] = std::move(node.mapped());
  return handle;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!Find(metafile, true)) return FALSE;
  Pictures().erase(metafile);
  return TRUE;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer) {
  Picture* p = Find(metafile, true);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The frame is the picture's suggested size when it has one.
  RECT frame{0, 0, 0, 0};
  // Extents of 5000 by 2500 give a frame of 50 by 25 mm. If either is zero or negative the frame
  // stays empty and the size comes from the drawing's bounds.
  if (p->pict.xExt > 0 && p->pict.yExt > 0) frame = RECT{0, 0, p->pict.xExt, p->pict.yExt};
  const std::vector<unsigned char> bytes = RecordingAsEmf(p->recording, frame);
  if (bytes.size() > 0xFFFFFFFFu) return 0;
  const UINT count = static_cast<UINT>(bytes.size());
  if (!buffer) return count;
  if (size < count) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, bytes.data(), count);
  return count;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
  Picture* p = Find(metafile, false);
  return p ? ReplayRecording(p->recording, dc) : FALSE;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  Picture* p = Find(metafile, true);
  if (!p || !rect) return FALSE;
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, rect->left, rect->top, nullptr);
  // A rectangle (10, 20, 110, 70) gives origin (10, 20) and extents 100 by 50.
  SetViewportExtEx(dc, rect->right - rect->left, rect->bottom - rect->top, nullptr);
  const BOOL ok = ReplayRecording(p->recording, dc);
  RestoreDC(dc, saved);
  return ok;
}
