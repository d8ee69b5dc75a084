#pragma once
// The HTML page read back as XML, and the lookups its tests make in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audit/audit_report.h"
#include "core/export/html/html_page.h"
#include "core/export/html/xml_reader.h"

namespace baudstat {

inline XmlDocument Page(const AuditReport& report) {
  XmlDocument document = ReadXml(HtmlPage(report));
  EXPECT_TRUE(document.wellFormed) << document.error;
  return document;
}

inline std::vector<const XmlElement*> WithClass(const XmlElement& root, const std::string& className) {
  return FindAll(root, [&](const XmlElement& e) { return e.HasClass(className); });
}

inline std::vector<const XmlElement*> Named(const XmlElement& root, const std::string& name) {
  return FindAll(root, [&](const XmlElement& e) { return e.name == name; });
}

inline const XmlElement* WithId(const XmlElement& root, const std::string& id) {
  const auto found = FindAll(root, [&](const XmlElement& e) { return e.Attribute("id") && *e.Attribute("id") == id; });
  return found.size() == 1 ? found[0] : nullptr;
}

inline std::string AttributeOf(const XmlElement& element, const std::string& name) {
  const std::string* value = element.Attribute(name);
  return value == nullptr ? "(none)" : *value;
}

// The cells' texts of a table's body rows, row by row.
inline std::vector<std::vector<std::string>> BodyRows(const XmlElement& table) {
  std::vector<std::vector<std::string>> rows;
  for (const XmlElement& part : table.children) {
    if (part.name != "tbody") continue;
    for (const XmlElement& row : part.children) {
      std::vector<std::string> cells;
      for (const XmlElement& cell : row.children) cells.push_back(cell.text);
      rows.push_back(cells);
    }
  }
  return rows;
}

}  // namespace baudstat
