#include "modelstudio/shell/toolbars.h"

#include <cctype>
#include <cstdio>

#include "base/basicutil/string_functions.h"

namespace pm::shell {

const std::vector<ToolbarDef>& DefaultToolbars() {
  static const std::vector<ToolbarDef> bars{
      {kToolboxBar,
       14479,
       true,
       {25900, 25901, 25903, 25904, 25905, 25906, 25907, 25909, 25910, 25912, 25911, 25913,
        25914}},
      {kStandardBar,
       14480,
       true,
       {25200, 25201, 25203, 0, 25206, 0, 25780, 0, 25753, 0, 25751, 25752, 0, 25376, 0, 25313, 0,
        25775}},
      {kRepositoryBar,
       14481,
       true,
       {25240, 25242, 0, 25244, 0, 25248, 0, 25247, 25246, 25245, 0, 25250, 25252, 0, 25253}},
      {kDictionaryBar, 14482, false, {25706, 25703, 25704, 25701, 25702, 25712}},
  };
  return bars;
}

Palette PaletteFor(int methodology, bool tree) {
  if (tree && methodology >= 0 && methodology <= 3) return Palette::Tree;
  switch (methodology) {
    case 1: return Palette::Dfd;
    case 2: return Palette::Idef3;
    case 3: return Palette::SwimLane;
    case 4: return Palette::OrgChart;
    default: return Palette::Idef0;
  }
}

const std::vector<UINT>& PaletteButtons(Palette palette) {
  static const std::vector<UINT> idef0{25900, 25901, 25903, 25904, 25905, 25906, 25907,
                                       25909, 25910, 25912, 25911, 25913, 25914};
  static const std::vector<UINT> dfd{25900, 25915, 25903, 25904, 25905, 25906, 25907, 25909,
                                     25918, 25916, 25910, 25912, 25911, 25913, 25914};
  static const std::vector<UINT> idef3{25900, 25921, 25903, 25904, 25905, 25906, 25907, 25909,
                                       25917, 25920, 25910, 25912, 25911, 25913, 25914};
  static const std::vector<UINT> swim{25900, 25921, 25903, 25904, 25905, 25906,
                                      25907, 25909, 25917, 25920, 25910, 25912};
  static const std::vector<UINT> org{25900, 25910, 25912};
  static const std::vector<UINT> tree{25900, 25910, 25912, 25911};
  switch (palette) {
    case Palette::Dfd: return dfd;
    case Palette::Idef3: return idef3;
    case Palette::SwimLane: return swim;
    case Palette::OrgChart: return org;
    case Palette::Tree: return tree;
    default: return idef0;
  }
}

bool HasArrowTypeTools(Palette palette) {
  return palette != Palette::OrgChart && palette != Palette::Tree;
}

UINT ToolOf(UINT id) { return id >= 25902 && id <= 25907 ? kToolArrow : id; }

int ToolCursor(UINT id) {
  switch (ToolOf(id)) {
    case 25901: return 305;
    case kToolArrow: return 307;
    case 25908: return 308;
    case 25909: return 309;
    case 25910: return 310;
    case 25915: return 317;
    case 25916: return 313;
    case 25917: return 315;
    case 25918: return 314;
    case 25919: return 316;
    case 25920: return 312;
    case 25921: return 318;
    case 25914: return 311;
    default: return 0;
  }
}

int ShownArrowType(BYTE arrtyp, int methodology) {
  int type = (arrtyp >> 4) & 0x0F;
  if (type == 3 && (methodology == 0 || methodology == 2 || methodology == 3)) type = 0;
  return type > 4 ? 0 : type;
}

int ParseZoomText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    any = true;
    value = value * 10 + (text[i] - '0');
    if (value > 1000) return 0;  // out of range, and no overflow on long digit runs
  }
  if (!any || negative || value < 1) return 0;
  return static_cast<int>(value);
}

int NamedZoom(const std::string& text, const std::string& border, const std::string& diagram,
              const std::string& sheet) {
  if (skipwhitecmpi(text.c_str(), border.c_str()) == 0) return 1;
  if (skipwhitecmpi(text.c_str(), diagram.c_str()) == 0) return 2;
  if (skipwhitecmpi(text.c_str(), sheet.c_str()) == 0) return 3;
  return 0;
}

std::string ZoomText(int percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d%%", percent);
  return buffer;
}

}  // namespace pm::shell
