#pragma once
// The data usage check tree: for the activities of the IDEF0 and DFD
// diagrams, their arrows, the entities each arrow carries and the
// attributes of each entity, four check columns say how the activity uses
// them (C/I, R, U, D/N). Arrows and data are added when their parent is
// expanded; WriteBack stores every entity and attribute row into the CRUD
// and IRUN records. The cell rules are in core/ck_tree_states.h.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_sfttree.h"

struct sModel;
class CDataUsageIndex;

class CGVCkTreeCtl : public CSftTree {
 public:
  CGVCkTreeCtl();
  ~CGVCkTreeCtl() override;

  // Columns, header texts, default pictures and multiple selection; the
  // constructor runs it, so the tree is set up before its window exists.
  void Initialise();

  // Builds the tree of the model; with an activity id (not -1) that
  // activity is opened down to its attributes and becomes current.
  void Fill(sModel* model, int activity, BYTE restricted);
  // With store: every entity and attribute row into its record. Always
  // frees the data usage index.
  void WriteBack(BOOL store);

  // Bits of C, R, U, D (entity) or I, R, U, N (attribute) set in the row.
  int GetCRUDBits(int item) const;
  int GetIRUNBits(int item) const;

  // The state of a cell (columns 1-4; 6 for rows without cells).
  int GetCellState(int item, int column) const;
  // Sets a cell; an attribute row's entity follows. A not available cell
  // stays not available.
  void SetCellState(int item, int column, int state);

  // What a click on a cell does (also the space key on the current cell).
  void ClickCell(int item, int column);
  // The expand button of an item (Ctrl: all levels, all arrows).
  void ExpandButton(int item, bool ctrl);

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;

  int GetLastColumn() const { return m_nLastColumn; }

 protected:
  void ExpandActivity(int item);
  void ExpandArrow(int item);
  bool HasPlaceholder(int item) const;
  void LayoutColumns();
  void OnSelectionChange();
  HBITMAP Picture(int id);
  int PictureIdOf(HBITMAP bitmap) const;
  void UpdateEntityFromAttributes(int attributeItem, int column);

  sModel* m_pModel = nullptr;
  int m_nActivity = -1;
  BYTE m_bRestricted = 0;
  int m_nLastColumn = -1;
  std::vector<int> m_remembered;
  std::unique_ptr<CDataUsageIndex> m_pIndex;
  std::map<int, HBITMAP> m_pictures;
  std::map<HBITMAP, int> m_pictureIds;
  std::string m_headers[5];
};
