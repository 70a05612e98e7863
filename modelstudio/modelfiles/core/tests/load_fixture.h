#pragma once
// A headless load: the shell's model fixture, the main program's strings,
// scripted message boxes, a recording window host that stands for the
// diagram windows, the explorer and the frame, and model files written by
// the library's own writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/geometry/startup.h"

namespace pm::test {

// What the window layer was asked, in order.
struct WindowRecord {
  std::vector<std::string> log;
  std::map<HWND, int> pages;  // window -> page it was made for
  int alreadyOpen = 0;
  std::vector<std::string> reports;  // texts shown in the error report dialog
};
inline WindowRecord& Record() {
  static WindowRecord r;
  return r;
}

// The explorer's part of the model-change reports: a model added.
class RecordingExplorer : public pm::procdata::ModelObserver {
 public:
  RecordingExplorer() { pm::procdata::AddModelObserver(this); }
  void OnModelEvent(const pm::procdata::ModelEvent& e) override {
    if (e.change == pm::procdata::ModelChange::kAdded &&
        e.kind == pm::procdata::ModelObjectKind::kModel)
      Record().log.push_back("add model");
  }
};

// A page window host that records what it is asked in Record(): frames
// are windows of the handle table, the explorer exists and observes the
// model's reports while the host lives.
class RecordingWindows : public pm::diagramwin::NoPageWindows {
 public:
  HWND createFrame(int type) override {
    const HWND h = pm::platform::RegisterWindow([](HWND self, UINT msg, WPARAM, LPARAM) {
      if (msg == WM_CLOSE) {
        Record().log.push_back("close " + std::to_string(Record().pages[self]));
        pm::platform::UnregisterWindow(self);
      }
      return LRESULT{0};
    });
    const int page = gp_cww ? gp_cww->dgrid : -1;
    Record().pages[h] = page;
    Record().log.push_back("frame " + std::to_string(type) + " " + std::to_string(page));
    return h;
  }
  int openWindowCount() override {
    return Record().alreadyOpen + static_cast<int>(Record().pages.size());
  }
  void activateWindow(HWND h) override {
    Record().log.push_back("activate " + std::to_string(Record().pages[h]));
  }
  bool explorerExists() override { return true; }
  void suspendExplorer() override { Record().log.push_back("suspend"); }
  void resumeExplorer() override { Record().log.push_back("resume"); }
  void explorerSelectDiagram(sModel*, int page) override {
    Record().log.push_back("select " + std::to_string(page));
  }
  void updateToolbars(int meth) override {
    Record().log.push_back("toolbars " + std::to_string(meth));
  }

 private:
  RecordingExplorer explorer_;
};

class LoadTest : public ::testing::Test {
 protected:
  LoadTest() {
    Record() = WindowRecord{};
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    EXPECT_EQ(NGInit1(), 1);
    pm::shell::ResetModelFiles();
    pm::shell::ResetStartupArgs();
    pm::shell::SetNewModelHost(nullptr);
    pm::modelfiles::ResetModelLoad();
    pm::modelfiles::InstallModelFileOpeners();
    pm::diagramwin::SetPageWindowHost(&windows_);
    previousReport_ = pm::procdata::SetErrorReportDialog([](const char* text, const char* label,
                                                            const char* title, const char* ext,
                                                            const char* filter, const char* save) {
      Record().reports.push_back(std::string(label) + "|" + title + "|" + ext + "|" + filter + "|" +
                                 save + "|" + std::to_string(pm::platform::NumberOf(g_helpid)) +
                                 "|" + text);
    });
  }
  ~LoadTest() override {
    pm::procdata::SetErrorReportDialog(previousReport_);
    pm::diagramwin::SetPageWindowHost(nullptr);
    pm::procdata::ResetModelFileCalls();
    pm::modelfiles::ResetModelLoad();
    pm::shell::ResetStartupArgs();
    pm::shell::ResetModelFiles();
    for (const auto& [h, page] : Record().pages) pm::platform::UnregisterWindow(h);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    pm::procdata::ResetProcData();
  }

  // A new IDEF0 model with its context diagram at slot 0, current and
  // first in the model list.
  sModel* Model(const char* name = "Orders") {
    g_extype = 0;
    sModel* m = pm::shell::CreateNewModel(name);
    EXPECT_NE(m, nullptr);
    // The top activity the context diagram shows (the window would make it).
    const int top = new_activ(m);
    m->acts[top].name = pm::procdata::DupText(name);
    m->acts[top].xref = -1;
    m->acts[top].orig = -1;
    m->dgrs[get_context_dgrid(m)].actid = top;
    return m;
  }

  // Writes the model to the test folder, takes it out of the list and frees
  // it; the file's revision word is patched when one is given.
  std::string Save(sModel* m, const char* file, int revision = -1) {
    const std::string path = (TempDir() / file).string();
    EXPECT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    if (revision >= 0) {
      std::string bytes = ReadFile(path);
      bytes[6] = static_cast<char>(revision & 0xFF);
      bytes[7] = static_cast<char>((revision >> 8) & 0xFF);
      WriteTempFile(file, bytes);
    }
    return path;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& c : boxes_->Calls()) t.push_back(c.text);
    return t;
  }
  static bool InModelList(const sModel* m) {
    for (const sModel* it = gp_modelhead; it; it = it->next)
      if (it == m) return true;
    return false;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  pm::procdata::ErrorReportDialog previousReport_ = nullptr;
  RecordingWindows windows_;
};

}  // namespace pm::test
