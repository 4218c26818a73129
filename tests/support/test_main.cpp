// Entry of every test program: GoogleTest's own main, shared so that each suite is one file.
#include <gtest/gtest.h>

#include "scoped_env.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The command line speaks the user's locale: the suites run in one that is no German or
  // French one whatever the machine's, and a test of another language sets its own.
  const zrtest::ScopedEnv locale{"LC_ALL", "C"};
  return RUN_ALL_TESTS();
}
