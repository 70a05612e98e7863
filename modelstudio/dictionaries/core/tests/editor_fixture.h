#pragma once
// The dictionary routines' fixture plus what the dialog-based editors need:
// the program's status texts registered and a current model whose author
// is "Model Author".
#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"

namespace pm::test {

class DictionaryEditorTest : public DictionariesTest {
 protected:
  DictionaryEditorTest() {
    {
      pm::platform::ScopedResourceHandle resources(GetRC_Handle());
      status_.LoadStatusStrings();
    }
    set_global_status_strings(&status_);
    g_pStatusObject = &status_;
    m_ = NewModel();
    m_->author = pm::procdata::DupText("Model Author");
  }
  ~DictionaryEditorTest() override {
    // The models go first: freeing them releases their own status texts.
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    status_.FreeStatusStrings();
  }

  XVStatusString status_;
  sModel* m_ = nullptr;
};

}  // namespace pm::test
