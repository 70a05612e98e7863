#include "modelstudio/drawing/core/drawing_settings.h"

namespace pm::drawing {
namespace {

DrawingSettings* g_settings = nullptr;

}  // namespace

void SetDrawingSettings(DrawingSettings* settings) { g_settings = settings; }
DrawingSettings* CurrentDrawingSettings() { return g_settings; }

}  // namespace pm::drawing
