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
