#pragma once
// Test boards: MAKEWILD.DAT images and activity-log lines built to the byte
// layout the program reads.
#include <cstdint>
#include <string>
#include <vector>

namespace baudstat::testing {

struct ConfigImage {
  std::string version = "4.10";
  std::string bbsName = "EXAMPLE BBS";
  int32_t fileAreas = 120;
  int32_t conferences = 40;
  size_t size = 2048;
};

// The bytes of a MAKEWILD.DAT for version 3 or 4 layouts (chosen by the
// version text: one beginning with "4" uses the version 4 offsets).
std::string MakeConfig(const ConfigImage& image);

// "hh:mm NAME connected at <speed> bps on Fri, <date>": the date stands
// 12 characters after the start of "bps on", the speed right after " at ".
std::string ConnectLine(const std::string& speed, const std::string& date = "03/01/96");
std::string DownloadLine(const std::string& protocol, const std::string& cps);
std::string SeparatorLine();
// Lines joined with CR LF, the last one ended too.
std::string DosText(const std::vector<std::string>& lines);

}  // namespace baudstat::testing
