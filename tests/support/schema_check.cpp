#include "support/schema_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace baudstat::testing {

namespace {
class SchemaCheck : public ::testing::Environment {
 public:
  void Keep(const std::string& json) { documents_.insert(json); }

  void TearDown() override {
    if (documents_.empty()) return;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("baudstat-schema-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::string command = std::string(PythonCommand()) + " " + BAUDSTAT_SOURCE_DIR "/tests/support/validate_exports.py " +
                          BAUDSTAT_SOURCE_DIR "/docs/baudstat.schema.json";
    int number = 0;
    for (const std::string& document : documents_) {
      const std::filesystem::path file = directory / ("export-" + std::to_string(number++) + ".json");
      std::ofstream(file, std::ios::binary) << document;
      command += " " + file.string();
    }
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << documents_.size() << " JSON exports against the schema: " << command;
    std::filesystem::remove_all(directory);
  }

 private:
  // Debian's python3, which python3-jsonschema installs into, where it is.
  static const char* PythonCommand() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  }
  std::set<std::string> documents_;
};

SchemaCheck& TheCheck() {
  // gtest owns and deletes the environment.
  static SchemaCheck* check = static_cast<SchemaCheck*>(::testing::AddGlobalTestEnvironment(new SchemaCheck));
  return *check;
}
}  // namespace

void KeepForSchemaCheck(const std::string& json) { TheCheck().Keep(json); }

}  // namespace baudstat::testing
