#pragma once
// A whole run of the program on the in-memory platform: a board in /bbs,
// the command line or scripted keys, and everything left behind to read.
#include <gtest/gtest.h>

#include "support/case_name.h"

#include <memory>
#include <string>
#include <vector>

#include "run/baudstat.h"
#include "doubles/memory_platform.h"
#include "support/board.h"
#include "support/colours.h"

namespace baudstat::testing {

class RunFixture {
 public:
  RunFixture() { mp.files.SetCurrentDirectory("/bbs"); }

  void Config(const ConfigImage& image, const std::string& directory = "/bbs") {
    mp.files.AddFile(directory + "/MAKEWILD.DAT", MakeConfig(image));
  }
  void Log(const std::string& name, const std::vector<std::string>& lines) {
    mp.files.AddFile("/bbs/" + name, DosText(lines));
  }
  // A log of one call with `downloads` Zmodem downloads at 14400.
  void SimpleLog(const std::string& name, int downloads) {
    std::vector<std::string> lines{ConnectLine("14400")};
    for (int i = 0; i < downloads; ++i) lines.push_back(DownloadLine("Zmodem", "1650"));
    lines.push_back(SeparatorLine());
    Log(name, lines);
  }

  int RunWith(const std::string& commandLine) {
    program = std::make_unique<Baudstat>(mp.platform);
    program->request.nodeText = commandLine;
    status = program->Run();
    return status;
  }

  // The final screen: ProgramExit scrolls it up by one row, so a text
  // written on row R during the run is shown on row R - 1.
  std::string Shown(int rowDuringRun, int column, size_t length) const {
    return mp.screen.TextAt(rowDuringRun - 1, column, static_cast<int>(length));
  }
  uint8_t ShownAttribute(int rowDuringRun, int column) const {
    return mp.screen.At(rowDuringRun - 1, column).attribute;
  }
  // The row without its frame borders and surrounding blanks.
  std::string ShownRowText(int rowDuringRun) const {
    std::string text = mp.screen.TextAt(rowDuringRun - 1, 2, 77);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  std::vector<int> Tones() const {
    std::vector<int> frequencies;
    for (const auto& tone : mp.speaker.tones) frequencies.push_back(tone.frequency);
    return frequencies;
  }

  MemoryPlatform mp;
  std::unique_ptr<Baudstat> program;
  int status = -1;
};

}  // namespace baudstat::testing
