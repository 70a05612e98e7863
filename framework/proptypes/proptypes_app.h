#pragma once
// The library's application object: one static instance, made when the
// library is loaded, registers the four graphic property types with the
// factory registry (601 "GraphicPoint", 602 "GraphicPointList",
// 403 "LogicalFont", 978 "Rect"). The registry owns the factories.
#include "proptypes_export.h"

class PROPTYPES_API CproptypesApp {
 public:
  CproptypesApp();
  // The four registrations; a code registered already keeps its entry.
  static void RegisterTypes();
};

namespace pm::proptypes {
// The framework's test reset, then the four registrations again.
PROPTYPES_API void ResetForTests();
}  // namespace pm::proptypes
