#pragma once
// Keeping the activity table consistent when a box is renamed: moving a box
// to another activity record, renaming the record a box shows, and giving a
// data box (data store, external reference, IDEF3 referent) its referent.
// These are the model operations of XVModel over one model; the explorer
// trees and the method tree of the main frame follow through the
// ExplorerTreeHost the window layer installs, names go through the
// ActivityNameHost and are fitted to their box through the BoxTextWrapHost.
#include "platform/core/wintypes.h"

struct sModel;
struct sDiagr;
struct sPage;

namespace pm::shell {

// What the box operations and the editing code ask of the model explorer's
// trees. The tree members are only called while hasActivityTree or
// hasDiagramTree answers true. Whether the explorer exists at all is
// ModelExplorerHost::explorerExists, rebuilding both trees
// ExplorerCommandHost::refreshTrees.
class ExplorerTreeHost {
 public:
  virtual ~ExplorerTreeHost() = default;
  // The method tree's item of an object added or removed (1 when the tree
  // changed), or the whole method tree refilled.
  virtual int addToMethodTree(int boxKind, const char* name, int actid) = 0;
  virtual int removeFromMethodTree(int boxKind, int actid) = 0;
  virtual void refreshMethodTree() = 0;

  // The activity tree; false: none.
  virtual bool hasActivityTree() = 0;
  // The activity's item, -1 none.
  virtual int findActivityItem(sModel* model, int actid) = 0;
  virtual void removeActivityItem(sModel* model, int actid) = 0;
  virtual void setActivityItem(sModel* model, int pos, int level, int dgrid, int actid,
                               int decomp) = 0;
  // The items of the diagram's boxes (and their decompositions) at the
  // position and level; the next free position.
  virtual int insertChildActivities(sModel* model, int pos, int level, int dgrid) = 0;
  virtual void selectActivityItem(int item) = 0;
  // Removes the items below the diagram's parent activity and answers that
  // activity's item (-1 none).
  virtual int removeChildItems(sModel* model, int dgrid) = 0;

  // The diagram tree; false: none.
  virtual bool hasDiagramTree() = 0;
  virtual int findDiagramItem(sModel* model, int dgrid) = 0;
  // Answers the position the item had, -1 none.
  virtual int removeDiagramItem(sModel* model, int dgrid) = 0;
  virtual int insertChildDiagrams(sModel* model, int pos, int level, int dgrid, BOOL useMap) = 0;

  // The level of an item of either tree (tree 0 activities, 1 diagrams; -1
  // unknown).
  virtual int itemLevel(int tree, int item) = 0;
};

// The host without an explorer: no trees, no items, nothing changes.
class NoExplorerTrees : public ExplorerTreeHost {
 public:
  int addToMethodTree(int, const char*, int) override { return 0; }
  int removeFromMethodTree(int, int) override { return 0; }
  void refreshMethodTree() override {}
  bool hasActivityTree() override { return false; }
  int findActivityItem(sModel*, int) override { return -1; }
  void removeActivityItem(sModel*, int) override {}
  void setActivityItem(sModel*, int, int, int, int, int) override {}
  int insertChildActivities(sModel*, int pos, int, int) override { return pos; }
  void selectActivityItem(int) override {}
  int removeChildItems(sModel*, int) override { return -1; }
  bool hasDiagramTree() override { return false; }
  int findDiagramItem(sModel*, int) override { return -1; }
  int removeDiagramItem(sModel*, int) override { return -1; }
  int insertChildDiagrams(sModel*, int pos, int, int, BOOL) override { return pos; }
  int itemLevel(int, int) override { return -1; }
};

// The caller keeps the host; null puts the host without an explorer back.
void SetExplorerTreeHost(ExplorerTreeHost* host);
ExplorerTreeHost& CurrentExplorerTreeHost();

// set_activity_name of the model utilities: stores an activity's new name
// (taking the heap text) with its dependent diagrams and explorer items
// retitled. False when nothing was stored: the text is still the caller's,
// who stores it in the record itself.
class ActivityNameHost {
 public:
  virtual ~ActivityNameHost() = default;
  virtual bool setActivityName(sModel* model, int actid, char* ownedName) = 0;
};

// Without the model utilities every caller stores the name itself.
class NoActivityRenames : public ActivityNameHost {
 public:
  bool setActivityName(sModel*, int, char*) override { return false; }
};

// The caller keeps the host; null puts NoActivityRenames back.
void SetActivityNameHost(ActivityNameHost* host);
ActivityNameHost& CurrentActivityNameHost();

// wrap_text_cr of the text exchange: a new heap text, or null to keep the
// text as it is.
class BoxTextWrapHost {
 public:
  virtual ~BoxTextWrapHost() = default;
  // The text wrapped with carriage returns to fit the rectangle (left, top,
  // right, bottom) in the font of the current model's font table.
  virtual char* wrapTextToBox(const char* text, const int rect[4], int font) = 0;
  // wrap_text_cr(font, rectangle, text, out length, 1) in a font handle.
  virtual char* wrapTextCr(HFONT font, const RECT* rect, const char* text, int* length) = 0;
};

// Without the text exchange names are not wrapped.
class NoBoxTextWrap : public BoxTextWrapHost {
 public:
  char* wrapTextToBox(const char*, const int[4], int) override { return nullptr; }
  char* wrapTextCr(HFONT, const RECT*, const char*, int*) override { return nullptr; }
};

// The caller keeps the host; null puts NoBoxTextWrap back.
void SetBoxTextWrapHost(BoxTextWrapHost* host);
BoxTextWrapHost& CurrentBoxTextWrapHost();

// The three hosts above back to their defaults.
void ResetBoxRecordHosts();

// find_actid_by_name: the first master record in use whose box kind is
// boxKind (-1: any activity, box kind 0 to 3) and whose name equals the text
// ignoring case and blanks; -1 none.
int FindRecordByName(const sModel* model, const char* name, int boxKind);

// The lowest record other than the master that is an instance of it (a
// live record of a non-zero kind whose orig is the master); -1 none.
int FirstAlias(const sModel* model, int master);

// Texts equal when blanks, tabs and line breaks are left out; caseless
// also ignores letter case.
bool SameNameIgnoringBlanks(const char* a, const char* b, bool caseless);

// XVModel::ChangeBoxActivity: the box `box` of the diagram shows newRecord
// instead of oldRecord. keepRefs leaves the decompositions, referent entries
// and links that name the old record alone. Nothing for a negative old record.
void ChangeBoxActivity(sModel* model, sDiagr* diagram, int oldRecord, int newRecord, BOOL keepRefs,
                       int box);

// XVModel::RenameActivityRecord: renames the record a box of the diagram
// shows (the master for an alias activity).
void RenameActivityRecord(sModel* model, sDiagr* diagram, int record, const char* name);

// XVModel::SetDataBoxReferent. referentKind 2 arrow, 3 entity, 4 a name
// (referentIndex an existing record or -1). linkMode 0: a box, linkIndex its
// box index on the page; 1 / 2: an entry of the horizontal / vertical arrow
// end table. boxKind is the box's own kind, used when there is no current
// record (current -1); with a record its kind is used. Answers the record
// the box now shows, -1 when nothing changed or there is no model.
int SetDataBoxReferent(sModel* model, int referentKind, int referentIndex, const char* name,
                       int current, int linkMode, int linkIndex, sPage* page, BOOL* numberAssigned,
                       int boxKind = -1);

// XVModel::IsRecordUsedElsewhere: a referent entry (IDEF0, DFD) or a data
// box of any context, child or moved diagram shows the record, other than
// box `box` of `page`.
bool IsRecordUsedElsewhere(const sModel* model, int record, const sPage* page, int box);

}  // namespace pm::shell
