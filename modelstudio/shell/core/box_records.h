#pragma once
// Keeping the activity table consistent when a box is renamed: moving a box
// to another activity record, renaming the record a box shows, and giving a
// data box (data store, external reference, IDEF3 referent) its referent.
// These are the model operations of XVModel over one model; the explorer
// trees and the method tree of the main frame are told through BoxRecordCalls,
// which the window layer fills.
#include <functional>

#include "platform/core/wintypes.h"

struct sModel;
struct sDiagr;
struct sPage;

namespace pm::shell {

// What the box operations ask of the window layer and of subsystems built
// elsewhere. An empty member stands for "not there": no tree, no frame, and
// for the three model calls the least that keeps the model sound (see the
// defaults in box_records.cpp).
struct BoxRecordCalls {
  // CMainFrame::AddToMethodTree / RemoveFromMethodTree; CDockExplorer::RefreshMethodTree.
  std::function<int(int boxKind, const char* name, int actid)> addToMethodTree;
  std::function<int(int boxKind, int actid)> removeFromMethodTree;
  std::function<void()> refreshMethodTree;
  // Whether the main frame exists (the trees are re-filled only then).
  std::function<bool()> mainFrameExists;

  // The activity tree (CActivityExplorer); hasActivityTree false: none.
  std::function<bool()> hasActivityTree;
  std::function<int(sModel*, int actid)> findActivityItem;  // FindChildItem
  std::function<void(sModel*, int actid)> removeActivityItem;
  std::function<void(sModel*, int pos, int level, int dgrid, int actid, int decomp)>
      setActivityItem;
  std::function<int(sModel*, int pos, int level, int dgrid)> insertChildActivities;
  std::function<void(int item)> selectActivityItem;
  // RemoveChildItems: removes the items below the diagram's parent
  // activity and answers that activity's item (-1 none).
  std::function<int(sModel*, int dgrid)> removeChildItems;

  // The diagram tree (CDgrExplorer); hasDiagramTree false: none.
  std::function<bool()> hasDiagramTree;
  std::function<int(sModel*, int dgrid)> findDiagramItem;
  std::function<int(sModel*, int dgrid)> removeDiagramItem;  // answers the position
  std::function<int(sModel*, int pos, int level, int dgrid, BOOL useMap)> insertChildDiagrams;

  // The level of an item of either tree (-1 unknown).
  std::function<int(int tree, int item)> itemLevel;  // tree 0 activities, 1 diagrams
  // Rebuilds both explorer trees (CDockExplorer::RefreshTrees).
  std::function<void()> refreshTrees;

  // set_activity_name (activity id, owned new name): also retitles the
  // dependent diagrams and explorer items.
  std::function<void(sModel*, int actid, char* ownedName)> setActivityName;
  // wrap_text_cr: the text wrapped with carriage returns to fit the rectangle
  // in the font; a new heap text, or null to keep the text as it is.
  std::function<char*(const char* text, const int rect[4], int font)> wrapTextToBox;
  // app_del_activ: deletes an activity with what the arrow data keeps of it.
  std::function<void(sModel*, int actid)> deleteActivity;
};

void SetBoxRecordCalls(const BoxRecordCalls& calls);
const BoxRecordCalls& CurrentBoxRecordCalls();
void ResetBoxRecords();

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
