// A small, tolerant reader of HTML and XML text. TDocDOM parses a whole text
// into a tree of TDOMNode objects and answers queries by tag name, by path,
// by attribute and by a CSS-like selector. It never rejects input: whatever
// the text holds becomes some tree.
//
// Tag names, attribute names and values and texts are kept exactly as they
// stand in the source: character and entity references are not decoded,
// CDATA sections are not recognised, white space is not collapsed. Comments,
// document-type declarations and processing instructions after the first
// element become elements named by their first word ("!--", "!DOCTYPE",
// "?xml"); elements whose end tag is missing stay open until an end tag of an
// enclosing element closes them (and then get dncNone).
//
// Every walk over the tree (destruction, markup, text, searches, the case
// switch) runs without recursion, so a deeply nested input cannot exhaust the
// stack; parsing takes time linear in the text.
//
// Typical use:
//   TDocDOM dom;
//   dom.LoadFromString(xml);
//   std::string count = dom.GetContentBySelector("meta[name=pages]", true, "");
//   TDOMNode* table = dom.GetNodeByPath("office:body/office:spreadsheet/table:table");
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

enum TDOMNodeType : int32_t {
  dntRoot,  // the document root
  dntNode,  // an element
  dntText   // a run of text
};

enum TDOMNodeClosingType : int32_t {
  dncDefault,      // closed by its own end tag (the normal case)
  dncSelfClosing,  // written as a self-closing tag
  dncNone          // its end tag was missing
};

class TDOMNode;
// Children of a node and search results; a result array never owns its nodes.
using TDOMNodeArray = std::vector<TDOMNode*>;

// Appends ANode and returns its index.
int32_t AddDOMNodeToArray(TDOMNodeArray& ANodes, TDOMNode* ANode);

class TDOMNode {
 public:
  // A node with AParent as parent that is NOT entered into the parent's
  // children (AddChild does that). For dntText, ATagName is the node's text
  // and the tag name stays empty. AAttributes is an attribute text
  // (name="value" name='value'); its "id" gives ID and its "class" the class
  // names (attribute names compared ignoring case).
  TDOMNode(TDOMNode* AParent, const std::string& ATagName, TDOMNodeType ANodeType,
           const std::string& AAttributes);
  // Destroys the whole subtree.
  ~TDOMNode();
  TDOMNode(const TDOMNode&) = delete;
  TDOMNode& operator=(const TDOMNode&) = delete;

  TDOMNodeClosingType ClosingType = dncDefault;

  // Creates a node with this node as parent and appends it to the children.
  TDOMNode* AddChild(const std::string& ATagName, TDOMNodeType ANodeType, const std::string& AAttributes);
  // Destroys every child (with its subtree) and empties the children.
  void ClearChildren();

  int32_t GetCount() const { return static_cast<int32_t>(FChildNodes.size()); }
  int32_t Count() const { return GetCount(); }
  // Index among the parent's children (text nodes counted); -1 without parent
  // or when the node is not among its parent's children.
  int32_t GetPosition() const;
  int32_t Position() const { return GetPosition(); }
  // nullptr at position 0 or without parent; else the child just before this
  // one, or with ASkipText the nearest earlier child that is not a text node.
  TDOMNode* GetPreviousSibling(bool ASkipText) const;

  const std::string& ID() const { return FID; }
  // Sets ID and the first attribute named "id" in any letter case (or appends
  // one) when AValue differs from ID.
  void SetID(const std::string& AValue);
  bool CaseSensitive() const { return FCaseSensitive; }
  // Passes a changed value down the subtree; a child that already holds the
  // value ends the descent there.
  void SetCaseSensitive(bool AValue);

  TDOMNode* Parent() const { return FParent; }
  const std::string& TagName() const { return FTagName; }
  TDOMNodeType NodeType() const { return FNodeType; }
  // The text of a text node; empty for the others.
  const std::string& NodeText() const { return FNodeText; }
  // The attributes in source order, names and values as written.
  TKeyValueArrayObj& NodeAttributes() { return FNodeAttributes; }
  const TKeyValueArrayObj& NodeAttributes() const { return FNodeAttributes; }
  // A spare key/value list for callers; the node never fills or reads it.
  TKeyValueArrayObj& ExtraValues() { return FExtraValues; }
  const TStrArrayObj& ClassNames() const { return FClassNames; }
  const TDOMNodeArray& ChildNodes() const { return FChildNodes; }

  // An attribute of exactly that name exists (always case-sensitive).
  bool HasAttribute(const std::string& AName) const;
  // Value of the first attribute of that name (names compared after UTF-8
  // lower-casing unless CaseSensitive); "" when missing.
  std::string GetAttribute(const std::string& AName) const;
  // GetAttribute trimmed, as a 32-bit integer; ADefault when it is none.
  int32_t GetAttributeAsInteger(const std::string& AName, int32_t ADefault) const;
  // False for ""; one leading "." is dropped; ignores case unless
  // CaseSensitive.
  bool HasClass(const std::string& AClassName) const;
  bool HasNoChildren() const { return FChildNodes.empty(); }

  // Tag names compared exactly in these searches, whatever CaseSensitive says.
  TDOMNode* FindAncestorByTagName(const std::string& ATagName) const;
  TDOMNode* FindChildByTagName(const std::string& ATagName) const;
  // The node itself, else the first descendant in depth-first pre-order.
  TDOMNode* FindNodeByTagName(const std::string& ATagName);
  // ANodes emptied, then every matching node of the subtree (this one
  // first), in pre-order, matches searched into as well.
  void FindNodesByTagName(TDOMNodeArray& ANodes, const std::string& ATagName);

  // The node's markup rebuilt from the tree: attributes as name="value"
  // joined by one blank, missing end tags left out.
  void GetOuterHTML(std::string& AText) const;
  // Text nodes: their text; others: the outer markup of the children.
  void GetInnerHTML(std::string& AText) const;
  // The non-empty texts of the subtree in document order, joined by
  // ASeparator.
  void GetText(std::string& AText, const std::string& ASeparator) const;

  // Selector queries: "*", "tag", "#id", ".class", "tag.class", ":empty",
  // "[attr]", "[attr=value]", "[attr~=word]", "[attr*=part]", "tag[...]",
  // lists joined by ",", and the combinators blank, ">", "+" and "~",
  // evaluated right to left through the node's relatives.
  bool MatchesSelector(const std::string& ASelector) const;
  bool ParentMatches(const std::string& ASelector) const;
  bool AncestorMatches(const std::string& ASelector) const;
  // The nearest earlier sibling that is not a text node matches.
  bool PreviousSiblingMatches(const std::string& ASelector) const;
  // Some earlier sibling of any kind matches.
  bool EarlierSiblingMatches(const std::string& ASelector) const;
  // The node itself when it matches, else the first match in pre-order.
  TDOMNode* FindNodeBySelector(const std::string& ASelector);
  // Inner markup of FindNodeBySelector; "" when nothing matches.
  void GetInnerHTMLBySelector(std::string& AText, const std::string& ASelector);

 private:
  friend class TDocDOM;
  bool FCaseSensitive = false;
  std::string FNodeText;
  TDOMNode* FParent = nullptr;
  TKeyValueArrayObj FNodeAttributes;
  TKeyValueArrayObj FExtraValues;
  std::string FID;
  TStrArrayObj FClassNames;
  TDOMNodeArray FChildNodes;  // owned
  std::string FTagName;
  TDOMNodeType FNodeType = dntNode;
  // Index in the parent's children, set by AddChild (-1 otherwise).
  int32_t FIndex = -1;
};

class TDocDOM {
 public:
  TDocDOM();
  ~TDocDOM();
  TDocDOM(const TDocDOM&) = delete;
  TDocDOM& operator=(const TDocDOM&) = delete;

  // Kept for callers; no operation reads it.
  int32_t CodePage = 65001;

  // The root node (dntRoot, empty tag name, no parent), kept for the
  // document's lifetime; each load replaces its children.
  TDOMNode* Document() const { return FDocument; }
  // The text before the first element, set by a load whose text holds "<!"
  // or "<?".
  const std::string& Prolog() const { return FProlog; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // Stores a changed value and passes it to the root (and so down the tree).
  // Nodes made by a later load start case-insensitive again.
  void SetCaseSensitive(bool AValue);

  // Empties the tree, reads the file with LoadTextFile (encoding detected,
  // "" for a missing file) and parses it. False, with the tree left empty,
  // when the file exists but cannot be read; otherwise true.
  bool LoadFromFile(const std::string& AFileName);
  // Parses AText into a new tree. Always true.
  bool LoadFromString(const std::string& AText);

  // FindNodeByTagName on the root ("" finds the root).
  TDOMNode* FindNodeByTagName(const std::string& ATagName) const;
  // ANodes emptied, then the matching nodes of the whole tree in pre-order;
  // inside a match only when ASearchInsideMatches.
  void FindNodesByTagName(TDOMNodeArray& ANodes, const std::string& ATagName, bool ASearchInsideMatches) const;
  // APath split at "/" (pieces blank after trimming dropped); each piece
  // selects the first direct child of exactly that tag name, from the root.
  // nullptr when a piece finds nothing or no piece is left.
  TDOMNode* GetNodeByPath(const std::string& APath) const;
  // Inner markup of FindNodeByTagName, trimmed when ATrim; ADefault (as given)
  // when there is no such node.
  std::string GetContentByTagName(const std::string& ATagName, bool ATrim, const std::string& ADefault) const;
  int32_t GetIntegerByTagName(const std::string& ATagName, int32_t ADefault) const;

  // Pre-order walk from the root (included): a match replaces the earlier
  // result and its subtree is not searched, so the result is the last of the
  // outermost matches (for "*" the root itself).
  TDOMNode* FindNodeBySelector(const std::string& ASelector) const;
  // Inner markup of FindNodeBySelector, trimmed when ATrim; ADefault (as
  // given) when nothing matches.
  std::string GetContentBySelector(const std::string& ASelector, bool ATrim, const std::string& ADefault) const;
  // Value of the found node's first attribute named exactly AAttribute, or
  // ADefault when it has none; trimmed when ATrim (the default too). ADefault
  // as given when nothing matches.
  std::string GetAttributeBySelector(const std::string& ASelector, const std::string& AAttribute, bool ATrim,
                                     const std::string& ADefault) const;

 private:
  TDOMNode* FDocument = nullptr;  // owned
  std::string FProlog;
  bool FCaseSensitive = false;
};
