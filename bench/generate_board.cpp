// Writes a synthetic Wildcat! 4 board for the throughput benchmark: a
// MAKEWILD.DAT and ACTIVITY.1 to ACTIVITY.250, each about the size asked
// for, made of call records with connect, download, other and separator
// lines. Deterministic for a given seed.
//
//   generate_board DIRECTORY MEGABYTES_PER_LOG [SEED]
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr std::array<int, 12> kSpeeds = {2400, 9600, 14400, 14400, 16800, 19200, 21600,
                                         24000, 26400, 28800, 33600, 115200};
constexpr std::array<const char*, 7> kProtocols = {"Zmodem", "Zmodem 8k", "Ymodem-G", "Xmodem-1K",
                                                   "Kermit", "HS/Link", "Ymodem"};
constexpr std::array<const char*, 8> kCallers = {"JOHN SMITH", "MARY JONES", "BOB WILSON", "SUE TAYLOR",
                                                 "ED BROWN",   "ANN DAVIS",  "TOM CLARK",  "LIZ HALL"};
constexpr std::array<const char*, 6> kFiles = {"PKZ204G.EXE", "DSZ0920.ZIP", "QMODEM5.ZIP",
                                               "TELIX322.ZIP", "DOOM19S.ZIP", "WC4DEMO.ZIP"};
constexpr std::array<const char*, 7> kOther = {
    "Read %d messages in conference %d",  "Listed files in area %d (%d new)",
    "Entered message #%d in conference %d", "Joined conference %d (%d unread)",
    "Paged the sysop %d times at %d",     "Bulletin %d viewed, menu %d",
    "Uploaded nothing, ratio %d:%d"};

class CallWriter {
 public:
  CallWriter(std::FILE* out, uint32_t seed) : out_(out), random_(seed) {}

  // Writes one call record and returns its size in bytes.
  long Call() {
    long bytes = 0;
    const int speed = kSpeeds[Pick(kSpeeds.size())];
    const int day = 1 + static_cast<int>(Pick(28));
    const int hour = static_cast<int>(Pick(24));
    const int minute = static_cast<int>(Pick(60));
    bytes += std::fprintf(out_, "%02d:%02d %s connected at %d bps on Fri, %02d/%02d/96\r\n", hour, minute,
                          kCallers[Pick(kCallers.size())], speed, 1 + day % 12, day);
    const int others = 4 + static_cast<int>(Pick(12));
    const int downloads = static_cast<int>(Pick(4));
    for (int i = 0; i < others + downloads; ++i) {
      if (i % 4 == 1 && i / 4 < downloads) {
        const int ceiling = speed * 3 / 20;
        const int cps = ceiling / 2 + static_cast<int>(Pick(static_cast<size_t>(ceiling / 2 + ceiling / 10)));
        bytes += std::fprintf(out_, "%02d:%02d %s downloaded from area %d via %s (CPS = %d)\r\n", hour,
                              minute, kFiles[Pick(kFiles.size())], 1 + static_cast<int>(Pick(120)),
                              kProtocols[Pick(kProtocols.size())], cps);
      } else {
        bytes += std::fprintf(out_, "%02d:%02d ", hour, minute);
        bytes += std::fprintf(out_, kOther[Pick(kOther.size())], 1 + static_cast<int>(Pick(400)),
                              1 + static_cast<int>(Pick(40)));
        bytes += std::fprintf(out_, "\r\n");
      }
    }
    bytes += std::fprintf(out_, "%02d:%02d Logoff, %d minutes used\r\n", hour, minute, 1 + static_cast<int>(Pick(60)));
    bytes += std::fprintf(out_, "----------------------------------------------------------------------\r\n");
    return bytes;
  }

 private:
  size_t Pick(size_t count) { return static_cast<size_t>(random_() % count); }
  std::FILE* out_;
  std::minstd_rand random_;
};

bool WriteConfig(const std::string& directory) {
  std::string data(2048, '\0');
  const std::string version = "4.10";
  const std::string name = "BENCHMARK BOARD BBS";
  data[0] = static_cast<char>(version.size());
  data.replace(1, version.size(), version);
  data[99] = static_cast<char>(name.size());
  data.replace(100, name.size(), name);
  data[1105] = 120;
  data[1107] = 40;
  std::FILE* out = std::fopen((directory + "/MAKEWILD.DAT").c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  return std::fclose(out) == 0 && ok;
}

bool WriteLog(const std::string& path, long targetBytes, uint32_t seed) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  static_cast<void>(std::setvbuf(out, nullptr, _IOFBF, 1 << 20));
  CallWriter writer(out, seed);
  for (long written = 0; written < targetBytes;) written += writer.Call();
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: generate_board DIRECTORY MEGABYTES_PER_LOG [SEED]\n");
    return 2;
  }
  const std::string directory = argv[1];
  const double megabytes = std::atof(argv[2]);
  const uint32_t seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1996u;
  if (!WriteConfig(directory)) {
    std::perror(directory.c_str());
    return 1;
  }
  const auto bytesPerLog = static_cast<long>(megabytes * 1024 * 1024);
  for (int node = 1; node <= 250; ++node) {
    const std::string path = directory + "/ACTIVITY." + std::to_string(node);
    if (!WriteLog(path, bytesPerLog, seed + static_cast<uint32_t>(node))) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
