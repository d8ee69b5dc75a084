#include "core/export/json_export.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr int32_t kSchema = 2;
constexpr const char* kGeneratorName = "baudstat";
constexpr size_t kIndent = 2;

// The escapes of the control characters that have a short form; the others
// are written as \u00XX.
constexpr std::array<std::pair<char, char>, 5> kShortEscapes = {
    {{'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}}};
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The document written straight into one string, with the layout of
// nlohmann's dump(2), which the tests hold it to: each member and each
// element on a line of its own, an empty object or list as {} or []. No
// tree of the whole audit is built. Run once without a string to learn the
// size, so that the text is made in a single allocation and never copied
// as it grows.
class JsonText {
 public:
  explicit JsonText(std::string* text) : text_(text) {}

  size_t Size() const { return size_; }

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A member's name: the value written next is the member's.
  void Key(std::string_view key) {
    NextItem();
    Quoted(key);
    Append(": ");
    afterKey_ = true;
  }

  void Number(int64_t value) {
    BeforeValue();
    AppendDecimal(value);
  }

  // Tenths as a number with one decimal: 857 is 85.7, 1000 is 100.0.
  void Tenths(int64_t tenths) {
    BeforeValue();
    if (tenths < 0) Append('-');
    const uint64_t magnitude = tenths < 0 ? 0 - static_cast<uint64_t>(tenths) : static_cast<uint64_t>(tenths);
    AppendDecimal(magnitude / 10);
    Append('.');
    Append(static_cast<char>('0' + magnitude % 10));
  }

  void Null() {
    BeforeValue();
    Append("null");
  }

  // A text that is UTF-8 already.
  void String(std::string_view text) {
    BeforeValue();
    Quoted(text);
  }

  // A text in code page 437, given in UTF-8.
  void Cp437String(const std::string& text) {
    utf8_.clear();
    for (const char c : text) AppendUtf8(utf8_, static_cast<uint8_t>(c));
    String(utf8_);
  }

  void Date(const std::optional<CalendarDate>& date) {
    if (date) {
      String(IsoDateText(*date));
    } else {
      Null();
    }
  }

  // A member: its name and its value.
  void Number(std::string_view key, int64_t value) {
    Key(key);
    Number(value);
  }
  void Tenths(std::string_view key, int64_t tenths) {
    Key(key);
    Tenths(tenths);
  }
  void String(std::string_view key, std::string_view text) {
    Key(key);
    String(text);
  }
  void Cp437String(std::string_view key, const std::string& text) {
    Key(key);
    Cp437String(text);
  }
  void Date(std::string_view key, const std::optional<CalendarDate>& date) {
    Key(key);
    Date(date);
  }

  void Finish() { Append('\n'); }

 private:
  void Append(std::string_view piece) {
    size_ += piece.size();
    if (text_ != nullptr) text_->append(piece);
  }
  void Append(char c) {
    ++size_;
    if (text_ != nullptr) text_->push_back(c);
  }

  template <class Integer>
  void AppendDecimal(Integer value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    Append(std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
  }

  void Open(char bracket) {
    BeforeValue();
    Append(bracket);
    hasItems_.push_back(false);
  }

  void Close(char bracket) {
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    if (hadItems) LineStart();
    Append(bracket);
  }

  // A value in a list starts a line of its own; a member's value follows
  // its name.
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!hasItems_.empty()) {
      NextItem();
    }
  }

  void NextItem() {
    if (hasItems_.back()) Append(',');
    hasItems_.back() = true;
    LineStart();
  }

  void LineStart() {
    Append('\n');
    const size_t width = hasItems_.size() * kIndent;
    size_ += width;
    if (text_ != nullptr) text_->append(width, ' ');
  }

  // Quotes and backslashes escaped, control characters as their short
  // escape or \u00XX; every other byte, UTF-8 included, as it is.
  void Quoted(std::string_view text) {
    Append('"');
    size_t plainFrom = 0;
    for (size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
      Append(text.substr(plainFrom, at - plainFrom));
      plainFrom = at + 1;
      Escape(static_cast<char>(byte));
    }
    Append(text.substr(plainFrom));
    Append('"');
  }

  void Escape(char c) {
    Append('\\');
    if (c == '"' || c == '\\') return Append(c);
    for (const auto& [control, letter] : kShortEscapes) {
      if (c == control) return Append(letter);
    }
    const auto byte = static_cast<unsigned char>(c);
    Append("u00");
    Append(kHexDigits[byte >> 4]);
    Append(kHexDigits[byte & 0xF]);
  }

  std::string* text_;
  size_t size_ = 0;
  std::vector<bool> hasItems_;  // for each open object or list
  bool afterKey_ = false;
  std::string utf8_;  // the code page 437 text being written, reused
};

void WriteSpeeds(JsonText& json, const std::vector<SpeedFigures>& speeds) {
  json.BeginArray();
  for (const SpeedFigures& speed : speeds) {
    json.BeginObject();
    json.Number("bps", speed.bps);
    json.Number("downloads", speed.downloads);
    json.Number("cps_total", speed.cpsTotal);
    json.Number("cps_average", speed.cpsAverage);
    json.EndObject();
  }
  json.EndArray();
}

void WriteProtocols(JsonText& json, const std::vector<ProtocolFigures>& protocols) {
  json.BeginArray();
  for (const ProtocolFigures& protocol : protocols) {
    json.BeginObject();
    json.Cp437String("name", protocol.name);
    json.Tenths("share_percent", protocol.shareTenths);
    json.Key("speeds");
    WriteSpeeds(json, protocol.speeds);
    json.EndObject();
  }
  json.EndArray();
}

void WriteNotCounted(JsonText& json, const std::array<int64_t, kNotCountedReasons>& counts) {
  json.BeginObject();
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
    json.Number(kNotCountedNames[reason], counts[reason]);
  }
  json.EndObject();
}

void WriteCallsBySpeed(JsonText& json, const std::vector<SpeedCallFigures>& speeds) {
  json.BeginArray();
  for (const SpeedCallFigures& speed : speeds) {
    json.BeginObject();
    json.Number("bps", speed.bps);
    json.Number("calls", speed.calls);
    json.Number("calls_with_downloads", speed.withDownload);
    json.EndObject();
  }
  json.EndArray();
}

void WriteDays(JsonText& json, const std::vector<DayFigures>& days) {
  json.BeginArray();
  for (const DayFigures& day : days) {
    json.BeginObject();
    json.String("date", IsoDateText(day.date));
    json.Number("calls", day.calls);
    json.Number("downloads", day.downloads);
    json.EndObject();
  }
  json.EndArray();
}

void WriteFiles(JsonText& json, const std::vector<NamedFigures>& files) {
  json.BeginArray();
  for (const NamedFigures& file : files) {
    json.BeginObject();
    json.Cp437String("name", file.name);
    json.Number("downloads", file.downloads);
    json.Date("latest_date", file.latest);
    json.EndObject();
  }
  json.EndArray();
}

void WriteCallers(JsonText& json, const std::vector<NamedFigures>& callers) {
  json.BeginArray();
  for (const NamedFigures& caller : callers) {
    json.BeginObject();
    json.Cp437String("name", caller.name);
    json.Number("calls", caller.calls);
    json.Number("downloads", caller.downloads);
    json.EndObject();
  }
  json.EndArray();
}

// The call figures, the same members for the run and for each node.
void WriteActivity(JsonText& json, const ActivityFigures& activity) {
  json.Number("calls", activity.calls);
  json.Key("calls_by_speed");
  WriteCallsBySpeed(json, activity.callsBySpeed);
  json.Key("days");
  WriteDays(json, activity.days);
  json.Key("undated");
  json.BeginObject();
  json.Number("calls", activity.undatedCalls);
  json.Number("downloads", activity.undatedDownloads);
  json.EndObject();
  json.Key("hours");
  json.BeginArray();
  for (const int64_t calls : activity.hours) json.Number(calls);
  json.EndArray();
  json.Number("downloads_without_hour", activity.downloadsWithoutHour);
  json.Key("files");
  WriteFiles(json, activity.files);
  json.Key("callers");
  WriteCallers(json, activity.callers);
}

void WriteNode(JsonText& json, const NodeAudit& node) {
  json.BeginObject();
  json.Number("node", node.node);
  json.Cp437String("log", node.logName);
  json.Key("protocols");
  WriteProtocols(json, node.figures.protocols);
  json.Key("other_speeds");
  WriteProtocols(json, node.figures.otherSpeeds);
  json.Number("download_lines", node.figures.downloadLines);
  json.Number("counted", node.figures.counted);
  json.Key("not_counted");
  WriteNotCounted(json, node.figures.notCounted);
  WriteActivity(json, node.figures.activity);
  json.EndObject();
}

void WriteHeading(JsonText& json, const AuditReport& report) {
  json.Number("schema", kSchema);
  json.Key("generator");
  json.BeginObject();
  json.String("name", kGeneratorName);
  json.String("version", report.generatorVersion);
  json.EndObject();
  json.String("generated", report.generated);
  json.Cp437String("bbs", report.bbsName);
  json.Number("wildcat_version", report.wildcatVersion);
  json.Key("range");
  json.BeginObject();
  json.Date("since", report.range.since);
  json.Date("until", report.range.until);
  json.EndObject();
  json.String("scope", report.combined ? "all" : "node");
  json.Key("node");
  if (report.combined) {
    json.Null();
  } else {
    json.Number(report.node);
  }
}

void WriteDocument(JsonText& json, const AuditReport& report) {
  json.BeginObject();
  WriteHeading(json, report);
  json.Date("first_date", ReadLogDate(report.firstDate));
  json.Cp437String("first_date_text", report.firstDate);
  json.Date("last_date", ReadLogDate(report.lastDate));
  json.Cp437String("last_date_text", report.lastDate);
  json.Number("logs_read", report.logsRead);
  json.Number("download_lines", report.figures.downloadLines);
  json.Number("counted", report.figures.counted);
  json.Key("protocols");
  WriteProtocols(json, report.figures.protocols);
  json.Key("other_speeds");
  WriteProtocols(json, report.figures.otherSpeeds);
  json.Key("not_counted");
  WriteNotCounted(json, report.figures.notCounted);
  WriteActivity(json, report.figures.activity);
  if (report.combined) {
    json.Key("nodes");
    json.BeginArray();
    for (const NodeAudit& node : report.nodes) WriteNode(json, node);
    json.EndArray();
  }
  json.EndObject();
  json.Finish();
}
}  // namespace

std::string JsonExport(const AuditReport& report) {
  JsonText measure(nullptr);
  WriteDocument(measure, report);
  std::string text;
  text.reserve(measure.Size());
  JsonText json(&text);
  WriteDocument(json, report);
  return text;
}

}  // namespace baudstat
