#pragma once
// Device contexts without a screen: the measuring context, whose text
// metrics are fixed numbers (for deterministic layout tests), and the
// recording context, which keeps every call in a display list that can be
// replayed onto any other context (it also serves as the metafile).
#include <cstddef>
#include <vector>

#include "platform/gdi/gdi_device.h"

namespace pm::platform::gdi {

// Page of a device without pixels: size in pixels and resolution.
struct PageInfo {
  int width = 1024;
  int height = 768;
  int dpi = 96;
};

// Draws nothing; measures every character as m.charWidth wide and every
// font as m.height high, whatever font is selected.
PLATFORM_GDI_API HDC CreateMeasuringDC(const FixedMetrics& m = FixedMetrics{},
                                       const PageInfo& page = PageInfo{});

// Records every call. Text is measured as on `reference` (null: as on the
// raster bitmaps), so that a recording replayed there lays out the same.
PLATFORM_GDI_API HDC CreateRecordingDC(HDC reference);
// Plays the display list onto target inside a SaveDC / RestoreDC pair; the
// objects it makes for the replay are deleted afterwards.
PLATFORM_GDI_API BOOL ReplayRecording(HDC recording, HDC target);
// Number of operations recorded; 0 for other contexts.
PLATFORM_GDI_API size_t RecordedOperationCount(HDC recording);
// Forgets what was recorded (the context's state stays).
PLATFORM_GDI_API void ClearRecording(HDC recording);
// The recording as enhanced-metafile records: the header (frame in
// hundredths of a millimetre; an empty frame is worked out from the
// drawing's bounds at the recording's resolution), one record per drawing
// operation and object, then the end record. Empty for other contexts.
PLATFORM_GDI_API std::vector<unsigned char> RecordingAsEmf(HDC recording, const RECT& frame);

}  // namespace pm::platform::gdi
