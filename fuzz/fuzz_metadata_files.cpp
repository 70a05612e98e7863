// Arbitrary bytes read as each of the six client metadata files. The first
// byte picks the file. No read past the bytes, no row from a file too short
// for its count, never more rows or texts than the bytes can hold, and what
// is read reads back as as many rows once written again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "repository/repocore/metadata_files.h"
#include "repository/repocore/qn_repository.h"

using pm::repocore::MetadataFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 6;
  // The file ends where the input ends (its own allocation).
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (kind) {
    case 0:
    case 1:
    case 2: {
      const MetadataFile file = kind == 0   ? MetadataFile::kClasses
                                : kind == 1 ? MetadataFile::kProperties
                                            : MetadataFile::kAssociations;
      const std::size_t smallest = kind == 0 ? 42 : kind == 1 ? 29 : 16;
      auto make = [file] {
        return file == MetadataFile::kClasses ? CQNRepository::CreateClassRTM()
               : file == MetadataFile::kProperties
                   ? CQNRepository::CreateNewMetaPropertyRTM()
                   : CQNRepository::CreateMetaPropertyAssociationRTM();
      };
      const HRTM table = make();
      const long added = pm::repocore::ParseTableFileBytes(bytes, table, file);
      const long rows = static_cast<long>(rtm_get_nrows(table));
      if (added != (rows == 0 && added < 0 ? -1 : rows)) __builtin_trap();
      if (bytes.size() < 4 && rows != 0) __builtin_trap();  // refused: nothing installed
      if (rows > 0 && static_cast<std::size_t>(rows) * smallest > bytes.size()) __builtin_trap();
      // What was read, written and read again, is as many rows.
      if (rows > 0) {
        const HRTM back = make();
        if (pm::repocore::ParseTableFileBytes(pm::repocore::TableFileBytes(table, file), back,
                                              file) != rows)
          __builtin_trap();
        rtm_delete(back);
      }
      rtm_delete(table);
      break;
    }
    case 3:
    case 4: {
      std::vector<std::string> texts;
      const bool read = pm::repocore::ParseTextsFileBytes(bytes, texts);
      if (!read && !texts.empty()) __builtin_trap();
      std::size_t total = 0;
      for (const std::string& t : texts) total += t.size() + 1;
      if (read && total + 4 > bytes.size()) __builtin_trap();
      break;
    }
    default: {
      LONG build = 0;
      const bool read = pm::repocore::ParseBuildFileBytes(bytes, build);
      if (read != (bytes.size() >= 4)) __builtin_trap();
      break;
    }
  }
  return 0;
}
