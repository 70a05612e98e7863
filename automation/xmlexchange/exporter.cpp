/*
 * Writes a model, reached through the automation API, as an XML document. ExportToFile resets the
 * per-export state, opens a session on m_unit and hands the root object to ExportObject, which
 * recurses through the children, making an element for each and filling it through
 * WriteProperties. The unit comes from UseUnit, OpenProjectFile or, when none is set,
 * FindActiveModel. Errors inside the walk are shown and counted where they are caught, so the rest
 * of the model is still written, but the export then returns false.
 */
#include "automation/xmlexchange/exporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/core/codepage.h"
#include "platform/core/trim.h"

namespace xmlexchange {
namespace {

using namespace Ulmec;

constexpr LONG kScalarFlag = 4;        // ULD_MPF_SCALAR
constexpr LONG kValueTypeText = 11;    // ULVT_BSTR
constexpr LONG kValueIdTypeIndex = 2;  // ULVT_I4

}  // namespace

// Types 3 and 9, for example, share the integer name. A type outside 1 to 13 gives an empty
// string, which WriteProperties takes to mean that none of the value's properties can be chosen.
std::string UdpValuePropertyName(unsigned char type) {
  switch (type) {
    case 3:
    case 9:
      return ModuleString(IDS_INT_UDP_VALUE);
    case 6:
    case 11:
      return ModuleString(IDS_DATE_UDP_VALUE);
    case 7:
    case 12:
      return ModuleString(IDS_FLOAT_UDP_VALUE);
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
    case 10:
    case 13:
      return ModuleString(IDS_STRING_UDP_VALUE);
    default:
      return {};
  }
}

// A null m_application marks the exporter as unusable. It is also cleared when the units can't be
// fetched, so the methods that test it may use m_units without a check of their own.
CXmlExporter::CXmlExporter() {
  m_application = CreateApplication();
  if (!m_application) return;
  if (FAILED(m_application->get_PersistenceUnits(m_units.put())) || !m_units)
    m_application = nullptr;
}

// The session closes before the collections are cleared. Clearing m_units affects the whole
// application and not just the exported unit, so other code must not count on its units staying
// open after an exporter is gone.
CXmlExporter::~CXmlExporter() {
  VARIANT_BOOL done = VARIANT_FALSE;
  if (m_session) m_session->Close(&done);
  if (m_sessions) m_sessions->Clear(&done);
  if (m_units) m_units->Clear(&done);
}

// The count is what makes ExportToFile return false after an error that the walk itself survived.
void CXmlExporter::Shown(const ComError& e) {
  ShowComError(e);
  ++m_errorsShown;
}

// Takes the first unit whose "Active Model" value converts to a non-zero number. Finding none
// returns false without a message; only a failing call shows one.
bool CXmlExporter::FindActiveModel() {
  if (!m_application) return false;
  try {
    LONG n = 0;
    Check(m_units->get_Count(&n));
    for (LONG i = 0; i < n; ++i) {
      ComPtr<IULPersistenceUnit> unit;
      CheckObject(m_units->get_Item(Long(i), unit.put()), unit);
      ComPtr<IULPropertyBag> bag;
      CheckObject(
          unit->get_PropertyBag(Text("Active Model"), pm::com::MissingArgument(), bag.put()), bag);
      Variant value;
      Check(bag->get_Value(Long(0), &value));
      Variant asLong;
      // A true VARIANT_BOOL converts to -1, so the test is for non-zero and not for 1. A value
      // that doesn't convert counts as inactive.
      if (SUCCEEDED(VariantChangeType(&asLong, &value, 0, VT_I4)) && asLong.lVal != 0) {
        m_unit = unit;
        return true;
      }
    }
  } catch (const ComError& e) {
    Shown(e);
  }
  return false;
}

bool CXmlExporter::OpenProjectFile(const std::string& path) {
  if (!m_application) return false;
  try {
    ComPtr<IULPersistenceUnit> unit;
    CheckObject(m_units->Add(Text(path), pm::com::MissingArgument(), unit.put()), unit);
    // Assigned only after Add has succeeded, so a failed open keeps the unit chosen before.
    m_unit = unit;
    return true;
  } catch (const ComError& e) {
    Shown(e);
    return false;
  }
}

// The root is parsed from text because its attributes come as one ready-made string. With m_prefix
// "p:" and a root name R the text is "<p:R ...></p:R>". Module strings are 1252 text, hence the
// conversion to UTF-8 before parsing. A parse failure is thrown and ends the export in
// ExportToFile's catch.
void CXmlExporter::InitDocument() {
  const std::string root = ModuleString(IDS_ROOT_NAME);
  const std::string attributes = ModuleString(IDS_ROOT_ATTRIBUTES);
  const std::string name = (m_prefixInUse ? m_prefix : std::string()) + root;
  const std::string text = "<" + name + " " + attributes + "></" + name + ">";
  if (!m_document.LoadBytes(pm::cp1252::ToUtf8(text))) throw ComError{E_FAIL};
}

// Returns true only when no error was shown and the file was saved. It returns false without a
// message of its own when the session reports that it did not open.
bool CXmlExporter::ExportToFile(const std::string& xmlFileName, LONG usePrefix,
                                LONG suppressEmpty) {
  if (!m_application) return false;
  m_fileName = xmlFileName;
  if (m_prefix.empty() && usePrefix != 0) {
    std::string p = pm::platform::Trim(ModuleString(IDS_PREFIX), pm::platform::kBlanksAndTabs);
    if (!p.empty()) {
      // The colon is stored with the prefix, so element names are built as m_prefix + name and
      // need no separate case for an empty prefix.
      m_prefix = p + ":";
      m_prefixInUse = true;
    }
  }
  m_suppressEmpty = suppressEmpty != 0;
  // One exporter may export repeatedly; without these resets an error or a dropped character from
  // an earlier run would count against this one.
  m_errorsShown = 0;
  m_leftOut = 0;
  m_leftOutIn.clear();
  m_topElement = {};
  try {
    m_document = pm::xml::Document();
    InitDocument();
    m_session = nullptr;
    m_objects = nullptr;
    m_sessions = nullptr;
    CheckObject(m_application->get_Sessions(m_sessions.put()), m_sessions);
    CheckObject(m_sessions->Add(m_session.put()), m_session);
    if (!m_unit && !FindActiveModel()) return false;
    VARIANT_BOOL opened = VARIANT_FALSE;
    Check(m_session->Open(m_unit.get(), Long(0), pm::com::MissingArgument(), &opened));
    if (opened == VARIANT_FALSE) return false;
    CheckObject(m_session->get_ModelObjects(m_objects.put()), m_objects);
    ComPtr<IULModelObject> root;
    CheckObject(m_objects->get_Root(root.put()), root);
    ExportObject(root.get(), {}, true);
    // Left-out characters are only a notice: m_errorsShown isn't raised, so the export can still
    // return true.
    if (m_leftOut > 0) {
      std::string ids;
      for (const std::string& id : m_leftOutIn) ids += (ids.empty() ? "" : ", ") + id;
      std::string format = ModuleString(IDS_CHARACTERS_LEFT_OUT);
      char count[16];
      std::snprintf(count, sizeof count, "%ld", m_leftOut);
      std::string text = format;
      // Placeholders are replaced by search and not by printf, so a module string that lacks one
      // is still shown. The count goes in first and holds no percent sign, so it can't disturb the
      // search for %s.
      if (std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, count);
      if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, ids);
      ShowMessage(text);
    }
    std::string error;
    // Cleared so that a code left by an earlier call isn't reported as the reason for a failed
    // save. When errno is still zero afterwards, the wrapper's own error text is used.
    errno = 0;
    if (!m_document.SaveFile(m_fileName, &error)) {
      // The user's file and why it could not be written (a folder without
      // the right to write, a full disk), not the bare code of the failure.
      const int reason = errno;
      std::string text = ModuleString(IDS_CANNOT_WRITE);
      if (std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, m_fileName);
      // The first %s has already become the file name, so this search from the start finds the
      // second one, meant for the reason.
      if (std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, reason ? std::strerror(reason) : error);
      ShowMessage(text);
      ++m_errorsShown;
      return false;
    }
  } catch (const ComError& e) {
    Shown(e);
    return false;
  }
  return m_errorsShown == 0;
}

// Children are grouped by class: children of classes A, B, A give an A group with two elements and
// a B group with one. The try block sits in each level of the recursion, so a failure below a
// child ends only that child's branch. A failure while creating a child's element is caught one
// level up and skips the remaining children of this object.
void CXmlExporter::ExportObject(IULModelObject* object, pm::xml::Node parent, bool top) {
  try {
    if (top) {
      pm::xml::Node element = CreateObjectElement(object, {}, true);
      WriteProperties(object, element);
      top = false;
      // The top object's children go inside the element just made for it, which
      // CreateObjectElement has left in m_topElement.
      parent = m_topElement;
    }
    ComPtr<IULModelObjectCollection> children;
    CheckObject(m_objects->Collect(Text(GetText(object, &IULModelObject::get_ObjectId)),
                                   pm::com::MissingArgument(), Long(1), pm::com::MissingArgument(),
                                   pm::com::MissingArgument(), children.put()),
                children);
    LONG count = 0;
    Check(children->get_Count(&count));
    // Returning here keeps childless objects free of empty group elements.
    if (count <= 0) return;
    const std::string groups = ModuleString(IDS_GROUPS);
    ForEach<IULModelObject>(children.get(), [&](const ComPtr<IULModelObject>& child) {
      pm::xml::Node group =
          FindOrCreateChild(parent, GetText(child.get(), &IULModelObject::get_ClassName) + groups);
      pm::xml::Node element = CreateObjectElement(child.get(), group, false);
      WriteProperties(child.get(), element);
      ExportObject(child.get(), element, false);
    });
  } catch (const ComError& e) {
    Shown(e);
  }
}

pm::xml::Node CXmlExporter::CreateObjectElement(IULModelObject* object, pm::xml::Node parent,
                                                bool top) {
  const std::string name = m_prefix + GetText(object, &IULModelObject::get_ClassName);
  const std::string id = GetText(object, &IULModelObject::get_ObjectId);
  // Set before the first Clean call, because Clean charges dropped characters to m_currentId.
  m_currentId = id;
  const std::string objectName = Clean(GetText(object, &IULModelObject::get_Name));
  // Without a parent the element goes under the document's root and, further down, becomes
  // m_topElement.
  pm::xml::Node into = (!top && parent) ? parent : m_document.Root();
  pm::xml::Node element = into.AppendElement(Clean(name));
  if (!element) throw ComError{E_OUTOFMEMORY};
  element.SetAttribute(ModuleString(IDS_ID), Clean(id));
  element.SetAttribute(ModuleString(IDS_NAME), objectName);
  if (top || !parent) m_topElement = element;
  return element;
}

// Compares the full prefixed name, case-sensitively, among direct children only. Reusing a match
// is what gathers objects of one class in a single group, and groups stand in the order in which
// their classes first appear.
pm::xml::Node CXmlExporter::FindOrCreateChild(pm::xml::Node element, const std::string& name) {
  const std::string full = m_prefix + name;
  for (pm::xml::Node n = element.FirstChild(); n; n = n.Next())
    if (n.Name() == full) return n;
  pm::xml::Node made = element.AppendElement(full);
  if (!made) throw ComError{E_OUTOFMEMORY};
  return made;
}

// Finds the definition that governs a value: the owner itself when it is a definition, or the
// object that an owning instance refers to. The definition's value type then picks the property
// name. Errors are swallowed and give an empty name like any other dead end, so they neither show
// a message nor fail the export.
std::string CXmlExporter::UdpValueProperty(IULModelObject* object) {
  try {
    ComPtr<IULModelObject> owner;
    Check(object->get_Context(owner.put()));
    if (!owner) return {};
    const std::string ownerClass = GetText(owner.get(), &IULModelObject::get_ClassName);
    ComPtr<IULModelObject> definition;
    if (pm::cp1252::EqualsNoCase(ownerClass, ModuleString(IDS_UDP_INSTANCE))) {
      ComPtr<IULModelPropertyCollection> props;
      CheckObject(owner->get_Properties(props.put()), props);
      ComPtr<IULModelProperty> ref;
      Check(props->get_Item(Text(ModuleString(IDS_DEFINED_BY_REF)), ref.put()));
      if (!ref) return {};
      Variant value;
      Check(ref->get_Value(pm::com::MissingArgument(), pm::com::MissingArgument(), &value));
      std::string text;
      if (!VariantText(value, text)) return {};
      // The reference's value, as text, is the id under which the definition is looked up.
      Check(m_objects->get_Item(Text(text), pm::com::MissingArgument(), definition.put()));
      if (!definition) return {};
    } else if (pm::cp1252::EqualsNoCase(ownerClass, ModuleString(IDS_UDP_DEFINITION))) {
      definition = owner;
    } else {
      return {};
    }
    ComPtr<IULModelPropertyCollection> props;
    CheckObject(definition->get_Properties(props.put()), props);
    ComPtr<IULModelProperty> typeProperty;
    Check(props->get_Item(Text(ModuleString(IDS_VALUE_TYPE)), typeProperty.put()));
    if (!typeProperty) return {};
    Variant value;
    Check(typeProperty->get_Value(pm::com::MissingArgument(), pm::com::MissingArgument(), &value));
    Variant asByte;
    // A type that doesn't fit a byte fails to convert and gives an empty name, so it is never cut
    // down to a valid type.
    if (FAILED(VariantChangeType(&asByte, &value, 0, VT_UI1))) return {};
    return UdpValuePropertyName(asByte.bVal);
  } catch (const ComError&) {
    return {};
  }
}

// Fills one properties element per object. Scalars give one element, while other properties give
// one per value, told apart by an index or member name attribute. An error ends this object's
// remaining properties, and the walk then goes on to its children.
void CXmlExporter::WriteProperties(IULModelObject* object, pm::xml::Node element) {
  try {
    const std::string className = GetText(object, &IULModelObject::get_ClassName);
    m_currentId = GetText(object, &IULModelObject::get_ObjectId);
    ComPtr<IULModelPropertyCollection> properties;
    CheckObject(object->get_Properties(properties.put()), properties);
    LONG count = 0;
    Check(properties->get_Count(&count));
    if (count == 0) return;
    pm::xml::Node props = FindOrCreateChild(element, className + ModuleString(IDS_PROPS));
    const bool udpValue = pm::cp1252::EqualsNoCase(className, ModuleString(IDS_UDP_VALUE));
    const std::string udpProperty = udpValue ? UdpValueProperty(object) : std::string();
    ForEach<IULModelProperty>(properties.get(), [&](const ComPtr<IULModelProperty>& property) {
      const std::string name = GetText(property.get(), &IULModelProperty::get_ClassName);
      // For a UDP value only the property matching its definition's type is written; with no known
      // type, none is.
      if (udpValue && (udpProperty.empty() || !pm::cp1252::EqualsNoCase(name, udpProperty))) return;
      LONG flags = 0;
      Check(property->get_Flags(&flags));
      if (flags & kScalarFlag) {
        std::string value;
        Variant v;
        if (FAILED(
                property->get_Value(pm::com::MissingArgument(), pm::com::MissingArgument(), &v)) ||
            !VariantText(v, value)) {
          // The failed read may have left its description on the thread. Unless it is cleared, a
          // later error could be shown with that text. FormatAsString then supplies the value.
          SetErrorInfo(0, nullptr);
          value = GetText(property.get(), &IULModelProperty::FormatAsString);
        }
        // Suppression covers scalars only; an empty value of a non-scalar property still gets its
        // element, so its position or name isn't lost.
        if (!value.empty() || !m_suppressEmpty)
          WritePropertyElement(props, name, value, true, false, {});
        return;
      }
      ComPtr<IULPropertyValueCollection> values;
      CheckObject(property->get_PropertyValues(values.put()), values);
      LONG n = 0;
      Check(values->get_Count(&n));
      for (LONG i = 0; i < n; ++i) {
        ComPtr<IULPropertyValue> v;
        CheckObject(values->get_Item(Long(i), v.put()), v);
        Variant value;
        Check(v->get_Value(Long(kValueTypeText), &value));
        // A value that doesn't arrive as a BSTR is written as the word "Error", and the export
        // goes on.
        std::string text = value.vt == VT_BSTR ? pm::com::BstrToText(value.bstrVal) : "Error";
        LONG idType = 0;
        Check(v->get_ValueIdType(&idType));
        Variant id;
        Check(v->get_ValueId(Long(kValueTypeText), &id));
        std::string idText;
        // The result is ignored on purpose of the loop: an id that has no text leaves idText
        // empty, and the value is still written.
        VariantText(id, idText);
        WritePropertyElement(props, name, text, false, idType == kValueIdTypeIndex, idText);
      }
    });
  } catch (const ComError& e) {
    Shown(e);
  }
}

// Drops the control characters that XML 1.0 forbids and turns CR LF into LF; a lone CR stays. For
// "a", CR, LF, 0x01, "b" the result is "a", LF, "b" with one character counted, since the removed
// CR is no loss. The total and the object's id feed the notice at the end of ExportToFile.
std::string CXmlExporter::Clean(std::string text) {
  std::string out;
  out.reserve(text.size());
  long dropped = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // As a signed char, 1252 letters from 0x80 up would be negative and would be dropped by the
    // test below 0x20.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      ++dropped;
      continue;
    }
    out += static_cast<char>(c);
  }
  if (dropped) {
    m_leftOut += dropped;
    m_leftOutIn.insert(m_currentId);
  }
  return out;
}

// For a scalar, index and valueId are ignored. Otherwise index decides which attribute name
// carries valueId. Value and id both pass through Clean, so characters dropped from either are
// counted.
void CXmlExporter::WritePropertyElement(pm::xml::Node properties, const std::string& name,
                                        const std::string& value, bool scalar, bool index,
                                        const std::string& valueId) {
  pm::xml::Node element = properties.AppendElement(m_prefix + name);
  if (!element) throw ComError{E_OUTOFMEMORY};
  element.AppendText(Clean(value));
  if (!scalar)
    element.SetAttribute(ModuleString(index ? IDS_INDEX : IDS_MEMBER_NAME), Clean(valueId));
}

}  // namespace xmlexchange
