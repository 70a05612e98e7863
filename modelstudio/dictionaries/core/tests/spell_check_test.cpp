/*
 * Runs the spelling check over small models with a scripted dialog, and checks which words are
 * asked about, which corrections are stored and which messages appear. The fixture supplies a
 * twelve-word dictionary and clears the shared spelling state before and after each test. A test
 * first writes its selection strings to the settings, then scripts the dialog and queues the
 * message box answers, and calls RunCheck last, because the selection object reads the settings
 * when it is built. The progress windows record what the run announces. Two tests put their own
 * engine in place of the standard one, and the last works on folders and file names without the
 * fixture.
 */
#include "modelstudio/dictionaries/core/spell_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/tests/udp_fixture.h"
#include "platform/core/messages.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/spell.h"
#include "procdata/geometry/startup.h"

namespace {

using pm::procdata::SpellAction;
using pm::procdata::SpellAnswer;
using pm::procdata::SpellQuestion;

// A window holding a text, as the progress dialog's statics and edit do.
struct TextWindow {
  std::string text;
  std::vector<std::string> history;  // every text set
  HWND hwnd = nullptr;
  TextWindow() {
    // The window procedure keeps `this`, so the object must stay at one address for as long as the
    // window is registered.
    hwnd = pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      switch (msg) {
        case WM_GETTEXTLENGTH:
          return static_cast<LRESULT>(text.size());
        case WM_GETTEXT: {
          // The size passed in includes the terminating zero. With room for 5, "process" is cut to
          // "proc" and 4 is returned.
          const size_t room = static_cast<size_t>(w);
          // Without this, room - 1 would wrap round to a huge value and the copy would run past
          // the buffer.
          if (room == 0) return 0;
          const size_t n = text.size() < room - 1 ? text.size() : room - 1;
          text.copy(reinterpret_cast<char*>(l), n);
          reinterpret_cast<char*>(l)[n] = '\0';
          return static_cast<LRESULT>(n);
        }
        case WM_SETTEXT:
          // The text is copied, so the sender's buffer need not outlive the message.
          text = reinterpret_cast<const char*>(l);
          history.push_back(text);
          return TRUE;
        default:
          return 0;
      }
    });
  }
  // The callback uses members of this object, so the window has to go before they do.
  ~TextWindow() { pm::platform::UnregisterWindow(hwnd); }
};

struct Progress {
  TextWindow dialog, kind, name, property, label, edit;
  // The handles are filled in by position, so their order has to follow the fields of
  // SpellProgressFields. They are valid only while this Progress lives.
  SpellProgressFields Fields() {
    return {dialog.hwnd, kind.hwnd, name.hwnd, property.hwnd, label.hwnd, edit.hwnd};
  }
};

// One scripted answer: the word the dialog must be asked about and what the
// user does.
struct Step {
  std::string word;
  SpellAction action;
  std::string replacement;
};

class SpellCheckTest : public pm::test::UdpTest {
 protected:
  // The settings are opened before the dictionary folder is written to them. Spelling state and
  // engine are reset first, because they are shared by the whole process and would carry over from
  // an earlier test.
  SpellCheckTest() {
    pm::procdata::ResetSpellState();
    SetSpellEngine(nullptr);
    EXPECT_NE(InitAppSettings(), 0);
    const auto dir = pm::test::TempDir() / "dict";
    std::filesystem::create_directories(dir);
    // The affix file names the character set and the letters to try when looking for suggestions.
    // The word list starts with its number of entries, so a word added below means raising the 12.
    pm::test::WriteTempFile("dict/en_US.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\n");
    pm::test::WriteTempFile("dict/en_US.dic",
                            "12\nthe\nprocess\nmodel\nbox\nname\ncost\nmake\nparts\ntime\ngroup\n"
                            "a\nof\n");
    WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, dir.c_str());
    // The new name is a word in the dictionary, so checking the model's own name raises no
    // question.
    farzfree(m->name);
    m->name = pm::procdata::DupText("model");
  }
  ~SpellCheckTest() override {
    // State and engine go back to their defaults before the settings are closed, so nothing from
    // this test reaches the next one.
    pm::procdata::ResetSpellState();
    SetSpellEngine(nullptr);
    TerminateAppSettings();
  }

  // The dialog answers from the script in order; an unexpected question
  // fails the test and cancels.
  void Script(std::vector<Step> steps) {
    steps_ = std::move(steps);
    pm::procdata::SetSpellDialog([this](HWND, const SpellQuestion& q) {
      asked_.push_back(q.word);
      if (next_ >= steps_.size()) {
        ADD_FAILURE() << "unexpected question about " << q.word;
        return SpellAnswer{};
      }
      // The step is used up even if the word differs from the expected one, so next_ counts the
      // questions answered from the script.
      const Step& s = steps_[next_++];
      EXPECT_EQ(q.word, s.word);
      return SpellAnswer{s.action, s.replacement};
    });
  }
  // The selection reads the settings when built and writes them back when destroyed, so both
  // happen within this call. Settings changed after it has started have no effect on the run.
  BOOL RunCheck() {
    CSpellCheckSelection sel(m);
    return sel.CheckModel(progress_.Fields());
  }
  int Act(const char* name, const char* defn = nullptr) {
    const int a = Rec(m, name);
    m->acts[a].inuse = 1;
    if (defn) m->acts[a].defn = pm::procdata::DupText(defn);
    return a;
  }
  // Appends a cost centre and returns its index. A full table first grows to four slots more than
  // are in use, for example from 4 to 8, and the slot is cleared before its fields are set.
  int CostCentre(const char* name) {
    const int c = m->ncostctrs;
    if (c >= m->costctrslots) {
      EXPECT_TRUE(pm::procdata::GrowTable(m->costctrs, m->costctrslots, c + 4));
      m->costctrslots = c + 4;
    }
    m->costctrs[c] = sCcent{};
    m->costctrs[c].name = pm::procdata::DupText(name);
    m->costctrs[c].inuse = 1;
    m->ncostctrs = c + 1;
    return c;
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<std::string> asked_;
  Progress progress_;
};

struct SelectionCase {
  const char* name;
  const char* key;
  const char* stored;  // null: nothing stored
  const char* written;
};

// A selection is stored as its length, a blank and one letter for each choice. A word that is too
// short is filled from the same positions of the default: "nyyyy" takes the last two letters of
// "nyyyyyn" and is written back as "7 nyyyyyn".
TEST_F(SpellCheckTest, SelectionStringsReadPaddedAndWriteLengthBlankWord) {
  const SelectionCase cases[] = {
      {"model default", "ModelSpellSelect", nullptr, "7 nyyyyyn"},
      {"diagram default", "DgrSpellSelect", nullptr, "8 nynnyyyy"},
      {"activity default", "ActivSpellSelect", nullptr, "9 nyynyyyyy"},
      {"role group default", "RoleTypeSpellSelect", nullptr, "2 ny"},
      {"short stored word takes the default's tail", "ModelSpellSelect", "5 nyyyy", "7 nyyyyyn"},
      // The stored count claims more than the word holds: padded all the same.
      {"count longer than the word", "ModelSpellSelect", "9 ny", "7 nyyyyyn"},
      {"stored choice kept", "EntSpellSelect", "2 yn", "2 yn"},
      {"empty value takes the default", "CCSpellSelect", "", "2 ny"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Building and at once destroying a selection on the next line is enough to read, pad and
    // write the string. No model is needed for that.
    WriteDefaultSectProfileString(c.key, c.stored);
    { CSpellCheckSelection sel(nullptr); }
    EXPECT_EQ(GetDefaultSectProfileString(c.key, "<none>"), c.written);
  }
}

// Each string has one letter for each user-defined property, at that property's index. In the
// settings the choice is kept under the property's name as 1 or 0, so a property without a name
// has nowhere to be stored.
TEST_F(SpellCheckTest, PerUdpStringsFollowNamedDefinitionsOnly) {
  const int text = Def("Remark", 1);
  const int unnamed = Def("Other", 2);
  const int missing = Def("Missing", 1);
  farzfree(m->udfs[unnamed].name);
  m->udfs[unnamed].name = nullptr;
  WriteAppSectProfileInt("ActivSpellUDPSels", "Remark", 1);
  WriteAppSectProfileInt("ArrowSpellUDPSels", "Remark", 0);
  {
    CSpellCheckSelection sel(m);
    std::string& act = sel.UdpSelect(SpellUdpSelect::kActivity);
    ASSERT_EQ(act.size(), static_cast<size_t>(m->nudfs));
    EXPECT_EQ(act[static_cast<size_t>(text)], 'y');
    EXPECT_EQ(act[static_cast<size_t>(unnamed)], 'n') << "an unnamed UDP counts 'n'";
    EXPECT_EQ(act[static_cast<size_t>(missing)], 'n') << "a UDP without an entry counts 'n'";
    EXPECT_EQ(sel.UdpSelect(SpellUdpSelect::kArrow)[static_cast<size_t>(text)], 'n');
    // This changes only the string in memory. It reaches the settings when `sel` is destroyed at
    // the end of the block, and the checks below must come after that.
    sel.UdpSelect(SpellUdpSelect::kListValue)[static_cast<size_t>(missing)] = 'y';
  }
  // The default of -1 tells an entry written as 0 from one that was never written.
  EXPECT_EQ(GetAppSectProfileInt("ActivSpellUDPSels", "Remark", -1), 1);
  EXPECT_EQ(GetAppSectProfileInt("ActivSpellUDPSels", "Missing", -1), 0);
  EXPECT_EQ(GetAppSectProfileInt("SpellUDPListValSels", "Missing", -1), 1);
}

TEST_F(SpellCheckTest, DefaultsCheckDefinitionsNotNamesAndWriteCorrectionsBack) {
  const int a = Act("Mkae parts", "make the procss");
  // Cleared after the model is set up, so the flag can only be set by the correction itself.
  m->mflags &= ~kModelChanged;
  Script({{"procss", SpellAction::Change, "process"}});
  // This answers the box that announces the end of the check; without corrections refused it is
  // the only one shown.
  box_->Answer(IDOK);
  EXPECT_TRUE(RunCheck());
  EXPECT_EQ(asked_, std::vector<std::string>{"procss"}) << "the name is not checked by default";
  EXPECT_STREQ(m->acts[a].defn, "make the process");
  EXPECT_STREQ(m->acts[a].name, "Mkae parts");
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "a correction marks the model changed";
  EXPECT_EQ(Shown(), std::vector<std::string>{"The spelling check is complete."});
  EXPECT_EQ(progress_.property.text, "Prop:");
}

TEST_F(SpellCheckTest, DuplicateActivityNameIsRefusedAndCheckedAgain) {
  // Only the first choice, the activity's name, is left on, so definitions and the other texts
  // raise no questions.
  WriteDefaultSectProfileString("ActivSpellSelect", "9 ynnnnnnnn");
  const int a = Act("Boxx");
  Act("Box");
  // "Box" is already held by the second activity, so the first answer is refused. The same name is
  // then offered again, and ignoring it lets the run go on.
  Script({{"Boxx", SpellAction::Change, "Box"}, {"Boxx", SpellAction::Ignore, ""}});
  // Two boxes appear, one for the refused name and one for the end of the run.
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Name already defined.", "The spelling check is complete."}));
  EXPECT_STREQ(m->acts[a].name, "Boxx") << "the stored name is checked again, unchanged";
  EXPECT_EQ(next_, 2u);
}

TEST_F(SpellCheckTest, AcceptedActivityNameReplacesTheName) {
  WriteDefaultSectProfileString("ActivSpellSelect", "9 ynnnnnnnn");
  const int a = Act("Mkae");
  Script({{"Mkae", SpellAction::Change, "Make"}});
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_STREQ(m->acts[a].name, "Make");
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

// Only a name held by another cost centre is refused. "cots" stays because "cost" is taken, while
// "time" belongs to nobody and is stored.
TEST_F(SpellCheckTest, CostCentreNameHeldByAnotherInTheIndexIsRefused) {
  WriteDefaultSectProfileString("CCSpellSelect", "2 yn");
  CostCentre("cost");
  const int typo = CostCentre("cots");
  const int other = CostCentre("tiem");
  Script({{"cots", SpellAction::Change, "cost"},
          {"cots", SpellAction::Ignore, ""},
          {"tiem", SpellAction::Change, "time"}});
  for (int i = 0; i < 3; ++i) box_->Answer(IDOK);
  RunCheck();
  EXPECT_STREQ(m->costctrs[typo].name, "cots");
  EXPECT_STREQ(m->costctrs[other].name, "time") << "a free name is accepted";
  EXPECT_EQ(Shown().front(), "Name already defined.");
}

TEST_F(SpellCheckTest, DiagramTextBlocksSentinelsSkippedScaleWrittenWhenNotEmpty) {
  // Model and activity choices are all off, and of the diagram's only the last two, text blocks
  // and scale, are on, so no other text takes a step from the script.
  WriteDefaultSectProfileString("ModelSpellSelect", "7 nnnnnnn");
  WriteDefaultSectProfileString("DgrSpellSelect", "8 nnnnnnyy");
  WriteDefaultSectProfileString("ActivSpellSelect", "9 nnnnnnnnn");
  sDiagr& d = m->dgrs[0];
  for (char* sentinel : {kNoteViewpoint, kNotePurpose}) {
    const int t = new_txt(&d);
    // The block gets the sentinel pointer itself and not a copy. The check recognises it by that,
    // and the comparison near the end is of addresses as well.
    d.page->notes[t].text = sentinel;
  }
  const int note = new_txt(&d);
  d.page->notes[note].text = pm::procdata::DupText("a boxx");
  d.page->ruler = new CPageRuler(m, d.page, -1);
  d.page->ruler->SetLabelStr("tiem");
  // The scale's correction to an empty text is not written back.
  Script({{"tiem", SpellAction::Change, ""}, {"boxx", SpellAction::Change, "box"}});
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_EQ(next_, 2u) << "the two sentinel blocks were skipped";
  std::string scale;
  // The answer for the scale was an empty text, so the label must still read "tiem". The scale
  // comes before the text blocks in the script, which is why "Text Block" is the last label
  // announced.
  d.page->ruler->GetLabelStr(scale);
  EXPECT_EQ(scale, "tiem");
  EXPECT_STREQ(d.page->notes[note].text, "a box");
  EXPECT_EQ(d.page->notes[0].text, kNoteViewpoint);
  EXPECT_EQ(progress_.label.history.back(), "Text Block");
}

// An answer that empties a text is dropped for an activity's definition, which keeps "tiem", but
// stored for a role's description. Both texts hold the same word, so the script fits either order
// and the results tell them apart.
TEST_F(SpellCheckTest, EmptiedFieldKeepsItsTextExceptRoleDictionaryTexts) {
  WriteDefaultSectProfileString("RoleSpellSelect", "2 ny");
  const int a = Act("box", "tiem");
  long role = -1;
  ASSERT_TRUE(m->role_dict->GetRoleList()->AddItem(CRDRoleContext(), role));
  m->role_dict->GetRoleList()->GetItemAt(role)->SetName("group");
  m->role_dict->GetRoleList()->GetItemAt(role)->SetDescription("tiem");
  Script({{"tiem", SpellAction::Change, ""}, {"tiem", SpellAction::Change, ""}});
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_STREQ(m->acts[a].defn, "tiem");
  // The starting value shows that GetDescription really delivered an empty text and did not just
  // leave the string alone.
  std::string description = "<unset>";
  m->role_dict->GetRoleList()->GetItemAt(role)->GetDescription(description);
  EXPECT_EQ(description, "");
  // The three role kinds are each announced.
  const auto& kinds = progress_.kind.history;
  // Stops the test here if fewer kinds were announced, because end() - 3 would otherwise point
  // before the start.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(kinds.end() - 3, kinds.end()),
            (std::vector<std::string>{"Role Group", "Role", "Resource"}));
}

TEST_F(SpellCheckTest, ActivityUdpValuesOfTextTypesFollowTheirString) {
  const int remark = Def("Remark", 1);
  const int count = Def("Count", 3);
  WriteAppSectProfileInt("ActivSpellUDPSels", "Remark", 1);
  // The integer property is selected as well, yet the script has a single step: a value that is
  // not text raises no question.
  WriteAppSectProfileInt("ActivSpellUDPSels", "Count", 1);
  sIudf v{};
  v.udf = remark;
  v.val.text = pm::procdata::DupText("procss");
  const int a = Activity({v, IntegerValue(count, 7)});
  m->acts[a].inuse = 1;
  Script({{"procss", SpellAction::Change, "process"}});
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_STREQ(m->acts[a].udis[0].val.text, "process");
  // While a user-defined property is checked, "UDP: " takes the place of "Prop:" and its name is
  // shown in the label window.
  EXPECT_EQ(progress_.property.text, "UDP: ");
  EXPECT_NE(std::find(progress_.label.history.begin(), progress_.label.history.end(), "Remark"),
            progress_.label.history.end());
}

struct EndCase {
  short result;
  const char* message;  // null: none
};

// Each row makes the second check fail with one code. The run must stop there, return false and
// show the row's message, or no box at all for -17. A code without a text of its own, such as -7,
// gets the general message.
TEST_F(SpellCheckTest, EngineFailuresEndTheRunWithTheirMessage) {
  const EndCase cases[] = {
      {-25, "Spell checker is in use by another application."},
      {-12, "0. Out of Memory"},
      {-1,
       "There are too many spell checker sessions running.\nPlease close other spell checker "
       "sessions and try again."},
      {-17, nullptr},
      {-7, "Unknown spell checker error."},
  };
  const int first = Act("box", "procss");
  const int second = Act("box", "make");
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.result);
    // The previous round corrected this definition, so the misspelling is put back for each case.
    farzfree(m->acts[first].defn);
    m->acts[first].defn = pm::procdata::DupText("procss");
    // The first check changes its text, the second fails.
    struct Failing : SpellEngine {
      short result = 0;
      int calls = 0;
      short checkCtrlDlg(HWND, HWND edit, int) override {
        // The second call fails before it touches the edit window, so the text being checked then
        // must stay as it was.
        if (++calls == 2) return result;
        // The correction goes in through the edit window, which is where the run picks up the new
        // text.
        SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("process"));
        return 0;
      }
      short getStatistics(DWORD* a, DWORD* b, DWORD* e) override {
        *a = 1;
        *b = 1;
        *e = 1;
        return 0;
      }
    } engine;
    engine.result = c.result;
    SetSpellEngine(&engine);
    const int& s_calls = engine.calls;
    // Messages pile up over the cases, so only the growth since this point counts for the current
    // row.
    const size_t before = Shown().size();
    // An answer is queued only where a box is expected, so none is left over for the next row.
    if (c.message) box_->Answer(IDOK);
    EXPECT_FALSE(RunCheck());
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), before + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(shown.back(), c.message);
    }
    EXPECT_EQ(s_calls, 2) << "the run ends at the failure";
    EXPECT_STREQ(m->acts[first].defn, "process") << "texts changed before stay changed";
    EXPECT_STREQ(m->acts[second].defn, "make");
    // The engine is local to this round of the loop and must be taken out before it is destroyed.
    SetSpellEngine(nullptr);
  }
}

// Uses the installed Hunspell dictionary in place of the fixture's small one, and is skipped where
// that is missing. "the" has to be among the suggestions for "teh", not just accepted as the
// answer.
TEST_F(SpellCheckTest, RealDictionaryOffersTheForTeh) {
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
    GTEST_SKIP() << "hunspell-en-us is not installed";
  WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, "/usr/share/hunspell");
  const int a = Act("box", "teh model");
  std::vector<std::string> offered;
  pm::procdata::SetSpellDialog([&](HWND, const SpellQuestion& q) {
    offered = q.suggestions;
    return SpellAnswer{SpellAction::Change, "the"};
  });
  // The engine's own calls, its count of changes kept.
  struct Counting : SpellEngine {
    // Starts at a value the run cannot plausibly reach, so finding 1 at the end shows that the
    // statistics were asked for.
    DWORD changed = 99;
    short getStatistics(DWORD* c, DWORD* ch, DWORD* e) override {
      // The base class has to run first, because it fills the count that is read on the next line.
      const short r = SpellEngine::getStatistics(c, ch, e);
      changed = *ch;
      return r;
    }
  } engine;
  SetSpellEngine(&engine);
  const DWORD& s_changed = engine.changed;
  box_->Answer(IDOK);
  RunCheck();
  EXPECT_NE(std::find(offered.begin(), offered.end(), "the"), offered.end());
  EXPECT_STREQ(m->acts[a].defn, "the model");
  SetSpellEngine(nullptr);
  EXPECT_EQ(s_changed, 1u);
}

// Only two of the five files count as languages. "a.clx" is too short to hold a language code,
// "zz" is not a known code, and "ssceda2.tlx" has the wrong extension.
TEST(SpellLanguages, FolderListingAndLexiconTexts) {
  const auto dir = pm::test::TempDir() / "lex";
  std::filesystem::create_directories(dir);
  for (const char* f : {"ssceam2.clx", "sscebr2.clx", "a.clx", "sscezz2.clx", "ssceda2.tlx"})
    pm::test::WriteTempFile(std::string("lex/") + f, "");
  std::vector<std::string> names = SpellLanguagesInFolder(dir.string());
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"American English", "British English"}));
  std::filesystem::create_directories(pm::test::TempDir() / "empty");
  EXPECT_TRUE(SpellLanguagesInFolder((pm::test::TempDir() / "empty").string()).empty());
  // The code goes into both file names, and the pair leads back to the language by the code before
  // "2.clx". An unknown code such as "qq" gives an empty text and no error.
  EXPECT_EQ(SpellLexFilesOf("da"), "Ssceda.tlx,ssceda2.clx");
  EXPECT_EQ(SpellLanguageOfLexFiles("Sscebr.tlx,sscebr2.clx"), "British English");
  EXPECT_EQ(SpellLanguageOfLexFiles("br2.clx"), "") << ".clx before position 4";
  EXPECT_EQ(SpellLanguageOfLexFiles("Ssceqq.tlx,ssceqq2.clx"), "");
}

}  // namespace
