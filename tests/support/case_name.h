#pragma once
// Names the cases of a parameterised test after their `name` field, so that
// a failing case says what broke.
#include <gtest/gtest.h>

#include <string>

namespace baudstat::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace baudstat::testing

namespace baudstat {
// The console tests still name it from baudstat itself.
using testing::CaseName;
}  // namespace baudstat
