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
#include "platform/core/wintypes.h"

namespace pm::uiresources {

// clang-format off
inline constexpr UINT kHelpNone = 1;  // context: no particular topic, the help contents
inline constexpr UINT kHelpStartup = 201;  // dialog: "Ardel", the start-up dialog
inline constexpr UINT kHelpAbout = 380;  // dialog: "About Ardel"
inline constexpr UINT kHelpTextFieldEditor = 381;  // dialog: "Text Field Editor"
inline constexpr UINT kHelpPreferences = 382;  // dialog: "Preferences"
inline constexpr UINT kHelpEntityAttributeEditor = 383;  // dialog: "Entity and Attribute Dictionary Editor"
inline constexpr UINT kHelpImportOpen = 386;  // dialog: "Open", the file choice of the arrow dictionary's import
inline constexpr UINT kHelpGoToActivity = 387;  // dialog: "Go To Activity"
inline constexpr UINT kHelpAddFeoDiagram = 389;  // dialog: "Add New FEO Diagram"
inline constexpr UINT kHelpSpellCheck = 392;  // dialog: "Model Spelling Checker"
inline constexpr UINT kHelpSpellOptions = 393;  // dialog: "Spelling Checker Options"
inline constexpr UINT kHelpZoom = 404;  // dialog: "Zoom"
inline constexpr UINT kHelpConfirmCutPasteOptions = 410;  // dialog: "Confirm Cut & Paste", with the merge options
inline constexpr UINT kHelpConfirmCutPaste = 411;  // dialog: "Confirm Cut & Paste"
inline constexpr UINT kHelpPurge = 412;  // dialog: "Purge"
inline constexpr UINT kHelpPrintSetup = 425;  // context: the system's Print Setup dialog
inline constexpr UINT kHelpActivityBoxCount = 435;  // dialog: "Activity Box Count"
inline constexpr UINT kHelpCostCenterEditor = 440;  // dialog: "Cost Center Editor"
inline constexpr UINT kHelpFileOpen = 446;  // context: the File Open dialog
inline constexpr UINT kHelpUdpDictionaryEditor = 447;  // dialog: "User Defined Property Dictionary Editor"
inline constexpr UINT kHelpSelectJunctionType = 448;  // dialog: "Select Junction Type"
inline constexpr UINT kHelpExportNodeTree = 452;  // dialog: "Export Node Tree"
inline constexpr UINT kHelpImportNodeTree = 453;  // dialog: "Import Node Tree"
inline constexpr UINT kHelpImportActivityCosts = 454;  // dialog: "Import Activity Costs"
inline constexpr UINT kHelpAutoSaveSetup = 455;  // dialog: "Auto-Save Setup"
inline constexpr UINT kHelpCopyInArrowData = 457;  // dialog: "Copy In Arrow Data"
inline constexpr UINT kHelpArrowDataEditor = 460;  // dialog: "Arrow Data Editor"
inline constexpr UINT kHelpSplitOptions = 462;  // dialog: "Split Options"
inline constexpr UINT kHelpDiagramManager = 465;  // dialog: "Diagram Manager"
inline constexpr UINT kHelpParagraphTextConversion = 480;  // dialog: "Paragraph Text Conversion"
inline constexpr UINT kHelpCellButtonOffset = 490;  // offset: added to a dictionary view's help base for its grid's cell buttons
inline constexpr UINT kHelpPrint = 493;  // dialog: "Print"
inline constexpr UINT kHelpOffPageReference = 500;  // dialog: "Off-Page Arrow Reference"
inline constexpr UINT kHelpImportWizard = 532;  // dialog: "Step 1", the first page of the import wizard
inline constexpr UINT kHelpImportColumns = 533;  // dialog: "Step 2", the column page of an import
inline constexpr UINT kHelpExportColumns = 534;  // dialog: "step 2", the column page of an export
inline constexpr UINT kHelpExportWizard = 536;  // context: the first page of the export wizard
inline constexpr UINT kHelpWizardFinish = 538;  // dialog: "Finish", the closing page of the wizard
inline constexpr UINT kHelpUdpValues = 556;  // dialog: "UDP Values"
inline constexpr UINT kHelpBitmapDictionary = 561;  // dialog: "Bitmap Dictionary"
inline constexpr UINT kHelpVisualDiagramDifference = 568;  // dialog: "Visual Diagram Difference"
inline constexpr UINT kHelpUdpListEditor = 569;  // dialog: "Warning", the value list editor of a list UDP
inline constexpr UINT kHelpExportActivitiesText = 13000;  // context: File > Export > Activities, tab-delimited
inline constexpr UINT kHelpExportArrowsText = 13001;  // context: File > Export > Arrows, tab-delimited
inline constexpr UINT kHelpExchangeExport = 13002;  // context: the Save dialog of the exchange file export
inline constexpr UINT kHelpPaletteExport = 13003;  // context: the Save dialog of the palette export
inline constexpr UINT kHelpImportActivitiesText = 13004;  // context: File > Import > Activities, tab-delimited
inline constexpr UINT kHelpImportArrowsText = 13005;  // context: File > Import > Arrows, tab-delimited
inline constexpr UINT kHelpExchangeImport = 13006;  // context: the Open dialog of the exchange file import
inline constexpr UINT kHelpEaxImport = 13007;  // context: the import of the data modeller's entity and attribute file
inline constexpr UINT kHelpPaletteImport = 13008;  // context: the Open dialog of the palette import
inline constexpr UINT kHelpReferent = 13014;  // text: "Referent"
inline constexpr UINT kHelpSaveAs = 13021;  // context: the Save As dialog
inline constexpr UINT kHelpDamagedArrowReport = 13033;  // text: "Damaged Arrow Report"
inline constexpr UINT kHelpImportDifferences = 13063;  // text: "Import Differences"
inline constexpr UINT kHelpArrowDataChanges = 14100;  // text: "Changes to Arrow Data Associations"
inline constexpr UINT kHelpDataStore = 14296;  // text: "Data Store"
inline constexpr UINT kHelpDiagramSelectionScaling = 14329;  // text: "Diagram Selection and Scaling"
inline constexpr UINT kHelpOrphanDiagramReport = 14448;  // text: "Orphan Diagram Report"
inline constexpr UINT kHelpArenaExportReport = 14459;  // text: "Arena Export Report"
inline constexpr UINT kHelpAddIdef3Scenario = 14477;  // text: "Add New IDEF3 Scenario diagram"
inline constexpr UINT kHelpDuplicateArrowReport = 14578;  // text: "Duplicate Arrow Report"
inline constexpr UINT kHelpReportPreview = 15140;  // context: the report preview
inline constexpr UINT kHelpExternalReference = 16008;  // text: "External Reference"
inline constexpr UINT kHelpReportPrinterSetup = 25367;  // command: kCmdToolsReportsReportPrinterSetup
inline constexpr UINT kHelpActivityCosts = 33557;  // context: the costs of an activity, from the object dictionary
inline constexpr UINT kHelpDictionaryViewBase = 43000;  // offset: plus the dictionary kind, the help of a dictionary window
inline constexpr UINT kHelpArrowUdpValues = 55605;  // context: the UDP values of an arrow
// clang-format on

}  // namespace pm::uiresources
