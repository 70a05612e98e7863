#pragma once
// The arithmetic of the page setup page without a window: lengths in
// hundredths of an inch shown and read in inches or millimetres, the text
// filter while a length is typed, the standard sheet sizes, and the rules
// that keep the sheet, its margins, header, footer and diagram area
// consistent after each change.
//
// Invariants after every rule: area width + left margin <= sheet width, top
// margin + area height + footer height <= sheet height, area width >= 400,
// area height >= 200, margins >= 0, top margin >= header height.
#include <string>

namespace pm::proppages {

enum LengthUnits { kInches = 0, kMillimetres = 1 };

// The six lengths in their stored order.
enum LengthIndex {
  kLeftMargin = 0,
  kTopMargin,
  kSheetWidth,
  kSheetHeight,
  kAreaWidth,
  kAreaHeight
};

// Control ids of dialog 563 the rules speak of.
inline constexpr int kEditLeftMargin = 56300, kEditTopMargin = 56301, kEditSheetWidth = 56302,
                     kEditSheetHeight = 56303, kEditAreaWidth = 56304, kEditAreaHeight = 56305;
inline constexpr int kFirstSheetButton = 56309, kLastSheetButton = 56316, kCustomSheet = 56317;

inline constexpr int kKitHeaderHeight = 88, kCustomHeaderHeight = 22;
inline constexpr int kTitleFooterHeight = 64, kCustomFooterHeight = 22;
inline constexpr int kMinAreaWidth = 400, kMinAreaHeight = 200;

struct PageSetupValues {
  int len[6] = {0, 0, 1040, 790, 1040, 790};
  int units = kInches;
  int headerMode = 0;  // 0 none, 1 IDEF kit, 2 custom
  int headerHeight = 0;
  int footerMode = 0;  // 0 none, 1 IDEF title, 2 custom
  int footerHeight = 0;
  int sheetButton = 0;  // the chosen sheet size button, 0 none
};

// "%d.%02d" in inches, whole millimetres rounded.
std::string FormatLength(int value, int units);
// An edit's text (at most 38 characters taken; empty or unreadable: 0).
// `decimal` is the system's decimal separator.
int ReadLength(const std::string& text, int units, char decimal = '.');
// The typing filter: leading blanks dropped, digits and the first decimal
// separator kept. Answers true when the text changed; the caret then goes one
// before its old place (kept within the text).
bool FilterTypedLength(std::string& text, int& caret, char decimal = '.');

struct SheetSize {
  int width = 0;
  int height = 0;
};
// The size of a standard sheet button (56309-56316) in the units; 0 x 0 for
// any other id.
SheetSize StandardSheetSize(int button, int units);
// The label of a sheet size button in the units.
std::string SheetButtonLabel(int button, int units);
// The button whose size equals the sheet's, 56317 (custom) when none.
int MatchingSheetButton(const PageSetupValues& v);

// Header and footer heights of their modes.
int HeaderHeightOf(int mode);
int FooterHeightOf(int mode);

// A standard sheet size chosen: sheet, margins and area reset to it.
void ChooseSheetSize(PageSetupValues& v, int button);
// The header check: on takes mode 1 (kit) or 2 (custom), off mode 0; the
// area height and top margin trade the height. Then the chosen standard
// sheet size, if any, is applied again.
void SetHeaderOn(PageSetupValues& v, bool on, bool kit);
// The header kind while the header is on.
void SetHeaderKind(PageSetupValues& v, bool kit);
void SetFooterOn(PageSetupValues& v, bool on, bool title);
void SetFooterKind(PageSetupValues& v, bool title);
// The value read from an edit replaces its length and the edit's rule runs.
// Answers whether any length changed.
bool ApplyEditedLength(PageSetupValues& v, int editId, int value);

}  // namespace pm::proppages
