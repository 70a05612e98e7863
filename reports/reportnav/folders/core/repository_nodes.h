#pragma once
// The repository branch of the folder tree: the repository root, its
// libraries, their diagrams and the diagrams' subject areas, loaded from
// the repository's named list queries when opened, each repeating the
// reports of its matching report folder with the object's identity as
// parameters.
#include <string>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

// The queries the branch runs.
inline constexpr const char* kQueryLibraries = "Repository Get Libraries";
inline constexpr const char* kQueryDiagrams = "Library List Diagrams";
inline constexpr const char* kQuerySubjectAreas = "Diagram List Subject Areas";
inline constexpr const char* kQueryObjectInfo = "Object Get Info";
inline constexpr const char* kQueryLibraryTrees = "Library Trees";
inline constexpr const char* kLibraryTreesArgument = "Repository Map To Real Subject Areas";

// A repository object's node: its class, its object id and its parameters.
class CRepositoryObjectNode : public CBrowseNode {
 public:
  CRepositoryObjectNode(std::string name, DWORD id, const char* className);
  ~CRepositoryObjectNode() override;

  CBrowseNode* Clone() override { return nullptr; }
  void Depopulate() override;
  bool HasChildren() override { return true; }
  int OnDragDrop(DropOffer&, const DragItem&) override { return 0; }
  bool CanMove() override { return false; }
  bool CanDelete() override { return false; }
  HRTM GetParameterTable() override { return parameters_; }
  WORD GetClassId() override { return classId_; }
  DWORD GetObjectId() override { return id_; }

 protected:
  // Builds and keeps the parameter table; false without a session or while
  // a list query runs.
  bool Prepare(const char* parameterName, bool beforeSessionCheck);
  // A child per row ("Name", "Id"), attached sorted.
  template <class Node>
  void AddRows(HRTM table);

  WORD classId_ = 0;
  DWORD id_ = 0;
  HRTM parameters_ = 0;
};

class CQuillonBrowseNode : public CBrowseNode {
 public:
  CQuillonBrowseNode();
  ~CQuillonBrowseNode() override;

  CBrowseNode* Clone() override { return nullptr; }
  int Populate() override;
  void Depopulate() override;
  bool HasChildren() override { return true; }
  int OnDragDrop(DropOffer& offer, const DragItem& item) override;
  bool CanMove() override { return false; }
  UINT GetBitmap() override { return kBmpRepository; }
  UINT GetOpenBitmap() override { return kBmpRepository; }
  WORD GetSortGroup() override { return kGroupRepository; }
  bool CanDelete() override { return false; }

  HRTM GetLibraryTrees();
  bool FindObjectNode(DWORD id, CBrowseNode*& out);
  // The drop of a result row: selects the node of the object the row's
  // highest referring column names; false (and a beep) when none is found.
  bool DropRow(const report::CReportRow& row);

 private:
  bool FindObjectNode(DWORD id, CBrowseNode*& out, int depth);
  HRTM trees_ = 0;
};

class CLibraryBrowseNode : public CRepositoryObjectNode {
 public:
  CLibraryBrowseNode(std::string name, DWORD id);
  int Populate() override;
  UINT GetBitmap() override { return kBmpLibrary; }
  UINT GetOpenBitmap() override { return kBmpLibrary; }
  WORD GetSortGroup() override { return kGroupLibrary; }
};

class CDiagramBrowseNode : public CRepositoryObjectNode {
 public:
  CDiagramBrowseNode(std::string name, DWORD id);
  int Populate() override;
  int CreateDragObject(DragItem& out) override;
  UINT GetBitmap() override { return kBmpDiagram; }
  UINT GetOpenBitmap() override { return kBmpDiagram; }
  WORD GetSortGroup() override { return kGroupDiagram; }
};

class CSubjectAreaBrowseNode : public CRepositoryObjectNode {
 public:
  CSubjectAreaBrowseNode(std::string name, DWORD id);
  int Populate() override;
  bool HasChildren() override;
  UINT GetBitmap() override { return kBmpSubjectArea; }
  UINT GetOpenBitmap() override { return kBmpSubjectArea; }
  WORD GetSortGroup() override { return kGroupSubjectArea; }
};

}  // namespace pm::reportnav
