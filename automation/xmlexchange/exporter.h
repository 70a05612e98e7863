#pragma once
// The export engine: writes the model of one persistence unit as an XML
// document, one element per model object nested as the objects are, its
// properties in one properties element and its children in one group
// element per class.
#include <set>
#include <string>

#include "automation/xmlexchange/com_calls.h"
#include "platform/core/xml_dom.h"
#include "xmlexchange_export.h"

namespace xmlexchange {

class XMLEXCHANGE_API CXmlExporter {
 public:
  CXmlExporter();
  ~CXmlExporter();
  CXmlExporter(const CXmlExporter&) = delete;
  CXmlExporter& operator=(const CXmlExporter&) = delete;

  bool HasApplication() const { return static_cast<bool>(m_application); }
  bool HasUnit() const { return static_cast<bool>(m_unit); }
  // The running main program's active model becomes the unit to export.
  bool FindActiveModel();
  // The model file opened as the unit to export.
  bool OpenProjectFile(const std::string& path);
  // A unit the caller holds as the unit to export.
  void UseUnit(const ComPtr<Ulmec::IULPersistenceUnit>& unit) { m_unit = unit; }
  // Writes the unit's model; false when nothing could be written or any
  // error was shown on the way.
  bool ExportToFile(const std::string& xmlFileName, LONG usePrefix, LONG suppressEmpty);

 private:
  void InitDocument();
  void ExportObject(Ulmec::IULModelObject* object, pm::xml::Node parent, bool top);
  pm::xml::Node CreateObjectElement(Ulmec::IULModelObject* object, pm::xml::Node parent, bool top);
  pm::xml::Node FindOrCreateChild(pm::xml::Node element, const std::string& name);
  void WriteProperties(Ulmec::IULModelObject* object, pm::xml::Node element);
  // For an object of class "ZQUDPValue": the one typed value property it
  // writes (empty: none).
  std::string UdpValueProperty(Ulmec::IULModelObject* object);
  void WritePropertyElement(pm::xml::Node properties, const std::string& name,
                            const std::string& value, bool scalar, bool index,
                            const std::string& valueId);
  // A text made fit for XML 1.0: CR LF becomes LF, the control characters
  // XML cannot hold are left out and counted for the current object.
  std::string Clean(std::string text);
  void Shown(const ComError& e);

  ComPtr<Ulmec::IULApplication> m_application;
  ComPtr<Ulmec::IULPersistenceUnitCollection> m_units;
  ComPtr<Ulmec::IULPersistenceUnit> m_unit;
  ComPtr<Ulmec::IULSessionCollection> m_sessions;
  ComPtr<Ulmec::IULSession> m_session;
  ComPtr<Ulmec::IULModelObjectCollection> m_objects;
  std::string m_fileName;
  pm::xml::Document m_document;
  pm::xml::Node m_topElement;
  std::string m_prefix;
  bool m_prefixInUse = false;
  bool m_suppressEmpty = false;

  // Of the current export: errors shown, and the characters left out with
  // the ids of the objects that held them.
  int m_errorsShown = 0;
  long m_leftOut = 0;
  std::string m_currentId;
  std::set<std::string> m_leftOutIn;
};

// "ZQIntUDPValue" and the others by the value type of a user-defined
// property's definition; empty for types without a value.
XMLEXCHANGE_API std::string UdpValuePropertyName(unsigned char valueType);

}  // namespace xmlexchange
