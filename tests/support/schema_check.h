#pragma once
// Every JSON export a test makes is held to docs/baudstat.schema.json: the
// documents are kept as the test makes them and validated together, by
// Python's jsonschema, when the test program ends.
#include <string>

namespace baudstat::testing {

void KeepForSchemaCheck(const std::string& json);

}  // namespace baudstat::testing
