#pragma once
// Tables the scan must read as the program's headers write them.
#include <functional>

namespace demo {

struct ShownCalls {
  // A comment with a ; and a { does not end a member.
  void (*plain)(int a, int b) = nullptr;
  std::function<bool(const char*, int)> multiLine;
  std::function<void()> braced{};
  LaterAlias aliased = nullptr;  // the alias is in a later header
  int notACall = 0;
  const char* text = "a ; { string";
  static int Count();

 private:
  void (*hidden)() = nullptr;
};
const ShownCalls& CurrentShownCalls();

struct SwappedCalls {
  void (*only)() = nullptr;
};
SwappedCalls SetSwappedCalls(SwappedCalls calls);

struct UnreadCalls {
  void (*lost)() = nullptr;
};
void SetUnreadCalls(const UnreadCalls& calls);

// A state with hooks, read as a mutable reference: no table.
struct ReaderState {
  void (*hook)() = nullptr;
};
ReaderState& Reader();

class PanelHost {
 public:
  virtual ~PanelHost() = default;
  virtual void show() = 0;
};
class NoPanels : public PanelHost {
 public:
  void show() override {}
};
PanelHost& CurrentPanelHost();

// A host exported from its library whose default is the built routine:
// installed from the start.
class DEMO_API LookupHost {
 public:
  virtual ~LookupHost() = default;
  virtual int find(const char* name) = 0;
};
class BuiltLookup : public LookupHost {
 public:
  int find(const char*) override { return 0; }
};
LookupHost& CurrentLookupHost();

}  // namespace demo
