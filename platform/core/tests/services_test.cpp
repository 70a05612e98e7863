/*
 * Checks message boxes, beeps, cursors, help and the clipboard through the same Win32-style
 * functions that program code calls. Behind these functions sit replaceable services:
 * ScopedService installs a scripted one for a block, the test queues answers before the calls that
 * take them, and the service records what it was asked. Without a scripted service the tests meet
 * the built-in behaviour, such as the headless message box that answers its default button.
 * Several tests also check that a bad handle or argument is refused with a last error before a
 * scripted service hears of it.
 */
#include "platform/core/services.h"
#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/shown_text.h"
#include "platform/core/winerror.h"

namespace {
using namespace pm::platform;

// Resetting before as well as after means a test starts from the defaults whatever ran earlier,
// and its installed services, lookups and registered windows do not reach the next one.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    ResetMessages();
  }
  void TearDown() override {
    ResetServices();
    ResetMessages();
  }
  // Runs `body` with script failures collected instead of failing the test.
  template <class F>
  std::vector<std::string> CollectingFailures(F body) {
    std::vector<std::string> failures;
    // The new reporter holds a reference to the local vector, so the previous one must be put back
    // before this function returns; a later failure would otherwise write into a destroyed object.
    ScriptFailureReporter previous =
        SetScriptFailureReporter([&](const std::string& m) { failures.push_back(m); });
    body();
    SetScriptFailureReporter(previous);
    return failures;
  }
};

// Non-window code as the libraries write it: an out-of-memory warning by
// string number and a yes/no question with a formatted text.
int WarnOutOfMemory() {
  // The string number doubles as the help number, so the record of this call shows 10328 in both
  // stringId and helpId.
  return AfxMessageBox(10328, MB_SYSTEMMODAL | MB_ICONHAND, HelpIdOfNumber(10328));
}
// True for Yes alone; No or another answer counts as a refusal.
bool AskRecover(const std::string& path) {
  std::string text = path + " is newer.\n\nDo you want to recover it?";
  return MessageBox(nullptr, text.c_str(), "Ardel", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

TEST_F(Services, BoxByStringNumberTakesItsTextFromTheCurrentResourceModule) {
  ScopedService<ScriptedMessageBox> box;
  // No string lookup is set in this test, so the text comes from the resources of the module made
  // current here, where string 1 is "one".
  ScopedResourceHandle current(GetOrCreateModule("restest_a"));
  box->Answer(IDOK);
  box->Answer(IDOK);
  AfxMessageBox(1, MB_OK);
  AfxMessageBox(65000, MB_OK);  // no such string: empty text, the number still recorded
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "one");
  EXPECT_EQ(box->Calls()[1].text, "");
  EXPECT_EQ(box->Calls()[1].stringId, 65000u);
}

TEST_F(Services, ScriptedBoxAnswersFromItsQueueAndRecordsEveryCall) {
  SetStringLookup([](UINT id) { return id == 10328 ? std::string("0. Out of Memory") : ""; });
  SetAppName("Ardel");
  ScopedService<ScriptedMessageBox> box;
  // Answers are used first in, first out: OK goes to the warning, No to the first question and Yes
  // to the second.
  box->Answer(IDOK);
  box->Answer(IDNO);
  box->Answer(IDYES);
  EXPECT_EQ(WarnOutOfMemory(), IDOK);
  EXPECT_FALSE(AskRecover("C:\\M\\A.XV1"));
  EXPECT_TRUE(AskRecover("B.XV1"));
  // No answer left over and no error recorded together show that the three calls took exactly the
  // three answers meant for them.
  EXPECT_EQ(box->Pending(), 0u);
  EXPECT_TRUE(box->Errors().empty());
  ASSERT_EQ(box->Calls().size(), 3u);

  const MessageBoxRecord& warn = box->Calls()[0];
  EXPECT_EQ(warn.stringId, 10328u);
  EXPECT_EQ(warn.text, "0. Out of Memory");
  EXPECT_EQ(warn.caption, "Ardel");
  // MB_SYSTEMMODAL (0x1000) with MB_ICONHAND (0x10) gives 0x1010; as the caller chose an icon, no
  // second one is added.
  EXPECT_EQ(warn.type, 0x1010u);
  EXPECT_EQ(warn.helpId, 10328u);
  EXPECT_EQ(warn.owner, nullptr);
  EXPECT_EQ(warn.answer, IDOK);
  EXPECT_FALSE(warn.unscripted);

  const MessageBoxRecord& ask = box->Calls()[1];
  // A box opened with a text instead of a string number records 0 for both the string and the help
  // number.
  EXPECT_EQ(ask.stringId, 0u);
  EXPECT_EQ(ask.text, "C:\\M\\A.XV1 is newer.\n\nDo you want to recover it?");
  EXPECT_EQ(ask.caption, "Ardel");
  EXPECT_EQ(ask.type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(ask.helpId, 0u);
  EXPECT_EQ(ask.answer, IDNO);
}

TEST_F(Services, HeadlessBoxAnswersTheDefaultButtonOfEachSet) {
  struct Case {
    const char* name;
    UINT type;
    int answer;
  };
  // The MB_DEFBUTTON bits name a position within the button set, so the third of abort, retry,
  // ignore is Ignore. A position past the last button falls back to the first: the fourth of yes,
  // no, cancel gives Yes. Icon, modality and help bits are mixed in to show that they do not
  // change the answer.
  const Case cases[] = {
      {"ok", MB_OK, IDOK},
      {"ok, second default beyond the set", MB_OK | MB_DEFBUTTON2, IDOK},
      {"ok cancel", MB_OKCANCEL, IDOK},
      {"ok cancel, second", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {"abort retry ignore", MB_ABORTRETRYIGNORE, IDABORT},
      {"abort retry ignore, second", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {"abort retry ignore, third", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {"yes no cancel", MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
      {"yes no cancel, second", MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {"yes no cancel, third, task modal", MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_TASKMODAL, IDCANCEL},
      {"yes no cancel, fourth beyond the set", MB_YESNOCANCEL | MB_DEFBUTTON4, IDYES},
      {"yes no", MB_YESNO, IDYES},
      {"yes no, second", MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, IDNO},
      {"yes no, third beyond the set", MB_YESNO | MB_DEFBUTTON3, IDYES},
      {"retry cancel", MB_RETRYCANCEL, IDRETRY},
      {"retry cancel, second", MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {"system modal stop", MB_SYSTEMMODAL | MB_ICONHAND | MB_HELP | MB_TOPMOST, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer);
    // DefaultButton is held to the same table as the box itself, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(DefaultButton(c.type), c.answer);
  }
}

TEST_F(Services, HeadlessBoxWritesItsTextToStderrAsUtf8) {
  ::testing::internal::CaptureStderr();
  // The text is in code page 1252, where E9 is é and 80 is the euro sign; in UTF-8 they become C3
  // A9 and E2 82 AC, the bytes looked for below.
  MessageBox(nullptr, "Caf\xE9 \x80", "Titel", MB_OKCANCEL | MB_DEFBUTTON2);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos) << err;
  EXPECT_NE(err.find("Titel"), std::string::npos) << err;
  // The answer is logged as a number: the second button of OK and Cancel is IDCANCEL, which is 2.
  EXPECT_NE(err.find("-> 2"), std::string::npos) << err;
  // A text given in UTF-8 (a name 1252 cannot hold) is written as given,
  // and a scripted box's copy of the call still shows it so.
  const std::string named = "/tmp/\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9.xv1\nrefused";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AfxMessageBoxUtf8(named, MB_OK), IDOK);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(named), std::string::npos) << err;
  ScopedService<ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  EXPECT_EQ(AfxMessageBoxUtf8(named, MB_OK), IDOK);
  ASSERT_EQ(boxes->Calls().size(), 1u);
  // The 1252 text holds one question mark for each character the code page lacks, not for each
  // byte: one for the two-byte omega and two for the six bytes after the space. The é does exist
  // there and becomes the single byte E9.
  EXPECT_EQ(boxes->Calls()[0].text, "/tmp/?mega ?? caf\xE9.xv1\nrefused");
  EXPECT_EQ(ShownText(boxes->Calls()[0]), named);
  // A call that carries just a 1252 text has no UTF-8 original to give back, so ShownText converts
  // it.
  MessageBoxCall plain;
  plain.text = "Caf\xE9";
  EXPECT_EQ(ShownText(plain), "Caf\xC3\xA9");
}

TEST_F(Services, BoxWithABadOwnerOrNoSuchButtonSetIsNotShown) {
  ScopedService<ScriptedMessageBox> box;
  // Registering and then removing a window gives a handle that was once valid, which is closer to
  // real misuse than an invented number.
  HWND gone = RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  UnregisterWindow(gone);
  // Clearing the last error first proves that the code read afterwards was set by this call and
  // not left by an earlier one.
  SetLastError(0);
  EXPECT_EQ(MessageBox(gone, "x", "y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(0);
  // MB_RETRYCANCEL, the highest button set used in these tests, is 5; 6 is refused as no set at
  // all.
  EXPECT_EQ(MessageBox(nullptr, "x", "y", 6), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
  // Refused calls are neither recorded nor do they take an answer, which is why none was queued
  // for them.
  EXPECT_TRUE(box->Calls().empty());

  HWND frame = RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  box->Answer(IDOK);
  // Null is accepted for both strings: the text is recorded as empty and the caption becomes
  // "Error".
  EXPECT_EQ(MessageBox(frame, nullptr, nullptr, MB_OK), IDOK);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].owner, frame);
  EXPECT_EQ(box->Calls()[0].text, "");
  EXPECT_EQ(box->Calls()[0].caption, "Error");
}

TEST_F(Services, UnscriptedOrImpossibleAnswerIsReportedAndTheDefaultButtonAnswers) {
  ScopedService<ScriptedMessageBox> box;
  std::vector<std::string> failures = CollectingFailures([&] {
    // Nothing is queued yet, so the box reports a failure and falls back to its default button,
    // here the second one, No.
    EXPECT_EQ(MessageBox(nullptr, "Save model?", "Ardel", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    box->Answer(IDYES);  // not a button of an OK box
    EXPECT_EQ(MessageBox(nullptr, "Done.", "Ardel", MB_OK), IDOK);
  });
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("Save model?"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("Done."), std::string::npos) << failures[1];
  // Each message goes both to the reporter and into the box's own error list, in the same order.
  EXPECT_EQ(box->Errors(), failures);
  ASSERT_EQ(box->Calls().size(), 2u);
  // The flag marks a call that found the queue empty.
  EXPECT_TRUE(box->Calls()[0].unscripted);
  EXPECT_EQ(box->Calls()[0].answer, IDNO);
  EXPECT_EQ(box->Calls()[1].answer, IDOK);
}

TEST_F(Services, ClassLibraryBoxAddsTheIconOfItsSetAndDefaultsHelpToTheStringNumber) {
  ScopedService<ScriptedMessageBox> box;
  // The answers stand in the order of the six calls below, and each is a button of the box that
  // takes it; a mismatch would be reported as a script failure.
  for (int answer : {IDOK, IDOK, IDOK, IDYES, IDYES, IDRETRY}) box->Answer(answer);
  AfxMessageBox("plain", MB_OK);
  AfxMessageBox("info", MB_OK | MB_ICONINFORMATION, HelpIdOfNumber(380));
  // kNoHelp keeps the help number at 0. The two calls after it leave the argument out and get
  // their string number instead, so 10246 is recorded as help 10246.
  AfxMessageBox(14297, MB_OKCANCEL, pm::platform::kNoHelp);
  AfxMessageBox(10246, MB_YESNO);
  AfxMessageBox(10339, MB_YESNOCANCEL | MB_TASKMODAL);
  AfxMessageBox("retry?", MB_RETRYCANCEL);
  ASSERT_EQ(box->Calls().size(), 6u);
  struct Want {
    UINT type;
    UINT requested;
    UINT stringId;
    UINT helpId;
  };
  // The first column is the type after the class library has added its icon, the second the type
  // as the caller gave it. An icon is added where none was asked for: an exclamation mark for OK
  // and for OK with Cancel, a question mark for both Yes/No sets, and nothing for Retry with
  // Cancel. In the second row the caller's information icon stays as it is.
  const Want want[] = {
      {MB_OK | MB_ICONEXCLAMATION, MB_OK, 0, 0},
      {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION, 0, 380},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, MB_OKCANCEL, 14297, 0},
      {MB_YESNO | MB_ICONQUESTION, MB_YESNO, 10246, 10246},
      {MB_YESNOCANCEL | MB_TASKMODAL | MB_ICONQUESTION, MB_YESNOCANCEL | MB_TASKMODAL, 10339,
       10339},
      {MB_RETRYCANCEL, MB_RETRYCANCEL, 0, 0},
  };
  // The ASSERT_EQ on the count above ends the test early if calls are missing, so indexes 0 to 5
  // are valid here.
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const MessageBoxRecord& r = box->Calls()[i];
    EXPECT_EQ(r.type, want[i].type);
    EXPECT_EQ(r.requestedType, want[i].requested);
    EXPECT_EQ(r.stringId, want[i].stringId);
    EXPECT_EQ(r.helpId, want[i].helpId);
    // No string table wired: string boxes show an empty text.
    if (r.stringId) {
      EXPECT_EQ(r.text, "");
    }
    // The caption is the program's name until the program sets its own.
    EXPECT_EQ(r.caption, ModuleName(ProgramModule()));
  }
}

TEST_F(Services, BeepsReachTheService) {
  ScopedService<ScriptedMessageBox> box;
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  // Both values arrive unchanged and in order, including the one with all bits set.
  EXPECT_EQ(box->Beeps(), (std::vector<UINT>{0, 0xFFFFFFFF}));
}

TEST_F(Services, ScopedServicePutsThePreviousServiceBack) {
  std::shared_ptr<MessageBoxService> before = CurrentMessageBoxService();
  {
    ScopedService<ScriptedMessageBox> outer;
    {
      // Guards nest like the blocks they live in: the inner one ends first and puts the outer
      // service back, then the outer one puts back what was there before both.
      ScopedService<ScriptedMessageBox> inner;
      EXPECT_EQ(CurrentMessageBoxService().get(), &*inner);
    }
    EXPECT_EQ(CurrentMessageBoxService().get(), &*outer);
  }
  EXPECT_EQ(CurrentMessageBoxService(), before);
  EXPECT_NE(std::dynamic_pointer_cast<HeadlessMessageBox>(
                InstallService(std::shared_ptr<MessageBoxService>())),
            nullptr);
}

TEST_F(Services, WaitCursorNestsAndRestoresTheCursorShownBeforeTheFirstBegin) {
  ScopedService<ScriptedCursor> shown;
  SetCursorLookup([](HINSTANCE, LPCSTR) { return true; });  // every module has every cursor
  HINSTANCE rc = GetOrCreateModule("uiresources");
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  HCURSOR tool = LoadCursor(rc, MAKEINTRESOURCE(305));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(GetCursor(), arrow);
  // SetCursor answers the cursor it replaced. From here `tool` is the shown cursor, the one the
  // first BeginWaitCursor has to remember.
  EXPECT_EQ(SetCursor(tool), arrow);

  BeginWaitCursor();
  // The second begin raises the count to 2 and must not save the cursor again; it would save the
  // wait cursor and the last end could not return to `tool`.
  BeginWaitCursor();
  EXPECT_EQ(WaitCursorCount(), 2);
  EXPECT_EQ(GetCursor(), wait);
  EndWaitCursor();
  EXPECT_EQ(GetCursor(), wait);  // an inner end keeps the wait
  SetCursor(arrow);              // a dialog changed it meanwhile
  // SetCursor left the count at 1, so the wait is still on and can be shown again. The last end
  // then returns to `tool`, not to the arrow set in between.
  RestoreWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  EndWaitCursor();
  EXPECT_EQ(WaitCursorCount(), 0);
  EXPECT_EQ(GetCursor(), tool);
  EndWaitCursor();  // unmatched: nothing happens
  // With a count of 0 there is no wait to restore, so the cursor stays as it is.
  RestoreWaitCursor();
  EXPECT_EQ(WaitCursorCount(), 0);
  EXPECT_EQ(GetCursor(), tool);
  {
    WaitCursor guard;
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), tool);
  // The service hears of changes only, not of a wait cursor shown again.
  EXPECT_EQ(shown->Shown(), (std::vector<HCURSOR>{tool, wait, arrow, wait, tool, wait, tool}));
}

TEST_F(Services, CursorsLoadOnceByNumberOrNameAndBadOnesFail) {
  // As this lookup accepts everything, the failures in the table below must come from the module
  // handle or from the form of the name, not from a missing resource.
  SetCursorLookup([](HINSTANCE, LPCSTR) { return true; });  // every module has every cursor
  HINSTANCE rc = GetOrCreateModule("uiresources");
  HCURSOR busy = LoadCursor(rc, MAKEINTRESOURCE(300));
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(LoadCursor(rc, MAKEINTRESOURCE(300)), busy);
  // A hash followed by digits is the text form of a number, so it yields the same handle as
  // MAKEINTRESOURCE(300).
  EXPECT_EQ(LoadCursor(rc, "#300"), busy);
  EXPECT_NE(LoadCursor(rc, MAKEINTRESOURCE(301)), busy);
  // Names are matched without regard to case; the description further down gives this one in
  // capitals.
  EXPECT_EQ(LoadCursor(rc, "Hand"), LoadCursor(rc, "HAND"));
  EXPECT_NE(LoadCursor(nullptr, IDC_SIZEWE), LoadCursor(nullptr, IDC_SIZENS));

  std::optional<CursorDescription> d = DescribeCursor(busy);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->module, rc);
  EXPECT_EQ(d->resourceId, 300u);
  EXPECT_EQ(d->standardId, 0u);
  // Standard cursors report their number in standardId, apart from the resourceId used for a
  // module's own cursors.
  EXPECT_EQ(DescribeCursor(LoadCursor(nullptr, IDC_SIZEALL))->standardId, 32646u);
  EXPECT_EQ(DescribeCursor(LoadCursor(rc, "hand"))->resourceName, "HAND");

  // Lends an address that is neither a module nor a cursor, for the bad handles below.
  int x = 0;
  struct Bad {
    const char* name;
    HINSTANCE module;
    LPCSTR cursor;
    DWORD error;
  };
  // A number must be plain digits after the hash and fit in 16 bits: 70000 is above 65535, and
  // "#30a" is not cut down to 30. The null module accepts known standard numbers and no names.
  const Bad bad[] = {
      {"unknown standard cursor", nullptr, MAKEINTRESOURCE(1), ERROR_RESOURCE_NAME_NOT_FOUND},
      {"named standard cursor", nullptr, "ARROW", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"not a module", reinterpret_cast<HINSTANCE>(&x), MAKEINTRESOURCE(300),
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"number too big", rc, "#70000", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"number with letters", rc, "#30a", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"bare hash", rc, "#", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"resource 0", rc, MAKEINTRESOURCE(0), ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    SetLastError(0);
    EXPECT_EQ(LoadCursor(b.module, b.cursor), nullptr);
    EXPECT_EQ(GetLastError(), b.error);
  }

  // A string table says which cursors exist once it is wired.
  SetCursorLookup([](HINSTANCE, LPCSTR name) {
    // The number test must come first: a name given as text is a real pointer, and its address
    // means nothing as a resource number.
    return IS_INTRESOURCE(name) && reinterpret_cast<ULONG_PTR>(name) == 300;
  });
  EXPECT_EQ(LoadCursor(rc, "#300"), busy);
  SetLastError(0);
  EXPECT_EQ(LoadCursor(rc, MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  // By default the module's own resources say: the test module has none.
  SetCursorLookup(nullptr);
  SetLastError(0);
  EXPECT_EQ(LoadCursor(GetOrCreateModule("restest_a"), MAKEINTRESOURCE(300)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  // A handle that is no cursor changes nothing.
  HCURSOR before = GetCursor();
  SetLastError(0);
  // Null is the answer on failure, but it is also a valid previous cursor, so the last error is
  // what tells the two apart.
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(&x)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
  EXPECT_EQ(GetCursor(), before);
  EXPECT_FALSE(DescribeCursor(reinterpret_cast<HCURSOR>(&x)));
  EXPECT_EQ(SetCursor(nullptr), before);  // null hides the cursor
  EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(Services, HelpRequestsAreRecordedAndHeadlessHelpFails) {
  HWND frame = RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  SetLastError(0);
  // Headless help cannot show a topic and says so with ERROR_NOT_SUPPORTED, while HELP_QUIT
  // succeeds because there is nothing to close.
  EXPECT_FALSE(WinHelp(frame, "MODELSTUDIO.HLP", HELP_CONTEXT, pm::platform::HelpIdOfNumber(455)));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(WinHelp(frame, nullptr, HELP_QUIT, pm::platform::kNoHelp));
  {
    ScopedService<ScriptedHelp> help;
    // One refusal is queued for three calls. The first takes it; the other two find the queue
    // empty and succeed, unlike a message box, where an empty queue is a script failure.
    help->Answer(FALSE);
    EXPECT_FALSE(
        WinHelp(frame, "MODELSTUDIO.HLP>nav", HELP_CONTEXT, pm::platform::HelpIdOfNumber(532)));
    EXPECT_TRUE(WinHelp(frame, "MODELSTUDIO.HLP", HELP_FINDER, pm::platform::kNoHelp));
    EXPECT_TRUE(WinHelp(nullptr, "JXRHLP.HLP ", HELP_CONTENTS, pm::platform::kNoHelp));
    ASSERT_EQ(help->Calls().size(), 3u);
    const HelpRecord& r = help->Calls()[0];
    EXPECT_EQ(r.window, frame);
    // The file is recorded exactly as passed, with the window name after the ">" still attached.
    EXPECT_EQ(r.file, "MODELSTUDIO.HLP>nav");
    EXPECT_EQ(r.command, HELP_CONTEXT);
    EXPECT_EQ(r.data, 532u);
    EXPECT_FALSE(r.answer);
    EXPECT_EQ(help->Calls()[1].command, HELP_FINDER);
    EXPECT_EQ(help->Calls()[2].window, nullptr);

    // Once the window is gone the call fails before it reaches the service, so the record stays at
    // three calls.
    UnregisterWindow(frame);
    SetLastError(0);
    EXPECT_FALSE(WinHelp(frame, "MODELSTUDIO.HLP", HELP_CONTEXT, pm::platform::HelpIdOfNumber(1)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(help->Calls().size(), 3u);
  }
}

// Every 1252 byte but zero, which ends a CF_TEXT block.
std::string All1252Bytes() {
  std::string s;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 1; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

TEST_F(Services, ClipboardTextRoundTripsEvery1252ByteAndEndsAtZero) {
  HWND grid = RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  ASSERT_TRUE(OpenClipboard(grid));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(SetClipboardText(All1252Bytes()));
  ASSERT_TRUE(CloseClipboard());
  // Asking for a format works with the clipboard closed, whereas reading, writing and emptying
  // need it open.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(2));

  std::string got;
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(GetClipboardText(got));
  EXPECT_EQ(got, All1252Bytes());
  // The explicit length of 9 keeps the zero and "rest" in the string; the reader still stops at
  // the zero and gets the four letters before it.
  ASSERT_TRUE(SetClipboardText(std::string("Name\0rest", 9)));
  ASSERT_TRUE(GetClipboardText(got));
  EXPECT_EQ(got, "Name");
  ASSERT_TRUE(EmptyClipboard());
  // A failed read must leave the caller's string alone, which a marker text makes visible.
  got = "unchanged";
  EXPECT_FALSE(GetClipboardText(got));
  EXPECT_EQ(got, "unchanged");
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(Services, ClipboardCallsNeedTheClipboardOpenOnThisThread) {
  struct Call {
    const char* name;
    std::function<BOOL()> call;
  };
  std::string text;
  const Call calls[] = {
      {"EmptyClipboard", [] { return EmptyClipboard(); }},
      {"SetClipboardText", [] { return SetClipboardText("x"); }},
      {"GetClipboardText", [&] { return GetClipboardText(text); }},
      {"CloseClipboard", [] { return CloseClipboard(); }},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  }

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));  // again on the same thread
  // The three variables start with the opposite of what is expected, so a thread that did nothing
  // would fail the checks.
  BOOL otherOpened = TRUE;
  DWORD otherError = 0;
  BOOL otherEmptied = TRUE;
  // The last error belongs to a thread, so it has to be read inside this one, before its next
  // call. Joining at once makes the captured locals ready to read.
  std::thread([&] {
    otherOpened = OpenClipboard(nullptr);
    otherError = GetLastError();
    otherEmptied = EmptyClipboard();
  }).join();
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(otherError, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(otherEmptied);
  EXPECT_TRUE(CloseClipboard());

  HWND gone = RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  UnregisterWindow(gone);
  SetLastError(0);
  EXPECT_FALSE(OpenClipboard(gone));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Services, ScriptedClipboardRecordsCallsAndCanRefuseToEmpty) {
  ScopedService<ScriptedClipboard> clip;
  clip->Preset("from another program");
  // The single refusal is used up by the first EmptyClipboard. The preset text therefore survives
  // and can be read, and the second attempt empties the clipboard as usual.
  clip->Result(false);  // "Couldn't empty ClipBoard."
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(EmptyClipboard());
  std::string got;
  EXPECT_TRUE(GetClipboardText(got));
  EXPECT_EQ(got, "from another program");
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_TRUE(SetClipboardText("Activity\tCost"));
  CloseClipboard();
  // Opening and closing are not recorded: the four entries are the refused empty, the read, the
  // second empty and the write.
  ASSERT_EQ(clip->Calls().size(), 4u);
  EXPECT_EQ(clip->Calls()[0].op, ClipboardRecord::kEmpty);
  EXPECT_FALSE(clip->Calls()[0].ok);
  EXPECT_EQ(clip->Calls()[1].op, ClipboardRecord::kGetText);
  EXPECT_EQ(clip->Calls()[1].text, "from another program");
  EXPECT_TRUE(clip->Calls()[2].ok);
  EXPECT_EQ(clip->Calls()[3].op, ClipboardRecord::kSetText);
  EXPECT_EQ(clip->Calls()[3].text, "Activity\tCost");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(clip->Calls().size(), 4u);  // the format query is not a call to assert on
}

}  // namespace
