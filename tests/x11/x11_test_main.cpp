#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/ui/private_cups.h"

int main(int argc, char** argv) {
  // Before the program is started: it inherits CUPS_SERVER, so that it can
  // reach no printer but the private one of the print round.
  const PrivateCupsFolder cups;
  if (!cups.Created()) {
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fputs("x11_tests: DISPLAY is not set; run scripts/test-x11\n", stderr);
    return 1;
  }
  return RUN_ALL_TESTS();
}
