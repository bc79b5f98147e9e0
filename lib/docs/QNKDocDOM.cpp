#include "QNKDocDOM.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "QNKUtf8Chars.h"

int32_t AddDOMNodeToArray(TDOMNodeArray& ANodes, TDOMNode* ANode) {
  ANodes.push_back(ANode);
  return static_cast<int32_t>(ANodes.size()) - 1;
}

namespace {

// Pushes the children of ANode so that they pop in document order.
void PushChildrenReversed(std::vector<TDOMNode*>& AStack, const TDOMNode* ANode) {
  const TDOMNodeArray& ch = ANode->ChildNodes();
  for (size_t i = ch.size(); i > 0; --i) AStack.push_back(ch[i - 1]);
}

}  // namespace

// ---------------------------------------------------------------------------
// TDOMNode

TDOMNode::TDOMNode(TDOMNode* AParent, const std::string& ATagName, TDOMNodeType ANodeType,
                   const std::string& AAttributes)
    : FParent(AParent), FNodeType(ANodeType) {
  if (ANodeType == dntText) FNodeText = ATagName;
  else FTagName = ATagName;
  if (AAttributes.empty()) return;
  FNodeAttributes.AddFromAttributeStr(AAttributes);
  std::string value;
  if (FNodeAttributes.TryGetValueIgnoreCase("id", value, "")) FID = value;
  if (FNodeAttributes.TryGetValueIgnoreCase("class", value, "")) {
    size_t start = 0;
    while (start <= value.size()) {
      size_t end = value.find(' ', start);
      if (end == std::string::npos) end = value.size();
      std::string piece = Trim(std::string_view(value).substr(start, end - start));
      if (!piece.empty()) FClassNames.Items.push_back(std::move(piece));
      start = end + 1;
    }
  }
}

TDOMNode::~TDOMNode() { ClearChildren(); }

TDOMNode* TDOMNode::AddChild(const std::string& ATagName, TDOMNodeType ANodeType, const std::string& AAttributes) {
  auto* node = new TDOMNode(this, ATagName, ANodeType, AAttributes);
  node->FIndex = static_cast<int32_t>(FChildNodes.size());
  FChildNodes.push_back(node);
  return node;
}

void TDOMNode::ClearChildren() {
  // Frees the subtree without recursion: each node's children are taken over
  // before the node itself is deleted, so its destructor finds none.
  std::vector<TDOMNode*> work;
  work.swap(FChildNodes);
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    work.insert(work.end(), n->FChildNodes.begin(), n->FChildNodes.end());
    n->FChildNodes.clear();
    delete n;
  }
}

int32_t TDOMNode::GetPosition() const {
  if (!FParent) return -1;
  const TDOMNodeArray& ch = FParent->FChildNodes;
  if (FIndex >= 0 && static_cast<size_t>(FIndex) < ch.size() && ch[static_cast<size_t>(FIndex)] == this)
    return FIndex;
  for (size_t i = 0; i < ch.size(); ++i)
    if (ch[i] == this) return static_cast<int32_t>(i);
  return -1;
}

TDOMNode* TDOMNode::GetPreviousSibling(bool ASkipText) const {
  const int32_t pos = GetPosition();
  if (pos <= 0) return nullptr;
  const TDOMNodeArray& ch = FParent->FChildNodes;
  if (!ASkipText) return ch[static_cast<size_t>(pos) - 1];
  for (int32_t i = pos - 1; i >= 0; --i)
    if (ch[static_cast<size_t>(i)]->FNodeType != dntText) return ch[static_cast<size_t>(i)];
  return nullptr;
}

void TDOMNode::SetID(const std::string& AValue) {
  if (AValue == FID) return;
  FID = AValue;
  FNodeAttributes.AddOrSetIgnoreCase("id", AValue);
}

void TDOMNode::SetCaseSensitive(bool AValue) {
  if (AValue == FCaseSensitive) return;
  FCaseSensitive = AValue;
  std::vector<TDOMNode*> work(FChildNodes.begin(), FChildNodes.end());
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->FCaseSensitive == AValue) continue;  // its subtree is left as it is
    n->FCaseSensitive = AValue;
    work.insert(work.end(), n->FChildNodes.begin(), n->FChildNodes.end());
  }
}

bool TDOMNode::HasAttribute(const std::string& AName) const { return FNodeAttributes.HasKey(AName); }

std::string TDOMNode::GetAttribute(const std::string& AName) const {
  if (FCaseSensitive) return FNodeAttributes.GetValue(AName, "");
  std::string value;
  FNodeAttributes.TryGetValueIgnoreCase(AName, value, "");
  return value;
}

int32_t TDOMNode::GetAttributeAsInteger(const std::string& AName, int32_t ADefault) const {
  int32_t value = 0;
  if (TryStrToInt(Trim(GetAttribute(AName)), value)) return value;
  return ADefault;
}

bool TDOMNode::HasClass(const std::string& AClassName) const {
  if (AClassName.empty()) return false;
  const std::string name = AClassName[0] == '.' ? AClassName.substr(1) : AClassName;
  return FClassNames.IndexOf(name, !FCaseSensitive) >= 0;
}

TDOMNode* TDOMNode::FindAncestorByTagName(const std::string& ATagName) const {
  for (TDOMNode* p = FParent; p; p = p->FParent)
    if (p->FTagName == ATagName) return p;
  return nullptr;
}

TDOMNode* TDOMNode::FindChildByTagName(const std::string& ATagName) const {
  for (TDOMNode* c : FChildNodes)
    if (c->FTagName == ATagName) return c;
  return nullptr;
}

TDOMNode* TDOMNode::FindNodeByTagName(const std::string& ATagName) {
  std::vector<TDOMNode*> work{this};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->FTagName == ATagName) return n;
    PushChildrenReversed(work, n);
  }
  return nullptr;
}

void TDOMNode::FindNodesByTagName(TDOMNodeArray& ANodes, const std::string& ATagName) {
  ANodes.clear();
  std::vector<TDOMNode*> work{this};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->FTagName == ATagName) ANodes.push_back(n);
    PushChildrenReversed(work, n);
  }
}

namespace {

// Appends the start tag of an element; true when its children and end tag
// follow (false for an empty self-closing or unclosed element).
bool AppendStartTag(const TDOMNode* ANode, std::string& AOut) {
  AOut += '<';
  AOut += ANode->TagName();
  if (ANode->NodeAttributes().GetCount() > 0) {
    AOut += ' ';
    AOut += ANode->NodeAttributes().ToAttributeStr();
  }
  if (ANode->ClosingType != dncDefault && ANode->HasNoChildren()) {
    AOut += ANode->ClosingType == dncSelfClosing ? "/>" : ">";
    return false;
  }
  AOut += '>';
  return true;
}

void AppendEndTag(const TDOMNode* ANode, std::string& AOut) {
  if (ANode->ClosingType == dncNone) return;
  AOut += "</";
  AOut += ANode->TagName();
  AOut += '>';
}

// The outer markup of ANode appended to AOut, walked with an explicit stack.
void AppendOuterHTML(const TDOMNode* ANode, std::string& AOut) {
  if (ANode->NodeType() == dntText) {
    AOut += ANode->NodeText();
    return;
  }
  if (!AppendStartTag(ANode, AOut)) return;
  struct TFrame {
    const TDOMNode* Node;
    size_t Next;
  };
  std::vector<TFrame> stack{{ANode, 0}};
  while (!stack.empty()) {
    const TDOMNode* n = stack.back().Node;
    const size_t next = stack.back().Next;
    if (next < n->ChildNodes().size()) {
      stack.back().Next = next + 1;
      const TDOMNode* c = n->ChildNodes()[next];
      if (c->NodeType() == dntText) AOut += c->NodeText();
      else if (AppendStartTag(c, AOut)) stack.push_back({c, 0});
    } else {
      AppendEndTag(n, AOut);
      stack.pop_back();
    }
  }
}

}  // namespace

void TDOMNode::GetOuterHTML(std::string& AText) const {
  AText.clear();
  AppendOuterHTML(this, AText);
}

void TDOMNode::GetInnerHTML(std::string& AText) const {
  AText.clear();
  if (FNodeType == dntText) {
    AText = FNodeText;
    return;
  }
  for (const TDOMNode* c : FChildNodes) AppendOuterHTML(c, AText);
}

void TDOMNode::GetText(std::string& AText, const std::string& ASeparator) const {
  // The nested joining (each child's own joined text appended, separated
  // when something precedes it) equals joining the non-empty texts of the
  // whole subtree in document order.
  AText.clear();
  std::vector<const TDOMNode*> work{this};
  while (!work.empty()) {
    const TDOMNode* n = work.back();
    work.pop_back();
    if (n->FNodeType == dntText && !n->FNodeText.empty()) {
      if (!AText.empty()) AText += ASeparator;
      AText += n->FNodeText;
    }
    for (size_t i = n->FChildNodes.size(); i > 0; --i) work.push_back(n->FChildNodes[i - 1]);
  }
}

// ---------------------------------------------------------------------------
// Selector queries. A selector is evaluated right to left: a node must match
// the part after the last combinator, and a relative of it the part before.
//
// Every test of a node against a piece of the selector, and every "some
// ancestor matches" and "some earlier sibling matches" of a node, is
// remembered for the query (a search of a whole tree is one query), so each
// is worked out once: a step of the selector costs time linear in the tree.
// The evaluation used to test the left part again for every candidate
// relative of every node, which took exponential time in the length of a
// chain: 2,000 nested elements and "x a a b" took 77 s, 300 siblings and
// "x ~ p ~ p ~ p" 22 s. The answers are the same. The ancestors and earlier
// siblings are walked in loops, not by recursion, so a deep tree does not
// deepen the stack.
//
// Each nested test works on a strictly shorter piece of the selector. The
// nesting is capped so that a long selector cannot exhaust the stack: beyond
// the cap a test simply does not match.

namespace {

constexpr int kMaxSelectorNesting = 1000;

bool EqualsByCaseRule(const TDOMNode* ANode, const std::string& A, const std::string& B) {
  if (ANode->CaseSensitive()) return A == B;
  return UTF8LowerCase(A) == UTF8LowerCase(B);
}

bool IsCombinatorByte(char C) { return C == ' ' || C == '>' || C == '~' || C == '+'; }

// The bracket test T against the node's attributes (names and values always
// compared exactly).
bool AttributeTestMatches(const TDOMNode* ANode, const std::string& ATest) {
  const TKeyValueArrayObj& attrs = ANode->NodeAttributes();
  size_t k = ATest.find("~=");
  if (k != std::string::npos) {
    const std::string value = ATest.substr(k + 2);
    // An empty word is never one of the words of a list.
    if (value.empty()) return false;
    std::string list = attrs.GetValue(Trim(std::string_view(ATest).substr(0, k)), "");
    for (char& c : list)
      if (c == ':' || c == ';') c = ' ';
    return (" " + list + " ").find(" " + value + " ") != std::string::npos;
  }
  k = ATest.find("*=");
  if (k != std::string::npos) {
    const std::string value = ATest.substr(k + 2);
    if (value.empty()) return false;
    return attrs.GetValue(Trim(std::string_view(ATest).substr(0, k)), "").find(value) != std::string::npos;
  }
  k = ATest.find('=');
  if (k != std::string::npos)
    return attrs.HasKeyValue(Trim(std::string_view(ATest).substr(0, k)), ATest.substr(k + 1));
  return attrs.HasKey(ATest);
}

// One query's evaluation with its remembered answers.
class TSelectorEvaluation {
 public:
  bool Matches(const TDOMNode* ANode, const std::string& S, int ADepth);
  bool ParentMatches(const TDOMNode* ANode, const std::string& S, int ADepth) {
    return ANode->Parent() && Matches(ANode->Parent(), S, ADepth);
  }
  bool PreviousSiblingMatches(const TDOMNode* ANode, const std::string& S, int ADepth) {
    const TDOMNode* prev = ANode->GetPreviousSibling(true);
    return prev && Matches(prev, S, ADepth);
  }
  bool AncestorMatches(const TDOMNode* ANode, const std::string& S, int ADepth);
  bool EarlierSiblingMatches(const TDOMNode* ANode, const std::string& S, int ADepth);

 private:
  enum TKind : uint64_t { kMatch = 0, kAncestor = 1, kEarlier = 2 };
  struct TKey {
    const TDOMNode* Node;
    uint64_t What;  // piece id * 4 + kind
    bool operator==(const TKey& O) const { return Node == O.Node && What == O.What; }
  };
  struct THash {
    size_t operator()(const TKey& K) const {
      return std::hash<const void*>()(K.Node) ^ (std::hash<uint64_t>()(K.What) * 0x9E3779B97F4A7C15ull);
    }
  };
  uint64_t Id(const std::string& S) {
    return FIds.emplace(S, static_cast<uint64_t>(FIds.size())).first->second;
  }
  const bool* Known(const TDOMNode* ANode, uint64_t AWhat) const {
    const auto it = FMemo.find(TKey{ANode, AWhat});
    return it == FMemo.end() ? nullptr : &it->second;
  }
  bool Evaluate(const TDOMNode* ANode, const std::string& S, int ADepth);

  std::unordered_map<std::string, uint64_t> FIds;
  std::unordered_map<TKey, bool, THash> FMemo;
};

bool TSelectorEvaluation::Matches(const TDOMNode* ANode, const std::string& S, int ADepth) {
  if (ADepth > kMaxSelectorNesting) return false;
  if (S.empty()) return false;
  const uint64_t what = Id(S) * 4 + kMatch;
  if (const bool* known = Known(ANode, what)) return *known;
  const bool result = Evaluate(ANode, S, ADepth);
  FMemo[TKey{ANode, what}] = result;
  return result;
}

// Some ancestor matches: anc(n) = parent matches or anc(parent). The chain
// of ancestors not yet known is walked up, then settled from the top down.
bool TSelectorEvaluation::AncestorMatches(const TDOMNode* ANode, const std::string& S, int ADepth) {
  const uint64_t what = Id(S) * 4 + kAncestor;
  std::vector<const TDOMNode*> chain;
  bool above = false;  // anc() of the parent of chain.back()
  for (const TDOMNode* n = ANode; n; n = n->Parent()) {
    if (const bool* known = Known(n, what)) {
      above = *known;
      break;
    }
    chain.push_back(n);
  }
  for (size_t i = chain.size(); i-- > 0;) {
    const TDOMNode* parent = chain[i]->Parent();
    const bool result = parent && (above || Matches(parent, S, ADepth));
    FMemo[TKey{chain[i], what}] = result;
    above = result;
  }
  return above;
}

// Some earlier sibling matches: earlier(k) = earlier(k - 1) or child k - 1
// matches, settled from the last known position onwards.
bool TSelectorEvaluation::EarlierSiblingMatches(const TDOMNode* ANode, const std::string& S, int ADepth) {
  const int32_t pos = ANode->GetPosition();
  if (pos <= 0) return false;
  const uint64_t what = Id(S) * 4 + kEarlier;
  const TDOMNodeArray& ch = ANode->Parent()->ChildNodes();
  int32_t from = pos;
  bool result = false;
  for (;; --from) {
    if (from == 0) break;  // the first child has no earlier sibling
    if (const bool* known = Known(ch[static_cast<size_t>(from)], what)) {
      result = *known;
      break;
    }
  }
  for (int32_t k = from + 1; k <= pos; ++k) {
    result = result || Matches(ch[static_cast<size_t>(k - 1)], S, ADepth);
    FMemo[TKey{ch[static_cast<size_t>(k)], what}] = result;
  }
  return result;
}

bool TSelectorEvaluation::Evaluate(const TDOMNode* ANode, const std::string& S, int ADepth) {
  const int depth = ADepth + 1;
  if (S == "*") return true;

  // A list: any of its trimmed pieces.
  if (S.find(',') != std::string::npos) {
    size_t start = 0;
    while (start <= S.size()) {
      size_t end = S.find(',', start);
      if (end == std::string::npos) end = S.size();
      if (Matches(ANode, Trim(std::string_view(S).substr(start, end - start)), depth)) return true;
      start = end + 1;
    }
    return false;
  }

  // Combinators: the last one splits the selector; the node must match the
  // right part and its relative the left part. A "~" before "=" belongs to a
  // bracket test.
  size_t last = std::string::npos;
  for (size_t i = S.size(); i > 0; --i) {
    const char c = S[i - 1];
    if (IsCombinatorByte(c) && !(c == '~' && i < S.size() && S[i] == '=')) {
      last = i - 1;
      break;
    }
  }
  if (last != std::string::npos) {
    size_t first = last;
    while (first > 0 && IsCombinatorByte(S[first - 1])) --first;
    if (first == 0) return false;
    if (!Matches(ANode, S.substr(last + 1), depth)) return false;
    const std::string left = S.substr(0, first);
    const std::string comb = Trim(std::string_view(S).substr(first, last - first + 1));
    if (comb.empty()) return AncestorMatches(ANode, left, depth);
    if (comb == ">") return ParentMatches(ANode, left, depth);
    if (comb == "+") return PreviousSiblingMatches(ANode, left, depth);
    if (comb == "~") return EarlierSiblingMatches(ANode, left, depth);
    return false;
  }

  // Bracket test, alone or after a selector that must match first.
  const size_t bracket = S.find('[');
  if (bracket != std::string::npos && S.back() == ']') {
    if (bracket == 0) return AttributeTestMatches(ANode, S.substr(1, S.size() - 2));
    if (!Matches(ANode, S.substr(0, bracket), depth)) return false;
    return AttributeTestMatches(ANode, S.substr(bracket + 1, S.size() - bracket - 2));
  }

  // tag.class
  const size_t dot = S.find('.');
  if (dot != std::string::npos && dot >= 1) {
    const std::string tag = Trim(std::string_view(S).substr(0, dot));
    const std::string cls = Trim(std::string_view(S).substr(dot + 1));
    return EqualsByCaseRule(ANode, tag, ANode->TagName()) && ANode->HasClass(cls);
  }

  // A pseudo-class after a tag name of two or more bytes is not evaluated.
  const size_t colon = S.find(':');
  if (colon != std::string::npos && colon >= 2)
    return Matches(ANode, Trim(std::string_view(S).substr(0, colon)), depth);

  switch (S[0]) {
    case '#':
      return EqualsByCaseRule(ANode, S, "#" + ANode->ID());
    case '.':
      return ANode->HasClass(S);
    case ':':
      return S == ":empty" && ANode->HasNoChildren();
    default:
      return EqualsByCaseRule(ANode, S, ANode->TagName());
  }
}

}  // namespace

bool TDOMNode::MatchesSelector(const std::string& ASelector) const {
  return TSelectorEvaluation().Matches(this, ASelector, 0);
}

bool TDOMNode::ParentMatches(const std::string& ASelector) const {
  return TSelectorEvaluation().ParentMatches(this, ASelector, 0);
}

bool TDOMNode::AncestorMatches(const std::string& ASelector) const {
  return TSelectorEvaluation().AncestorMatches(this, ASelector, 0);
}

bool TDOMNode::PreviousSiblingMatches(const std::string& ASelector) const {
  return TSelectorEvaluation().PreviousSiblingMatches(this, ASelector, 0);
}

bool TDOMNode::EarlierSiblingMatches(const std::string& ASelector) const {
  return TSelectorEvaluation().EarlierSiblingMatches(this, ASelector, 0);
}

TDOMNode* TDOMNode::FindNodeBySelector(const std::string& ASelector) {
  TSelectorEvaluation eval;  // one evaluation for the whole search
  std::vector<TDOMNode*> work{this};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (eval.Matches(n, ASelector, 0)) return n;
    PushChildrenReversed(work, n);
  }
  return nullptr;
}

void TDOMNode::GetInnerHTMLBySelector(std::string& AText, const std::string& ASelector) {
  AText.clear();
  if (TDOMNode* n = FindNodeBySelector(ASelector)) n->GetInnerHTML(AText);
}

// ---------------------------------------------------------------------------
// TDocDOM

TDocDOM::TDocDOM() : FDocument(new TDOMNode(nullptr, "", dntRoot, "")) {}

TDocDOM::~TDocDOM() { delete FDocument; }

void TDocDOM::SetCaseSensitive(bool AValue) {
  if (AValue == FCaseSensitive) return;
  FCaseSensitive = AValue;
  FDocument->SetCaseSensitive(AValue);
}

bool TDocDOM::LoadFromFile(const std::string& AFileName) {
  // A load starts empty. A file that exists but cannot be read gives false
  // and the empty tree: its error used to escape with the previous tree
  // still in place, so a later query answered from the old document.
  FDocument->ClearChildren();
  std::string text;
  try {
    text = LoadTextFile(AFileName);
  } catch (const EStreamError&) {
    return false;
  }
  return LoadFromString(text);
}

bool TDocDOM::LoadFromString(const std::string& AText) {
  FDocument->ClearChildren();
  const size_t n = AText.size();

  // With a declaration, comment or document type anywhere, the text before
  // the first element start is the prolog. A text without any element start
  // after them is prolog as a whole and gives an empty tree.
  size_t begin = 0;
  if (AText.find("<!") != std::string::npos || AText.find("<?") != std::string::npos) {
    begin = n;
    for (size_t i = 0; i + 1 < n; ++i) {
      if (AText[i] == '<' && AText[i + 1] != '!' && AText[i + 1] != '?') {
        begin = i;
        break;
      }
    }
    FProlog = AText.substr(0, begin);
  }

  // The open elements from the root down to the current node, and for each
  // tag name the depths at which it is open, so that an end tag finds its
  // element without walking up the tree.
  std::vector<TDOMNode*> open{FDocument};
  std::unordered_map<std::string, std::vector<size_t>> openDepths;
  auto push = [&](TDOMNode* ANode) {
    openDepths[ANode->FTagName].push_back(open.size());
    open.push_back(ANode);
  };
  auto popTo = [&](size_t ADepth) {  // leaves open[0 .. ADepth - 1]
    while (open.size() > ADepth) {
      auto it = openDepths.find(open.back()->FTagName);
      if (it != openDepths.end()) {
        it->second.pop_back();
        if (it->second.empty()) openDepths.erase(it);
      }
      open.pop_back();
    }
  };

  // Byte positions; -1 stands for "not set".
  std::ptrdiff_t tagStart = -1, textStart = -1, nameEnd = -1;
  for (size_t pos = begin; pos < n; ++pos) {
    const char c = AText[pos];
    const auto i = static_cast<std::ptrdiff_t>(pos);
    if (c == '<') {
      tagStart = i + 1;
      if (textStart != -1) {
        open.back()->AddChild(AText.substr(static_cast<size_t>(textStart), pos - static_cast<size_t>(textStart)),
                              dntText, "");
        textStart = -1;
      }
      // The name end stays: a "<" inside a tag after a blank yields an
      // empty name, and the tag is dropped.
    } else if (c == '>') {
      if (tagStart != -1) {
        if (nameEnd == -1) nameEnd = i - 1;
        std::string name;
        if (nameEnd >= tagStart)
          name = AText.substr(static_cast<size_t>(tagStart), static_cast<size_t>(nameEnd - tagStart + 1));
        if (!name.empty()) {
          std::string attrs;
          if (nameEnd + 1 < i) {
            attrs = AText.substr(static_cast<size_t>(nameEnd + 1), static_cast<size_t>(i - nameEnd - 1));
            while (!attrs.empty() && attrs.back() == '/') attrs.pop_back();
            attrs = Trim(attrs);
          }
          TDOMNode* current = open.back();
          if (name[0] == '/') {
            const std::string endName = name.substr(1);
            if (current->FTagName == endName) {
              // The root closes onto itself (a current node of nil is the root).
              if (open.size() > 1) popTo(open.size() - 1);
            } else {
              auto it = openDepths.find(endName);
              if (it != openDepths.end() && !it->second.empty()) {
                const size_t depth = it->second.back();  // >= 1: the root is not listed
                for (size_t d = depth + 1; d < open.size(); ++d) open[d]->ClosingType = dncNone;
                popTo(depth);
              }
              // No such ancestor: the end tag is ignored.
            }
          } else if (pos >= 2 && AText[pos - 1] == '/') {
            std::string bare;
            for (char b : name)
              if (b != '/') bare += b;
            current->AddChild(bare, dntNode, attrs)->ClosingType = dncSelfClosing;
          } else {
            push(current->AddChild(name, dntNode, attrs));
          }
        }
      }
      tagStart = -1;
      nameEnd = -1;
    } else if (tagStart != -1) {
      if (c == ' ' && nameEnd == -1) nameEnd = i - 1;
    } else if (textStart == -1) {
      textStart = i;
    }
  }
  // Text after the last tag and an unfinished tag are dropped.
  return true;
}

TDOMNode* TDocDOM::FindNodeByTagName(const std::string& ATagName) const {
  return FDocument->FindNodeByTagName(ATagName);
}

void TDocDOM::FindNodesByTagName(TDOMNodeArray& ANodes, const std::string& ATagName,
                                 bool ASearchInsideMatches) const {
  ANodes.clear();
  std::vector<TDOMNode*> work{FDocument};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->TagName() == ATagName) {
      ANodes.push_back(n);
      if (!ASearchInsideMatches) continue;
    }
    PushChildrenReversed(work, n);
  }
}

TDOMNode* TDocDOM::GetNodeByPath(const std::string& APath) const {
  TStrArray pieces;
  Explode(pieces, "/", APath);
  TDOMNode* node = FDocument;
  bool any = false;
  for (const std::string& piece : pieces) {
    if (Trim(piece).empty()) continue;
    any = true;
    node = node->FindChildByTagName(piece);
    if (!node) return nullptr;
  }
  return any ? node : nullptr;
}

std::string TDocDOM::GetContentByTagName(const std::string& ATagName, bool ATrim,
                                         const std::string& ADefault) const {
  const TDOMNode* node = FindNodeByTagName(ATagName);
  if (!node) return ADefault;
  std::string text;
  node->GetInnerHTML(text);
  return ATrim ? Trim(text) : text;
}

int32_t TDocDOM::GetIntegerByTagName(const std::string& ATagName, int32_t ADefault) const {
  int32_t value = 0;
  if (TryStrToInt(GetContentByTagName(ATagName, true, " "), value)) return value;
  return ADefault;
}

TDOMNode* TDocDOM::FindNodeBySelector(const std::string& ASelector) const {
  TDOMNode* result = nullptr;
  TSelectorEvaluation eval;  // one evaluation for the whole search
  std::vector<TDOMNode*> work{FDocument};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (eval.Matches(n, ASelector, 0)) {
      result = n;  // a later outermost match replaces it; its inside is not searched
      continue;
    }
    PushChildrenReversed(work, n);
  }
  return result;
}

std::string TDocDOM::GetContentBySelector(const std::string& ASelector, bool ATrim,
                                          const std::string& ADefault) const {
  const TDOMNode* node = FindNodeBySelector(ASelector);
  if (!node) return ADefault;
  std::string text;
  node->GetInnerHTML(text);
  return ATrim ? Trim(text) : text;
}

std::string TDocDOM::GetAttributeBySelector(const std::string& ASelector, const std::string& AAttribute, bool ATrim,
                                            const std::string& ADefault) const {
  const TDOMNode* node = FindNodeBySelector(ASelector);
  if (!node) return ADefault;
  const std::string value = node->NodeAttributes().GetValue(AAttribute, ADefault);
  return ATrim ? Trim(value) : value;
}
