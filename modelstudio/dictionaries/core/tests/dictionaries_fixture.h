#pragma once
// The shell's small models plus what the dictionary routines add: arrows,
// entities and fresh routine state, and scripted message boxes that tests
// read back by message text.
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"

namespace pm::test {

class DictionariesTest : public ShellModelTest {
 protected:
  DictionariesTest() {
    pm::dictionaries::SetDictionaryListHost(nullptr);
    pm::dictionaries::ResetDataUsageTables();
    pm::shell::ResetBoxRecordHosts();
  }
  ~DictionariesTest() override {
    pm::dictionaries::ResetDataUsageTables();
    pm::dictionaries::SetDictionaryListHost(nullptr);
    pm::shell::ResetBoxRecordHosts();
  }

  int Icom(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    m->icoms[i].inuse = 1;
    return i;
  }
  int Ent(sModel* m, const char* name, int dataModel = -1) {
    int existed = 0;
    return new_ent(m, name, 0, &existed, 0, dataModel);
  }
  // One message box is expected: its OK is queued.
  void ExpectBox() { box_->Answer(IDOK); }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls()) out.push_back(c.text);
    return out;
  }
  static std::string Take(char* heap) {
    std::string s = heap ? heap : "<null>";
    farzfree(heap);
    return s;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

}  // namespace pm::test
