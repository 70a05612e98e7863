// The XML document wrapper: safe parsing, names, attributes and texts in
// 1252, and saving without declaration through a temporary file.
#include "platform/core/xml_dom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/testing/test_env.h"

namespace pm::xml {
namespace {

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
  Node root = doc.Root();
  EXPECT_EQ(root.Name(), "ZQ:a");
  std::string v;
  EXPECT_TRUE(root.Attribute("k", v));
  EXPECT_EQ(v, "v");
  EXPECT_FALSE(root.Attribute("missing", v));
  Node space = root.FirstChild();
  EXPECT_TRUE(space.IsText()) << "white space between elements is kept";
  Node b = space.Next();
  EXPECT_EQ(b.Name(), "ZQ:b");
  EXPECT_EQ(b.Text(), "caf\xE9");
  EXPECT_EQ(b.Parent(), root);
  EXPECT_FALSE(root.Parent());
}

TEST(XmlDomTest, SavesUtf8WithoutDeclarationAndLeavesNoTemporaryFileWhenItCannot) {
  Document doc;
  ASSERT_TRUE(doc.LoadBytes("<r xmlns:ZQ=\"urn:x\"/>"));
  Node e = doc.Root().AppendElement("ZQ:e");
  e.SetAttribute("id", "1");
  e.AppendText("a\xE9<");
  const std::string text = doc.SaveToString();
  EXPECT_EQ(text, "<r xmlns:ZQ=\"urn:x\"><ZQ:e id=\"1\">a\xC3\xA9&lt;</ZQ:e></r>");
  const auto path = pm::test::WriteTempFile("out.xml", "old");
  ASSERT_TRUE(doc.SaveFile(path.string()));
  EXPECT_EQ(pm::test::ReadFile(path), text);
  EXPECT_FALSE(doc.SaveFile((pm::test::TempDir() / "no" / "x.xml").string()));
  std::size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(pm::test::TempDir()))
    files += f.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace pm::xml
