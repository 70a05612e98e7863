/*
 * Registers the point, point list, logical font and rectangle property factories. The static
 * theApp does so from its constructor, and ResetForTests does it again after the framework's own
 * reset.
 */
#include "framework/proptypes/proptypes_app.h"

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_object.h"
#include "framework/proptypes/graphic_values.h"

namespace {
constexpr std::int32_t kPoolCount = 10;
CproptypesApp theApp;
}  // namespace

CproptypesApp::CproptypesApp() { RegisterTypes(); }

void CproptypesApp::RegisterTypes() {
  using namespace pm::proptypes;
  new GVPropertyFactoryT<GVSPropertyT<POINT>>(ZQProperty::kGraphicPoint, KWTString("GraphicPoint"),
                                              KWTFalse, KWTFalse, kPoolCount);
  new GVPropertyFactoryT<GVVPropertyT<POINT>>(
      ZQProperty::kGraphicPointList, KWTString("GraphicPointList"), KWTFalse, KWTFalse, kPoolCount);
  // The font and the rectangle pass KWTTrue first where the point types pass KWTFalse; the load
  // test expects flag words 0x1226 and 0x1216 for them.
  new GVPropertyFactoryT<GVSPropertyT<LOGFONT>>(ZQProperty::kLogicalFont, KWTString("LogicalFont"),
                                                KWTTrue, KWTFalse, kPoolCount);
  new GVPropertyFactoryT<GVSPropertyT<RECT>>(ZQProperty::kRect, KWTString("Rect"), KWTTrue,
                                             KWTFalse, kPoolCount);
}

void pm::proptypes::ResetForTests() {
  pm::coremeta::ResetForTests();
  CproptypesApp::RegisterTypes();
}
