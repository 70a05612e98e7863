/*
 * Checks the spelling of an edit control's text against a platform dictionary and keeps the
 * settings for this in the registry. SpellCheckCEdit starts a run: SSCE_CheckCtrlDlg reads the
 * control, Check walks the text and puts unknown words to the installed dialog, and the corrected
 * text goes back in one message. The hooks, the open engine, the session's word lists and the
 * counters live in one shared state object. The registry tree has to be named before settings can
 * be stored; until then reads give empty values and the check uses the default language.
 */
#include "procdata/geometry/spell.h"

#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "platform/core/messages.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/spellengine.h"
#include "platform/core/winfile.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Counters of one run. SSCE_CheckCtrlDlg zeroes them after its guards have passed, so a refused
// call leaves the numbers of the last run. Words passed by the session lists count as checked;
// words with digits do not.
struct Statistics {
  DWORD checked = 0;
  DWORD changed = 0;
  DWORD errors = 0;
};

struct SpellState {
  pm::procdata::SpellDialog dialog;
  pm::procdata::SpellOptionsDialog options_dialog;
  pm::procdata::SpellWordListDialog word_list_dialog;
  std::string tree;  // the engine's settings key below HKEY_CURRENT_USER
  // Kept open between checks. The two strings below record what it was opened with, so that Engine
  // can tell when it no longer fits the settings.
  std::unique_ptr<pm::platform::SpellEngine> engine;
  std::string engine_folder;
  std::string engine_language;
  // Both session lists match a word exactly: a decision on "teh" does not cover "Teh".
  std::set<std::string> ignore_all;
  std::map<std::string, std::string> change_all;
  Statistics stats;
  bool running = false;
};

// Built at the first call, so a hook can be installed during static initialisation without
// depending on the order of the source files.
SpellState& State() {
  static SpellState state;
  return state;
}

// Letters of code page 1252.
bool IsLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs, the two non-letters from 0xC0 up.
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  // Code page 1252 also has letters between 0x80 and 0x9F, such as 0x8A (S with caron) and 0x9F (Y
  // with diaeresis).
  return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
         c == 0x9F;
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }

// The languages the engine has lexicons for: its two-letter code and the
// platform dictionary that stands in for the lexicon.
struct LexLanguage {
  const char* code;
  const char* dictionary;
};
// The codes are not ISO codes and have to be looked up: "ge" is de_DE, "sp" is es_ES. LexFolder
// and SpellDictionaryOfCode both read this table. A code must stay two characters long, because
// SpellCodeOfLexFiles cuts out exactly two.
constexpr LexLanguage kLexLanguages[] = {
    {"am", "en_US"}, {"br", "en_GB"}, {"sc", "ca_ES"}, {"cz", "cs_CZ"}, {"da", "da_DK"},
    {"du", "nl_NL"}, {"fi", "fi_FI"}, {"fr", "fr_FR"}, {"ge", "de_DE"}, {"hu", "hu_HU"},
    {"it", "it_IT"}, {"nb", "nb_NO"}, {"no", "nn_NO"}, {"pl", "pl_PL"}, {"pb", "pt_BR"},
    {"po", "pt_PT"}, {"ru", "ru_RU"}, {"sp", "es_ES"}, {"sw", "sv_SE"},
};

// The tree's key, opened for reading and writing (made when missing); null
// without a tree or when it cannot be made. The caller closes it.
HKEY TreeKey() {
  const std::string& tree = State().tree;
  if (tree.empty()) return nullptr;
  HKEY key = nullptr;
  // Creates rather than opens, so even a plain read makes a missing key.
  if (RegCreateKeyEx(HKEY_CURRENT_USER, tree.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

std::string TreeText(const char* value) {
  HKEY key = TreeKey();
  if (!key) return {};
  std::string out;
  DWORD type = 0, size = 0;
  // The first query gets type and size, the second the data. A value of another type reads as
  // empty text.
  if (RegQueryValueEx(key, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ && size > 0) {
    std::vector<BYTE> data(size);
    if (RegQueryValueEx(key, value, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
      out.assign(reinterpret_cast<const char*>(data.data()), size);
      // The stored size normally includes the terminating zero, so the text is cut at the first
      // one: the 6 bytes of a stored "en_US" become 5 characters.
      if (const auto zero = out.find('\0'); zero != std::string::npos) out.resize(zero);
    }
  }
  RegCloseKey(key);
  return out;
}

bool SetTreeText(const char* value, const std::string& text) {
  HKEY key = TreeKey();
  if (!key) return false;
  const bool ok = RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

DWORD TreeOptions() {
  HKEY key = TreeKey();
  if (!key) return 0;
  DWORD type = 0, value = 0, size = sizeof value;
  // Anything but a full REG_DWORD counts as no options. The value is put back to 0 because the
  // query may already have filled it with bytes of another type.
  if (RegQueryValueEx(key, pm::procdata::kSpellOptionsValue, nullptr, &type,
                      reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    value = 0;
  RegCloseKey(key);
  return value;
}

bool SetTreeOptions(DWORD options) {
  HKEY key = TreeKey();
  if (!key) return false;
  const bool ok =
      RegSetValueEx(key, pm::procdata::kSpellOptionsValue, 0, REG_DWORD,
                    reinterpret_cast<const BYTE*>(&options), sizeof options) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

std::vector<std::string> UserWords() {
  std::vector<std::string> words;
  const std::string text = TreeText(pm::procdata::kSpellUserWordsValue);
  size_t i = 0;
  // Splits at blanks and drops empty pieces. In "ab  cd" the first blank ends "ab", the second
  // gives a piece of length 0 that is skipped, and "cd" runs to the end of the text.
  while (i < text.size()) {
    const size_t end = text.find(' ', i);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > i) words.push_back(text.substr(i, stop - i));
    i = stop + 1;
  }
  return words;
}

std::string DictionaryFolder() {
  return GetDefaultSectProfileString(pm::procdata::kSpellFolderSetting,
                                     pm::procdata::kSpellFolderDefault);
}

pm::platform::SpellEngine* Engine() {
  SpellState& s = State();
  const std::string folder = DictionaryFolder();
  // Goes from the file list to its code and from there to the dictionary: a setting that ends in
  // "sscefr2.clx" gives "fr" and then "fr_FR". An unset setting or an unknown code gives an empty
  // name and so the default language.
  std::string language = pm::procdata::SpellDictionaryOfCode(
      pm::procdata::SpellCodeOfLexFiles(TreeText(pm::procdata::kSpellMainLexValue)));
  if (language.empty()) language = pm::procdata::kSpellLanguage;
  // Folder and language are read again at each call, so a changed setting takes effect at the next
  // check. A null engine is not kept as a final answer: the next call tries to open it again.
  if (!s.engine || s.engine_folder != folder || s.engine_language != language) {
    s.engine = pm::platform::SpellEngine::Open(folder, language);
    s.engine_folder = folder;
    s.engine_language = language;
  }
  return s.engine.get();
}

bool IsFile(const std::string& path) {
  const DWORD a = GetFileAttributes(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The marker folder, made when missing, with its markers brought in step
// with the installed dictionaries; empty when it cannot be made.
std::string LexFolder() {
  char base[MAX_PATH] = {};
  if (SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base) != 0) return {};
  std::string folder = base;
  // One level at a time, since CreateDirectory does not make missing parents. A level that exists
  // already is accepted.
  for (const char* piece : {"/Halvane", "/SSCE", "/Lex"}) {
    folder += piece;
    if (!CreateDirectory(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return {};
  }
  const std::string dictionaries = DictionaryFolder();
  for (const LexLanguage& l : kLexLanguages) {
    const std::string marker = folder + "/ssce" + l.code + "2.clx";
    const std::string dic = dictionaries + "/" + l.dictionary;
    // A language needs both files to count as installed. With an empty dictionary folder setting
    // none does, and existing markers are removed.
    const bool installed = !dictionaries.empty() && IsFile(dic + ".aff") && IsFile(dic + ".dic");
    if (installed && !IsFile(marker)) {
      // The marker stays empty, as its name alone carries the information. When it cannot be
      // created the loop goes on with the next language.
      HANDLE h = CreateFile(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    } else if (!installed && IsFile(marker)) {
      DeleteFile(marker.c_str());
    }
  }
  return folder;
}

short CopyOut(const std::string& text, char* out, short size) {
  if (!out || size <= 0) return SSCE_STATUS_BAD_ARGUMENT;
  // Leaves room for the terminator: "abcdef" into a buffer of 5 gives "abcd" and the result 4. As
  // size is a short, the length fits the result type.
  const size_t n =
      text.size() < static_cast<size_t>(size) ? text.size() : static_cast<size_t>(size) - 1;
  text.copy(out, n);
  out[n] = '\0';
  return static_cast<short>(n);
}

bool AllCapitals(const std::string& word) {
  // Stays false for a word without letters, which therefore does not pass as capitals. Characters
  // that are no letters do not spoil the result: "IT'S" counts as all capitals.
  bool letters = false;
  for (char ch : word) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return false;
    // 0xDF is the sharp s, just after the accented capitals; 0xF7 is the division sign and no
    // letter.
    if (c >= 0xDF && c != 0xF7) return false;  // lower-case letters of 1252
    letters = letters || IsLetter(c);
  }
  return letters;
}

std::string ControlText(HWND control) {
  const LRESULT length = SendMessage(control, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One byte more than the reported length, for the terminator that WM_GETTEXT writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                  reinterpret_cast<LPARAM>(text.data()));
  const size_t n = got < 0 ? 0 : static_cast<size_t>(got);
  // The control may answer with a different count than it announced. The smaller of the two is
  // kept, which also drops the terminator.
  text.resize(n < static_cast<size_t>(length) ? n : static_cast<size_t>(length));
  return text;
}

// The check proper: walks the words, asks about unknown ones, changes them.
short Check(HWND parent, std::string& text, bool& changed) {
  // Works on the caller's text in place. After a cancel the caller therefore still holds the
  // changes made so far, and the changed flag tells whether there are any.
  SpellState& s = State();
  pm::platform::SpellEngine* engine = Engine();
  if (!engine) return SSCE_STATUS_NO_DICTIONARY;
  const bool ignoreCapitals = (TreeOptions() & pm::procdata::kSpellIgnoreCapitals) != 0;
  // Options and user words are read once before the walk; edits to them while the dialog is open
  // count from the next check on.
  const std::vector<std::string> userWordList = UserWords();
  const std::set<std::string> userWords(userWordList.begin(), userWordList.end());
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // A word: letters and digits, with apostrophes between letters.
    size_t end = i;
    bool digits = false;
    while (end < text.size()) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (IsWordChar(c)) {
        digits = digits || IsDigit(c);
        // Trace for "dogs' it's": the apostrophe after "dogs" is followed by a blank and ends the
        // word, while the one in "it's" is followed by a letter and stays inside it.
        ++end;
      } else if (c == '\'' && end + 1 < text.size() &&
                 IsLetter(static_cast<unsigned char>(text[end + 1])) && end > i) {
        ++end;
      } else {
        break;
      }
    }
    const std::string word = text.substr(i, end - i);
    if (digits) {  // numbers and codes such as A0 are not words
      i = end;
      continue;
    }
    s.stats.checked++;
    if (engine->Check(word) || s.ignore_all.count(word) || userWords.count(word) ||
        (ignoreCapitals && AllCapitals(word))) {
      i = end;
      continue;
    }
    // Counted before the change list is consulted, so occurrences that are changed without a
    // question are included.
    s.stats.errors++;
    std::string replacement;
    bool replace = false;
    if (auto it = s.change_all.find(word); it != s.change_all.end()) {
      replacement = it->second;
      replace = true;
    } else {
      // The question holds its own copy of the text, with the word's byte offset in it, so the
      // dialog can show the context without touching the text being walked.
      pm::procdata::SpellQuestion q{word, engine->Suggest(word), text, i};
      const pm::procdata::SpellAnswer a =
          s.dialog ? s.dialog(parent, q) : pm::procdata::SpellAnswer{};
      switch (a.action) {
        case pm::procdata::SpellAction::Ignore:
          break;
        case pm::procdata::SpellAction::IgnoreAll:
          s.ignore_all.insert(word);
          break;
        case pm::procdata::SpellAction::ChangeAll:
          // Remembered for later occurrences; the fall through then changes the present one as
          // well.
          s.change_all[word] = a.replacement;
          [[fallthrough]];
        case pm::procdata::SpellAction::Change:
          replacement = a.replacement;
          replace = true;
          break;
        case pm::procdata::SpellAction::Cancel:
          return SSCE_STATUS_CANCELLED;
      }
    }
    if (replace) {
      text.replace(i, end - i, replacement);
      // Goes on behind the replacement, which is not checked itself: a 3-character word at offset
      // 4 replaced by 7 characters continues at 11. Without this the walk would land inside the
      // new text or skip what follows it.
      end = i + replacement.size();
      s.stats.changed++;
      changed = true;
    }
    i = end;
  }
  return SSCE_STATUS_OK;
}

void ShowMessage(pm::uiresources::StringId id, UINT icon) {
  AfxMessageBox(LoadMsgStr(id), MB_OK | icon);
}

}  // namespace

short SSCE_ResetLex() {
  State().ignore_all.clear();
  State().change_all.clear();
  return SSCE_STATUS_OK;
}

short SSCE_CheckCtrlDlg(HWND parent, HWND control, int) {
  SpellState& s = State();
  // Turns down a check started from inside the checking dialog, which would otherwise share the
  // counters with the one in progress.
  if (s.running) return SSCE_STATUS_BUSY;
  if (!IsWindow(control)) return SSCE_STATUS_BAD_CONTROL;
  s.running = true;
  s.stats = Statistics{};
  short status;
  try {
    std::string text = ControlText(control);
    bool changed = false;
    status = Check(parent, text, changed);
    // A cancel returns from Check normally, so earlier changes are written here too. An unchanged
    // control gets no message.
    if (changed) SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } catch (const std::bad_alloc&) {
    status = SSCE_STATUS_OUT_OF_MEMORY;
  } catch (...) {
    // A dialog that throws ends the check like a cancel; nothing crosses.
    status = SSCE_STATUS_CANCELLED;
  }
  // Reached after each outcome, since the handlers above let no exception through. If it stayed
  // set, later checks would be refused as busy.
  s.running = false;
  return status;
}

short SSCE_GetStatistics(DWORD* words_checked, DWORD* words_changed, DWORD* errors_found) {
  const Statistics& st = State().stats;
  if (words_checked) *words_checked = st.checked;
  if (words_changed) *words_changed = st.changed;
  if (errors_found) *errors_found = st.errors;
  return SSCE_STATUS_OK;
}

short SSCE_SetRegTreeName(const char* tree) {
  if (!tree) return SSCE_STATUS_BAD_ARGUMENT;
  // Stores just the name; TreeKey makes the key at the first access.
  State().tree = tree;
  return SSCE_STATUS_OK;
}

short SSCE_GetMainLexPath(char* path, short size) {
  // Brings the markers up to date at each call, so the caller can list the folder right
  // afterwards.
  const std::string folder = LexFolder();
  if (folder.empty()) {
    if (path && size > 0) path[0] = '\0';
    return SSCE_STATUS_NO_DICTIONARY;
  }
  return CopyOut(folder, path, size);
}

short SSCE_GetMainLexFiles(char* files, short size) {
  return CopyOut(TreeText(pm::procdata::kSpellMainLexValue), files, size);
}

short SSCE_SetMainLexFiles(const char* files) {
  if (!files) return SSCE_STATUS_BAD_ARGUMENT;
  return SetTreeText(pm::procdata::kSpellMainLexValue, files) ? SSCE_STATUS_OK
                                                              : SSCE_STATUS_NO_SETTINGS;
}

short SSCE_OptionsDlg(HWND parent) {
  SpellState& s = State();
  // The dialog edits this local copy, which reaches the registry only when the dialog answers
  // true.
  DWORD options = TreeOptions();
  if (!s.options_dialog || !s.options_dialog(parent, options)) return SSCE_STATUS_CANCELLED;
  return SetTreeOptions(options) ? SSCE_STATUS_OK : SSCE_STATUS_NO_SETTINGS;
}

short SSCE_EditLexDlg(HWND parent) {
  SpellState& s = State();
  std::vector<std::string> words = UserWords();
  if (!s.word_list_dialog || !s.word_list_dialog(parent, words)) return SSCE_STATUS_CANCELLED;
  // Words are kept blank-separated: a blank inside an entry splits it.
  std::string text;
  // Joins the words for UserWords to split again. The entries "foo", "" and "bar baz" are stored
  // as "foo bar baz" and come back as three words.
  for (const std::string& w : words) {
    if (w.empty()) continue;
    if (!text.empty()) text += ' ';
    text += w;
  }
  return SetTreeText(pm::procdata::kSpellUserWordsValue, text) ? SSCE_STATUS_OK
                                                               : SSCE_STATUS_NO_SETTINGS;
}

void SpellCheckCEdit(HWND parent, HWND edit) {
  // Cleared here and again at the end, so "ignore all" and "change all" decisions last for one
  // call.
  SSCE_ResetLex();
  const short status = SSCE_CheckCtrlDlg(parent, edit, 0);
  // Words changed before a cancel are in the control too: it is marked as
  // modified then as well, so that the change is not lost.
  if (status >= 0 || status == SSCE_STATUS_CANCELLED) {
    DWORD checked = 0, changed = 0, errors = 0;
    SSCE_GetStatistics(&checked, &changed, &errors);
    if (changed != 0) SendMessage(edit, EM_SETMODIFY, TRUE, 0);
  }
  if (status >= 0) {
    ShowMessage(kStrSpellingCheckComplete, MB_ICONINFORMATION);
  } else {
    switch (status) {
      case SSCE_STATUS_BUSY:
        ShowMessage(kStrSpellCheckerUseAnother, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_OUT_OF_MEMORY:
        ShowMessage(kStrOutOfMemory, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_TOO_MANY_SESSIONS:
        ShowMessage(kStrThereTooManySpell, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_CANCELLED:
        break;
      default:
        // A missing dictionary and a bad control end up here as well.
        ShowMessage(kStrUnknownSpellCheckerError, MB_ICONEXCLAMATION);
        break;
    }
  }
  SSCE_ResetLex();
}

namespace pm::procdata {

SpellDialog SetSpellDialog(SpellDialog dialog) {
  return std::exchange(State().dialog, std::move(dialog));
}

SpellOptionsDialog SetSpellOptionsDialog(SpellOptionsDialog dialog) {
  return std::exchange(State().options_dialog, std::move(dialog));
}

SpellWordListDialog SetSpellWordListDialog(SpellWordListDialog dialog) {
  return std::exchange(State().word_list_dialog, std::move(dialog));
}

std::string SpellDictionaryOfCode(const std::string& code) {
  for (const LexLanguage& l : kLexLanguages)
    if (code == l.code) return l.dictionary;
  return {};
}

std::string SpellCodeOfLexFiles(const std::string& files) {
  const size_t at = files.find(".clx");
  // In "Ssceam.tlx,ssceam2.clx" the extension ".clx" starts at 18, so the two characters from 15
  // give "am"; the digit between code and extension is skipped. The search is case-sensitive.
  if (at == std::string::npos || at < 4) return {};
  return files.substr(at - 3, 2);
}

void ResetSpellState() {
  // Forgets the tree name too, so settings read as empty until SSCE_SetRegTreeName is called
  // again.
  SpellState& s = State();
  s.dialog = nullptr;
  s.options_dialog = nullptr;
  s.word_list_dialog = nullptr;
  s.tree.clear();
  s.engine_language.clear();
  s.engine.reset();
  s.engine_folder.clear();
  s.ignore_all.clear();
  s.change_all.clear();
  s.stats = Statistics{};
  s.running = false;
}

}  // namespace pm::procdata
