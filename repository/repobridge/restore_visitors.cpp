/*
 * Holds the target object and the text for both restore visitors and turns the text into a value
 * on demand. Each Parse method hands the text to the matching value_text function again, as
 * nothing is cached, so the caller's buffer must stay alive and unchanged until the visit has
 * returned.
 */
#include "repository/repobridge/restore_visitors.h"

#include "repository/repobridge/value_text.h"

CGVBaseStringRestorePropVisit::CGVBaseStringRestorePropVisit(GVObject* object, const char* text)
    : m_pxObject(object), m_pcText(text) {}

CGVBaseStringRestorePropVisit::~CGVBaseStringRestorePropVisit() {
  m_pxObject = nullptr;
  m_pcText = nullptr;
}

float CGVBaseStringRestorePropVisit::ParseFloat() const {
  return pm::repobridge::ParseFloatText(m_pcText);
}
double CGVBaseStringRestorePropVisit::ParseDouble() const {
  return pm::repobridge::ParseDoubleText(m_pcText);
}
POINT CGVBaseStringRestorePropVisit::ParsePoint() const {
  return pm::repobridge::ParsePointText(m_pcText);
}
RECT CGVBaseStringRestorePropVisit::ParseRect() const {
  return pm::repobridge::ParseRectText(m_pcText);
}
LOGFONT CGVBaseStringRestorePropVisit::ParseLogFont() const {
  return pm::repobridge::ParseFontText(m_pcText);
}

CGVRawStringRestorePropVisit::~CGVRawStringRestorePropVisit() = default;
CGVCookedStringRestorePropVisit::~CGVCookedStringRestorePropVisit() = default;
