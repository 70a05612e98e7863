#pragma once
// The parameter call-back of every query the browser runs: progress and
// cancel, parameter values from the browser's tables or asked of the user
// once, the data source and the progress window's caption. The frame puts
// in what the call-back needs of it; without a frame every call answers 0.
#include <functional>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav::queryframe {

// Special names of the call-back (compared with case).
inline constexpr const char* kRenameRequest = "$Rename";
inline constexpr const char* kDataSourceRequest = "__qn_datasource__";

struct CallbackFrame {
  bool exists = false;
  bool cancelRequested = false;
  // Dispatches waiting window messages for the progress window.
  std::function<void()> pump;
  // The progress window: shows a count, is marked cancelled, takes a caption
  // (false: there is none).
  std::function<void(long rows)> showCount;
  std::function<void()> markCancelled;
  std::function<bool(const char* caption)> rename;
  // The parameter dialog: true with the entered text.
  std::function<bool(const std::string& name, std::string& value)> prompt;
  // Tables searched before the browser's own (the run's parameters).
  std::vector<HRTM> tables;
};
CallbackFrame& CallbackState();

// The browser's parameter table ("Parameters"), 0 until the first value.
HRTM BrowserParameterTable();
void AddQueryParameter(const char* name, const char* value);
void DeleteBrowserParameterTable();
// The first row of a parameter table whose "Parameter Name" equals the name
// without regard to case.
bool FindParameterValue(HRTM table, const char* name, std::string& value);

// (context, name or null, buffer, size or row count).
int QueryParameterCallback(void* context, const char* name, void* value, int mode);

}  // namespace pm::reportnav::queryframe
