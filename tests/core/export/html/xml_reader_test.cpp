// The reader that checks the HTML page must itself refuse what XML refuses,
// or a well-formedness test of the page would prove nothing.
#include "core/export/html/xml_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace baudstat {
namespace {

struct XmlCase {
  std::string name;
  std::string text;
  bool wellFormed;
};

std::ostream& operator<<(std::ostream& out, const XmlCase& c) { return out << c.name; }

class XmlReaderTest : public ::testing::TestWithParam<XmlCase> {};

TEST_P(XmlReaderTest, AcceptsOnlyWellFormedXml) {
  const XmlDocument document = ReadXml(GetParam().text);
  EXPECT_EQ(document.wellFormed, GetParam().wellFormed) << document.error;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlReaderTest,
    ::testing::ValuesIn(std::vector<XmlCase>{
        {"Nested", "<!DOCTYPE html>\n<a x=\"1\" y='2'><b/>t<c>&amp;&lt;&#39;&#x263A;</c></a>\n", true},
        {"CommentsAround", "<!-- c --><a><!-- d --></a><!-- e -->", true},
        {"UnclosedElement", "<a><b></a>", false},
        {"CrossedTags", "<a><b></a></b>", false},
        {"TwoRoots", "<a/><b/>", false},
        {"NoRoot", "<!DOCTYPE html>", false},
        {"TextAfterRoot", "<a/>x", false},
        {"BareAmpersand", "<a>A&B</a>", false},
        {"HtmlOnlyEntity", "<a>&nbsp;</a>", false},
        {"LessThanInText", "<a>1 < 2</a>", false},
        {"LessThanInAttribute", "<a x=\"<\"/>", false},
        {"UnquotedAttribute", "<a x=1/>", false},
        {"AttributeTwice", "<a x=\"1\" x=\"2\"/>", false},
        {"AttributesRunTogether", "<a x=\"1\"y=\"2\"/>", false},
        {"CdataEndInText", "<a>]]></a>", false},
        {"DoubleHyphenInComment", "<a><!-- a -- b --></a>", false},
        {"ControlCharacter", std::string("<a>\x01</a>"), false},
        {"NulCharacter", std::string("<a>\0</a>", 8), false},
        {"BrokenUtf8", "<a>\xC3</a>", false},
        {"OverlongUtf8", "<a>\xC0\xBC</a>", false},
        {"ReferenceToNul", "<a>&#0;</a>", false},
    }),
    CaseName());

TEST(XmlReaderTreeTest, GivesElementsAttributesAndTextInOrder) {
  const XmlDocument document = ReadXml("<a class=\"one two\"><b t=\"&quot;x&quot;\">1</b>2<b>3</b></a>");
  ASSERT_TRUE(document.wellFormed) << document.error;
  EXPECT_EQ(document.root.text, "123");
  EXPECT_TRUE(document.root.HasClass("two"));
  EXPECT_FALSE(document.root.HasClass("on"));
  const auto bs = FindAll(document.root, [](const XmlElement& e) { return e.name == "b"; });
  ASSERT_EQ(bs.size(), 2u);
  ASSERT_NE(bs[0]->Attribute("t"), nullptr);
  EXPECT_EQ(*bs[0]->Attribute("t"), "\"x\"");
  EXPECT_EQ(bs[1]->Attribute("t"), nullptr);
}

}  // namespace
}  // namespace baudstat
