// Saving a list through a one-list update script.
#include <string>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/object_list.h"
#include "repository/repomodels/update_script.h"

namespace {
constexpr UINT kIdsReviewTitle = 21100;
using FiveToggle = void (*)(void*, void*, void*, void*, void*);
}  // namespace

TVRRC CQNList::Update(HWND, DWORD target, QNUpdateCallbackProc callback, int, int, int, int,
                      DWORD) {
  CQNObject* object = CQNObject::Deref(target, kAnyClass);
  CQNClassFactory* factory = GetCurrentClassFactory();
  CQNUpdateScript* script =
      factory != nullptr ? factory->CreateSingleScript(object) : new CQNSingleScript(object);
  TVRRC rc = script->Build(object, this, 0, 0, 0, 0, 0);
  if (rc == 0 && callback != nullptr) {
    CPtrList* displays = script->GetEnglish();
    std::string title;
    pm::repocore::LoadLayerString(kIdsReviewTitle, title);
    QNToggleCallback toggle = &CQNUpdateScript::DefaultToggleCallback;
    const TVRURC answer =
        callback(GetHandle(), displays, nullptr, script, nullptr, nullptr, title.c_str(), 0, 0, 0,
                 0, reinterpret_cast<FiveToggle>(reinterpret_cast<void (*)()>(toggle)), nullptr);
    CQNUpdateScript::DeleteDisplay(displays);
    if (answer != 0) rc = 1;
  }
  if (rc == 0 && !script->IsEmpty()) rc = script->ServerExecute();
  delete script;
  return rc;
}
