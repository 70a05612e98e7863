#pragma once
// The help service on Qt: help contexts are HTML pages of a help folder.
//
// A call for context n of "NAME.HLP" shows <folder>/NAME/n.html when it
// exists, else <folder>/n.html; contents and finder show index.html there.
// Without a page (or without a folder) the user is told "No help is
// available" through the message-box service and the call answers FALSE.
// Every call is recorded; pages open through an opener (the desktop's
// browser by default) that tests replace.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

class PLATFORM_UI_API QtHelp : public HelpService {
 public:
  using Opener = std::function<bool(const std::string& path)>;
  explicit QtHelp(std::string folder = std::string(), Opener opener = nullptr);

  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }

  BOOL Show(const HelpCall& call) override;

  // The page a call shows, empty when there is none.
  std::string PageFor(const HelpCall& call) const;
  const std::vector<HelpRecord>& Calls() const { return calls_; }
  // The pages opened, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::string folder_;
  Opener opener_;
  std::vector<HelpRecord> calls_;
  std::vector<std::string> opened_;
};

// The text shown when a context has no page.
inline constexpr const char* kNoHelpText = "No help is available.";

}  // namespace pm::platform::ui
