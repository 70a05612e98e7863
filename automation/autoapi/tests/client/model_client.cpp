// A scripting client that drives a model end to end, run by its tests in a
// fresh process. It knows the server only by program id and reaches every
// object late-bound by name, as a script does:
//   model_client edit <model file>  renames an activity to "Renamed by
//       script", adds an activity named "Added by script", commits, saves
//       and removes the unit;
//   model_client create <locator>   creates a model from a bag ("Name"
//       "New", "ModelType" "DFD") and saves it by locator;
//   model_client second <model file>  gives the first activity with a UDP
//       instance a second instance of the same definition with the value
//       "Second value", commits and saves; exit 0 when the definition was
//       refused with an error (printed), 90 when it was taken;
//   model_client resave <model file> <target>  opens the model, commits a
//       transaction that changes nothing and saves it as target;
//   model_client remove <model file> <name> [class]  removes the object of
//       that name and class (by default ZQActivity), commits and saves;
//   model_client guarded <model file>  tries what the server must refuse:
//       removing the context diagram, committing a junction without its
//       kind (then rolls back), pointing a box at an id that names nothing;
//       each must fail with an error. Then commits and saves.
// The exit status names the first step that failed (0: all passed).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/enumvariant.h"
#include "platform/com/errorinfo.h"

namespace {

using pm::com::Variant;

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// A failed step: its number and the error the server left.
struct Failed {
  int step;
};

Variant Call(int step, IDispatch* o, const char* name, std::vector<Variant> args = {}) {
  Variant out;
  // Without exception information the server's error stays for GetErrorInfo.
  HRESULT hr = pm::com::InvokeByName(o, name, kGet, std::move(args), &out, nullptr);
  if (FAILED(hr)) {
    IErrorInfo* error = nullptr;
    if (GetErrorInfo(0, &error) == S_OK && error) {
      BSTR text = nullptr;
      error->GetDescription(&text);
      std::fprintf(stderr, "step %d (%s): %s\n", step, name, pm::com::BstrToText(text).c_str());
      SysFreeString(text);
      error->Release();
    }
    throw Failed{step};
  }
  return out;
}

void PutValue(int step, IDispatch* property, const Variant& value) {
  Variant name(std::string_view("Value"));
  pm::com::Bstr wide(std::string_view("Value"));
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(property->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) throw Failed{step};
  VARIANT arg = value;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&arg, &named, 1, 1};
  if (property->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr) !=
      S_OK)
    throw Failed{step};
}

IDispatch* Object(int step, const Variant& v) {
  if (v.vt != VT_DISPATCH || !v.pdispVal) throw Failed{step};
  return v.pdispVal;
}

Variant Text(const std::string& s) { return Variant(std::string_view(s)); }

// The session open on unit, with a transaction begun.
Variant OpenSession(IDispatch* app, const Variant& unit, Variant& transaction) {
  Variant sessions = Call(20, app, "Sessions");
  Variant session = Call(21, Object(21, sessions), "Add");
  Variant opened = Call(22, Object(22, session), "Open", {unit});
  if (opened.vt != VT_BOOL || opened.boolVal != VARIANT_TRUE) throw Failed{22};
  transaction = Call(23, session.pdispVal, "BeginTransaction");
  return session;
}

void Edit(IDispatch* app, const std::string& path) {
  Variant units = Call(10, app, "PersistenceUnits");
  Variant unit = Call(11, Object(10, units), "Add", {Text("tevro://" + path)});
  Variant transaction;
  Variant session = OpenSession(app, unit, transaction);
  Variant objects = Call(30, session.pdispVal, "ModelObjects");
  Variant root = Call(31, Object(30, objects), "Root");
  Variant activities = Call(32, objects.pdispVal, "Collect", {root, Text("ZQActivity")});
  // An error reaches the client through GetErrorInfo.
  {
    Variant ignored;
    HRESULT hr = pm::com::InvokeByName(objects.pdispVal, "Collect", kGet,
                                       {root, Variant(), Variant(LONG{0})}, &ignored, nullptr);
    IErrorInfo* error = nullptr;
    if (SUCCEEDED(hr) || GetErrorInfo(0, &error) != S_OK || !error) throw Failed{33};
    BSTR text = nullptr;
    error->GetDescription(&text);
    const bool right =
        pm::com::BstrToText(text) == "Model Objects Component ! Depth argument is out of range.";
    SysFreeString(text);
    error->Release();
    if (!right) throw Failed{33};
  }
  // For Each activity: the first is renamed.
  Variant walk = Call(34, Object(32, activities), "_NewEnum");
  IEnumVARIANT* each = nullptr;
  if (walk.vt != VT_UNKNOWN ||
      FAILED(walk.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&each))))
    throw Failed{34};
  Variant first;
  ULONG fetched = 0;
  int count = 0;
  for (Variant a; each->Next(1, &a, &fetched) == S_OK; a = Variant()) {
    if (count++ == 0) first = a;
  }
  each->Release();
  if (count == 0) throw Failed{35};
  Variant properties = Call(36, Object(36, first), "Properties");
  Variant name = Call(37, Object(37, properties), "Item", {Text("Name")});
  PutValue(38, Object(38, name), Text("Renamed by script"));

  Variant added = Call(40, objects.pdispVal, "Add", {Text("ZQActivity")});
  Variant addedProperties = Call(41, Object(41, added), "Properties");
  Variant addedName = Call(42, Object(42, addedProperties), "Item", {Text("Name")});
  PutValue(43, Object(43, addedName), Text("Added by script"));

  Variant committed = Call(50, session.pdispVal, "CommitTransaction", {transaction});
  if (committed.boolVal != VARIANT_TRUE) throw Failed{50};
  Call(51, session.pdispVal, "Close");
  Variant saved = Call(52, unit.pdispVal, "Save");
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{52};
  Variant removed = Call(53, units.pdispVal, "Remove", {unit, Variant(false)});
  if (removed.boolVal != VARIANT_TRUE) throw Failed{53};
}

// A property put as a script makes it; the code the server answered.
HRESULT TryPutValue(IDispatch* property, const Variant& value) {
  pm::com::Bstr wide(std::string_view("Value"));
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(property->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return DISP_E_UNKNOWNNAME;
  VARIANT arg = value;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&arg, &named, 1, 1};
  return property->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                          nullptr);
}

// The first element of a collection, empty when it has none.
Variant First(int step, const Variant& collection) {
  Variant walk = Call(step, Object(step, collection), "_NewEnum");
  IEnumVARIANT* each = nullptr;
  if (walk.vt != VT_UNKNOWN ||
      FAILED(walk.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&each))))
    throw Failed{step};
  Variant first;
  ULONG fetched = 0;
  each->Next(1, &first, &fetched);
  each->Release();
  return first;
}

int Second(IDispatch* app, const std::string& path) {
  Variant units = Call(70, app, "PersistenceUnits");
  Variant unit = Call(71, Object(70, units), "Add", {Text(path)});
  Variant transaction;
  Variant session = OpenSession(app, unit, transaction);
  Variant objects = Call(72, session.pdispVal, "ModelObjects");
  Variant root = Call(73, Object(72, objects), "Root");
  Variant activities = Call(74, objects.pdispVal, "Collect", {root, Text("ZQActivity")});
  Variant walk = Call(75, Object(74, activities), "_NewEnum");
  IEnumVARIANT* each = nullptr;
  if (walk.vt != VT_UNKNOWN ||
      FAILED(walk.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&each))))
    throw Failed{75};
  Variant owner, instance;
  ULONG fetched = 0;
  for (Variant a; instance.vt != VT_DISPATCH && each->Next(1, &a, &fetched) == S_OK;
       a = Variant()) {
    Variant instances =
        Call(76, objects.pdispVal, "Collect", {a, Text("ZQUDPInstance"), Variant(LONG{1})});
    instance = First(76, instances);
    if (instance.vt == VT_DISPATCH) owner = a;
  }
  each->Release();
  if (instance.vt != VT_DISPATCH) throw Failed{77};
  Variant props = Call(78, instance.pdispVal, "Properties");
  Variant definedBy = Call(79, Object(79, props), "Item", {Text("ZQDefinedByRef")});
  Variant definition = Call(80, Object(80, definedBy), "Value");
  Variant children = Call(81, objects.pdispVal, "Collect", {owner, Variant(), Variant(LONG{1})});
  Variant added = Call(82, Object(81, children), "Add", {Text("ZQUDPInstance")});
  Variant addedProps = Call(83, Object(83, added), "Properties");
  Variant addedDefinedBy = Call(84, Object(84, addedProps), "Item", {Text("ZQDefinedByRef")});
  const HRESULT hr = TryPutValue(Object(84, addedDefinedBy), definition);
  int status = 90;
  if (FAILED(hr)) {
    IErrorInfo* error = nullptr;
    if (GetErrorInfo(0, &error) == S_OK && error) {
      BSTR text = nullptr;
      error->GetDescription(&text);
      std::printf("refused: %s\n", pm::com::BstrToText(text).c_str());
      SysFreeString(text);
      error->Release();
    }
    // The script takes its refused object back.
    Call(85, children.pdispVal, "Remove", {added});
    status = 0;
  } else {
    Variant values = Call(86, objects.pdispVal, "Collect", {added, Variant(), Variant(LONG{1})});
    Variant value = Call(87, Object(86, values), "Add", {Text("ZQUDPValue")});
    Variant valueProps = Call(88, Object(88, value), "Properties");
    Variant text = Call(89, Object(89, valueProps), "Item", {Text("ZQStringUDPValue")});
    PutValue(89, Object(89, text), Text("Second value"));
  }
  Variant committed = Call(91, session.pdispVal, "CommitTransaction", {transaction});
  if (committed.boolVal != VARIANT_TRUE) throw Failed{91};
  Call(92, session.pdispVal, "Close");
  Variant saved = Call(93, unit.pdispVal, "Save");
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{93};
  Call(94, units.pdispVal, "Remove", {unit, Variant(false)});
  return status;
}

void Resave(IDispatch* app, const std::string& path, const std::string& target) {
  Variant units = Call(100, app, "PersistenceUnits");
  Variant unit = Call(101, Object(100, units), "Add", {Text(path)});
  Variant transaction;
  Variant session = OpenSession(app, unit, transaction);
  Variant committed = Call(102, session.pdispVal, "CommitTransaction", {transaction});
  if (committed.boolVal != VARIANT_TRUE) throw Failed{102};
  Call(103, session.pdispVal, "Close");
  Variant saved = Call(104, unit.pdispVal, "Save", {Text(target)});
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{104};
  Call(105, units.pdispVal, "Remove", {unit, Variant(false)});
}

void RemoveActivity(IDispatch* app, const std::string& path, const std::string& name,
                    const std::string& className) {
  Variant units = Call(110, app, "PersistenceUnits");
  Variant unit = Call(111, Object(110, units), "Add", {Text(path)});
  Variant transaction;
  Variant session = OpenSession(app, unit, transaction);
  Variant objects = Call(112, session.pdispVal, "ModelObjects");
  Variant activity = Call(113, Object(112, objects), "Item", {Text(name), Text(className)});
  // A page goes only when asked for by name: the activity's decomposition
  // (the page of its name) is removed first.
  Variant page;
  if (SUCCEEDED(pm::com::InvokeByName(objects.pdispVal, "Item", kGet,
                                      {Text(name), Text("ZQDiagram")}, &page, nullptr)) &&
      page.vt == VT_DISPATCH) {
    Variant pageGone = Call(120, objects.pdispVal, "Remove", {page});
    if (pageGone.vt != VT_BOOL || pageGone.boolVal != VARIANT_TRUE) throw Failed{120};
  }
  SetErrorInfo(0, nullptr);
  Variant removed = Call(114, objects.pdispVal, "Remove", {activity});
  if (removed.vt != VT_BOOL || removed.boolVal != VARIANT_TRUE) throw Failed{114};
  Variant valid = Call(115, Object(113, activity), "IsValid");
  if (valid.vt != VT_BOOL || valid.boolVal != VARIANT_FALSE) throw Failed{115};
  Variant committed = Call(116, session.pdispVal, "CommitTransaction", {transaction});
  if (committed.boolVal != VARIANT_TRUE) throw Failed{116};
  Call(117, session.pdispVal, "Close");
  Variant saved = Call(118, unit.pdispVal, "Save");
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{118};
  Call(119, units.pdispVal, "Remove", {unit, Variant(false)});
}

// A call that must be refused with an error; the step fails when it is not.
void Refused(int step, IDispatch* o, const char* name, std::vector<Variant> args) {
  Variant out;
  const HRESULT hr = pm::com::InvokeByName(o, name, kGet, std::move(args), &out, nullptr);
  IErrorInfo* error = nullptr;
  const bool told = GetErrorInfo(0, &error) == S_OK && error;
  if (error) error->Release();
  if (SUCCEEDED(hr) || !told) throw Failed{step};
}

void Guarded(IDispatch* app, const std::string& path) {
  Variant units = Call(130, app, "PersistenceUnits");
  Variant unit = Call(131, Object(130, units), "Add", {Text(path)});
  Variant transaction;
  Variant session = OpenSession(app, unit, transaction);
  Variant objects = Call(132, session.pdispVal, "ModelObjects");
  Variant root = Call(133, Object(132, objects), "Root");
  Variant diagrams = Call(134, objects.pdispVal, "Collect", {root, Text("ZQDiagram")});
  Variant walk = Call(135, Object(134, diagrams), "_NewEnum");
  IEnumVARIANT* each = nullptr;
  if (walk.vt != VT_UNKNOWN ||
      FAILED(walk.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&each))))
    throw Failed{135};
  Variant context;
  ULONG fetched = 0;
  for (Variant d; context.vt != VT_DISPATCH && each->Next(1, &d, &fetched) == S_OK; d = Variant()) {
    Variant props = Call(136, d.pdispVal, "Properties");
    Variant parent = Call(136, Object(136, props), "Item", {Text("ZQParentDiagramRef")});
    Variant value = Call(136, Object(136, parent), "Value");
    Variant id = Call(136, d.pdispVal, "ObjectId");
    if (value.vt == VT_BSTR && id.vt == VT_BSTR &&
        pm::com::BstrToText(value.bstrVal) == pm::com::BstrToText(id.bstrVal))
      context = d;
  }
  each->Release();
  if (context.vt != VT_DISPATCH) throw Failed{137};
  Refused(138, objects.pdispVal, "Remove", {context});
  Call(139, objects.pdispVal, "Add", {Text("ZQJunction")});
  Refused(140, session.pdispVal, "CommitTransaction", {transaction});
  Variant back = Call(141, session.pdispVal, "RollbackTransaction", {transaction});
  if (back.vt != VT_BOOL || back.boolVal != VARIANT_TRUE) throw Failed{141};
  transaction = Call(142, session.pdispVal, "BeginTransaction");
  Variant boxes = Call(143, objects.pdispVal, "Collect", {root, Text("ZQBox")});
  Variant box = First(143, boxes);
  Variant boxProps = Call(144, Object(144, box), "Properties");
  Variant ref = Call(144, Object(144, boxProps), "Item", {Text("ZQActivityRef")});
  if (SUCCEEDED(
          TryPutValue(Object(144, ref), Text("{0BADF00D-0000-4000-8000-000000000001}+00000000"))))
    throw Failed{145};
  Variant committed = Call(146, session.pdispVal, "CommitTransaction", {transaction});
  if (committed.boolVal != VARIANT_TRUE) throw Failed{146};
  Call(147, session.pdispVal, "Close");
  Variant saved = Call(148, unit.pdispVal, "Save");
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{148};
  Call(149, units.pdispVal, "Remove", {unit, Variant(false)});
}

void Create(IDispatch* app, const std::string& locator) {
  pm::com::ComPtr<IDispatch> bag;
  if (FAILED(pm::com::CreateInstanceByProgId("Quorba.Ulmec.PropertyBag", CLSCTX_INPROC_SERVER,
                                             IID_IDispatch, bag.put_void())))
    throw Failed{60};
  Call(61, bag.get(), "Add", {Text("Name"), Text("New")});
  Call(62, bag.get(), "Add", {Text("ModelType"), Text("DFD")});
  Variant units = Call(63, app, "PersistenceUnits");
  Variant bagArg(static_cast<IUnknown*>(bag.get()));
  bagArg.ChangeType(VT_DISPATCH);
  Variant unit = Call(64, Object(63, units), "Create", {bagArg});
  Variant saved = Call(65, Object(64, unit), "Save", {Text(locator)});
  if (saved.vt != VT_BOOL || saved.boolVal != VARIANT_TRUE) throw Failed{65};
  Call(66, units.pdispVal, "Remove", {unit, Variant(false)});
}

}  // namespace

// The client's run; a script host of another kind (one with windows) runs
// it as its own and defines PM_MODEL_CLIENT_NO_MAIN.
int RunModelClient(int argc, char** argv) {
  if (argc < 3 || argc > 5) return 1;
  if (FAILED(CoInitialize(nullptr))) return 2;
  int status = 0;
  try {
    pm::com::ComPtr<IDispatch> app;
    if (FAILED(pm::com::CreateInstanceByProgId("Quorba.Ulmec", CLSCTX_INPROC_SERVER, IID_IDispatch,
                                               app.put_void())) ||
        !app)
      return 3;
    Variant name = Call(4, app.get(), "Name");
    if (name.vt != VT_BSTR || pm::com::BstrToText(name.bstrVal) != "Quorba") return 4;
    const std::string mode = argv[1];
    if (mode == "edit")
      Edit(app.get(), argv[2]);
    else if (mode == "create")
      Create(app.get(), argv[2]);
    else if (mode == "second")
      status = Second(app.get(), argv[2]);
    else if (mode == "resave" && argc == 4)
      Resave(app.get(), argv[2], argv[3]);
    else if (mode == "guarded")
      Guarded(app.get(), argv[2]);
    else if (mode == "remove" && argc >= 4)
      RemoveActivity(app.get(), argv[2], argv[3], argc == 5 ? argv[4] : "ZQActivity");
    else
      status = 5;
  } catch (const Failed& f) {
    status = f.step;
  }
  CoUninitialize();
  return status;
}

#ifndef PM_MODEL_CLIENT_NO_MAIN
int main(int argc, char** argv) { return RunModelClient(argc, argv); }
#endif
