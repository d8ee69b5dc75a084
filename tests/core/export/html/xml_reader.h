#pragma once
// A strict reader of well-formed XML, for the tests of the HTML page: it
// accepts only what an XML parser accepts (one root, matched tags, quoted
// attributes, known references, valid UTF-8) and gives the element tree.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace baudstat {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // values decoded
  std::vector<XmlElement> children;
  std::string text;  // every character inside it, decoded, in document order

  // The value, or nullptr when the element has no such attribute.
  const std::string* Attribute(const std::string& attributeName) const;
  bool HasClass(const std::string& className) const;
};

struct XmlDocument {
  bool wellFormed = false;
  std::string error;  // what broke, and where, when not well-formed
  XmlElement root;
};

XmlDocument ReadXml(const std::string& text);

// Every element in the tree, the root included, that the test accepts.
std::vector<const XmlElement*> FindAll(const XmlElement& root,
                                       const std::function<bool(const XmlElement&)>& accepts);

}  // namespace baudstat
