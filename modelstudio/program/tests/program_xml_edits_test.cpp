// Hand-edited XML documents opened in the running program by File > Open
// and by "-m", as a user edits an export in an editor: an element copied
// and renamed (a cost centre, a font, a diagram), comments and processing
// instructions in every group, another document, numbers out of range.
// Each opens whole, passing the model check, or is refused with one
// message naming the element and its line; a refused one leaves nothing
// open, not even in the Model Explorer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "modelstudio/program/tests/explorer_items.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "procdata/core/model_check.h"
#include "procdata/testing/model_fields.h"

namespace pm::test {
namespace {

// xmllint --format of a file: the document as an editor shows it.
std::string Formatted(const std::string& path) {
  FILE* pipe = popen(("xmllint --format '" + path + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  return pclose(pipe) == 0 ? text : std::string();
}

long LineOf(const std::string& xml, const std::string& text, int nth = 0) {
  std::size_t at = xml.find(text);
  for (int i = 0; i < nth && at != std::string::npos; ++i) at = xml.find(text, at + 1);
  if (at == std::string::npos) return -1;
  return 1 + std::count(xml.begin(), xml.begin() + static_cast<long>(at), '\n');
}

// ASCII or UTF-8 text (code points below 0x10000) to UTF-16LE with its
// byte order mark.
std::string Utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : c & 0x0F;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += static_cast<char>(cp & 0xFF);
    out += static_cast<char>(cp >> 8);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

class ProgramXmlEditsTest : public UserProgramTest {
 protected:
  static void ChooseInFileDialogs(const std::string& path) {
    pm::platform::ui::SetDialogDriver([path](QDialog& d) {
      auto* f = dynamic_cast<QFileDialog*>(&d);
      if (f == nullptr) {
        d.reject();
        return;
      }
      f->selectFile(QString::fromStdString(path));
      d.accept();
    });
  }
  static std::vector<sModel*> Models() {
    std::vector<sModel*> out;
    for (sModel* m = gp_modelhead; m; m = m->next) out.push_back(m);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& call : (*boxes_)->Calls()) out.push_back(call.text);
    return out;
  }
  // Every text the Model Explorer's trees show.
  std::string ExplorerTexts() const {
    std::string out;
    CDockExplorer* dock = frame_->GetDockExplorer();
    if (dock == nullptr) return out;
    for (const std::string& item : Items(dock->GetActivityExplorer())) out += item + "\n";
    for (const std::string& item : Items(dock->GetDiagramExplorer())) out += item + "\n";
    return out;
  }
  // The document opened by File > Open or by -m; the new model, or null.
  sModel* Open(const std::string& path, bool byMenu) {
    const std::vector<sModel*> before = Models();
    if (byMenu) {
      ChooseInFileDialogs(path);
      EXPECT_TRUE(ChooseFromMenu("File", "Open..."));
    } else {
      pm::shell::HandleStartupArgument("-m " + path);
    }
    QApplication::processEvents();
    for (sModel* m : Models())
      if (std::find(before.begin(), before.end(), m) == before.end()) return m;
    return nullptr;
  }
};

TEST_F(ProgramXmlEditsTest, EditedDocumentsOpenWholeOrAreRefusedByElementAndLine) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  sModel* first = OpenSampleFile("widget.xv1", true);
  ASSERT_NE(first, nullptr);
  const std::string exported = dir + "/exported.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(first, exported), 1);
  const std::string good = Formatted(exported);
  ASSERT_NE(good.find("\n  <ZQModel"), std::string::npos) << "indented";
  const std::vector<sModel*> open = Models();
  ASSERT_EQ(open.size(), 1u);
  const std::string explorer = ExplorerTexts();
  ASSERT_NE(explorer, "");
  // The document as exported and indented opens; what it gives is the
  // measure of an edited one that opens.
  pm::testing::ModelFields plain;
  {
    const std::string path = WriteTempFile("plain.xml", good).string();
    sModel* m = Open(path, true);
    ASSERT_NE(m, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(pm::procdata::DescribeModelFaults(pm::procdata::CheckModel(*m)), "");
    plain = pm::testing::FieldsOf(*m, pm::testing::RecordKeys::kByName);
    m->mflags &= ~kModelChanged;
    pm::shell::close_model(m, 0);
    QApplication::processEvents();
    ASSERT_EQ(Models(), open);
  }

  struct Case {
    std::string what, bytes, message;  // message empty: opens whole
  };
  std::vector<Case> cases;
  // An element copied after itself and renamed.
  for (const std::string name : {"ZQCostCenter", "ZQFont", "ZQDiagram"}) {
    const std::string start = "<" + name + " id=\"";
    const std::size_t from = good.find(start);
    ASSERT_NE(from, std::string::npos) << name;
    const std::size_t lineStart = good.rfind('\n', from) + 1;
    const std::string end = "</" + name + ">";
    const std::size_t to = good.find(end, from) + end.size();
    const std::string element = good.substr(lineStart, to - lineStart);
    const std::string id =
        good.substr(from + start.size(), good.find('"', from + start.size()) - from - start.size());
    std::string copy = element;
    if (const std::size_t at = copy.find("<Name>"); at != std::string::npos)
      copy.insert(at + 6, "Copy of ");
    std::string edited = good;
    edited.insert(to, "\n" + copy);
    cases.push_back({"a copied " + name, edited,
                     "The element <" + name + "> at line " +
                         std::to_string(LineOf(edited, start + id, 1)) + " has the id " + id +
                         ", which the element <" + name + "> at line " +
                         std::to_string(LineOf(edited, start + id)) +
                         " has already: each object needs an id of its own."});
  }
  // A comment and an instruction inside every group and properties element.
  cases.push_back({"a comment and an instruction in each group",
                   std::regex_replace(good, std::regex(R"((<\w+(_Groups|Props)>)\n)"),
                                      "$1\n<!-- checked -->\n<?editor mark?>\n"),
                   ""});
  // The document in UTF-16, and in a declared ISO-8859-2: the same model.
  cases.push_back({"UTF-16", Utf16(good), ""});
  cases.push_back({"ISO-8859-2",
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>" + good.substr(good.find('\n')),
                   ""});
  // A name the code page cannot hold, as a character reference and in
  // UTF-16.
  {
    const std::string name = "<Name>Labour</Name>";
    std::string edited = good;
    edited.replace(edited.find(name), name.size(), "<Name>Lab &#x65E5;</Name>");
    const std::string message = "The element <Name> at line " + std::to_string(LineOf(good, name)) +
                                " holds characters that the model's code page cannot hold. "
                                "Nothing was imported.";
    cases.push_back({"a character reference outside the code page", edited, message});
    edited = good;
    edited.replace(edited.find(name), name.size(), "<Name>Lab \xE6\x97\xA5</Name>");
    cases.push_back({"UTF-16 outside the code page", Utf16(edited), message});
  }
  cases.push_back({"another document", "<?xml version=\"1.0\"?>\n<html><body>x</body></html>",
                   "The document element <html> at line 2 is not <Quorba>: the file holds no "
                   "model."});
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    return at == std::string::npos ? std::string() : s.replace(at, from.size(), to);
  };
  const std::string month = "<ZQCreatedDate member_name=\"m\">";
  cases.push_back({"a month of 77",
                   std::regex_replace(good, std::regex(month + "\\d+<"), month + "77<",
                                      std::regex_constants::format_first_only),
                   "The element <ZQCreatedDate> at line " + std::to_string(LineOf(good, month)) +
                       " holds \"77\", which is no value of ZQCreatedDate m: the value is outside "
                       "1 to 12."});
  // A value past the rule the table of value rules gives it: a font
  // member, a date member (the ends of the ranges are kept: the import's
  // own tests).
  for (const auto& [element, past, reason] : std::vector<std::array<std::string, 3>>{
           {"<ZQLogfont member_name=\"lfItalic\">", "300",
            "ZQLogfont lfItalic: the value is outside 0 to 255."},
           {"<ZQCreatedDate member_name=\"y\">", "70000",
            "ZQCreatedDate y: the value is outside 1 to 9999."}}) {
    const std::regex value(element + "[^<]*<");
    ASSERT_TRUE(std::regex_search(good, value)) << element;
    cases.push_back({element + past,
                     std::regex_replace(good, value, element + past + "<",
                                        std::regex_constants::format_first_only),
                     "The element <" + element.substr(1, element.find(' ') - 1) + "> at line " +
                         std::to_string(LineOf(good, element)) + " holds \"" + past +
                         "\", which is no value of " + reason});
  }
  // A member that is not wholly a number; one with blanks round it is.
  {
    const std::regex member(month + "(\\d+)<");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(good, found, member));
    const std::string line = std::to_string(LineOf(good, month));
    const struct {
      const char* what;
      std::string written;  // as the document holds it
      std::string read;     // as the message names it
    } members[] = {
        {"a month of abc", "abc", "abc"},
        {"an empty month", "", ""},
        {"a month of markup", "&lt;html&gt;&lt;b&gt;&amp;lt;", "<html><b>&lt;"},
        {"a month of 1x", "1x", "1x"},
        {"a month of 1.5.2", "1.5.2", "1.5.2"},
    };
    for (const auto& edit : members)
      cases.push_back({edit.what,
                       std::regex_replace(good, member, month + edit.written + "<",
                                          std::regex_constants::format_first_only),
                       "The element <ZQCreatedDate> at line " + line + " holds \"" + edit.read +
                           "\", which is no value of ZQCreatedDate m: the text is not a number."});
    cases.push_back(
        {"a month with blanks round it",
         std::regex_replace(good, member, month + " $1 <", std::regex_constants::format_first_only),
         ""});
  }
  // An id the export never writes, on a cost centre.
  {
    const std::string start = "<ZQCostCenter id=\"";
    const std::size_t at = good.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + start.size();
    const std::string id = good.substr(from, good.find('"', from) - from);
    for (const auto& [written, read] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;html&gt;&lt;b&gt;&amp;lt;", "<html><b>&lt;"},
             {id.substr(0, id.find('+')) + "+123456789", ""},
             {id.substr(1), ""}}) {
      // The id and every reference to the cost centre, as a user replaces
      // all of them.
      std::string edited = good;
      for (std::size_t at = edited.find(id); at != std::string::npos;
           at = edited.find(id, at + written.size()))
        edited.replace(at, id.size(), written);
      cases.push_back({"a cost centre's id of " + written, edited,
                       "The element <ZQCostCenter> at line " + std::to_string(LineOf(good, start)) +
                           " has the id \"" + (read.empty() ? written : read) +
                           "\", which is no object id of the form the export writes (a GUID in "
                           "braces, then + and a hexadecimal number)."});
    }
  }
  cases.push_back({"a box type of 99999999999",
                   replaced("<ZQBoxType>1</ZQBoxType>", "<ZQBoxType>99999999999</ZQBoxType>"),
                   "The element <ZQBoxType> at line " +
                       std::to_string(LineOf(good, "<ZQBoxType>1</ZQBoxType>")) +
                       " holds \"99999999999\", which is no value of ZQBoxType: the value is out "
                       "of the property's range."});
  cases.push_back({"a FileVersion of 99999999999999999999",
                   replaced("FileVersion=\"4001\"", "FileVersion=\"99999999999999999999\""),
                   "The document element <Quorba> at line 2 gives FileVersion "
                   "\"99999999999999999999\": this program reads documents of versions 1 to "
                   "4001."});

  // What the parser refuses, in the program's words.
  cases.push_back({"an empty file", "",
                   "The file %PATH% cannot be read as an XML document: the file is empty: it "
                   "holds no element (line 1)."});
  {
    std::string deep = good;
    const std::size_t at = deep.find("<ZQCostCenter_Groups>");
    for (int i = 0; i < 300; ++i) deep.insert(at, "<ZQCostCenter_Groups>\n");
    cases.push_back({"nested deeper than the parser goes", deep,
                     "The file %PATH% cannot be read as an XML document: the elements nest "
                     "deeper than 256 levels, inside <ZQCostCenter_Groups> (line " +
                         std::to_string(LineOf(good, "<ZQCostCenter_Groups>") + 255) + ")."});
  }
  // A box of no width: the automation API takes it, the model check does
  // not: one message that says what broke (the program's check, or the
  // automation API's where its commit runs the check), naming the element
  // of the box.
  cases.push_back(
      {"a box of no width",
       replaced("<ZQBoxCoordinates member_name=\"right\">625<",
                "<ZQBoxCoordinates member_name=\"right\">365<"),
       "*the box of activity \"Fulfil orders\" on diagram A-0 \"Fulfil orders\" \\(id "
       "\\{[-0-9A-F]+\\}\\+[0-9A-F]+\\): has no size\\..* is the element <ZQBox> at line "
       "[0-9]+\\)\\.$"});

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(!c.bytes.empty() || c.what == "an empty file");
    const std::string path =
        WriteTempFile("edited" + std::to_string(n++) + ".xml", c.bytes).string();
    for (const bool byMenu : {true, false}) {
      SCOPED_TRACE(byMenu ? "File > Open" : "-m");
      const std::size_t asked = (*boxes_)->Calls().size();
      // The refusal's box is answered; a document that opens asks nothing.
      if (!c.message.empty()) (*boxes_)->Answer(IDOK);
      sModel* m = Open(path, byMenu);
      const std::vector<std::string> all = Texts();
      const std::vector<std::string> said(all.begin() + static_cast<long>(asked), all.end());
      if (c.message.empty()) {
        ASSERT_NE(m, nullptr) << ::testing::PrintToString(said);
        EXPECT_EQ(said, std::vector<std::string>{});
        EXPECT_EQ(pm::procdata::DescribeModelFaults(pm::procdata::CheckModel(*m)), "");
        // The same fields as the document without the comments gives.
        EXPECT_EQ(pm::testing::FieldDifferences(
                      plain, pm::testing::FieldsOf(*m, pm::testing::RecordKeys::kByName),
                      {{R"(model\.id3)",
                        "the model the document came from is open under the document's id: "
                        "each import takes an id of its own"}}),
                  std::vector<std::string>{});
        m->mflags &= ~kModelChanged;
        pm::shell::close_model(m, 0);
        QApplication::processEvents();
        EXPECT_EQ(Models(), open);
        continue;
      }
      EXPECT_EQ(m, nullptr) << "no model of the refused document";
      std::string message = c.message;
      if (const std::size_t at = message.find("%PATH%"); at != std::string::npos)
        message.replace(at, 6, path);
      if (message[0] == '*') {
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        // A pattern: the faults name their objects by id, new at each import.
        EXPECT_TRUE(std::regex_search(said[0], std::regex(message.substr(1)))) << said[0];
        EXPECT_TRUE(said[0].rfind("The document " + path + " is not opened. ", 0) == 0 ||
                    said[0].rfind("The model of the document cannot be made: ", 0) == 0)
            << said[0];
        // Said of the document opened, not of a script's transaction.
        EXPECT_EQ(said[0].find("Session Component"), std::string::npos) << said[0];
        EXPECT_EQ(said[0].find("transaction"), std::string::npos) << said[0];
      } else {
        EXPECT_EQ(said, std::vector<std::string>{message});
      }
      EXPECT_EQ(Models(), open);
      EXPECT_EQ(ExplorerTexts().find("XMLImportedModel"), std::string::npos);
      EXPECT_EQ(ExplorerTexts(), explorer) << "the explorer shows what it showed";
    }
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("xml_edits_refused.png")));
  // The program goes on: the document as exported opens after them all.
  sModel* after = Open(WriteTempFile("after.xml", good).string(), true);
  ASSERT_NE(after, nullptr) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Models().size(), 2u);
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("xml_edits_after.png")));
}

}  // namespace
}  // namespace pm::test
