#include "automation/xmlexchange/importer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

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

// Text of blanks, tabs and line ends between elements: what an indenting
// writer or editor puts there; it carries nothing and is passed over.
bool IsBlankText(pm::xml::Node node) {
  if (!node.IsText()) return false;
  const std::string text = node.Text();
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The node or the first after it that is not blank text.
pm::xml::Node SkipBlank(pm::xml::Node node) {
  while (node && IsBlankText(node)) node = node.Next();
  return node;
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

// The line of the first character of a UTF-8 document that the model's
// code page cannot hold; 0 when every one fits. A document that declares
// another encoding is not UTF-8 here and is left to the parser.
long LineOutsideCodePage(std::string_view bytes) {
  // A UTF-8 byte order mark (as some editors write one) is no text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
  if (const std::size_t at = head.find("encoding="); at != std::string_view::npos) {
    std::string name(head.substr(at + 10, 5));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "utf-8") return 0;
  }
  long line = 1;
  for (std::size_t start = 0; start < bytes.size(); ++line) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    bool lossy = false;
    pm::cp1252::FromUtf8(bytes.substr(start, end - start), &lossy);
    if (lossy) return line;
    start = end + 1;
  }
  return 0;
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
    // Why the file is no document (not well-formed, with its line; a
    // DOCTYPE; unreadable), not only that the import failed.
    m_failed = true;
    ShowMessage(Filled(IDS_NOT_READABLE_FILE, {path, error}));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return !Refused(bytes) && Walk(document) && HasTopPage(document);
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
  return !Refused(bytes) && Walk(document) && HasTopPage(document);
}

bool CXmlImporter::Refused(std::string_view bytes) {
  // Text the model cannot hold would come in as "?": nothing is imported.
  const long line = LineOutsideCodePage(bytes);
  if (!line) return false;
  std::string text = ModuleString(IDS_OUTSIDE_CODE_PAGE);
  if (std::size_t at = text.find("%d"); at != std::string::npos)
    text.replace(at, 2, std::to_string(line));
  ShowMessage(text);
  m_failed = true;
  return true;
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
  // Any other well-formed document is no model: refused before the walk
  // puts anything into the new model.
  if (StripPrefix(rootName) != ModuleString(IDS_ROOT_NAME)) {
    ShowMessage(Where(IDS_NOT_A_MODEL_DOCUMENT, root, ModuleString(IDS_ROOT_NAME)));
    m_failed = true;
    return false;
  }
  if (WalkNodes(root.FirstChild(), 0)) WalkNodes(root.FirstChild(), 1);
  return !m_failed;
}

bool CXmlImporter::WalkNodes(pm::xml::Node node, int pass) {
  const std::string props = ModuleString(IDS_PROPS);
  const std::string groups = ModuleString(IDS_GROUPS);
  for (; node; node = node.Next()) {
    if (m_failed) return false;
    if (IsBlankText(node)) continue;
    const std::string name = node.Name();
    if (EndsWith(name, props)) {
      if (pass == 1) SetObjectProperties(node);
    } else if (EndsWith(name, groups)) {
      WalkNodes(node.FirstChild(), pass);
    } else {
      if (pass == 0) CreateObject(node);
      if (!m_failed) WalkNodes(node.FirstChild(), pass);
    }
  }
  return !m_failed;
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
  return value;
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
    ComPtr<IULModelObject> object;
    bool duplicate = false;
    if (ownerKey.empty()) {
      if (m_preserveIds && KeepModelId(key)) {
        // The collection and its root stand for the model by its id: both
        // are taken again under the new one.
        m_objects = nullptr;
        CheckObject(m_session->get_ModelObjects(m_objects.put()), m_objects);
      }
      CheckObject(m_objects->get_Root(object.put()), object);
    } else {
      duplicate = m_objectMap.count(key) != 0;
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
      // A repeated id would give two objects one id: the second gets a new one.
      const bool keepId = m_preserveIds && !duplicate;
      CheckObject(
          children->Add(Text(className), keepId ? Text(key) : MissingArgument(), object.put()),
          object);
    }
    if (object && !duplicate) m_objectMap.emplace(key, object);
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
    for (pm::xml::Node child = SkipBlank(node.FirstChild()); child; child = SkipBlank(child)) {
      at = child;
      // Text among the property elements is no property.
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
      if (indexed && indexText == "0") {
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
        // A null reference onto a property that holds none changes nothing;
        // written, it would be refused by objects that take no null (the
        // selected value of a UDP instance).
        if (property && text == "0" && IsReferenceProperty(name) &&
            HoldsNoReference(property.get()))
          continue;
        text = Translated(name, text, current);
        if (m_failed) return;
        if (!property) continue;
        Check(property->put_Value(valueId.empty() ? MissingArgument() : Text(valueId),
                                  Long(kValueTypeText), Text(text)));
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
      Check(property->put_Value(MissingArgument(), Long(kValueTypeText), array));
    }
  } catch (const ComError& e) {
    ShowComError(e, Where(IDS_ELEMENT_AT_LINE, at));
    m_failed = true;
  }
}

void CXmlImporter::Finish() {
  if (m_finished) return;
  m_finished = true;
  bool saveToFile = true;
  try {
    if (!m_failed && m_session) {
      VARIANT_BOOL done = VARIANT_FALSE;
      Check(m_session->CommitTransaction(m_transaction, &done));
      if (done == VARIANT_FALSE) m_failed = true;
    }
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
