/*
 * Sends every question and message for the user through one process-wide host pointer, and reads
 * the module's string table. The pointer starts at the headless host and never becomes null, so
 * the forwarding functions use it unchecked. RenameFromDialog joins the two: filter texts from the
 * table, the question to the current host.
 */
#include "automation/xmlexchange/ui_calls.h"

#include <mutex>

#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/core/codepage.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"

namespace xmlexchange {
namespace {

HeadlessUi g_headless;
UiHost* g_ui = &g_headless;

}  // namespace

int HeadlessUi::fileExists(std::string&) { return IDCANCEL; }
void HeadlessUi::message(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); }

UiHost* SetUiHost(UiHost* host) {
  UiHost* previous = g_ui;
  // A host must be swapped out before it is destroyed, or later questions would still reach it.
  g_ui = host ? host : &g_headless;
  return previous;
}

UiHost& CurrentUiHost() { return *g_ui; }

std::string ChooseFile(const std::string& filter, const std::string& initial, bool mustExist) {
  return g_ui->chooseFile(filter, initial, mustExist);
}
int ShowFileExists(std::string& name) { return g_ui->fileExists(name); }
void ShowMessage(const std::string& text) { g_ui->message(text); }

bool RenameFromDialog(const std::string& current, std::string& renamed) {
  const std::size_t dot = current.rfind('.');
  // "plan.XML" gives "*.XML", which takes the XML branch whatever its case; a name without a dot
  // gives "*" and takes the model branch.
  const std::string pattern =
      "*" + (dot == std::string::npos ? std::string() : current.substr(dot));
  std::string filter, initial;
  if (pm::cp1252::EqualsNoCase(pattern, "*.xml")) {
    filter = ModuleString(IDS_XML_FILTER);
    initial = pattern;
  } else {
    filter = ModuleString(IDS_MODEL_FILTER);
    initial = ModuleString(IDS_MODEL_PATTERN);
  }
  const std::string chosen = ChooseFile(filter, initial, false);
  // On false, renamed stays untouched; choosing "PLAN.xml" for "plan.xml" counts as no change.
  if (chosen.empty() || pm::cp1252::EqualsNoCase(chosen, current)) return false;
  renamed = chosen;
  return true;
}

std::string ModuleString(unsigned id) {
  // The table's texts are read once each: the export asks for its element
  // names for every object.
  static std::mutex lock;
  static std::string cache[128];
  if (id < 128) {
    // Held only around the cache, not the load: two threads missing together both store the same
    // text.
    std::lock_guard<std::mutex> hold(lock);
    if (!cache[id].empty()) return cache[id];
  }
  char buffer[1025] = {};
  int n = LoadString(pm::platform::GetOrCreateModule("xmlexchange"), id, buffer, sizeof buffer);
  std::string text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  // An empty slot means not yet read, so a missing string is looked up again on each call.
  if (id < 128 && !text.empty()) {
    std::lock_guard<std::mutex> hold(lock);
    cache[id] = text;
  }
  return text;
}

}  // namespace xmlexchange
