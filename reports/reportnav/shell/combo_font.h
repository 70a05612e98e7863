#pragma once
// Combo boxes of the browser's dialogs: the browser's list font and row height.
class CComboBox;

namespace pm::reportnav {

// Gives the combo box the browser's normal font (redrawn) and makes its
// edit field and its list items the browser's list item height (without
// one yet: the font's line height and 6 pixels). Answers the edit field's height.
int InitComboBoxFont(CComboBox* combo);

}  // namespace pm::reportnav
