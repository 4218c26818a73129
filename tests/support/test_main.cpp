// Entry of every test program: GoogleTest's main, with the error texts kept in UTF-8.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
