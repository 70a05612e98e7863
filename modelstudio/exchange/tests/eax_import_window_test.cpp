// The entity/attribute import with the window part's dialogs installed: the
// report preview shows the differences under its captions and help context,
// and abandoning it leaves the model as it was.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <cstring>
#include <string>

#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/eax_dialogs.h"
#include "modelstudio/exchange/exchange_window_install.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

// Writes a small import file byte by byte, reads it into a model holding one entity and rejects
// the preview, then checks that the model is as it was before. The helpers put numbers in the file
// low byte first, whatever the machine's own order, so that 69 would become 45 00 00 00. The
// dialogs have to be installed before the read, and the driver copies caption, help id and text
// while the preview is open.
std::string Word(std::uint32_t w) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((w >> (8 * i)) & 0xFF);
  return b;
}
// Makes 20 bytes: the first byte, 15 zeros and the number in four bytes.
std::string IdBytes(BYTE first, DWORD number) {
  return std::string(1, static_cast<char>(first)) + std::string(15, '\0') + Word(number);
}
// The length goes before the characters and no terminator follows: "New" becomes 03 00 00 00 and
// three letters, seven bytes in all.
std::string Text(const char* s) { return Word(static_cast<std::uint32_t>(std::strlen(s))) + s; }

TEST(EaxImportWindow, AbandonedPreviewRollsBackTheImport) {
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  pm::procdata::ResetProcData();
  _rcInst = GetRC_Handle();
  pm::procdata::InstallHeapHooks();
  pm::exchange::ResetEax();
  pm::exchange::InstallEaxImportDialogs();
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  // The new model's own entity array is replaced by one with exactly one slot, so that adding an
  // entity has to enlarge it and the rollback must restore entslots as well as nents.
  farzfree(m->ents);
  m->ents = static_cast<sEnt*>(farzcalloc(1, sizeof(sEnt)));
  m->entslots = m->nents = 1;
  m->ents[0].eflags = kEntityInUse;
  m->ents[0].tvsrc = -1;
  m->ents[0].name = pm::procdata::DupText("Old");
  m->ents[0].generated = 1;  // an own entity: no legacy question

  // The lengths 7 and 2 are given because these literals contain zero bytes; without them
  // std::string would stop at the first zero and the following fields would shift.
  const std::string bytes = std::string("EAtoXV\0", 7) + std::string("\x45\x00", 2) + Word(1) +
                            Word(0) + IdBytes(9, 9) + Text("Sales") + std::string(1, '\0') +
                            IdBytes(1, 1) + Text("New") + Word(0);
  const std::string path = WriteTempFile("w.eax", bytes).string();

  std::string title, report;
  pm::platform::HelpId help{};
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    title = d.windowTitle().toStdString();
    help = g_helpid;
    for (auto* edit : d.findChildren<QPlainTextEdit*>())
      report += edit->toPlainText().toStdString();
    d.reject();
  });
  g_helpid = pm::uiresources::kHelpNone;
  // Rejecting the preview makes the read answer 0, though the report did list the new entity.
  EXPECT_EQ(read_eax_file(m, path.c_str()), 0);
  EXPECT_EQ(title, "Import Differences Preview");
  EXPECT_EQ(help, pm::uiresources::kHelpImportDifferences);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_NE(report.find("Added NEW ENTITY New"), std::string::npos) << "[" << report << "]";
  EXPECT_EQ(m->nents, 1);
  EXPECT_EQ(m->entslots, 1);
  EXPECT_STREQ(m->ents[0].name, "Old");
  EXPECT_EQ(m->extrecs_on, 0);

  pm::platform::ui::ResetCommonDialogs();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // The loop above has freed the model this pointer named, so it must not be left set.
  gp_cm = nullptr;
  pm::exchange::ResetEax();
  pm::procdata::ResetProcData();
}

}  // namespace
}  // namespace pm::test
