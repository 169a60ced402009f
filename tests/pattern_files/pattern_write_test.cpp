// The road from a pattern to its file: the bytes each writer makes, every
// step of Qt's PDF writer checked, and the one write through QSaveFile.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <string>

#include "design/design_record.h"
#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_writers.h"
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

}  // namespace
