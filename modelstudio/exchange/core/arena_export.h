#pragma once
// The simulation export: the IDEF3 diagram of a window workspace becomes a
// model of the simulation tool, built through its automation object
// "BuildArenaModel.MCL" by one late-bound call per module and connection.
// The modules' parameters come from UDPs whose names begin with "Arena_".
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "procdata/core/diagram.h"
#include "uiresources/string_ids.h"

// The automation driver of the simulation tool's object: one method per
// dispatch id, every call a method call with its arguments by reference.
class ArenaModelDispatch {
 public:
  static constexpr const char* kProgId = "BuildArenaModel.MCL";

  // Creates the object by its program id; the failure's code otherwise.
  HRESULT CreateDispatch(const char* progId = kProgId);
  void ReleaseDispatch() { object_.Reset(); }
  bool HasDispatch() const { return static_cast<bool>(object_); }

  LONG CheckReady();
  void BeginModel();
  void AddCreateModule(LONG x, LONG y, const std::vector<std::string>& strings);    // 10
  void AddProcessModule(LONG x, LONG y, const std::vector<std::string>& strings);   // 12
  void AddResourceMember(const std::vector<std::string>& strings);                  // 8
  void AddDecideModule(LONG x, LONG y, const std::vector<std::string>& strings);    // 9
  void AddBatchModule(LONG x, LONG y, const std::vector<std::string>& strings);     // 5
  void AddSeparateModule(LONG x, LONG y, const std::vector<std::string>& strings);  // 5
  void AddDisposeModule(LONG x, LONG y, const std::vector<std::string>& strings);   // 2
  void AddResourceModule(LONG n, LONG m, const std::vector<std::string>& strings);  // 7
  void ConnectModules(const std::string& from, const std::string& to, bool flag);

  static constexpr DISPID kCheckReady = 0x60030002;
  static constexpr DISPID kAddCreateModule = 0x60030003;
  static constexpr DISPID kAddProcessModule = 0x60030004;
  static constexpr DISPID kAddResourceMember = 0x60030005;
  static constexpr DISPID kAddDecideModule = 0x60030006;
  static constexpr DISPID kAddBatchModule = 0x60030007;
  static constexpr DISPID kAddSeparateModule = 0x60030008;
  static constexpr DISPID kAddDisposeModule = 0x60030009;
  static constexpr DISPID kAddResourceModule = 0x6003000a;
  static constexpr DISPID kConnectModules = 0x6003000b;
  static constexpr DISPID kBeginModel = 0x6003000c;

 private:
  // Longs, then texts (code page 1252, sent as wide strings), then the
  // boolean when there is one; answers the call's long result (-1 when it
  // failed or gave none).
  LONG Call(DISPID id, const std::vector<LONG>& longs, const std::vector<std::string>& strings,
            const bool* flag);

  pm::com::ComPtr<IDispatch> object_;
};

class CArenaBEExp {
 public:
  explicit CArenaBEExp(sModel* model);
  virtual ~CArenaBEExp();
  CArenaBEExp(const CArenaBEExp&) = delete;
  CArenaBEExp& operator=(const CArenaBEExp&) = delete;

  void ExportDiagram(_sCww* ww);
  // Collects the findings in the print text and shows them; true when there
  // were none.
  bool CheckDiagram(_sCww* ww);

  // The module name of an activity: its name (an arrow or entity
  // referent's object's name), else "J<number>" for junctions and
  // "Untitled Object <position>" for the rest, without carriage returns.
  std::string GetObjectName(int act) const;

  static constexpr int kParameterCount = 47;

 private:
  void MapUdpNames();
  void CountLinks(const sPage* page, int act, int& in, int& out) const;
  bool FindLinkEnds(const sPage* page, int link, int& from, int& to) const;
  int StandsFor(int act) const;
  BYTE Kind(int act) const;
  std::string ActivityText(int act, int param) const;
  // A parameter of an arrow (empty without a value), and the text of a
  // link's branch choice (the arrow's name without a value).
  std::string ArrowParam(int icom, int param) const;
  std::string ArrowText(int icom, int param) const;
  bool HasValue(int act, int param) const;
  void AddFinding(pm::uiresources::StringId message, const std::string& name);
  std::vector<std::string> Params(int act, int first, int count) const;

  sModel* model_;
  int parameters_ = kParameterCount;
  int resource_ = 0;
  int udfs_[kParameterCount];
  bool findings_ = false;
  bool comInitialized_ = false;
};

namespace pm::exchange {

// The display text of an object's value of a UDP (a new heap text, null
// when it has none), as the reports show it (activity_udp_text,
// arrow_udp_text). The program hands the reports' host over at start-up;
// until then StoredUdpTexts answers.
class UdpTextHost {
 public:
  virtual ~UdpTextHost() = default;
  virtual char* activityUdpText(sModel* model, int activity, int udf) = 0;
  virtual char* arrowUdpText(sModel* model, int icom, int udf) = 0;
};

// The value of a text, paragraph or command UDP as it is; null for other
// types.
class StoredUdpTexts : public UdpTextHost {
 public:
  char* activityUdpText(sModel* model, int activity, int udf) override;
  char* arrowUdpText(sModel* model, int icom, int udf) override;
};

// The host is not owned; null puts StoredUdpTexts back.
void SetUdpTextHost(UdpTextHost* host);
UdpTextHost& CurrentUdpTextHost();
// The current host's texts.
char* ActivityUdpText(sModel* model, int activity, int udf);
char* ArrowUdpText(sModel* model, int icom, int udf);

// The simulation export command (25228) on a workspace: nothing without
// one.
void ExportArena(_sCww* ww);

}  // namespace pm::exchange
