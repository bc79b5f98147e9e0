// The HTML/XML parser and node tree: what a text parses into (re-built as
// markup), the tolerant rules for broken markup, the prolog, node queries,
// deep input, and lxml reading the same well-formed documents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "QNKDocDOM.h"
#include "VxHangGuard.h"
#include "VxUnprivileged.h"
#include "doc_test_fixtures.h"

namespace fs = std::filesystem;

namespace {

std::string Inner(const TDocDOM& ADom) {
  std::string s;
  ADom.Document()->GetInnerHTML(s);
  return s;
}

std::string Parsed(const std::string& AText) {
  TDocDOM dom;
  EXPECT_TRUE(dom.LoadFromString(AText));
  return Inner(dom);
}

}  // namespace

TEST(DocDOM, ParsesIntoTreeRebuiltAsMarkup) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"<a><b>x</b><c/></a>", "<a><b>x</b><c/></a>"},
      // Attributes: quotes become double quotes, spacing normalised, order kept.
      {"<a  x='1'   y=\"2\" x=\"3\" >t</a>", "<a x=\"1\" y=\"2\" x=\"3\">t</a>"},
      {"<img src=\"a.png\" />", "<img src=\"a.png\"/>"},
      {"<br/>", "<br/>"},
      {"<br />", "<br/>"},
      // An unquoted value is no value: the next quoted one goes to the earlier name.
      {"<a x=1 y=\"2\">t</a>", "<a x=\"2\">t</a>"},
      // No prolog marker: everything before the first tag is a text node.
      {"lead<a>x</a>", "lead<a>x</a>"},
      // Text after the last tag and an unfinished tag are dropped.
      {"<a>x</a>tail", "<a>x</a>"},
      {"<a>x</a><b c=\"1\"", "<a>x</a>"},
      // White-space-only runs stay as text nodes; entities are not decoded.
      {"<a>\n  <b>&amp;&#x41;</b>\n</a>", "<a>\n  <b>&amp;&#x41;</b>\n</a>"},
      // Unclosed elements stay open until an enclosing end tag closes them.
      {"<p>one<br>two</p><p>x</p>", "<p>one<br>two</p><p>x</p>"},
      {"<ul><li>a<li>b</ul>", "<ul><li>a<li>b</ul>"},
      // End tags are matched exactly; one without an open element is ignored.
      {"<a>x</A>y</a>", "<a>xy</a>"},
      {"<a></b>x</a>", "<a>x</a>"},
      {"</a><a>x</a></a></a>", "<a>x</a>"},
      // Comments after the first element become elements named "!--".
      {"<a><!-- note --><b>x</b></a>", "<a><!--><b>x</b></a>"},
      // A ">" inside a quoted value ends the tag; the value then runs to the end
      // of the attribute text.
      {"<a t=\"x>y\">z</a>", "<a t=\"x\">y\">z</a>"},
      // A "<" inside a tag restarts it; after a blank the name stays empty and
      // the restarted tag is dropped.
      {"<a<b>x</b>", "<b>x</b>"},
      {"<a <b>x</b>", "x"},
      // A ">" outside a tag is text.
      {"<a>1 > 0</a>", "<a>1 > 0</a>"},
      {"", ""},
      {"plain text only", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.In), c.Out) << c.In;
}

TEST(DocDOM, NodeKindsAndClosingTypes) {
  TDocDOM dom;
  dom.LoadFromString("<r><p>one<br>two</p><e/>tail<x></x></r>");
  TDOMNode* root = dom.Document();
  EXPECT_EQ(root->NodeType(), dntRoot);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(root->Position(), -1);
  TDOMNode* r = root->FindChildByTagName("r");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Count(), 4);
  TDOMNode* p = r->ChildNodes()[0];
  TDOMNode* br = p->FindChildByTagName("br");
  ASSERT_NE(br, nullptr);
  EXPECT_EQ(p->ClosingType, dncDefault);
  EXPECT_EQ(br->ClosingType, dncNone);
  ASSERT_EQ(br->Count(), 1);
  EXPECT_EQ(br->ChildNodes()[0]->NodeType(), dntText);
  EXPECT_EQ(br->ChildNodes()[0]->NodeText(), "two");
  EXPECT_EQ(br->ChildNodes()[0]->TagName(), "");
  EXPECT_EQ(r->ChildNodes()[1]->ClosingType, dncSelfClosing);
  EXPECT_EQ(r->ChildNodes()[2]->NodeText(), "tail");
  EXPECT_EQ(r->ChildNodes()[3]->ClosingType, dncDefault);
  EXPECT_EQ(r->ChildNodes()[3]->Position(), 3);

  // Markup of the closing kinds, also for nodes built by hand.
  std::string s;
  TDOMNode* n = root->AddChild("q", dntNode, "k=\"v\"");
  n->ClosingType = dncNone;
  n->GetOuterHTML(s);
  EXPECT_EQ(s, "<q k=\"v\">");
  n->AddChild("t", dntText, "");
  n->GetOuterHTML(s);
  EXPECT_EQ(s, "<q k=\"v\">t");
  n->ClosingType = dncSelfClosing;
  n->GetOuterHTML(s);
  EXPECT_EQ(s, "<q k=\"v\">t</q>");  // a self-closing node with children is written in full
  n->ChildNodes()[0]->GetOuterHTML(s);
  EXPECT_EQ(s, "t");
  n->ChildNodes()[0]->GetInnerHTML(s);
  EXPECT_EQ(s, "t");
}

TEST(DocDOM, TagNameEndsOnlyAtABlank) {
  TDocDOM dom;
  dom.LoadFromString("<a\nb=\"1\">x</a\nb=\"1\"><c\td=\"2\" e=\"3\"/>");
  TDOMNode* a = dom.Document()->ChildNodes()[0];
  EXPECT_EQ(a->TagName(), "a\nb=\"1\"");
  EXPECT_EQ(a->NodeAttributes().GetCount(), 0);
  EXPECT_EQ(a->ClosingType, dncDefault);  // closed by the end tag of the same name
  TDOMNode* c = dom.Document()->ChildNodes()[1];
  EXPECT_EQ(c->TagName(), "c\td=\"2\"");
  EXPECT_EQ(c->GetAttribute("e"), "3");
  EXPECT_EQ(c->ClosingType, dncSelfClosing);
}

TEST(DocDOM, PrologAndReload) {
  TDocDOM dom;
  EXPECT_EQ(dom.CodePage, 65001);
  EXPECT_EQ(dom.Prolog(), "");
  const std::string prolog = "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<!-- c -->\n";
  dom.LoadFromString(prolog + "<r>x</r>");
  EXPECT_EQ(dom.Prolog(), prolog);
  EXPECT_EQ(Inner(dom), "<r>x</r>");

  // Without "<!" or "<?" the prolog keeps its value and the tree is replaced.
  dom.LoadFromString("<s/>");
  EXPECT_EQ(dom.Prolog(), prolog);
  EXPECT_EQ(Inner(dom), "<s/>");

  // A marker anywhere makes the text before the first element the prolog.
  dom.LoadFromString("lead<a><?pi x?></a>");
  EXPECT_EQ(dom.Prolog(), "lead");
  EXPECT_EQ(Inner(dom), "<a><?pi></a>");

  // A text with no element start after its prolog is all prolog.
  for (const std::string t : {"<?xml version=\"1.0\"?>", "<!-- only -->\n", "<!a<"}) {
    dom.LoadFromString(t);
    EXPECT_EQ(dom.Prolog(), t);
    EXPECT_EQ(dom.Document()->Count(), 0) << t;
  }
}

TEST(DocDOM, AttributesIdsClassesAndCase) {
  TDocDOM dom;
  dom.LoadFromString("<div ID=\"Main\" Class=\" box  Red \" data-n=\" 42 \" x=\"abc\" X=\"up\"></div><p class=\"\"/>");
  TDOMNode* d = dom.FindNodeByTagName("div");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ID(), "Main");
  EXPECT_EQ(d->ClassNames().Items, (TStrArray{"box", "Red"}));
  EXPECT_TRUE(d->HasClass("red"));
  EXPECT_TRUE(d->HasClass(".box"));
  EXPECT_FALSE(d->HasClass(""));
  EXPECT_FALSE(d->HasClass("."));
  EXPECT_TRUE(d->HasAttribute("x"));
  EXPECT_FALSE(d->HasAttribute("id"));  // always exact
  EXPECT_EQ(d->GetAttribute("id"), "Main");
  EXPECT_EQ(d->GetAttribute("X"), "abc");  // first in any case
  EXPECT_EQ(d->GetAttribute("missing"), "");
  EXPECT_EQ(d->GetAttributeAsInteger("data-n", -1), 42);
  EXPECT_EQ(d->GetAttributeAsInteger("x", -1), -1);
  EXPECT_EQ(d->GetAttributeAsInteger("missing", 7), 7);

  dom.SetCaseSensitive(true);
  EXPECT_TRUE(d->CaseSensitive());
  EXPECT_FALSE(d->HasClass("red"));
  EXPECT_TRUE(d->HasClass("Red"));
  EXPECT_EQ(d->GetAttribute("X"), "up");
  EXPECT_EQ(d->GetAttribute("id"), "");
  EXPECT_EQ(dom.FindNodeByTagName("p")->ClassNames().GetCount(), 0);

  // Setting the id writes the first "id" attribute in any letter case.
  d->SetID("Other");
  EXPECT_EQ(d->ID(), "Other");
  EXPECT_EQ(d->NodeAttributes().GetValue("ID", ""), "Other");
  EXPECT_FALSE(d->HasAttribute("id"));
  TDOMNode* p = dom.FindNodeByTagName("p");
  p->SetID("pid");
  EXPECT_EQ(p->NodeAttributes().ToAttributeStr(), "class=\"\" id=\"pid\"");

  // A reload keeps the root's case setting; new nodes start case-insensitive.
  dom.LoadFromString("<a/>");
  EXPECT_TRUE(dom.Document()->CaseSensitive());
  EXPECT_FALSE(dom.FindNodeByTagName("a")->CaseSensitive());
}

TEST(DocDOM, CaseSensitivePassesDownUntilAChildAlreadyHoldsIt) {
  TDocDOM dom;
  dom.LoadFromString("<a><b><c/></b><d><e/></d></a>");
  TDOMNode* b = dom.FindNodeByTagName("b");
  TDOMNode* d = dom.FindNodeByTagName("d");
  d->SetCaseSensitive(true);
  EXPECT_TRUE(dom.FindNodeByTagName("e")->CaseSensitive());
  dom.FindNodeByTagName("e")->SetCaseSensitive(false);
  dom.SetCaseSensitive(true);
  EXPECT_TRUE(b->CaseSensitive());
  EXPECT_TRUE(dom.FindNodeByTagName("c")->CaseSensitive());
  EXPECT_FALSE(dom.FindNodeByTagName("e")->CaseSensitive());  // d already held it: descent stopped
}

TEST(DocDOM, SiblingsAndNodesMadeByHand) {
  TDocDOM dom;
  dom.LoadFromString("<r><a/> text <b/><c/></r>");
  TDOMNode* r = dom.FindNodeByTagName("r");
  TDOMNode* a = r->ChildNodes()[0];
  TDOMNode* b = r->FindChildByTagName("b");
  EXPECT_EQ(a->GetPreviousSibling(false), nullptr);
  EXPECT_EQ(b->Position(), 2);
  EXPECT_EQ(b->GetPreviousSibling(false)->NodeType(), dntText);
  EXPECT_EQ(b->GetPreviousSibling(true), a);
  EXPECT_EQ(r->ChildNodes()[1]->GetPreviousSibling(true), a);
  EXPECT_EQ(dom.Document()->GetPreviousSibling(true), nullptr);

  // A node created with a parent but not added has no position.
  TDOMNode loose(r, "z", dntNode, "id='q' class='k'");
  EXPECT_EQ(loose.Parent(), r);
  EXPECT_EQ(loose.Position(), -1);
  EXPECT_EQ(loose.GetPreviousSibling(false), nullptr);
  EXPECT_EQ(r->Count(), 4);
  EXPECT_EQ(loose.ID(), "q");
  EXPECT_TRUE(loose.HasClass("k"));
  TDOMNode text(nullptr, "hello", dntText, "");
  EXPECT_EQ(text.NodeText(), "hello");
  EXPECT_EQ(text.TagName(), "");

  TDOMNodeArray arr;
  EXPECT_EQ(AddDOMNodeToArray(arr, a), 0);
  EXPECT_EQ(AddDOMNodeToArray(arr, b), 1);

  r->ClearChildren();
  EXPECT_EQ(r->Count(), 0);
  EXPECT_TRUE(r->HasNoChildren());
}

TEST(DocDOM, TagNameSearchesAndPaths) {
  TDocDOM dom;
  dom.LoadFromString("<doc><a id=\"1\"><a id=\"2\"/></a><b><a id=\"3\"/><c> 12 </c></b><C>x</C></doc>");
  TDOMNodeArray nodes;
  auto ids = [&]() {
    std::string s;
    for (TDOMNode* n : nodes) s += n->ID();
    return s;
  };
  dom.FindNodesByTagName(nodes, "a", true);
  EXPECT_EQ(ids(), "123");
  dom.FindNodesByTagName(nodes, "a", false);
  EXPECT_EQ(ids(), "13");
  dom.FindNodesByTagName(nodes, "A", true);
  EXPECT_TRUE(nodes.empty());  // tag-name searches are exact whatever CaseSensitive says
  dom.FindNodeByTagName("a")->FindNodesByTagName(nodes, "a");
  EXPECT_EQ(ids(), "12");

  EXPECT_EQ(dom.FindNodeByTagName(""), dom.Document());
  EXPECT_EQ(dom.FindNodeByTagName("a")->ID(), "1");
  EXPECT_EQ(dom.FindNodeByTagName("nope"), nullptr);
  TDOMNode* a3 = dom.FindNodeByTagName("b")->FindNodeByTagName("a");
  EXPECT_EQ(a3->ID(), "3");
  EXPECT_EQ(a3->FindAncestorByTagName("doc"), dom.FindNodeByTagName("doc"));
  EXPECT_EQ(a3->FindAncestorByTagName("a"), nullptr);
  EXPECT_EQ(dom.FindNodeByTagName("a")->FindNodeByTagName("a")->ID(), "1");  // itself first

  EXPECT_EQ(dom.GetNodeByPath("doc/b/c"), dom.FindNodeByTagName("c"));
  EXPECT_EQ(dom.GetNodeByPath("//doc//b/c/"), dom.FindNodeByTagName("c"));
  EXPECT_EQ(dom.GetNodeByPath("doc/ /b"), dom.FindNodeByTagName("b"));
  EXPECT_EQ(dom.GetNodeByPath("doc/C"), dom.FindNodeByTagName("C"));
  EXPECT_EQ(dom.GetNodeByPath("doc/x"), nullptr);
  EXPECT_EQ(dom.GetNodeByPath("doc/ b"), nullptr);  // pieces are not trimmed
  EXPECT_EQ(dom.GetNodeByPath(""), nullptr);
  EXPECT_EQ(dom.GetNodeByPath("//"), nullptr);

  EXPECT_EQ(dom.GetContentByTagName("c", false, "d"), " 12 ");
  EXPECT_EQ(dom.GetContentByTagName("c", true, "d"), "12");
  EXPECT_EQ(dom.GetContentByTagName("b", true, "d"), "<a id=\"3\"/><c> 12 </c>");
  EXPECT_EQ(dom.GetContentByTagName("zz", true, " d "), " d ");
  EXPECT_EQ(dom.GetIntegerByTagName("c", -1), 12);
  EXPECT_EQ(dom.GetIntegerByTagName("C", -1), -1);
  EXPECT_EQ(dom.GetIntegerByTagName("zz", -5), -5);
}

TEST(DocDOM, TextJoinsNonEmptyRunsInDocumentOrder) {
  TDocDOM dom;
  dom.LoadFromString("<p>one<b>two</b> <i></i><i>three<u>four</u></i></p>");
  TDOMNode* p = dom.FindNodeByTagName("p");
  std::string s;
  p->GetText(s, "");
  EXPECT_EQ(s, "onetwo threefour");
  p->GetText(s, "|");
  EXPECT_EQ(s, "one|two| |three|four");  // white-space-only runs count
  dom.FindNodeByTagName("i")->GetText(s, "|");
  EXPECT_EQ(s, "");
  p->ChildNodes()[0]->GetText(s, "|");
  EXPECT_EQ(s, "one");
}

TEST(DocDOM, LoadFromFileDetectsEncodingAndToleratesMissingFiles) {
  const fs::path dir = fs::temp_directory_path() / ("vx_dom_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path f = dir / "t.xml";
  {
    // UTF-16 LE with byte-order mark: <a>ä</a>
    std::ofstream o(f, std::ios::binary);
    const unsigned char bytes[] = {0xFF, 0xFE, '<', 0, 'a', 0, '>', 0, 0xE4, 0, '<', 0, '/', 0, 'a', 0, '>', 0};
    o.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  TDocDOM dom;
  EXPECT_TRUE(dom.LoadFromFile(f.string()));
  EXPECT_EQ(Inner(dom), "<a>\xC3\xA4</a>");
  EXPECT_TRUE(dom.LoadFromFile((dir / "missing.xml").string()));
  EXPECT_EQ(dom.Document()->Count(), 0);

  // A file that exists but cannot be read: false, and the previous tree is
  // gone (it used to raise with the old tree kept). A folder cannot be read
  // as text; a file of mode 000 neither, for the user nobody (root reads it).
  EXPECT_TRUE(dom.LoadFromFile(f.string()));
  ASSERT_GT(dom.Document()->Count(), 0);
  EXPECT_FALSE(dom.LoadFromFile(dir.string()));
  EXPECT_EQ(dom.Document()->Count(), 0);
  EXPECT_EQ(dom.FindNodeByTagName("a"), nullptr);
  fs::permissions(f, fs::perms::none);
  VxOpenForOthers(dir);
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& c) {
              TDocDOM locked;
              locked.LoadFromString("<old>tree</old>");
              c.Expect(!locked.LoadFromFile(f.string()), "an unreadable file gives false");
              c.Expect(locked.Document()->Count() == 0, "the old tree is gone");
            }),
            "");
  fs::remove_all(dir);
}

TEST(DocDOM, DeepAndAdversarialInputStaysLinear) {
  // A sound run takes well under a minute even on a loaded machine; a
  // quadratic parse of this input takes hours and is ended here.
  VxHangGuard guard(600);
  const int n = 200000;
  std::string deep;
  for (int i = 0; i < n; ++i) deep += "<a>";
  deep += "x";
  for (int i = 0; i < n; ++i) deep += "</b>";  // never matched: every one is looked up and ignored
  deep += "<z/>";
  {
    TDocDOM dom;
    dom.LoadFromString(deep);
    TDOMNode* last = dom.FindNodeByTagName("z");
    ASSERT_NE(last, nullptr);
    int depth = 0;
    for (TDOMNode* p = last->Parent(); p; p = p->Parent()) ++depth;
    EXPECT_EQ(depth, n + 1);
    std::string s;
    dom.Document()->GetText(s, "");
    EXPECT_EQ(s, "x");
    dom.Document()->GetInnerHTML(s);
    EXPECT_EQ(s.size(), 3u * n + 1 + 4 + 4u * n);
    TDOMNodeArray all;
    dom.FindNodesByTagName(all, "a", true);
    EXPECT_EQ(all.size(), static_cast<size_t>(n));
    dom.SetCaseSensitive(true);
    EXPECT_TRUE(last->CaseSensitive());
    EXPECT_EQ(dom.FindNodeBySelector("z"), last);
    // An end tag far below its element marks what it skips as unclosed.
    dom.LoadFromString(deep.substr(0, 3 * n) + "<b></a><c/>");
    TDOMNode* b = dom.FindNodeByTagName("b");
    EXPECT_EQ(b->ClosingType, dncNone);
    EXPECT_EQ(b->Parent()->ClosingType, dncDefault);
    EXPECT_EQ(dom.FindNodeByTagName("c")->Parent(), b->Parent()->Parent());
  }  // destroys a tree 200000 levels deep
  // No wall-clock bound here (a loaded machine made it flaky): the hang
  // guard above ends a parse that does not end.
}

// ---------------------------------------------------------------------------
// lxml parses the same well-formed documents; both trees are dumped as one
// event per line (start with attributes, text, end), every field in hex.

namespace {

std::string Hex(const std::string& A) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (unsigned char c : A) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

void Dump(const TDOMNode* ANode, std::string& AOut) {
  if (ANode->NodeType() == dntText) {
    AOut += "T " + Hex(ANode->NodeText()) + "\n";
    return;
  }
  AOut += "S " + Hex(ANode->TagName());
  for (const auto& kv : ANode->NodeAttributes().Items) AOut += " " + Hex(kv.Key) + "=" + Hex(kv.Value);
  AOut += "\n";
  for (const TDOMNode* c : ANode->ChildNodes()) Dump(c, AOut);  // shallow test documents
  AOut += "E\n";
}

using doc_fixtures::RunCommand;

std::string RandomWellFormed(std::mt19937& ARng) {
  static const char* names[] = {"a", "row", "c", "x:t", "Sheet", "w:p", "li"};
  static const char* texts[] = {"1", " two ", "\n  ", "\xC3\xA4\xE2\x82\xAC", "x y", "3.5", "\t"};
  static const char* values[] = {"", "v", "a b", "1=0", "it's", "\xC3\xBC", " pad "};
  auto pick = [&](auto& arr) { return std::string(arr[ARng() % (sizeof arr / sizeof arr[0])]); };
  std::string s;
  std::function<void(int)> element = [&](int depth) {
    const std::string name = pick(names);
    s += "<" + name;
    const int attrs = static_cast<int>(ARng() % 3);
    for (int i = 0; i < attrs; ++i) {
      const std::string v = pick(values);
      const char q = v.find('\'') != std::string::npos ? '"' : (ARng() % 2 ? '"' : '\'');
      s += std::string(ARng() % 2 ? " " : "  ") + "k" + std::to_string(i) + "=" + q + v + q;
    }
    if (depth > 3 || ARng() % 4 == 0) {
      s += ARng() % 2 ? "/>" : " />";
      return;
    }
    s += ">";
    const int kids = static_cast<int>(ARng() % 4);
    for (int i = 0; i < kids; ++i) {
      if (ARng() % 2) s += pick(texts);
      element(depth + 1);
    }
    if (ARng() % 2) s += pick(texts);
    s += "</" + name + ">";
  };
  s += "<root xmlns:x=\"urn:x\" xmlns:w=\"urn:w\">";
  for (int i = 0; i < 3; ++i) element(0);
  s += "</root>";
  return s;
}

}  // namespace

TEST(DocDOM, LxmlFindsTheSameTreeInWellFormedDocuments) {
  if (std::system("/usr/bin/python3 -c 'import lxml.etree' >/dev/null 2>&1") != 0) GTEST_FAIL() << "no lxml";
  const fs::path dir = fs::temp_directory_path() / ("vx_dom_lxml_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream py(dir / "dump.py");
    py << R"PY(import sys, lxml.etree as E
def h(s): return s.encode('utf-8').hex()
def name(q):
    # back to the prefixed name as written
    if q.startswith('{'):
        uri, local = q[1:].split('}')
        return {'urn:x': 'x', 'urn:w': 'w'}[uri] + ':' + local
    return q
def dump(e, out):
    attrs = ''.join(' %s=%s' % (h(name(k)), h(v)) for k, v in e.attrib.items())
    if e.tag == 'root':
        attrs = ' ' + h('xmlns:x') + '=' + h('urn:x') + ' ' + h('xmlns:w') + '=' + h('urn:w')
    out.append('S ' + h(name(e.tag)) + attrs)
    if e.text: out.append('T ' + h(e.text))
    for c in e:
        dump(c, out)
        if c.tail: out.append('T ' + h(c.tail))
    out.append('E')
for path in sys.argv[1:]:
    root = E.parse(path, E.XMLParser(remove_blank_text=False)).getroot()
    out = []
    dump(root, out)
    sys.stdout.write('\n'.join(out) + '\n--\n')
)PY";
  }
  std::mt19937 rng(20261214);
  std::string expected, args;
  for (int i = 0; i < 40; ++i) {
    std::string xml = RandomWellFormed(rng);
    if (i % 2) xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made -->\n" + xml;
    const fs::path f = dir / ("d" + std::to_string(i) + ".xml");
    std::ofstream(f, std::ios::binary) << xml;
    args += " " + f.string();

    TDocDOM dom;
    dom.LoadFromString(xml);
    ASSERT_EQ(dom.Document()->Count(), 1) << xml;
    std::string ours;
    Dump(dom.Document()->ChildNodes()[0], ours);
    expected += ours + "--\n";

    // Our re-built markup reads back into the same tree.
    std::string again;
    dom.Document()->GetInnerHTML(again);
    TDocDOM dom2;
    dom2.LoadFromString(again);
    std::string ours2;
    Dump(dom2.Document()->ChildNodes()[0], ours2);
    EXPECT_EQ(ours2, ours);
  }
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + (dir / "dump.py").string() + args), expected);
  fs::remove_all(dir);
}
