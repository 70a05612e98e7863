#pragma once
// A template over the fake model with a document element, scripted run
// dialogs (a progress that can cancel at a given step, an error list that
// records what it was asked to show) and a recording document opener.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/process.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/run_dialogs.h"
#include "template_fixture.h"

// What the scripted dialogs of the runs of one test saw.
struct RunScript {
  int cancelAtStep = -1;  // the step (1-based) after which the user cancels
  int low = -1;
  int high = -1;
  int step = 0;
  int pos = 0;
  std::vector<std::string> texts;
  int pumps = 0;
  int liveProgress = 0;
  std::vector<std::string> shownErrors;  // the texts shown after Yes
};

class ScriptedProgress : public CJXRRunProgressBase {
 public:
  explicit ScriptedProgress(RunScript* s) : s_(s) { ++s_->liveProgress; }
  ~ScriptedProgress() override { --s_->liveProgress; }
  void SetRange(int low, int high, int step) override {
    s_->low = low;
    s_->high = high;
    s_->step = step;
    s_->pos = low;
  }
  void StepText(const CString& text) override {
    s_->pos += s_->step;
    s_->texts.push_back(text);
  }
  void PumpMessages() override {
    ++s_->pumps;
    if (s_->cancelAtStep > 0 && static_cast<int>(s_->texts.size()) >= s_->cancelAtStep) {
      state_ = JXR_RUN_CANCELLED;
    }
  }
  int GetState() const override { return state_; }

 private:
  RunScript* s_;
  int state_ = JXR_RUN_RUNNING;
};

class ScriptedErrors : public CJXRErrorList {
 public:
  explicit ScriptedErrors(RunScript* s) : s_(s) {}

 protected:
  void ShowErrorText() override { s_->shownErrors.push_back(GetText()); }

 private:
  RunScript* s_;
};

// The window part of the runs: the scripted dialogs, the rest as without
// windows.
class ScriptedWindows : public pm::rptdesigner::NoDesignerWindows {
 public:
  explicit ScriptedWindows(RunScript* s) : s_(s) {}
  std::unique_ptr<CJXRRunProgressBase> makeRunProgress() override {
    return std::make_unique<ScriptedProgress>(s_);
  }
  std::unique_ptr<CJXRErrorsBase> makeRunErrors() override {
    return std::make_unique<ScriptedErrors>(s_);
  }

 private:
  RunScript* s_;
};

class RunTest : public TemplateTest {
 protected:
  using FakeRecordSet = pm::rptdesigner::testing::FakeRecordSet;
  using FakeValue = pm::rptdesigner::testing::FakeValue;

  void SetUp() override {
    TemplateTest::SetUp();
    previousWindows_ = pm::rptdesigner::SetDesignerWindowHost(&windows_);
    t_->AddDocumentElement();
    t_->SetOutputType(JXR_OUTPUT_TEXT);
    opened_ = pm::test::TempDir() / "opened.txt";
    const std::filesystem::path opener = pm::test::TempDir() / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    pm::platform::SetDocumentOpener(opener.string());
  }
  void TearDown() override {
    pm::platform::ResetDocumentOpener();
    pm::rptdesigner::SetDesignerWindowHost(previousWindows_);
    TemplateTest::TearDown();
  }

  CJXRDocFormat* Doc() { return dynamic_cast<CJXRDocFormat*>(t_->GetElement(0)->GetFormat()); }
  void SetExport(int kind, const std::string& delimiter, int qualifier = 0, BYTE duplicates = 1) {
    CJXRExportSettings e;
    e.m_nDelimiterKind = kind;
    e.m_sDelimiter = delimiter;
    e.m_nTextQualifier = qualifier;
    e.m_bDuplicates = duplicates;
    Doc()->SetExportSettings(e);
  }
  std::filesystem::path OutputFolder() const { return folder_ / "T"; }
  std::string Output(const std::string& ext) const {
    return pm::test::ReadFile(OutputFolder() / ("T" + ext));
  }
  // The files the opener was given, waiting for it a while when one is expected.
  std::vector<std::string> Opened(std::size_t expect = 0) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> lines;
    for (;;) {
      lines.clear();
      std::ifstream in(opened_);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      if (lines.size() >= expect || std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }

  static FakeValue Text(const std::string& s) {
    FakeValue v;
    v.type = JXR_COLUMN_TEXT;
    v.text = s;
    return v;
  }
  static FakeValue Int(std::int32_t n) {
    FakeValue v;
    v.number = n;
    return v;
  }
  static FakeValue Nested(std::shared_ptr<FakeRecordSet> set) {
    FakeValue v;
    v.type = JXR_COLUMN_RECORDSET;
    v.nested = std::move(set);
    return v;
  }

  RunScript script_;
  ScriptedWindows windows_{&script_};
  pm::rptdesigner::DesignerWindowHost* previousWindows_ = nullptr;
  std::filesystem::path opened_;
};
