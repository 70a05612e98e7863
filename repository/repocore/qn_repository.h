#pragma once
// CQNRepository as far as the object layer needs it before the repository
// record is built: the class ids of the built-in classes (0 until a
// repository loads its class table; tests set them) and the catalogue
// lookups the object layer asks of the current repository. The lookups
// answer "not known" until the system tables exist (docs/SEAMS.md).
#include "repository/repocore/qn_object.h"

class REPOOBJECTS_API CQNRepository : public CQNObject {
 public:
  using CQNObject::CQNObject;

  // Whether the class's row of the class table marks it a persistence unit.
  bool IsPersistenceUnit(SHORT classId);
  // The catalogue's class name of a class id ("" when unknown).
  const char* ClassName(SHORT classId);
  // The class id of a class name (0 when unknown).
  unsigned short GetClassId(const char* className);
  // The physical property id of a name of a client (0 when unknown) and the
  // name of an id (null when unknown).
  unsigned GetPhysicalPropId(const char* name, int clientId);
  const char* GetPhysicalPropName(unsigned propertyId);

  static SHORT m_nLibraryClass;
  static SHORT m_nSubjectAreaClass;
  static SHORT m_nUserClass;
  static SHORT m_nPermProfileClass;
  static SHORT m_nReportDefClass;
};
