// Writing to FIFOs and pipes whose reader never comes or never reads: the
// write gives up after its bound, or at once when asked to stop.
#include "sysinfo/descriptor_write.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a test cannot bend the bounds
// checked below.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Gives each test a FIFO in a new folder of its own, so a reader or writer left over from another
// test cannot be at its other end.
class DescriptorWriteTest : public testing::Test {
 protected:
  DescriptorWriteTest() {
    std::string folder = std::filesystem::temp_directory_path().string() + "/velgora-fifo-XXXXXX";
    // mkdtemp puts the real name over the six X's in place, so it needs the string's writable
    // buffer.
    folder_ = mkdtemp(folder.data());
    fifo_ = folder_ + "/fifo";
    EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }
  ~DescriptorWriteTest() override {
    // The FIFO goes first, because rmdir removes only an empty folder.
    unlink(fifo_.c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string fifo_;
};

TEST_F(DescriptorWriteTest, AFifoWithoutAReaderGivesUpAfterTheBound) {
  DescriptorWrite outcome = DescriptorWrite::kWritten;
  int error = 0;
  const Clock::time_point start = Clock::now();
  // The bound is in milliseconds: 300 here is the 0.3 s checked below as the least wait. The upper
  // limit is loose, so that a busy machine does not fail the test.
  EXPECT_EQ(OpenForWriting(fifo_.c_str(), {}, outcome, error, 300), -1);
  EXPECT_EQ(outcome, DescriptorWrite::kStalled);
  EXPECT_GE(SecondsSince(start), 0.3);
  EXPECT_LT(SecondsSince(start), 5);
  // Asked to stop: at once, whatever the bound.
  const Clock::time_point asked = Clock::now();
  EXPECT_EQ(OpenForWriting(
                fifo_.c_str(), [] { return true; }, outcome, error, 60000),
            -1);
  EXPECT_EQ(outcome, DescriptorWrite::kCancelled);
  EXPECT_LT(SecondsSince(asked), 1);
}

TEST_F(DescriptorWriteTest, APipeNoOneEmptiesGivesUpAfterTheBound) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // More than any pipe's buffer, written to its blocking end.
  const std::string bytes(4 << 20, 'x');
  int error = 0;
  const Clock::time_point start = Clock::now();
  // This call leaves the pipe full with no one reading, so the next one has no room to write
  // either and can end only by its stop function or its bound.
  EXPECT_EQ(WriteToDescriptor(ends[1], bytes.data(), bytes.size(), {}, error, 300),
            DescriptorWrite::kStalled);
  EXPECT_LT(SecondsSince(start), 5);
  // The stop function says no three times and yes at the fourth call, so the write must go on
  // asking while it waits, not just once at the start.
  int calls = 0;
  EXPECT_EQ(WriteToDescriptor(
                ends[1], bytes.data(), bytes.size(), [&] { return ++calls > 3; }, error, 60000),
            DescriptorWrite::kCancelled);
  close(ends[0]);
  close(ends[1]);
}

TEST_F(DescriptorWriteTest, AReaderGetsEveryByte) {
  // With O_NONBLOCK the read end opens before there is a writer. Without it, open would wait for
  // one that comes only later in this same thread.
  const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DescriptorWrite outcome = DescriptorWrite::kFailed;
  int error = 0;
  const int fd = OpenForWriting(fifo_.c_str(), {}, outcome, error, 1000);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteToDescriptor(fd, "gore", 4, {}, error, 1000), DescriptorWrite::kWritten);
  // Eight zeroed bytes for four read: the zeros left over end the text for the std::string made
  // from it.
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got), "gore");
  close(fd);
  close(reader);
}

}  // namespace
