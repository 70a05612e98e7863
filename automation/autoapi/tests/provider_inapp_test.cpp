// The provider inside the main program, over the model object interface's
// own connection: a headless frame window answers the frame's open and save
// commands as the main program does.
#include <string>
#include <vector>

#include "automation/autoapi/tests/provider_fixture.h"
#include "base/basicutil/status_strings.h"
#include "platform/com/bstr.h"
#include "platform/core/messages.h"
#include "procdata/core/model.h"
#include "procdata/core/xvpp.h"
#include "uiresources/command_ids.h"

namespace Ulmec::test {
namespace {

using UlmecProxy::IPersistenceUnitProxy;

// Runs the provider as it works inside the main program, with a registered window standing in for
// the frame. Opening and saving a unit sends WM_COMMAND to that window, whose handler records the
// command and then reads or writes the model through the xvpp functions. The test compares the
// recorded commands with the provider's model count and unit tags. The base SetUp has to run
// first, because it installs the counting connection that this fixture then replaces.
class ProviderInAppTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    // The interface's own connection: no double.
    QuorbaProxy::SetConnectionFactory({});
    StartLibraryAsMainProgram();
    statuses_.LoadStatusStrings();
    set_global_status_strings(&statuses_);
    g_pStatusObject = &statuses_;
    _hWndFrame = pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
      if (msg != WM_COMMAND) return 0;
      commands_.push_back(static_cast<int>(w));
      // The command carries no path: the handler takes it from gs_newdiagname, which must be set
      // before the command is sent.
      if (w == NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile))
        return xvpp_read_model(gs_newdiagname);
      // Saving acts on the current model under its own file name, and answers 0 when there is no
      // current model or it has no name.
      if (w == 25203)
        return gp_cm && gp_cm->filename ? xvpp_write_model(gp_cm, gp_cm->filename, 0) : 0;
      return 0;
    });
    _hWndMDIClient =
        pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  }
  void TearDown() override {
    // The provider is reset while the windows still exist. They are unregistered before the
    // fixture goes away, because the frame handler holds this.
    ResetAutomationApi();
    pm::platform::UnregisterWindow(_hWndFrame);
    pm::platform::UnregisterWindow(_hWndMDIClient);
    _hWndFrame = _hWndMDIClient = nullptr;
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    statuses_.FreeStatusStrings();
    ProviderTest::TearDown();
  }

  XVStatusString statuses_;
  std::vector<int> commands_;
};

TEST_F(ProviderInAppTest, UnitsOpenSaveAndCloseThroughTheMainProgramsFrame) {
  const std::string first = Sample("first.xv1");
  const std::string second = Sample("second.xv1");
  std::string path = first;
  ASSERT_EQ(xvpp_read_model(path.c_str()), 1) << "the user has one model open";
  // This reference keeps the root started for the rest of the test.
  auto units = Units();
  EXPECT_EQ(Root().GetModelCount(), 1) << "the main program's model is a unit from the start";

  const PtUCObjectId tag = TagOf(units->Add("tevro://" + second, ""));
  ASSERT_NE(tag, PtUCObjectId());
  EXPECT_EQ(
      commands_,
      std::vector<int>{static_cast<int>(NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile))});
  EXPECT_EQ(Root().GetModelCount(), 2);
  EXPECT_EQ(TagOf(units->Add(second, "")), tag);
  EXPECT_EQ(commands_.size(), 1u) << "an open unit is not opened again";

  // The model the main program opened last is its active one.
  ProxyPtr<IPersistenceUnitProxy> unit;
  const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext context(tag);
  UlmecProxy::CreatePersistenceUnitProxy(unit, units.get(), &context);
  UlmecProxy::PropertyList bag;
  // The values come back in the order the names were asked for, so bag[0] is "Active Model" and
  // bag[1] is "Locator".
  unit->GetPropertyBag(bag, {"Active Model", "Locator"}, false);
  ASSERT_EQ(bag.size(), 2u);
  EXPECT_EQ(bag[0].value.lVal, 1);
  EXPECT_EQ(pm::com::BstrToText(bag[1].value.bstrVal), second);

  // Save runs the frame's save command; the locator is not used.
  Root().FindModel(tag)->GetXVModel()->mflags |= kModelChanged;
  EXPECT_TRUE(units->Save(tag, 1, "quillon://ignored", ""));
  EXPECT_EQ(commands_.back(), 25203);

  units->Remove(tag);
  EXPECT_EQ(Root().GetModelCount(), 1);
  // The proxy is still held here, but its unit is gone, so it reports itself invalid.
  EXPECT_FALSE(unit->IsValid());
}

}  // namespace
}  // namespace Ulmec::test
