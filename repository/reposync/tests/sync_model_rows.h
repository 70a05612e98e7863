#pragma once
// The rows a synchronization needs beside the shipped scripts, shared by
// the tests and the benchmark: a library L (40) with a data model D (41)
// and a process model P (43, of the process modeller's model class 300),
// and what makes D a data model of client 1: the data-modelling classes,
// the process modeller's classes, D's origin and type, its Blob object
// (50), main subject area (51) and first stored display (52).
#include <string>
#include <vector>

namespace sync_test {

inline constexpr long kLibrary = 40, kData = 41, kProcess = 43;
inline constexpr const char* kDataOrigin = "0a0b0c0d0e0f101112131415161718191a1b1c1d00";

inline std::string ClassRow(const char* values) {
  return "INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
         "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault) "
         "VALUES " +
         std::string(values);
}

// L, D and P with their names.
inline std::vector<std::string> LibraryWithModelsRows() {
  return {
      "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
      "VALUES (40, 2, 'L', 0, 0, 1)",
      "INSERT INTO qnObjectProperty VALUES (40, 1, 1, 1, NULL, 'L', NULL)",
      ClassRow("(300, 2, 'XVModel', 'XVModel', 2, 1, 1, 1, 0, 1, 0)"),
      "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, "
      "MasterId) VALUES (41, 6, 'D', 40, 40, 1, 41)",
      "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, "
      "MasterId) VALUES (43, 300, 'P', 40, 40, 1, 43)",
      "INSERT INTO qnObjectProperty VALUES (41, 1, 1, 1, NULL, 'D', NULL)",
      "INSERT INTO qnObjectProperty VALUES (43, 1, 1, 1, NULL, 'P', NULL)"};
}

// The classes of both sides and the data model's own objects (ids data + 9
// to data + 11). `withProcessClasses` false leaves the process modeller's
// classes to those a repository of the bridge declared.
inline std::vector<std::string> DataModelRows(bool withProcessClasses = true, long data = kData) {
  const std::string d = std::to_string(data), blob = std::to_string(data + 9),
                    main = std::to_string(data + 10), display = std::to_string(data + 11);
  std::vector<std::string> rows = {"UPDATE qnClass SET ClientId = 1 WHERE ClassId IN (6, 7)"};
  for (const char* row : {"(301, 1, '039 Stored Display', 'Stored Display', 6, 0, 1, 0, 0, 1, 0)",
                          "(302, 1, '100 Drawing Object Entity', 'Drawing', 301, 0, 0, 0, 0, 1, 0)",
                          "(303, 1, '003 Entity', 'Entity', 6, 0, 1, 0, 0, 1, 0)",
                          "(305, 1, '005 Attribute', 'Attribute', 303, 0, 0, 0, 0, 1, 0)",
                          "(306, 1, '090 Blob', 'Blob', 6, 0, 0, 0, 0, 1, 0)"})
    rows.push_back(ClassRow(row));
  if (withProcessClasses)
    for (const char* row : {"(310, 2, 'XVTevroEntity', 'Entity', 300, 0, 1, 0, 0, 1, 0)",
                            "(311, 2, 'XVTevroAttribute', 'Attribute', 310, 0, 0, 0, 0, 1, 0)",
                            "(312, 2, 'XVTVModel', 'Link', 300, 0, 0, 0, 0, 1, 0)",
                            "(313, 2, 'XVActivity', 'Activity', 300, 0, 1, 0, 0, 1, 0)",
                            "(314, 2, 'XVAssociation', 'Association', 300, 0, 1, 0, 0, 1, 0)",
                            "(315, 2, 'XVCRUD', 'CRUD', 314, 0, 0, 0, 0, 1, 0)"})
      rows.push_back(ClassRow(row));
  rows.push_back(std::string("UPDATE qnObject SET OriginId = '") + kDataOrigin +
                 "' WHERE ObjectId = " + d);
  rows.push_back("INSERT INTO qnObjectProperty VALUES (" + d + ", 2, 1, 1, NULL, NULL, 1)");
  for (const std::string& row : {"(" + blob + ", 306, 'Blob', ", "(" + main + ", 7, 'Main', ",
                                 "(" + display + ", 301, 'Display1', "})
    rows.push_back(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
        "Version, MasterId) VALUES " +
        row + d + ", " + d + ", 1, " + row.substr(1, row.find(',') - 1) + ")");
  rows.push_back("INSERT INTO qnObjectProperty VALUES (" + blob +
                 ", 130, 1, 1, NULL, 'Blob', NULL)");
  rows.push_back("INSERT INTO qnObjectProperty VALUES (" + main +
                 ", 1, 1, 1, NULL, '<Main Subject Area>', NULL)");
  return rows;
}

}  // namespace sync_test
