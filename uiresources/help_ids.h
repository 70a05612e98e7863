#pragma once
// The help contexts of the main program: the number g_helpid holds while a
// dialog, a report or a command runs, which the Help buttons, F1 and the
// registered help message open. Mostly a dialog's template number or the
// number of the string its window is titled with; each context has its own
// name here even where a dialog or string of the same number is named
// elsewhere. The comment says what the context belongs to:
//   dialog: "Caption"...  the dialog template of that number and caption;
//   text: "..."           the string of that number with that text;
//   command: kCmd...      the command of that number (command_ids.h);
//   context: ...          a topic of its own, with no template of its number;
//   offset: ...           no context itself, added to another number to make one.
// uiresources/tests/resource_ids_test.cpp checks every line against the
// compiled resources and that no context has two names.
// Header-only: constants, read without linking the resource library.
#include "platform/core/help_id.h"

namespace pm::uiresources {

// A help context: a distinct type, so that a bare number or a string,
// command or class id handed where one is expected does not compile.
using pm::platform::HelpId;
using pm::platform::HelpIdOfNumber;
using pm::platform::kNoHelp;
using pm::platform::NumberOf;

enum class StringId : UINT;
// The help context named by a string's own number (a message whose topic
// has the message's number).
constexpr HelpId HelpIdOfString(StringId id) { return HelpId{static_cast<UINT>(id)}; }

// clang-format off
inline constexpr HelpId kHelpNone{1};  // context: no particular topic, the help contents
inline constexpr HelpId kHelpStartup{201};  // dialog: "Ardel", the start-up dialog
inline constexpr HelpId kHelpAbout{380};  // dialog: "About Ardel"
inline constexpr HelpId kHelpTextFieldEditor{381};  // dialog: "Text Field Editor"
inline constexpr HelpId kHelpPreferences{382};  // dialog: "Preferences"
inline constexpr HelpId kHelpEntityAttributeEditor{383};  // dialog: "Entity and Attribute Dictionary Editor"
inline constexpr HelpId kHelpImportOpen{386};  // dialog: "Open", the file choice of the arrow dictionary's import
inline constexpr HelpId kHelpGoToActivity{387};  // dialog: "Go To Activity"
inline constexpr HelpId kHelpAddFeoDiagram{389};  // dialog: "Add New FEO Diagram"
inline constexpr HelpId kHelpSpellCheck{392};  // dialog: "Model Spelling Checker"
inline constexpr HelpId kHelpSpellOptions{393};  // dialog: "Spelling Checker Options"
inline constexpr HelpId kHelpZoom{404};  // dialog: "Zoom"
inline constexpr HelpId kHelpConfirmCutPasteOptions{410};  // dialog: "Confirm Cut & Paste", with the merge options
inline constexpr HelpId kHelpConfirmCutPaste{411};  // dialog: "Confirm Cut & Paste"
inline constexpr HelpId kHelpPurge{412};  // dialog: "Purge"
inline constexpr HelpId kHelpPrintSetup{425};  // context: the system's Print Setup dialog
inline constexpr HelpId kHelpActivityBoxCount{435};  // dialog: "Activity Box Count"
inline constexpr HelpId kHelpCostCenterEditor{440};  // dialog: "Cost Center Editor"
inline constexpr HelpId kHelpFileOpen{446};  // context: the File Open dialog
inline constexpr HelpId kHelpUdpDictionaryEditor{447};  // dialog: "User Defined Property Dictionary Editor"
inline constexpr HelpId kHelpSelectJunctionType{448};  // dialog: "Select Junction Type"
inline constexpr HelpId kHelpExportNodeTree{452};  // dialog: "Export Node Tree"
inline constexpr HelpId kHelpImportNodeTree{453};  // dialog: "Import Node Tree"
inline constexpr HelpId kHelpImportActivityCosts{454};  // dialog: "Import Activity Costs"
inline constexpr HelpId kHelpAutoSaveSetup{455};  // dialog: "Auto-Save Setup"
inline constexpr HelpId kHelpCopyInArrowData{457};  // dialog: "Copy In Arrow Data"
inline constexpr HelpId kHelpArrowDataEditor{460};  // dialog: "Arrow Data Editor"
inline constexpr HelpId kHelpSplitOptions{462};  // dialog: "Split Options"
inline constexpr HelpId kHelpDiagramManager{465};  // dialog: "Diagram Manager"
inline constexpr HelpId kHelpParagraphTextConversion{480};  // dialog: "Paragraph Text Conversion"
inline constexpr UINT kHelpCellButtonOffset = 490;  // offset: added to a dictionary view's help base for its grid's cell buttons
inline constexpr HelpId kHelpPrint{493};  // dialog: "Print"
inline constexpr HelpId kHelpOffPageReference{500};  // dialog: "Off-Page Arrow Reference"
inline constexpr HelpId kHelpImportWizard{532};  // dialog: "Step 1", the first page of the import wizard
inline constexpr HelpId kHelpImportColumns{533};  // dialog: "Step 2", the column page of an import
inline constexpr HelpId kHelpExportColumns{534};  // dialog: "step 2", the column page of an export
inline constexpr HelpId kHelpExportWizard{536};  // context: the first page of the export wizard
inline constexpr HelpId kHelpWizardFinish{538};  // dialog: "Finish", the closing page of the wizard
inline constexpr HelpId kHelpUdpValues{556};  // dialog: "UDP Values"
inline constexpr HelpId kHelpBitmapDictionary{561};  // dialog: "Bitmap Dictionary"
inline constexpr HelpId kHelpVisualDiagramDifference{568};  // dialog: "Visual Diagram Difference"
inline constexpr HelpId kHelpUdpListEditor{569};  // dialog: "Warning", the value list editor of a list UDP
inline constexpr HelpId kHelpExportActivitiesText{13000};  // context: File > Export > Activities, tab-delimited
inline constexpr HelpId kHelpExportArrowsText{13001};  // context: File > Export > Arrows, tab-delimited
inline constexpr HelpId kHelpExchangeExport{13002};  // context: the Save dialog of the exchange file export
inline constexpr HelpId kHelpPaletteExport{13003};  // context: the Save dialog of the palette export
inline constexpr HelpId kHelpImportActivitiesText{13004};  // context: File > Import > Activities, tab-delimited
inline constexpr HelpId kHelpImportArrowsText{13005};  // context: File > Import > Arrows, tab-delimited
inline constexpr HelpId kHelpExchangeImport{13006};  // context: the Open dialog of the exchange file import
inline constexpr HelpId kHelpEaxImport{13007};  // context: the import of the data modeller's entity and attribute file
inline constexpr HelpId kHelpPaletteImport{13008};  // context: the Open dialog of the palette import
inline constexpr HelpId kHelpReferent{13014};  // text: "Referent"
inline constexpr HelpId kHelpSaveAs{13021};  // context: the Save As dialog
inline constexpr HelpId kHelpDamagedArrowReport{13033};  // text: "Damaged Arrow Report"
inline constexpr HelpId kHelpImportDifferences{13063};  // text: "Import Differences"
inline constexpr HelpId kHelpArrowDataChanges{14100};  // text: "Changes to Arrow Data Associations"
inline constexpr HelpId kHelpDataStore{14296};  // text: "Data Store"
inline constexpr HelpId kHelpDiagramSelectionScaling{14329};  // text: "Diagram Selection and Scaling"
inline constexpr HelpId kHelpOrphanDiagramReport{14448};  // text: "Orphan Diagram Report"
inline constexpr HelpId kHelpArenaExportReport{14459};  // text: "Arena Export Report"
inline constexpr HelpId kHelpAddIdef3Scenario{14477};  // text: "Add New IDEF3 Scenario diagram"
inline constexpr HelpId kHelpDuplicateArrowReport{14578};  // text: "Duplicate Arrow Report"
inline constexpr HelpId kHelpReportPreview{15140};  // context: the report preview
inline constexpr HelpId kHelpExternalReference{16008};  // text: "External Reference"
inline constexpr HelpId kHelpReportPrinterSetup{25367};  // command: kCmdToolsReportsReportPrinterSetup
inline constexpr HelpId kHelpActivityCosts{33557};  // context: the costs of an activity, from the object dictionary
inline constexpr UINT kHelpDictionaryViewBase = 43000;  // offset: plus the dictionary kind, the help of a dictionary window
inline constexpr HelpId kHelpArrowUdpValues{55605};  // context: the UDP values of an arrow
// clang-format on

}  // namespace pm::uiresources
