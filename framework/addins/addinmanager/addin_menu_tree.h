#pragma once
// The add-in menu tree in the registry and what the main program asks of
// this library: reading the tree into its item list and running the
// command item the user chose. Below
// HKEY_LOCAL_MACHINE\SOFTWARE\Halvane\<application>\Add-Ins\ every menu
// item is a key named by its menu text, holding "Menu Identifier" (its
// place among its siblings, from 1); a key with keys below it is a
// sub-menu, one without is a command with "ProgID", "Invoke Method" and
// "Invoke EXE" (0: a COM method call, else a program started in a folder).
#include <string>
#include <vector>

#include "framework/addins/addin_item.h"
#include "platform/core/registry.h"

namespace pm::addinmanager {

// This library's resources: its strings, dialogs and pictures are looked
// up here only (several of their numbers are also the main program's).
HINSTANCE ModuleHandle();
// The ids of the library's string table (addinmanager.rc) that ModuleString
// is given, named after their texts.
inline constexpr UINT kStrAddInsRoot = 25117;        // "Add-Ins"
inline constexpr UINT kStrSelectParentMenu = 25119;  // "Please select a Parent Menu for the new..."
inline constexpr UINT kStrNoFunctionName = 25122;  // "No Function Name specified to invoke from..."
inline constexpr UINT kStrNoSubmenusOfLeaf = 25123;      // "Cannot add Submenus to leaf items."
inline constexpr UINT kStrSelectItemToDelete = 25124;    // "Please select an item to delete."
inline constexpr UINT kStrRootNotDeleted = 25125;        // "Root Menu Item cannot be deleted."
inline constexpr UINT kStrAddInsKeyPath = 25128;         // "SOFTWARE\Halvane\%s\Add-Ins\"
inline constexpr UINT kStrAddInsParentPath = 25129;      // "SOFTWARE\Halvane\%s\"
inline constexpr UINT kStrInvokeMethod = 25131;          // "Invoke Method"
inline constexpr UINT kStrMenuIdentifier = 25132;        // "Menu Identifier"
inline constexpr UINT kStrComInstantiateFailed = 25138;  // "Failed to instantiate COM Component."
inline constexpr UINT kStrAddInsKey = 25146;             // "Add-Ins"
inline constexpr UINT kStrNoProgId = 25147;  // "No Programmatic Identifier specified for the CO..."
inline constexpr UINT kStrDeleteSubmenus = 25149;  // "All %s Submenus will be deleted. Continue?"
inline constexpr UINT kStrEmptySubmenu = 25152;  // "Empty Submenu Items are not allowed.\n%s is..."
inline constexpr UINT kStrMenuNameCharacters = 25153;  // "'\', '&' and '/' are not allowed as p..."
inline constexpr UINT kStrOptionExists = 25154;        // "Option already exists."
inline constexpr UINT kStrDeleteMenuItem = 25155;      // "Delete %s Menu Item?"
inline constexpr UINT kStrChangeToSubmenu = 25158;  // "Change %s Menu Item to Submenu?\nThe Com..."
inline constexpr UINT kStrInvokeMethodFailed = 25159;  // "Failed to Invoke %s Method."
inline constexpr UINT kStrMethodNotFound = 25161;      // "Can not find %s Method."
inline constexpr UINT kStrComponentNotFound = 25162;   // "Can not find %s Component."
inline constexpr UINT kStrInvokeExe = 25164;           // "Invoke EXE"
inline constexpr UINT kStrTarget = 25166;              // "Target:"
inline constexpr UINT kStrStartIn = 25168;             // "Start In:"
inline constexpr UINT kStrFunctionName = 25172;        // "Function Name:"
inline constexpr UINT kStrSelectProgram = 25175;       // "Select Progam to run..."
inline constexpr UINT kStrNoProgram = 25176;  // "Name of a Program to Execute missing.\nChanges..."
inline constexpr UINT kStrInvokeFailed = 25177;      // "Failed to Invoke %s."
inline constexpr UINT kStrEnterMenuName = 25179;     // "Please enter Menu Name for new Menu Item."
inline constexpr UINT kStrProgId = 25181;            // "ProgID"
inline constexpr UINT kStrComProgId = 25186;         // "COM ProgID:"
inline constexpr UINT kStrComponentName = 57732;     // "Component Name"
inline constexpr UINT kStrProgIdColumn = 57733;      // "Prog Id"
inline constexpr UINT kStrExecutableFilter = 58085;  // "Executable Files (*.exe)|*.exe||"
std::string ModuleString(UINT id);
// The string with its first %s replaced by the text.
std::string ModuleString(UINT id, const std::string& text);

// The key path of the tree (below HKEY_LOCAL_MACHINE) and of its parent.
std::string AddInsKeyPath(const std::string& application);
std::string AddInsParentPath(const std::string& application);

// Values of an item key, named by the string table: a text of at most
// 1023 characters (false, empty, when missing, longer or no text), a number
// (0 when missing). Whether the key has item keys below it.
bool ReadItemText(HKEY key, UINT nameId, std::string& text);
DWORD ReadItemNumber(HKEY key, UINT nameId);
bool HasItemKeys(HKEY key);

// The item keys below a key in menu order: by "Menu Identifier", those
// without one or with one already taken after the numbered ones in
// enumeration order; only places 1 to 99 are kept.
std::vector<std::string> OrderedItemKeys(HKEY key);

// Reads the tree into the items (unchanged when the tree's key cannot be
// opened).
void ReadAddInTree(const std::string& application, VCAddinItemArray& items);

// Runs the command item that has command id `command` (the command items
// of the list counted from base + 1); failures are shown as messages.
void RunAddInCommand(int command, int base, const VCAddinItemArray& items);

// The application name and base of the last call, kept for the editor.
struct CallState {
  std::string application;
  int base = 0;
};
CallState& LastCall();

}  // namespace pm::addinmanager
