#pragma once
// The state every test of the file upgrade program starts from: the
// library reset with its heap installed, the real resource library, the
// reader's settings and calls at their defaults, a pinned save date and
// headless screen (1024 x 768), a scripted message box, and files in the
// test's folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "uiresources/uiresources.h"

namespace pm::test {

inline void PinnedSaveDate(uDate* d) { *d = uDate{2026, 12, 28}; }

class EarlyFixture : public ::testing::Test {
 protected:
  EarlyFixture() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    AfxSetResourceHandle(_rcInst);
    pm::fileupgrade::ResetEarlyReader();
    pm::procdata::SetSaveDateSource(&PinnedSaveDate);
    g_scrnsx = 1024;
    g_scrnsy = 768;
    g_to_para_flg = 6;  // remembered: no paragraph question unless a test asks
  }
  ~EarlyFixture() override {
    FreeModels();
    pm::procdata::ResetModelFileCalls();
    pm::fileupgrade::ResetEarlyReader();
    pm::procdata::ResetProcData();
  }
  static void FreeModels() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
  std::string Path(const std::string& name) const { return (TempDir() / name).string(); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = Path(name);
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  static std::vector<std::uint8_t> Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

}  // namespace pm::test
