// The road from a pattern to its file: the bytes each writer makes, every
// step of Qt's PDF writer checked, and the one write through QSaveFile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "design/design_record.h"
#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/sheet_writer.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/pattern_files/hand_pattern.h"
#include "tests/support/scoped_locale.h"

namespace {

// Sets the process's umask while it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
  ~ScopedUmask() { umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The hand-made pattern of the format tests; the default record and title
// suffice here, where only the road to the file is under test.
class PatternWriteTest : public testing::Test {
 protected:
  std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Every file in the folder, hidden ones (a temporary file) too.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  ScopedLocale cLocale_{"C"};
  DesignRecord record_;
  GorePattern pattern_ = HandPattern();
  PatternTiling tiling_ = HandTiling(pattern_);
  PatternInfo info_;
  QTemporaryDir dir_;
};

// A saved file keeps the permissions of the one it replaces, and a new one
// gets what the umask leaves, for every format alike.
TEST_F(PatternWriteTest, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
  const ScopedUmask mask(027);
  for (const char* name : {"gore.pdf", "gore.svg", "gore.dxf"}) {
    std::string error;
    const std::string path = PathOf(name);
    ASSERT_TRUE(
        WritePatternFile(path, *PatternFormatFor(name), record_, pattern_, tiling_, info_, error))
        << error;
    EXPECT_EQ(ModeOf(path), 0640u) << name << ": 0666 less the umask 027";
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(
        WritePatternFile(path, *PatternFormatFor(name), record_, pattern_, tiling_, info_, error))
        << error;
    EXPECT_EQ(ModeOf(path), 0600u) << name << ": the replaced file's mode";
  }
  EXPECT_EQ(Files(), (QStringList{"gore.dxf", "gore.pdf", "gore.svg"}));
}

// A page that Qt's PDF writer cannot make is an error, not a file of
// blank or wrongly sized pages.
TEST_F(PatternWriteTest, PageSizeThePdfWriterRefusesIsAnError) {
  for (const double width : {-210.0, std::nan("")}) {
    tiling_.pageWidthMm = width;
    std::string error;
    EXPECT_FALSE(PatternPdf(record_, pattern_, tiling_, info_, error)) << width;
    EXPECT_FALSE(error.empty()) << width;
    error.clear();
    EXPECT_FALSE(WritePatternFile(PathOf("gore.pdf"), PatternFormat::Pdf, record_, pattern_,
                                  tiling_, info_, error))
        << width;
    EXPECT_EQ(Files(), QStringList{}) << width << ": " << error;
  }
}

TEST(ExactMediaBoxTest, SetsEveryBoxOrSaysThatQtsOutputChanged) {
  const struct {
    const char* name;
    const char* pdf;
    std::size_t pages;
    bool set;
    const char* result;  // the bytes after a successful rewrite
  } cases[] = {
      {"two pages", "/MediaBox [0 0 595.275591 841.889764]\n/MediaBox [0 0 595.275591 841.889764]",
       2, true, "/MediaBox [0 0 612.000000 792.000000]\n/MediaBox [0 0 612.000000 792.000000]"},
      {"a box more than pages", "/MediaBox [0 0 595.27 841.88] /MediaBox [0 0 595.27 841.88]", 1,
       false, ""},
      {"a page without its box", "/MediaBox [0 0 595.27 841.88]", 2, false, ""},
      {"no box in the form Qt writes", "/MediaBox[0 0 595.27 841.88]", 1, false, ""},
      {"a box that is not closed", "/MediaBox [0 0 595.27 841.88", 1, false, ""},
      {"a width too short to hold the size", "/MediaBox [0 0 6 792.00]", 1, false, ""},
  };
  for (const auto& c : cases) {
    QByteArray pdf(c.pdf);
    std::string error;
    // Letter, in the bytes each number had.
    EXPECT_EQ(SetExactMediaBoxes(pdf, c.pages, 612, 792, error), c.set) << c.name;
    if (c.set) {
      EXPECT_EQ(pdf.toStdString(), c.result) << c.name;
    } else {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST_F(PatternWriteTest, EveryWriterGivesTheBytesTheFileHolds) {
  for (const char* name : {"gore.pdf", "gore.svg", "gore.dxf"}) {
    std::string error;
    const std::optional<QByteArray> bytes =
        PatternFileBytes(*PatternFormatFor(name), record_, pattern_, tiling_, info_, error);
    ASSERT_TRUE(bytes) << name << ": " << error;
    ASSERT_TRUE(WriteFileBytes(PathOf(name), *bytes, error)) << error;
    EXPECT_EQ(ReadFileBytes(PathOf(name)), bytes->toStdString()) << name;
  }
  DxfContents dxf;
  EXPECT_TRUE(ReadDxf(PathOf("gore.dxf"), dxf));
  EXPECT_EQ(dxf.polylines.size(), 2u);
}

// What a write keeps of its target: the old bytes on any failure, and a
// link stays a link.
TEST_F(PatternWriteTest, LinkIsWrittenThroughAndStays) {
  const std::string target = PathOf("real.svg");
  const std::string link = PathOf("link.svg");
  ASSERT_EQ(symlink("real.svg", link.c_str()), 0);
  std::string error;
  ASSERT_TRUE(WriteFileBytes(link, "new", error)) << error;
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(Files(), (QStringList{"link.svg", "real.svg"}));
}

TEST_F(PatternWriteTest, FifoGetsTheBytesAndStaysAFifo) {
  const std::string fifo = PathOf("plotter");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader, as a plotter's spooler would wait on it.
  std::future<std::string> read = std::async(std::launch::async, [&] {
    std::ifstream in(fifo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  std::string error;
  EXPECT_TRUE(WriteFileBytes(fifo, "the pattern", error)) << error;
  ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(read.get(), "the pattern");
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Files(), QStringList{});  // entryList's Files leaves the FIFO out
}

// Refused with the reason, whoever runs it: root may write anything, but a
// file without a write bit is one its owner protected.
TEST_F(PatternWriteTest, WriteProtectedFileIsRefusedAndKept) {
  const std::string path = PathOf("kept.pdf");
  { std::ofstream(path) << "old"; }
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(WriteFileBytes(path, "new", error));
  EXPECT_EQ(error, "the file is write-protected");
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(Files(), QStringList{"kept.pdf"});
}

TEST_F(PatternWriteTest, NamesUpToTheSystemsLimitAreWrittenLongerOnesRefused) {
  for (const std::size_t length : {248u, 249u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'g') + ".svg";
    std::string error;
    ASSERT_TRUE(WriteFileBytes(PathOf(name.c_str()), "v1", error)) << length << ": " << error;
    ASSERT_TRUE(WriteFileBytes(PathOf(name.c_str()), "v2", error)) << length << ": " << error;
    EXPECT_EQ(ReadFileBytes(PathOf(name.c_str())), "v2") << length;
    EXPECT_EQ(Files(), QStringList{QString::fromStdString(name)}) << length;
    ASSERT_EQ(unlink(PathOf(name.c_str()).c_str()), 0);
  }
  std::string error;
  EXPECT_FALSE(WriteFileBytes(PathOf((std::string(252, 'g') + ".svg").c_str()), "v", error));
  EXPECT_EQ(error, std::strerror(ENAMETOOLONG));
  EXPECT_EQ(Files(), QStringList{});
}

// A name is the system's bytes, UTF-8 or not.
TEST_F(PatternWriteTest, FolderWhoseNameIsNotUtf8IsWrittenInto) {
  const std::string folder = dir_.path().toStdString() + "/Entw\xfcrfe";  // Latin-1
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string error;
  EXPECT_TRUE(WriteFileBytes(folder + "/gore.svg", "bytes", error)) << error;
  EXPECT_EQ(ReadFileBytes(folder + "/gore.svg"), "bytes");
}

// A small tmpfs of its own, mounted while it lives, where the test may mount
// one (as root); elsewhere the test is skipped, except under CI.
class ScopedTmpfs {
 public:
  ScopedTmpfs(const std::string& where, const char* size) : where_(where) {
    mkdir(where.c_str(), 0700);
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
  }
  ~ScopedTmpfs() {
    if (mounted_) {
      umount2(where_.c_str(), MNT_DETACH);
    }
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string where_;
  bool mounted_ = false;
  std::string reason_;
};

TEST_F(PatternWriteTest, FullDiskGivesTheSystemsReasonAndKeepsTheOldFile) {
  const std::string disk = PathOf("disk");
  const ScopedTmpfs tmpfs(disk, "64k");
  if (!tmpfs.Mounted()) {
    if (std::getenv("CI") != nullptr) {
      FAIL() << tmpfs.Reason() << " (CI must run this test)";
    }
    GTEST_SKIP() << tmpfs.Reason();
  }
  const std::string path = disk + "/gore";
  { std::ofstream(path) << "old"; }
  // The rest of the disk filled, so that no new byte fits.
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  for (const PatternFormat format : {PatternFormat::Pdf, PatternFormat::Svg, PatternFormat::Dxf}) {
    std::string error;
    const std::optional<QByteArray> bytes =
        PatternFileBytes(format, record_, pattern_, tiling_, info_, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_FALSE(WriteFileBytes(path, *bytes, error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "gore"}));
  }
}

}  // namespace
