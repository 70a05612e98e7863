#pragma once
// The client metadata files: what one client application brings into a
// repository (classes, meta-properties, property associations, permission
// types, permissions, its build), saved by a client running with the
// metadata dump switch on and read back when another client creates or
// upgrades the repository.
//
// "QNMD<client>_O.dat" (classes), "_P" (meta-properties), "_PA" (property
// associations), "_PT" (permission-type texts), "_PE" (permission texts),
// "_A" (the build). Plain little-endian data without header: a 32-bit
// record count (for _PT and _PE the count of texts), then the records in
// the column order below; a text is a length prefix (one byte below 255,
// else 0xFF and 16 bits below 0xFFFE, else 0xFF, 0xFFFF and 32 bits) and its
// characters. Integer cells are written as their low 32 bits (a null as 0),
// a null text as an empty one.
//
// Writers create the file in the current folder, readers look in the
// program's folder; tests move both.
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_types.h"

namespace pm::repocore {

enum class MetadataFile {
  kClasses,
  kProperties,
  kAssociations,
  kPermissionTypes,
  kPermissions,
  kVersion
};

// "QNMD%d_O.dat" and its siblings for the client.
REPOOBJECTS_API std::string MetadataFileName(MetadataFile kind, int clientId);

// The folders of the files: empty `write` is the current folder, empty
// `read` the running program's. Answers the previous setting.
struct MetadataFolders {
  std::string write;
  std::string read;
};
REPOOBJECTS_API MetadataFolders SetMetadataFolders(MetadataFolders folders);
REPOOBJECTS_API std::string MetadataWritePath(MetadataFile kind, int clientId);
REPOOBJECTS_API std::string MetadataReadPath(MetadataFile kind, int clientId);

// The bytes of a text with its length prefix, appended.
REPOOBJECTS_API void AppendMetadataText(std::string& out, const std::string& text);

// The bytes of a table's file (_O, _P or _PA): the row count and every row
// in table order, each column found by name (a missing column reads as 0 or
// an empty text).
REPOOBJECTS_API std::string TableFileBytes(HRTM table, MetadataFile kind);
// Appends one row per whole record of the bytes to the table, every column
// set from the file (a column the table lacks is passed over). The count is
// bounded by what the bytes can hold; a partial last record is dropped.
// Answers the rows added; -1 for bytes too short for the count.
REPOOBJECTS_API long ParseTableFileBytes(const std::string& bytes, HRTM table, MetadataFile kind);

// The texts of a _PT or _PE file, and back: the count bounded by the bytes
// left, a partial last text dropped; false for bytes too short for the
// count.
REPOOBJECTS_API std::string TextsFileBytes(const char* const* texts);
REPOOBJECTS_API bool ParseTextsFileBytes(const std::string& bytes, std::vector<std::string>& texts);

// Whole files. Writers answer false when the file cannot be written (their
// callers report nothing); readers false when it cannot be opened or read.
REPOOBJECTS_API bool WriteMetadataFile(const std::string& path, const std::string& bytes);
REPOOBJECTS_API bool ReadMetadataFile(const std::string& path, std::string& bytes);

// The _A file: one 32-bit build.
REPOOBJECTS_API std::string BuildFileBytes(LONG build);
REPOOBJECTS_API bool ParseBuildFileBytes(const std::string& bytes, LONG& build);

}  // namespace pm::repocore
