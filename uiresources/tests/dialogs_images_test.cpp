// The dialog catalogue and the pictures of the resource library: every
// template with its caption, control count, texts and control classes; every
// bitmap, cursor and icon with its size, colour depth and hot spot, read back
// from the compiled module.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::DialogTemplate;
using pm::platform::FindResourceBytes;
using pm::platform::LoadDialogTemplate;

// Little-endian reads that fail the test instead of reading past the end.
struct Reader {
  // The bytes are only viewed here, so whatever owns them must outlive the reader.
  std::span<const BYTE> data;
  // Starts true and is cleared by a failed read. No later read sets it again, so one check after a
  // run of reads covers the whole run.
  bool ok = true;
  // Combines two bytes, low byte first: 0x42 followed by 0x4D gives 0x4D42. The result is widened
  // to 32 bits so that U32 can shift it without touching a sign bit.
  uint32_t U16(size_t at) {
    // The comma expression clears ok and then yields 0. A caller therefore gets a harmless value
    // and goes on, and must look at ok to tell a real zero from a read past the end.
    if (at + 2 > data.size()) return ok = false, 0;
    return data[at] | data[at + 1] << 8;
  }
  // Built from two U16 reads, so each half is checked against the end by itself. With only two
  // bytes left, the low half is real, the high half is 0 and ok becomes false.
  uint32_t U32(size_t at) { return U16(at) | U16(at + 2) << 16; }
  // Keeps the sign of header fields such as the height of a bitmap, where a negative number means
  // rows stored top-down. 0xFFFFFFFF reads as -1.
  int32_t I32(size_t at) { return static_cast<int32_t>(U32(at)); }
};

// --- Dialog templates --------------------------------------------------------

struct DialogCase {
  // Handed unchanged to LoadDialogTemplate. The "#n" spelling is the one Windows resource
  // functions take for a numbered resource, so one string field serves numbered and named
  // templates alike.
  const char* name;     // "#n" for a number
  // Null is compared as an empty caption and also demands that the WS_CAPTION style be absent. A
  // template with a title bar but no title would need "" here instead.
  const char* caption;  // nullptr: the template has no caption
  // Counts the controls of the whole template, including those whose text is not listed below, so
  // it is often larger than the number of texts.
  int controls;
  // A selection, not a full list: further controls may stand between the listed ones. The
  // comparison is exact, so trailing blanks, ampersands and line breaks belong to the expected
  // text.
  std::vector<std::string> texts;    // texts in the order of the template (OK, Cancel, Help apart)
  // A class listed here must occur at least once in the template. Classes that are not listed are
  // not reported, and neither is a second control of a listed class.
  std::vector<std::string> classes;  // special control classes
};

// The table is built at the first call and shared by the tests of this catalogue, which walk the
// same constant rows. A new row is therefore covered by the picture, button and id tests as well,
// without further changes.
const std::vector<DialogCase>& Dialogs() {
  static const std::vector<DialogCase> cases = {
      {"#201",
       "Ardel",
       15,
       {"I would like to ", "&Create model ", "&Open model", "Open &model from Quillon", "&Name :"},
       {}},
      {"#202", "UDP Keyword Dictionary", 6, {"&Export...", "&Import..."}, {}},
      {"#380", "About Ardel", 0, {}, {}},
      {"#381",
       "Text Field Editor",
       14,
       {"Editor Caption:", "SAVE", "PRINT", "FIND", "REPLACE"},
       {}},
      {"#382",
       "Preferences",
       21,
       {"General", "Create &windows on model load", "Display &UOW properties", "Use &Ardel Colors",
        "Display UDP &Marker"},
       {}},
      {"#383",
       "Entity and Attribute Dictionary Editor",
       18,
       {"Entit&y:", "&Exchange with Tevro", "&Add", "U&pdate", "&Delete",
        "Definition of selected E&ntity...", "Attr&ibute:", "Close", "&Help"},
       {}},
      {"#384",
       "Dialog",
       14,
       {"&Model:", "Diagram", "&Context", "&Decomposition ", "&Node Tree"},
       {}},
      {"#385",
       nullptr,
       3,
       {"Import as new entities and attributes", "Ardel only",
        "Update by Name (for abnormal circumstances)"},
       {}},
      {"#386",
       "Open",
       17,
       {"File &name:", "&Folders:", "List files of &type:", "Dri&ves:", "&Read only"},
       {}},
      {"#387",
       "Go To Activity",
       8,
       {"Model Name:", "&Activity:", "Pur&ge..."},
       {"SftTreeControl32"}},
      {"#388",
       "Merge Model Dictionaries",
       11,
       {"&Merge activity and arrow dictionaries and their associated costs and UDPs from model:",
        "into model:", "current model name", "Overwrite existing &fields",
        "Rename matching &arrows"},
       {}},
      {"#389",
       "Add New FEO Diagram",
       11,
       {"&Name of new diagram:", "FEO Of ", "C&ontext Diagram", "&Decomposition Diagram",
        "&Source Diagram Name:"},
       {}},
      {"#390",
       "Ardel Web Publisher",
       46,
       {"Output director&y:", "Printer Driver (PostScript Required) ", "System Default",
        "Orientation: Landscape", "Print Set&up..."},
       {}},
      {"#391", "Ardel Web Publisher:  Annotation", 5, {"Options:"}, {"SftTreeControl32"}},
      {"#392", "Model Spelling Checker", 7, {"Model:"}, {}},
      {"#393",
       "Spelling Checker Options",
       9,
       {"Fields to be checked:", "&Dictionaries...", "&Options...", "&Languages...",
        "Check Spelling..."},
       {"SftTreeControl32"}},
      {"#394", "Data Usage Editor", 5, {"Arrow Da&ta..."}, {"SftTreeControl32"}},
      {"#404",
       "Zoom",
       14,
       {"Zoom level", "Show full &sheet", "Show &border", "Show &full diagram", "&100 %"},
       {}},
      {"#410",
       "Confirm Cut & Paste",
       21,
       {"Activities:", "Cut from", "Paste to", "Diagram:", "Model:"},
       {}},
      {"#411",
       "Confirm Cut & Paste",
       15,
       {"Activities:", "Cut from", "Paste to", "Diagram:", "Model:"},
       {}},
      {"#412", "Purge", 7, {"Unused Items:", "&Select All", "&Deselect All"}, {}},
      {"#413",
       "Activity Cost",
       22,
       {"Activity:", "&Compute from decompositions", "&Override decompositions",
        "&Frequency:", "Cost Center &Editor..."},
       {"SftTreeControl32"}},
      {"#414",
       "Arrow Dictionary Editor",
       29,
       {"Arr&ow Name:", "Arrow Dictionar&y:", "&Arrow Definition:", "&Arrow Note:", "&Status"},
       {"SftTreeControl32"}},
      {"#419",
       "Diagram Object Dictionary Editor",
       56,
       {"Data Store:", "Auth&or Name:", "&Name: ", "&Definition: ", "&Source: "},
       {"SftBoxControl32"}},
      {"#420",
       "Border Arrow Editor",
       8,
       {"Arrow Name:", "Dummy arrow name", "How do you want to resolve this tunnel? ",
        "&Resolve it to border arrow", "&Change it to resolved rounded tunnel"},
       {}},
      {"#430",
       "Model Report",
       32,
       {"Model:", "Model Name Goes Here", "Model Report Dictionary Options", "Model &Name",
        "&Definition"},
       {}},
      {"#431",
       "Diagram Object Report",
       100,
       {"Model:", "Standard Reports:", "Update", "New", "Delete", "Report on:", "Activities"},
       {}},
      {"#432",
       "Arrow Report",
       69,
       {"Model:", "Model Name Goes Here", "Arrow Options", "Arrow &Name", "&Diagram Arrows"},
       {}},
      {"#434",
       "Model Consistency Report",
       12,
       {"Model:", "Model Name Goes Here", "Report Activities Without &Control Arrows",
        "Report Unnamed &IDEF3 Arrows", "Pre&view...", "&Print...", "&Report..."},
       {}},
      {"#435",
       "Activity Box Count",
       10,
       {"&IDEF0", "&DFD", "IDEF&3", "Include &Externals && Data Stores",
        "&Number of activities in this decomposition (0-8):"},
       {"msctls_updown32"}},
      {"#436", "Language", 5, {"Select Language:"}, {}},
      {"#440",
       "Cost Center Editor",
       14,
       {"&Cost center name (to be added after selected cost center):", "C&ost centers:",
        "&Definition", "&Add", "&Update"},
       {"SftTreeControl32"}},
      {"#444",
       "Activity Based Costing Report",
       59,
       {"Model:", "Model Name Goes Here", "&Start from activity:", "Activity Options",
        "Activity &name"},
       {}},
      {"#445",
       "Data Usage Report",
       63,
       {"Standard Reports:", "Update", "New", "Delete", "Model:"},
       {}},
      {"#447",
       "User Defined Property Dictionary Editor",
       30,
       {"User-De&fined Property (UDP)  to be added after selected property:",
        "User-Def&ined Properties:", "Datatype&:", "&Add", "&Update"},
       {}},
      {"#448",
       "Select Junction Type",
       12,
       {"AND", "OR", "XOR", "Asynchronous:", "Synchronous: ", "Exclusive OR: ", "Cancel"},
       {}},
      {"#449",
       "Diagram Object UDP Filter",
       13,
       {"&Keywords:", "Display UDPs", "&Every", "A&ny", "Display UDPs &without Keywords"},
       {}},
      {"#452",
       "Export Node Tree",
       18,
       {"Model Name: ", "&Starting activity:", "&Top level:", "Spin1", "Update Option "},
       {"msctls_updown32"}},
      {"#453",
       "Import Node Tree",
       8,
       {"Model name: ",
        "\nAn invalid file could CORRUPT your model.\n\nIf you have not done so, you should SAVE "
        "your model before continuing.\n",
        "&Save Model", "C&ontinue", "Options "},
       {}},
      {"#454",
       "Import Activity Costs",
       15,
       {"Model Name: ", "New activities", "&Ignore", "Add to &dictionary", "Add to &model",
        "Update option", "&Replace", "&Add", "Import costs of &leaf activities only",
        "Import all c&osts", "Cost options"},
       {}},
      {"#455",
       "Auto-Save Setup",
       17,
       {"Invoke &Auto-Save every", "Auto-Save Mode", "Use &SaveAs dialog",
        "Use &temporary (.XVB) File", "Use queue", "( XVQU0000.XV1 -- XVQUnnnn.XV1)"},
       {"msctls_updown32"}},
      {"#456", "Font", 26, {"&Font:", "Fo&nt Style:", "&Size:", "&Apply", "Effects"}, {}},
      {"#457", "Copy In Arrow Data", 6, {"Copy Data To Arrow"}, {}},
      {"#458", "Target Tevro Model", 4, {"Choose the Target Tevro model for XVX export:"}, {}},
      {"#459",
       "Dialog",
       14,
       {"&Standard", "Custo&m", "S&hape", "&Bitmap", "&Left Justify Bitmap"},
       {}},
      {"#460",
       "Arrow Data Editor",
       12,
       {"Arrow &Name:", "Clear", "&Migrate...", "Copy &In...", "&Commit"},
       {"SftBoxControl32", "SftTreeControl32"}},
      {"#462",
       "Split Options",
       7,
       {"&Name for new model: ", "&Copy entire dictionaries", "&Enable Merge/Overwrite Option"},
       {}},
      {"#463",
       "Draw Style",
       16,
       {"Model Name:", "Model 1", "&Methodology Specific", "&Bitmap", "&Shape"},
       {}},
      {"#465",
       "Diagram Manager",
       16,
       {"&Model:", "Diagram Type", "&Decomposition", "Conte&xt", "&Node Tree", "&FEO", "&Swim Lane",
        "&Organization Chart", "IDEF3 &Scenario", "O&rder  Scenarios...", "&Go To", "De&lete",
        "&Close", "&Help"},
       {}},
      {"#466",
       "External Reference",
       11,
       {"Reusable External References:", "Arrow", "Entity", "Other"},
       {"SftBoxControl32"}},
      {"#467",
       "IDEF3 Scenario Diagrams",
       9,
       {"Current IDEF3 diagram in model body:", "Diagrams available for re-ordering: ", "Up",
        "Down"},
       {}},
      {"#468",
       "Diagram Dictionary Editor",
       20,
       {"Node:", "Node no. and dgr. name", "Type", "&Std. Diagram", "&Node Tree"},
       {}},
      {"#473", "Resolve Possible Renamed Entities", 5, {"Entity:", "Is A Rename Of:", "Done"}, {}},
      {"#474",
       "Resolve Possible Renamed Attributes",
       7,
       {"In Entity:", "New Attribute:", "Is A Rename Of:", "Done"},
       {}},
      {"#476",
       "Diagram Report",
       143,
       {"Activity Options", "Name", "Definition", "Source", "Status"},
       {}},
      {"#478",
       "Customize Dictionary Editor",
       15,
       {"A&vailable properties:", "&Add >>", " << &Remove", "&Displayed properties:", "UP", "DOWN",
        "Ro&w height:", "lines of text"},
       {"msctls_updown32"}},
      {"#479", "Open", 13, {"File &name:", "&Folders:", "List files of &type:", "Dri&ves:"}, {}},
      {"#480",
       "Paragraph Text Conversion",
       8,
       {"The  model being loaded is from a previous version. This version supports auto word "
        "wrapping. Text fields of older models can be converted based on the option you select "
        "below:",
        "Convert single carriage returns to spaces and double carriage returns to single carriage "
        "returns.",
        "Convert single carriage returns to spaces and multiple carriage returns remain unchanged.",
        "No conversion.",
        "Use this selection for all future paragraph text conversions and do not show this dialog "
        "again."},
       {}},
      {"#489",
       "Dictionary",
       9,
       {"Custom1", "&Customize...", "&Export...", "&Import...", "&Print..."},
       {"GXWND"}},
      {"#490",
       "Reference Object Type",
       7,
       {"Select object type to associate with", "Entity", "Arrow", "Other", "&Help"},
       {}},
      {"#491",
       "Ardel File Update Utility",
       6,
       {"Continue",
        "This Utility will convert Ardel XV1 files saved by versions older than 2.0 to 4.0. The "
        "converted files cannot be opened by versions older than 4.0.",
        "Close", "About",
        "It is therefore recommended that you either make backup copies of the original files or "
        "that you save the converted files to a different directory or both."},
       {}},
      {"#492",
       "About Ardel File Update Utility",
       4,
       {"#25101", "Ardel File Update Utility Version 4.1.4"},
       {}},
      {"#493",
       "Print",
       44,
       {"Printer", "&Name:", "&Properties", "Status:", "Type:"},
       {"SftTreeControl32"}},
      {"#495",
       nullptr,
       18,
       {"Name", "Drawing ", "Show bo&xes", "Show Role Group Name", "Show Role Name"},
       {}},
      {"#500",
       "Off-Page Arrow Reference",
       10,
       {"Diagram:", "Destination border", "&Input", "&Control", "&Mechanism",
        "OK and Go To Diagram", "OK and Remain In Current Diagram", "Cancel", "&Help"},
       {}},
      {"#501",
       "Name",
       9,
       {"Name List Title -- Replace at runtime", "&Author: ", "&Reference Number:", "Spin1"},
       {"SftBoxControl32", "msctls_updown32"}},
      {"#502", "Name", 2, {"TODO: layout property page"}, {}},
      {"#503", "Definition", 8, {"Name:", "&Definition:", "&Note:"}, {}},
      {"#505", nullptr, 17, {"Name:", "&WORKING", "DRA&FT", "&RECOMMENDED", "&PUBLICATION"}, {}},
      {"#506", "Source", 4, {"Name:"}, {}},
      {"#508",
       "UOW",
       14,
       {"Name:", "&Objects: ", "&Facts: ", "&Description: ", "&Constraints: "},
       {}},
      {"#512",
       "Font",
       21,
       {"NAME", "NAME", "&Font:", "Fo&nt Style:", "&Size:", "Effects", "&Underline", "Stri&keout",
        "Sample", "Sc&ript:", "Apply settings to ", "All activities in this diagram",
        "All activities in this model", "All instances of this Arrow", "Global ",
        "Change all &occurrences of font in model"},
       {}},
      {"#514", "UDP Values", 5, {"Custom1", "Name:", "&Filter...", "&Dictionary..."}, {"GXWND"}},
      {"#515",
       "Color",
       13,
       {"Radio A", "Radio B", "Radio C", "Sample", "Default", "Set for all occurrences of object",
        "Add", "Edit", "Reset"},
       {}},
      {"#520", "Name", 4, {"Diagram &Name: ", "&Author :"}, {}},
      {"#521",
       nullptr,
       12,
       {"Name:", "C-Nu&mber: ", "&Used At: ", "Pa&ge number: ", "&Node number: "},
       {}},
      {"#523", nullptr, 5, {"Name:", "Diagram Text: "}, {}},
      {"#524", "Text", 6, {"&Normal", "&Purpose", "&Viewpoint"}, {}},
      {"#525",
       "Name",
       6,
       {"&Name:", "&Replace all occurrences of this arrow name in model", "&Author: "},
       {"SftTreeControl32"}},
      {"#526",
       "Style",
       21,
       {"Name:", "Thickness ", "&Apply thickness to all instances of arrow in the model",
        "Set thickness as &default for new arrows", "Apply thickness to this arro&w segment only",
        "Type ", "Precedence", "Relational", "Object flow", "Bidirectional", "Referent",
        "&Precedence", "&Relational", "&Object flow", "&Bidirectional", "Re&ferent",
        "Appl&y type to all instances of arrow in the model", "Set type as defa&ult for new arrows",
        "Apply &type to this arrow segment only"},
       {}},
      {"#527",
       "Arrow Data",
       7,
       {"&Name:", "Clear", "Migrate...", "Copy In...", "Ent/Att Editor..."},
       {"SftTreeControl32"}},
      {"#532",
       "Step 1",
       15,
       {"Dictionary:", "Field Delimiter", "Tab", "Comma", "Other",
        "Text Qualifier:", "Sub-Field Delimiter", "New Line", "Tab", "Comma", "Other"},
       {}},
      {"#533", "Step 2", 3, {"Column Names", "First row contains column names"}, {}},
      {"#534", "step 2", 6, {"<<  Remove", "Add  >>", "Hidden columns", "Shown columns"}, {}},
      {"#535", nullptr, 3, {"<<Wider>>", ">>Narrower<<"}, {}},
      {"#537",
       "Step3",
       4,
       {"Retry with corrections", "Generate new ones for those empty.",
        "Override existing properties with same name."},
       {}},
      {"#538", "Finish", 1, {}, {}},
      {"#539",
       nullptr,
       13,
       {"&Role Group for the next level:", "&Available Role / Resources:", "Up", "Down",
        "&Selected Group/Role/Resources:"},
       {}},
      {"#540", nullptr, 6, {"&Role Group:", "&Role", "R&esource"}, {"SftTreeControl32"}},
      {"#541", "Purpose", 8, {"Model name:", "&Purpose:", "BLOWUP", "&Viewpoint:", "BLOWUP"}, {}},
      {"#542",
       "General",
       12,
       {"&Model name:", "&Project:", "&Author :", "Author &initials:", "A&S-IS", "&TO-BE",
        "Apply &CRUD/IRUN restrictions"},
       {}},
      {"#543",
       "Numbering",
       23,
       {"Model name:", "&Number prefix:", "Show &prefix", "&Use persistent numbers",
        "1, 1.1, 1.1.1 (use &dots)", "U&OW:"},
       {}},
      {"#544",
       "Display",
       23,
       {"Model Name:", "&Activity Numbers", "A&BC Data", "C&ost", "Dates in long format in &Kit",
        "Dia&gram name"},
       {}},
      {"#545",
       "Layout",
       14,
       {"Model Name:", "Allow Box to be &moved", "Do &not resize or wrap",
        "Automatically s&pace arrows", "Break &vertical arrows"},
       {}},
      {"#546",
       "ABC Units",
       24,
       {"Model name:", "&Currency description:", "S&ymbol:", "&Symbol placement:", "Ti&me Unit:"},
       {"msctls_updown32"}},
      {"#547",
       nullptr,
       7,
       {"&Node Tree Name: ", "&Top level activity: ", "Number of &levels: ", "Spin1"},
       {"msctls_updown32"}},
      {"#548",
       nullptr,
       16,
       {"Name", "Drawing ", "&Bullet last level", "Show node numb&ers", "Show bo&xes"},
       {}},
      {"#550",
       "General",
       5,
       {"&Author :", "Author &initials:", "Apply &CRUD/IRUN restrictions"},
       {}},
      {"#551",
       nullptr,
       10,
       {"You must base a Swim Lane diagram on either a Role Group\nor Single-select Text List UDP "
        "that you have created.\n\nOn what would you like to base the Swim Lane diagram?",
        "&Role Group", "Text List &UDP",
        "You can create a Swim Lane diagram that copies an existing\nProcess Flow (IDEF3) diagram, "
        "or you can create an empty\nSwim Lane diagram with no diagram objects.\n\nDo you want to "
        "select a source Process Flow diagram?",
        "&Yes"},
       {}},
      {"#552",
       nullptr,
       6,
       {"Name:", "Select Swim Lanes to display in diagram: ", "Select &All", "&Clear All"},
       {"SftTreeControl32"}},
      {"#554",
       "Type",
       12,
       {"NAME", "NAME", "&Asynchronous AND", "A&synchronous OR", "Sy&nchronous AND"},
       {}},
      {"#555",
       "Name",
       13,
       {"&Type", "Arro&w", "&Entity", "&Other", "Name List Title -- Replace at runtime"},
       {"SftBoxControl32", "msctls_updown32"}},
      {"#556", "UDP Values", 8, {"Custom1", "Name:", "&Filter...", "&Dictionary..."}, {"GXWND"}},
      {"#557",
       "Costs",
       19,
       {"Activity:", "&Compute from decompositions", "&Override decompositions",
        "&Frequency:", "Cost Center &Editor..."},
       {"SftTreeControl32"}},
      {"#559",
       nullptr,
       21,
       {"Name:", "Select UDP that represents the scale: ", "Display Location: ", "&Top", "&Bottom"},
       {}},
      {"#560", "Roles", 3, {"Name:", "Custom1"}, {"GXWND"}},
      {"#561",
       "Bitmap Dictionary",
       7,
       {"Custom1", "&Import...", "&Delete", "&Model bitmaps:"},
       {"GXWND"}},
      {"#562",
       nullptr,
       22,
       {"1.", "You must name your diagram.", "&Name:", "2.",
        "Choose a Role Group you have already defined in the Role Group Dictionary.  A Role Group "
        "represents the grouping criterion of Roles in the organization.*"},
       {}},
      {"#563",
       nullptr,
       33,
       {"Inches", "mm", " Wdt  x  Hgt ", "  Custom", "Printable Area", "Header:", "IDEF Kit",
        "Custom Header", "Footer:", "Scale diagram objects with page"},
       {}},
      {"#564",
       "Header/Footer",
       12,
       {"Name:", "Select Custom Header/Footer Fields:",
        "These settings will be applied only if Custom Header/Footer option is selected in the "
        "Page Setup tab."},
       {}},
      {"#565",
       "Shapes",
       4,
       {"Model Name:", "Model 1", "&Default shapes for diagram objects: ", "Custom2"},
       {"GXWND"}},
      {"#567",
       nullptr,
       11,
       {"Draw Style", "&Standard", "&Bitmap", "S&hape", "Shape &and Bitmap"},
       {}},
      {"#568",
       "Visual Diagram Difference",
       12,
       {"Model of First Diagram:", "First Diagram:", "Model of Second Diagram:", "Second Diagram:",
        "Compare..."},
       {}},
      {"#569", "Warning", 5, {"&Yes", "&No", "&Details >>", "#25113"}, {}},
      {"#15020", "Choices", 6, {"Label", "TV Groupbox"}, {}},
      {"#30721", "New", 5, {"&New "}, {}},
      {"PRINTDLGBOX",
       nullptr,
       7,
       {"Now printing:", "Filename.xxx", "on the:", "Generic / Text Only", "on port:"},
       {}},
  };
  return cases;
}

// Works on the table alone and loads no template. The comparison of these rows with the compiled
// module is left to the next test, so a wrong control count shows up there under its dialog's
// name, while here it only shifts the sum.
TEST(DialogCatalogue, TableHoldsEveryTemplateAndControl) {
  // Guards the table below against lost or doubled rows.
  int controls = 0;
  // Holds strings rather than the char pointers of the rows, because a set of pointers would
  // compare addresses and could take two equal names for different ones.
  std::set<std::string> names;
  // The comma puts both steps into the one loop body: add the row's control count to the sum and
  // record its name.
  for (const auto& d : Dialogs()) controls += d.controls, names.insert(d.name);
  // Adding or removing a dialog changes this number, the number of distinct names and the control
  // sum together, so all three expectations have to be updated with the table.
  EXPECT_EQ(Dialogs().size(), 117u);
  // A name entered twice leaves the set smaller than the table: 117 rows with one repeated name
  // would give 116 here.
  EXPECT_EQ(names.size(), 117u);
  EXPECT_EQ(controls, 1842);
}

// Goes through the rows one by one and checks a loaded template in four ways: title, number of
// controls, order of the listed texts, and presence of the listed classes. The expectations do not
// stop the test, so one run reports the differences of several dialogs.
TEST(DialogCatalogue, EveryTemplateHasItsCaptionCountTextsAndClasses) {
  for (const auto& d : Dialogs()) {
    // Adds the template's name to failures reported inside this pass. Without it a mismatch in the
    // loop would not say which of the dialogs it belongs to.
    SCOPED_TRACE(d.name);
    auto t = LoadDialogTemplate(GetRC_Handle(), d.name);
    // An assertion, not an expectation, since the lines below dereference the optional. A template
    // that can't be loaded ends the whole test, and the rows after it are not looked at.
    ASSERT_TRUE(t.has_value());
    // A null caption has to be turned into "" first, because comparing a string with a null
    // character pointer is undefined.
    EXPECT_EQ(t->caption, d.caption ? d.caption : "");
    // WS_CAPTION consists of two bits, WS_BORDER (0x00800000) and WS_DLGFRAME (0x00400000).
    // Masking and comparing with the full value demands both; a template with just a border leaves
    // 0x00800000 and rightly counts as having no caption.
    EXPECT_EQ((t->style & 0x00C00000) == 0x00C00000, d.caption != nullptr) << "WS_CAPTION";
    // The size is unsigned and the table's count is an int, so it is cast to keep the comparison
    // between equal types.
    EXPECT_EQ(static_cast<int>(t->controls.size()), d.controls);
    // The texts appear in the given order.
    size_t next = 0;
    // One pass over the controls, with next as the index of the text still awaited. A control
    // advances it by one at most, so the two "BLOWUP" entries of #541 need two separate buttons:
    // its five texts are found when next goes from 0 to 5. Controls with other texts are passed
    // over.
    for (const auto& c : t->controls)
      if (next < d.texts.size() && c.text == d.texts[next]) ++next;
    // If a text is missing, next stays on it, and so names the first text that was not found. The
    // condition in the message keeps the index inside the list when there is nothing left to name.
    EXPECT_EQ(next, d.texts.size())
        << "missing or out of order: \"" << (next < d.texts.size() ? d.texts[next] : "") << "\"";
    std::multiset<std::string> classes;
    // Gathered from the whole template before comparing, because the listed classes have no
    // required order, unlike the texts.
    for (const auto& c : t->controls) classes.insert(c.window_class);
    // Class names are compared letter for letter. One match is enough, which is why the count is
    // tested with "at least" rather than for equality.
    for (const auto& cls : d.classes) EXPECT_GE(classes.count(cls), 1u) << cls;
  }
}

// Windows matches resource names without regard to case, and code may ask for this template in
// either spelling. The test loads it both ways and compares the results.
TEST(DialogCatalogue, PrintProgressBoxIsFoundByNameInAnyCase) {
  auto upper = LoadDialogTemplate(GetRC_Handle(), "PRINTDLGBOX");
  auto lower = LoadDialogTemplate(GetRC_Handle(), "printdlgbox");
  // Both must have been found before either is dereferenced below.
  ASSERT_TRUE(upper && lower);
  // Equal counts are taken as the sign that both spellings led to the same template; the number
  // itself, 7, is checked through the table.
  EXPECT_EQ(upper->controls.size(), lower->controls.size());
  // Uses at() so that a template without controls raises an exception, which the test framework
  // reports as a failure, instead of reading outside the list.
  EXPECT_EQ(upper->controls.at(0).text, "Now printing:");
}

// Checks the two things dialog code relies on when it addresses controls by number: that the usual
// buttons send the usual command ids, and that an id leads to a single control of its dialog.
TEST(DialogCatalogue, StandardButtonsAndLabelsKeepTheirIds) {
  // These are the Windows ids IDOK, IDCANCEL and IDHELP. The keys are exact captions: a button
  // written "&Help", with an access key, is not found in the map and its id is left to the general
  // checks below.
  const std::map<std::string, DWORD> kStandardIds = {{"OK", 1}, {"Cancel", 2}, {"Help", 9}};
  for (const auto& d : Dialogs()) {
    SCOPED_TRACE(d.name);
    auto t = LoadDialogTemplate(GetRC_Handle(), d.name);
    ASSERT_TRUE(t.has_value());
    // Created anew for each dialog, since ids have to be distinct within one template only; 1 for
    // OK comes back in many of them.
    std::set<DWORD> ids;
    for (const auto& c : t->controls) {
      SCOPED_TRACE(c.text);
      // Looked up before the class is known, so a label with the text "Help" is found too. The
      // test for "Button" in the condition below keeps it from being held to the button's id.
      auto standard = kStandardIds.find(c.text);
      // A Help button may also be the class library's help command 57670
      // (the Zoom dialog's is).
      if (c.window_class == "Button" && standard != kStandardIds.end() &&
          !(c.text == "Help" && c.id == 57670)) {
        // Reached by push buttons and by other controls of class Button alike, as check boxes,
        // radio buttons and group boxes share that class.
        EXPECT_EQ(c.id, standard->second);
      }
      // Applies to labels too, because their shared id 65535 is also different from 0.
      EXPECT_NE(c.id, 0u);
      // Ids other than the label id 65535 name one control each.
      if (c.id != 65535) {
        // The insertion reports false when the id is already in the set. Two controls with one id
        // would be a silent trap, as GetDlgItem returns just the first of them. Labels are exempt
        // because the program does not need to tell them apart by id.
        EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
      }
    }
  }
}

// A push button captioned with a face name is drawn with the bitmaps of that
// name and the suffixes U (up) and D (pressed), so both must exist.
TEST(DialogCatalogue, BitmapButtonsFindTheirFaces) {
  // Written in capitals because the captions are converted to capitals before the lookup. A new
  // face needs its name here, or its buttons are passed over without a check.
  const std::set<std::string> faces = {"BLOWUP", "SAVE",  "PRINT",      "FIND", "REPLACE", "CUT",
                                       "COPY",   "PASTE", "SPELLCHECK", "UP",   "DOWN"};
  // Counts the buttons that got past the filter, for the check at the end of the test.
  int buttons = 0;
  for (const auto& d : Dialogs()) {
    auto t = LoadDialogTemplate(GetRC_Handle(), d.name);
    ASSERT_TRUE(t.has_value()) << d.name;
    for (const auto& c : t->controls) {
      std::string upper;
      // Converts only a to z and leaves digits, ampersands and other characters as they are,
      // independent of the locale. The caption "Up" becomes "UP": 'p' is 112, and 112 - 32 = 80 is
      // 'P'.
      for (char ch : c.text) upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
      // Any control of class Button whose caption equals a face name in some mixture of case
      // counts as a bitmap button from here on. A plain text button captioned "Up" would thus fail
      // the style check below.
      if (c.window_class != "Button" || !faces.count(upper)) continue;
      ++buttons;
      SCOPED_TRACE(std::string(d.name) + " " + c.text);
      // The low four bits of a button's style hold one type number, not separate flags, so the
      // whole number is compared. A test for single bits would confuse types: an automatic radio
      // button is 9, which shares two bits with 0xB.
      EXPECT_EQ(c.style & 0xF, 0xBu) << "BS_OWNERDRAW";
      // The picture's name is formed from the caption as it is spelt, not from the capitals: "Up"
      // asks for "UpU" and relies on resource names being matched in any case. Only these two
      // states are required; the bitmap table also has names ending in F and X, but PRINT, for
      // one, has neither.
      for (const char* state : {"U", "D"})
        EXPECT_FALSE(
            FindResourceBytes(GetRC_Handle(), (c.text + state).c_str(), RT_BITMAP).empty());
    }
  }
  // Keeps the test from passing with nothing checked, which would happen if the filter above no
  // longer matched a single button.
  EXPECT_GT(buttons, 0);
}

// Pictures named "#n" in a static control: SS_BITMAP names a bitmap, SS_ICON an icon.
TEST(DialogCatalogue, PictureCaptionsNameExistingPictures) {
  // Compared with an exact number at the end, so a picture whose caption loses its "#" is noticed
  // even though the filter below would simply skip it.
  int pictures = 0;
  for (const auto& d : Dialogs()) {
    auto t = LoadDialogTemplate(GetRC_Handle(), d.name);
    ASSERT_TRUE(t.has_value()) << d.name;
    for (const auto& c : t->controls) {
      // The length is tested before the first character is read, and a lone "#" is left alone as
      // ordinary text, since no number follows it.
      if (c.window_class != "Static" || c.text.size() < 2 || c.text[0] != '#') continue;
      SCOPED_TRACE(std::string(d.name) + " " + c.text);
      // The low five bits of a static control's style are a type number. Flags for things like
      // centring lie above them and must not disturb the comparison.
      DWORD kind = c.style & 0x1F;
      // With another type the control would show the characters of its caption instead of a
      // picture. The assertion also ensures that the choice below is between exactly two kinds.
      ASSERT_TRUE(kind == 0xE || kind == 0x3) << "a picture static";
      // The kind decides where the number is looked up, which matters because numbers are unique
      // per resource type only: 25101 is a bitmap and an icon. Icons are searched as
      // RT_GROUP_ICON, the directory that carries the name, and not as RT_ICON, which holds the
      // single images.
      EXPECT_NE(
          FindResource(GetRC_Handle(), c.text.c_str(), kind == 0xE ? RT_BITMAP : RT_GROUP_ICON),
          nullptr);
      ++pictures;
    }
  }
  EXPECT_EQ(pictures, 7);  // 492, 569 and the five junction kinds of 554
}

// --- Bitmaps -------------------------------------------------------------------

struct BitmapCase {
  const char* name;
  // The bits are per pixel; the table has 1, 4 and 8. They determine both the palette length and
  // the row length that the test computes.
  int width, height, bits;
};

// Rows may stand in any order, since the test looks up each bitmap by its name. Built once, at the
// first call, and returned by reference.
const std::vector<BitmapCase>& Bitmaps() {
  static const std::vector<BitmapCase> cases = {
      {"#25101", 272, 15, 4},     {"#25103", 512, 15, 4},     {"BLOWUPU", 30, 28, 4},
      {"BLOWUPD", 30, 28, 4},     {"BLOWUPF", 30, 28, 4},     {"SAVEU", 30, 28, 4},
      {"SAVED", 30, 28, 4},       {"SAVEF", 30, 28, 4},       {"PRINTU", 30, 28, 4},
      {"PRINTD", 30, 28, 4},      {"COPYU", 30, 28, 4},       {"COPYD", 30, 28, 4},
      {"COPYF", 30, 28, 4},       {"CUTU", 30, 28, 4},        {"CUTD", 30, 28, 4},
      {"CUTF", 30, 28, 4},        {"CUTX", 30, 28, 4},        {"PASTEU", 30, 28, 4},
      {"PASTED", 30, 28, 4},      {"PASTEF", 30, 28, 4},      {"PASTEX", 30, 28, 4},
      {"FINDU", 30, 28, 4},       {"FINDD", 30, 28, 4},       {"FINDF", 30, 28, 4},
      {"FINDX", 30, 28, 4},       {"REPLACEU", 30, 28, 4},    {"REPLACED", 30, 28, 4},
      {"REPLACEF", 30, 28, 4},    {"REPLACEX", 30, 28, 4},    {"SPELLCHECKU", 30, 28, 4},
      {"SPELLCHECKD", 30, 28, 4}, {"SPELLCHECKF", 30, 28, 4}, {"SPELLCHECKX", 30, 28, 4},
      {"UPU", 28, 28, 4},         {"UPD", 28, 28, 4},         {"UPF", 28, 28, 4},
      {"UPX", 28, 28, 4},         {"DOWNU", 28, 28, 4},       {"DOWND", 28, 28, 4},
      {"DOWNF", 28, 28, 4},       {"DOWNX", 28, 28, 4},       {"PTR", 20, 20, 4},
      {"TUNNEL", 20, 20, 4},      {"TXT", 20, 20, 4},         {"UP", 20, 20, 4},
      {"ZAG", 20, 20, 4},         {"#12997", 53, 16, 4},      {"#12998", 53, 16, 4},
      {"#12999", 53, 16, 4},      {"#13000", 53, 16, 4},      {"#13001", 53, 16, 4},
      {"#13002", 28, 28, 4},      {"#13003", 28, 28, 4},      {"#13004", 28, 28, 4},
      {"#13005", 28, 28, 4},      {"#13006", 28, 28, 4},      {"#13007", 28, 28, 4},
      {"#13008", 28, 28, 4},      {"#13012", 28, 28, 4},      {"#13013", 28, 28, 4},
      {"#13014", 28, 28, 4},      {"#13015", 28, 28, 4},      {"#13016", 28, 28, 4},
      {"#13017", 28, 28, 4},      {"#13018", 28, 28, 4},      {"#13022", 28, 28, 4},
      {"#13023", 28, 28, 4},      {"#13024", 28, 28, 4},      {"#13025", 28, 28, 4},
      {"#13026", 28, 28, 4},      {"#13027", 28, 28, 4},      {"#13028", 28, 28, 4},
      {"#13048", 14, 14, 4},      {"#13049", 14, 14, 4},      {"#13050", 14, 14, 4},
      {"#13051", 14, 14, 4},      {"#13052", 14, 14, 4},      {"#13009", 30, 28, 4},
      {"#13010", 30, 28, 4},      {"#13011", 30, 28, 4},      {"#13029", 16, 16, 4},
      {"#13030", 16, 16, 4},      {"#13031", 16, 16, 4},      {"#13032", 16, 16, 4},
      {"#13033", 16, 16, 4},      {"#13034", 16, 16, 4},      {"#13035", 16, 16, 4},
      {"#13036", 16, 16, 4},      {"#13037", 16, 16, 4},      {"#13038", 16, 16, 4},
      {"#13039", 16, 16, 4},      {"#13058", 16, 16, 4},      {"#13059", 16, 16, 4},
      {"#13060", 16, 16, 4},      {"#13061", 16, 16, 4},      {"#13062", 16, 16, 4},
      {"#13063", 16, 16, 4},      {"#13064", 16, 16, 4},      {"#13065", 16, 16, 4},
      {"#23052", 16, 16, 4},      {"#23053", 16, 16, 4},      {"#23054", 16, 16, 4},
      {"#23055", 16, 16, 4},      {"#23056", 16, 16, 4},      {"#23057", 16, 16, 4},
      {"#23058", 16, 16, 4},      {"#23059", 16, 16, 4},      {"#23081", 16, 16, 4},
      {"#23082", 16, 16, 4},      {"#23083", 16, 16, 4},      {"#13040", 16, 16, 1},
      {"#13041", 16, 16, 1},      {"#13042", 16, 16, 1},      {"#13043", 16, 11, 4},
      {"#13044", 16, 11, 4},      {"#13045", 16, 11, 4},      {"#13046", 16, 11, 4},
      {"#13047", 16, 11, 4},      {"#23024", 16, 11, 4},      {"#23025", 16, 11, 4},
      {"#23026", 16, 11, 4},      {"#23027", 16, 11, 4},      {"#23028", 16, 11, 4},
      {"#23029", 16, 11, 4},      {"#23030", 16, 11, 4},      {"#23032", 16, 11, 4},
      {"#23033", 16, 11, 4},      {"#23034", 16, 11, 4},      {"#23036", 16, 11, 4},
      {"#23037", 16, 11, 4},      {"#23038", 16, 11, 4},      {"#23039", 16, 11, 4},
      {"#23040", 16, 11, 4},      {"#23041", 16, 11, 4},      {"#23042", 16, 11, 4},
      {"#23043", 16, 11, 4},      {"#23044", 16, 11, 4},      {"#23045", 16, 11, 4},
      {"#23046", 16, 11, 4},      {"#23047", 16, 11, 4},      {"#23048", 16, 11, 4},
      {"#23049", 16, 11, 4},      {"#23050", 16, 11, 4},      {"#13053", 14, 14, 4},
      {"#13054", 14, 14, 4},      {"#23001", 32, 32, 4},      {"#23002", 32, 32, 4},
      {"#23003", 32, 32, 4},      {"#23004", 26, 25, 4},      {"#23005", 12, 12, 4},
      {"#23006", 20, 16, 4},      {"#23009", 16, 15, 4},      {"#23010", 16, 15, 4},
      {"#23011", 16, 15, 4},      {"#23012", 16, 15, 4},      {"#23060", 16, 15, 4},
      {"#23013", 48, 12, 4},      {"#23014", 48, 12, 1},      {"#23085", 477, 288, 8},
      {"#23087", 477, 288, 8},    {"#23086", 486, 440, 8},    {"#23088", 486, 440, 8},
      {"#26567", 70, 39, 4},      {"#287", 8, 8, 1},          {"#30994", 12, 10, 4},
      {"#30995", 39, 13, 4},      {"#30996", 33, 11, 4},
  };
  return cases;
}

// The DIB of a bitmap resource: the BITMAPINFOHEADER, a full palette and
// bottom-up rows padded to 4 bytes, nothing missing and nothing extra.
TEST(Pictures, EveryBitmapHasItsSizeAndDepth) {
  // A row added to or taken from the table has to be matched here.
  EXPECT_EQ(Bitmaps().size(), 167u);
  for (const auto& b : Bitmaps()) {
    SCOPED_TRACE(b.name);
    Reader r{FindResourceBytes(GetRC_Handle(), b.name, RT_BITMAP)};
    // Ends the test for a bitmap that was not found, before its missing header shows up as a
    // series of wrong fields.
    ASSERT_FALSE(r.data.empty());
    // The size of a plain BITMAPINFOHEADER. The field positions read below and the palette start
    // at byte 40 depend on it; the later, longer headers would put the palette elsewhere.
    EXPECT_EQ(r.U32(0), 40u);
    EXPECT_EQ(r.I32(4), b.width);
    EXPECT_EQ(r.I32(8), b.height);  // positive: bottom-up
    // The number of colour planes, which the format fixes at 1.
    EXPECT_EQ(r.U16(12), 1u);
    EXPECT_EQ(static_cast<int>(r.U16(14)), b.bits);
    EXPECT_EQ(r.U32(16), 0u);  // BI_RGB
    // The field at 32 is the number of palette entries in use, and 0 there stands for the maximum
    // at this depth: 16 for 4 bits, 256 for 8 bits.
    uint32_t colours = r.U32(32) ? r.U32(32) : 1u << b.bits;
    // Bits per row rounded up to whole 32-bit units, then turned into bytes. A picture 30 wide
    // with 4 bits needs 120 bits: (120 + 31) / 32 = 4 units, or 16 bytes, of which the last byte
    // is padding.
    size_t stride = (static_cast<size_t>(b.width) * b.bits + 31) / 32 * 4;
    // Palette entries take 4 bytes. With 16 colours the rows start at 40 + 64 = 104, with 256
    // colours at 40 + 1024 = 1064.
    size_t rows_at = 40 + colours * 4;
    // A 30 x 28 picture with 4 bits and a full palette must have 104 + 16 * 28 = 552 bytes. This
    // has to be an assertion: the pixel loop below indexes the data directly, not through the
    // reader, and stays in range because this size holds.
    ASSERT_EQ(r.data.size(), rows_at + stride * static_cast<size_t>(b.height));
    // Covers the header reads made so far, each of which would have yielded 0 past the end.
    EXPECT_TRUE(r.ok);
    // Something is drawn: the rows hold more than one colour.
    std::set<int> values;
    // The search ends after the first row that brings the number of different values to two, so
    // for most pictures only a small part is read. The padding at the end of a row is not looked
    // at, because x stops at the width.
    for (size_t y = 0; y < static_cast<size_t>(b.height) && values.size() < 2; ++y)
      for (size_t x = 0; x < static_cast<size_t>(b.width); ++x) {
        // The pixel's position in its row, counted in bits. The byte index and the shift below are
        // both derived from it.
        size_t bit = x * static_cast<size_t>(b.bits);
        int v = r.data[rows_at + y * stride + bit / 8];
        // Pixels are packed from the high end of a byte. With 4 bits, x = 0 gives a shift of 4 and
        // x = 1 a shift of 0, so the upper half comes first; the mask is 15. With 1 bit the shifts
        // run from 7 down to 0, and with 8 bits the byte is taken whole.
        values.insert((v >> (8 - b.bits - static_cast<int>(bit % 8))) & ((1 << b.bits) - 1));
      }
    // The values are palette indexes, not colours. Two indexes pass even if their palette entries
    // should be equal.
    EXPECT_GE(values.size(), 2u) << "a blank picture";
    // The file form keeps its 14-byte header pointing at the rows.
    Reader f{pm::platform::LoadBitmapFile(GetRC_Handle(), b.name)};
    // The file form is the resource with the file header in front and nothing else added: 566
    // bytes for the 552 of the example above.
    ASSERT_EQ(f.data.size(), r.data.size() + 14);
    EXPECT_EQ(f.U16(0), 0x4D42u);  // "BM"
    // The file header states the length of the whole file, itself included.
    EXPECT_EQ(f.U32(2), f.data.size());
    // The position of the rows from the start of the file, so the 14 bytes are added to the
    // resource's own offset: 14 + 40 + 64 = 118 for a 16-colour picture.
    EXPECT_EQ(f.U32(10), 14 + 40 + colours * 4);
  }
}

// The table above already states the sizes of both strips. Here the width is derived from the
// number of buttons, so that a strip and its button count can't drift apart.
TEST(Pictures, ToolbarStripsHoldOneSixteenByFifteenImagePerButton) {
  // The pairs are resource number and number of buttons: 17 * 16 = 272 and 32 * 16 = 512 pixels.
  for (auto [id, buttons] : {std::pair{25101, 17}, std::pair{25103, 32}}) {
    SCOPED_TRACE(id);
    // MAKEINTRESOURCE gives the number in pointer form. It names the same resource as "#25101"
    // does in the table.
    Reader r{FindResourceBytes(GetRC_Handle(), MAKEINTRESOURCE(id), RT_BITMAP)};
    EXPECT_EQ(r.I32(4), 16 * buttons);
    EXPECT_EQ(r.I32(8), 15);
    // A read past the end gives 0, which the two comparisons reject as well; this line tells the
    // reader of a failure that the data was short.
    EXPECT_TRUE(r.ok);
  }
}

// One image of an icon or cursor file: its directory entry and the header
// of the image it points to (height doubled for the mask).
struct DirEntry {
  // Taken as they stand from single bytes of the directory. The format writes 0 for a width or
  // height of 256 and for 256 colours or more, and that 0 is not translated here.
  int width, height, colours;
  // The same two directory fields have a different meaning by file type: the hot spot in a cursor
  // file, the colour planes and bits per pixel in an icon file. The caller knows which type it
  // asked for.
  uint32_t hot_x_or_planes, hot_y_or_bits;
  // Read from the image's own header, so the tests can compare what the directory promises with
  // what the image holds.
  int image_width, image_height, image_bits;
};

// Takes a whole icon file (type 1) or cursor file (type 2): a 6-byte header, 16-byte directory
// entries, then the images. Malformed data gives an empty list, not a partial one, so callers
// notice it as a wrong number of images. The results are copied values, and the data need not
// outlive the call.
std::vector<DirEntry> ReadGroup(std::span<const BYTE> data, uint32_t type) {
  Reader r{data};
  std::vector<DirEntry> out;
  // The first word is reserved and 0. Empty data also ends here, because the reader then returns 0
  // for the type, which is neither 1 nor 2.
  if (r.U16(0) != 0 || r.U16(2) != type) return out;
  uint32_t count = r.U16(4);
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    // Entries follow the header directly: the first starts at byte 6, the second at byte 22.
    size_t e = 6 + 16 * i;
    // Needed because the three single bytes below are taken by index, without the reader's check.
    if (e + 16 > data.size()) return {};
    DirEntry d{data[e], data[e + 1], data[e + 2], r.U16(e + 4), r.U16(e + 6), 0, 0, 0};
    // The offset counts from the start of the file, not from the end of the directory.
    uint32_t size = r.U32(e + 8), offset = r.U32(e + 12);
    // The order matters. Once the offset is known to lie inside the data, the subtraction can't go
    // below zero, whereas adding offset and size in 32 bits could wrap round and pass. At least 40
    // bytes are required so that the image header is complete before it is read.
    if (offset >= data.size() || size > data.size() - offset || size < 40) return {};
    d.image_width = r.I32(offset + 4);
    d.image_height = r.I32(offset + 8);
    d.image_bits = static_cast<int>(r.U16(offset + 14));
    // The colour rows are padded to 4 bytes as in a bitmap: 16 bytes for 32 pixels with 4 bits, 8
    // bytes for 16 pixels.
    size_t xor_stride = (static_cast<size_t>(d.image_width) * d.image_bits + 31) / 32 * 4;
    // The mask that follows has one bit per pixel at any colour depth, with the same padding: 4
    // bytes a row for both 32 and 16 pixels.
    size_t and_stride = (static_cast<size_t>(d.image_width) + 31) / 32 * 4;
    // The stated height counts colour rows and mask rows together, so half of it is the height of
    // the picture.
    size_t rows = static_cast<size_t>(d.image_height / 2);
    // Header, palette of 4 bytes per colour, colour rows and mask must fill the entry exactly. A
    // 32 x 32 image with 4 bits takes 40 + 64 + (16 + 4) * 32 = 744 bytes; with 1 bit it takes 40
    // + 8 + (4 + 4) * 32 = 304.
    if (size != 40 + (4u << d.image_bits) + (xor_stride + and_stride) * rows) return {};
    out.push_back(d);
  }
  // A read past the end discards the entries gathered before it, so a caller never works with
  // fields that were filled with zeros.
  return r.ok ? out : std::vector<DirEntry>{};
}

struct CursorCase {
  int id;
  // Kept for one size only, as the test scales it to the image it is looking at.
  int hot_x, hot_y;  // of the 32 x 32 image; the 16 x 16 one has half
  bool small;        // also carries a 16 x 16 image
};

// Builds a new list at every call, with runs of consecutive numbers that share a hot spot added by
// loops. The parts are 6 + 12 + 7 + 1 + 1 + 10 = 37 cursors.
std::vector<CursorCase> Cursors() {
  std::vector<CursorCase> c = {{300, 16, 16, false}, {301, 4, 1, false},   {302, 16, 16, false},
                               {303, 16, 16, false}, {304, 11, 11, false}, {305, 16, 16, false}};
  for (int id = 307; id <= 318; ++id) c.push_back({id, 16, 16, false});  // crosshair tools
  for (int id = 319; id <= 325; ++id) c.push_back({id, 4, 1, false});    // arrow tip
  c.push_back({326, 12, 2, false});                                      // fingertip
  c.push_back({30977, 4, 1, true});                                      // arrow tip
  // The last argument is the small-image flag: ten cursors, of which 30982 alone has just the
  // large image.
  for (int id = 30979; id <= 30988; ++id) c.push_back({id, 16, 16, id != 30982});
  return c;
}

TEST(Pictures, CursorsHaveTheirImagesAndHotSpots) {
  // Guards the loop bounds of the list, where a changed limit would silently drop or add cursors.
  EXPECT_EQ(Cursors().size(), 37u);
  for (const auto& c : Cursors()) {
    SCOPED_TRACE(c.id);
    // Type 2 asks for a cursor file, so an icon directory returned by mistake would give an empty
    // list.
    auto entries =
        ReadGroup(pm::platform::LoadCursorFile(GetRC_Handle(), MAKEINTRESOURCE(c.id)), 2);
    // Also catches malformed data, for which the list is empty. It must hold before the images are
    // told apart by position below.
    ASSERT_EQ(entries.size(), c.small ? 2u : 1u);
    for (size_t i = 0; i < entries.size(); ++i) {
      const DirEntry& e = entries[i];
      // The large image is expected first and the small one second. The position alone decides
      // which size is demanded, so the same images in reverse order would fail.
      int size = i == 0 ? 32 : 16;
      EXPECT_EQ(e.width, size);
      EXPECT_EQ(e.height, size);
      EXPECT_EQ(e.image_width, size);
      // Colour rows plus mask rows: 64 for the large image, 32 for the small one.
      EXPECT_EQ(e.image_height, 2 * size);
      EXPECT_EQ(e.image_bits, 1);
      // Integer division rounds down. The arrow tip of 30977 is at 4, 1 in the large image; in the
      // small one it is expected at 4 * 16 / 32 = 2 across and 1 * 16 / 32 = 0 down.
      EXPECT_EQ(e.hot_x_or_planes, static_cast<uint32_t>(c.hot_x * size / 32));
      EXPECT_EQ(e.hot_y_or_bits, static_cast<uint32_t>(c.hot_y * size / 32));
    }
  }
  // Number 306 is the gap between the runs of the list and has no cursor. The check also settles
  // that an absent cursor comes back as empty data.
  EXPECT_EQ(pm::platform::LoadCursorFile(GetRC_Handle(), MAKEINTRESOURCE(306)).size(), 0u);
}

TEST(Pictures, IconsHaveLargeAndSmallSixteenColourImages) {
  // These 8 numbers, the 20 added by the first loop and the 4 of the second make up the 32 counted
  // below.
  std::vector<int> ids = {380, 13055, 13056, 13057, 23084, 25101, 25102, 25107};
  // The run has 21 numbers, and 23070 is left out of it.
  for (int id = 23060; id <= 23080; ++id)
    if (id != 23070) ids.push_back(id);
  for (int id = 25110; id <= 25113; ++id) ids.push_back(id);
  EXPECT_EQ(ids.size(), 32u);
  for (int id : ids) {
    SCOPED_TRACE(id);
    auto entries = ReadGroup(pm::platform::LoadIconFile(GetRC_Handle(), MAKEINTRESOURCE(id)), 1);
    // Both sizes are demanded of every icon, so the loop below can use the fixed bound 2.
    ASSERT_EQ(entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      int size = i == 0 ? 32 : 16;
      // The directory's height is not compared separately; the image's own height is checked
      // further down.
      EXPECT_EQ(entries[i].width, size);
      // The colour count of the directory has to agree with the 4 bits per pixel stated beside it:
      // 2 to the power of 4 is 16.
      EXPECT_EQ(entries[i].colours, 16);
      EXPECT_EQ(entries[i].hot_x_or_planes, 1u);  // planes
      EXPECT_EQ(entries[i].hot_y_or_bits, 4u);    // bits per pixel
      EXPECT_EQ(entries[i].image_width, size);
      // Doubled for the mask, as with the cursors, though these images have 4 bits and so a longer
      // colour part.
      EXPECT_EQ(entries[i].image_height, 2 * size);
      EXPECT_EQ(entries[i].image_bits, 4);
    }
  }
}

}  // namespace
