#pragma once
// The parameter call-back of every query the browser runs: progress and
// cancel, parameter values from the browser's tables or asked of the user
// once, the data source and the progress window's caption. The frame keeps
// the call-back's state and installs its windows; without a frame every
// call answers 0.
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav::queryframe {

// Special names of the call-back (compared with case).
inline constexpr const char* kRenameRequest = "$Rename";
inline constexpr const char* kDataSourceRequest = "__qn_datasource__";

// What the call-back asks of the frame's windows; the frame installs it.
class QueryCallbackHost {
 public:
  virtual ~QueryCallbackHost() = default;
  // Dispatches waiting window messages; during a run a cancel asked in the
  // progress window becomes the frame's (CallbackFrame::cancelRequested).
  virtual void pump() = 0;
  // The running query's progress window: shows a count, is marked
  // cancelled, takes a caption (false: there is none).
  virtual void showCount(long rows) = 0;
  virtual void markCancelled() = 0;
  virtual bool rename(const char* caption) = 0;
  // The parameter dialog: true with the entered text.
  virtual bool prompt(const std::string& name, std::string& value) = 0;
};

// No windows: nothing to pump, no progress window, nothing asked.
class NoQueryCallbackWindows : public QueryCallbackHost {
 public:
  void pump() override {}
  void showCount(long) override {}
  void markCancelled() override {}
  bool rename(const char*) override { return false; }
  bool prompt(const std::string&, std::string&) override { return false; }
};

// The host is not owned; null puts NoQueryCallbackWindows back. Answers the
// host it replaces.
QueryCallbackHost* SetQueryCallbackHost(QueryCallbackHost* host);
QueryCallbackHost& QueryCallbackWindows();

// What the frame keeps for the call-back: whether it exists, its cancel
// request, and the tables searched before the browser's own (the run's
// parameters).
struct CallbackFrame {
  bool exists = false;
  bool cancelRequested = false;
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
