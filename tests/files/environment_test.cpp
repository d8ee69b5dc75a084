// The command-line text: the arguments after the program's name joined by
// single blanks, as DOS passed everything typed after the name.
#include "files/environment.h"

#include <gtest/gtest.h>

namespace baudstat {
namespace {

TEST(JoinArguments, JoinsWithSingleBlanks) {
  EXPECT_EQ(JoinArguments({}), "");
  EXPECT_EQ(JoinArguments({"7"}), "7");
  EXPECT_EQ(JoinArguments({"ALL", "X"}), "ALL X");
  EXPECT_EQ(JoinArguments({"", "12"}), " 12");  // an empty argument still stands for its blank
  EXPECT_EQ(JoinArguments({"1 2", "3"}), "1 2 3");
}

}  // namespace
}  // namespace baudstat
