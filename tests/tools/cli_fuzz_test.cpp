// A seeded sweep over the flight and layout commands with numbers at and
// beyond their edges, and over design files mutated byte by byte: no run
// prints a NaN or an infinity, every --json is JSON, and every run ends with
// one of the statuses the tool has.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace {

// A small generator of its own, so that the sweep is the same everywhere.
class Random {
 public:
  // The seed must not be zero: shifts and exclusive-ors of zero give zero, so `Next` would return
  // 0 for ever. Both tests pass a fixed non-zero constant.
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // Each of the three steps can be undone, so a non-zero state never becomes zero. The shifts
    // rely on unsigned 64-bit arithmetic, where bits pushed out are dropped.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1. `n` must be at least 1, since the remainder by zero is undefined.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // The result refers into `from`, which must not be empty and must outlive the use of the
  // reference.
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[Below(from.size())];
  }

 private:
  std::uint64_t state_;
};

// Texts at and beyond the edges of every range, and some that are no number.
const std::vector<std::string> kEdgeNumbers = {
    "0",      "-0",  "1e-300", "5e-324", "1e-400", "-1",    "0.001", "0.01", "0.5",   "1",
    "3",      "7.5", "30",     "100",    "1000",   "10000", "1e6",   "1e15", "1e308", "1e400",
    "-1e400", "nan", "inf",    "",       "abc",    "1,5",   "2.5e",  "0x10", "99999"};

// Half of them ordinary values (0.01 to 300), so that many runs get through
// to their figures.
std::string Number(Random& random) {
  if (random.Below(2) == 0) {
    // The fraction is 1 to 99 without padding: draws of 12 and 4 give "12.5", not "12.05". The
    // values therefore run from 0.1 to 299.99 and are never zero.
    return std::to_string(random.Below(300)) + "." + std::to_string(1 + random.Below(99));
  }
  // Among these, 1e400 is beyond the largest double, 5e-324 is the smallest positive one and
  // 1e-400 is below it. The empty text and "1,5" test the parsing rather than the arithmetic.
  return random.Pick(kEdgeNumbers);
}

// The design kept small, so that each generation takes a moment.
std::vector<std::string> DesignOptions(Random& random) {
  // With the C locale a decimal point is read as one, whatever locale the suite runs in.
  std::vector<std::string> words = {"--locale", "C"};
  const auto add = [&](const char* name, const std::string& value) {
    words.push_back(name);
    words.push_back(value);
  };
  // 3 to 42 points.
  add("--points", std::to_string(3 + random.Below(40)));
  add("--precision", std::to_string(random.Below(3)));
  add("--algorithm", random.Below(2) == 0 ? "angle" : "tangent");
  // Half the runs leave the overhang out, a quarter give 0 and a quarter draw a number.
  if (random.Below(2) == 0) {
    add("--overhang", random.Below(2) == 0 ? "0" : Number(random));
  }
  if (random.Below(5) == 0) {
    add("--diameter", Number(random));
  }
  if (random.Below(5) == 0) {
    add("--height", Number(random));
  }
  if (random.Below(3) == 0) {
    add("--panels", std::to_string(3 + random.Below(30)));
  }
  return words;
}

std::vector<std::string> FlightRun(Random& random) {
  static const std::vector<std::string> kCommands = {"descent", "size", "cd"};
  const std::string command = random.Pick(kCommands);
  std::vector<std::string> words = {command};
  const auto add = [&](const char* name, const std::string& value) {
    words.push_back(name);
    words.push_back(value);
  };
  add("--payload-mass", Number(random));
  if (command == "size") {
    // A size run gets exactly one of the two goals, never both and never neither.
    add(random.Below(2) == 0 ? "--descent-rate" : "--descent-time", Number(random));
  }
  if (command == "cd") {
    add("--measured-rate", Number(random));
  }
  for (const char* name : {"--altitude", "--air-density", "--thickness", "--density"}) {
    if (random.Below(6) == 0) {
      add(name, Number(random));
    }
  }
  // The drop test's command takes no descent options.
  for (const char* name : {"--drop-height", "--deploy-speed", "--cd"}) {
    if (command != "cd" && random.Below(4) == 0) {
      add(name, Number(random));
    }
  }
  if (random.Below(3) == 0) {
    words.push_back("--no-canopy-mass");
  }
  if (random.Below(2) == 0) {
    words.push_back("--json");
  }
  // The design's draws come after the command's own. Adding, removing or moving a draw anywhere
  // shifts the sequence, and with it every later run of the sweep.
  const std::vector<std::string> design = DesignOptions(random);
  words.insert(words.end(), design.begin(), design.end());
  return words;
}

std::vector<std::string> LayoutRun(Random& random) {
  static const std::vector<std::string> kGrains = {"along", "across", "bias"};
  std::vector<std::string> words = {"layout", "--roll-width", Number(random)};
  const auto add = [&](const char* name, const std::string& value) {
    words.push_back(name);
    words.push_back(value);
  };
  add("--grain", random.Pick(kGrains));
  if (random.Below(2) == 0) {
    add("--gap", Number(random));
  }
  if (random.Below(2) == 0) {
    // 0 to 39 pieces; 0 lies just below the 1 to 1000 that the layout accepts.
    add("--pieces", std::to_string(random.Below(40)));
  }
  if (random.Below(3) == 0) {
    add("--seam-allowance", Number(random));
  }
  if (random.Below(2) == 0) {
    words.push_back("--json");
  }
  const std::vector<std::string> design = DesignOptions(random);
  words.insert(words.end(), design.begin(), design.end());
  return words;
}

// A design file with one mutation: a byte changed, a span cut out or
// repeated, or (half the time) a number replaced by a value at an edge.
QByteArray Mutated(const QByteArray& file, Random& random) {
  QByteArray bytes = file;
  // `bytes` must not be empty here, as `Below` cannot take 0.
  const auto at = [&] { return static_cast<qsizetype>(random.Below(bytes.size())); };
  // Values 0, 1 and 2 each have a case; 3, 4 and 5 fall to the default, which gives the number
  // replacement its half.
  switch (random.Below(6)) {
    case 0:
      bytes[at()] = static_cast<char>(random.Below(256));
      break;
    case 1: {
      const qsizetype from = at();
      // Cuts 0 to 19 bytes, fewer where the file ends first. A count of 0 leaves the file as it
      // was.
      bytes.remove(from, static_cast<qsizetype>(random.Below(20)));
      break;
    }
    case 2: {
      const qsizetype from = at();
      // `mid` returns a copy of the span, which then goes in directly before the original.
      bytes.insert(from, bytes.mid(from, static_cast<qsizetype>(random.Below(30))));
      break;
    }
    default: {
      // Matches are found in a QString made from the bytes, and their positions are used as byte
      // offsets. The two agree only while the text before a match is ASCII.
      static const QRegularExpression number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?");
      std::vector<QRegularExpressionMatch> numbers;
      for (auto it = number.globalMatch(bytes); it.hasNext();) {
        numbers.push_back(it.next());
      }
      if (!numbers.empty()) {
        const QRegularExpressionMatch& chosen = numbers[random.Below(numbers.size())];
        // Beyond extreme sizes, null, true and the quoted 1 change the value's type, so a file can
        // stay valid JSON and still hold the wrong kind of value.
        static const std::vector<std::string> kJsonEdges = {
            "0",    "-0",    "1e308", "-1e308", "1e400", "1e-400", "5e-324",
            "null", "\"1\"", "true",  "1e15",   "-1",    "0.0001", "32768"};
        bytes.replace(chosen.capturedStart(), chosen.capturedLength(),
                      QByteArray::fromStdString(random.Pick(kJsonEdges)));
      }
      break;
    }
  }
  return bytes;
}

// What every run must keep to, whatever it was given.
void ExpectSound(const ToolResult& r, const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) {
    command += word + " ";
  }
  // 129, 130 and 143 are 128 plus the numbers of SIGHUP (1), SIGINT (2) and SIGTERM (15).
  static const std::set<int> kStatuses = {0, 1, 2, 64, 129, 130, 143};
  EXPECT_TRUE(kStatuses.contains(r.status)) << r.status << ": " << command;
  // The word boundaries keep "information" from matching. Both streams are searched, so a message
  // that merely repeats a given "nan" fails too.
  static const QRegularExpression notANumber("\\b(-?nan|-?inf|-?infinity)\\b",
                                             QRegularExpression::CaseInsensitiveOption);
  for (const std::string* text : {&r.out, &r.err}) {
    EXPECT_FALSE(QString::fromStdString(*text).contains(notANumber)) << command << "\n" << *text;
  }
  bool json = false;
  for (const std::string& word : words) {
    json = json || word == "--json";
  }
  // A refused run may leave standard output empty, which would not parse, so only successful runs
  // are held to JSON.
  if (json && r.status == 0) {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << command << "\n" << r.out;
    EXPECT_TRUE(document.isObject()) << command;
  }
}

TEST(CliFuzzTest, FlightAndLayoutRunsPrintNoNaNAndValidJson) {
  Random random(0x5EED0031u);
  for (int i = 0; i < 600; ++i) {
    // Even turns fly and odd ones lay out, 300 of each, all drawing from one generator.
    const std::vector<std::string> words = i % 2 == 0 ? FlightRun(random) : LayoutRun(random);
    ExpectSound(RunTool(words), words);
  }
}

TEST(CliFuzzTest, MutatedDesignFilesAreOpenedOrRefusedSoundly) {
  QTemporaryDir dir;
  const std::string saved = QDir(dir.path()).filePath("saved.velgora").toStdString();
  // The payload mass, descent time and roll width are stored because the commands below do not
  // give them, so those values have to come from the file.
  ASSERT_EQ(RunTool({"save", "--locale", "C", "--output", saved, "--points", "12", "--payload-mass",
                     "150", "--descent-time", "8", "--roll-width", "110", "--vent-diameter", "6"})
                .status,
            0);
  QFile original(QString::fromStdString(saved));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray bytes = original.readAll();
  const std::string mutated = QDir(dir.path()).filePath("mutated.velgora").toStdString();
  // The save command writes to a name of its own, so it does not overwrite the mutated file it
  // opens.
  const std::vector<std::vector<std::string>> commands = {
      {"record"},
      {"descent", "--json"},
      {"size", "--json"},
      {"layout", "--json"},
      {"save", "--output", QDir(dir.path()).filePath("again.velgora").toStdString()}};
  Random random(0xF11E0031u);
  for (int i = 0; i < 300; ++i) {
    QFile file(QString::fromStdString(mutated));
    // Truncating matters because the same name is used each time: a shorter mutation would
    // otherwise keep the tail of a longer one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each mutation starts from the saved bytes, so changes do not pile up from turn to turn.
    file.write(Mutated(bytes, random));
    // Closing flushes the buffered bytes, which must be in the file before the tool opens it.
    file.close();
    std::vector<std::string> words = commands[random.Below(commands.size())];
    words.insert(words.end(), {"--locale", "C", "--design", mutated});
    ExpectSound(RunTool(words), words);
  }
}

}  // namespace
