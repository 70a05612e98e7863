#pragma once
// The import engine: builds a new model from a document of the export's
// format. It learns from the meta model which properties hold references,
// walks the document twice (objects first, then property values, so that a
// reference may name an object met later) inside one transaction, and at
// the end commits and saves the model.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automation/xmlexchange/com_calls.h"
#include "platform/core/xml_dom.h"
#include "xmlexchange_export.h"

namespace xmlexchange {

class XMLEXCHANGE_API CXmlImporter {
 public:
  CXmlImporter();
  ~CXmlImporter();  // runs Finish
  CXmlImporter(const CXmlImporter&) = delete;
  CXmlImporter& operator=(const CXmlImporter&) = delete;

  bool CreateModel(const std::string& name, LONG type, const std::string& path);
  // The document read from the file (or given as bytes) and walked; true
  // only when both passes left the import sound.
  bool ImportDocument(const std::string& path, LONG preserve);
  bool ImportBytes(std::string_view bytes, LONG preserve);
  // Commits and saves the model when the import is sound, then lets go of
  // everything. Runs once.
  void Finish();

  bool Failed() const { return m_failed; }
  const std::set<std::string>& ReferenceProperties() const { return m_referenceProperties; }

 private:
  void CollectReferenceProperties(Ulmec::IULModelObjectCollection* metaObjects);
  bool Walk(pm::xml::Document& document);
  // A document of a FileVersion this program does not read, or with text
  // outside the model's code page: the message (naming the element and its
  // line) is shown, failed set, and true answered.
  bool Refused(pm::xml::Document& document);
  // The first object a refusal's text names by its id, and the element of
  // the document that made it.
  struct Named {
    std::string id, element;
    long line = 0;
  };
  std::optional<Named> FirstNamed(const std::string& text) const;
  // Commits the walked model; a refusal is shown naming the element of
  // the object it names, and fails the import.
  bool Commit();
  // Puts a value; a value the property cannot take is refused with a
  // message naming the element `at` (or the one of `elements` the put
  // names, for a list), its line and text and the reason the table of
  // value rules gives (false answered); any other failure is thrown.
  bool Put(Ulmec::IULModelProperty* property, const VARIANT& valueId, const VARIANT& value,
           pm::xml::Node at, std::string text, const std::string& name,
           const std::vector<pm::xml::Node>* elements = nullptr);
  // Whether the document has a context diagram; without one the message is
  // shown and failed set (nothing is committed or saved).
  bool HasTopPage(pm::xml::Document& document);
  // Gives the new model the document's id for it (ids preserved); false
  // when it keeps its own.
  bool KeepModelId(const std::string& key);
  bool WalkNodes(pm::xml::Node first, int pass);
  void CreateObject(pm::xml::Node node);
  void SetObjectProperties(pm::xml::Node node);
  // True (and the import failed, naming both) when the object of this Props
  // element had one already.
  bool RepeatedProps(pm::xml::Node node);
  std::string StripPrefix(const std::string& name) const;
  std::string ElementId(pm::xml::Node node) const;
  std::string ValueIdOf(pm::xml::Node node) const;
  bool IsReferenceProperty(const std::string& name) const;
  // True when the property reads as no reference (null or not found).
  static bool HoldsNoReference(Ulmec::IULModelProperty* property);
  // A property text as the model stores it: a reference through the object
  // map (an unknown one fails the import), line feeds as CR LF.
  // A reference's text becomes the id of the object it names; a reference
  // to an object the document does not hold is refused with a message
  // naming the element `at` and its line.
  std::string Translated(const std::string& name, std::string text, pm::xml::Node at);

  ComPtr<Ulmec::IULApplication> m_application;
  ComPtr<Ulmec::IULPersistenceUnitCollection> m_units;
  ComPtr<Ulmec::IULPersistenceUnit> m_unit;
  ComPtr<Ulmec::IULSessionCollection> m_sessions;
  ComPtr<Ulmec::IULSession> m_session;
  ComPtr<Ulmec::IULModelObjectCollection> m_objects;
  Variant m_transaction;
  std::set<std::string> m_referenceProperties;
  std::string m_documentPrefix;
  bool m_prefixPresent = false;
  std::string m_targetFileName;
  bool m_failed = true;
  bool m_preserveIds = true;
  bool m_finished = false;
  bool m_committed = false;
  // "id" of the object elements read so far -> the object made for it.
  std::map<std::string, ComPtr<Ulmec::IULModelObject>> m_objectMap;
  // "id" -> the element that made the object and its line.
  std::map<std::string, std::pair<std::string, long>> m_elementAt;
  // "id" -> the Props element that gave the object's properties and its line.
  std::map<std::string, std::pair<std::string, long>> m_propsAt;
};

}  // namespace xmlexchange
