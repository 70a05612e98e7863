/*
 * Checks the spelling of an edit control's text word by word, asks a dialog about unknown words
 * and writes the changed text back in one go. SpellCheckCEdit drives it: it clears the word lists,
 * runs SSCE_CheckCtrlDlg, reads the statistics, reports the outcome and clears the lists again.
 * Everything lives in one process-wide state, where the dialog and the opened engine outlast a
 * check and the counters start afresh with each one.
 */
#include "procdata/core/spell.h"

#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/spellengine.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/startup.h"

namespace {

// Counters of one check. A word on the ignore list counts as checked only; other unknown words
// also count as errors, whatever is then decided about them.
struct Statistics {
  DWORD checked = 0;
  DWORD changed = 0;
  DWORD errors = 0;
};

struct SpellState {
  pm::procdata::SpellDialog dialog;
  std::unique_ptr<pm::platform::SpellEngine> engine;
  // The folder the engine was opened from, kept to notice a changed setting.
  std::string engine_folder;
  // This list and the next match the exact spelling, case included: ignoring "foo" does not cover
  // "Foo".
  std::set<std::string> ignore_all;
  std::map<std::string, std::string> change_all;
  Statistics stats;
  // Set during a check, so a second one started while the dialog is open is answered as busy.
  bool running = false;
};

// Built on the first call, so it does not depend on the initialisation order of other globals.
SpellState& State() {
  static SpellState state;
  return state;
}

// Letters of code page 1252.
bool IsLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // From 0xC0 up everything is a letter except the multiplication and division signs; below that
  // only the scattered codes of the next line are.
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
         c == 0x9F;
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }

pm::platform::SpellEngine* Engine() {
  SpellState& s = State();
  const std::string folder = GetDefaultSectProfileString(pm::procdata::kSpellFolderSetting,
                                                         pm::procdata::kSpellFolderDefault);
  // Opened again when the folder setting has changed. While no engine is open, every call tries
  // anew.
  if (!s.engine || s.engine_folder != folder) {
    s.engine = pm::platform::SpellEngine::Open(folder, pm::procdata::kSpellLanguage);
    s.engine_folder = folder;
  }
  return s.engine.get();
}

std::string ControlText(HWND control) {
  const LRESULT length = SendMessage(control, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One byte more than the length, for the terminator WM_GETTEXT writes. The control may deliver
  // fewer characters than it announced, so the smaller count is kept.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                  reinterpret_cast<LPARAM>(text.data()));
  const size_t n = got < 0 ? 0 : static_cast<size_t>(got);
  text.resize(n < static_cast<size_t>(length) ? n : static_cast<size_t>(length));
  return text;
}

// The check proper: walks the words, asks about unknown ones, changes them.
short Check(HWND parent, std::string& text, bool& changed) {
  SpellState& s = State();
  pm::platform::SpellEngine* engine = Engine();
  if (!engine) return SSCE_STATUS_NO_DICTIONARY;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // A word: letters and digits, with apostrophes between letters.
    size_t end = i;
    bool digits = false;
    // "don't" is one word, the apostrophe after "dogs" ends the word because no letter follows,
    // and one before a word is skipped by the outer loop.
    while (end < text.size()) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (IsWordChar(c)) {
        digits = digits || IsDigit(c);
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
    if (engine->Check(word) || s.ignore_all.count(word)) {
      i = end;
      continue;
    }
    s.stats.errors++;
    std::string replacement;
    bool replace = false;
    // A word already answered with ChangeAll is replaced without asking again.
    if (auto it = s.change_all.find(word); it != s.change_all.end()) {
      replacement = it->second;
      replace = true;
    } else {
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
          // Remembered for later occurrences, then this one is changed like a single Change.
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
      // The walk goes on behind the replacement, which is not checked itself: "teh" at 4 changed
      // to "the" continues at 7. An empty replacement continues at the same place in the shortened
      // text.
      end = i + replacement.size();
      s.stats.changed++;
      changed = true;
    }
    i = end;
  }
  return SSCE_STATUS_OK;
}

void ShowMessage(UINT id, UINT icon) { AfxMessageBox(LoadMsgStr(id), MB_OK | icon, 0); }

}  // namespace

short SSCE_ResetLex() {
  State().ignore_all.clear();
  State().change_all.clear();
  return SSCE_STATUS_OK;
}

short SSCE_CheckCtrlDlg(HWND parent, HWND control, int) {
  SpellState& s = State();
  if (s.running) return SSCE_STATUS_BUSY;
  if (!IsWindow(control)) return SSCE_STATUS_BAD_CONTROL;
  s.running = true;
  s.stats = Statistics{};
  short status;
  try {
    std::string text = ControlText(control);
    bool changed = false;
    status = Check(parent, text, changed);
    // The control is written only when a word was changed, and after a cancel too.
    if (changed) SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } catch (const std::bad_alloc&) {
    status = SSCE_STATUS_OUT_OF_MEMORY;
  } catch (...) {
    // A dialog that throws ends the check like a cancel; nothing crosses.
    status = SSCE_STATUS_CANCELLED;
  }
  // Both handlers end here as well; a flag left set would make each later check answer busy.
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

void SpellCheckCEdit(HWND parent, HWND edit) {
  SSCE_ResetLex();
  const short status = SSCE_CheckCtrlDlg(parent, edit, 0);
  // Words changed before a cancel are in the control too: it is marked as
  // modified then as well, so that the change is not lost.
  if (status >= 0 || status == SSCE_STATUS_CANCELLED) {
    DWORD checked = 0, changed = 0, errors = 0;
    SSCE_GetStatistics(&checked, &changed, &errors);
    // Text set by a message is not typing by the user, so the modified mark is set explicitly.
    if (changed != 0) SendMessage(edit, EM_SETMODIFY, TRUE, 0);
  }
  if (status >= 0) {
    ShowMessage(14140, MB_ICONINFORMATION);
  } else {
    switch (status) {
      case SSCE_STATUS_BUSY:
        ShowMessage(14141, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_OUT_OF_MEMORY:
        ShowMessage(10328, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_TOO_MANY_SESSIONS:
        ShowMessage(14142, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_CANCELLED:
        break;
      // Covers the remaining failures, such as a missing dictionary or a bad control.
      default:
        ShowMessage(14143, MB_ICONEXCLAMATION);
        break;
    }
  }
  SSCE_ResetLex();
}

namespace pm::procdata {

// Answers the dialog set before, so that a caller can put it back.
SpellDialog SetSpellDialog(SpellDialog dialog) {
  return std::exchange(State().dialog, std::move(dialog));
}

// Unlike SSCE_ResetLex this also drops the dialog and the engine, so the next check opens the
// dictionary again.
void ResetSpellState() {
  SpellState& s = State();
  s.dialog = nullptr;
  s.engine.reset();
  s.engine_folder.clear();
  s.ignore_all.clear();
  s.change_all.clear();
  s.stats = Statistics{};
  s.running = false;
}

}  // namespace pm::procdata
