// Runs every token reader of the IDL scanner over outside bytes: the first
// byte chooses the reader sequence, the rest is the file. Message boxes are
// answered by the headless service.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modelstudio/exchange/core/idl_scanner.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"

namespace {

std::string TempPath() {
  char dir[MAX_PATH] = {};
  GetTempPath(MAX_PATH, dir);
  return std::string(dir) + "/fuzz_idl_scanner.idl";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string path = TempPath();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // The reader state is shared by all inputs in the process, so it is cleared before the two
  // settings below are written.
  pm::exchange::ResetIdlReader();
  idl_read_byte(file, 1);
  pm::exchange::IdlReaderState& st = pm::exchange::IdlReader();
  st.tool_revision = (data[0] & 1) ? 77 : 0;
  st.brace_text = (data[0] >> 1) & 1;
  // The upper six bits choose where the cycle of twelve readers starts: a first byte of 0x14 gives
  // 5, so round 0 reads a date and round 1 coordinates.
  const int choose = data[0] >> 2;
  // The round limit ends the run when no reader reports an error.
  for (int round = 0; round < 4096 && !st.error; ++round) {
    switch ((choose + round) % 12) {
      // Twelve is even, so round has the same parity each time this case comes up in one run: an
      // odd choose passes -1, an even one 0.
      case 0:
        idl_read_keyword(file, (round & 1) ? -1 : 0);
        break;
      case 1:
        idl_read_int(file);
        break;
      case 2:
        idl_read_real(file);
        break;
      case 3:
        // The text readers hand over heap text, which is freed at once.
        farzfree(idl_read_name(file));
        break;
      case 4:
        farzfree(idl_read_text(file));
        break;
      case 5: {
        uDate d{};
        idl_read_date(file, &d);
        break;
      }
      case 6:
        // Points gather in the reader state, so the count is set back for each coordinate round.
        st.npoints = 0;
        idl_read_coordinates(file, round & 1);
        break;
      case 7:
        farzfree(idl_read_word(file));
        break;
      case 8:
        idl_skip_statement(file);
        break;
      case 9:
        idl_check_version(file, "1.2.8");
        break;
      case 10:
        farzfree(idl_read_model_name(file));
        break;
      default:
        idl_read_hex(file);
        farzfree(idl_read_reference(file));
        break;
    }
  }
  pm::exchange::ResetIdlReader();
  CloseHandle(file);
  return 0;
}
