#pragma once
// The change manager's application object: the fonts, colours and row
// metrics every window of a review shares, the few globals that tie one
// review together and the settings file. One review runs at a time.
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "repochanges_export.h"

class CUpdateFrame;

namespace pm::repochanges {

inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kDarkBlue = 0x800000;
inline constexpr COLORREF kMagenta = 0xFF00FF;
// The system colours the windows draw with.
inline constexpr COLORREF kWindowColour = 0xFFFFFF;
inline constexpr COLORREF kWindowText = 0x000000;
inline constexpr COLORREF kHighlight = 0xD77800;
inline constexpr COLORREF kHighlightText = 0xFFFFFF;
inline constexpr COLORREF kButtonFace = 0xF0F0F0;
// The settings section of the private profile file named kIdsChangeControlManager.
inline constexpr const char* kSettingsSection = "object manager";

// The ids of the change manager's string table (resources/repochanges.rc)
// that ChangeString is given, named after their texts.
inline constexpr UINT kIdsFindFirst = 3273;         // "Find &First"
inline constexpr UINT kIdsFindAll = 3274;           // "Find &All"
inline constexpr UINT kIdsFindClearAll = 3275;      // "C&lear All"
inline constexpr UINT kIdsFindCancel = 3276;        // "Cancel"
inline constexpr UINT kIdsHideUnmatched = 3277;     // "&Hide unmatched"
inline constexpr UINT kIdsSelectMatched = 3278;     // "&Select matched"
inline constexpr UINT kIdsReferencedCreate = 8001;  // "This operation cannot be toggled because..."
inline constexpr UINT kIdsCancelledForSecurity = 8002;  // "The status of an operation cancelled..."
inline constexpr UINT kIdsToggleTopLevel = 8003;  // "To change the status of this operation you..."
inline constexpr UINT kIdsCausedDelete = 8004;  // "This delete operation was caused by another..."
inline constexpr UINT kIdsNotPaired = 8005;  // "The status of this operation cannot by modified..."
inline constexpr UINT kIdsExplanationOnly = 8006;  // "This line is for explanation only; its st..."
inline constexpr UINT kIdsToggle = 8007;           // "&Toggle"
inline constexpr UINT kIdsMoreInformation = 8008;  // "&More information..."
inline constexpr UINT kIdsCreatedBy = 8010;        // "%s %s by %s"
inline constexpr UINT kIdsUpdatedBy = 8011;        // "%s %s by %s"
inline constexpr UINT kIdsUpdatesTo = 8016;        // "Updates to %1 %2"
inline constexpr UINT kIdsChangesSinceCheckout = 8020;  // "Changes to Quillon %1 %2 since checkout"
inline constexpr UINT kIdsConflictingProperties = 8021;  // "Conflicting Properties of matching..."
inline constexpr UINT kIdsClientChangesSinceCheckout = 8022;  // "Changes to Client %1 %2 since..."
inline constexpr UINT kIdsChangesFromSource = 8023;           // "Changes from Source Quillon %1 %2"
inline constexpr UINT kIdsChangesFrom = 8024;                 // "%1 Changes from %2"
inline constexpr UINT kIdsClientChangesTo = 8025;             // "Client Changes to Quillon %1 %2"
inline constexpr UINT kIdsCreate = 8026;                      // "Create"
inline constexpr UINT kIdsDelete = 8027;                      // "Delete"
inline constexpr UINT kIdsUpdate = 8028;                      // "Update"
inline constexpr UINT kIdsLibraryCreatesCancelled = 8029;  // "New library objects have been can..."
inline constexpr UINT kIdsChangesCancelled = 8030;  // "Changes to %1 '%2' have been cancelled f..."
inline constexpr UINT kIdsChangesCancelledForSecurity = 8031;  // "Changes to %1 '%2' have been..."
inline constexpr UINT kIdsDeletesCancelledInUse = 8032;  // "One or more delete operations for o..."
inline constexpr UINT kIdsNoConflicts = 8033;  // "There are no changes to display because you h..."
inline constexpr UINT kIdsFindInScript = 8050;          // "Quillon Find in Script"
inline constexpr UINT kIdsCancelledMark = 8060;         // "[cancelled]"
inline constexpr UINT kIdsProhibitedMark = 8061;        // "[prohibited]"
inline constexpr UINT kIdsNoMatches = 8062;             // "No matches found"
inline constexpr UINT kIdsChangeControlManager = 8063;  // "Quillon Change Control Manager"
inline constexpr UINT kIdsClearAll = 8064;              // "&Clear All"
inline constexpr UINT kIdsClose = 8065;                 // "&Close"
inline constexpr UINT kIdsOr = 8069;                    // "OR"
inline constexpr UINT kIdsOperationIs = 8070;           // "{\bOperation\} = "
inline constexpr UINT kIdsClassIs = 8071;               // "{\bClass\} = "
inline constexpr UINT kIdsObjectIs = 8072;              // "{\bObject\} = "
inline constexpr UINT kIdsPropertyIs = 8074;            // "{\bProperty\} = "
inline constexpr UINT kIdsProperty = 8075;              // "Property"
inline constexpr UINT kIdsObject = 8077;                // "Object"
inline constexpr UINT kIdsOperations = 8078;            // "Operations"
inline constexpr UINT kIdsVisible = 8079;               // "Visible"
inline constexpr UINT kIdsCreates = 8080;               // "Creates"
inline constexpr UINT kIdsDeletes = 8081;               // "Deletes"
inline constexpr UINT kIdsUpdates = 8082;               // "Updates"
inline constexpr UINT kIdsConflicts = 8083;             // "Conflicts"
inline constexpr UINT kIdsGraphical = 8084;             // "Graphical"
inline constexpr UINT kIdsCancelled = 8085;             // "Cancelled"
inline constexpr UINT kIdsCreated = 8087;               // "Created"
inline constexpr UINT kIdsUpdated = 8088;               // "Updated"
inline constexpr UINT kIdsDescription = 8089;           // "Description"
inline constexpr UINT kIdsParents = 8090;               // "Parents"
inline constexpr UINT kIdsChildren = 8091;              // "Children"
inline constexpr UINT kIdsScriptReportsPath = 8093;     // "1^Script Reports^2^"
inline constexpr UINT kIdsUpdateScriptReports = 8099;   // "Update Script Reports"
inline constexpr UINT kIdsFullScriptRows = 8100;  // "Full script for '%s' (all details includin..."
inline constexpr UINT kIdsSummaryScriptRows = 8101;  // "Summary script for '%s' (no details or..."
inline constexpr UINT kIdsConflictingOperationsRows = 8105;  // "Conflicting update script opera..."
inline constexpr UINT kIdsTopLevel = 8106;                   // "Top-level"
inline constexpr UINT kIdsId = 8107;                         // "Id"
inline constexpr UINT kIdsChangesCancelledNamesExist = 8108;  // "Changes to %1 '%2' have been c..."
inline constexpr UINT kIdsOperationIsNot = 8111;              // "{\bOperation\} NE "
inline constexpr UINT kIdsClassIsNot = 8112;                  // "{\bClass\} NE "
inline constexpr UINT kIdsObjectIsNot = 8113;                 // "{\bObject\} NE "
inline constexpr UINT kIdsPropertyIsNot = 8115;               // "{\bProperty\} NE "
inline constexpr UINT kIdsFindNonMatches = 8116;              // "&Find non-matches"
inline constexpr UINT kIdsChangeControlManagerCaption = 8117;  // "Quillon Change Control Manager"
inline constexpr UINT kIdsMatchingObjectsRows = 8119;          // "Matching objects: %ld rows"
inline constexpr UINT kIdsOldPrefix = 8123;                    // "old "
inline constexpr UINT kIdsNewPrefix = 8124;                    // "new "
inline constexpr UINT kIdsFilteredScriptRows = 8126;  // "Filtered script for '%s': %ld rows"
inline constexpr UINT kIdsOutOfMemory = 8129;         // "Out of memory"
inline constexpr UINT kIdsStructuredReport = 8131;  // "Changes organized hierarchically by mode..."
inline constexpr UINT kIdsOldVersion = 8134;        // ":?Old version"
inline constexpr UINT kIdsOldProperty = 8135;       // "?Old property"
inline constexpr UINT kIdsNewVersion = 8136;        // ":?New version"
inline constexpr UINT kIdsNewProperty = 8137;       // "?New property"
inline constexpr UINT kIdsCurrentVersion = 8138;    // ":?Current version"
inline constexpr UINT kIdsCurrentProperty = 8139;   // "?Current property"
inline constexpr UINT kIdsCompareOldWithUpdated = 9010;  // "Compare old version of %1 with upda..."
inline constexpr UINT kIdsCompare = 9011;                // "Compare %1 with %2"
inline constexpr UINT kIdsCurrentState = 9012;           // "Current state of %1"

// A text of the change manager's string table ("" when it has none).
REPOCHANGES_API std::string ChangeString(UINT id);
REPOCHANGES_API HINSTANCE ChangesModule();

}  // namespace pm::repochanges

class REPOCHANGES_API CQNUpdateApp {
 public:
  CQNUpdateApp() = default;
  CQNUpdateApp(const CQNUpdateApp&) = delete;
  CQNUpdateApp& operator=(const CQNUpdateApp&) = delete;
  ~CQNUpdateApp();

  // Every call: the parent window, repository and save-local callback; the
  // first call also makes the fonts and metrics.
  void Prepare(HWND parent, DWORD repository, void (*saveLocal)());

  HWND m_hParent = nullptr;
  DWORD m_nRepository = 0;
  void (*m_pSaveLocal)() = nullptr;
  std::string m_strProfileName;  // kIdsChangeControlManager

  HFONT NormalFont() const { return m_hNormal; }
  HFONT BoldFont() const { return m_hBold; }
  HFONT UnderlinedFont() const { return m_hUnderlined; }
  HFONT FixedFont() const { return m_hFixed; }

  int m_nMargin = 0;
  int m_nIconWidth = 12;
  int m_nIconHeight = 12;
  int m_nTextHeight = 0;
  int m_nRowHeight = 0;  // 0 until the first call
  int m_nRowPitch = 0;

  // Settings of the section "object manager".
  std::string GetSetting(const char* key, const char* fallback = "") const;
  bool HasSetting(const char* key) const;
  void WriteSetting(const char* key, const std::string& value) const;

  // Globals of the running review.
  std::string m_strHelpFile;
  CUpdateFrame* m_pCurrentFrame = nullptr;
  bool m_bRunningModally = false;
  bool m_bApplyAllowed = false;

 private:
  HFONT m_hNormal = nullptr;
  HFONT m_hBold = nullptr;
  HFONT m_hUnderlined = nullptr;
  HFONT m_hFixed = nullptr;
};

namespace pm::repochanges {
REPOCHANGES_API CQNUpdateApp& UpdateApp();
}  // namespace pm::repochanges
