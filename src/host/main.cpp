// Builds the host platform, runs the program on it and returns its status.
#include <cstdio>
#include <string>
#include <vector>

#include "run/baudstat.h"
#include "run/command_options.h"
#include "host/host_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto information = baudstat::InformationRequest(arguments)) {
    std::fputs(information->c_str(), stdout);
    return 0;
  }
  baudstat::HostPlatform host(baudstat::JoinArguments(arguments));
  baudstat::Baudstat program(host.platform());
  const int status = program.Run();
  host.Finish(status, program.console.failure.diagnostic);
  return status;
}
