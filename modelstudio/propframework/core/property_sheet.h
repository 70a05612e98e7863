#pragma once
// What the property interfaces need of the sheet that runs them: a way to
// report a refusal to the user. The property sheet of the property pages
// implements it; name validation and delete confirmations report through it.
#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

namespace pm::propframework {

class PropertySheet {
 public:
  virtual ~PropertySheet() = default;
  // Shows string `stringId` of the resource library's string table in a
  // message box with an OK button, owned by the sheet's owner window, whose
  // F1 asks for `helpId` (kNoHelp: none); 0.
  virtual int ReportMessage(pm::uiresources::StringId stringId, pm::platform::HelpId helpId) = 0;
};

}  // namespace pm::propframework
