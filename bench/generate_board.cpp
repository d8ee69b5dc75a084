// Writes a synthetic Wildcat! 4 board for the throughput benchmark: a
// MAKEWILD.DAT and ACTIVITY.1 to ACTIVITY.250 (or to ACTIVITY.N with --logs),
// each about the size asked for. Each log is a node's record of calls day
// after day: a "waiting for call" line between calls, then a call record of a
// connect line, the caller's activity (messages, file lists, bulletins,
// uploads, now and then a download), a logoff line and a separator of
// hyphens. Speeds include some the program does not know (calls it passes
// over), CPS values some above the ceiling of their speed. CR LF line ends,
// as DOS wrote them. Deterministic for a given seed.
//
// --dense writes download-heavy calls instead: a connect line, now and then
// one activity line, none to two downloads and the separator, so that about
// 30 % of the lines are downloads, one in about 3.3 lines.
//
//   generate_board [--dense] [--logs N] DIRECTORY MEGABYTES_PER_LOG [SEED]
//
// MEGABYTES_PER_LOG is in MiB; --logs 1 with 1001.4 makes a board whose only
// log, ACTIVITY.1, is 1.05 GB.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kNodes = 250;

// Weighted by repetition: 14400 and 28800 were the common modems of 1996.
constexpr std::array<int, 16> kSpeeds = {2400,  9600,  14400, 14400, 14400, 16800, 19200, 21600,
                                         24000, 26400, 28800, 28800, 31200, 33600, 57600, 115200};
constexpr std::array<const char*, 9> kProtocols = {"Zmodem",  "Zmodem 8k", "Zmodem", "Ymodem-G", "Xmodem-1K",
                                                   "Kermit",  "HS/Link",   "Ymodem", "Xmodem"};
constexpr std::array<const char*, 16> kFirstNames = {"JOHN", "MARY", "BOB", "SUE", "ED", "ANN", "TOM", "LIZ",
                                                     "FRANK", "DEBBIE", "RAY", "KAREN", "PAUL", "JOAN", "AL", "PEG"};
constexpr std::array<const char*, 12> kLastNames = {"SMITH", "JONES",  "WILSON", "TAYLOR", "BROWN", "DAVIS",
                                                    "CLARK", "HALL",   "MILLER", "MOORE",  "WHITE", "O'NEILL"};
constexpr std::array<const char*, 12> kFiles = {"PKZ204G.EXE", "DSZ0920.ZIP", "QMODEM5.ZIP", "TELIX322.ZIP",
                                                "DOOM19S.ZIP", "WC4DEMO.ZIP", "ARJ241.EXE",  "LIST90.ZIP",
                                                "TDRAW460.ZIP", "4DOS55.ZIP", "SCAN210.ZIP", "NWS0396.TXT"};
constexpr std::array<const char*, 7> kDays = {"Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Thu"};

class LogWriter {
 public:
  LogWriter(std::FILE* out, uint32_t seed) : out_(out), random_(seed) {}

  long Written() const { return written_; }

  // Writes the line after "hh:mm ", with the log's CR LF.
  __attribute__((format(printf, 2, 3))) void Line(const char* format, ...) {
    written_ += std::fprintf(out_, "%02d:%02d ", minute_ / 60, minute_ % 60);
    std::va_list args;
    va_start(args, format);
    written_ += std::vfprintf(out_, format, args);
    va_end(args);
    written_ += std::fprintf(out_, "\r\n");
  }

  // The wait for a caller, then one call record.
  void Call() {
    Advance(1 + Pick(90));
    Line("Node waiting for call");
    Advance(Pick(30));
    const int speed = Connect();
    Line("Security level %d, %d minutes left today", 10 * (1 + Pick(9)), 15 + Pick(75));
    const int activities = 2 + Pick(11);
    int downloads = Pick(10) < 4 ? 0 : 1 + Pick(3);
    for (int i = 0; i < activities; ++i) {
      Advance(Pick(4));
      Activity();
      if (downloads > 0 && Pick(3) == 0) {
        Download(speed);
        --downloads;
      }
    }
    for (; downloads > 0; --downloads) Download(speed);
    Line("Logoff, %d minutes used", 1 + Pick(60));
    Separator();
  }

  // A call that is mostly downloads: the connect line, one activity line in
  // three calls, none to two downloads (one on average) and the separator.
  void DenseCall() {
    Advance(1 + Pick(20));
    const int speed = Connect();
    if (Pick(3) == 0) Activity();
    for (int downloads = Pick(3); downloads > 0; --downloads) {
      Advance(Pick(3));
      Download(speed);
    }
    Separator();
  }

 private:
  static constexpr const char* kRule = "----------------------------------------------------------------------";
  static constexpr const char* kShortRule = "------------------------------";

  // The connect line of a call; returns the call's speed.
  int Connect() {
    const int speed = kSpeeds[Pick(kSpeeds.size())];
    const int dayOfYear = day_ % 365;
    Line("%s %s connected at %d bps on %s, %02d/%02d/%02d", kFirstNames[Pick(kFirstNames.size())],
         kLastNames[Pick(kLastNames.size())], speed, kDays[day_ % 7], 1 + dayOfYear / 31 % 12, 1 + dayOfYear % 28,
         96 + day_ / 365 % 4);
    return speed;
  }

  void Separator() { written_ += std::fprintf(out_, "%s\r\n", Pick(8) == 0 ? kShortRule : kRule); }

  void Activity() {
    switch (Pick(10)) {
      case 0: Line("Read %d messages in conference %d", Pick(60), Pick(40)); break;
      case 1: Line("Entered message #%d in conference %d to ALL", 1000 + Pick(9000), Pick(40)); break;
      case 2: Line("Listed files in area %d (%d new since last call)", 1 + Pick(120), Pick(25)); break;
      case 3: Line("Joined conference %d, %d unread messages", Pick(40), Pick(300)); break;
      case 4: Line("Viewed bulletin %d", 1 + Pick(20)); break;
      case 5: Line("Paged the sysop, no answer"); break;
      case 6: Line("Searched files for \"%s\", %d found", kFiles[Pick(kFiles.size())], Pick(12)); break;
      case 7:
        Line("%s uploaded to area %d via %s (CPS = %d)", kFiles[Pick(kFiles.size())], 1 + Pick(120),
             kProtocols[Pick(kProtocols.size())], 200 + Pick(3000));
        break;
      case 8: Line("Viewed file %s in area %d", kFiles[Pick(kFiles.size())], 1 + Pick(120)); break;
      default: Line("Menu selection %c", "MFBQCDUGJ"[Pick(9)]); break;
    }
  }

  void Download(int speed) {
    const int ceiling = speed * 3 / 20;
    // Mostly below the ceiling of the speed, a few above it.
    const int cps = ceiling / 3 + Pick(static_cast<int>(ceiling * 0.72) + 1);
    Line("%s downloaded from area %d via %s (CPS = %d)", kFiles[Pick(kFiles.size())], 1 + Pick(120),
         kProtocols[Pick(kProtocols.size())], cps);
  }

  // Moves the clock on by some minutes, into the next day past midnight.
  void Advance(int minutes) {
    minute_ += minutes;
    day_ += minute_ / (24 * 60);
    minute_ %= 24 * 60;
  }

  template <class Count>
  int Pick(Count count) {
    return static_cast<int>(random_() % static_cast<uint32_t>(count));
  }

  std::FILE* out_;
  std::minstd_rand random_;
  long written_ = 0;
  int minute_ = 0;
  int day_ = 0;
};

bool WriteConfig(const std::string& directory) {
  std::string data(2048, '\0');
  const std::string version = "4.10";
  const std::string name = "BENCHMARK BOARD BBS";
  data[0] = static_cast<char>(version.size());
  data.replace(1, version.size(), version);
  data[99] = static_cast<char>(name.size());
  data.replace(100, name.size(), name);
  data[1105] = 120;  // file areas
  data[1107] = 40;   // conferences
  std::FILE* out = std::fopen((directory + "/MAKEWILD.DAT").c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  return std::fclose(out) == 0 && ok;
}

bool WriteLog(const std::string& path, long targetBytes, uint32_t seed, bool dense) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  static_cast<void>(std::setvbuf(out, nullptr, _IOFBF, 1 << 20));
  LogWriter writer(out, seed);
  while (writer.Written() < targetBytes) {
    if (dense) {
      writer.DenseCall();
    } else {
      writer.Call();
    }
  }
  return std::fclose(out) == 0;
}

struct BoardRequest {
  std::string directory;
  double megabytesPerLog = 0;
  uint32_t seed = 1996u;
  bool dense = false;
  int logs = kNodes;
};

// The request from the command line, or nothing when it is not one.
std::optional<BoardRequest> ParseArguments(int argc, char** argv) {
  BoardRequest request;
  std::vector<std::string_view> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--dense") {
      request.dense = true;
    } else if (argument == "--logs" && i + 1 < argc) {
      request.logs = std::atoi(argv[++i]);
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() < 2 || positional.size() > 3 || request.logs < 1 || request.logs > kNodes) {
    return std::nullopt;
  }
  request.directory = std::string(positional[0]);
  request.megabytesPerLog = std::atof(std::string(positional[1]).c_str());
  if (positional.size() == 3) {
    request.seed = static_cast<uint32_t>(std::strtoul(std::string(positional[2]).c_str(), nullptr, 10));
  }
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<BoardRequest> request = ParseArguments(argc, argv);
  if (!request) {
    std::fprintf(stderr, "usage: generate_board [--dense] [--logs 1-250] DIRECTORY MEGABYTES_PER_LOG [SEED]\n");
    return 2;
  }
  if (!WriteConfig(request->directory)) {
    std::perror(request->directory.c_str());
    return 1;
  }
  const auto bytesPerLog = static_cast<long>(request->megabytesPerLog * 1024 * 1024);
  for (int node = 1; node <= request->logs; ++node) {
    const std::string path = request->directory + "/ACTIVITY." + std::to_string(node);
    if (!WriteLog(path, bytesPerLog, request->seed + static_cast<uint32_t>(node), request->dense)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
