// The import of documents a user edited by hand: the rich sample's export,
// indented by xmllint as an editor shows it, with an element copied, a
// comment or instruction added, text in another encoding or as character
// references, a number out of range. Each imports whole, or is refused with
// one message naming the element and its line and nothing is saved.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "automation/xmlexchange/tests/xmlexchange_fixture.h"
#include "samples/sample_model.h"

namespace xmlexchange::test {
namespace {

// UTF-8 to UTF-16, little or big endian, with its byte order mark.
std::string Utf16(const std::string& utf8, bool little) {
  std::u32string points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    points.push_back(cp);
    i += n;
  }
  std::string out;
  const auto unit = [&](unsigned u) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += little ? lo : hi;
    out += little ? hi : lo;
  };
  unit(0xFEFF);
  for (char32_t cp : points) {
    if (cp < 0x10000) {
      unit(cp);
    } else {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// The line (from 1) of the nth occurrence (from 0) of a text in a document.
long LineOf(const std::string& xml, const std::string& text, int nth = 0) {
  std::size_t at = xml.find(text);
  for (int i = 0; i < nth && at != std::string::npos; ++i) at = xml.find(text, at + 1);
  if (at == std::string::npos) return -1;
  return 1 + std::count(xml.begin(), xml.begin() + static_cast<long>(at), '\n');
}

// The whole element (its start tag to its end tag, lines included) that
// starts at the first occurrence of `start`.
std::string ElementAt(const std::string& xml, const std::string& start, const std::string& name) {
  const std::size_t from = xml.find(start);
  if (from == std::string::npos) return {};
  // Elements of one class do not nest in the sample, but a diagram's
  // subtree holds no other diagram: the first end tag closes it.
  const std::string end = "</" + name + ">";
  const std::size_t to = xml.find(end, from);
  return to == std::string::npos ? std::string() : xml.substr(from, to + end.size() - from);
}

class ImportEditsTest : public XmlExchangeTest {
 protected:
  // The rich sample exported and indented, as a user opens it in an editor.
  std::string RichExport() {
    const std::string path = Temp("rich.xv1");
    const bool own = !library_ && !Root().IsStarted();
    if (own) {
      EXPECT_EQ(NGInit1(), 1);
    }
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path));
    if (own) NGUnInit1();
    gp_cm = nullptr;
    const std::string xml = Temp("rich.xml");
    EXPECT_EQ(ExportFile(path, xml), 1) << ::testing::PrintToString(Messages());
    std::string formatted;
    EXPECT_EQ(Xmllint("--format '" + xml + "'", &formatted), 0) << formatted;
    return formatted;
  }

  // Bytes imported into name.xv1: the answer, and whether the file exists.
  LONG Import(const std::string& name, const std::string& bytes, LONG preserve = 1) {
    CurrentScript().messages.clear();
    const std::string xml = pm::test::WriteTempFile(name + ".xml", bytes).string();
    return ImportFile(xml, preserve, Temp(name + ".xv1"));
  }
  bool Saved(const std::string& name) { return std::filesystem::exists(Temp(name + ".xv1")); }

  // The snapshot of a saved import without the model object, whose id is
  // the new unit's own when ids are not kept.
  std::map<std::string, std::string> Objects(const std::string& name) {
    auto all = Snapshot(Temp(name + ".xv1"));
    for (auto it = all.begin(); it != all.end();)
      it = it->second.rfind("ZQModel ", 0) == 0 ? all.erase(it) : std::next(it);
    return all;
  }
};

// A user copies an element and changes only its name (a cost centre, a
// font, a diagram with every object on it): refused with the repeated id,
// the copy's element and line and the first element's line, whether the
// document's ids are kept or not.
TEST_F(ImportEditsTest, ARepeatedIdIsRefusedWithTheIdTheElementAndBothLines) {
  const std::string good = RichExport();
  ASSERT_NE(good.find("<ZQCostCenter id="), std::string::npos);
  struct Case {
    std::string name, start;
  } cases[] = {{"ZQCostCenter", "<ZQCostCenter id="},
               {"ZQFont", "<ZQFont id="},
               {"ZQDiagram", "<ZQDiagram id="}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string element = ElementAt(good, c.start, c.name);
    ASSERT_FALSE(element.empty());
    const std::string id = element.substr(
        c.start.size() + 1, element.find('"', c.start.size() + 1) - c.start.size() - 1);
    std::string copy = element;
    if (const std::size_t name = copy.find("<Name>"); name != std::string::npos)
      copy.insert(name + 6, "Copy of ");
    std::string edited = good;
    const std::size_t at = edited.find(element) + element.size();
    edited.insert(at, "\n" + copy);
    const long first = LineOf(edited, c.start);
    const long second = LineOf(edited, c.start + "\"" + id, 1);
    ASSERT_GT(second, first);
    for (LONG preserve : {1, 0}) {
      SCOPED_TRACE(preserve);
      const std::string name = "repeated" + std::to_string(n++);
      EXPECT_EQ(Import(name, edited, preserve), 0);
      EXPECT_EQ(Messages(), std::vector<std::string>{"The element <" + c.name + "> at line " +
                                                     std::to_string(second) + " has the id " + id +
                                                     ", which the element <" + c.name +
                                                     "> at line " + std::to_string(first) +
                                                     " has already: each object needs an id of "
                                                     "its own."});
      EXPECT_FALSE(Saved(name));
    }
  }
  // The document as it was imports.
  EXPECT_EQ(Import("whole", good), 1) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// Comments and processing instructions a user adds by hand, in every group,
// every properties element, between the objects and inside a text: the
// same objects with the same texts as the document without them.
TEST_F(ImportEditsTest, CommentsAndInstructionsAnywhereArePassedOver) {
  const std::string good = RichExport();
  std::string marked;
  int inserted = 0;
  for (std::size_t from = 0; from < good.size();) {
    const std::size_t line = good.find('\n', from);
    const std::size_t end = line == std::string::npos ? good.size() : line + 1;
    const std::string text = good.substr(from, end - from);
    marked += text;
    // After the start tag of every group and properties element, and after
    // the end tag of every object, one of each.
    if (std::regex_search(text, std::regex(R"(<\w+(_Groups|Props)>\s*$|</ZQ\w+>\s*$)"))) {
      marked += "<!-- checked -->\n<?editor mark?>\n";
      ++inserted;
    }
    from = end;
  }
  ASSERT_GT(inserted, 100);
  // Inside a text, between two of its parts.
  const std::size_t labour = marked.find("<Name>Labour</Name>");
  ASSERT_NE(labour, std::string::npos);
  marked.replace(labour, 19, "<Name>Lab<!-- x -->our<?pi y?></Name>");
  ASSERT_EQ(Import("plain", good), 1) << ::testing::PrintToString(Messages());
  ASSERT_EQ(Import("marked", marked), 1) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  const auto plain = Objects("plain");
  EXPECT_GT(plain.size(), 100u);
  EXPECT_EQ(Objects("marked"), plain);
}

// Text the model's code page cannot hold is refused however it is written
// (itself in UTF-8 or UTF-16, in a declared encoding, as a character
// reference, in an attribute), naming the element and its line; text that
// fits imports whatever the encoding, and gives the objects of the UTF-8
// document.
TEST_F(ImportEditsTest, TextOutsideTheCodePageIsRefusedHoweverWrittenAndTextThatFitsImports) {
  const std::string good = RichExport();
  const std::string labour = "<Name>Labour</Name>";
  const long line = LineOf(good, labour);
  ASSERT_GT(line, 1);
  const auto named = [&](const std::string& name) {
    std::string s = good;
    return s.replace(s.find(labour), labour.size(), "<Name>" + name + "</Name>");
  };
  // ISO-8859-2: the declaration, and the bytes of that encoding.
  const auto latin2 = [&](const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n" +
           named(name).substr(named(name).find('\n') + 1);
  };
  const std::string refused = "The element <Name> at line " + std::to_string(line) +
                              " holds characters that the model's code page cannot hold. Nothing "
                              "was imported.";
  struct Case {
    std::string what, bytes, message;  // message empty: imports
  } cases[] = {
      {"UTF-8", named("Lab \xE6\x97\xA5"), refused},
      {"a character reference", named("Lab &#x65E5;"), refused},
      {"a decimal character reference", named("Lab &#26085;"), refused},
      {"ISO-8859-2", latin2("Lab \xB3"), refused},  // l with stroke
      {"UTF-16LE", Utf16(named("Lab \xE6\x97\xA5"), true), refused},
      {"UTF-16BE", Utf16(named("Lab \xF0\x9F\x98\x80"), false), refused},
      {"an attribute",
       [&] {
         std::string s = good;
         const std::size_t at = s.find("Name=\"Labour\"");
         return s.replace(at, 13, "Name=\"&#x65E5;\"");
       }(),
       "The element <ZQCostCenter> at line " + std::to_string(line - 2) +
           " holds characters that the model's code page cannot hold. Nothing was imported."},
      // Text that fits, in each way of writing it.
      {"fits: UTF-8", named("Caf\xC3\xA9 \xC5\xA0"), ""},
      {"fits: character references", named("Caf&#xE9; &#352;"), ""},
      {"fits: ISO-8859-2", latin2("Caf\xE9 \xA9"), ""},
      {"fits: UTF-16LE", Utf16(named("Caf\xC3\xA9 \xC5\xA0"), true), ""},
      {"fits: UTF-16BE", Utf16(named("Caf\xC3\xA9 \xC5\xA0"), false), ""},
  };
  int n = 0;
  std::map<std::string, std::string> fitting;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "cp" + std::to_string(n++);
    const LONG answer = Import(name, c.bytes);
    if (!c.message.empty()) {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      EXPECT_FALSE(Saved(name));
      continue;
    }
    ASSERT_EQ(answer, 1) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    const auto objects = Objects(name);
    bool found = false;
    for (const auto& [id, text] : objects)
      found = found || text.find("Caf\xE9 \x8A") != std::string::npos;
    EXPECT_TRUE(found) << "the name in 1252";
    if (fitting.empty()) fitting = objects;
    EXPECT_EQ(objects, fitting) << "the objects of the UTF-8 document";
  }
}

// Faults that the parser or the automation API finds, said in this
// program's words with the element and its line.
TEST_F(ImportEditsTest, NumbersOutOfRangeAndBrokenDocumentsAreRefusedInTheProgramsWords) {
  const std::string good = RichExport();
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const std::string month = "<ZQCreatedDate member_name=\"m\">1</ZQCreatedDate>";
  const std::string box = "<ZQBoxType>1</ZQBoxType>";
  const std::string deep = [&] {
    std::string s = good;
    const std::size_t at = s.find("<ZQCostCenter_Groups>");
    std::string nest;
    for (int i = 0; i < 300; ++i) nest += "<ZQCostCenter_Groups>\n";
    return s.insert(at, nest);
  }();
  const std::string file =
      "The file " + Temp("words") + "%.xml cannot be read as an XML document: ";
  struct Case {
    std::string what, bytes, message;
  } cases[] = {
      {"a month of 77", replaced(month, "<ZQCreatedDate member_name=\"m\">77</ZQCreatedDate>"),
       "The element <ZQCreatedDate> at line " + std::to_string(LineOf(good, month)) +
           " holds \"77\", which is no value of ZQCreatedDate m: the value is outside 1 to 12."},
      {"a box type of 99999999999", replaced(box, "<ZQBoxType>99999999999</ZQBoxType>"),
       "The element <ZQBoxType> at line " + std::to_string(LineOf(good, box)) +
           " holds \"99999999999\", which is no value of ZQBoxType: the value is out of the "
           "property's range."},
      {"a FileVersion of 99999999999999999999",
       replaced("FileVersion=\"4001\"", "FileVersion=\"99999999999999999999\""),
       "The document element <Quorba> at line 2 gives FileVersion \"99999999999999999999\": this "
       "program reads documents of versions 1 to 4001."},
      {"a FileVersion that is no number", replaced("FileVersion=\"4001\"", "FileVersion=\"x\""),
       "The document element <Quorba> at line 2 gives FileVersion \"x\": this program reads "
       "documents of versions 1 to 4001."},
      {"an object outside any group",
       replaced("<ZQCostCenter_Groups>", "<ZQCostCenter id=\"loose\"/><ZQCostCenter_Groups>"),
       "The element <ZQCostCenter> at line " +
           std::to_string(LineOf(good, "<ZQCostCenter_Groups>")) +
           " stands where only the model's element belongs: an object stands in a group "
           "(<..._Groups>) of its owner."},
      {"a font without its LOGFONT",
       [&] {
         const std::string font = ElementAt(good, "<ZQFont id=", "ZQFont");
         return replaced(
             font,
             std::regex_replace(font, std::regex(R"(\s*<ZQLogfont[^>]*>[^<]*</ZQLogfont>)"), ""));
       }(),
       ""},
      {"empty", "", file + "the file is empty: it holds no element (line 1)."},
      {"nested deeper than the parser goes", deep,
       file + "the elements nest deeper than 256 levels, inside <ZQCostCenter_Groups> (line " +
           std::to_string(LineOf(good, "<ZQCostCenter_Groups>") + 255) + ")."},
      {"an end tag of another element", replaced("</ZQCostCenterProps>", "</ZQCostCenterProp>"),
       file +
           "the element <ZQCostCenterProps> is closed by an end tag of another name, inside "
           "<ZQCostCenterProps> (line " +
           std::to_string(LineOf(good, "</ZQCostCenterProps>")) + ")."},
  };
  int n = 0;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "words" + std::to_string(n++);
    if (const std::size_t at = c.message.find("%"); at != std::string::npos)
      c.message.replace(at, 1, std::to_string(n - 1));
    EXPECT_EQ(Import(name, c.bytes), 0);
    EXPECT_FALSE(Saved(name));
    if (c.message.empty()) {
      // The commit refuses the font; the message names its element.
      ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
      const long line = LineOf(good, "<ZQFont id=");
      EXPECT_EQ(Messages()[0].rfind("The model of the document cannot be made: ", 0), 0u)
          << Messages()[0];
      const std::string font = ElementAt(good, "<ZQFont id=\"", "ZQFont");
      const std::string id = font.substr(12, font.find('"', 12) - 12);
      EXPECT_NE(Messages()[0].find("(" + id + " is the element <ZQFont> at line " +
                                   std::to_string(line) + ")."),
                std::string::npos)
          << Messages()[0];
      // Said of the document: no component, no transaction left open.
      EXPECT_EQ(Messages()[0].find("transaction"), std::string::npos) << Messages()[0];
      EXPECT_EQ(Messages()[0].find("Session Component"), std::string::npos) << Messages()[0];
      continue;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
}

// A value given twice to one object (a line copied and changed, a whole
// Props block copied below itself, a font member or a list element given
// again) would open silently with the first value lost: refused naming
// both elements and lines, and nothing is saved.
TEST_F(ImportEditsTest, AValueGivenTwiceToOneObjectIsRefusedNamingBothElementsAndLines) {
  const std::string good = RichExport();
  const auto insertAfterLine = [](std::string xml, const std::string& text,
                                  const std::string& add) {
    const std::size_t at = xml.find(text);
    const std::size_t eol = xml.find('\n', at);
    return xml.insert(eol + 1, add);
  };
  const std::string italic = "<ZQLogfont member_name=\"lfItalic\">0</ZQLogfont>";
  const std::string labourProps =
      "        <ZQCostCenterProps>\n          <Name>Labour</Name>\n"
      "          <ZQDefinitionString>Wages of the staff</ZQDefinitionString>\n"
      "        </ZQCostCenterProps>\n";
  ASSERT_NE(good.find(labourProps), std::string::npos);
  const std::string vertex1 = "<ZQVertices index=\"1\">(365,285)</ZQVertices>";
  struct Case {
    std::string name, edited, message;
  };
  std::vector<Case> cases;
  {
    const std::string edited =
        insertAfterLine(good, "<Name>Labour</Name>", "          <Name>Wages</Name>\n");
    const long first = LineOf(edited, "<Name>Labour</Name>");
    cases.push_back({"name", edited,
                     "The element <Name> at line " + std::to_string(first + 1) +
                         " gives Name of its object again: the element <Name> at line " +
                         std::to_string(first) + " gave it already. Each value is given once."});
  }
  {
    std::string edited = good;
    const std::size_t at = edited.find(labourProps) + labourProps.size();
    edited.insert(at, labourProps);
    const long first = LineOf(edited, "<ZQCostCenterProps>");
    cases.push_back({"props", edited,
                     "The element <ZQCostCenterProps> at line " + std::to_string(first + 4) +
                         " gives the properties of its object again: the element "
                         "<ZQCostCenterProps> at line " +
                         std::to_string(first) + " gave them already."});
  }
  {
    const std::string edited = insertAfterLine(
        good, italic, "          <ZQLogfont member_name=\"lfItalic\">1</ZQLogfont>\n");
    const long first = LineOf(edited, italic);
    cases.push_back({"member", edited,
                     "The element <ZQLogfont> at line " + std::to_string(first + 1) +
                         " gives ZQLogfont lfItalic of its object again: the element "
                         "<ZQLogfont> at line " +
                         std::to_string(first) + " gave it already. Each value is given once."});
  }
  {
    const std::string edited =
        insertAfterLine(good, vertex1, "                  " + vertex1 + "\n");
    const long first = LineOf(edited, vertex1);
    cases.push_back({"vertex", edited,
                     "The element <ZQVertices> at line " + std::to_string(first + 1) +
                         " gives ZQVertices 1 of its object again: the element <ZQVertices> at "
                         "line " +
                         std::to_string(first) + " gave it already. Each value is given once."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Import("twice-" + c.name, c.edited), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(Saved("twice-" + c.name));
  }
}

// What an editor does to a document without changing what it says: an id
// re-wrapped onto lines of its own, list elements written out of index
// order. The same objects as the document as exported.
TEST_F(ImportEditsTest, ARewrappedIdAndAListOutOfIndexOrderReadAsTheDocumentSays) {
  const std::string good = RichExport();
  ASSERT_EQ(Import("plain", good), 1) << ::testing::PrintToString(Messages());
  const std::string ref = "<ZQContextDiagramActivityFontRef>{";
  std::string wrapped = good;
  const std::size_t at = wrapped.find(ref);
  ASSERT_NE(at, std::string::npos);
  wrapped.insert(at + ref.size() - 1, "\n        ");
  const std::size_t end = wrapped.find("</ZQContextDiagramActivityFontRef>", at);
  wrapped.insert(end, "\n      ");
  const std::string v0 = "<ZQVertices index=\"0\">(20,285)</ZQVertices>";
  const std::string v1 = "<ZQVertices index=\"1\">(365,285)</ZQVertices>";
  std::string swapped = good;
  const std::size_t p0 = swapped.find(v0), p1 = swapped.find(v1);
  ASSERT_LT(p0, p1);
  swapped.replace(p1, v1.size(), v0);
  swapped.replace(p0, v0.size(), v1);
  for (const auto& [name, doc] :
       {std::pair<std::string, std::string>{"wrapped", wrapped}, {"swapped", swapped}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Import(name, doc), 1) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Objects(name), Objects("plain"));
  }
}

// A hand-edited value past the rule the table of value rules gives it (a
// font member, a date member, a colour's place in the palette, an element
// of a list) is refused naming the element, its line, the value and the
// rule's reason; one at the end of its range is kept as written. A name
// the model must hold once, given to a second cost centre, is refused by
// the model check in the words of the document: the element and its line,
// no transaction.
TEST_F(ImportEditsTest, AValuePastItsRuleIsRefusedNamingTheElementItsLineTheValueAndTheReason) {
  const std::string good = RichExport();
  // The first element matching `pattern` with its text replaced by `value`;
  // the line of that element in `line`.
  const auto edited = [&](const std::string& pattern, const std::string& value, long& line) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(good, m, std::regex(pattern))) << pattern;
    if (m.empty()) return good;
    const std::size_t at = static_cast<std::size_t>(m.position(0));
    line = 1 + std::count(good.begin(), good.begin() + static_cast<long>(at), '\n');
    const std::size_t text = good.find('>', at) + 1;
    const std::size_t end = good.find('<', text);
    std::string out = good;
    return out.replace(text, end - text, value);
  };
  struct Case {
    std::string what, pattern, past, property, reason, end;
  } cases[] = {
      {"a font member", "<ZQLogfont member_name=\"lfItalic\">", "300", "ZQLogfont lfItalic",
       "the value is outside 0 to 255", "255"},
      {"a date member", "<ZQCreatedDate member_name=\"y\">", "70000", "ZQCreatedDate y",
       "the value is outside 1 to 9999", "9999"},
      {"a colour's place", "<ZQSequenceNumber>15</ZQSequenceNumber>", "99", "ZQSequenceNumber", "",
       ""},
      {"a list element", "<ZQShapeIdList index=\"3\">", "99", "ZQShapeIdList",
       "the value is outside -1 to 44", "44"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long line = 0;
    const std::string past = edited(c.pattern, c.past, line);
    const std::string name = "rule" + std::to_string(n++);
    EXPECT_EQ(Import(name, past), 0);
    EXPECT_FALSE(Saved(name));
    ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
    const std::string element = c.pattern.substr(1, c.pattern.find_first_of(" >") - 1);
    const std::string start = "The element <" + element + "> at line " + std::to_string(line) +
                              " holds \"" + c.past + "\", which is no value of " + c.property +
                              ": ";
    EXPECT_EQ(Messages()[0].rfind(start, 0), 0u) << Messages()[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(Messages()[0], start + c.reason + ".");
    } else {
      EXPECT_EQ(Messages()[0].find("a number out of range or a value of another kind"),
                std::string::npos)
          << Messages()[0];
    }
    if (c.end.empty()) continue;
    // The end of the range is kept, and every other value as the document
    // gives it.
    const std::string kept = edited(c.pattern, c.end, line);
    EXPECT_EQ(Import(name + "-end", kept), 1) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  }
  ASSERT_EQ(Import("plain", good), 1) << ::testing::PrintToString(Messages());

  // A second cost centre named as the first: refused naming the element
  // of the name and the element of the cost centre that has it.
  const std::size_t labour = good.find("<Name>Labour</Name>");
  ASSERT_NE(labour, std::string::npos);
  const std::size_t first = good.rfind("<ZQCostCenter id=", labour);
  const std::size_t other = good.find("<ZQCostCenterProps>", labour);
  ASSERT_NE(other, std::string::npos);
  const std::size_t nameAt = good.find("<Name>", other);
  std::string twice = good;
  twice.replace(nameAt, good.find("</Name>", nameAt) - nameAt, "<Name>Labour");
  const auto lineAt = [&](std::size_t at) {
    return std::to_string(1 + std::count(good.begin(), good.begin() + static_cast<long>(at), '\n'));
  };
  EXPECT_EQ(Import("twice-labour", twice), 0);
  EXPECT_FALSE(Saved("twice-labour"));
  ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
  const std::string& said = Messages()[0];
  EXPECT_EQ(said.rfind("The element <Name> at line " + lineAt(nameAt) +
                           " holds \"Labour\", which is no value of Name: ZQCostCenter(",
                       0),
            0u)
      << said;
  EXPECT_NE(said.find(" is the element <ZQCostCenter> at line " + lineAt(first) + ")."),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace xmlexchange::test
