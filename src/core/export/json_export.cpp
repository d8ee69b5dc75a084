#include "core/export/json_export.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr int32_t kSchema = 1;
constexpr size_t kIndent = 2;
constexpr size_t kMostDepth = 8;
constexpr size_t kMostDigits = 20;  // of a 64-bit number and its sign

// The document written straight into its text, as it is read from the top
// down: no tree of values is made first, which for a board of many nodes
// cost more than the scan. Laid out as the usual pretty printers lay JSON
// out: each member and element on a line of its own, indented two blanks a
// level; an empty object or array as {} or [].
class JsonText {
 public:
  explicit JsonText(PieceBuffer& buffer) : buffer_(buffer), out_(buffer.Text()) {}

  // A key is one of the document's own names, which need no escaping.
  void Key(std::string_view key) {
    Item();
    out_ += '"';
    out_ += key;
    out_ += "\": ";
    afterKey_ = true;
  }
  void Number(int64_t value) {
    Item();
    const size_t at = out_.size();
    out_.resize(at + kMostDigits);
    const auto result = std::to_chars(out_.data() + at, out_.data() + out_.size(), value);
    out_.resize(static_cast<size_t>(result.ptr - out_.data()));
  }
  void Text(std::string_view utf8) {
    Item();
    Quoted(utf8);
  }
  void Open(char open, char close) {
    Item();
    out_ += open;
    levels_[depth_++] = Level{true, close};
  }
  void Close() {
    const Level level = levels_[--depth_];
    if (!level.empty) {
      out_ += '\n';
      Indent();
    }
    out_ += level.close;
    buffer_.MaybeFlush();
  }

 private:
  struct Level {
    bool empty = true;
    char close = '}';
  };

  // Where a member or element starts: on a line of its own after the one
  // before, unless it is the value of the key just written.
  void Item() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (depth_ == 0) return;
    Level& level = levels_[depth_ - 1];
    out_ += level.empty ? "\n" : ",\n";
    level.empty = false;
    Indent();
  }
  void Indent() { out_.append(depth_ * kIndent, ' '); }

  // Quotes, backslashes and control characters escaped; the rest of the
  // UTF-8 as it is.
  void Quoted(std::string_view text) {
    out_ += '"';
    for (size_t from = 0; from < text.size();) {
      // The run of characters that stand as they are, in one piece.
      size_t to = from;
      while (to < text.size() && static_cast<unsigned char>(text[to]) >= 0x20 && text[to] != '"' && text[to] != '\\') ++to;
      out_.append(text.substr(from, to - from));
      if (to == text.size()) break;
      const char c = text[to];
      const auto byte = static_cast<unsigned char>(c);
      from = to + 1;
      out_ += '\\';
      switch (c) {
        case '"': out_ += '"'; break;
        case '\\': out_ += '\\'; break;
        case '\b': out_ += 'b'; break;
        case '\t': out_ += 't'; break;
        case '\n': out_ += 'n'; break;
        case '\f': out_ += 'f'; break;
        case '\r': out_ += 'r'; break;
        default: {
          constexpr char kHex[] = "0123456789abcdef";
          out_ += "u00";
          out_ += kHex[byte >> 4];
          out_ += kHex[byte & 0xF];
        }
      }
    }
    out_ += '"';
  }

  PieceBuffer& buffer_;
  std::string& out_;
  std::array<Level, kMostDepth> levels_{};
  size_t depth_ = 0;
  bool afterKey_ = false;
};

void WriteSpeeds(JsonText& json, const std::vector<SpeedFigures>& speeds) {
  json.Open('[', ']');
  for (const SpeedFigures& speed : speeds) {
    json.Open('{', '}');
    json.Key("bps");
    json.Number(speed.bps);
    json.Key("downloads");
    json.Number(speed.downloads);
    json.Key("cps_total");
    json.Number(speed.cpsTotal);
    json.Key("cps_average");
    json.Number(speed.cpsAverage);
    json.Close();
  }
  json.Close();
}

void WriteProtocols(JsonText& json, const std::vector<ProtocolFigures>& protocols) {
  json.Open('[', ']');
  for (const ProtocolFigures& protocol : protocols) {
    json.Open('{', '}');
    json.Key("name");
    json.Text(Cp437ToUtf8(protocol.name));
    json.Key("share_tenths");
    json.Number(protocol.shareTenths);
    json.Key("speeds");
    WriteSpeeds(json, protocol.speeds);
    json.Close();
  }
  json.Close();
}

void WriteNotCounted(JsonText& json, const std::array<int64_t, kNotCountedReasons>& counts) {
  json.Open('{', '}');
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
    json.Key(kNotCountedNames[reason]);
    json.Number(counts[reason]);
  }
  json.Close();
}

void WriteNode(JsonText& json, const NodeAudit& node) {
  json.Open('{', '}');
  json.Key("node");
  json.Number(node.node);
  json.Key("log");
  json.Text(Cp437ToUtf8(node.logName));
  json.Key("protocols");
  WriteProtocols(json, node.figures.protocols);
  json.Key("other_speeds");
  WriteProtocols(json, node.figures.otherSpeeds);
  json.Key("download_lines");
  json.Number(node.figures.downloadLines);
  json.Key("counted");
  json.Number(node.figures.counted);
  json.Key("not_counted");
  WriteNotCounted(json, node.figures.notCounted);
  json.Close();
}
}  // namespace

void WriteJsonExport(const AuditReport& report, TextSink& sink) {
  PieceBuffer buffer(sink);
  JsonText json(buffer);
  json.Open('{', '}');
  json.Key("schema");
  json.Number(kSchema);
  json.Key("bbs");
  json.Text(Cp437ToUtf8(report.bbsName));
  json.Key("wildcat_version");
  json.Number(report.wildcatVersion);
  json.Key("node");
  if (report.combined) {
    json.Text("all");
  } else {
    json.Number(report.node);
  }
  json.Key("first_date");
  json.Text(Cp437ToUtf8(report.firstDate));
  json.Key("last_date");
  json.Text(Cp437ToUtf8(report.lastDate));
  json.Key("logs_read");
  json.Number(report.logsRead);
  json.Key("download_lines");
  json.Number(report.figures.downloadLines);
  json.Key("counted");
  json.Number(report.figures.counted);
  json.Key("protocols");
  WriteProtocols(json, report.figures.protocols);
  json.Key("other_speeds");
  WriteProtocols(json, report.figures.otherSpeeds);
  json.Key("not_counted");
  WriteNotCounted(json, report.figures.notCounted);
  if (report.combined) {
    json.Key("nodes");
    json.Open('[', ']');
    for (const NodeAudit& node : report.nodes) WriteNode(json, node);
    json.Close();
  }
  json.Close();
  buffer.Text() += '\n';
  buffer.Flush();
}

std::string JsonExport(const AuditReport& report) {
  StringSink text;
  WriteJsonExport(report, text);
  return std::move(text.Text());
}

}  // namespace baudstat
