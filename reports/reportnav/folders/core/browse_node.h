#pragma once
// The folder tree's nodes: the base class of every node kind with its tree
// links and reference count, the order of siblings, node paths and path
// lookup, placement paths, copying, moving and deletion, the parameter
// tables of repository nodes, and the fixed system folders.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/command_ids.h"

namespace pm::reportnav {

class CReportDef;
class CFolderTree;
namespace report {
class CReport;
class CReportRow;
}  // namespace report

// Node flag bits.
inline constexpr WORD kNodeOpen = 0x0001;
inline constexpr WORD kNodePopulated = 0x0002;
inline constexpr WORD kNodeShown = 0x0004;
inline constexpr WORD kNodeDropHighlight = 0x0008;
inline constexpr WORD kNodePressed = 0x0010;
inline constexpr WORD kNodeLabelClicked = 0x0020;
inline constexpr WORD kNodeRenamePending = 0x0040;
inline constexpr WORD kNodeEditing = 0x0080;
inline constexpr WORD kNodeRenamed = 0x0200;
inline constexpr WORD kNodeSystem = 0x0400;
inline constexpr WORD kNodeRenamable = 0x0800;
inline constexpr WORD kNodeAutomatic = 0x1000;
inline constexpr WORD kNodeCommitting = 0x2000;

// Sort groups.
inline constexpr WORD kGroupFolder = 1;
inline constexpr WORD kGroupOutput = 2;
inline constexpr WORD kGroupArchived = 3;
inline constexpr WORD kGroupReport = 4;
inline constexpr WORD kGroupView = 5;
inline constexpr WORD kGroupRepository = 6;
inline constexpr WORD kGroupLibrary = 7;
inline constexpr WORD kGroupDiagram = 8;
inline constexpr WORD kGroupSubjectArea = 9;
inline constexpr WORD kGroupServerReport = 10;

// Attach modes.
inline constexpr int kAttachSorted = 1;
inline constexpr int kAttachLast = 2;
inline constexpr int kAttachFirst = 3;

// Strings of the folder tree.
inline constexpr UINT kStrRoot = 6106;
inline constexpr UINT kStrDisplay = 6107;
inline constexpr UINT kStrGeneral = 6108;
inline constexpr UINT kStrGlobalReports = 6109;
inline constexpr UINT kStrDiagramReports = 6110;
inline constexpr UINT kStrLogReportsFolder = 6111;
inline constexpr UINT kStrOtherReports = 6112;
inline constexpr UINT kStrNewQueries = 6113;
inline constexpr UINT kStrRepository = 6115;
inline constexpr UINT kStrLibraryReports = 6116;
inline constexpr UINT kStrSubjectAreaReports = 6117;
inline constexpr UINT kStrRenameNode = 6095;

// Bitmap resources of the node kinds.
inline constexpr UINT kBmpFolder = 118;
inline constexpr UINT kBmpOpenFolder = 6029;
inline constexpr UINT kBmpReport = 6023;
inline constexpr UINT kBmpEditableReport = 6086;
inline constexpr UINT kBmpView = 6022;
inline constexpr UINT kBmpOutput = 2027;
inline constexpr UINT kBmpArchived = 6101;
inline constexpr UINT kBmpRepository = 6044;
inline constexpr UINT kBmpLibrary = 6045;
inline constexpr UINT kBmpDiagram = 6046;
inline constexpr UINT kBmpSubjectArea = 6047;
inline constexpr UINT kBmpImport = 6434;

// One item of a node's context menu (kNoCommand: a separator).
struct NodeMenuItem {
  CommandId command = kNoCommand;
  std::string text;
};

// What is dragged (the broker's item kinds).
inline constexpr int kDragFolderNode = 1;
inline constexpr int kDragDiagramNode = 2;
inline constexpr int kDragReportNode = 3;
inline constexpr int kDragOutput = 4;
inline constexpr int kDragArchived = 5;
inline constexpr int kDragResultRow = 6;
inline constexpr int kDragIcon = 7;  // an icon of the icons dialog
class CBrowseNode;
struct DragItem {
  int kind = 0;
  CBrowseNode* node = nullptr;
  report::CReport* report = nullptr;
  const report::CReportRow* row = nullptr;
  // An icon (kind 7): places it on the grid's cell of the line id and
  // column of the report; true when placed.
  std::function<bool(QWORD lineId, LONG column)> placeIcon;
};
// The drop zones a node offers for a dragged item, by name.
struct DropOffer {
  std::vector<std::string> zones;
  void Offer(const char* zone) { zones.emplace_back(zone); }
};

class CBrowseNode {
 public:
  explicit CBrowseNode(std::string name = std::string());
  virtual ~CBrowseNode();
  CBrowseNode(const CBrowseNode&) = delete;
  CBrowseNode& operator=(const CBrowseNode&) = delete;

  // --- the node kinds' operations ------------------------------------------
  virtual CBrowseNode* Clone();
  virtual int Populate();
  virtual void Depopulate();
  virtual bool HasChildren();
  virtual int ToggleOpen(int row, UINT keys, int x, int y);
  virtual int OnDoubleClick(int row, UINT keys, int x, int y);
  // The right button on the node's row (the tree has committed an edit in
  // progress): the press ends, the node alone is selected and its menu,
  // when it has items, is shown at the point. Answers 1.
  virtual int ShowContextMenu(int row, UINT keys, int x, int y);
  virtual bool BuildContextMenu(std::vector<NodeMenuItem>& menu);
  virtual int OnDragDrop(DropOffer& offer, const DragItem& item);
  virtual int CreateDragObject(DragItem& out);
  virtual bool CanCopy() { return false; }
  virtual bool CanMove() { return true; }
  virtual void BuildPath();
  virtual UINT GetBitmap() { return kBmpFolder; }
  virtual UINT GetOpenBitmap() { return kBmpOpenFolder; }
  virtual bool CanRename() { return (flags_ & kNodeRenamable) != 0; }
  virtual int OnRename(const std::string& name, DWORD& flags);
  virtual int OnMove(CBrowseNode* target, DWORD& flags);
  virtual int OnCopy(CBrowseNode* target, DWORD& flags);
  virtual int OnDelete(DWORD& flags);
  virtual std::string GetName() { return name_; }
  virtual void SetName(const std::string& name);
  virtual WORD GetSortGroup() { return kGroupFolder; }
  virtual std::string GetDescription() { return std::string(); }
  virtual report::CReport* GetReport() { return nullptr; }
  virtual void* GetPrintJob() { return nullptr; }
  virtual void ReleasePrintJob() {}
  virtual int SetPrintJob(void*) { return 0; }
  virtual CReportDef* GetReportDef() { return nullptr; }
  virtual bool IsReportNode() { return false; }
  virtual bool HasParameter(const char*) { return false; }
  virtual HRTM GetParameterTable() { return 0; }
  virtual HRTM GetResultTable() { return 0; }
  virtual int WriteArchiveRecord(HRTM& table);
  virtual WORD GetClassId() { return 0; }
  virtual DWORD GetObjectId() { return 0; }
  virtual int EditReport() { return 0; }
  virtual bool CanEditReport() { return false; }
  virtual int ShowOptions() { return 0; }
  virtual bool CanShowOptions() { return false; }
  virtual int Execute() { return 0; }
  virtual bool CanExecute() { return false; }
  virtual bool CanPrint() { return false; }
  virtual int Print() { return 0; }
  virtual int PrintPreview() { return 0; }
  virtual int AskResultServer() { return 0; }
  virtual bool IsOutputNode() { return false; }
  virtual int Remove();
  virtual bool CanDelete();
  virtual int Delete();
  virtual bool IsSameNode(CBrowseNode*) { return false; }

  // --- links, references, order ----------------------------------------------
  void AttachToParent(CBrowseNode* parent, int mode);
  void InsertAfter(CBrowseNode* sibling);
  void MoveTo(CBrowseNode* target, bool sorted);
  void Detach();
  void Release();
  void AddRef() { ++references_; }
  CBrowseNode* GetNextNode() const;
  void MakeUniqueName(CBrowseNode* parent);
  static CBrowseNode* CommonAncestor(CBrowseNode* a, CBrowseNode* b);
  CBrowseNode* FindAncestorWithGroup(WORD group) const;
  CBrowseNode* FindInSubtree(CBrowseNode* node);
  // The first node after this one, below its level, whose object id is the id.
  bool FindObjectInSubtree(DWORD id, CBrowseNode*& out);
  CBrowseNode* DeepClone();
  static CBrowseNode* CopyInto(CBrowseNode* target, CBrowseNode* node);
  void SetTree(CFolderTree* tree);
  void SetLevel(DWORD level);

  // --- paths ------------------------------------------------------------------
  void AppendPathComponent(std::string& path, const std::string* name = nullptr);
  static bool FindByPath(const std::string& path, CBrowseNode*& out, CBrowseNode* start = nullptr);
  static bool FindParentByPath(const std::string& path, CBrowseNode*& out);
  CBrowseNode* FindChild(const std::string& name, WORD group = 0) const;
  bool CreateFolderPath(const std::string& path, CBrowseNode*& parent, std::string& name,
                        WORD& group);
  static bool GetPathName(const std::string& path, std::string& out);
  static bool GetPathParentName(const std::string& path, std::string& out);
  static bool GetPathSortGroup(const std::string& path, WORD& out);
  static bool ParsePathComponent(WORD& group, std::string& name, const char*& cursor);

  // --- rows of the folder list (Rows()); the window hears through the calls ---
  // Inserts the node's row (and its children's when open); answers the last row.
  int InsertIntoList(int index);
  int ShowChildren(int index, bool scroll);
  void Open();
  void Close();
  // Shows the node, opening and populating closed ancestors; answers its row.
  int EnsureShown();
  void RemoveFromList();
  void Select(bool exclusive);
  void Redraw();

  // --- presses and in-place renaming (the folder list's state in Renaming()) ---
  void BeginPress(LONG x, LONG y);
  void EndPress();
  void ArmRename();
  int MarkRenamePending();
  void CancelMarks();
  // The edit field's text committed: 1 when done or nothing to do (the same
  // or an empty text, a sibling of the group has the name), 0 when refused.
  int CommitRename(const std::string& text);
  // A drag of the pressed node starts (the node's item joins the dragged
  // items); false when it was not pressed. Served reports never drag.
  bool BeginDrag(const RECT& source, HWND window);
  void SetDropHighlight(bool on);
  // Whether the node lies below the other.
  bool IsBelow(const CBrowseNode* other) const;

  // --- repository parameters and list queries ---------------------------------
  HRTM BuildParameterTable(const char* name, DWORD id);
  HRTM RunListQuery(const char* query);
  // Copies the reports of general's folder named by the string under this node.
  void AddGroupReports(UINT stringId);

  // --- state --------------------------------------------------------------------
  WORD Flags() const { return flags_; }
  void SetFlags(WORD bits) { flags_ |= bits; }
  void ClearFlags(WORD bits) { flags_ = static_cast<WORD>(flags_ & ~bits); }
  DWORD Level() const { return level_; }
  CBrowseNode* Parent() const { return parent_; }
  CBrowseNode* FirstChild() const { return firstChild_; }
  CBrowseNode* PrevSibling() const { return prev_; }
  CBrowseNode* NextSibling() const { return next_; }
  CFolderTree* Tree() const { return tree_; }
  const std::string& Path() const { return path_; }
  const std::string& StoredName() const { return name_; }
  LONG References() const { return references_; }
  LONG Category() const { return category_; }
  void SetCategory(LONG category) { category_ = category; }
  bool IsPopulated() const { return (flags_ & kNodePopulated) != 0; }
  bool IsOpen() const { return (flags_ & kNodeOpen) != 0; }
  bool IsShown() const { return (flags_ & kNodeShown) != 0; }
  int ChildCount() const;

  // Layout of the row (set by the folder list when it draws the row).
  LONG buttonX = -1, buttonWidth = 0;
  LONG bitmapX = -1, bitmapWidth = 0;
  LONG labelX = -1, labelWidth = 0;
  LONG listIndex = -1;
  RECT rowRect{};

 protected:
  // Detaches and releases every child.
  void ReleaseChildren();
  void StoreName(const std::string& name) { name_ = name; }

  WORD flags_ = 0;
  DWORD level_ = 0;
  CBrowseNode* parent_ = nullptr;
  CBrowseNode* firstChild_ = nullptr;
  CBrowseNode* prev_ = nullptr;
  CBrowseNode* next_ = nullptr;
  CFolderTree* tree_ = nullptr;
  std::string name_;
  std::string path_;
  LONG references_ = 0;
  LONG category_ = 0;

 private:
  void Link(CBrowseNode* after);
  void Unlink();
  void Adopted();
};

// The tree's fixed folders; null while they do not exist.
struct SystemFolders {
  CBrowseNode* root = nullptr;
  CBrowseNode* display = nullptr;
  CBrowseNode* general = nullptr;
  CBrowseNode* globalReports = nullptr;
  CBrowseNode* diagramReports = nullptr;
  CBrowseNode* otherReports = nullptr;
  CBrowseNode* repository = nullptr;
  CBrowseNode* newQueries = nullptr;
  CBrowseNode* logReports = nullptr;
  // The busy mark of a running list query.
  bool busy = false;
};
SystemFolders& Folders();

// Builds the system folders (a second call only adds "New Queries" and the
// log folder when the flag 0x01 asks for them and they are missing).
void CreateSystemFolders();
// Releases the whole tree and forgets the folders.
void DestroySystemFolders();
// Creates the "New Queries" folder when missing; answers it.
CBrowseNode* EnsureNewQueriesFolder();

// A text from the library's string table with "%1" replaced.
std::string NodeMenuText(UINT id, const std::string& name);

}  // namespace pm::reportnav
