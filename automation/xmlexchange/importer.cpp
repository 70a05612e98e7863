#include "automation/xmlexchange/importer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/apiobjects/ulmec_ids.h"
#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/com/activation.h"
#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"

namespace xmlexchange {
namespace {

using namespace Ulmec;
using pm::com::MissingArgument;

constexpr LONG kValueTypeText = 11;  // ULVT_BSTR

bool EndsWith(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return name == suffix;
  return name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A module text with %s and %d filled in order (the element's name, its
// line, then a further text).
std::string Where(unsigned id, pm::xml::Node node, const std::string& more = {}) {
  std::string text = ModuleString(id);
  const std::string name = node.IsElement() ? node.Name() : node.Parent().Name();
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  if (std::size_t at = text.find("%d"); at != std::string::npos)
    text.replace(at, 2, std::to_string(node.Line()));
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, more);
  return text;
}

// How a put's refusal names an element of a list: "Member element 3 of".
constexpr const char* kElementWord = "Member element ";

// The reason a put gives for a value it refuses, as the table of value
// rules words it: the text after the put's last ": " ("the value is
// outside 0 to 255"); empty when the put said none.
std::string RuleReason(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  const std::size_t at = text.rfind(": ");
  return at == std::string::npos ? std::string() : text.substr(at + 2);
}

// A commit's refusal in the words of a document's import: the model of the
// document cannot be made, so the component's name and the transaction
// that a script would still hold open are not part of it.
std::string DocumentWords(std::string text) {
  if (const std::size_t bang = text.find(" ! ");
      bang != std::string::npos && text.compare(0, bang, "Session Component") == 0)
    text.erase(0, bang + 3);
  const auto erase = [&](const std::string& words) {
    if (const std::size_t at = text.find(words); at != std::string::npos)
      text.erase(at, words.size());
  };
  erase("The transaction can not be committed: ");
  erase(" Nothing was changed and the transaction is still open.");
  // The check's list of faults says itself that the model breaks its rules.
  if (text.find("The model breaks its own rules") != std::string::npos)
    erase("the model would break its own rules.");
  // The faults the check lists stand after a line feed: one sentence.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::string single;
  for (char c : text)
    if (c != ' ' || (!single.empty() && single.back() != ' ')) single += c;
  while (!single.empty() && single.back() == ' ') single.pop_back();
  return single;
}

// A module text with its %s filled in order.
std::string Filled(unsigned id, std::initializer_list<std::string> args) {
  std::string text = ModuleString(id);
  std::size_t from = 0;
  for (const std::string& arg : args) {
    const std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}

// A module text with its %s and %d filled in order.
std::string Said(unsigned id, std::initializer_list<std::string> args) {
  std::string text = ModuleString(id);
  std::size_t from = 0;
  for (const std::string& arg : args) {
    const std::size_t s = text.find("%s", from), d = text.find("%d", from);
    const std::size_t at = std::min(s, d);
    if (at == std::string::npos) break;
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}

// Whether a property is a text that holds something now.
bool HoldsText(IULModelProperty* property) {
  LONG type = 0;
  Variant current;
  const bool text =
      SUCCEEDED(property->get_DataType(MissingArgument(), &type)) &&
      (type == kValueTypeText || type == VT_BSTR) &&
      SUCCEEDED(property->get_Value(MissingArgument(), MissingArgument(), &current)) &&
      current.vt == VT_BSTR && SysStringLen(current.bstrVal) > 0;
  SetErrorInfo(0, nullptr);
  return text;
}

// Whether the property's values are texts.
bool TakesText(IULModelProperty* property) {
  LONG type = 0;
  const bool text = SUCCEEDED(property->get_DataType(MissingArgument(), &type)) &&
                    (type == kValueTypeText || type == VT_BSTR);
  SetErrorInfo(0, nullptr);
  return text;
}

// Whether the member of the property's value (the month of a date, the
// height of a font) is a number: its value type is I2, I4, UI1 or R8.
bool MemberIsNumber(IULModelProperty* property, const std::string& member) {
  LONG type = 0;
  const bool read = SUCCEEDED(property->get_DataType(Text(member), &type));
  SetErrorInfo(0, nullptr);
  return read && (type == 1 || type == 2 || type == 3 || type == 5);
}

// A decimal number and nothing else: a sign, digits, a fraction.
// A text without the blanks round it (an editor's re-wrap of a line).
std::string Blankless(const std::string& value) {
  const std::size_t first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsWholeNumber(const std::string& value) {
  // Blanks round it, as a hand edit leaves them, are not part of it.
  const std::size_t first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const std::string text = value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  }
  return digits > 0 && i == text.size();
}

// An object id as the export writes it: a GUID in braces, then "+" and
// up to eight hexadecimal digits (with or without "0x").
bool IsObjectIdText(const std::string& id) {
  const auto hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  static constexpr char kGuidShape[] = "{########-####-####-####-############}";
  const std::size_t guid = sizeof kGuidShape - 1;
  if (id.size() < guid) return false;
  for (std::size_t i = 0; i < guid; ++i)
    if (kGuidShape[i] == '#' ? !hex(id[i]) : id[i] != kGuidShape[i]) return false;
  if (id.size() == guid) return true;
  std::string_view rest = std::string_view(id).substr(guid);
  if (rest[0] != '+') return false;
  rest.remove_prefix(1);
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    rest.remove_prefix(2);
  if (rest.empty() || rest.size() > 8) return false;
  for (char c : rest)
    if (!hex(c)) return false;
  return true;
}

// Text of blanks, tabs and line ends between elements (what an indenting
// writer or editor puts there), comments and processing instructions (what
// a user editing by hand adds): they carry nothing and are passed over.
bool IsPassedOver(pm::xml::Node node) {
  if (node.IsComment() || node.IsInstruction()) return true;
  if (!node.IsText()) return false;
  const std::string text = node.Text();
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The node or the first after it that is not passed over.
pm::xml::Node SkipBlank(pm::xml::Node node) {
  while (node && IsPassedOver(node)) node = node.Next();
  return node;
}

// The first element, from node on and below, whose text or attribute
// holds a character that the code page cannot hold (however the document
// wrote it: itself in any encoding, or as a character reference); null
// when every one fits.
pm::xml::Node OutsideCodePage(pm::xml::Node node) {
  for (; node; node = node.Next()) {
    bool lossy = false;
    if (node.IsText()) {
      node.Text(&lossy);
      if (lossy) return node.Parent();
      continue;
    }
    if (!node.IsElement()) continue;
    node.ForEachAttribute([](const std::string&, const std::string&) {}, &lossy);
    if (lossy) return node;
    if (pm::xml::Node inner = OutsideCodePage(node.FirstChild())) return inner;
  }
  return {};
}

// Whether an element's name is the class name, with or without a prefix.
bool NamesClass(const std::string& name, const std::string& className) {
  return name == className || EndsWith(name, ":" + className);
}

// Whether the document holds a context diagram: a diagram whose parent
// diagram is itself. Without one the model has no top page and its file
// would not open.
bool HasContextDiagram(pm::xml::Node node, const std::string& idName) {
  for (; node; node = node.Next()) {
    if (!node.IsElement()) continue;
    std::string id;
    if (NamesClass(node.Name(), "ZQDiagram") && node.Attribute(idName, id))
      for (pm::xml::Node props = node.FirstChild(); props; props = props.Next())
        if (props.IsElement() && EndsWith(props.Name(), "Props"))
          for (pm::xml::Node p = props.FirstChild(); p; p = p.Next())
            if (p.IsElement() && NamesClass(p.Name(), "ZQParentDiagramRef") && p.Text() == id)
              return true;
    if (HasContextDiagram(node.FirstChild(), idName)) return true;
  }
  return false;
}

// The format version this program writes and the highest it reads: the
// FileVersion of the root's attribute text.
std::string FormatVersion() {
  const std::string attributes = ModuleString(IDS_ROOT_ATTRIBUTES);
  const std::string key = "FileVersion=\"";
  const std::size_t at = attributes.find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return attributes.substr(from, attributes.find('"', from) - from);
}

// Whether a FileVersion text is a version from 1 to the one this program
// writes.
bool ReadableVersion(const std::string& text, const std::string& newest) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long version = std::stol(text);
  return version >= 1 && !newest.empty() && version <= std::stol(newest);
}

}  // namespace

CXmlImporter::CXmlImporter() {
  m_application = CreateApplication();
  if (!m_application) return;
  try {
    CheckObject(m_application->get_PersistenceUnits(m_units.put()), m_units);
    CheckObject(m_application->get_Sessions(m_sessions.put()), m_sessions);
    ComPtr<IULSession> meta;
    try {
      CheckObject(m_sessions->Add(meta.put()), meta);
      VARIANT_BOOL opened = VARIANT_FALSE;
      Check(meta->Open(nullptr, Long(1), MissingArgument(), &opened));
      ComPtr<IULModelObjectCollection> metaObjects;
      CheckObject(meta->get_ModelObjects(metaObjects.put()), metaObjects);
      ComPtr<IULModelObject> root;
      CheckObject(metaObjects->get_Root(root.put()), root);
      ComPtr<IULModelObjectCollection> list;
      CheckObject(metaObjects->Collect(Text(GetText(root.get(), &IULModelObject::get_ObjectId)),
                                       Text("Model Property"), Long(-1), MissingArgument(),
                                       MissingArgument(), list.put()),
                  list);
      CollectReferenceProperties(list.get());
    } catch (const ComError& e) {
      ShowComError(e);
    }
    VARIANT_BOOL done = VARIANT_FALSE;
    if (meta) meta->Close(&done);
    m_sessions->Remove(Long(0), &done);
  } catch (const ComError& e) {
    ShowComError(e);
    m_application = nullptr;
  }
}

CXmlImporter::~CXmlImporter() { Finish(); }

void CXmlImporter::CollectReferenceProperties(IULModelObjectCollection* metaObjects) {
  ForEach<IULModelObject>(metaObjects, [&](const ComPtr<IULModelObject>& meta) {
    const std::string name = GetText(meta.get(), &IULModelObject::get_Name);
    ComPtr<IULModelPropertyCollection> props;
    CheckObject(meta->get_Properties(props.put()), props);
    bool seen = false;
    ForEach<IULModelProperty>(props.get(), [&](const ComPtr<IULModelProperty>& p) {
      if (seen || GetText(p.get(), &IULModelProperty::get_ClassName) != "Data Type") return;
      seen = true;
      Variant value;
      Check(p->get_Value(MissingArgument(), Long(kValueTypeText), &value));
      std::string text;
      // Single references and reference arrays both name objects by id.
      if (VariantText(value, text) && (pm::cp1252::EqualsNoCase(text, "DT_ref") ||
                                       pm::cp1252::EqualsNoCase(text, "DT_sRefArray")))
        m_referenceProperties.insert(name);
    });
  });
}

bool CXmlImporter::CreateModel(const std::string& name, LONG type, const std::string& path) {
  if (!m_application) return false;
  try {
    ComPtr<IULPropertyBag> bag;
    if (FAILED(CoCreateInstance(CLSID_PropertyBag, nullptr, CLSCTX_ALL, IID_IULPropertyBag,
                                bag.put_void())) ||
        !bag) {
      m_failed = true;
      return false;
    }
    VARIANT_BOOL added = VARIANT_FALSE;
    Check(bag->Add(pm::com::Bstr("Name").get(), Text(name.empty() ? "XMLImportedModel" : name),
                   &added));
    Check(bag->Add(pm::com::Bstr("ModelType").get(), Long(type), &added));
    Variant blank;
    blank.vt = VT_UI1;
    blank.bVal = 1;
    Check(bag->Add(pm::com::Bstr("UseBlankModel").get(), blank, &added));
    CheckObject(m_units->Create(bag.get(), MissingArgument(), m_unit.put()), m_unit);
    CheckObject(m_sessions->Add(m_session.put()), m_session);
    VARIANT_BOOL opened = VARIANT_FALSE;
    Check(m_session->Open(m_unit.get(), Long(0), MissingArgument(), &opened));
    if (opened == VARIANT_FALSE) {
      m_failed = true;
      return false;
    }
    CheckObject(m_session->get_ModelObjects(m_objects.put()), m_objects);
    m_transaction.Clear();
    Check(m_session->BeginTransaction(&m_transaction));
    m_targetFileName = path;
    return true;
  } catch (const ComError& e) {
    m_failed = true;
    ShowComError(e);
    return false;
  }
}

bool CXmlImporter::ImportDocument(const std::string& path, LONG preserve) {
  m_preserveIds = preserve != 0;
  pm::xml::Document document;
  std::string error;
  if (!document.LoadFile(path, &error)) {
    // Why the file does not count as a document (not well-formed, with its line; a
    // DOCTYPE; unreadable), not only that the import failed.
    m_failed = true;
    // A file that is not there is said to be missing, not to be no XML.
    if (!pm::platform::PathExists(path))
      ShowMessage(Filled(IDS_MISSING_FILE, {path}));
    else
      ShowMessage(Filled(IDS_NOT_READABLE_FILE, {path, error}));
    return false;
  }
  return Walk(document) && HasTopPage(document) && Commit();
}

bool CXmlImporter::ImportBytes(std::string_view bytes, LONG preserve) {
  m_preserveIds = preserve != 0;
  pm::xml::Document document;
  std::string error;
  if (!document.LoadBytes(bytes, &error)) {
    m_failed = true;
    ShowMessage(Filled(IDS_NOT_READABLE_DOCUMENT, {error}));
    return false;
  }
  return Walk(document) && HasTopPage(document) && Commit();
}

bool CXmlImporter::Refused(pm::xml::Document& document) {
  // A document of a version this program does not know may mean what it
  // holds otherwise: nothing is imported.
  pm::xml::Node root = document.Root();
  std::string version;
  if (root.Attribute("FileVersion", version) && !ReadableVersion(version, FormatVersion())) {
    ShowMessage(Said(IDS_UNKNOWN_FILE_VERSION,
                     {root.Name(), std::to_string(root.Line()), version, FormatVersion()}));
    m_failed = true;
    return true;
  }
  // Text the model cannot hold would come in as "?": nothing is imported.
  if (pm::xml::Node at = OutsideCodePage(root)) {
    ShowMessage(Where(IDS_OUTSIDE_CODE_PAGE, at));
    m_failed = true;
    return true;
  }
  return false;
}

bool CXmlImporter::Commit() {
  // The commit is part of the import: a model the automation API refuses
  // (its own rules broken) is reported now, so the caller's answer says so
  // and nothing of it stays open, and never again at the release.
  try {
    VARIANT_BOOL done = VARIANT_FALSE;
    Check(m_session->CommitTransaction(m_transaction, &done));
    if (done == VARIANT_FALSE) throw ComError{E_FAIL};
    m_committed = true;
    return true;
  } catch (const ComError& e) {
    std::string text = DocumentWords(ComErrorText(e));
    SetErrorInfo(0, nullptr);
    while (!text.empty() && text.back() == '.') text.pop_back();
    if (const auto named = FirstNamed(text)) {
      ShowMessage(Said(IDS_COMMIT_REFUSED_AT,
                       {text, named->id, named->element, std::to_string(named->line)}));
      m_failed = true;
      return false;
    }
    ShowMessage(Said(IDS_COMMIT_REFUSED, {text}));
    m_failed = true;
    return false;
  }
}

std::optional<CXmlImporter::Named> CXmlImporter::FirstNamed(const std::string& text) const {
  // The first object the text names by id, as the element that made it
  // (the id is new at every run when ids are not kept).
  std::size_t first = std::string::npos;
  std::optional<Named> named;
  for (const auto& [key, object] : m_objectMap) {
    const std::string objectId = GetText(object.get(), &IULModelObject::get_ObjectId);
    SetErrorInfo(0, nullptr);
    const std::size_t at = objectId.empty() ? std::string::npos : text.find(objectId);
    auto made = m_elementAt.find(key);
    if (at == std::string::npos || at >= first || made == m_elementAt.end()) continue;
    first = at;
    named = Named{objectId, made->second.first, made->second.second};
  }
  return named;
}

bool CXmlImporter::HasTopPage(pm::xml::Document& document) {
  if (HasContextDiagram(document.Root().FirstChild(), ModuleString(IDS_ID))) return true;
  ShowMessage(ModuleString(IDS_NO_CONTEXT_DIAGRAM));
  m_failed = true;
  return false;
}

bool CXmlImporter::Walk(pm::xml::Document& document) {
  if (!m_objects) {
    m_failed = true;
    return false;
  }
  m_failed = false;
  // The document element, whatever comments or instructions come before it.
  pm::xml::Node root = document.Root();
  const std::string rootName = root.Name();
  if (std::size_t colon = rootName.find(':'); colon != std::string::npos) {
    m_prefixPresent = true;
    m_documentPrefix = rootName.substr(0, colon);
  }
  // Any other well-formed document does not count as a model: refused before the walk
  // puts anything into the new model.
  if (StripPrefix(rootName) != ModuleString(IDS_ROOT_NAME)) {
    ShowMessage(Where(IDS_NOT_A_MODEL_DOCUMENT, root, ModuleString(IDS_ROOT_NAME)));
    m_failed = true;
    return false;
  }
  if (Refused(document)) return false;
  if (WalkNodes(root.FirstChild(), 0)) WalkNodes(root.FirstChild(), 1);
  return !m_failed;
}

bool CXmlImporter::WalkNodes(pm::xml::Node node, int pass) {
  const std::string props = ModuleString(IDS_PROPS);
  const std::string groups = ModuleString(IDS_GROUPS);
  for (; node; node = node.Next()) {
    if (m_failed) return false;
    if (IsPassedOver(node)) continue;
    const std::string name = node.Name();
    if (EndsWith(name, props)) {
      if (pass == 1 && !RepeatedProps(node)) SetObjectProperties(node);
    } else if (EndsWith(name, groups)) {
      WalkNodes(node.FirstChild(), pass);
    } else {
      if (pass == 0) CreateObject(node);
      if (!m_failed) WalkNodes(node.FirstChild(), pass);
    }
  }
  return !m_failed;
}

bool CXmlImporter::RepeatedProps(pm::xml::Node node) {
  // A Props element copied below itself would put every value twice, the
  // second silently over the first.
  const std::string ownerKey = ElementId(node.Parent());
  const auto [seen, first] = m_propsAt.emplace(ownerKey, std::make_pair(node.Name(), node.Line()));
  if (first) return false;
  ShowMessage(Said(IDS_REPEATED_PROPS, {node.Name(), std::to_string(node.Line()),
                                        seen->second.first, std::to_string(seen->second.second)}));
  m_failed = true;
  return true;
}

std::string CXmlImporter::StripPrefix(const std::string& name) const {
  if (!m_prefixPresent) return name;
  std::size_t at = name.find(m_documentPrefix);
  if (at == std::string::npos) return name;
  std::size_t end = at + m_documentPrefix.size();
  if (end < name.size() && name[end] == ':') ++end;
  std::string out = name.substr(end);
  std::size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first);
}

std::string CXmlImporter::ElementId(pm::xml::Node node) const {
  std::string value;
  if (!node || !node.HasAttributes() || !node.Attribute(ModuleString(IDS_ID), value)) return {};
  return Blankless(value);
}

std::string CXmlImporter::ValueIdOf(pm::xml::Node node) const {
  std::string value;
  if (!node || !node.HasAttributes()) return {};
  if (node.Attribute(ModuleString(IDS_INDEX), value)) return value;
  if (node.Attribute(ModuleString(IDS_MEMBER_NAME), value)) return value;
  return {};
}

bool CXmlImporter::IsReferenceProperty(const std::string& name) const {
  return m_referenceProperties.count(name) != 0;
}

void CXmlImporter::CreateObject(pm::xml::Node node) {
  try {
    const std::string className = StripPrefix(node.Name());
    const std::string ownerKey = ElementId(node.Parent().Parent());
    std::string key;
    // Text and other nodes among the elements, and elements without "id".
    if (!node.IsElement() || !node.Attribute(ModuleString(IDS_ID), key)) {
      ShowMessage(Where(node.IsElement() ? IDS_ELEMENT_WITHOUT_ID : IDS_TEXT_AMONG_ELEMENTS, node));
      m_failed = true;
      return;
    }
    key = Blankless(key);
    // One id is one object: a repeated id (an element copied and edited)
    // would make the copy's properties overwrite the first object's.
    if (auto seen = m_elementAt.find(key); seen != m_elementAt.end()) {
      ShowMessage(Said(IDS_REPEATED_ID, {node.Name(), std::to_string(node.Line()), key,
                                         seen->second.first, std::to_string(seen->second.second)}));
      m_failed = true;
      return;
    }
    // A kept id goes to the object as it is: one of another form is the
    // document's fault, said as such.
    if (m_preserveIds && !ownerKey.empty() && !IsObjectIdText(key)) {
      ShowMessage(Said(IDS_NOT_AN_OBJECT_ID, {node.Name(), std::to_string(node.Line()), key}));
      m_failed = true;
      return;
    }
    ComPtr<IULModelObject> object;
    if (ownerKey.empty()) {
      // Only the model's element stands outside the groups of an owner; any
      // other there would be taken for the model.
      if (!m_objectMap.empty()) {
        ShowMessage(Said(IDS_OBJECT_OUTSIDE_GROUP,
                         {node.Name(), std::to_string(node.Line()), ModuleString(IDS_GROUPS)}));
        m_failed = true;
        return;
      }
      if (m_preserveIds && KeepModelId(key)) {
        // The collection and its root stand for the model by its id: both
        // are taken again under the new one.
        m_objects = nullptr;
        CheckObject(m_session->get_ModelObjects(m_objects.put()), m_objects);
      }
      CheckObject(m_objects->get_Root(object.put()), object);
    } else {
      auto owner = m_objectMap.find(ownerKey);
      if (owner == m_objectMap.end()) {
        ShowMessage(Where(IDS_NO_OWNER, node));
        m_failed = true;
        return;
      }
      ComPtr<IULModelObjectCollection> children;
      CheckObject(
          m_objects->Collect(Text(GetText(owner->second.get(), &IULModelObject::get_ObjectId)),
                             MissingArgument(), Long(1), MissingArgument(), MissingArgument(),
                             children.put()),
          children);
      CheckObject(children->Add(Text(className), m_preserveIds ? Text(key) : MissingArgument(),
                                object.put()),
                  object);
    }
    if (object) {
      m_objectMap.emplace(key, object);
      m_elementAt.emplace(key, std::make_pair(node.Name(), node.Line()));
    }
  } catch (const ComError& e) {
    ShowComError(e, Where(IDS_ELEMENT_AT_LINE, node));
    m_failed = true;
  }
}

bool CXmlImporter::KeepModelId(const std::string& key) {
  // The model takes the document's id like every other object; where an
  // open model already carries it, the new model keeps its own.
  ComPtr<IULPropertyBag> bag;
  VARIANT_BOOL added = VARIANT_FALSE;
  if (FAILED(CoCreateInstance(CLSID_PropertyBag, nullptr, CLSCTX_ALL, IID_IULPropertyBag,
                              bag.put_void())) ||
      !bag || FAILED(bag->Add(pm::com::Bstr("ObjectId").get(), Text(key), &added)) ||
      FAILED(m_unit->put_PropertyBag(MissingArgument(), MissingArgument(), bag.get()))) {
    SetErrorInfo(0, nullptr);
    return false;
  }
  return true;
}

bool CXmlImporter::HoldsNoReference(IULModelProperty* property) {
  Variant current;
  std::string text;
  if (FAILED(property->get_Value(MissingArgument(), MissingArgument(), &current)) ||
      !VariantText(current, text)) {
    SetErrorInfo(0, nullptr);
    return true;
  }
  return text.empty() || text == "0";
}

std::string CXmlImporter::Translated(const std::string& name, std::string text, pm::xml::Node at) {
  // A reference is an id: blanks round it are none of it, as round a number.
  if (IsReferenceProperty(name)) text = Blankless(text);
  if (IsReferenceProperty(name) && text != "0" && !text.empty()) {
    auto target = m_objectMap.find(text);
    if (target != m_objectMap.end())
      return GetText(target->second.get(), &IULModelObject::get_ObjectId);
    ShowMessage(Where(IDS_DANGLING_REFERENCE, at, text));
    m_failed = true;
    return {};
  }
  std::string stored;
  stored.reserve(text.size());
  for (char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

void CXmlImporter::SetObjectProperties(pm::xml::Node node) {
  pm::xml::Node at = node;
  try {
    const std::string ownerKey = ElementId(node.Parent());
    const std::string indexName = ModuleString(IDS_INDEX);
    // Each value (a property, a member of one, an element of a list) once:
    // the second would silently take the first one's place.
    std::map<std::string, std::pair<std::string, long>> given;
    const auto repeated = [&](const std::string& name, const std::string& which,
                              pm::xml::Node element) {
      const std::string key = name + '\x1f' + which;
      const auto [seen, first] = given.emplace(key, std::make_pair(element.Name(), element.Line()));
      if (first) return false;
      ShowMessage(
          Said(IDS_REPEATED_PROPERTY, {element.Name(), std::to_string(element.Line()),
                                       which.empty() ? name : name + " " + which,
                                       seen->second.first, std::to_string(seen->second.second)}));
      m_failed = true;
      return true;
    };
    for (pm::xml::Node child = SkipBlank(node.FirstChild()); child; child = SkipBlank(child)) {
      at = child;
      // Text among the property elements does not count as a property.
      if (!child.IsElement()) {
        ShowMessage(Where(IDS_TEXT_AMONG_ELEMENTS, child));
        m_failed = true;
        return;
      }
      const std::string name = StripPrefix(child.Name());
      const std::string valueId = ValueIdOf(child);
      std::string indexText;
      const bool indexed = child.Attribute(indexName, indexText);
      // The elements of one vector (indexes 0, 1, 2... in a row) are written
      // in one call: an object may refuse a vector that is only partly there
      // (the vertices of an arrow segment), and an empty element keeps its
      // place.
      std::vector<std::string> elements;
      std::vector<pm::xml::Node> elementNodes;
      pm::xml::Node next = SkipBlank(child.Next());
      // Indexes 0 to n-1 in any order are one list, taken in index order.
      std::vector<pm::xml::Node> run;
      if (indexed) {
        run.push_back(child);
        for (pm::xml::Node n = next; n && n.IsElement() && StripPrefix(n.Name()) == name;
             n = SkipBlank(n.Next())) {
          std::string i;
          if (!n.Attribute(indexName, i)) break;
          run.push_back(n);
        }
      }
      std::vector<pm::xml::Node> byIndex(run.size());
      bool wholeList = !run.empty();
      for (const pm::xml::Node& element : run) {
        std::string i;
        element.Attribute(indexName, i);
        i = Blankless(i);
        const bool digits =
            !i.empty() && i.size() < 10 && i.find_first_not_of("0123456789") == std::string::npos;
        const std::size_t k = digits ? std::stoul(i) : run.size();
        if (k >= run.size()) {
          wholeList = false;
          continue;
        }
        if (byIndex[k]) {
          if (repeated(name, std::to_string(k), byIndex[k]) ||
              repeated(name, std::to_string(k), element))
            return;
        }
        byIndex[k] = element;
      }
      if (wholeList && (run.size() > 1 || Blankless(indexText) == "0")) {
        for (const pm::xml::Node& element : byIndex) {
          elements.push_back(element.Text());
          elementNodes.push_back(element);
        }
        next = SkipBlank(run.back().Next());
      } else if (indexed && indexText == "0") {
        elements.push_back(child.Text());
        elementNodes.push_back(child);
        for (; next && next.IsElement() && StripPrefix(next.Name()) == name;
             next = SkipBlank(next.Next())) {
          std::string i;
          if (!next.Attribute(indexName, i) || i != std::to_string(elements.size())) break;
          elements.push_back(next.Text());
          elementNodes.push_back(next);
        }
      }
      std::string text = child.Text();
      pm::xml::Node current = child;
      child = elements.empty() ? current.Next() : next;
      if (elements.empty()) {
        if (repeated(name, valueId, current)) return;
      } else {
        if (repeated(name, std::string(), current)) return;
        for (std::size_t i = 0; i < elementNodes.size(); ++i)
          if (repeated(name, std::to_string(i), elementNodes[i])) return;
      }
      // A property element present and empty is an empty value.
      const bool emptyScalar = elements.empty() && text.empty() && valueId.empty();
      auto owner = m_objectMap.find(ownerKey);
      if (owner == m_objectMap.end()) {
        ShowMessage(Where(IDS_NO_OWNER, node));
        m_failed = true;
        return;
      }
      ComPtr<IULModelPropertyCollection> props;
      CheckObject(owner->second->get_Properties(props.put()), props);
      ComPtr<IULModelProperty> property;
      if (FAILED(props->get_Item(Text(name), property.put()))) {
        SetErrorInfo(0, nullptr);
        if (emptyScalar) continue;
        ShowMessage(Where(IDS_UNKNOWN_PROPERTY, current, StripPrefix(node.Parent().Name())));
        m_failed = true;
        return;
      }
      if (emptyScalar) {
        // Only a text can be empty: a text the new object holds by default
        // ("$", "WORKING") is cleared; other kinds keep what they hold.
        if (property && HoldsText(property.get()))
          Check(property->put_Value(MissingArgument(), Long(kValueTypeText), Text("")));
        continue;
      }
      if (elements.empty()) {
        // "Error" is how the export writes a value it could not give as
        // text (a member of a date, say): it holds no value to put, and a
        // number read from it would be one the document never had.
        if (!valueId.empty() && text == "Error" && property && !TakesText(property.get())) continue;
        // A member of a value (the month of a date) is a number, wholly:
        // the property would read "abc" as 0 and "1x" as 1 without a word.
        std::string member;
        if (property && current.Attribute(ModuleString(IDS_MEMBER_NAME), member) &&
            MemberIsNumber(property.get(), member) && !IsWholeNumber(text)) {
          ShowMessage(Said(IDS_NO_VALUE_OF_PROPERTY,
                           {current.Name(), std::to_string(current.Line()), text,
                            name + " " + member, ModuleString(IDS_MEMBER_NOT_WHOLE)}));
          m_failed = true;
          return;
        }
        // A null reference onto a property that holds none changes nothing;
        // written, it would be refused by objects that take no null (the
        // selected value of a UDP instance).
        if (property && text == "0" && IsReferenceProperty(name) &&
            HoldsNoReference(property.get()))
          continue;
        text = Translated(name, text, current);
        if (m_failed) return;
        if (!property) continue;
        if (!Put(property.get(), valueId.empty() ? MissingArgument() : Text(valueId), Text(text),
                 current, text, name))
          return;
        continue;
      }
      Variant array;
      array.vt = VT_ARRAY | VT_BSTR;
      array.parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(elements.size()));
      if (!array.parray) throw ComError{E_OUTOFMEMORY};
      for (std::size_t i = 0; i < elements.size(); ++i) {
        pm::com::Bstr b(Translated(name, elements[i], elementNodes[i]));
        if (m_failed) return;
        LONG at = static_cast<LONG>(i);
        Check(SafeArrayPutElement(array.parray, &at, b.get()));
      }
      if (!property) continue;
      std::string texts;
      for (const std::string& e : elements) texts += (texts.empty() ? "" : " ") + e;
      if (!Put(property.get(), MissingArgument(), array, current, texts, name, &elementNodes))
        return;
    }
  } catch (const ComError& e) {
    ShowComError(e, Where(IDS_ELEMENT_AT_LINE, at));
    m_failed = true;
  }
}

bool CXmlImporter::Put(IULModelProperty* property, const VARIANT& valueId, const VARIANT& value,
                       pm::xml::Node at, std::string text, const std::string& name,
                       const std::vector<pm::xml::Node>* elements) {
  const HRESULT hr = property->put_Value(valueId, Long(kValueTypeText), value);
  if (SUCCEEDED(hr)) return true;
  // A value the property cannot take (a month of 77, a number beyond the
  // property's range) is the document's fault, said as such.
  if (hr != ULMEC_TEVRO_NOCONVERSION) throw ComError{hr};
  // The put judged the value by the table of value rules; its reason is
  // the document's too, said of the element instead of the object.
  const std::string said = ComErrorText(ComError{hr});
  std::string why = RuleReason(said);
  SetErrorInfo(0, nullptr);
  // A list's element the put refused is the element of the document that
  // gave it.
  if (const std::size_t k = said.find(kElementWord); elements && k != std::string::npos) {
    const std::size_t digits = k + std::strlen(kElementWord);
    const std::size_t index = std::strtoul(said.c_str() + digits, nullptr, 10);
    if (index < elements->size()) {
      at = (*elements)[index];
      text = at.Text();
    }
  }
  if (why.empty()) why = ModuleString(IDS_VALUE_OF_ANOTHER_KIND);
  // An object the reason names (the cost centre that has the name already)
  // is the element of the document that made it.
  if (const auto named = FirstNamed(why))
    why += " (" +
           Said(IDS_ID_IS_ELEMENT, {named->id, named->element, std::to_string(named->line)}) + ")";
  std::string member;
  const std::string what = at.Attribute(ModuleString(IDS_MEMBER_NAME), member) && !member.empty()
                               ? name + " " + member
                               : name;
  ShowMessage(
      Said(IDS_NO_VALUE_OF_PROPERTY, {at.Name(), std::to_string(at.Line()), text, what, why}));
  m_failed = true;
  return false;
}

void CXmlImporter::Finish() {
  if (m_finished) return;
  m_finished = true;
  bool saveToFile = true;
  try {
    // The import committed its model, or failed.
    if (!m_committed) m_failed = true;
    if (!m_failed && m_targetFileName.empty()) {
      ComPtr<IULPropertyBag> bag;
      CheckObject(
          m_unit->get_PropertyBag(Text("Locator;Active Model"), MissingArgument(), bag.put()), bag);
      Variant locator;
      Check(bag->get_Value(Long(0), &locator));
      VariantText(locator, m_targetFileName);
      Variant active;
      Check(bag->get_Value(Long(1), &active));
      if (active.vt == VT_I4 && active.lVal == 1) saveToFile = false;
      if (m_targetFileName.empty() && saveToFile) {
        m_targetFileName =
            ChooseFile(ModuleString(IDS_MODEL_FILTER), ModuleString(IDS_MODEL_PATTERN), false);
        if (m_targetFileName.empty()) {
          ShowMessage(ModuleString(IDS_IMPORT_FAILED));
          m_failed = true;
        }
      }
    }
    if (!m_failed && saveToFile && pm::platform::PathExists(m_targetFileName)) {
      std::string name = m_targetFileName;
      if (ShowFileExists(name) == IDOK) {
        m_targetFileName = name;
      } else {
        ShowMessage(ModuleString(IDS_IMPORT_FAILED));
        m_failed = true;
      }
    }
    if (!m_failed && saveToFile) {
      VARIANT_BOOL saved = VARIANT_FALSE;
      Check(m_unit->Save(Text(m_targetFileName), MissingArgument(), &saved));
      if (saved == VARIANT_FALSE) throw ComError{E_FAIL};
    }
  } catch (const ComError& e) {
    // A commit or save that fails at release is shown; the release goes on.
    ShowComError(e);
    m_failed = true;
  }
  m_objectMap.clear();
  m_elementAt.clear();
  m_propsAt.clear();
  VARIANT_BOOL done = VARIANT_FALSE;
  if (m_session) m_session->Close(&done);
  if (m_sessions) {
    m_sessions->Remove(Long(0), &done);
    m_sessions->Clear(&done);
  }
  if (m_units) m_units->Clear(&done);
  SetErrorInfo(0, nullptr);
  m_objects = nullptr;
  m_session = nullptr;
  m_sessions = nullptr;
  m_unit = nullptr;
  m_units = nullptr;
  m_application = nullptr;
}

}  // namespace xmlexchange
