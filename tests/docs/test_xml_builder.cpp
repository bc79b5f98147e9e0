// XML builder: escaping, UTF-8 repair and the exact serialisation rules.
#include <gtest/gtest.h>

#include "QNKBasic.h"
#include "QNKDocXML.h"

TEST(EscapeXML, EntitiesAndUTF8Repair) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"Tom & Jerry's <x>", "Tom &amp; Jerry&apos;s &lt;x&gt;"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"&lt;", "&amp;lt;"},  // an entity in the input is escaped again
      {"a\xFF" "b", "a b"},
      {"\x80", " "},                           // stray continuation byte
      {"\xC3", " "},                           // truncated sequence
      {"\xC0\xAF", "  "},                      // overlong "/"
      {"\xE0\x80\xAF", "   "},                 // overlong in three bytes
      {"\xF8\x88\x80\x80\x80", "     "},       // five-byte form
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},  // ä € 😀 kept
      {"tab\tline\r\n", "tab\tline\r\n"},         // TAB, CR and LF stay
      // Other control characters cannot stand in XML 1.0 at all.
      {"a\x01" "b\x1F", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {std::string("n\0ul", 4), "n\xEF\xBF\xBDul"},
      // Encoded surrogates and values beyond U+10FFFF are no characters.
      {"a\xED\xA0\x80z", "a   z"},
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},  // U+D7FF, just below the surrogates
      {"\xF4\x90\x80\x80", "    "},
      {"\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},  // U+10FFFD stays
      // Nor are U+FFFE and U+FFFF.
      {"\xEF\xBF\xBE|\xEF\xBF\xBF", "\xEF\xBF\xBD|\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeXML(c.in), c.out) << c.in;
}

TEST(EscapeXML, ODFTextAndAttributes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"a b", "a b"},
      {" a", "<text:s />a"},
      {"a ", "a<text:s />"},
      {"a   b", "a <text:s text:c=\"2\" />b"},
      {"a\tb", "a<text:tab />b"},
      {"a \t b", "a<text:s /><text:tab /><text:s />b"},
      {"x&y\r\nz\rw\nv", "x&amp;y<text:line-break />z<text:line-break />w<text:line-break />v"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeODFText(c.in), c.out) << c.in;
  EXPECT_EQ(EscapeXMLAttribute("a\tb\nc\rd & \"e\""), "a&#9;b&#10;c&#13;d &amp; &quot;e&quot;");
}

TEST(XMLNode, SerialisationRules) {
  // Bare text node: content only, attributes and children ignored.
  TXMLNode bare("", "a<b", true);
  bare.Attributes.Add("x", "1");
  bare.AddNode("child");
  EXPECT_EQ(bare.GetXML(), "a&lt;b");
  bare.EscapeContent = false;
  EXPECT_EQ(bare.GetXML(), "a<b");

  TXMLNode raw("text:p", "<text:line-break />", false);
  EXPECT_EQ(raw.GetXML(), "<text:p><text:line-break /></text:p>");

  TXMLNode empty("x");
  EXPECT_EQ(empty.GetXML(), "<x></x>");  // never the short form

  // Attribute values are not escaped; duplicates kept in order.
  TXMLNode attrs("e");
  attrs.Attributes.Add("a", "x\"&y");
  attrs.Attributes.Add("a", "2");
  EXPECT_EQ(attrs.GetXML(), "<e a=\"x\"&y\" a=\"2\"></e>");

  // A 0xFF content byte: a blank when escaped, unchanged otherwise.
  EXPECT_EQ(TXMLNode("v", "\xFF", true).GetXML(), "<v> </v>");
  EXPECT_EQ(TXMLNode("v", "\xFF", false).GetXML(), "<v>\xFF</v>");

  // Content before children.
  TXMLNode n("n", "x", true);
  n.AddNode("c");
  EXPECT_EQ(n.GetXML(), "<n>x<c></c></n>");

  // Siblings and levels in document order; a bare text node inside a tree
  // writes its content and skips its children there too.
  TXMLNode tree("a");
  TXMLNode* b = tree.AddNode("b", "t");
  b->AddNode("c")->AddNode("e");
  tree.AddNode("", "q&")->AddNode("z");
  tree.AddNode("d");
  EXPECT_EQ(tree.GetXML(), "<a><b>t<c><e></e></c></b>q&amp;<d></d></a>");
}

TEST(XMLNode, BuildingOperations) {
  TXMLNode root("r");
  TXMLNode* e = root.AddNodeWithAttributes("e", "a", "1");
  EXPECT_EQ(e->GetXML(), "<e a=\"1\"></e>");
  TXMLNode* f = root.AddNodeWithAttributes("f", "a", "1", "b", "2", NotGivenStr(), "ignored", "d", "4");
  EXPECT_EQ(f->GetXML(), "<f a=\"1\" b=\"2\" d=\"4\"></f>");

  root.AddNode("office:meta");
  EXPECT_EQ(root.FindNode("Office:meta"), nullptr);  // case counts
  EXPECT_EQ(root.ChildCount(), 3);
  root.GetOrAddNode("Office:meta");
  EXPECT_EQ(root.ChildCount(), 4);
  EXPECT_EQ(root.GetOrAddNode("office:meta"), root.Children()[2].get());

  auto sub = std::make_unique<TXMLNode>("sub", "t", true);
  sub->AddNode("leaf");
  EXPECT_EQ(root.AppendNode(std::move(sub)), 4);
  EXPECT_EQ(root.AppendNode(nullptr), -1);
  // Grandchildren are not searched.
  EXPECT_EQ(root.FindNode("leaf"), nullptr);
  EXPECT_EQ(root.GetXML(),
            "<r><e a=\"1\"></e><f a=\"1\" b=\"2\" d=\"4\"></f><office:meta></office:meta>"
            "<Office:meta></Office:meta><sub>t<leaf></leaf></sub></r>");
}

TEST(DocXML, DeclarationAndPlainText) {
  TDocXML doc("r");
  doc.RootNode()->AddNode("t", "Tom & Jerry's <x>", true);
  EXPECT_EQ(doc.PlainText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><t>Tom &amp; Jerry&apos;s &lt;x&gt;</t></r>");
  doc.XMLDeclaration = false;
  EXPECT_EQ(doc.PlainText(), "<r><t>Tom &amp; Jerry&apos;s &lt;x&gt;</t></r>");
  doc.XMLDeclarationStandalone = true;
  EXPECT_EQ(doc.GetDeclaration(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(doc.XMLVersion(), "1.0");
}

TEST(DocXML, DeepTreeIsWrittenAndFreedWithoutRecursion) {
  // A very deep chain must be freed without exhausting the stack.
  auto doc = std::make_unique<TDocXML>("r");
  TXMLNode* n = doc->RootNode();
  for (int i = 0; i < 200000; ++i) n = n->AddNode("d");
  // The chain is what was built: one child per level, named "d", down to
  // the last node added, which has none.
  const TXMLNode* walk = doc->RootNode();
  EXPECT_EQ(walk->Name, "r");
  int depth = 0, badLevels = 0;
  while (walk->ChildCount() > 0) {
    if (walk->ChildCount() != 1) ++badLevels;
    walk = walk->Children()[0].get();
    if (walk->Name != "d") ++badLevels;
    ++depth;
  }
  EXPECT_EQ(depth, 200000);
  EXPECT_EQ(badLevels, 0);
  EXPECT_EQ(walk, n);
  // Written without recursion too (a recursive writer overflowed the
  // stack): every level opens and closes in order.
  n->Content = "x";
  std::string xml;
  for (int i = 0; i < 200000; ++i) xml += "<d>";
  xml += "x";
  for (int i = 0; i < 200000; ++i) xml += "</d>";
  EXPECT_TRUE(doc->RootNode()->GetXML() == "<r>" + xml + "</r>");
  EXPECT_EQ(doc->PlainText().size(), doc->GetDeclaration().size() + 1 + xml.size() + 7);
  // Freed here: a recursive destructor would exhaust the stack.
  doc.reset();
  EXPECT_EQ(doc, nullptr);
}

// Characters of two, three and four bytes and a no-break space beside every
// blank run, tab, line break and XML character of an ODF paragraph, and cut
// into their bytes for the repair: escaped as the same text with an ASCII
// letter in their place, and every cut byte (only those) made a blank.
TEST(EscapeXML, ByteCutTableCharactersBesideEveryEscape) {
  const std::vector<std::string> texts = {"Q", " Q  Q   Q ", "Q\tQ\r\nQ\nQ\rQ", "Q&<>\"'Q", "  Q\t  Q  \n Q"};
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    SCOPED_TRACE(x);
    const auto q = [&](const std::string& s) { return StrReplace(s, "Q", x); };
    for (const std::string& t : texts) {
      EXPECT_EQ(EscapeODFText(q(t)), q(EscapeODFText(t))) << t;
      EXPECT_EQ(RepairUTF8(q(t)), q(t)) << t;
    }
    for (size_t k = 1; k < x.size(); ++k) {
      EXPECT_EQ(RepairUTF8(x + x.substr(0, k) + "a" + x), x + std::string(k, ' ') + "a" + x) << k;
      EXPECT_EQ(RepairUTF8(x.substr(k) + x), std::string(x.size() - k, ' ') + x) << k;
    }
  }
}
