// A recursive-descent reader over the text; errors carry the byte offset.
#include "core/export/html/xml_reader.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace baudstat {

namespace {
struct XmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsXmlCharacter(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Valid UTF-8 of characters XML allows, or the offset of the first fault.
void CheckCharacters(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) throw XmlError("bad UTF-8 at " + std::to_string(at));
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t index = 1; index < length; ++index) {
      const auto next = static_cast<uint8_t>(text[at + index]);
      if ((next & 0xC0) != 0x80) throw XmlError("bad UTF-8 at " + std::to_string(at));
      code = (code << 6) | (next & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || !IsXmlCharacter(code)) {
      throw XmlError("character not allowed in XML at " + std::to_string(at));
    }
    at += length;
  }
}

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  XmlElement Document() {
    SkipMisc();
    if (Starts("<!DOCTYPE")) {
      Skip("<!DOCTYPE");
      while (!AtEnd() && Peek() != '>' && Peek() != '<') ++at_;
      Expect(">");
      SkipMisc();
    }
    if (!Starts("<")) Fail("no root element");
    XmlElement root = Element();
    SkipMisc();
    if (!AtEnd()) Fail("content after the root element");
    return root;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  bool Starts(const char* prefix) const { return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0; }
  void Skip(const char* prefix) { at_ += std::char_traits<char>::length(prefix); }
  [[noreturn]] void Fail(const std::string& what) const {
    throw XmlError(what + " at byte " + std::to_string(at_));
  }
  void Expect(const char* prefix) {
    if (!Starts(prefix)) Fail(std::string("expected \"") + prefix + "\"");
    Skip(prefix);
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++at_;
  }

  // Blanks, comments and processing instructions, as may stand around the root.
  void SkipMisc() {
    for (;;) {
      SkipBlanks();
      if (Starts("<!--")) {
        Comment();
      } else if (Starts("<?")) {
        const size_t end = text_.find("?>", at_);
        if (end == std::string::npos) Fail("unclosed processing instruction");
        at_ = end + 2;
      } else {
        return;
      }
    }
  }

  void Comment() {
    Skip("<!--");
    const size_t end = text_.find("--", at_);
    if (end == std::string::npos || text_.compare(end, 3, "-->") != 0) Fail("comment holding \"--\" or unclosed");
    at_ = end + 3;
  }

  std::string Name() {
    if (AtEnd() || !IsNameStart(Peek())) Fail("expected a name");
    const size_t start = at_;
    while (!AtEnd() && IsNameChar(Peek())) ++at_;
    return text_.substr(start, at_ - start);
  }

  void Reference(std::string& out) {
    Skip("&");
    const size_t end = text_.find(';', at_);
    if (end == std::string::npos || end - at_ > 10) Fail("unterminated reference");
    const std::string name = text_.substr(at_, end - at_);
    static const std::vector<std::pair<std::string, char>> kNamed = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [named, character] : kNamed) {
      if (name == named) {
        out += character;
        at_ = end + 1;
        return;
      }
    }
    const bool hex = name.size() > 2 && name[0] == '#' && name[1] == 'x';
    const std::string digits = name.substr(hex ? 2 : 1);
    if (name.empty() || name[0] != '#' || digits.empty() ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
      Fail("unknown reference &" + name + ";");
    }
    const uint32_t code = static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
    if (!IsXmlCharacter(code)) Fail("reference to a character XML does not allow");
    AppendUtf8(out, code);
    at_ = end + 1;
  }

  std::string AttributeValue() {
    if (AtEnd() || (Peek() != '"' && Peek() != '\'')) Fail("attribute value not quoted");
    const char quote = Peek();
    ++at_;
    std::string value;
    while (!AtEnd() && Peek() != quote) {
      if (Peek() == '<') Fail("'<' in an attribute value");
      if (Peek() == '&') {
        Reference(value);
      } else {
        value += Peek();
        ++at_;
      }
    }
    if (AtEnd()) Fail("unclosed attribute value");
    ++at_;
    return value;
  }

  XmlElement Element() {
    Expect("<");
    XmlElement element;
    element.name = Name();
    for (;;) {
      const bool blank = !AtEnd() && IsBlank(Peek());
      SkipBlanks();
      if (Starts("/>")) {
        Skip("/>");
        return element;
      }
      if (Starts(">")) {
        Skip(">");
        break;
      }
      if (!blank) Fail("attributes must be separated by blanks");
      std::string attributeName = Name();
      if (element.Attribute(attributeName) != nullptr) Fail("attribute " + attributeName + " given twice");
      SkipBlanks();
      Expect("=");
      SkipBlanks();
      element.attributes.emplace_back(std::move(attributeName), AttributeValue());
    }
    Content(element);
    Expect("</");
    if (Name() != element.name) Fail("end tag does not match <" + element.name + ">");
    SkipBlanks();
    Expect(">");
    return element;
  }

  void Content(XmlElement& element) {
    while (!AtEnd() && !Starts("</")) {
      if (Starts("<!--")) {
        Comment();
      } else if (Starts("<![CDATA[") || Starts("<!") || Starts("<?")) {
        Fail("markup the page does not use");
      } else if (Starts("<")) {
        element.children.push_back(Element());
        element.text += element.children.back().text;
      } else if (Starts("&")) {
        Reference(element.text);
      } else if (Starts("]]>")) {
        Fail("\"]]>\" in text");
      } else {
        element.text += Peek();
        ++at_;
      }
    }
    if (AtEnd()) Fail("unclosed <" + element.name + ">");
  }

  const std::string& text_;
  size_t at_ = 0;
};

void Collect(const XmlElement& element, const std::function<bool(const XmlElement&)>& accepts,
             std::vector<const XmlElement*>& found) {
  if (accepts(element)) found.push_back(&element);
  for (const XmlElement& child : element.children) Collect(child, accepts, found);
}
}  // namespace

const std::string* XmlElement::Attribute(const std::string& attributeName) const {
  for (const auto& [key, value] : attributes) {
    if (key == attributeName) return &value;
  }
  return nullptr;
}

bool XmlElement::HasClass(const std::string& className) const {
  const std::string* classes = Attribute("class");
  if (classes == nullptr) return false;
  std::istringstream words(*classes);
  std::string word;
  while (words >> word) {
    if (word == className) return true;
  }
  return false;
}

XmlDocument ReadXml(const std::string& text) {
  XmlDocument document;
  try {
    CheckCharacters(text);
    document.root = Reader(text).Document();
    document.wellFormed = true;
  } catch (const XmlError& error) {
    document.error = error.what();
  }
  return document;
}

std::vector<const XmlElement*> FindAll(const XmlElement& root,
                                       const std::function<bool(const XmlElement&)>& accepts) {
  std::vector<const XmlElement*> found;
  Collect(root, accepts, found);
  return found;
}

}  // namespace baudstat
