// The results window under a real window manager: a minimised one is restored
// and raised when a run completes, and a hidden one comes back where the user
// put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

class ResultsX11Test : public X11Test {
 protected:
  WindowId Generate() {
    EXPECT_TRUE(Activate(main_));
    PressKeys("alt+g");
    return Expect("Results");
  }
};

// The window's place in the stacking order, from the bottom; -1 when it is not there.
int Height(WindowId window) {
  const std::vector<WindowId> order = StackingOrder();
  const auto at = std::find(order.begin(), order.end(), window);
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

TEST_F(ResultsX11Test, AMinimisedResultsWindowIsRestoredAndRaisedByTheNextRun) {
  const WindowId results = Generate();
  ASSERT_NE(results, 0u);
  Minimise(results);
  ASSERT_TRUE(WaitFor([&] { return StateOf(results) == WindowState::kIconic; }, Milliseconds(5000)))
      << "the window could not be minimised";

  const WindowId shown = Generate();

  EXPECT_EQ(shown, results);
  EXPECT_TRUE(WaitFor([&] { return StateOf(results) == WindowState::kNormal; }, Milliseconds(5000)))
      << "still minimised";
  GrabScreen("results-restored");
  EXPECT_GT(Height(results), Height(main_)) << "not raised above the main window";
}

TEST_F(ResultsX11Test, AHiddenResultsWindowComesBackWhereTheUserPutIt) {
  WindowId results = Generate();
  ASSERT_NE(results, 0u);
  const QRect placed = GeometryOf(results);
  DragTitleBar(results, QPoint(140, 110));
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(results) != placed; }, Milliseconds(5000)))
      << "the window could not be moved";
  const QRect moved = GeometryOf(results);
  ASSERT_TRUE(Activate(results));
  PressKeys("Escape");
  ASSERT_TRUE(program_->WaitForNoWindow("Results")) << "Esc did not hide it";

  results = Generate();

  GrabScreen("results-shown-again");
  EXPECT_EQ(GeometryOf(results), moved)
      << "placed by the window manager at " << placed.x() << "," << placed.y();
}

}  // namespace
