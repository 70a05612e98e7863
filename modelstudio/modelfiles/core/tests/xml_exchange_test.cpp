// The XML commands against doubles of the XML exchange server registered by
// program id: the call's shape, the missing method and server, and a
// read-only file's new identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "modelstudio/modelfiles/core/xml_exchange.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/ucid.h"

namespace {

using pm::com::ComPtr;

// {6E1A52C4-...}: the doubles' class ids.
constexpr CLSID kImportClass{0x6E1A52C4, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
// Differs from the import id in the third field, so the two program ids can be registered side by
// side.
constexpr CLSID kExportClass{0x6E1A52C4, 0x1, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};

// Holds both what the double was told and how it has to behave. It is global because the class
// factory makes the double, and a test never gets hold of the object itself.
struct Seen {
  std::vector<std::string> names;
  std::vector<VARTYPE> types;  // last argument first, as passed
  std::string path;
  // A start value that no boolean argument here has, so a call without the flag can be told from
  // one that passes 0 or 1.
  int keepIds = -99;
  int omitted = 0;
  bool knowsMethod = true;
  LONG answer = 1;               // the method's result
  std::function<void()> during;  // what the method does in the program
};
Seen g_seen;

class ServerDouble : public pm::com::Object<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) {
      std::string name;
      // Narrowing each character is enough for the plain ASCII method names used here.
      for (const OLECHAR* c = names[i]; *c; ++c) name.push_back(static_cast<char>(*c));
      g_seen.names.push_back(name);
      // Any name gets 7, the one id Invoke accepts. It is filled in even when the method is
      // reported unknown, as the caller goes by the result code.
      ids[i] = 7;
    }
    return g_seen.knowsMethod ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (id != 7 || flags != DISPATCH_METHOD) return E_FAIL;
    for (UINT i = 0; i < params->cArgs; ++i) {
      const VARIANT& v = params->rgvarg[i];
      g_seen.types.push_back(v.vt);
      // Automation marks a left-out optional argument as an error variant with this code; another
      // error value would not be counted.
      if (v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND) ++g_seen.omitted;
      if (v.vt == VT_BOOL) g_seen.keepIds = v.boolVal;
    }
    // Runs before the answer is given, so a test can change the program's state while the caller
    // is still waiting in Invoke.
    if (g_seen.during) g_seen.during();
    // Arguments arrive last first, so the first one, the path, is at the highest index: with five
    // arguments, at 4.
    const VARIANT& first = params->rgvarg[params->cArgs - 1];
    if (first.vt == VT_BSTR) g_seen.path = pm::com::BstrToText(first.bstrVal);
    if (result) {
      result->vt = VT_I4;
      // The caller takes a long 0 as failure, so the default answer 1 means success.
      result->lVal = g_seen.answer;
    }
    return S_OK;
  }
};

class XmlExchangeTest : public pm::test::LoadTest {
 protected:
  XmlExchangeTest() {
    g_seen = Seen{};
    CoInitialize(nullptr);
  }
  ~XmlExchangeTest() override {
    // Class objects are revoked while COM is still initialised, and the runtime is reset last.
    for (DWORD c : cookies_) CoRevokeClassObject(c);
    CoUninitialize();
    pm::com::ResetComRuntime();
  }
  // Returns void because ASSERT_EQ can be used only in such a function. The cookie is kept for the
  // destructor to revoke.
  void Register(const CLSID& clsid, const char* progId) {
    ComPtr<IClassFactory> factory = pm::com::MakeObject<pm::com::ClassFactory<ServerDouble>>();
    DWORD cookie = 0;
    ASSERT_EQ(pm::com::RegisterClassObject(clsid, progId, factory.get(), &cookie), S_OK);
    cookies_.push_back(cookie);
  }
  std::vector<DWORD> cookies_;
};

TEST_F(XmlExchangeTest, ImportCallsTheMethodByNameWithThePathKeepAndThreeOmitted) {
  Register(kImportClass, "xmlexchange.Importxmlexchange.1");
  EXPECT_EQ(import_xml_via_server("/data/model.xml"), 1);
  EXPECT_EQ(g_seen.names, std::vector<std::string>{"ImportXMLFile"});
  EXPECT_EQ(g_seen.path, "/data/model.xml");
  EXPECT_EQ(g_seen.keepIds, 1);
  EXPECT_EQ(g_seen.omitted, 3);
  // In reverse order: the three omitted arguments, then the keep flag, then the path.
  EXPECT_EQ(g_seen.types, (std::vector<VARTYPE>{VT_ERROR, VT_ERROR, VT_ERROR, VT_BOOL, VT_BSTR}));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(XmlExchangeTest, ExportCallsItsMethodAndAMissingOneIsNamedInTheMessage) {
  Register(kExportClass, "xmlexchange.Exportxmlexchange.1");
  EXPECT_EQ(export_xml_via_server(nullptr, "/data/out.xml"), 1);
  EXPECT_EQ(g_seen.names, std::vector<std::string>{"ExportCurrentProject"});
  EXPECT_EQ(g_seen.types, (std::vector<VARTYPE>{VT_ERROR, VT_ERROR, VT_BSTR}));
  // Also empties the recorded names and types, so nothing of the successful call carries over.
  g_seen = Seen{};
  g_seen.knowsMethod = false;
  EXPECT_EQ(export_xml_via_server(nullptr, "/data/out.xml"), 0);
  // The export asks CallServer for this named message; the import would show the system's text for
  // the same failure.
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Component xmlexchange.Exportxmlexchange.1 does not have method "
                         "ExportCurrentProject."});
}

TEST_F(XmlExchangeTest, WithoutTheServerBothCommandsShowTheSystemsTextAndFail) {
  EXPECT_EQ(import_xml_via_server("/data/model.xml"), 0);
  EXPECT_EQ(export_xml_via_server(nullptr, "/data/out.xml"), 0);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_FALSE(Texts()[0].empty());
  // Both commands fail at creating the server, before any method name matters, so the same error
  // gives the same text.
  EXPECT_EQ(Texts()[0], Texts()[1]);
  EXPECT_EQ(boxes_->Calls()[0].type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(XmlExchangeTest, AReadOnlyFileImportedTwiceGivesTheModelTwoNewIdentities) {
  Register(kImportClass, "xmlexchange.Importxmlexchange.1");
  // The server builds the model in the running program and shows its
  // context page.
  sModel* m = nullptr;
  // Declared outside the callback because gp_cww still points to it after the callback returns,
  // when open_xml_model_file reads the model and page from it.
  _sCww ww{};
  // Reached through open_xml_model_file, import_xml_via_server and the double's Invoke, so the
  // model appears between the list taken before the import and the checks after it.
  g_seen.during = [&] {
    m = Model();
    // The context page shows the top activity in its one box, as an
    // import gives it: a model without it is refused by the model check.
    const int context = get_context_dgrid(m);
    sPage* page = m->dgrs[context].page;
    // Activity boxes come first in the box table: the top one is slot 0.
    ASSERT_EQ(page->ndabs, 0);
    // A slot is allocated only if the table has none; otherwise the free slot 0 is used.
    if (page->dabslots == 0) {
      page->dabs = static_cast<sDab*>(farzcalloc(1, sizeof(sDab)));
      page->dabslots = 1;
    }
    ASSERT_EQ(page->dabs[0].inuse, 0);
    sDab& box = page->dabs[0];
    box = sDab{};
    box.inuse = 1;
    box.actid = m->dgrs[context].actid;
    const int rect[4] = {365, 225, 625, 350};
    std::copy(std::begin(rect), std::end(rect), box.rect);
    page->ndabs = 1;
    ww = _sCww{};
    ww.model = m;
    ww.dgrs = m->dgrs;
    ww.dgrid = get_context_dgrid(m);
    ww.page = m->dgrs[ww.dgrid].page;
    // Without a current window that shows a newly made model, the open would count as failed and
    // close what was begun.
    gp_cww = &ww;
  };
  const auto path = pm::test::WriteTempFile("locked.xml", "<model/>");
  // Taking away write permission makes the file report the read-only attribute, which is what
  // triggers the new identity.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  std::vector<GUID> ids;
  for (int i = 0; i < 2; ++i) {
    // A refused open frees the model the server made: nothing of it is
    // read then.
    ASSERT_EQ(open_xml_model_file(path.string().c_str()), 1) << ::testing::PrintToString(Texts());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->qnid3, nullptr);
    // The GUID is kept by value, since the next turn makes another model and m moves on to it.
    ids.push_back(m->qnid3->GetGuid());
    EXPECT_EQ(m->filename, nullptr) << "no file of its own";
  }
  EXPECT_FALSE(ids[0] == ids[1]);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"File is not writeable -- delete GUID",
                                               "File is not writeable -- delete GUID"}));
  // ww ends with this test, so the globals must not go on pointing to it.
  gp_cww = g_cww = nullptr;
}

}  // namespace
