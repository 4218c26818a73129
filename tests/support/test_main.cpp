// Entry of every test program: GoogleTest's own main, shared so that each suite is one file.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
