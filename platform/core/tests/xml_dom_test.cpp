// The XML document wrapper: safe parsing, names, attributes and texts in
// 1252, and saving without declaration through a temporary file.
#include "platform/core/xml_dom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/testing/test_env.h"

namespace pm::xml {
namespace {

// A document type declaration is refused even when its entity is harmless and internal, as in the
// first row. The others are a wrong nesting, an empty input and a document without any element.
// Each failure must give a message and leave no root.
TEST(XmlDomTest, RefusesWhatAUserFileMustNotDo) {
  const char* bad[] = {
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
      "<a><b></a>",
      "",
      "<?xml version=\"1.0\"?><!-- only a comment -->",
  };
  for (const char* bytes : bad) {
    Document doc;
    std::string error;
    EXPECT_FALSE(doc.LoadBytes(bytes, &error)) << bytes;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc.Root());
  }
}

TEST(XmlDomTest, WalksPrefixedNamesAttributesAndTextIn1252) {
  Document doc;
  ASSERT_TRUE(
      doc.LoadBytes("<?xml version=\"1.0\"?><!-- c --><ZQ:a xmlns:ZQ=\"urn:x\" k=\"v\">\n<ZQ:b "
                    "i=\"0\">caf\xC3\xA9</ZQ:b></ZQ:a>"));
  // The root is the first element, not the comment that stands before it.
  Node root = doc.Root();
  EXPECT_EQ(root.Name(), "ZQ:a");
  std::string v;
  EXPECT_TRUE(root.Attribute("k", v));
  EXPECT_EQ(v, "v");
  EXPECT_FALSE(root.Attribute("missing", v));
  // The line break after the root's start tag is a text node of its own, so the element is the
  // second child. Code that walks children must expect such nodes.
  Node space = root.FirstChild();
  EXPECT_TRUE(space.IsText()) << "white space between elements is kept";
  Node b = space.Next();
  EXPECT_EQ(b.Name(), "ZQ:b");
  EXPECT_EQ(b.Text(), "caf\xE9");
  // Nodes compare by the place they refer to, so the parent reached from a child equals the root
  // taken earlier.
  EXPECT_EQ(b.Parent(), root);
  // The root has no parent node: the walk upward ends here with a node that tests false.
  EXPECT_FALSE(root.Parent());
}

// A character 1252 cannot hold reads as "?" and sets the loss flag, however
// the document wrote it; one that fits sets nothing.
TEST(XmlDomTest, TellsATextOrAttributeThatTheCodePageCannotHold) {
  struct Case {
    // A std::string with a given length, because the UTF-16 rows contain zero bytes and a plain
    // literal would end at the first. Those rows are 2 bytes of byte order mark and 14 characters
    // of 2 bytes, 30 in all.
    std::string bytes;
    bool lossy;
  } cases[] = {
      {"<a k=\"caf\xC3\xA9\">caf\xC3\xA9 &#x160;</a>", false},
      {"<a k=\"v\">\xE6\x97\xA5</a>", true},
      {"<a k=\"v\">&#x65E5;</a>", true},
      {"<a k=\"&#26085;\">x</a>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a k=\"v\">\xB3</a>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a k=\"\xA9\">\xE9</a>", false},
      {std::string("\xFF\xFE<\0a\0 \0k\0=\0\"\0v\0\"\0>\0\xE9\0<\0/\0a\0>\0", 30), false},
      {std::string("\xFE\xFF\0<\0a\0 \0k\0=\0\"\0v\0\"\0>\x65\xE5\0<\0/\0a\0>", 30), true},
  };
  // What counts is the character after decoding, not its bytes. In ISO-8859-2 the byte B3 is a
  // letter that 1252 lacks, so it is lost, while A9 is one that 1252 holds at another place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Document doc;
    std::string error;
    ASSERT_TRUE(doc.LoadBytes(c.bytes, &error)) << error;
    bool text = false, attribute = false, each = false;
    doc.Root().Text(&text);
    std::string v;
    ASSERT_TRUE(doc.Root().Attribute("k", v, &attribute));
    // The callback does nothing because only the flag is wanted. With one attribute in the
    // element, the flag for the whole walk must equal that of the single read.
    doc.Root().ForEachAttribute([](const std::string&, const std::string&) {}, &each);
    EXPECT_EQ(text || attribute, c.lossy);
    EXPECT_EQ(each, attribute);
  }
  Document doc;
  // The character references join the text around them in one node, so the comment is the second
  // child and the instruction the third.
  ASSERT_TRUE(doc.LoadBytes("<a>caf&#xE9; &#x65E5;<!-- c --><?p i?></a>"));
  bool lossy = false;
  EXPECT_EQ(doc.Root().Text(&lossy), "caf\xE9 ?") << "comments and instructions hold no text";
  EXPECT_TRUE(lossy);
  EXPECT_TRUE(doc.Root().FirstChild().Next().IsComment());
  EXPECT_TRUE(doc.Root().FirstChild().Next().Next().IsInstruction());
}

// Why a document is refused, in the program's words with the element it
// lies in and the line.
TEST(XmlDomTest, SaysWhyADocumentIsRefusedWithItsElementAndLine) {
  std::string deep;
  // With <a> around them this makes 301 levels, well past the limit of 256. Each tag has its own
  // line, so the line in the message shows where reading stopped.
  for (int i = 0; i < 300; ++i) deep += "<g>\n";
  const struct {
    std::string bytes, error;
  } cases[] = {
      {"", "the file is empty: it holds no element (line 1)"},
      {"\n\n", "the file is empty: it holds no element (line 3)"},
      {"garbage", "the file holds no XML element: it begins with text, not with a tag (line 1)"},
      {"<a>\n" + deep, "the elements nest deeper than 256 levels, inside <g> (line 258)"},
      {"<a>\n<b>x</c></a>",
       "the element <b> is closed by an end tag of another name, inside <b> (line 2)"},
      {"<a>\n<b>x",
       "the document ends, or a tag breaks off, before the element is closed, inside <b> (line 2)"},
      {"<a>x & y</a>",
       "an \"&\" that begins no character reference (write it as &amp;), inside <a> (line 1)"},
      {"<a>&nbsp;</a>",
       "an \"&\" that begins no character reference (write it as &amp;), inside <a> (line 1)"},
      {"<a/><b/>", "more follows the end of the document element (line 1)"},
      {"<a k=1/>", "an attribute is not written name=\"value\" once in its tag (line 1)"},
      {"<?xml version=\"1.0\" encoding=\"X-NONE\"?><a/>",
       "the document declares an encoding this program cannot read (line 1)"},
      // A Latin-1 byte where no encoding is declared does not count as a control character.
      {"<a>\n<b>caf\xE9</b></a>",
       "bytes that are no UTF-8 text, and the document declares no encoding (text in another "
       "code page, such as Latin-1, needs its encoding declared in the first line), inside <b> "
       "(line 2)"},
      {"<a>\x01</a>",
       "a character that a document may not hold (a control character, or one written as a "
       "reference to no character), inside <a> (line 1)"},
  };
  for (const auto& c : cases) {
    // Cut short because the deeply nested row is over 1200 bytes long.
    SCOPED_TRACE(c.bytes.substr(0, 40));
    Document doc;
    std::string error;
    EXPECT_FALSE(doc.LoadBytes(c.bytes, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(XmlDomTest, SavesUtf8WithoutDeclarationAndLeavesNoTemporaryFileWhenItCannot) {
  Document doc;
  ASSERT_TRUE(doc.LoadBytes("<r xmlns:ZQ=\"urn:x\"/>"));
  // The prefix uses the namespace already declared on the root, so the saved text carries no
  // second declaration on the new element.
  Node e = doc.Root().AppendElement("ZQ:e");
  e.SetAttribute("id", "1");
  // Text goes in as 1252 and unescaped; saving turns E9 into C3 A9 and "<" into "&lt;".
  e.AppendText("a\xE9<");
  const std::string text = doc.SaveToString();
  EXPECT_EQ(text, "<r xmlns:ZQ=\"urn:x\"><ZQ:e id=\"1\">a\xC3\xA9&lt;</ZQ:e></r>");
  // The file exists beforehand, so saving must replace the old content completely.
  const auto path = pm::test::WriteTempFile("out.xml", "old");
  ASSERT_TRUE(doc.SaveFile(path.string()));
  EXPECT_EQ(pm::test::ReadFile(path), text);
  // The folder "no" does not exist, so the save has to report failure.
  EXPECT_FALSE(doc.SaveFile((pm::test::TempDir() / "no" / "x.xml").string()));
  // Counts the regular files directly in the folder after one save that worked and one that
  // failed. Only out.xml may remain, so a leftover from either would raise the count above 1.
  std::size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(pm::test::TempDir()))
    files += f.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace pm::xml
