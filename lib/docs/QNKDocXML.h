// A small in-memory tree of XML elements that the office writers fill and
// then turn into one text. It parses nothing. Serialisation is fixed byte for
// byte: no indentation, no line breaks inside the tree, no self-closing tags,
// attributes in insertion order and never escaped here.
//
// Typical use:
//   TDocXML doc("office:document-content");
//   doc.RootNode()->Attributes.Add("xmlns:office", "urn:...");
//   TXMLNode* body = doc.RootNode()->AddNode("office:body", "", true);
//   body->AddNodeWithAttributes("text:p", "text:style-name", "P1");
//   std::string xml = doc.PlainText();
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

// Escapes & < > ' " as entities (the "&" first, so entities made here are not
// escaped twice; an entity already in AText is escaped again) and then
// replaces every byte that does not begin a well-formed UTF-8 sequence
// (stray continuation bytes, truncated or overlong sequences, encoded
// surrogates, values above U+10FFFF, 0xF8..0xFF) by a blank. Control
// characters other than TAB, LF and CR, U+FFFE and U+FFFF, which XML cannot
// carry, become U+FFFD.
std::string EscapeXML(const std::string& AText);

// Text as the content of an ODF paragraph ("text:p", "text:h"): escaped with
// EscapeXML, line breaks (LF, CR, CR LF) as "text:line-break", tabs as
// "text:tab", and the blanks an ODF reader would drop or collapse (at either
// end, beside a tab or break, or after another blank) as "text:s".
std::string EscapeODFText(const std::string& AText);

// EscapeXML for an attribute value: tab, LF and CR also as character
// references, since XML readers turn them into blanks in attribute values.
std::string EscapeXMLAttribute(const std::string& AText);

// Replaces every byte of AText that does not begin a well-formed UTF-8
// sequence by a blank (the second step of EscapeXML on its own).
std::string RepairUTF8(const std::string& AText);
// Length of the well-formed UTF-8 character that starts at AText[APos] (1 to
// 4), or 0 when the byte there begins none (a stray or cut-off byte, an
// over-long form, a surrogate).
size_t UTF8WellFormedLen(const std::string& AText, size_t APos);

class TXMLNode {
 public:
  // Empty content, escaping on.
  explicit TXMLNode(const std::string& AName);
  TXMLNode(const std::string& AName, const std::string& AContent, bool AEscapeContent);
  ~TXMLNode();
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;

  // Element name with its prefix ("office:text"). An empty name makes a bare
  // text node: only its content is written.
  std::string Name;
  // Text written after the start tag, before the children.
  std::string Content;
  // True: Content goes through EscapeXML; false: written byte for byte.
  bool EscapeContent = true;
  // Ordered (name, value) pairs, duplicates allowed, values written unchanged.
  TKeyValueArrayObj Attributes;

  const std::vector<std::unique_ptr<TXMLNode>>& Children() const { return FChildren; }
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }

  // Hangs in a node made separately as the last child; the node takes it
  // over. Returns its 0-based index among the children (-1 for a null node).
  int32_t AppendNode(std::unique_ptr<TXMLNode> ANode);
  // Creates a child, appends it and returns it (owned by this node).
  TXMLNode* AddNode(const std::string& AName, const std::string& AContent = "", bool AEscapeContent = true);
  // Appends a child with empty content and the attribute pair 1, then pairs
  // 2..4 in order, each only when its name is not NotGivenStr().
  TXMLNode* AddNodeWithAttributes(const std::string& AName, const std::string& AAttrName1,
                                  const std::string& AAttrValue1,
                                  const std::string& AAttrName2 = NotGivenStr(),
                                  const std::string& AAttrValue2 = "",
                                  const std::string& AAttrName3 = NotGivenStr(),
                                  const std::string& AAttrValue3 = "",
                                  const std::string& AAttrName4 = NotGivenStr(),
                                  const std::string& AAttrValue4 = "");
  // First direct child with exactly this name (case counts), else nullptr.
  TXMLNode* FindNode(const std::string& AName) const;
  // FindNode, or a new empty child of that name.
  TXMLNode* GetOrAddNode(const std::string& AName);

  // The serialised element with its subtree.
  std::string GetXML() const;
  // Appends the serialised element to AOut (one depth-first pass).
  void AppendXML(std::string& AOut) const;

 private:
  std::vector<std::unique_ptr<TXMLNode>> FChildren;
};

class TDocXML {
 public:
  explicit TDocXML(const std::string& ARootName);
  TDocXML(const TDocXML&) = delete;
  TDocXML& operator=(const TDocXML&) = delete;

  // The document element; owned by the document.
  TXMLNode* RootNode() const { return FRoot.get(); }
  // Whether PlainText starts with the declaration line.
  bool XMLDeclaration = true;
  // Whether the declaration carries standalone="yes".
  bool XMLDeclarationStandalone = false;
  // Only names the encoding in the declaration; the text is always UTF-8.
  int32_t XMLEncoding = 65001;
  const std::string& XMLVersion() const { return FVersion; }

  // <?xml version="1.0" encoding="UTF-8"?> (no line break).
  std::string GetDeclaration() const;
  // The declaration (when on), one LF, and the root element; built anew at
  // every call.
  std::string GetPlainText() const;
  std::string PlainText() const { return GetPlainText(); }

 private:
  std::unique_ptr<TXMLNode> FRoot;
  std::string FVersion = "1.0";
};
