/*
 * Runs the spelling check from start to finish against a fake edit control, a small dictionary on
 * disk and scripted answers in place of the dialog. SpellCheckCEdit reads the text through window
 * messages, asks about unknown words, writes changes back and reports in a message box, while
 * SSCE_CheckCtrlDlg returns a status. A dialog has to be set before a check, or the first unknown
 * word cancels it, and an answer has to be queued for each expected box. The last tests cover the
 * stored settings: the choice of dictionary, the options and the user's own words.
 */
#include "procdata/geometry/spell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <filesystem>

#include "platform/core/messages.h"
#include "platform/core/registry.h"
#include "platform/core/testing/test_env.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using pm::procdata::SpellAction;
using pm::procdata::SpellAnswer;
using pm::procdata::SpellQuestion;

// An edit control: its text, and the modified flag that setting the text
// clears, as the platform's edit controls do.
struct Edit {
  std::string text;
  bool modified = false;
  HWND hwnd = nullptr;

  explicit Edit(std::string t) : text(std::move(t)) {
    // The handler captures this, so an Edit must stay at its address until the destructor
    // unregisters the window.
    hwnd = pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      switch (msg) {
        case WM_GETTEXTLENGTH:
          return static_cast<LRESULT>(text.size());
        case WM_GETTEXT: {
          const size_t room = static_cast<size_t>(w);
          // The size includes the terminator, so "hello" with room for 4 gives "hel" and a zero
          // byte. Zero has to be handled first, because room - 1 would wrap round to a huge value
          // and the copy would overrun the buffer.
          if (room == 0) return 0;
          const size_t n = text.size() < room - 1 ? text.size() : room - 1;
          text.copy(reinterpret_cast<char*>(l), n);
          reinterpret_cast<char*>(l)[n] = '\0';
          return static_cast<LRESULT>(n);
        }
        case WM_SETTEXT:
          text = reinterpret_cast<const char*>(l);
          // Because new text clears the flag, a check that changes words has to send EM_SETMODIFY
          // after WM_SETTEXT. In the other order the control would look unmodified.
          modified = false;
          return TRUE;
        case EM_SETMODIFY:
          modified = w != 0;
          return 0;
        default:
          return 0;
      }
    });
  }
  ~Edit() { pm::platform::UnregisterWindow(hwnd); }
};

struct Stats {
  DWORD checked = 0, changed = 0, errors = 0;
};
Stats LastStats() {
  Stats s;
  SSCE_GetStatistics(&s.checked, &s.changed, &s.errors);
  return s;
}

// A small dictionary of its own in the test's folder, named by the setting.
class SpellTest : public pm::test::ProcdataTest {
 protected:
  SpellTest() {
    // ASSERT macros return from the function and cannot be used in a constructor, so a failure is
    // only recorded here and the setup goes on.
    EXPECT_NE(InitAppSettings(), 0);
    const auto dir = pm::test::TempDir() / "dict";
    std::filesystem::create_directories(dir);
    pm::test::WriteTempFile("dict/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkw\n");
    // The first line of the word list is the number of entries. The accented word is stored as
    // UTF-8, two bytes for its last letter, while the edit controls hold it as the single byte E9,
    // so the check has to convert between the two.
    pm::test::WriteTempFile("dict/en_US.dic",
                            "8\nthe\nprocess\nmodel\nworld\nhello\ndon't\ncaf\xC3\xA9\nbox\n");
    WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, dir.c_str());
  }

  // Answers the dialog from a script and keeps the questions asked.
  void Script(std::vector<SpellAnswer> answers) {
    answers_ = std::move(answers);
    pm::procdata::SetSpellDialog([this](HWND, const SpellQuestion& q) {
      // The question is stored before the answer is chosen, so question n takes answer n - 1.
      // Script does not empty asked_, and a second script in the same test needs it cleared first
      // or the answers would be off.
      asked_.push_back(q);
      // Questions beyond the end of the script get a default answer, so an unexpected one shows up
      // in the count of asked_ and does not read past the vector.
      if (asked_.size() > answers_.size()) return SpellAnswer{};
      return answers_[asked_.size() - 1];
    });
  }

  std::vector<SpellAnswer> answers_;
  std::vector<SpellQuestion> asked_;
};

TEST_F(SpellTest, TextWithoutErrorsIsCompleteAndUntouched) {
  Edit edit("The process model, hello world! A0 don't caf\xE9 42");
  Script({});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_TRUE(asked_.empty());
  EXPECT_FALSE(edit.modified);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The spelling check is complete.");
  EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  const Stats s = LastStats();
  // The seven are The, process, model, hello, world, don't and the accented word. A0 and 42 are
  // left out, and the capital in The is accepted although the list has it in lower case.
  EXPECT_EQ(s.checked, 7u);  // numbers and codes with digits are not words
  EXPECT_EQ(s.changed, 0u);
  EXPECT_EQ(s.errors, 0u);
}

TEST_F(SpellTest, ChangedWordIsWrittenBackAndTheControlMarkedModified) {
  Edit edit("hello wrold, the procces");
  Script({{SpellAction::Change, "world"}, {SpellAction::Change, "process"}});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(edit.text, "hello world, the process");
  EXPECT_TRUE(edit.modified);
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0].word, "wrold");
  // The offset counts from the start of the text: "hello " takes positions 0 to 5.
  EXPECT_EQ(asked_[0].offset, 6u);
  EXPECT_EQ(asked_[1].text, "hello world, the procces");  // the change so far is shown
  EXPECT_FALSE(asked_[1].suggestions.empty());
  EXPECT_EQ(asked_[1].suggestions[0], "process");
  const Stats s = LastStats();
  EXPECT_EQ(s.changed, 2u);
  EXPECT_EQ(s.errors, 2u);
  EXPECT_EQ(Boxes().size(), 1u);
}

// The unknown word needs a decision and nobody can give one, so the check ends as cancelled. The
// user sees no box, and only the status tells the caller.
TEST_F(SpellTest, WithoutADialogTheCheckIsCancelledSilently) {
  Edit edit("hello wrold");
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(edit.text, "hello wrold");
  EXPECT_FALSE(edit.modified);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(SSCE_CheckCtrlDlg(nullptr, edit.hwnd, 0), SSCE_STATUS_CANCELLED);
}

// Cancelling stops the walk but does not roll back: the first word stays corrected, the second
// stays as it was, and the control still has to be marked modified.
TEST_F(SpellTest, CancelAfterAChangeKeepsTheChangeAndMarksTheControl) {
  Edit edit("wrold and procces");
  Script({{SpellAction::Change, "world"}, {SpellAction::Cancel, ""}});
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(edit.text, "world and procces");
  EXPECT_TRUE(edit.modified);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SpellTest, ChangeAllAndIgnoreAllAskOnceAndLastForOneCheck) {
  Edit edit("wrold xyz wrold xyz");
  Script({{SpellAction::ChangeAll, "world"}, {SpellAction::IgnoreAll, ""}});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(edit.text, "world xyz world xyz");
  EXPECT_EQ(asked_.size(), 2u);
  // The first wrold, the first xyz and the second wrold count as errors, which makes three. The
  // second wrold is replaced without a question, so two changes are counted for one answer.
  EXPECT_EQ(LastStats().errors, 3u);  // an ignored word does not count as an error again
  EXPECT_EQ(LastStats().changed, 2u);
  // The session words are forgotten after the check.
  asked_.clear();
  // The text now holds xyz twice, and both are asked about. Had the earlier IgnoreAll survived,
  // there would be no question at all.
  Script({{SpellAction::Ignore, ""}, {SpellAction::Ignore, ""}});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(asked_.size(), 2u);
}

// The first bx, two characters long, becomes seven, so everything behind it moves by five and the
// walk has to go on after the new text. The second bx is replaced by nothing, which leaves the
// space after "the" at the end.
TEST_F(SpellTest, ReplacementOfAnotherLengthKeepsTheWalkInStep) {
  Edit edit("a bx the bx");
  Script({{SpellAction::Ignore, ""}, {SpellAction::Change, "box box"}, {SpellAction::Change, ""}});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(edit.text, "a box box the ");
  ASSERT_EQ(asked_.size(), 3u);  // "a", "bx", "bx": the replacement is not checked again
  EXPECT_EQ(asked_[0].word, "a");
}

// The dialog runs while the outer check is still open, so a check started from it is a nested one.
// It is refused at once, even for a different control, and the outer check goes on afterwards.
TEST_F(SpellTest, CheckStartedDuringACheckIsBusy) {
  Edit edit("wrold");
  Edit other("hello");
  short inner = 0;
  pm::procdata::SetSpellDialog([&](HWND, const SpellQuestion&) {
    inner = SSCE_CheckCtrlDlg(nullptr, other.hwnd, 0);
    return SpellAnswer{SpellAction::Ignore, ""};
  });
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  EXPECT_EQ(inner, SSCE_STATUS_BUSY);
}

TEST_F(SpellTest, NegativeStatusesShowTheirMessages) {
  // Only the busy status is reachable from inside a check; the others come
  // from a missing dictionary and a control that is no window.
  struct Case {
    const char* name;
    bool no_dictionary;
    bool dead_control;
    const char* text;
  };
  for (const Case& c : {Case{"no dictionary", true, false, "Unknown spell checker error."},
                        Case{"no control", false, true, "Unknown spell checker error."}}) {
    SCOPED_TRACE(c.name);
    pm::procdata::ResetSpellState();
    if (c.no_dictionary) {
      WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting,
                                    (pm::test::TempDir() / "none").c_str());
    }
    Edit edit("hello");
    HWND target = edit.hwnd;
    if (c.dead_control) target = reinterpret_cast<HWND>(static_cast<intptr_t>(0x7fff0001));
    // The list of boxes grows over both cases, so each compares against the count it started with.
    const size_t before = Boxes().size();
    AnswerBoxes(1);
    SpellCheckCEdit(nullptr, target);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Boxes().back().text, c.text);
    // Failures carry the exclamation icon, in contrast to the information icon of a completed
    // check.
    EXPECT_EQ(Boxes().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
  }
}

TEST_F(SpellTest, BusyStatusShowsTheInUseMessage) {
  Edit edit("wrold");
  Edit other("hello");
  pm::procdata::SetSpellDialog([&](HWND, const SpellQuestion&) {
    AnswerBoxes(1);
    SpellCheckCEdit(nullptr, other.hwnd);
    return SpellAnswer{SpellAction::Ignore, ""};
  });
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  ASSERT_EQ(Boxes().size(), 2u);
  // The inner check reports first, because its box is shown while the outer check still waits for
  // its dialog to return.
  EXPECT_EQ(Boxes()[0].text, "Spell checker is in use by another application.");
  EXPECT_EQ(Boxes()[1].text, "The spelling check is complete.");
}

TEST_F(SpellTest, DefaultFolderHoldsTheInstalledDictionary) {
  // The null value takes the fixture's folder out of use, so this test depends on a dictionary
  // being installed in the default place.
  WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, nullptr);
  Edit edit("The procces model");
  Script({{SpellAction::Ignore, ""}});
  AnswerBoxes(1);
  SpellCheckCEdit(nullptr, edit.hwnd);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].word, "procces");
  const auto& sug = asked_[0].suggestions;
  // The suggestion may stand anywhere in the list, since its rank depends on the other words of
  // the larger dictionary. With the small one above it can be expected in first place.
  EXPECT_NE(std::find(sug.begin(), sug.end(), "process"), sug.end());
}

}  // namespace

namespace {

constexpr char kTree[] = "SOFTWARE\\Halvane\\Norvex Quorba\\4.1\\SSCE";

std::string LexFiles() {
  // Starts as all zeros, so the result is an empty string even if the call writes nothing.
  char buffer[255] = {};
  SSCE_GetMainLexFiles(buffer, sizeof buffer);
  return buffer;
}

TEST_F(SpellTest, MainLexiconSettingLivesUnderTheTreeAndChoosesTheDictionary) {
  // A second language with a word list of its own.
  pm::test::WriteTempFile("dict/en_GB.aff", "SET UTF-8\n");
  pm::test::WriteTempFile("dict/en_GB.dic", "2\ncolour\nthe\n");
  // The order matters: the settings live under the named tree, so storing one before
  // SSCE_SetRegTreeName fails with a status of its own.
  EXPECT_EQ(SSCE_SetMainLexFiles("Sscebr.tlx,sscebr2.clx"), SSCE_STATUS_NO_SETTINGS)
      << "nothing is stored before the tree is named";
  ASSERT_EQ(SSCE_SetRegTreeName(kTree), SSCE_STATUS_OK);
  EXPECT_EQ(LexFiles(), "") << "unset";
  // The word colour is only in the en_GB list. It is questioned while the setting is unset and
  // accepted once the setting names br, which shows that the dictionary was switched.
  Edit american("the colour");
  Script({{SpellAction::Ignore, ""}});
  ASSERT_EQ(SSCE_CheckCtrlDlg(nullptr, american.hwnd, 0), SSCE_STATUS_OK);
  ASSERT_EQ(asked_.size(), 1u) << "unset: the en_US dictionary";
  EXPECT_EQ(asked_[0].word, "colour");

  ASSERT_EQ(SSCE_SetMainLexFiles("Sscebr.tlx,sscebr2.clx"), SSCE_STATUS_OK);
  EXPECT_EQ(LexFiles(), "Sscebr.tlx,sscebr2.clx");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kTree, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  Edit british("the colour");
  asked_.clear();
  ASSERT_EQ(SSCE_CheckCtrlDlg(nullptr, british.hwnd, 0), SSCE_STATUS_OK);
  EXPECT_TRUE(asked_.empty()) << "the setting's language (br: en_GB) is checked";
  char small[5] = {};
  // Five bytes hold four characters and the terminator. The text is cut to fit, and the return
  // value is the number of characters copied.
  EXPECT_EQ(SSCE_GetMainLexFiles(small, sizeof small), 4);
  EXPECT_STREQ(small, "Ssce");
}

// A dictionary counts as installed only with both its .aff and its .dic file, so fr_FR gets no
// marker. The markers follow the dictionaries when SSCE_GetMainLexPath is called, which is why it
// is called again after the removal.
TEST_F(SpellTest, LexiconFolderHoldsOneMarkerPerInstalledDictionary) {
  pm::test::WriteTempFile("dict/da_DK.aff", "SET UTF-8\n");
  pm::test::WriteTempFile("dict/da_DK.dic", "1\nog\n");
  pm::test::WriteTempFile("dict/fr_FR.aff", "SET UTF-8\n");  // no word list: not installed
  char path[260] = {};
  ASSERT_GT(SSCE_GetMainLexPath(path, sizeof path), 0);
  std::vector<std::string> markers;
  for (const auto& e : std::filesystem::directory_iterator(path))
    markers.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so the names are sorted before the
  // comparison.
  std::sort(markers.begin(), markers.end());
  EXPECT_EQ(markers, (std::vector<std::string>{"ssceam2.clx", "ssceda2.clx"}));
  // A dictionary taken away takes its marker along.
  std::filesystem::remove(pm::test::TempDir() / "dict/da_DK.dic");
  ASSERT_GT(SSCE_GetMainLexPath(path, sizeof path), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path) / "ssceda2.clx"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path) / "ssceam2.clx"));
}

// The dialogs are replaced by functions that edit the options or the word list in place and return
// true to store the result, or false to cancel.
TEST_F(SpellTest, EngineDialogsStoreOptionsAndUserWordsThatTheCheckHonours) {
  ASSERT_EQ(SSCE_SetRegTreeName(kTree), SSCE_STATUS_OK);
  EXPECT_EQ(SSCE_OptionsDlg(nullptr), SSCE_STATUS_CANCELLED) << "no window layer: closed";
  pm::procdata::SetSpellOptionsDialog([](HWND, DWORD& options) {
    EXPECT_EQ(options, 0u);
    options |= pm::procdata::kSpellIgnoreCapitals;
    return true;
  });
  pm::procdata::SetSpellWordListDialog([](HWND, std::vector<std::string>& words) {
    EXPECT_TRUE(words.empty());
    // The empty entry is dropped on storing: three words go in here, and the next dialog is given
    // two.
    words = {"Quorba", "", "zorp"};
    return true;
  });
  EXPECT_EQ(SSCE_OptionsDlg(nullptr), SSCE_STATUS_OK);
  EXPECT_EQ(SSCE_EditLexDlg(nullptr), SSCE_STATUS_OK);
  pm::procdata::SetSpellWordListDialog([](HWND, std::vector<std::string>& words) {
    EXPECT_EQ(words, (std::vector<std::string>{"Quorba", "zorp"}));
    return false;
  });
  EXPECT_EQ(SSCE_EditLexDlg(nullptr), SSCE_STATUS_CANCELLED);

  // Quorba and zorp pass as user words and IDEF through the option for capitals, which leaves
  // wrold as the only question.
  Edit edit("the Quorba zorp IDEF wrold");
  Script({{SpellAction::Ignore, ""}});
  ASSERT_EQ(SSCE_CheckCtrlDlg(nullptr, edit.hwnd, 0), SSCE_STATUS_OK);
  ASSERT_EQ(asked_.size(), 1u) << "user words and words in capitals pass";
  EXPECT_EQ(asked_[0].word, "wrold");
}

// The code is taken from the .clx name, so a setting with only a .tlx file gives an empty one, as
// does a name too short to hold the code. The codes are the engine's own and need not match the
// dictionary's language: sw leads to sv_SE. An unknown code gives an empty name.
TEST(SpellLexCodes, CodeOfTheSettingAndItsDictionary) {
  EXPECT_EQ(pm::procdata::SpellCodeOfLexFiles("Ssceda.tlx,ssceda2.clx"), "da");
  EXPECT_EQ(pm::procdata::SpellCodeOfLexFiles("br2.clx"), "") << ".clx before position 4";
  EXPECT_EQ(pm::procdata::SpellCodeOfLexFiles("Sscebr.tlx"), "");
  EXPECT_EQ(pm::procdata::SpellDictionaryOfCode("no"), "nn_NO");
  EXPECT_EQ(pm::procdata::SpellDictionaryOfCode("sw"), "sv_SE");
  EXPECT_EQ(pm::procdata::SpellDictionaryOfCode("xx"), "");
}

}  // namespace
