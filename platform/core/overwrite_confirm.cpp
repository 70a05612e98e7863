#include "platform/core/overwrite_confirm.h"

#include <cstdio>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/module.h"
#include "platform/core/services.h"

namespace pm::platform {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<OverwriteConfirmService>& Current() {
  static std::shared_ptr<OverwriteConfirmService> current =
      std::make_shared<HeadlessOverwriteConfirm>();
  return current;
}

std::string Describe(const OverwriteConfirmCall& call) {
  return "\"Confirm File Overwrite\" (" + ModuleName(call.module) + ") \"" + call.text + "\"";
}

bool IsAnswer(int answer) {
  return answer == IDYES || answer == IDYESTOALL || answer == IDNO || answer == IDCANCEL;
}

}  // namespace

OverwriteConfirmService::~OverwriteConfirmService() = default;

int HeadlessOverwriteConfirm::Ask(const OverwriteConfirmCall& call) {
  std::string line = "[confirm] " + Describe(call) + " -> " + std::to_string(IDYES) + "\n";
  std::fputs(cp1252::ToUtf8(line).c_str(), stderr);
  return IDYES;
}

int ScriptedOverwriteConfirm::Ask(const OverwriteConfirmCall& call) {
  OverwriteConfirmRecord rec;
  static_cast<OverwriteConfirmCall&>(rec) = call;
  if (answers_.empty()) {
    rec.unscripted = true;
    rec.answer = IDYES;
    ReportScriptFailure("unscripted overwrite question " + Describe(call));
  } else {
    rec.answer = answers_.front();
    answers_.pop_front();
    if (!IsAnswer(rec.answer)) {
      ReportScriptFailure("overwrite question " + Describe(call) + " answered " +
                          std::to_string(rec.answer) + ", which is no button");
      rec.answer = IDYES;
    }
  }
  calls_.push_back(rec);
  return rec.answer;
}

std::shared_ptr<OverwriteConfirmService> InstallOverwriteConfirm(
    std::shared_ptr<OverwriteConfirmService> service) {
  if (!service) service = std::make_shared<HeadlessOverwriteConfirm>();
  std::lock_guard<std::mutex> guard(Lock());
  std::swap(Current(), service);
  return service;
}

std::shared_ptr<OverwriteConfirmService> CurrentOverwriteConfirm() {
  std::lock_guard<std::mutex> guard(Lock());
  return Current();
}

int ConfirmFileOverwrite(HINSTANCE module, const std::string& text) {
  OverwriteConfirmCall call;
  call.module = module;
  call.text = text;
  return CurrentOverwriteConfirm()->Ask(call);
}

}  // namespace pm::platform
