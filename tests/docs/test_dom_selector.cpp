// Selector queries on the node tree: which elements a selector matches, the
// combinators, bracket tests, letter case, and the document-level searches.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QNKBasic.h"
#include "QNKDocDOM.h"
#include "VxHangGuard.h"

namespace {

const char* kPage =
    "<html><head><meta property=\"schema:numberOfPages\" content=\" 42 \"/><META name=\"x\"/></head>"
    "<body id=\"main\" class=\"page wide\">"
    "<div id=\"d1\" class=\"box red\"><p id=\"p1\">one</p> <p id=\"p2\" class=\"note\">two</p><span id=\"s1\"></span></div>"
    "<div id=\"d2\" class=\"box\"><section id=\"sec\"><p id=\"p3\">three</p></section></div>"
    "<ul id=\"u\"><li id=\"l1\" data-x=\"a b:c;d\">A</li> <li id=\"l2\" title=\"quoted\">B</li><li id=\"l3\">C</li></ul>"
    "<x:y id=\"xy\"/><ns id=\"ns1\"/><i id=\"dotted\" class=\"box.red\"></i><e id=\"ws\"> </e>"
    "</body></html>";

// The elements (and the root) that match, in document order: the id where
// there is one, else the tag name, else "root".
std::string Matching(const TDocDOM& ADom, const std::string& ASelector) {
  std::string out;
  std::vector<TDOMNode*> work{ADom.Document()};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->NodeType() != dntText && n->MatchesSelector(ASelector)) {
      if (!out.empty()) out += ',';
      out += !n->ID().empty() ? n->ID() : n->NodeType() == dntRoot ? "root" : n->TagName();
    }
    for (size_t i = n->ChildNodes().size(); i > 0; --i) work.push_back(n->ChildNodes()[i - 1]);
  }
  return out;
}

}  // namespace

TEST(DocDOMSelector, MatchesByTheRulesOfTheSelectorLanguage) {
  TDocDOM dom;
  dom.LoadFromString(kPage);
  const struct {
    const char* Sel;
    const char* Expected;
  } cases[] = {
      {"p", "p1,p2,p3"},
      {"P", "p1,p2,p3"},
      {"meta", "meta,META"},
      {"meta[property=schema:numberOfPages]", "meta"},
      {"META[property=schema:numberOfPages]", "meta"},
      {"[name=x]", "META"},
      {"#main", "main"},
      {"#MAIN", "main"},
      {".box", "d1,d2"},
      {"div.red", "d1"},
      {"span.red", ""},
      {"#d1.box", ""},            // compared as a tag name
      {".box.red", "dotted"},     // one class name holding a dot
      {"x:y", "xy"},              // ":" at the second position: a tag name
      {"ns:tag", "ns1"},          // a longer prefix: the rest is a pseudo-class, ignored
      {"li:first-child", "l1,l2,l3"},  // ignored after a tag of two or more bytes
      {"p:first-child", ""},           // after one byte the whole is a tag name
      {":empty", "meta,META,s1,xy,ns1,dotted"},
      {":first-child", ""},
      // Lists
      {"span,li", "s1,l1,l2,l3"},
      {"  #u ,  p  ", "p1,p2,p3,u"},
      // Combinators
      {"div p", "p1,p2,p3"},
      {"div > p", "p1,p2"},
      {"div>p", "p1,p2"},
      {"body>div p", "p1,p2,p3"},
      {"html>div p", ""},
      {"div section > p", "p3"},
      {"p + p", "p2"},      // skips the text between them
      {"p + span", "s1"},
      {"p ~ span", "s1"},
      {"li ~ li", "l2,l3"},
      {"#l1 + li", "l2"},
      {"#l1 ~ li", "l2,l3"},
      {"#l1 ~ #l1", ""},
      {"div >+ p", ""},     // mixed combinators match nothing
      {"p ", ""},
      {" p", ""},
      {">p", ""},
      // Bracket tests (names and values always exact)
      {"[title]", "l2"},
      {"[TITLE]", ""},
      {"li[title]", "l2"},
      {"li[title=quoted]", "l2"},
      {"li[title=\"quoted\"]", ""},  // quotes are compared as written
      {"[title=quote]", ""},
      {"[data-x~=a]", "l1"},
      {"[data-x~=c]", "l1"},         // ":" and ";" separate words too
      {"[data-x~=b:c]", ""},
      {"[data-x~=]", ""},
      {"[data-x*=b:c]", "l1"},
      {"[data-x*=]", ""},
      {"[class~=box]", "d1,d2"},
      {"div[class~=red]", "d1"},
      {"[data-x=a b:c;d]", ""},      // the blank splits it as a combinator
      {"li[title", ""},              // no closing bracket: a tag name
      // Everything / nothing
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Matching(dom, c.Sel), c.Expected) << "selector: " << c.Sel;

  // "*" matches every node, the root and the text nodes included.
  EXPECT_TRUE(dom.Document()->MatchesSelector("*"));
  TDOMNode* text = dom.FindNodeByTagName("p")->ChildNodes()[0];
  EXPECT_TRUE(text->MatchesSelector("*"));
  EXPECT_TRUE(text->MatchesSelector(":empty"));
  EXPECT_FALSE(text->MatchesSelector("p"));
  EXPECT_TRUE(text->MatchesSelector("p *"));
  EXPECT_TRUE(text->MatchesSelector("p > *"));
}

TEST(DocDOMSelector, LetterCaseFollowsTheNodes) {
  TDocDOM dom;
  dom.LoadFromString(kPage);
  dom.SetCaseSensitive(true);
  EXPECT_EQ(Matching(dom, "P"), "");
  EXPECT_EQ(Matching(dom, "meta"), "meta");
  EXPECT_EQ(Matching(dom, "#MAIN"), "");
  EXPECT_EQ(Matching(dom, ".BOX"), "");
  EXPECT_EQ(Matching(dom, "div.box"), "d1,d2");
  EXPECT_EQ(Matching(dom, "DIV p"), "");
}

TEST(DocDOMSelector, RelativesAndSearches) {
  TDocDOM dom;
  dom.LoadFromString(kPage);
  TDOMNode* p2 = dom.FindNodeBySelector("#p2");
  ASSERT_NE(p2, nullptr);
  EXPECT_TRUE(p2->ParentMatches("div"));
  EXPECT_FALSE(p2->ParentMatches("body"));
  EXPECT_TRUE(p2->AncestorMatches("body"));
  EXPECT_TRUE(p2->AncestorMatches(":empty") == false);
  EXPECT_TRUE(p2->PreviousSiblingMatches("#p1"));
  EXPECT_TRUE(p2->EarlierSiblingMatches("#p1"));
  EXPECT_FALSE(p2->EarlierSiblingMatches("span"));
  EXPECT_FALSE(dom.Document()->ParentMatches("*"));
  EXPECT_FALSE(dom.Document()->EarlierSiblingMatches("*"));
  EXPECT_TRUE(dom.FindNodeBySelector("#p1")->AncestorMatches("*"));  // the root counts

  // The document search gives the last outermost match, the node search the
  // first match.
  EXPECT_EQ(dom.FindNodeBySelector("p")->ID(), "p3");
  EXPECT_EQ(dom.Document()->FindNodeBySelector("p")->ID(), "p1");
  EXPECT_EQ(dom.FindNodeBySelector("div")->ID(), "d2");
  EXPECT_EQ(dom.FindNodeBySelector("*"), dom.Document());
  EXPECT_EQ(dom.FindNodeBySelector("nothing"), nullptr);
  EXPECT_EQ(dom.FindNodeBySelector("#d1")->FindNodeBySelector("#d1")->ID(), "d1");  // itself first

  EXPECT_EQ(dom.GetContentBySelector("div", false, "-"), "<section id=\"sec\"><p id=\"p3\">three</p></section>");
  EXPECT_EQ(dom.GetContentBySelector("#ws", false, "-"), " ");
  EXPECT_EQ(dom.GetContentBySelector("#ws", true, "-"), "");
  EXPECT_EQ(dom.GetContentBySelector("nothing", true, " - "), " - ");
  std::string whole;
  dom.Document()->GetInnerHTML(whole);
  EXPECT_EQ(dom.GetContentBySelector("*", false, ""), whole);

  std::string s = "old";
  dom.Document()->GetInnerHTMLBySelector(s, "li");
  EXPECT_EQ(s, "A");
  dom.Document()->GetInnerHTMLBySelector(s, "nothing");
  EXPECT_EQ(s, "");

  const std::string pages = "meta[property=schema:numberOfPages]";
  EXPECT_EQ(dom.GetAttributeBySelector(pages, "content", true, ""), "42");
  EXPECT_EQ(dom.GetAttributeBySelector(pages, "content", false, ""), " 42 ");
  EXPECT_EQ(dom.GetAttributeBySelector(pages, "CONTENT", true, " d "), "d");   // trimmed default
  EXPECT_EQ(dom.GetAttributeBySelector("nothing", "content", true, " d "), " d ");
}

TEST(DocDOMSelector, LongSelectorsAndDeepTreesEndSafely) {
  TDocDOM dom;
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += "<a>";
  dom.LoadFromString(deep + "<b/>");
  TDOMNode* b = dom.FindNodeByTagName("b");
  EXPECT_TRUE(b->MatchesSelector("a > a > a b"));
  std::string chain = "a";
  for (int i = 0; i < 5000; ++i) chain += ">a";
  EXPECT_FALSE(b->MatchesSelector(chain + ">b"));  // beyond the nesting cap: no match, no crash
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "x,";
  EXPECT_TRUE(b->MatchesSelector(list + "b"));
}

namespace {

// The selector evaluation as written before its answers were remembered: a
// chain is tested again for every candidate relative (exponential time, but
// plainly right). Pieces without combinators and lists go to the node.
bool NaiveMatches(const TDOMNode* ANode, const std::string& S) {
  if (S.empty()) return false;
  if (S == "*") return true;
  if (S.find(',') != std::string::npos) {
    size_t start = 0;
    while (start <= S.size()) {
      size_t end = S.find(',', start);
      if (end == std::string::npos) end = S.size();
      if (NaiveMatches(ANode, Trim(std::string_view(S).substr(start, end - start)))) return true;
      start = end + 1;
    }
    return false;
  }
  auto combinator = [](char C) { return C == ' ' || C == '>' || C == '~' || C == '+'; };
  size_t last = std::string::npos;
  for (size_t i = S.size(); i > 0; --i)
    if (combinator(S[i - 1]) && !(S[i - 1] == '~' && i < S.size() && S[i] == '=')) {
      last = i - 1;
      break;
    }
  if (last == std::string::npos) return ANode->MatchesSelector(S);
  size_t first = last;
  while (first > 0 && combinator(S[first - 1])) --first;
  if (first == 0 || !NaiveMatches(ANode, S.substr(last + 1))) return false;
  const std::string left = S.substr(0, first);
  const std::string comb = Trim(std::string_view(S).substr(first, last - first + 1));
  if (comb.empty()) {
    for (const TDOMNode* p = ANode->Parent(); p; p = p->Parent())
      if (NaiveMatches(p, left)) return true;
    return false;
  }
  if (comb == ">") return ANode->Parent() && NaiveMatches(ANode->Parent(), left);
  if (comb == "+") {
    const TDOMNode* prev = ANode->GetPreviousSibling(true);
    return prev && NaiveMatches(prev, left);
  }
  if (comb == "~") {
    for (int32_t i = 0; i < ANode->GetPosition(); ++i)
      if (NaiveMatches(ANode->Parent()->ChildNodes()[static_cast<size_t>(i)], left)) return true;
    return false;
  }
  return false;
}

// Every node of the tree in pre-order, the root and text nodes included.
std::vector<TDOMNode*> AllNodes(const TDocDOM& ADom) {
  std::vector<TDOMNode*> all, work{ADom.Document()};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    all.push_back(n);
    for (size_t i = n->ChildNodes().size(); i > 0; --i) work.push_back(n->ChildNodes()[i - 1]);
  }
  return all;
}

// A tree of a, b and c elements up to 6 deep, with text between some of
// them, from a fixed pseudo-random sequence.
std::string GeneratedTree() {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t AMod) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % AMod;
  };
  std::string out;
  std::function<void(int)> grow = [&](int ADepth) {
    const uint32_t children = ADepth >= 6 ? 0 : ADepth <= 2 ? 3 : next(4);
    for (uint32_t i = 0; i < children; ++i) {
      const char tag = static_cast<char>('a' + next(3));
      out += std::string("<") + tag + ">";
      if (next(3) == 0) out += "t";
      grow(ADepth + 1);
      out += std::string("</") + tag + ">";
      if (next(4) == 0) out += " ";
    }
  };
  out += "<a>";
  grow(1);
  out += "</a><b><c></c><a><b></b></a></b>";
  return out;
}

}  // namespace

// The remembered evaluation gives the answers of the plain one: every node
// of two trees against chains of every combinator (all chains of up to three
// steps over a, b, c and "*") and against the hand-made table below; the
// relative tests and both searches too.
TEST(DocDOMSelector, RememberedAnswersAreThoseOfThePlainEvaluation) {
  std::vector<std::string> chains;
  const char* steps[] = {"a", "b", "c", "*"};
  const char* combs[] = {" ", " > ", "+", " ~ "};
  for (const char* s1 : steps) {
    chains.push_back(s1);
    for (const char* c1 : combs)
      for (const char* s2 : steps) {
        chains.push_back(std::string(s1) + c1 + s2);
        for (const char* c2 : combs)
          for (const char* s3 : steps) chains.push_back(std::string(s1) + c1 + s2 + c2 + s3);
      }
  }
  const std::vector<std::string> table = {
      "div p", "body div p", "html body > div p", "div > p", "p + p", "p ~ span", "li ~ li ~ li", "li + li + li",
      "ul li ~ li", "div ~ ul > li", "body > * > p", "* p", "div  >  p", "div >+ p", "section p, ul li",
      "div[class~=box] p", "[id] ~ [id]", ":empty ~ e", "div p:first", "body div.box ~ ul li[data-x~=c]", "> p",
      "p >", "x:y ~ ns", "html * * p", "li ~ li + li", "div ~ div ~ ul ~ x:y", "#d1 p ~ #s1", "body :empty",
      "ul > li + li ~ li", "html p, body > div > p + p", "a b, c", "* ~ * ~ * ~ *", "* * * * *"};
  for (const std::string& text : {std::string(kPage), GeneratedTree()}) {
    TDocDOM dom;
    dom.LoadFromString(text);
    const std::vector<TDOMNode*> nodes = AllNodes(dom);
    ASSERT_GT(nodes.size(), 20u);
    std::vector<std::string> selectors = table;
    selectors.insert(selectors.end(), chains.begin(), chains.end());
    int matches = 0;
    for (const std::string& sel : selectors) {
      SCOPED_TRACE(sel);
      TDOMNode* firstMatch = nullptr;  // pre-order, as the node search
      TDOMNode* lastOutermost = nullptr;
      for (TDOMNode* n : nodes) {
        const bool want = NaiveMatches(n, sel);
        matches += want;
        ASSERT_EQ(n->MatchesSelector(sel), want) << "node " << n->TagName() << " #" << n->ID();
        if (want && !firstMatch) firstMatch = n;
        bool insideMatch = false;
        for (const TDOMNode* p = n->Parent(); p; p = p->Parent()) insideMatch |= NaiveMatches(p, sel);
        if (want && !insideMatch) lastOutermost = n;
      }
      EXPECT_EQ(dom.Document()->FindNodeBySelector(sel), firstMatch);
      EXPECT_EQ(dom.FindNodeBySelector(sel), lastOutermost);
    }
    EXPECT_GT(matches, 100);  // the table is not one of empty answers
    // The relative tests of every node against the pieces of the table.
    for (TDOMNode* n : nodes)
      for (const std::string& sel : {std::string("p"), std::string("div p"), std::string("a b"), std::string("*"),
                                     std::string("li ~ li"), std::string("b + c")}) {
        bool ancestor = false, earlier = false;
        for (const TDOMNode* p = n->Parent(); p; p = p->Parent()) ancestor |= NaiveMatches(p, sel);
        for (int32_t i = 0; i < n->GetPosition(); ++i)
          earlier |= NaiveMatches(n->Parent()->ChildNodes()[static_cast<size_t>(i)], sel);
        const TDOMNode* prev = n->GetPreviousSibling(true);
        EXPECT_EQ(n->AncestorMatches(sel), ancestor) << sel;
        EXPECT_EQ(n->EarlierSiblingMatches(sel), earlier) << sel;
        EXPECT_EQ(n->ParentMatches(sel), n->Parent() && NaiveMatches(n->Parent(), sel)) << sel;
        EXPECT_EQ(n->PreviousSiblingMatches(sel), prev && NaiveMatches(prev, sel)) << sel;
      }
  }
}

// Chains over deep and wide trees end (they took 77 s and 22 s, tried again
// for every candidate relative), with the right answers whether or not the
// chain reaches its first step. A chain that is tried again for every
// candidate runs on without end here: the hang guard ends it after a minute
// (how fast queries are is measured by bench_docs).
TEST(DocDOMSelector, ChainsOverDeepAndWideTreesEnd) {
  VxHangGuard guard;
  for (const bool withX : {false, true}) {
    SCOPED_TRACE(withX ? "with x" : "without x");
    std::string nested = withX ? "<x>" : "";
    for (int i = 0; i < 2000; ++i) nested += "<a>";
    TDocDOM deep;
    deep.LoadFromString(nested + "<b/>");
    TDOMNode* b = deep.FindNodeByTagName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->MatchesSelector("x a a b"), withX);
    EXPECT_EQ(deep.FindNodeBySelector("x a a b") == b, withX);
    EXPECT_EQ(deep.Document()->FindNodeBySelector("x a a a b") == b, withX);

    std::string siblings = withX ? "<x/>" : "<y/>";
    for (int i = 0; i < 300; ++i) siblings += "<p>" + std::to_string(i) + "</p>";
    TDocDOM wide;
    wide.LoadFromString("<r>" + siblings + "</r>");
    const TDOMNode* r = wide.FindNodeByTagName("r");
    ASSERT_NE(r, nullptr);
    const TDOMNode* lastP = r->ChildNodes().back();
    EXPECT_EQ(lastP->MatchesSelector("x ~ p ~ p ~ p"), withX);
    // The document search: the last match, the last p.
    EXPECT_EQ(wide.FindNodeBySelector("x ~ p ~ p ~ p") == lastP, withX);
    // The third p is the first that the chain reaches.
    const TDOMNode* first = wide.Document()->FindNodeBySelector("x ~ p ~ p ~ p");
    EXPECT_EQ(first == r->ChildNodes()[3], withX);
    EXPECT_EQ(wide.FindNodeBySelector("x + p + p + p ~ p ~ p") == lastP, withX);
  }
}

// The node tree, its attributes, class lists and every selector form, with
// characters of two, three and four bytes and a no-break space in each name,
// value and class: the same elements match as with an ASCII letter in their
// place.
TEST(DocDOMSelector, ByteCutTableCharactersMatchAsLettersDo) {
  const std::string page =
      "<html><body><q id=\"q1\" class=\"q q2\" data-q=\"a q:b;q\" title=\"q\">q</q>"
      "<div id=\"d\" class=\"qq\"><q id=\"q2\" class=\"q2\"><p id=\"p\" lang=\"q\">q q</p></q> <q id=\"q3\"/></div>"
      "<qa id=\"q4\" data-q=\"qq\"></qa></body></html>";
  const std::vector<std::string> selectors = {
      "q",        "#q1",           ".q",          "q.q2",           ".q2",          "[data-q~=q]",
      "[data-q*=q:b]", "[data-q=qq]", "q[title=q]", "[data-q]",      "div > q",      "q > p",
      "q + q",    "q ~ q",         "div q",       "q p",            "qa",           "qa:empty",
      "#d > .q2", "p[lang=q]",     "q.q",         ".qq q",          "[data-q~=q:b]", "q, qa"};
  const char* kChars[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"};
  TDocDOM ascii;
  ascii.LoadFromString(page);
  for (const std::string X : kChars) {
    SCOPED_TRACE(X);
    TDocDOM dom;
    dom.LoadFromString(StrReplace(page, "q", X));
    for (const std::string& s : selectors)
      EXPECT_EQ(Matching(dom, StrReplace(s, "q", X)), StrReplace(Matching(ascii, s), "q", X)) << s;
    TDOMNode* p = dom.Document()->FindNodeBySelector("#" + StrReplace("p", "q", X));
    ASSERT_NE(p, nullptr);
    std::string inner;
    dom.Document()->GetInnerHTMLBySelector(inner, StrReplace("q > p", "q", X));
    EXPECT_EQ(inner, X + " " + X);
  }
}
