#pragma once
// The folder script: the user's changes to the folder tree (folders made,
// nodes deleted, copied, moved and renamed, results archived, reports run),
// recorded as they happen, folded where that keeps the script short,
// written at exit and replayed on the freshly built tree at the next start.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav {

class CBrowseNode;

inline constexpr WORD FOLDER_OP_NEW_FOLDER = 0;
inline constexpr WORD FOLDER_OP_DELETE = 1;
inline constexpr WORD FOLDER_OP_COPY = 2;
inline constexpr WORD FOLDER_OP_MOVE = 3;
inline constexpr WORD FOLDER_OP_RUN_REPORT = 4;
inline constexpr WORD FOLDER_OP_RENAME = 5;
inline constexpr WORD FOLDER_OP_KEEP_OUTPUT = 6;

inline constexpr WORD FOLDER_OP_DROPPED = 1;
inline constexpr WORD FOLDER_OP_HAS_PARAM = 2;
inline constexpr WORD FOLDER_OP_APPLIED = 4;

// The table of the script file and its columns.
inline constexpr const char* kFolderScriptTable = "folder script";

class CFolderOp {
 public:
  CFolderOp(WORD code, std::string path1, std::string path2, LONG parameter)
      : code_(code), path1_(std::move(path1)), path2_(std::move(path2)), parameter_(parameter) {}

  BOOL Apply();
  BOOL GetPath1(std::string& out) const;
  BOOL GetPath2(std::string& out) const;

  WORD Code() const { return code_; }
  const std::string& Path1() const { return path1_; }
  const std::string& Path2() const { return path2_; }
  LONG Parameter() const { return parameter_; }
  WORD Flags() const { return flags_; }
  bool IsDropped() const { return (flags_ & FOLDER_OP_DROPPED) != 0; }
  bool IsApplied() const { return (flags_ & FOLDER_OP_APPLIED) != 0; }
  void Drop() { flags_ |= FOLDER_OP_DROPPED; }
  void MarkApplied() { flags_ |= FOLDER_OP_APPLIED; }
  void SetPath1(const std::string& path) { path1_ = path; }
  void SetParameter(LONG parameter) { parameter_ = parameter; }

 private:
  WORD code_;
  std::string path1_;
  std::string path2_;
  LONG parameter_;
  WORD flags_ = FOLDER_OP_HAS_PARAM;
};

class CFolderScript {
 public:
  CFolderScript() = default;
  ~CFolderScript() { RemoveAll(); }
  CFolderScript(const CFolderScript&) = delete;
  CFolderScript& operator=(const CFolderScript&) = delete;

  void RecordNode(WORD code, CBrowseNode* node1, CBrowseNode* node2 = nullptr);
  void RecordNodes(WORD code, CBrowseNode* node1, CBrowseNode* node2, LONG parameter);
  void RecordPaths(WORD code, const std::string& path1, const std::string& path2);
  BOOL AddLoaded(WORD code, const std::string& path1, const std::string& path2, LONG parameter);
  // Folds the operation into earlier ones and appends it when it survives
  // (the script owns it then); FALSE when it was absorbed (the caller keeps it).
  BOOL Add(CFolderOp* operation, BOOL markApplied);
  BOOL Replay();
  // The script file (the data file ".efs" unless a path is given).
  BOOL Write(const std::string& path = std::string());
  BOOL Read(const std::string& path = std::string());
  void RemoveAll();

  const std::vector<CFolderOp*>& Operations() const { return ops_; }
  DWORD LiveCount() const { return live_; }

 private:
  std::vector<CFolderOp*> ops_;
  DWORD live_ = 0;
};

// The process's script; null while the frame has not made one.
CFolderScript* FolderScript();
// Makes the script when there is none; answers it.
CFolderScript* CreateFolderScript();
// Writes the script to the path and deletes it.
void SaveAndDeleteFolderScript(const std::string& path);

}  // namespace pm::reportnav
