// The other side of the channel tests, a process of its own:
//   ipc_peer echo <block> <mutex>   reads the block and writes "got:" + it back
//   ipc_peer die <block> <mutex>    takes the mutex and dies holding it
// Exit codes: 0 done, 2 bad arguments, 3 open failed, 4 lock failed,
// 5 read failed, 6 write failed; die ends with 7.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "procdata/geometry/ipc.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[1];
  CIPC channel(argv[2], argv[3]);
  if (mode == "die") {
    if (!channel.Lock()) return 4;
    std::_Exit(7);  // no Unlock, no destructor: the mutex is left owned
  }
  if (mode != "echo") return 2;
  if (!channel.OpenIPCMMF()) return 3;
  if (!channel.Lock()) return 4;
  DWORD length = 0;
  if (!channel.ReadIPCMMF(nullptr, length)) return 5;
  std::vector<BYTE> data(length);
  if (length && !channel.ReadIPCMMF(data.data(), length)) return 5;
  std::string reply = "got:" + std::string(data.begin(), data.end());
  if (!channel.WriteIPCMMF(reinterpret_cast<const BYTE*>(reply.data()),
                           static_cast<DWORD>(reply.size())))
    return 6;
  channel.Unlock();
  return 0;
}
