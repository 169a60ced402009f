// velgora-cli descent, size and cd, run as the real program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The status stays -1 unless the run ended with a normal exit, so it cannot be mistaken for one of
// the program's own exit statuses.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes as written.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program through the shell, its two streams in files of a test folder;
// the words are plain (no quotes needed).
CliRun RunCliProgram(const std::vector<std::string>& args) {
  // The process id and the test's name keep tests that run at the same time out of each other's
  // files. The name comes from the running test, so this may be called only from within one.
  // Further runs in the same test reuse the folder and overwrite its files, which is why both
  // streams are copied into the result before returning.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) /
      ("flight_cli_" + std::to_string(getpid()) + "_" +
       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(folder);
  // The path macro must be a string literal, as it is joined to the text before it at compile
  // time. LC_ALL applies to this one command and leaves the test's own environment alone.
  std::string command = "LC_ALL=C " VELGORA_CLI_PATH;
  for (const std::string& arg : args) {
    // The words are joined by spaces and split again by the shell, so an argument with a space in
    // it would arrive as two.
    command += " " + arg;
  }
  // Separate files let the tests parse standard output as JSON and still compare the messages on
  // standard error exactly.
  command += " >" + (folder / "out").string() + " 2>" + (folder / "err").string();
  const int status = std::system(command.c_str());
  CliRun run;
  // std::system returns a wait status, not an exit code: it has to be unpacked before it can be
  // compared with 0, 2 or 64.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(folder / "out");
  run.err = Slurp(folder / "err");
  return run;
}

// Output that does not parse is recorded as a failure but does not stop the test. The caller then
// gets an empty object, whose members read as 0, empty or false, so further failures may follow
// from the first.
QJsonObject JsonOf(const CliRun& run) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
  EXPECT_TRUE(document.isObject()) << run.out;
  return document.object();
}

// The complete set of members in a descent report, used for the descent command and for the report
// nested in size's answer. Keys are compared as whole lists, so a member added to or dropped from
// the report must be changed here too. Members without a value still count: they are present as
// null.
const QStringList kDescentKeys = {"payload_mass_g",
                                  "canopy_mass_g",
                                  "line_mass_g",
                                  "total_mass_g",
                                  "air_density_kg_m3",
                                  "fabric_area_m2",
                                  "opening_area_m2",
                                  "nominal_diameter_m",
                                  "cd",
                                  "cd_area",
                                  "drag_area_m2",
                                  "descent_rate_m_s",
                                  "drop_height_m",
                                  "time_to_ground_s",
                                  "landing_energy_j",
                                  "deploy_speed_m_s",
                                  "opening_force_n",
                                  "suspension_lines",
                                  "suspension_line_length_m",
                                  "air_temperature_c",
                                  "total_line_length_m",
                                  "wind",
                                  "drift_m",
                                  "cd_range",
                                  "descent_rate_range_m_s",
                                  "time_to_ground_range_s",
                                  "landing_energy_range_j",
                                  "drift_range_m",
                                  "limits"};

// QJsonObject returns its keys in sorted order, so an expected list written in reading order has
// to be sorted before the two can be equal.
QStringList Sorted(QStringList keys) {
  keys.sort();
  return keys;
}

TEST(FlightCliTest, DescentJsonHasItsKeysAndThePublishedRate) {
  // 20 kg under a 46 cm canopy, Cd 1.6 on the opening area, rho 1.2: 35.07 m/s.
  const CliRun run =
      RunCliProgram({"descent", "--diameter", "46", "--height", "23", "--overhang", "0",
                     "--payload-mass", "20000", "--no-canopy-mass", "--cd", "1.6", "--cd-area",
                     "opening", "--air-density", "1.2", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject json = JsonOf(run);
  EXPECT_EQ(json.keys(), Sorted(kDescentKeys));
  // The tolerance is half a percent, about 0.18 m/s, since the published figure is rounded. By
  // hand: the opening area is 0.1662 m2, and the square root of 2 * 20 * 9.80665 / (1.2 * 1.6 *
  // 0.1662) is about 35.06.
  EXPECT_NEAR(json["descent_rate_m_s"].toDouble(), 35.07, 35.07 * 0.005);
  EXPECT_EQ(json["cd_area"].toString(), "opening");
  EXPECT_EQ(json["canopy_mass_g"].toDouble(), 0);
  EXPECT_EQ(json["suspension_lines"].toInt(), 8);
  // No --deploy-speed was given, so there is no opening force to report either; both keys stay in
  // the object as null.
  EXPECT_TRUE(json["deploy_speed_m_s"].isNull());
  EXPECT_TRUE(json["opening_force_n"].isNull());
}

TEST(FlightCliTest, SizeJsonGivesThePublishedDiameterAndItsDescent) {
  // 62.3 g at 3 m/s, Cd 0.75 on the opening area, rho 1.22: 43.5 cm.
  const CliRun run =
      RunCliProgram({"size", "--payload-mass", "62.3", "--descent-rate", "3", "--no-canopy-mass",
                     "--cd", "0.75", "--cd-area", "opening", "--air-density", "1.22", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = JsonOf(run);
  EXPECT_EQ(json.keys(), Sorted({"diameter_cm", "height_cm", "overhang_cm", "descent"}));
  // Half a percent again, about 0.22 cm.
  EXPECT_NEAR(json["diameter_cm"].toDouble(), 43.5, 43.5 * 0.005);
  // The default design's proportions.
  EXPECT_DOUBLE_EQ(json["height_cm"].toDouble(), json["diameter_cm"].toDouble() / 2);
  // At 43.5 cm these proportions give a height of 21.75 cm and an overhang of 4.35 cm. Dividing by
  // 10 is not exact in binary, hence a tolerance.
  EXPECT_NEAR(json["overhang_cm"].toDouble(), json["diameter_cm"].toDouble() / 10, 1e-12);
  const QJsonObject descent = json["descent"].toObject();
  EXPECT_EQ(descent.keys(), Sorted(kDescentKeys));
  // The descent of the canopy just sized must come back to the requested rate, here within one
  // part in a million.
  EXPECT_NEAR(descent["descent_rate_m_s"].toDouble(), 3, 3e-6);
}

// Runs the calculation both ways: a rate worked out from Cd 0.8 is passed to cd as if it had been
// measured, with the same payload and altitude, and must yield 0.8 again.
TEST(FlightCliTest, DescentThenCdGivesTheCdBack) {
  const CliRun descent = RunCliProgram(
      {"descent", "--payload-mass", "150", "--cd", "0.8", "--altitude", "800", "--json"});
  ASSERT_EQ(descent.status, 0) << descent.err;
  const double rate = JsonOf(descent)["descent_rate_m_s"].toDouble();
  // Seventeen significant digits are enough to read back the same double, so the rate reaches the
  // second run unchanged. Printed with fewer, its rounding alone could exceed the tolerance of
  // 1e-12 below.
  const CliRun cd =
      RunCliProgram({"cd", "--payload-mass", "150", "--altitude", "800", "--measured-rate",
                     QString::number(rate, 'g', 17).toStdString(), "--json"});
  ASSERT_EQ(cd.status, 0) << cd.err;
  const QJsonObject json = JsonOf(cd);
  EXPECT_EQ(json.keys(), Sorted({"cd", "cd_area", "air_density_kg_m3", "drag_area_m2",
                                 "total_mass_g", "warning"}));
  // The warning key is there in either case and is null when the measured rate is plausible.
  EXPECT_TRUE(json["warning"].isNull());
  EXPECT_NEAR(json["cd"].toDouble(), 0.8, 1e-12);
  EXPECT_EQ(json["cd_area"].toString(), "fabric");
  // Both runs add the same default canopy and lines to the payload, so the masses are compared
  // exactly.
  EXPECT_EQ(json["total_mass_g"].toDouble(), JsonOf(descent)["total_mass_g"].toDouble());

  // The payload alone at the same rate: its share of the mass, its share of the Cd.
  const CliRun bare =
      RunCliProgram({"cd", "--payload-mass", "150", "--altitude", "800", "--no-canopy-mass",
                     "--measured-rate", QString::number(rate, 'g', 17).toStdString(), "--json"});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(JsonOf(bare)["total_mass_g"].toDouble(), 150);
  // At a fixed rate and area, the Cd is proportional to the mass carried. If the full total were
  // 200 g, the 150 g payload alone would give 0.8 * 150 / 200 = 0.6.
  EXPECT_NEAR(JsonOf(bare)["cd"].toDouble(), 0.8 * 150 / json["total_mass_g"].toDouble(), 1e-12);
}

TEST(FlightCliTest, ImperialTextShowsTheSameDescentInFeetAndPounds) {
  // The JSON of this run supplies the metric figures from which the expected imperial lines are
  // built, so the test checks the conversion and the layout without fixing the flight results
  // themselves.
  const CliRun metric = RunCliProgram({"descent", "--payload-mass", "453.59237", "--no-canopy-mass",
                                       "--deploy-speed", "20", "--temperature", "20", "--json"});
  ASSERT_EQ(metric.status, 0) << metric.err;
  const QJsonObject json = JsonOf(metric);
  const CliRun imperial =
      RunCliProgram({"descent", "--payload-mass", "453.59237", "--no-canopy-mass", "--deploy-speed",
                     "20", "--temperature", "20", "--units", "imperial"});
  ASSERT_EQ(imperial.status, 0) << imperial.err;
  // Rounds to a fixed number of decimals, which must match what the program prints on that line.
  const auto fixed = [](double v, int decimals) {
    return QString::number(v, 'f', decimals).toStdString();
  };
  // A pound is 453.59237 g, a foot 0.3048 m, a pound-force 4.4482216152605 N.
  const std::string rate = fixed(json["descent_rate_m_s"].toDouble() / 0.3048, 2);
  // Entries that end in an open parenthesis are only the start of their line; what follows in the
  // parentheses is not compared. The distances are plain conversions: 20 m/s / 0.3048 is 65.62
  // ft/s, and 98.43 ft is 30 m, the drop height used when none is given. A foot pound-force is
  // 4.4482216152605 * 0.3048, about 1.3558 J.
  const std::string expected[] = {
      "Payload mass: 1.000 lb\n",
      // 20 C is 68 F.
      "Air density: " + fixed(json["air_density_kg_m3"].toDouble() / 16.018463373960138, 5) +
          " lb/ft\u00B3 at 68.0 \u00B0F\n",
      "Canopy mass: 0.00 oz\n",
      "Descent rate: " + rate + " ft/s (",
      "Time to ground: " + fixed(json["time_to_ground_s"].toDouble(), 2) +
          " s from 98.43 ft at 65.62 ft/s (",
      "Landing energy: " +
          fixed(json["landing_energy_j"].toDouble() / (4.4482216152605 * 0.3048), 3) +
          " ft\u00B7lbf (",
      "Opening force: " + fixed(json["opening_force_n"].toDouble() / 4.4482216152605, 1) +
          " lbf at 65.62 ft/s\n",
  };
  for (const std::string& line : expected) {
    // The newline put before the expected text ties it to the start of a line, and the one put
    // before the output lets the first line match as well.
    EXPECT_NE(("\n" + imperial.out).find("\n" + line), std::string::npos) << line << "in\n"
                                                                          << imperial.out;
  }
  EXPECT_EQ(imperial.err, "");
}

TEST(FlightCliTest, WindLimitsAndTheTrajectoryFile) {
  const std::filesystem::path csv =
      std::filesystem::path(testing::TempDir()) / ("descent_" + std::to_string(getpid()) + ".csv");
  // Removes what an earlier process with the same id may have left, so the rows read below come
  // from this run.
  std::filesystem::remove(csv);
  // 100 m from 25 m/s in a 5 m/s wind measured at 10 m; 75 ft lbf, 2500 ft
  // and a window of 10 to 12 s.
  const CliRun run = RunCliProgram({"descent", "--payload-mass", "150",        "--drop-height",
                                    "100",     "--deploy-speed", "25",         "--wind",
                                    "5",       "--wind-profile", "power",      "--max-energy",
                                    "101.69",  "--max-drift",    "762",        "--time-window",
                                    "10,12",   "--trajectory",   csv.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject json = JsonOf(run);
  EXPECT_EQ(json.keys(), Sorted(kDescentKeys));
  // No temperature or altitude was given, and 15 C is the standard atmosphere's value at sea
  // level.
  EXPECT_EQ(json["air_temperature_c"].toDouble(), 15);
  EXPECT_DOUBLE_EQ(json["total_line_length_m"].toDouble(),
                   8 * json["suspension_line_length_m"].toDouble());
  EXPECT_EQ(json["wind"].toObject()["profile"].toString(), "power");
  const QJsonObject range = json["cd_range"].toObject();
  // The low and high ends around the default Cd of 0.75, from which the ranges below are derived.
  EXPECT_EQ(range["low"].toDouble(), 0.62);
  EXPECT_EQ(range["high"].toDouble(), 0.77);
  EXPECT_EQ(range["area"].toString(), "fabric");
  const double rate = json["descent_rate_m_s"].toDouble();
  const QJsonObject rates = json["descent_rate_range_m_s"].toObject();
  // The rate varies with one over the square root of the Cd, so the ends swap: the highest Cd,
  // 0.77, gives the slowest descent, about 0.987 times the rate, and the lowest, 0.62, the
  // fastest, about 1.100 times.
  EXPECT_NEAR(rates["min"].toDouble(), rate * std::sqrt(0.75 / 0.77), 1e-12);
  EXPECT_NEAR(rates["max"].toDouble(), rate * std::sqrt(0.75 / 0.62), 1e-12);
  const QJsonObject times = json["time_to_ground_range_s"].toObject();
  // The default Cd lies strictly inside its range, so the time must lie strictly between the two
  // ends.
  EXPECT_LT(times["min"].toDouble(), json["time_to_ground_s"].toDouble());
  EXPECT_GT(times["max"].toDouble(), json["time_to_ground_s"].toDouble());

  const QJsonObject limits = json["limits"].toObject();
  EXPECT_EQ(limits.keys(), Sorted({"max_landing_energy_j", "max_drift_m", "min_time_aloft_s",
                                   "max_time_aloft_s"}));
  const QJsonObject energy = limits["max_landing_energy_j"].toObject();
  EXPECT_EQ(energy["limit"].toDouble(), 101.69);
  EXPECT_EQ(energy["value"].toDouble(), json["landing_energy_j"].toDouble());
  EXPECT_TRUE(energy["met"].toBool());
  const QJsonObject drift = limits["max_drift_m"].toObject();
  EXPECT_EQ(drift["value"].toDouble(), json["drift_m"].toDouble());
  // Worked out from the reported drift, not fixed as true or false. A drift of exactly 762 m still
  // meets the limit.
  EXPECT_EQ(drift["met"].toBool(), json["drift_m"].toDouble() <= 762);
  // Some 80 s aloft: longer than 12 s, not shorter than 10 s.
  const double t = json["time_to_ground_s"].toDouble();
  // The next three checks hold only for a descent longer than the window, so the test stops here
  // if that is not so.
  ASSERT_GT(t, 12);
  EXPECT_TRUE(limits["min_time_aloft_s"].toObject()["met"].toBool());
  EXPECT_FALSE(limits["max_time_aloft_s"].toObject()["met"].toBool());
  // The margin of an upper limit is the limit minus the value, negative once exceeded: 80 s aloft
  // against 12 s would give -68.
  EXPECT_NEAR(limits["max_time_aloft_s"].toObject()["margin"].toDouble(), 12 - t, 1e-12);

  // The file: its header, then time, altitude, speed and drift from 100 m
  // at 25 m/s to the ground.
  std::istringstream rows(Slurp(csv));
  std::string line;
  ASSERT_TRUE(std::getline(rows, line));
  EXPECT_EQ(line, "time_s,altitude_m,speed_m_s,drift_m");
  std::vector<std::vector<double>> table;
  while (std::getline(rows, line)) {
    std::vector<double> row;
    std::istringstream fields(line);
    std::string field;
    // std::stod throws on a field that does not start with a number, so text in a data row fails
    // the test instead of being read as 0.
    while (std::getline(fields, field, ',')) {
      row.push_back(std::stod(field));
    }
    ASSERT_EQ(row.size(), 4u) << line;
    table.push_back(row);
  }
  ASSERT_GT(table.size(), 200u);
  // The first row is the state at the start, before anything has changed: the drop height and the
  // deploy speed as given, with no time passed and no drift.
  EXPECT_EQ(table.front(), (std::vector<double>{0, 100, 25, 0}));
  // An exact comparison, so the file must carry enough digits for the landing time to read back as
  // the same double as in the JSON.
  EXPECT_EQ(table.back()[0], t);
  EXPECT_EQ(table.back()[1], 0);
  // Over 100 m the speed settles from 25 m/s to the steady descent rate, so the last row agrees
  // with it almost exactly.
  EXPECT_NEAR(table.back()[2], rate, 1e-9);
  // The tolerance is relative, as drift grows with the wind and the height: a drift of 500 m would
  // allow 0.0005 m.
  EXPECT_NEAR(table.back()[3], json["drift_m"].toDouble(), 1e-6 * json["drift_m"].toDouble());
}

TEST(FlightCliTest, TheWindAndTheLimitsTakeUnitSuffixes) {
  // 75 ft lbf is 101.6863 J, 2500 ft 762 m, 10 ft/s 3.048 m/s, 33 ft 10.0584 m.
  const CliRun run = RunCliProgram({"descent", "--payload-mass", "150", "--wind", "10ft/s",
                                    "--wind-profile", "power", "--wind-height", "33ft",
                                    "--max-energy", "75ft*lbf", "--max-drift", "2500ft", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = JsonOf(run);
  // The JSON stays metric whatever unit was typed, so the suffix must have been converted on
  // input: 10 * 0.3048 is 3.048.
  EXPECT_NEAR(json["wind"].toObject()["speed_m_s"].toDouble(), 3.048, 1e-12);
  EXPECT_NEAR(json["wind"].toObject()["height_m"].toDouble(), 10.0584, 1e-12);
  const QJsonObject limits = json["limits"].toObject();
  EXPECT_NEAR(limits["max_landing_energy_j"].toObject()["limit"].toDouble(), 101.68634612485502,
              1e-9);
  EXPECT_NEAR(limits["max_drift_m"].toObject()["limit"].toDouble(), 762, 1e-9);
  const CliRun wrong = RunCliProgram({"descent", "--payload-mass", "150", "--max-energy", "5oz"});
  // A known unit of the wrong kind is a usage error, 64, not a refused value, 2.
  EXPECT_EQ(wrong.status, 64);
  // Only the first line is compared, without its newline, because further text may follow the
  // message.
  EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')),
            "velgora-cli: --max-energy takes J without a unit, or one of J or ft*lbf; not oz");
}

// When only the area is changed, the default Cd is rescaled so that Cd times area, and with it the
// drag, stays the same. The rate must therefore not move, although the Cd shown goes from 0.75 to
// about 0.75 * 1.7868 / 0.7854 = 1.706.
TEST(FlightCliTest, TheDefaultCdOnTheOpeningAreaKeepsItsDrag) {
  const CliRun fabric = RunCliProgram({"descent", "--payload-mass", "150", "--json"});
  const CliRun opening =
      RunCliProgram({"descent", "--payload-mass", "150", "--cd-area", "opening", "--json"});
  ASSERT_EQ(opening.status, 0) << opening.err;
  const QJsonObject a = JsonOf(fabric);
  const QJsonObject b = JsonOf(opening);
  EXPECT_NEAR(b["cd"].toDouble(),
              0.75 * a["fabric_area_m2"].toDouble() / a["opening_area_m2"].toDouble(), 1e-12);
  EXPECT_NEAR(b["descent_rate_m_s"].toDouble(), a["descent_rate_m_s"].toDouble(), 1e-12);
  // 0.75 S0 / A of the default canopy, 1.7868 / 0.7854 of it: 1.706.
  const CliRun text = RunCliProgram({"descent", "--payload-mass", "150", "--cd-area", "opening"});
  EXPECT_NE(text.out.find("Drag coefficient: Cd 1.706 on the opening area\n"), std::string::npos)
      << text.out;
  // A drop test five times too slow for the default canopy's mass.
  const CliRun cd = RunCliProgram({"cd", "--payload-mass", "150", "--measured-rate", "0.5"});
  ASSERT_EQ(cd.status, 0) << cd.err;
  EXPECT_NE(cd.out.find("\nThe measured rate is implausible for this canopy: it gives Cd "),
            std::string::npos)
      << cd.out;
}

TEST(FlightCliTest, RefusalsAndUsageErrorsExitWithTheirStatus) {
  // Status 2 marks a command that was understood but whose values are refused; status 64 marks a
  // command line that is itself wrong, such as an unknown option, a missing value or a word
  // outside a fixed choice.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // the whole of standard error for a refusal; its first line for usage
  };
  // Some neighbouring cases differ only in kind: a window of "30" lacks its comma and is a usage
  // error, while "30,20" is well formed but its ends are in the wrong order, so it is refused. The
  // 2.47 s of free fall is the square root of 2 * 30 / 9.80665.
  const Case cases[] = {
      {{"descent", "--payload-mass", "0"},
       2,
       "The payload mass must be from 0.001 to 1000000 g.\n"},
      {{"descent", "--payload-mass", "150", "--altitude", "12000"},
       2,
       "The altitude must be from -500 to 11000 m.\n"},
      {{"descent", "--payload-mass", "150", "--diameter", "0"},
       2,
       "The parachute cannot be generated because the diameter must be greater than zero.\n"},
      {{"descent", "--payload-mass", "150", "--thickness", "1e10"},
       2,
       "The canopy's fabric, from the thickness and density, must weigh at most 1000000 g.\n"},
      {{"descent", "--payload-mass", "150", "--thickness", "x"},
       2,
       "The volume and mass cannot be calculated because the thickness is not a number.\n"},
      {{"size", "--payload-mass", "150", "--descent-rate", "0.1"},
       2,
       "No canopy of this fabric can descend that slowly: the fabric alone needs at least 0.47 "
       "m/s.\n"},
      {{"size", "--payload-mass", "150", "--descent-time", "2", "--drop-height", "30"},
       2,
       "No canopy can bring it down from 30 m in 2.00 s: falling freely takes 2.47 s.\n"},
      {{"cd", "--payload-mass", "150", "--measured-rate", "0"},
       2,
       "The measured descent rate must be from 0.01 to 1000 m/s.\n"},
      {{"descent"}, 64, "velgora-cli: descent needs --payload-mass G\n"},
      {{"size", "--payload-mass", "150"},
       64,
       "velgora-cli: size needs either --descent-rate M_S or --descent-time S\n"},
      {{"size", "--payload-mass", "150", "--descent-rate", "3", "--descent-time", "8"},
       64,
       "velgora-cli: size needs either --descent-rate M_S or --descent-time S\n"},
      {{"cd", "--payload-mass", "150"}, 64, "velgora-cli: cd needs --measured-rate M_S\n"},
      {{"cd", "--payload-mass", "150", "--measured-rate", "3", "--cd", "0.7"},
       64,
       "velgora-cli: unknown option --cd\n"},
      {{"descent", "--payload-mass", "150", "--cd-area", "canopy"},
       64,
       "velgora-cli: --cd-area takes fabric or opening\n"},
      {{"descent", "--payload-mass", "150", "--units", "si"},
       64,
       "velgora-cli: --units takes metric or imperial\n"},
      {{"descent", "--payload-mass"}, 64, "velgora-cli: --payload-mass needs a value\n"},
      {{"descent", "--payload-mass", "150", "--wind-profile", "log"},
       64,
       "velgora-cli: --wind-profile takes uniform or power\n"},
      {{"descent", "--payload-mass", "150", "--time-window", "30"},
       64,
       "velgora-cli: --time-window takes MIN,MAX in seconds, either may be left out\n"},
      {{"descent", "--payload-mass", "150", "--time-window", "30,20"},
       2,
       "The longest time aloft must be at least the shortest, 30 s.\n"},
      {{"descent", "--payload-mass", "150", "--wind", "101"},
       2,
       "The wind speed must be from 0 to 100 m/s.\n"},
      {{"descent", "--payload-mass", "150", "--max-energy", "0"},
       2,
       "The landing energy limit must be more than 0 and at most 1000000000 J.\n"},
      {{"cd", "--payload-mass", "150", "--measured-rate", "3", "--wind", "2"},
       64,
       "velgora-cli: unknown option --wind\n"},
  };
  for (const Case& c : cases) {
    // The joined words identify the failing command in the messages, as the loop goes on through
    // the remaining cases after a failure.
    std::string name;
    for (const std::string& arg : c.args) {
      name += arg + " ";
    }
    const CliRun run = RunCliProgram(c.args);
    EXPECT_EQ(run.status, c.status) << name;
    // Neither kind of failure may leave a partial result on standard output.
    EXPECT_EQ(run.out, "") << name;
    if (c.status == 2) {
      EXPECT_EQ(run.err, c.err) << name;
    } else {
      // The + 1 keeps the newline in the compared text. If there is no newline at all, npos + 1
      // wraps to 0 and the empty text fails the comparison.
      EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err) << name;
      EXPECT_NE(run.err.find("usage:\n       velgora-cli descent"), std::string::npos) << name;
    }
  }
}

}  // namespace
