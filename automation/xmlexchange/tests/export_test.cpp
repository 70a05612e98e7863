// The export: registration, the document's form (checked with xmllint and
// our schema), the prefix, suppress-empty, user-defined values, characters
// XML cannot hold, and the results of the export methods.
#include "automation/xmlexchange/exporter.h"

#include <fstream>

#include "automation/xmlexchange/tests/xmlexchange_fixture.h"
#include "platform/com/typelib.h"
#include "platform/core/registry.h"

namespace xmlexchange::test {
namespace {

using namespace Ulmec;
using pm::com::MissingArgument;

std::string KeyText(const std::string& key, const char* value = nullptr) {
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
    return "<none>";
  char data[512] = {};
  // One byte less than the zeroed buffer is offered, so at most 511 bytes are filled and a
  // terminating zero remains even when the stored data has none.
  DWORD size = sizeof data - 1, type = 0;
  LSTATUS s = RegQueryValueEx(h, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(h);
  return s == ERROR_SUCCESS ? std::string(data) : "<none>";
}

// Renames the model's first activity through the automation API and saves.
void RenameFirstActivity(const std::string& path, const std::string& name) {
  ComPtr<IULApplication> app = CreateApplication();
  // ASSERT_TRUE leaves this helper only, not the test that called it.
  ASSERT_TRUE(app);
  ComPtr<IULPersistenceUnitCollection> units;
  CheckObject(app->get_PersistenceUnits(units.put()), units);
  ComPtr<IULPersistenceUnit> unit;
  CheckObject(units->Add(Text(path), MissingArgument(), unit.put()), unit);
  ComPtr<IULSessionCollection> sessions;
  CheckObject(app->get_Sessions(sessions.put()), sessions);
  ComPtr<IULSession> session;
  CheckObject(sessions->Add(session.put()), session);
  VARIANT_BOOL ok = VARIANT_FALSE;
  Check(session->Open(unit.get(), Long(0), MissingArgument(), &ok));
  Variant transaction;
  // The property is changed inside a transaction, which is committed before Save so that the file
  // receives the new name.
  Check(session->BeginTransaction(&transaction));
  ComPtr<IULModelObjectCollection> objects;
  CheckObject(session->get_ModelObjects(objects.put()), objects);
  ComPtr<IULModelObject> root;
  CheckObject(objects->get_Root(root.put()), root);
  ComPtr<IULModelObjectCollection> activities;
  // Collects the ZQActivity objects starting from the root's id, so the helper needs no knowledge
  // of the ids in the sample.
  CheckObject(
      objects->Collect(Text(GetText(root.get(), &IULModelObject::get_ObjectId)), Text("ZQActivity"),
                       Long(-1), MissingArgument(), MissingArgument(), activities.put()),
      activities);
  bool done = false;
  ForEach<IULModelObject>(activities.get(), [&](const ComPtr<IULModelObject>& a) {
    // The callback has no way to end the iteration, so the flag turns every visit after the first
    // into a no-op.
    if (done) return;
    done = true;
    ComPtr<IULModelPropertyCollection> props;
    CheckObject(a->get_Properties(props.put()), props);
    ComPtr<IULModelProperty> p;
    CheckObject(props->get_Item(Text("Name"), p.put()), p);
    Check(p->put_Value(MissingArgument(), MissingArgument(), Text(name)));
  });
  Check(session->CommitTransaction(transaction, &ok));
  Check(unit->Save(Text(path), MissingArgument(), &ok));
  // Torn down from the inside out: the session is closed before the collections holding the
  // sessions and units are cleared.
  session->Close(&ok);
  sessions->Clear(&ok);
  units->Clear(&ok);
}

using ExportTest = XmlExchangeTest;

// Expects the server to be registered already when the body starts, as it reads the keys without
// registering anything itself. It then unregisters and checks that the entries are gone.
TEST_F(ExportTest, BothClassesAndTheTypeLibraryAreRegisteredAndUnregistrationKeepsTheClsidKey) {
  struct Class {
    const char* name;
    const char* clsid;
  } classes[] = {{"Exportxmlexchange", "{1D2A9732-0B36-413A-9A93-F7671C69EEA3}"},
                 {"Importxmlexchange", "{CD5D7A2F-4F51-4347-9060-98CFC55B781F}"}};
  // For each class the versioned and the plain ProgID have to lead to the same CLSID, and the
  // CLSID key has to lead back to both. This pins the text that Registration in module.cpp puts
  // together.
  for (const Class& c : classes) {
    const std::string progId = std::string("xmlexchange.") + c.name;
    const std::string description = std::string(c.name) + " Class";
    EXPECT_EQ(KeyText(progId + ".1"), description);
    EXPECT_EQ(KeyText(progId + ".1\\CLSID"), c.clsid);
    EXPECT_EQ(KeyText(progId), description);
    EXPECT_EQ(KeyText(progId + "\\CLSID"), c.clsid);
    const std::string key = std::string("CLSID\\") + c.clsid;
    EXPECT_EQ(KeyText(key), description);
    EXPECT_EQ(KeyText(key + "\\ProgID"), progId + ".1");
    EXPECT_EQ(KeyText(key + "\\VersionIndependentProgID"), progId);
    EXPECT_NE(KeyText(key + "\\InprocServer32").find("xmlexchange"), std::string::npos);
    EXPECT_EQ(KeyText(key + "\\InprocServer32", "ThreadingModel"), "both");
  }
  ComPtr<ITypeLib> library;
  // The version asked for is 1.0, the major and minor set in Build.
  ASSERT_EQ(LoadRegTypeLib(LIBID_xmlexchangeLib, 1, 0, 0, library.put()), S_OK);
  ComPtr<ITypeInfo> info;
  EXPECT_EQ(library->GetTypeInfoOfGuid(IID_IImportxmlexchange, info.put()), S_OK);
  // The checks above need the entries still in place, so unregistration has to come after them.
  ASSERT_EQ(CallEntry("xmlexchange", "DllUnregisterServer"), S_OK);
  EXPECT_EQ(KeyText("xmlexchange.Exportxmlexchange.1"), "<none>");
  EXPECT_EQ(KeyText(std::string("CLSID\\") + classes[0].clsid), "<none>");
  HKEY h = nullptr;
  // The CLSID key is shared by all COM servers, so taking away this server's own entries must
  // leave the parent standing.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &h), ERROR_SUCCESS);
  if (h) RegCloseKey(h);
}

TEST_F(ExportTest, TheSampleIsAWellFormedDocumentOfTheFormatInBothNameForms) {
  const std::string model = Sample("sample.xv1");
  for (LONG prefix : {0, 1}) {
    SCOPED_TRACE(prefix);
    const std::string xml = Temp("out" + std::to_string(prefix) + ".xml");
    ASSERT_EQ(ExportFile(model, xml, prefix), 1) << ::testing::PrintToString(Messages());
    const std::string bytes = pm::test::ReadFile(xml);
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix
    // that does not search the rest of the document.
    EXPECT_EQ(bytes.rfind(prefix ? "<ZQ:Quorba xmlns:ZQ=" : "<Quorba xmlns:ZQ=", 0), 0u)
        << bytes.substr(0, 80);
    EXPECT_EQ(bytes.find("<?xml"), std::string::npos);
    // The format uses plain line feeds; a carriage return kept in a value would show up as this
    // character reference.
    EXPECT_EQ(bytes.find("&#13;"), std::string::npos);
    std::string out;
    EXPECT_EQ(Xmllint("--noout '" + xml + "'", &out), 0) << out;
    EXPECT_EQ(Xmllint("--noout --relaxng '" + Schema() + "' '" + xml + "'", &out), 0) << out;
    // Neither the wildcard step nor local-name depends on the prefix, so the same expressions
    // serve both name forms.
    Xmllint("--xpath 'string(/*/@FileVersion)' '" + xml + "'", &out);
    EXPECT_EQ(out, "4001");
    Xmllint("--xpath 'local-name(/*/*)' '" + xml + "'", &out);
    EXPECT_EQ(out, "ZQModel");
    // Text stands only in property elements (children of a ...Props element).
    Xmllint(
        "--xpath 'count(//text()[not(substring(local-name(../..), "
        "string-length(local-name(../..)) - 4) = \"Props\")])' '" +
            xml + "'",
        &out);
    // The expression takes the last five letters of the grandparent's name: ZQActivityProps has
    // 15, so the substring starts at 11 and gives "Props". Text nodes of white space count too, so
    // indentation between elements would make this fail.
    EXPECT_EQ(out, "0");
    // name() compares the name with its prefix, as written in the document. That spares declaring
    // the namespace to xmllint, but ties the expression to the prefixed form.
    if (prefix) {
      Xmllint(
          "--xpath 'count(//*[name()=\"ZQ:ZQActivity_Groups\"]/*[name()=\"ZQ:ZQActivity\"]/"
          "*[name()=\"ZQ:ZQActivityProps\"])' '" +
              xml + "'",
          &out);
      EXPECT_NE(out, "0");
    }
  }
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(ExportTest, APrefixOnceAskedStaysAndSuppressEmptyDropsOnlyEmptyScalars) {
  const std::string model = Sample("sample.xv1");
  // One server object makes both exports on purpose: its engine lives on between the calls, and
  // that is what carries the prefix into the second document.
  ComPtr<IDispatch> server = Server("xmlexchange.Exportxmlexchange.1");
  ASSERT_TRUE(server);
  const std::string a = Temp("a.xml"), b = Temp("b.xml"), c = Temp("c.xml");
  ASSERT_EQ(Call(server.get(), "ExportProjectFile", {Text(model), Text(a), Long(1), Long(0)}), 1);
  // Asks for no prefix and for empty properties to be suppressed, the reverse of the first call.
  // The expected names below still carry ZQ: because of the first call.
  ASSERT_EQ(Call(server.get(), "ExportProjectFile", {Text(model), Text(b), Long(0), Long(1)}), 1);
  const std::string full = pm::test::ReadFile(a), suppressed = pm::test::ReadFile(b);
  EXPECT_EQ(suppressed.rfind("<ZQ:Quorba ", 0), 0u) << "the prefix stays for the object";
  // The full export has to contain an empty ZQNote; otherwise its absence from the suppressed one
  // would prove nothing.
  EXPECT_NE(full.find("<ZQ:ZQNote></ZQ:ZQNote>"), std::string::npos);
  EXPECT_EQ(suppressed.find("<ZQ:ZQNote></ZQ:ZQNote>"), std::string::npos);
  EXPECT_EQ(suppressed.find("></ZQ:ZQProject>"), std::string::npos);
  // Values of vectors stay, and so does everything that has a text.
  EXPECT_NE(suppressed.find("<ZQ:ZQVertices index=\"0\">"), std::string::npos);
  EXPECT_NE(suppressed.find("<ZQ:ZQAuthor>Process modeller samples</ZQ:ZQAuthor>"),
            std::string::npos);

  // A fresh object without the prefix.
  ASSERT_EQ(ExportFile(model, c, 0), 1);
  EXPECT_EQ(pm::test::ReadFile(c).rfind("<Quorba ", 0), 0u);
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(ExportTest, UserDefinedValuesWriteTheValuePropertyOfTheirDefinitionsType) {
  // Runs through all 256 values of the unsigned char parameter. The conditions apply in order: 3
  // is caught as an integer before the range 1 to 13 is tried, 4 falls through to string, and 0
  // and 14 onwards give an empty name.
  for (int type = 0; type < 256; ++type) {
    const std::string name = UdpValuePropertyName(static_cast<unsigned char>(type));
    const char* expected = (type == 3 || type == 9)    ? "ZQIntUDPValue"
                           : (type == 6 || type == 11) ? "ZQDateUDPValue"
                           : (type == 7 || type == 12) ? "ZQFloatUDPValue"
                           : (type >= 1 && type <= 13) ? "ZQStringUDPValue"
                                                       : "";
    EXPECT_EQ(name, expected) << type;
  }
  // The sample's values: only the typed property of each value is written.
  const std::string xml = Temp("udp.xml");
  ASSERT_EQ(ExportFile(Sample("sample.xv1"), xml), 1);
  const std::string bytes = pm::test::ReadFile(xml);
  std::size_t values = 0;
  // The position is assigned in the condition, and the increment moves one character past the tag
  // just found, so the next search cannot find it again.
  for (std::size_t at = 0; (at = bytes.find("<ZQUDPValueProps>", at)) != std::string::npos; ++at) {
    ++values;
    // Cuts out the text of one Props element, so that the typed properties are counted per value
    // and not over the whole document.
    const std::string props = bytes.substr(at, bytes.find("</ZQUDPValueProps>", at) - at);
    int typed = 0;
    for (const char* p :
         {"<ZQIntUDPValue>", "<ZQDateUDPValue>", "<ZQFloatUDPValue>", "<ZQStringUDPValue>"})
      typed += props.find(p) != std::string::npos;
    // Each name adds at most 1, however often it occurs. A value with no typed property passes;
    // two different types on one value do not.
    EXPECT_LE(typed, 1) << props;
    EXPECT_EQ(props.find("<ZQDefinedByRef>"), std::string::npos) << props;
  }
  // Guards against a sample without user-defined values, for which the loop would check nothing
  // and still pass.
  EXPECT_GT(values, 0u);
}

TEST_F(ExportTest, CharactersXmlCannotHoldAreLeftOutAndNamed) {
  const std::string model = Sample("sample.xv1");
  // The space after \x07 also ends the hex escape; a letter from a to f in its place would be read
  // as part of the number.
  RenameFirstActivity(model, std::string("Bell\x07 and\r\nline"));
  const std::string xml = Temp("ctl.xml");
  // Dropping a character is reported but does not fail the export, so the answer stays 1.
  EXPECT_EQ(ExportFile(model, xml), 1);
  std::string out;
  EXPECT_EQ(Xmllint("--noout '" + xml + "'", &out), 0) << out;
  const std::string bytes = pm::test::ReadFile(xml);
  // From "Bell\x07 and\r\nline" the control character is dropped and CR LF becomes one line feed.
  // The angle brackets make sure that this is the whole value.
  EXPECT_NE(bytes.find(">Bell and\nline<"), std::string::npos) << "CR LF written as a line feed";
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("Characters that XML cannot hold (", 0), 0u)
      << ::testing::PrintToString(Messages()[0]);
  EXPECT_NE(Messages()[0].find("+00000000"), std::string::npos) << "names the objects";
}

TEST_F(ExportTest, ResultsOfTheExportMethods) {
  // No running main program: no active model, 0 and no message.
  ComPtr<IDispatch> server = Server("xmlexchange.Exportxmlexchange.1");
  ASSERT_TRUE(server);
  // The file name is the one argument given; the flags are declared optional in the dispatch
  // table.
  EXPECT_EQ(Call(server.get(), "ExportCurrentProject", {Text(Temp("none.xml"))}), 0);
  EXPECT_TRUE(Messages().empty());
  // ExportCurrentProject returns before ExportToFile when no active model is found, so no file is
  // started.
  EXPECT_FALSE(std::filesystem::exists(Temp("none.xml")));

  // A path that cannot be written: 0 after the message, the old file untouched.
  const std::string model = Sample("sample.xv1");
  // The message names the file and the reason.
  EXPECT_EQ(ExportFile(model, Temp("no/such/folder/x.xml")), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + Temp("no/such/folder/x.xml") +
                                                 " cannot be written: No such file or directory."});
  // A folder that is a file, and a folder without the right to write (checked
  // as a plain user: the superuser writes anywhere).
  {
    const std::string notAFolder = pm::test::WriteTempFile("plain_file", "x").string();
    // Messages pile up within a test, and the comparison below is with the whole list, so the
    // earlier one has to go first.
    CurrentScript().messages.clear();
    EXPECT_EQ(ExportFile(model, notAFolder + "/x.xml"), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + notAFolder +
                                                   "/x.xml cannot be written: Not a directory."});
  }
  {
    const std::filesystem::path locked = Temp("locked");
    std::filesystem::create_directory(locked);
    using std::filesystem::perms;
    // Everyone may read and enter the folder but nobody may write, so creating x.xml in it is what
    // fails.
    std::filesystem::permissions(locked, perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read |
                                             perms::others_exec);
    pm::test::LetOthersReach(locked);
    // The model and the settings (the registry) are that user's own.
    pm::test::GiveToPlainUser(model);
    pm::test::GiveToPlainUser(pm::test::TempDir() / "config");
    pm::test::AsPlainUser([&] {
      CurrentScript().messages.clear();
      const std::string inLocked = (locked / "x.xml").string();
      EXPECT_EQ(ExportFile(model, inLocked), 0);
      EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + inLocked +
                                                     " cannot be written: Permission denied."});
      EXPECT_TRUE(std::filesystem::is_empty(locked)) << "no half-written file";
    });
    // Looked at once more outside the plain user's block.
    EXPECT_TRUE(std::filesystem::is_empty(locked)) << "no half-written file";
    std::filesystem::permissions(locked, perms::owner_all);
  }
  CurrentScript().messages.clear();
  // An existing file is replaced whole.
  const std::string there = pm::test::WriteTempFile("there.xml", "old").string();
  EXPECT_EQ(ExportFile(model, there), 1);
  // The old content was "old", so a document that starts with the root element shows that nothing
  // of it was left in front.
  EXPECT_EQ(pm::test::ReadFile(there).rfind("<Quorba ", 0), 0u);
  // A model file that cannot be opened: 0.
  EXPECT_EQ(ExportFile(Temp("missing.xv1"), Temp("m.xml")), 0);
  // ExportProjectFile gives up when the project does not open, before the output path is used.
  EXPECT_FALSE(std::filesystem::exists(Temp("m.xml")));
}

}  // namespace
}  // namespace xmlexchange::test
