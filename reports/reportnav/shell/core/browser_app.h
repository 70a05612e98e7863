#pragma once
// The browser's application object and process-wide state, and the
// start-up and shut-down order that the library's exports run.
#include <string>

#include "platform/core/wintypes.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

// String-table numbers the shell uses.
inline constexpr UINT kStrCaption = 6012;       // "Data Browser"
inline constexpr UINT kStrLogReports = 6111;    // "Quillon Log Reports"
inline constexpr UINT kStrViewOnReport = 6121;  // view assigned to a query definition
inline constexpr UINT kStrProfileFile = 6151;   // "tevro40.ini"
inline constexpr UINT kStrIllegalPath = 6152;
inline constexpr UINT kStrLoginFailed = 6153;
inline constexpr UINT kStrNoPrinter = 6169;
inline constexpr UINT kStrBold = 6416;
inline constexpr UINT kStrItalic = 6417;
inline constexpr UINT kStrUnderline = 6418;
inline constexpr UINT kStrMissingString = 6421;
// The other ids LoadBrowserString is given, named after their texts.
inline constexpr UINT kStrSave = 2289;      // "&Save..."
inline constexpr UINT kStrFindHint = 6006;  // "You can enclose expressions in parentheses and c..."
inline constexpr UINT kStrNotValidValue = 6021;          // "'%s' is not a valid value for %s"
inline constexpr UINT kStrDuplicateEditSequence = 6023;  // "Duplicate edit sequence number %d f..."
inline constexpr UINT kStrConflictingOperationTypes = 6024;  // "Conflicting operation types for..."
inline constexpr UINT kStrConflictingProcedures = 6025;  // "Conflicting stored procedures for e..."
inline constexpr UINT kStrMissingEditOperationId = 6026;  // "Missing edit operation ID in '%s'"
inline constexpr UINT kStrMissingOpenAngle = 6027;        // "Missing '<' in '%s'"
inline constexpr UINT kStrMissingCloseAngle = 6028;       // "Missing '>' in '%s'"
inline constexpr UINT kStrNoItemDataType = 6029;  // "No data type defined for item %d in edit o..."
inline constexpr UINT kStrQueryBeforeItemSequence = 6030;  // "Query specified before item seque..."
inline constexpr UINT kStrQualifierWithoutSequence = 6031;  // "Item qualifier specified without..."
inline constexpr UINT kStrEditOperationOmitted = 6032;      // "Edit operation %d omitted"
inline constexpr UINT kStrEditOperationNoColumns = 6033;  // "Edit operation %d specifies no col..."
inline constexpr UINT kStrNoStoredProcedure = 6034;  // "No stored procedure specified for edit..."
inline constexpr UINT kStrEditItemSkipped = 6035;    // "Edit item %d skipped for edit operation %d"
inline constexpr UINT kStrInvalidColumnSequence = 6036;  // "Invalid sequence number for column %d"
inline constexpr UINT kStrNoRowsFound = 6038;            // "No rows found"
inline constexpr UINT kStrCommitChanges = 6039;          // "OK to commit changes?"
inline constexpr UINT kStrApplyingChanges = 6040;        // "Applying changes..."
inline constexpr UINT kStrReportFormat = 6080;           // "Report Format:  "
inline constexpr UINT kStrViewDoesNotApply = 6089;  // "View '%s' cannot be applied to report '%..."
inline constexpr UINT kStrInvalidEditOperation = 6129;   // "Invalid edit operation '%c' in '%s'"
inline constexpr UINT kStrUnnamed = 6145;                // "[unnamed]"
inline constexpr UINT kStrHeaderTemplate = 6164;         // "%TitleDetails"
inline constexpr UINT kStrFooterTemplate = 6165;         // "Rows %FirstRow to %LastRow"
inline constexpr UINT kStrPageNoTemplate = 6166;         // "%PageNo"
inline constexpr UINT kStrBorder = 6183;                 // "Border"
inline constexpr UINT kStrRowDividers = 6184;            // "Row dividers"
inline constexpr UINT kStrColumnDividers = 6185;         // "Column dividers"
inline constexpr UINT kStrTitleElement = 6189;           // "Title"
inline constexpr UINT kStrColumnHeadings = 6190;         // "Column headings"
inline constexpr UINT kStrHeadersAndFooters = 6191;      // "Headers and footers"
inline constexpr UINT kStrBodyText = 6192;               // "Body text"
inline constexpr UINT kStrHeaderElement = 6193;          // "Header"
inline constexpr UINT kStrFooterElement = 6194;          // "Footer"
inline constexpr UINT kStrPageNumber = 6195;             // "Page number"
inline constexpr UINT kStrTitleTemplate = 6196;          // "%Title"
inline constexpr UINT kStrAlignLeft = 6197;              // "Left"
inline constexpr UINT kStrAlignCenter = 6198;            // "Center"
inline constexpr UINT kStrAlignRight = 6199;             // "Right"
inline constexpr UINT kStrAlignInside = 6200;            // "Inside"
inline constexpr UINT kStrAlignOutside = 6201;           // "Outside"
inline constexpr UINT kStrClearAll = 6212;               // "C&lear All"
inline constexpr UINT kStrClose = 6213;                  // "C&lose"
inline constexpr UINT kStrHtmExtension = 6215;           // ".htm"
inline constexpr UINT kStrHtmlFileFilter = 6216;         // "HTML File (*.htm)|*.htm||"
inline constexpr UINT kStrNowrap = 6238;                 // "NOWRAP"
inline constexpr UINT kStrHtmlTargetDescription = 6243;  // "Convert the result set into an HTML..."
inline constexpr UINT kStrCsvExtension = 6249;           // ".csv"
inline constexpr UINT kStrCsvFileFilter = 6250;          // "CSV File (*.csv)|*.csv||"
inline constexpr UINT kStrCsvTargetDescription = 6251;  // "Convert the result set into a CSV (c..."
inline constexpr UINT kStrErrorOpeningSource = 6276;    // "Error opening '%s'"
inline constexpr UINT kStrErrorReadingSource = 6277;  // "Error reading '%s'. This source may no..."
inline constexpr UINT kStrSiteMapOpenError = 6284;    // "Error opening site-map file '%s'"
inline constexpr UINT kStrSiteMapWriteError = 6285;   // "Error writing site-map file '%s'"
inline constexpr UINT kStrUnsavedSiteChanges = 6287;  // "There are unsaved changes to web-site..."
inline constexpr UINT kStrNoSiteInformation = 6288;  // "File '%s' does not contain valid web-si..."
inline constexpr UINT kStrHtmlResourceError = 6299;  // "Error loading HTML resource '%s'"
inline constexpr UINT kStrHtmlElementMissing = 6300;  // "HTML element '%s' is missing in source"
inline constexpr UINT kStrDelete = 6303;              // "Delete"
inline constexpr UINT kStrEditHtml = 6305;            // "Edit HTML..."
inline constexpr UINT kStrInsertHalvaneComponent = 6309;  // "Insert Halvane Report Component..."
inline constexpr UINT kStrHtmlOpenError = 6311;           // "Error opening HTML file '%s'"
inline constexpr UINT kStrHtmlWriteError = 6312;          // "Error writing HTML file '%s'"
inline constexpr UINT kStrInvalidLinks = 6314;  // "Some links in '%s' are not valid. Do you wan..."
inline constexpr UINT kStrUntitled = 6323;      // "[untitled]"
inline constexpr UINT kStrInvalidUrl = 6325;    // "Not a valid URL"
inline constexpr UINT kStrAnchorNotFound = 6326;        // "The anchor identifier was not found"
inline constexpr UINT kStrFileDoesNotExist = 6327;      // "The file does not exist"
inline constexpr UINT kStrAnyAnchor = 6331;             // "[any]"
inline constexpr UINT kStrEditHalvaneComponent = 6333;  // "Edit Halvane Report Component..."
inline constexpr UINT kStrTagText = 6339;               // "text"
inline constexpr UINT kStrInvalidHalvaneTag = 6340;     // "Invalid Halvane tag '%s'"
inline constexpr UINT kStrInvalidTagSyntax = 6341;      // "Invalid tag syntax: '%s'"
inline constexpr UINT kStrHtmlBufferUnderflow = 6344;   // "Internal error: HTML buffer underflow"
inline constexpr UINT kStrNoEligibleComponent = 6354;  // "Export failed. Template '%s' does not..."
inline constexpr UINT kStrExportFailed = 6357;         // "Internal error. Export failed"
inline constexpr UINT kStrIsDefined = 6358;            // "IS DEFINED?"
inline constexpr UINT kStrHasValue = 6359;             // "HAS VALUE?"
inline constexpr UINT kStrFromSource = 6361;           // " from '%1'"
inline constexpr UINT kStrExportedReport = 6380;       // "Exported report"
inline constexpr UINT kStrTemplate = 6381;             // "Template"
inline constexpr UINT kStrNonHalvanePage = 6382;       // "Non-Halvane page"
inline constexpr UINT kStrPageType = 6383;             // "Type"
inline constexpr UINT kStrPageFile = 6384;             // "File"
inline constexpr UINT kStrPageTemplate = 6385;         // "Template"
inline constexpr UINT kStrPageReport = 6386;           // "Report"
inline constexpr UINT kStrPageExported = 6387;         // "Exported"
inline constexpr UINT kStrPageExportedBy = 6388;       // "Exported by"
inline constexpr UINT kStrPageDescription = 6389;      // "Description"
inline constexpr UINT kStrPageFileSize = 6390;         // "File size"
inline constexpr UINT kStrSiteFile = 6391;             // "File"
inline constexpr UINT kStrSiteFileSize = 6392;         // "File size"
inline constexpr UINT kStrSiteCreated = 6393;          // "Created"
inline constexpr UINT kStrSiteCreatedBy = 6394;        // "Created by"
inline constexpr UINT kStrSiteModified = 6395;         // "Modified"
inline constexpr UINT kStrSiteModifiedBy = 6396;       // "Modified by"
inline constexpr UINT kStrSiteDescription = 6397;      // "Description"
inline constexpr UINT kStrPageCreated = 6399;          // "Created"
inline constexpr UINT kStrPageModified = 6400;         // "Modified"
inline constexpr UINT kStrPageCreatedBy = 6401;        // "Created by"
inline constexpr UINT kStrPageModifiedBy = 6402;       // "Modified by"
inline constexpr UINT kStrPageResultSet = 6403;        // "Result set"
inline constexpr UINT kStrIllegalQualifier = 6404;     // "Illegal qualifier '%s' after '^' in %s"
inline constexpr UINT kStrOneRow = 6408;               // "1 row"
inline constexpr UINT kStrRows = 6409;                 // "%d rows"
inline constexpr UINT kStrOneRowMatched = 6410;        // "1 row matched"
inline constexpr UINT kStrRowsMatched = 6411;          // "%d rows matched"
inline constexpr UINT kStrOneRowSelected = 6412;       // "1 row selected"
inline constexpr UINT kStrRowsSelected = 6413;         // "%d rows selected"
inline constexpr UINT kStrDdeTargetDescription = 6414;  // "Send the output to another applicati..."
inline constexpr UINT kStrFextelTargetDescription = 6415;  // "Create a Fextel data file and lau..."
inline constexpr UINT kStrFextelFileFilter = 6422;         // "Fextel Data File (*.kwd)|*.kwd||"
inline constexpr UINT kStrClear = 6437;                    // "Cl&ear"
inline constexpr UINT kStrBrsTargetDescription = 6442;  // "Dumps the result set into a Browser..."
inline constexpr UINT kStrBrsFileFilter = 6443;         // "Browser Result Set File (*.brs)|*.brs||"
inline constexpr UINT kStrBrsExtension = 6444;          // ".brs"
inline constexpr UINT kStrCsvSource = 6456;             // "CSV file"
inline constexpr UINT kStrCsvSourceText = 6457;         // "Comma-separated files hold..."
inline constexpr UINT kStrBrsSource = 6458;             // "BRS file"
inline constexpr UINT kStrBrsSourceText = 6459;         // "A browser result set file holds..."
inline constexpr UINT kStrActiveModelSource = 6460;     // "Active model"
inline constexpr UINT kStrModelSourceText = 6461;       // "Information from the active model..."
inline constexpr UINT kStrCsvFilesFilter = 6462;        // "CSV files(*.csv)|*.csv||"
inline constexpr UINT kStrBrsFilesFilter = 6463;        // "Browser result set files(*.brs)|*.brs||"
inline constexpr UINT kStrImportReadError = 6445;       // "Error reading import file %s"
inline constexpr UINT kStrSortAscending = 6448;         // "Sort ascending"
inline constexpr UINT kStrSortDescending = 6449;        // "Sort descending"
inline constexpr UINT kStrImportOpenError = 6453;       // "Error opening import file %s"

// The profile section of every browser setting.
inline constexpr const char* kProfileSection = "object manager";
// The base name of data files without a session.
inline constexpr const char* kNoSessionName = "tevro";

class CKwBrowserApp {
 public:
  // Sets the profile file name from string 6151; answers 1.
  BOOL InitInstance();
  // Answers 0; the browser's state goes only with ResetBrowser.
  int ExitInstance() { return 0; }
  // A session call-back that answers nonzero and a connection text.
  bool NeedsLogin();
  LONG_PTR Login();
  void Logout();
  void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
  std::string GetDataFolder() const { return dataFolder_; }
  // 1 when the platform has default printer settings; else message 6169.
  BOOL CheckDefaultPrinter();

  // The profile of section "object manager"; a missing value reads as the default.
  std::string GetProfileString(const char* key, const char* fallback = "") const;
  BOOL WriteProfileString(const char* key, const char* value) const;

  const std::string& ProfileName() const { return profileName_; }
  const std::string& ObjectName() const { return objectName_; }
  void SetObjectName(const std::string& name) { objectName_ = name; }
  LONG_PTR LoginHandle() const { return login_; }

 private:
  std::string profileName_;
  std::string objectName_;
  LONG_PTR login_ = 0;
  std::string dataFolder_;
};

CKwBrowserApp& BrowserApp();

// Process-wide browser state.
struct BrowserState {
  std::string helpFile;
  bool frame = false;  // the frame is open
  KWBRSESSION session;
  KWBRSESSIONPROC sessionProc = nullptr;
  KWBRMESSAGEPROC messageProc = nullptr;
  KWBRHOOKPROC hook = nullptr;
  DWORD flags = 0;
  LOGFONT font{};
  std::string fontSpec;
  std::string caption;     // of message boxes
  bool resources = false;  // the shared drawing resources were made
  // The user cancelled a parameter prompt (a value or the log filter) of
  // the run under way: the run ends as cancelled, not as one without rows.
  bool promptCancelled = false;
};
BrowserState& Browser();

// The primary language of the system's default language (0x04 Chinese,
// 0x09 English, 0x11 Japanese, 0x12 Korean).
int SystemPrimaryLanguage();

// The library's module (its resources).
HINSTANCE BrowserModule();
// String `id` of the library; empty (and *found false) when missing.
std::string LoadBrowserString(UINT id, bool* found = nullptr);

// Asks the session call-back for the current session; answers its answer
// (1 with the default call-back).
int RefreshSession();

// The connection text with the value of every password key
// ("PWD=", "Password=", ...) and the password of "user/password@server"
// replaced by asterisks.
std::string MaskConnectionPassword(const std::string& text);

// The row filter of the output archive's save: every row of another table
// (the rows of nested tables) is kept; a row of the archive table (data:
// its handle) only while its "Output Rtm" cell is not null.
int IsArchiveRowKept(HRTMROW row, void* archiveTable);

// The bodies of the exports.
void InitBrowser(const char* helpFile);
int OpenBrowser(HWND parent, KWBRSESSIONPROC session, KWBRMESSAGEPROC message, KWBRHOOKPROC hook,
                HRTM reports, DWORD flags, const char* dataFolder);
void ResetBrowser();
int ExecuteBrowserReport(const char* path);
void ActivateBrowser();
int FilterBrowserMessage(void* message);
void BrowserIdle();
// Run when the library comes into the process: makes the process-wide
// objects that unloading uses, so that they outlive the library's own.
void LoadBrowser();
// Run when the library leaves the process: ResetBrowser, then the drawing resources go.
void UnloadBrowser();

// Tests: forgets the process-wide state as if the library were loaded anew
// (the message serials keep counting).
void ResetBrowserStateForTests();

// Test hosts only: the browser opens with web publishing reachable (0x40 is
// not added to the flags).
void KeepWebPublishingForTests(bool keep);

}  // namespace pm::reportnav
