#pragma once
// The spelling check of an edit control: the three calls of the spelling
// engine the library uses (SSCE_ResetLex, SSCE_CheckCtrlDlg,
// SSCE_GetStatistics) over a dictionary of the platform, and
// SpellCheckCEdit, which runs a check and tells the user how it went.
//
// The edit control is a window that answers WM_GETTEXTLENGTH, WM_GETTEXT,
// WM_SETTEXT and EM_SETMODIFY. Each word the dictionary does not know is put
// to the checking dialog (a hook: the window layer installs the real one).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

// Statuses of the engine calls; 0 or more is success.
inline constexpr short SSCE_STATUS_OK = 0;
inline constexpr short SSCE_STATUS_TOO_MANY_SESSIONS = -1;
inline constexpr short SSCE_STATUS_NO_DICTIONARY = -2;  // no readable dictionary files
inline constexpr short SSCE_STATUS_BAD_CONTROL = -3;    // the control does not count as a window
inline constexpr short SSCE_STATUS_BAD_ARGUMENT = -4;   // a null text or buffer
inline constexpr short SSCE_STATUS_NO_SETTINGS = -5;    // no tree named, or not writable
inline constexpr short SSCE_STATUS_OUT_OF_MEMORY = -12;
inline constexpr short SSCE_STATUS_CANCELLED = -17;
inline constexpr short SSCE_STATUS_BUSY = -25;  // a check is already running

// Forgets the session's "ignore all" and "change all" words.
PROCDATA_API short SSCE_ResetLex();
// Checks the text of the control word by word through the checking dialog
// and writes the corrected text back when a word was changed. Words changed
// before a cancel stay changed.
PROCDATA_API short SSCE_CheckCtrlDlg(HWND parent, HWND control, int options);
// The counters of the last check: words checked, words changed, misspelled
// words found. Null pointers are skipped.
PROCDATA_API short SSCE_GetStatistics(DWORD* words_checked, DWORD* words_changed,
                                      DWORD* errors_found);

// The engine's own settings live under HKEY_CURRENT_USER\<tree>, named
// once at start-up; before that nothing is stored and the dictionary is
// en_US. -2 for a null name.
PROCDATA_API short SSCE_SetRegTreeName(const char* tree);
// The main lexicon folder: a folder the layer keeps with one marker file
// "ssce<code>2.clx" for each language whose dictionary is installed in the
// dictionary folder (markers of missing ones are taken away). The text is
// cut to size - 1 characters; the status is its length, negative when the
// folder cannot be made.
PROCDATA_API short SSCE_GetMainLexPath(char* path, short size);
// The main lexicon setting ("Ssce<code>.tlx,ssce<code>2.clx"), empty when
// unset; cut like the path. The check opens the dictionary of its code.
PROCDATA_API short SSCE_GetMainLexFiles(char* files, short size);
PROCDATA_API short SSCE_SetMainLexFiles(const char* files);
// The engine's dialogs: the check's options and the user's own word list,
// both stored under the tree. SSCE_STATUS_CANCELLED when closed unchanged.
PROCDATA_API short SSCE_OptionsDlg(HWND parent);
PROCDATA_API short SSCE_EditLexDlg(HWND parent);

// Runs the check on an edit control of a dialog and shows the outcome.
PROCDATA_API void SpellCheckCEdit(HWND parent, HWND edit);

namespace pm::procdata {

enum class SpellAction { Ignore, IgnoreAll, Change, ChangeAll, Cancel };

// A word the dictionary does not know, as the checking dialog shows it.
struct SpellQuestion {
  std::string word;
  std::vector<std::string> suggestions;
  std::string text;  // the control's text as it stands, changes so far made
  std::size_t offset = 0;
};

struct SpellAnswer {
  SpellAction action = SpellAction::Cancel;
  std::string replacement;  // Change and ChangeAll
};

// The checking dialog. The default, without a window layer, cancels the
// check at the first unknown word. Null restores the default; answers the
// dialog it replaces.
using SpellDialog = std::function<SpellAnswer(HWND parent, const SpellQuestion& question)>;
PROCDATA_API SpellDialog SetSpellDialog(SpellDialog dialog);

// Options of the check (the tree's "Options" value).
inline constexpr DWORD kSpellIgnoreCapitals = 0x0001;  // words in capitals pass
inline constexpr char kSpellOptionsValue[] = "Options";
inline constexpr char kSpellMainLexValue[] = "MainLexFiles";
// The user's words, one blank between two.
inline constexpr char kSpellUserWordsValue[] = "UserWords";

// The engine's two own dialogs. The defaults, without a window layer,
// close at once unchanged (false). Null restores the default.
using SpellOptionsDialog = std::function<bool(HWND parent, DWORD& options)>;
using SpellWordListDialog = std::function<bool(HWND parent, std::vector<std::string>& words)>;
PROCDATA_API SpellOptionsDialog SetSpellOptionsDialog(SpellOptionsDialog dialog);
PROCDATA_API SpellWordListDialog SetSpellWordListDialog(SpellWordListDialog dialog);

// The platform dictionary of a two-letter lexicon code ("am" en_US, "br"
// en_GB, ...); empty for a code the engine does not know.
PROCDATA_API std::string SpellDictionaryOfCode(const std::string& code);
// The code a main lexicon setting names: the two characters three before
// ".clx" when it stands at position 4 or later; empty otherwise.
PROCDATA_API std::string SpellCodeOfLexFiles(const std::string& files);

// The dictionary folder is this value of the default settings section; the
// dictionary is the folder's <language>.aff and <language>.dic, the
// language that of the main lexicon setting (en_US when unset).
inline constexpr char kSpellFolderSetting[] = "SpellDictionaryFolder";
inline constexpr char kSpellFolderDefault[] = "/usr/share/hunspell";
inline constexpr char kSpellLanguage[] = "en_US";

// Tests: default dialog, no open dictionary, counters and session words cleared.
PROCDATA_API void ResetSpellState();

}  // namespace pm::procdata
