#include "QNKDocXML.h"

#include <string>
#include <utility>
#include <vector>

#include "QNKTextFiles.h"

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when the
// byte there does not begin one.
size_t WellFormedLen(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t need;
  uint32_t cp, minCp;
  if (b >= 0xC0 && b <= 0xDF) {
    need = 1; cp = b & 0x1F; minCp = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2; cp = b & 0x0F; minCp = 0x800;
  } else if (b >= 0xF0 && b <= 0xF7) {
    need = 3; cp = b & 0x07; minCp = 0x10000;
  } else {
    return 0;  // stray continuation byte or 0xF8..0xFF
  }
  if (s.size() - i - 1 < need) return 0;
  for (size_t k = 1; k <= need; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minCp) return 0;  // overlong form
  // UTF-16 surrogates and values beyond U+10FFFF are no characters: no XML
  // or HTML reader accepts them.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return need + 1;
}

}  // namespace

size_t UTF8WellFormedLen(const std::string& AText, size_t APos) { return WellFormedLen(AText, APos); }

namespace {

void ReplaceAll(std::string& s, char c, const char* entity) {
  if (s.find(c) == std::string::npos) return;
  std::string out;
  out.reserve(s.size() + s.size() / 8 + 8);
  for (char ch : s) {
    if (ch == c) out += entity; else out += ch;
  }
  s.swap(out);
}

}  // namespace

std::string RepairUTF8(const std::string& AText) {
  std::string out;
  size_t i = 0;
  // Copy only when something needs repair.
  while (i < AText.size()) {
    const size_t n = WellFormedLen(AText, i);
    if (n == 0) break;
    i += n;
  }
  if (i >= AText.size()) return AText;
  out.assign(AText, 0, i);
  out.reserve(AText.size());
  while (i < AText.size()) {
    const size_t n = WellFormedLen(AText, i);
    if (n == 0) {
      out += ' ';
      ++i;
    } else {
      out.append(AText, i, n);
      i += n;
    }
  }
  return out;
}

std::string EscapeXML(const std::string& AText) {
  if (AText.empty()) return std::string();
  std::string s = AText;
  ReplaceAll(s, '&', "&amp;");
  ReplaceAll(s, '<', "&lt;");
  ReplaceAll(s, '>', "&gt;");
  ReplaceAll(s, '\'', "&apos;");
  ReplaceAll(s, '"', "&quot;");
  s = RepairUTF8(s);
  // XML 1.0 has no way to carry the control characters other than TAB, LF
  // and CR, not even as references: a file holding one is not well-formed and
  // office programs refuse it. They become U+FFFD.
  // The same holds for the non-characters U+FFFE and U+FFFF (EF BF BE/BF).
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
      out += "\xEF\xBF\xBD";
    } else if (b == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE) {
      out += "\xEF\xBF\xBD";
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Paragraph text as ODF markup: escaped, line breaks as "text:line-break",
// tabs as "text:tab", and blanks that an ODF reader would drop or collapse
// (at either end, beside a tab or break, or after another blank) as "text:s".
std::string EscapeODFText(const std::string& AText) {
  std::string out;
  size_t i = 0;
  const size_t n = AText.size();
  bool atStart = true;  // at the start of the paragraph or after a tab/break
  while (i < n) {
    const char c = AText[i];
    if (c == '\r' || c == '\n') {
      out += "<text:line-break />";
      i += (c == '\r' && i + 1 < n && AText[i + 1] == '\n') ? 2 : 1;
      atStart = true;
    } else if (c == '\t') {
      out += "<text:tab />";
      ++i;
      atStart = true;
    } else if (c == ' ') {
      size_t j = i;
      while (j < n && AText[j] == ' ') ++j;
      size_t count = j - i;
      const bool atEnd = j >= n || AText[j] == '\t' || AText[j] == '\r' || AText[j] == '\n';
      if (!atStart && !atEnd) {
        out += ' ';
        --count;
      }
      if (count == 1)
        out += "<text:s />";
      else if (count > 1)
        out += "<text:s text:c=\"" + std::to_string(count) + "\" />";
      i = j;
      atStart = false;
    } else {
      size_t j = i;
      while (j < n && AText[j] != ' ' && AText[j] != '\t' && AText[j] != '\r' && AText[j] != '\n') ++j;
      out += EscapeXML(AText.substr(i, j - i));
      i = j;
      atStart = false;
    }
  }
  return out;
}

std::string EscapeXMLAttribute(const std::string& AText) {
  std::string s = EscapeXML(AText);
  if (s.find_first_of("\t\n\r") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size() + 16);
  for (const char c : s) {
    if (c == '\t') out += "&#9;";
    else if (c == '\n') out += "&#10;";
    else if (c == '\r') out += "&#13;";
    else out += c;
  }
  return out;
}

// ---------------------------------------------------------------------------

TXMLNode::TXMLNode(const std::string& AName) : Name(AName) {}

TXMLNode::TXMLNode(const std::string& AName, const std::string& AContent, bool AEscapeContent)
    : Name(AName), Content(AContent), EscapeContent(AEscapeContent) {}

TXMLNode::~TXMLNode() {
  // Free deep trees without deep recursion: move grandchildren up first.
  while (!FChildren.empty()) {
    std::unique_ptr<TXMLNode> last = std::move(FChildren.back());
    FChildren.pop_back();
    if (last) {
      for (auto& gc : last->FChildren) FChildren.push_back(std::move(gc));
      last->FChildren.clear();
    }
  }
}

int32_t TXMLNode::AppendNode(std::unique_ptr<TXMLNode> ANode) {
  if (!ANode) return -1;
  FChildren.push_back(std::move(ANode));
  return static_cast<int32_t>(FChildren.size()) - 1;
}

TXMLNode* TXMLNode::AddNode(const std::string& AName, const std::string& AContent, bool AEscapeContent) {
  FChildren.push_back(std::make_unique<TXMLNode>(AName, AContent, AEscapeContent));
  return FChildren.back().get();
}

TXMLNode* TXMLNode::AddNodeWithAttributes(const std::string& AName, const std::string& AAttrName1,
                                          const std::string& AAttrValue1, const std::string& AAttrName2,
                                          const std::string& AAttrValue2, const std::string& AAttrName3,
                                          const std::string& AAttrValue3, const std::string& AAttrName4,
                                          const std::string& AAttrValue4) {
  TXMLNode* n = AddNode(AName, "", true);
  n->Attributes.Add(AAttrName1, AAttrValue1);
  if (!IsNotGiven(AAttrName2)) n->Attributes.Add(AAttrName2, AAttrValue2);
  if (!IsNotGiven(AAttrName3)) n->Attributes.Add(AAttrName3, AAttrValue3);
  if (!IsNotGiven(AAttrName4)) n->Attributes.Add(AAttrName4, AAttrValue4);
  return n;
}

TXMLNode* TXMLNode::FindNode(const std::string& AName) const {
  for (const auto& c : FChildren)
    if (c->Name == AName) return c.get();
  return nullptr;
}

TXMLNode* TXMLNode::GetOrAddNode(const std::string& AName) {
  if (TXMLNode* n = FindNode(AName)) return n;
  return AddNode(AName, "", true);
}

void TXMLNode::AppendXML(std::string& AOut) const {
  // Depth first with a stack of its own (the node and its next child): a
  // recursive walk ended a deep tree (200,000 levels) in a stack overflow,
  // while the tree is freed without recursion.
  auto open = [&AOut](const TXMLNode& ANode) {
    if (ANode.Name.empty()) {
      // A bare text node: only its content, never its children.
      AOut += ANode.EscapeContent ? EscapeXML(ANode.Content) : ANode.Content;
      return false;
    }
    AOut += '<';
    AOut += ANode.Name;
    if (ANode.Attributes.GetCount() > 0) {
      AOut += ' ';
      AOut += ANode.Attributes.ToAttributeStr();
    }
    AOut += '>';
    if (!ANode.Content.empty()) AOut += ANode.EscapeContent ? EscapeXML(ANode.Content) : ANode.Content;
    return true;
  };
  auto close = [&AOut](const TXMLNode& ANode) {
    AOut += "</";
    AOut += ANode.Name;
    AOut += '>';
  };
  if (!open(*this)) return;
  std::vector<std::pair<const TXMLNode*, size_t>> stack;
  stack.emplace_back(this, 0);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next < node->FChildren.size()) {
      const TXMLNode& child = *node->FChildren[next++];
      if (open(child)) stack.emplace_back(&child, 0);  // may move `node` and `next`
    } else {
      close(*node);
      stack.pop_back();
    }
  }
}

std::string TXMLNode::GetXML() const {
  std::string out;
  AppendXML(out);
  return out;
}

// ---------------------------------------------------------------------------

TDocXML::TDocXML(const std::string& ARootName) : FRoot(std::make_unique<TXMLNode>(ARootName)) {}

std::string TDocXML::GetDeclaration() const {
  std::string s = "<?xml version=\"" + FVersion + "\" encoding=\"" + CodePageDisplayName(XMLEncoding, false) + "\"";
  if (XMLDeclarationStandalone) s += " standalone=\"yes\"";
  s += "?>";
  return s;
}

std::string TDocXML::GetPlainText() const {
  std::string out;
  if (XMLDeclaration) {
    out = GetDeclaration();
    out += '\n';
  }
  FRoot->AppendXML(out);
  return out;
}
