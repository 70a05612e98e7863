// Every string number that the process model library and the base
// libraries quote with its text is in the resource library's table with
// exactly that text, and every name the main program's meta-data
// registration loads is there: a missing number loads as an empty text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/resources.h"
#include "uiresources/uiresources.h"

namespace {

// Holds the resource library's string table to a hand-kept list and to one formatting rule. Each
// row of kQuoted pairs a number with its expected bytes, and the first test loads the number
// through Load and compares the two. The second test asks only that a list of name ids load as
// non-empty, and pins one of them to its text. The last test needs no list: it walks the 16-bit id
// range, counts the printf conversions in each text and checks the leading digits of those with
// two or more. The tests share no changing state, so they can run in any order.
struct Quoted {
  UINT id;
  // Compared after the compiler has undone the escapes, so the `\\` in row 25107 stands for a
  // single backslash in the table.
  const char* text;
};

// Rows are read one by one, so their order carries no meaning. Leading order digits belong to the
// text and must be kept: 10048 is "12Page %d - %d", not "Page %d - %d". Trailing blanks, as in "N:
// ", and the choice between `\r\n` and `\n` count as well, since the comparison is exact.
const Quoted kQuoted[] = {
    {3903, "1234Unable to establish %sconnection to %s%s%s"},
    {3907, "12TableCreate(Columns:%ld;Rows:%ld)"},
    {3917, "%s\n\nThis file is read only. You must save to a different name."},
    {9010, "Models (*.xv1)|*.xv1|IDEF0 IDL Files (*.idl)|*.idl|XML Files (*.xml)|*.xml|"},
    {9019, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {9034, "WinExec returned error no %d."},
    {10020, "Untitled Object %d"},
    {10028, "Could not open file\n\n%s."},
    {10042, "Unable to print your diagram."},
    {10043, "123Report is %lu bytes in %lu lines on %d pages.\nContinue?"},
    {10044, "Couldn't print page."},
    {10045, "Couldn't start printing."},
    {10046, "Ardel Report"},
    {10047, "Page 888 - 8888888"},
    {10048, "12Page %d - %d"},
    {10049, " (AS-IS)"},
    {10050, " (TO-BE)"},
    {10051, "Page %d"},
    {10052, "OUT OF MEMORY--Save your model to a NEW NAME and EXIT NOW!"},
    {10053, "Print buffer allocation memory leak detected.\nPlease report to Halvane"},
    {10054, "Insufficient memory to generate report!"},
    {10147, "Unnamed Arrow / %d"},
    {10150, "Untitled %d"},
    {10169, "Unnamed"},
    {10226, "Date:  %s"},
    {10231, "Date List:  %s (Single selection)"},
    {10236, "Date List:  %s (Multiple selections)"},
    {10246,
     "12Are you sure you want to DELETE UDP\n\n%s\n\nand all of its instances from model%s\n\n"},
    {10262, "N:  "},
    {10275, "C"},
    {10276, "R"},
    {10277, "U"},
    {10278, "D"},
    {10279, "I"},
    {10280, "N"},
    {10318, "Cannot find parent."},
    {10328, "0. Out of Memory"},
    {10330, "dd"},
    {10331, "mm"},
    {10332, "yy(yy)"},
    {10424, "Model %d"},
    {10425, "Correcting bad link count."},
    {10426, "Correcting bad text block count."},
    {10427, "Correcting bad net count."},
    {10428, "Correcting bad activity count."},
    {10429, "Correcting bad ICOM count."},
    {10431, "12Diagram: %s\n\nreused activity: %s\n\nand is being replaced with a new activity."},
    {10432,
     "Two or more diagrams have the title:\n\n%s\n\nAt least one of them should be deleted."},
    {10457, "Could not open temporary file:\n  %s"},
    {10480, "Editor out of memory."},
    {10486, "Nothing to print."},
    {10710, "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial"},
    {10711, "-24 0 0 0 400 0 0 0 0 3 2 1 34 180 'Arial"},
    {10712, "-11 0 0 0 400 0 0 0 0 3 2 1 49 80 'Courier New"},
    {10767, "-13 0 900 900 400 0 0 0 0 3 2 1 34 100 'Arial"},
    {10872, "D:  "},
    {10873, "I3:  "},
    {10874, ":  "},
    {10875, "D"},
    {10876, " I3"},
    {10877, "N"},
    {10884, "Number is already in use."},
    {10886, "OC:  "},
    {11025, "  Arrow: %s\r\n"},
    {11026,
     "Damaged arrows were found in this model. It is\r\nrecommended that this report and the named "
     "diagrams\r\nbe printed for reference before deleting them.\r\n"},
    {11064, "TXT"},
    {11162,
     "The list UDP: %s\nhas no list values. You must either add list values\nor delete the UDP "
     "defintion before performing this operation."},
    {11182, "Bitmap is corrupted."},
    {12222, "The specified file was not found."},
    {12234, "Off Page Reference"},
    {13000, "Export Tabbed Activities from Model:  %.50s"},
    {13020, "Auto-Save Model:  %-50s"},
    {13021, "Saving Model:  %-50s"},
    {13026,
     "A temporary Auto-Save file is newer than the .XV1 file.\n\nDo you want to recover it?"},
    {13027, "Unable to open file %s.\n\nModel is not loaded."},
    {13028, "%s is not in Ardel file format.\n\nModel is not loaded."},
    {13029, "Cannot open model in\n%s\n because it has been saved in newer version of Ardel."},
    {13031, "%s is not a .XV1 file.\n\nModel is not loaded."},
    {13032, "Generate Damaged Arrow Report"},
    {13033, "Damaged Arrow Report"},
    {13034, "Damaged Arrow Report Preview"},
    {13035, "Do you want to delete the damaged arrows now?"},
    {13040, "Error while loading file.\n\nCannot process model data in file."},
    {13055, "Unable to open\n%s."},
    {13059, "Unable to write to\n%s.\n\nExport aborted."},
    {13067,
     "12Could not delete an existing copy of\n%s.\n\nThe operating system reported the following "
     "error message:\n%s"},
    {13068,
     "123Could not rename\n%s\nto\n%s.\n\nThe operating system reported the following error "
     "message:\n%s"},
    {13069, "Unable to open file %s.\n\nModel is not saved."},
    {13070, "Unable to save model to file\n%s.\nPartially written file has extension .XVT."},
    {13075,
     "12Unable to open file %s.\n\nThe operating system reported the following error message:\n%s"},
    {13076,
     "12Unable to write to file %s.\n\nThe operating system reported the following error "
     "message:\n%s"},
    {13090, "$ U.S."},
    {13103, "Days"},
    {13133, "Cannot save file.  It must have one of the extensions specified in File Type list."},
    {13151, "Dates must be entered in the format: %s"},
    {14122, "Cannot find the string '%s'."},
    {14140, "The spelling check is complete."},
    {14141, "Spell checker is in use by another application."},
    {14142,
     "There are too many spell checker sessions running.\nPlease close other spell checker "
     "sessions and try again."},
    {14143, "Unknown spell checker error."},
    {14151, "12Opening model '%s' from library '%s'"},
    {14154, "Invalid file name specified."},
    {14161, "Close"},
    {14173, "WORKING"},
    {14174, "DRAFT"},
    {14175, "RECOMMENDED"},
    {14176, "PUBLICATION"},
    {14177, "UNKNOWN"},
    {14362,
     "File is from an Ardel older than version 2.0.\nThe Ardel file converter utility program will "
     "be launched."},
    {14412, "Default Bitmap"},
    {14445,
     "Orphaned diagrams have been found in this model.\r\nIt is recommended that this report and "
     "the named diagrams\r\n"},
    {14446,
     "be printed for reference and examined before deleting them.\r\nThe orphaned diagrams "
     "are:\r\n\r\n"},
    {14447, "Orphan Diagram Report Preview"},
    {14448, "Orphan Diagram Report"},
    {14449, "Generate Orphan Diagram Report"},
    {14450, "Orphan Diagram Report (*.TXT)|*.TXT|"},
    {14451, "Do you want to delete the orphan diagrams now?"},
    {14452, "Damaged Arrow Report (*.TXT)|*.TXT|"},
    {14584, "&Details <<"},
    {14585, "&Details >>"},
    {16616, "Unable to load AddIn component with the name : %s"},
    {16663, "12Version %s (%s)"},
    {25102, "\nArdel\nArdel\nArdel Models (*.xv1)\n.XV1\nArdelModel\nArdel Model"},
    {25107, "\nGrid\nGrid\nGrid Data (*.txt)\n.txt\nArdel.Grid.0\\Grid Model"},
    {25200, "Create a new Ardel Model\nNew Model"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59140, "OVR"},
    {59141, "REC"},

};

// The unnamed namespace keeps this apart from the function of the same name in
// resource_ids_test.cpp.
std::string Load(UINT id) {
  // Zero-filled because the result of LoadString is not looked at: when nothing is written, the
  // buffer still reads as an empty string. A text longer than 2047 characters does not fit and
  // could not match in full.
  char buffer[2048] = {};
  LoadString(GetRC_Handle(), id, buffer, sizeof buffer);
  // Converted as a C string, so the result ends at the first NUL and never contains one. The
  // strchr calls of the last test rely on this, because strchr also matches the terminator of its
  // own list.
  return buffer;
}

TEST(UiStringTable, EveryQuotedNumberHasItsText) {
  for (const Quoted& q : kQuoted) {
    // Adds the number to a failure message, which would otherwise show only the two texts.
    SCOPED_TRACE(q.id);
    // EXPECT rather than ASSERT, so one run reports every row that differs.
    EXPECT_EQ(Load(q.id), q.text);
  }
}

// The names of the meta object, property and data types the registration
// of the main program asks for.
TEST(UiStringTable, EveryMetaTypeNameIsThere) {
  // The list has gaps, for example from 16011 to 16101 and from 16124 to 16129. Numbers inside a
  // gap are not checked here, so a newly registered name has to be added by hand.
  const UINT ids[] = {16000, 16001, 16002, 16003, 16004, 16005, 16006, 16007, 16008, 16009,
                      16010, 16011, 16101, 16102, 16103, 16104, 16105, 16106, 16107, 16108,
                      16109, 16110, 16111, 16112, 16113, 16114, 16115, 16116, 16117, 16118,
                      16119, 16120, 16121, 16122, 16123, 16124, 16129, 16130, 16131, 16132,
                      16133, 16400, 16401, 16402, 16403, 16405, 16406, 16407, 16408, 16413};
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    // value_or folds a string that is not found into the empty one, so both cases fail the same
    // way.
    EXPECT_FALSE(pm::platform::LoadResourceString(GetRC_Handle(), id).value_or("").empty());
  }
  EXPECT_EQ(Load(16130), "Resource");
}

}  // namespace

// The message functions of two or more arguments read the template's first
// characters as the argument order, so such a template without its digits
// loses its first words and shows its arguments swapped.
TEST(UiStringTable, TemplatesOfSeveralArgumentsCarryTheirOrderDigits) {
  int checked = 0;
  // UINT is wider than 16 bits, so the counter can reach 65536 and end the loop; a WORD would wrap
  // to 0 and never stop.
  for (UINT id = 1; id < 65536; ++id) {
    const std::string text = Load(id);
    int conversions = 0;
    // Written as `i + 1 < size` so that an empty text skips the loop, where `size() - 1` would
    // wrap around. It also guarantees that `text[i + 1]` exists, and a final lone percent sign is
    // passed over.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '%') continue;
      // `%%` prints a percent sign and takes no argument. Both characters are skipped, or the
      // second could be taken for the start of a conversion.
      if (text[i + 1] == '%') {
        ++i;
        continue;
      }
      // Steps over flags, width, precision and length to reach the conversion letter. In "%-50s" j
      // passes `-`, `5` and `0` and stops at `s`, which counts once.
      std::size_t j = i + 1;
      while (j < text.size() && std::strchr("-+ #0123456789.lh", text[j])) ++j;
      if (j < text.size() && std::strchr("sdiuxXcfgeE", text[j])) ++conversions;
      // Resumes after the letter just examined, since the loop adds one more. In "%s%s%s" each
      // percent sign is thus met in turn, giving three.
      i = j;
    }
    // With one argument there is no order to state, so "Page %d" needs no digit. This also passes
    // over plain texts that happen to begin with a digit, such as "0. Out of Memory".
    if (conversions < 2) continue;
    ++checked;
    SCOPED_TRACE(testing::Message() << id << ": " << text);
    // Guards the indexing below. Each counted conversion takes up at least two characters, so the
    // text is always long enough.
    ASSERT_GE(text.size(), static_cast<std::size_t>(conversions));
    // One digit is expected per conversion, each between 1 and their number. String 3903 has four
    // conversions and starts with "1234", so its first four characters must lie between '1' and
    // '4'; the text proper begins after them.
    for (int k = 0; k < conversions; ++k) {
      EXPECT_GE(text[k], '1');
      EXPECT_LE(text[k], '0' + conversions);
    }
  }
  // Keeps the test from passing on nothing: if no string loaded, every text would be empty, the
  // loop would skip them all and no expectation would run. At least 21 templates must have been
  // examined.
  EXPECT_GT(checked, 20);
}
