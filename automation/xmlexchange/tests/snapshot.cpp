/*
 * Turns model files into comparable text, and re-saves them, through the automation API. Both
 * methods start an application object, add the file to its persistence units and turn a ComError
 * from a failed call into a recorded test failure instead of letting it escape. Snapshot then
 * opens a session on the unit, describes the root and the objects collected from it, and closes
 * from the inside out: session, session list, units.
 */
#include "automation/xmlexchange/tests/xmlexchange_fixture.h"

namespace xmlexchange::test {

using namespace Ulmec;
using pm::com::MissingArgument;

std::map<std::string, std::string> XmlExchangeTest::Snapshot(const std::string& path,
                                                             std::vector<std::string>* skipped) {
  // Declared outside the try, so a failure part way still returns the objects described up to
  // then.
  std::map<std::string, std::string> out;
  ComPtr<IULApplication> app = CreateApplication();
  EXPECT_TRUE(app);
  if (!app) return out;
  try {
    ComPtr<IULPersistenceUnitCollection> units;
    CheckObject(app->get_PersistenceUnits(units.put()), units);
    ComPtr<IULPersistenceUnit> unit;
    if (path.empty()) {
      // The running main program's newest model.
      LONG n = 0;
      Check(units->get_Count(&n));
      if (n == 0) throw ComError{E_FAIL};
      // Items count from zero: with three units open this asks for item 2. With none open, the
      // throw above ends in the same catch as a failed call.
      CheckObject(units->get_Item(Long(n - 1), unit.put()), unit);
    } else {
      CheckObject(units->Add(Text(path), MissingArgument(), unit.put()), unit);
    }
    ComPtr<IULSessionCollection> sessions;
    CheckObject(app->get_Sessions(sessions.put()), sessions);
    ComPtr<IULSession> session;
    CheckObject(sessions->Add(session.put()), session);
    VARIANT_BOOL opened = VARIANT_FALSE;
    Check(session->Open(unit.get(), Long(0), MissingArgument(), &opened));
    ComPtr<IULModelObjectCollection> objects;
    CheckObject(session->get_ModelObjects(objects.put()), objects);
    ComPtr<IULModelObject> root;
    CheckObject(objects->get_Root(root.put()), root);
    auto describe = [&](IULModelObject* o) {
      // Builds Class "Name"|Property=Text|... in the collection's order, so two texts match only
      // if that order does. The class and a space must stay in front: the round trip test
      // recognises referenced data models by that prefix.
      std::string text = GetText(o, &IULModelObject::get_ClassName) + " \"" +
                         GetText(o, &IULModelObject::get_Name) + "\"";
      ComPtr<IULModelPropertyCollection> props;
      CheckObject(o->get_Properties(props.put()), props);
      ForEach<IULModelProperty>(props.get(), [&](const ComPtr<IULModelProperty>& p) {
        const std::string name = GetText(p.get(), &IULModelProperty::get_ClassName);
        if (name.find("RevisionDate") != std::string::npos || name == "ZQFilename") {
          // One entry for each property left out, so names repeat across objects; the return ends
          // only this property's turn.
          if (skipped) skipped->push_back(name);
          return;
        }
        text += "|" + name + "=" + GetText(p.get(), &IULModelProperty::FormatAsString);
      });
      // Keyed by id, so an object described twice, as when the collection also holds the root,
      // keeps one entry.
      out[GetText(o, &IULModelObject::get_ObjectId)] = text;
    };
    describe(root.get());
    ComPtr<IULModelObjectCollection> all;
    CheckObject(objects->Collect(Text(GetText(root.get(), &IULModelObject::get_ObjectId)),
                                 MissingArgument(), Long(-1), MissingArgument(), MissingArgument(),
                                 all.put()),
                all);
    ForEach<IULModelObject>(all.get(), [&](const ComPtr<IULModelObject>& o) { describe(o.get()); });
    session->Close(&opened);
    sessions->Clear(&opened);
    units->Clear(&opened);
  } catch (const ComError& e) {
    ADD_FAILURE() << "automation API error 0x" << std::hex << e.hr;
  }
  return out;
}

bool XmlExchangeTest::SaveCopy(const std::string& path, const std::string& target) {
  ComPtr<IULApplication> app = CreateApplication();
  // A bare false, with no failure recorded here, so the caller has to check the result.
  if (!app) return false;
  try {
    ComPtr<IULPersistenceUnitCollection> units;
    CheckObject(app->get_PersistenceUnits(units.put()), units);
    ComPtr<IULPersistenceUnit> unit;
    CheckObject(units->Add(Text(path), MissingArgument(), unit.put()), unit);
    VARIANT_BOOL saved = VARIANT_FALSE;
    Check(unit->Save(Text(target), MissingArgument(), &saved));
    // A flag of its own keeps Clear from overwriting Save's answer, which is what gets returned.
    VARIANT_BOOL cleared = VARIANT_FALSE;
    units->Clear(&cleared);
    return saved != VARIANT_FALSE;
  } catch (const ComError& e) {
    ADD_FAILURE() << "automation API error 0x" << std::hex << e.hr;
  }
  return false;
}

}  // namespace xmlexchange::test
