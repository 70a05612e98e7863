/*
 * Turns lists of strings into result tables held in memory. Table does the building, taking each
 * column's type from its name, and the other functions hand it fixed rows or rows parsed from a
 * file. Each call makes a new table and returns its handle; nothing here keeps or deletes one.
 */
#pragma once
// Small result tables built in memory for the repository's cached tables,
// and the query catalogue read from a shipped query file (with the
// permission question answered "none").
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/query_file.h"

namespace unit_tables {

// Columns named "#..." hold numbers, the others texts.
inline HRTM Table(const std::vector<std::string>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
  // The "#" is only a mark and is cut off: "#ClassId" becomes a number column ClassId. A row may
  // be shorter than the column list but not longer, and std::stol throws when a number column's
  // text does not begin with a number.
  const HRTM t = rtm_create("table", 0, static_cast<int>(columns.size()));
  for (const std::string& c : columns)
    rtm_col_add(t, c[0] == '#' ? RTM_COL_LONG : RTM_COL_STRING,
                c[0] == '#' ? c.c_str() + 1 : c.c_str());
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int col = static_cast<int>(i);
      if (columns[i][0] == '#') {
        rtm_row_set(t, row, col, RtmValue::Number(std::stol(values[i])));
      } else {
        rtm_row_set(t, row, col, RtmValue::Text(values[i].c_str()));
      }
    }
  }
  return t;
}

inline HRTM QueryCatalogueOf(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::vector<std::vector<std::string>> rows = {
      {"Object Has Permissions", "SELECT CAST(0 AS INTEGER) AS \"Count\""}};
  // A section starts at a "[" directly after a line break and runs to the line break before the
  // next such "[", so a bracket inside a line does not split it. Sections that do not parse are
  // left out, and a file that cannot be opened leaves just the permission row.
  for (std::size_t at = text.find("\n["); at != std::string::npos;) {
    const std::size_t next = text.find("\n[", at + 1);
    pm::repocore::CatalogueSection parsed;
    if (pm::repocore::ParseCatalogueSection(
            text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1),
            parsed) == 1)
      rows.push_back({parsed.name, parsed.text});
    at = next;
  }
  return Table({"Name", "Text"}, rows);
}

// The test client's classes and its label and note properties.
inline HRTM ClientClasses() {
  return Table(
      {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
       "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
      {{"40", "Library", "1", "1", "0", "0", "Library", "0", "0", "0"},
       {"60", "Process Model", "40", "0", "0", "0", "Model", "1", "0", "0"},
       {"61", "Folder", "60", "1", "0", "0", "Folder", "0", "0", "0"},
       {"62", "Item", "60", "0", "0", "0", "Item", "0", "0", "0"}});
}
inline HRTM ClientProperties() {
  return Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString", "#IsNumber", "#IsObject",
                "#IsList", "#ValueObjectClassId"},
               {{"59", "0", "Label", "0", "0", "0", "0", "0"},
                {"60", "0", "Note", "0", "0", "0", "0", "0"}});
}

}  // namespace unit_tables
