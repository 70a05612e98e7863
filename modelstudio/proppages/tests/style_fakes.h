#pragma once
// Fake arrow style, font and colour interfaces for the style page tests;
// setters log "what:value" to the shared call log (fake_wrappers.h).
#include <cstdio>
#include <functional>
#include <string>

#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/proppages/tests/fake_wrappers.h"
#include "platform/gdi/wingdi.h"

namespace pm::test {

class FakeArrowStyle : public XVBaseArrowStyleProp {
 public:
  int type = 0, width = 3, minimum = 1, maximum = 12;
  BOOL dfd = FALSE, idef3 = FALSE, lane = FALSE, named = TRUE, widthEditable = TRUE;
  // Only SetArrowType and SetWidth return these, so a refusal can be played for the two main
  // stores but not for the default, all-instances or segment calls.
  BOOL typeAnswer = TRUE, widthAnswer = TRUE;
  int GetArrowType() override { return type; }
  BOOL SetArrowType(int t) override { return Logged("type", std::to_string(t), typeAnswer); }
  BOOL SetTypeAsDefault(int t) override { return Logged("typedefault", std::to_string(t)); }
  BOOL ApplyTypeToAllInstances(int t) override { return Logged("typeall", std::to_string(t)); }
  BOOL ApplyTypeToSegment(int t) override { return Logged("typesegment", std::to_string(t)); }
  void GetWidthRange(int& lo, int& hi) override {
    lo = minimum;
    hi = maximum;
  }
  void GetWidth(int& w) override { w = width; }
  BOOL SetWidth(int w) override { return Logged("width", std::to_string(w), widthAnswer); }
  BOOL SetWidthAsDefault(int w) override { return Logged("widthdefault", std::to_string(w)); }
  BOOL ApplyWidthToAllInstances(int w) override { return Logged("widthall", std::to_string(w)); }
  BOOL ApplyWidthToSegment(int w) override { return Logged("widthsegment", std::to_string(w)); }
  BOOL IsDFD() override { return dfd; }
  BOOL IsIDEF3() override { return idef3; }
  BOOL IsSwimLane() override { return lane; }
  BOOL IsArrowNamed() override { return named; }
  BOOL IsStyleEditable() override { return widthEditable; }
};

// A swim lane wrapper whose line style answers as the test says.
class FakeLane : public SwimLaneWrapper {
 public:
  // The base gets null pointers and zero, so the overrides answer from constants and UpdateDisplay
  // does nothing.
  FakeLane() : SwimLaneWrapper(nullptr, nullptr, nullptr, nullptr, nullptr, 0) {}
  void UpdateDisplay() override {}
  void GetName(std::string& name) override { name = "Sales"; }
  // Type 15 is the value for which the style page shows no type controls, as its test of an arrow
  // without a type also relies on.
  int GetArrowType() override { return 15; }
  void GetWidthRange(int& lo, int& hi) override {
    lo = 1;
    hi = 12;
  }
  void GetWidth(int& w) override { w = 2; }
  BOOL SetWidth(int w) override { return Logged("width", std::to_string(w)); }
  BOOL SetWidthAsDefault(int w) override { return Logged("widthdefault", std::to_string(w)); }
  BOOL ApplyWidthToAllInstances(int w) override { return Logged("widthall", std::to_string(w)); }
};

class FakeFont : public XVBaseArrowFont {
 public:
  std::string face = "Mono TrueType";
  int points = 10;
  LONG weight = FW_NORMAL;
  BYTE italic = 0, charset = ANSI_CHARSET, underline = 0;
  // Set either one to FALSE to have the page's font store or diagram store refused.
  BOOL fontAnswer = TRUE, diagramAnswer = TRUE;
  void GetFont(XVFontValue& value) override {
    // The zeroed LOGFONT leaves lfHeight at 0; the size travels separately as a point size, and
    // the page works out the height itself.
    LOGFONT lf{};
    // snprintf cuts a long face name to fit the array and always terminates it.
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face.c_str());
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = charset;
    lf.lfUnderline = underline;
    value.SetLogFont(&lf);
    value.SetPointSize(points);
  }
  BOOL SetFont(XVFontValue value) override {
    std::string f;
    value.GetFaceName(f);
    // Only face and size reach the log, for example "font:Mono TrueType/10". A change of weight,
    // italic or underline is not visible there.
    return Logged("font", f + "/" + std::to_string(value.GetPointSize()), fontAnswer);
  }
  BOOL ApplyFontToDiagram() override { return Logged("diagram", "", diagramAnswer); }
  BOOL SetChangeAllOccurrences(BOOL flag) override {
    return Logged("occurrences", std::to_string(flag));
  }
  BOOL ApplyFontToModel(BOOL flag) override { return Logged("model", std::to_string(flag)); }
  BOOL ApplyFontToArrowInstances(BOOL flag) override {
    return Logged("instances", std::to_string(flag));
  }
};

// Only the basic font interface (no model or instance scope).
class FakePlainFont : public XVBaseFontProp {
 public:
  void GetFont(XVFontValue& value) override {
    LOGFONT lf{};
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Mono TrueType");
    value.SetLogFont(&lf);
    value.SetPointSize(12);
  }
  BOOL SetFont(XVFontValue) override { return Logged("font", ""); }
  BOOL ApplyFontToDiagram() override { return Logged("diagram", ""); }
  BOOL SetChangeAllOccurrences(BOOL flag) override {
    return Logged("occurrences", std::to_string(flag));
  }
};

class FakeColors : public XVBaseColorProp {
 public:
  // Must be set before the page runs, as AttachColors binds the page's colour table to it.
  sModel* model = nullptr;
  std::string defaultText = "Set as default for new Activities";
  std::string allText = "Apply to all occurrences of this Activity";
  int mode = 0;
  std::function<void()> onDefaultText;  // runs while the page loads
  // The last three colours passed to DrawSample and the number of calls, so a test can tell a
  // repaint from a stale sample.
  COLORREF drawn[3] = {};
  int draws = 0;
  BOOL AttachColors(XVColor& colors) override { return colors.Attach(model); }
  void GetDefaultCheckText(std::string& text) override {
    // The hook runs inside the page's own query, which lets a test act in the middle of the load.
    if (onDefaultText) onDefaultText();
    text = defaultText;
  }
  void GetAllOccurrencesCheckText(std::string& text) override { text = allText; }
  // As the activity wrapper does: the rectangle in B, "TEXT" in A.
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override {
    HBRUSH fill = CreateSolidBrush(b);
    FillRect(item->hDC, &item->rcItem, fill);
    DeleteObject(fill);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, a);
    // DrawText takes a non-const rectangle, so it gets a copy and the caller's item stays as it
    // was. Colour C is recorded but not painted.
    RECT r = item->rcItem;
    DrawText(item->hDC, "TEXT", 4, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    drawn[0] = a;
    drawn[1] = b;
    drawn[2] = c;
    ++draws;
  }
  int GetPaletteMode() override { return mode; }
};

// R is the role number, 0 to 2. Each value makes a separate base class, so one wrapper can carry
// several roles; their members then share names and a test has to cast to the role it means.
template <int R>
class FakeRole : public XVBaseColorRoleProp<R> {
 public:
  // 255 means that the role has no colour of its own.
  int index = 255;
  std::string name = R == 0 ? "Text Color" : R == 1 ? "Background Color" : "Diagram Title Color";
  char letter = R == 0 ? 'T' : R == 1 ? 'B' : 'D';
  // The red part is 10, 20 or 30 by role, so a sample colour shows which role it came from.
  COLORREF defaultColor = RGB(10 * (R + 1), 0, 0);
  BOOL GetColorIndex(int& i) override {
    // The index is written even when the answer is FALSE, so the caller sees 255 in that case.
    i = index;
    return index != 255;
  }
  BOOL SetColorIndex(BYTE i) override {
    // 'A' + R names the role in the log: role 1 storing index 3 gives "roleB:3".
    return Logged(std::string("role") + char('A' + R), std::to_string(i));
  }
  void GetRoleName(std::string& n) override { n = name; }
  void GetRoleLetter(char& l) override { l = letter; }
  COLORREF GetDefaultColor() override { return defaultColor; }
};

class FakeDefaultColors : public XVBaseDefaultColorProp {
 public:
  void SetColorsAsDefault() override { Logged("colordefault", ""); }
};

class FakeAllColors : public XVBaseAllOccurancesColorProp {
 public:
  void ApplyColorsToAllOccurrences() override { Logged("colorall", ""); }
};

}  // namespace pm::test
