// Test helper: writes the arguments it was started with (argv[1] on) to the
// file named by ARGDUMP_OUT, each as "<byte count>:<bytes>\n", and exits
// with the number given in ARGDUMP_EXIT (0 when unset). The file appears
// whole (written beside and renamed), so a test can wait for it. When
// ARGDUMP_FD names a file descriptor that is open in this process, exits
// with 55 instead (the parent leaked it). With ARGDUMP_CWD set, one more
// record holds the folder it was started in. With ARGDUMP_STDIN set, two
// more: "pipe" or "other" for what standard input is, then its bytes up to
// end of file (at most 4 MB).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("ARGDUMP_OUT");
  if (!out || !*out) return 100;
  std::string tmp = std::string(out) + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return 101;
  for (int i = 1; i < argc; ++i) {
    std::fprintf(f, "%zu:", std::strlen(argv[i]));
    std::fwrite(argv[i], 1, std::strlen(argv[i]), f);
    std::fputc('\n', f);
  }
  if (std::getenv("ARGDUMP_CWD")) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 104;
    std::fprintf(f, "%zu:", std::strlen(cwd));
    std::fwrite(cwd, 1, std::strlen(cwd), f);
    std::fputc('\n', f);
  }
  if (std::getenv("ARGDUMP_STDIN")) {
    struct stat st {};
    const char* kind = fstat(0, &st) == 0 && S_ISFIFO(st.st_mode) ? "pipe" : "other";
    std::fprintf(f, "%zu:%s\n", std::strlen(kind), kind);
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    while (bytes.size() < (4u << 20) && (n = read(0, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    std::fprintf(f, "%zu:", bytes.size());
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fputc('\n', f);
  }
  if (std::fclose(f) != 0) return 102;
  if (std::rename(tmp.c_str(), out) != 0) return 103;
  if (const char* fd = std::getenv("ARGDUMP_FD")) {
    if (fcntl(std::atoi(fd), F_GETFD) != -1) return 55;
  }
  const char* code = std::getenv("ARGDUMP_EXIT");
  return code ? std::atoi(code) : 0;
}
