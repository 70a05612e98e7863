#pragma once
// The one object through which the designer changes elements and keeps the
// Report Layout list and the Properties sheet in step with the template.
// The list and the sheet are the window layer's; the core reaches them
// through the two small interfaces below.
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/template.h"
#include "rptdesigner_core_export.h"

// Element kinds.
inline constexpr int JXR_KIND_NONE = 0;
inline constexpr int JXR_KIND_DOCUMENT = 1;
inline constexpr int JXR_KIND_DOC_NODE = 2;
inline constexpr int JXR_KIND_DOC_LEAF = 3;
inline constexpr int JXR_KIND_SECTION = 4;
inline constexpr int JXR_KIND_TABLE = 5;
inline constexpr int JXR_KIND_COLUMN = 6;
inline constexpr int JXR_KIND_PICTURE = 7;

// Pixels an entry of the list is indented by at its level.
inline constexpr int LayoutEntryIndent(int level) { return level * 20 + 6; }

// The Report Layout list: entries of a kind (1 to 6), a text, the id they
// stand for (not owned) and an indent level (1 elements, 2 roots, ...).
class RPTDESIGNER_CORE_API CJXRLayoutList {
 public:
  virtual ~CJXRLayoutList();
  virtual void SetRedraw(BOOL redraw) = 0;
  virtual int GetEntryCount() const = 0;
  virtual int GetEntryKind(int position) const = 0;
  virtual void InsertEntry(int position, int kind, const CString& text, const ID_OBJECT* id,
                           int level) = 0;
  // Removes the element entry at the position and the entries after it up
  // to the next element entry.
  virtual void RemoveElementEntries(int position) = 0;
  virtual void RemoveAllEntries() = 0;
};

// The modeless Properties sheet.
class RPTDESIGNER_CORE_API CJXRPropertySheet {
 public:
  virtual ~CJXRPropertySheet();
  virtual BOOL HasWindow() const = 0;
  virtual void ShowElement(int index, const CIdPath* path) = 0;
  // The node the path names is about to go.
  virtual void DropNode(const CIdPath* path) = 0;
};

class RPTDESIGNER_CORE_API CJXRLayoutManager {
 public:
  static CJXRLayoutManager& Instance();

  void Init(CJXRLayoutList* list, CJXRPropertySheet* sheet);
  void Clear();
  BOOL IsReady() const { return m_pList != nullptr && m_pSheet != nullptr; }
  void SetRedraw(BOOL redraw);

  int GetElementKind(int index, const CIdPath* path) const;
  const ID_OBJECT* GetElementId(int index) const;
  CQueryTree* GetElementTree(int index) const;
  CJXRFormat* GetFormat(int index, const CIdPath* path) const;
  int AddElement(const ID_OBJECT& id, const CString& name);
  void ShowProperties(int index, const CIdPath* path);
  void MoveElement(int from, int to);
  void MoveNode(int index, const CIdPath* path, const CIdPath* target);
  void RedisplayElement(int index);
  void UpdateQuery(int index, CIdPath*& path, const CStepPath* steps, BOOL noRedisplay);
  void DeleteEntry(int index, CIdPath*& path);
  // Replaces the list entries of the element (no redraw switching).
  void DisplayElement(int index);

 private:
  void InsertChildren(const CQueryNode* node, int& position, bool document, int level, BOOL picture,
                      CIdPath& path);

  CJXRLayoutList* m_pList = nullptr;
  CJXRPropertySheet* m_pSheet = nullptr;
};
