#pragma once
// The cell editors' rules without windows: the growing box's width, the
// keys' messages, the drop-down height of a choice list, the Edit Field
// dialog's stored position and its highlight.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav::resultedit {

// Style bits of the in-place edit box.
inline constexpr WORD INPLACE_MULTILINE = 1;
inline constexpr WORD INPLACE_GROWS = 2;
inline constexpr WORD INPLACE_REFUSE_FOCUS = 8;
inline constexpr WORD INPLACE_NO_VSCROLL = 0x10;

// The width a single-line box wants: its client width, or for a growing box
// the text plus a blank plus "XXX"; never below the minimum.
int WantedEditWidth(WORD style, int clientWidth, int textWidth, int blankWidth, int threeXWidth,
                    int minWidth);
// The box is resized only when the wanted width differs by more than a blank.
bool EditWidthChanges(int currentWidth, int wantedWidth, int blankWidth);

// What a key does in the edit box.
struct EditKeyResult {
  UINT post = 0;        // message to the owner, 0 none
  bool insert = false;  // the character goes into the text
};
enum class EditKey { Tab, Enter, Escape, Other };
EditKeyResult EditBoxKey(EditKey key, WORD style, bool ctrlDown);
// Keys of the combo box: Tab 0x2B14, Enter 0x2B11, Esc 0x2B12.
UINT ComboBoxKey(EditKey key);

// Height of the dropped-down choice list: the cell plus up to 5 entries.
int ComboDropHeight(int cellHeight, DWORD rows, int itemHeight);

// The Edit Field dialog's stored rectangle: used only with exactly four
// numbers. Validity against the screen is the window part's check.
bool ParseDialogRect(const char* text, RECT* rect);
std::string FormatDialogRect(const RECT& rect);

// First case-insensitive occurrence of the highlight: start and end, or
// false when there is none (nothing is selected).
bool FindHighlight(const std::string& text, const std::string& highlight, int* start, int* end);

}  // namespace pm::reportnav::resultedit
