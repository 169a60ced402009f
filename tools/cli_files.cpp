/*
 * Reads the options of commands that write a file, checks what can be checked before a long
 * generation, and brings the finished bytes to their place. The option readers return false or
 * nothing after one line on err, and leave their result empty when the option was not typed.
 * Writing has two steps, MakeBytes and then WriteMadeBytes, and each looks at the signal flag
 * before it reports an error, so an interrupted run ends with the signal's status and no message
 * about a failed write.
 */
#include "tools/cli_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "design/constants.h"
#include "design/inputs.h"
#include "design/shown_name.h"
#include "entries/entry_table.h"

OptionValues SheetFileOptionDefaults() {
  // The pattern's allowances, paper and units.
  OptionValues values = EntryOptionDefaults(kPatternGroup);
  // The empty texts only make the two names known; ReadOutputFile goes by what was typed.
  values.insert({{"output", ""}, {"format", ""}});
  return values;
}

PatternTexts RequestedPatternTexts(const OptionValues& values) {
  return {values.at("seam-allowance"), values.at("hem-allowance"), values.at("vent-diameter"),
          values.at("vent-allowance")};
}

void SetTypedDesign(const CheckedDesign& design, DesignRecord& record) {
  // Dereferenced untested: the design's texts must read as numbers, as they do once CheckDesign
  // has returned it.
  const DesignNumbers numbers = *ReadDesignNumbers(design.texts, design.locale);
  record.dDiameter = numbers.diameter;
  record.nPanels = numbers.panels;
  record.nPoints = 3;
  record.dPanelLength = 1;
  // Half a panel's width at the rim: the circumference shared among the panels, then halved. A
  // diameter of 100 with 8 panels gives 314.16 / 2 / 8 = 19.63, so the outline runs 19.63, 9.82, 0
  // at heights 0, 0.5 and 1. nPoints must match the length of these arrays.
  const double rim = kPi * numbers.diameter / 2 / numbers.panels;
  record.dPanelPointArrayX = {rim, rim / 2, 0};
  record.dPanelPointArrayY = {0, 0.5, 1};
}

bool CheckTypedPatternTexts(const CheckedDesign& design, const PatternTexts& texts,
                            const ShowMessage& show) {
  DesignRecord typed;
  SetTypedDesign(design, typed);
  return ReadPatternOptions(texts, typed, design.locale, show).has_value();
}

std::optional<std::string> FolderRefusal(const std::string& path) {
  if (path == "-") {
    return std::nullopt;
  }
  const std::size_t slash = path.rfind('/');
  // "out.svg" gives ".", "/out.svg" gives "/" and "a/b/out.svg" gives "a/b". Without the middle
  // case a file in the root would get an empty folder name.
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  std::error_code code;
#ifdef _WIN32
  // The name is UTF-8 (tools/main.cpp); a plain string would be read in the
  // ANSI code page.
  const std::filesystem::path name(std::u8string(folder.begin(), folder.end()));
#else
  const std::filesystem::path name(folder);
#endif
  // The overload with an error code reports a failure instead of throwing. A path that exists but
  // is no folder sets no code, so it is caught by the directory test below.
  const std::filesystem::file_status status = std::filesystem::status(name, code);
  if (code) {
    return code.message();
  }
  if (!std::filesystem::is_directory(status)) {
    return std::strerror(ENOTDIR);
  }
  return std::nullopt;
}

bool IsStandardOutput(const std::string& path) {
  if (path == "-") {
    return true;
  }
#ifdef _WIN32
  return false;
#else
  struct stat named {};
  struct stat standard {};
  // Device and inode together identify a file, so this also holds when the shell has redirected
  // standard output to the very file named. A file that does not exist yet fails the first stat
  // and gives false.
  return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
#endif
}

bool ReadOutputFile(const CommandOptions& options, std::string_view what,
                    std::optional<OutputFile>& file, std::ostream& err) {
  if (!options.given.contains("output")) {
    return true;
  }
  const std::string& path = options.values.at("output");
  std::optional<PatternFormat> format;
  if (options.given.contains("format")) {
    const std::string& name = options.values.at("format");
    format = PatternFormatFor("." + name);
    // The name is looked up as an extension, so "a.pdf" would pass as ".a.pdf"; the search for a
    // dot refuses it.
    if (!format || name.find('.') != std::string::npos) {
      err << "velgora-cli: --format takes " << ChoiceListText(kPatternFormatNames.All()) << "\n";
      return false;
    }
  } else if (path == "-") {
    err << "velgora-cli: --output - needs --format " << ChoiceListText(kPatternFormatNames.All())
        << "\n";
    return false;
  } else {
    format = PatternFormatFor(path);
  }
  // Only a name whose extension is unknown gets here without a format; the branches above have
  // returned for the other cases.
  if (!format) {
    err << "velgora-cli: " << ShownName(path) << ": the " << what
        << " is written as .pdf, .svg or .dxf\n";
    return false;
  }
  file = OutputFile{path, *format};
  return true;
}

bool ReadPaperOption(const CommandOptions& options, PaperChoice choice,
                     std::optional<PaperKind>& paper, std::ostream& err) {
  if (!options.given.contains("paper")) {
    return true;
  }
  // Set before the checks, so a refused single sheet stays in paper: callers must go by the return
  // value.
  paper = PaperKindNamed(options.values.at("paper"));
  if (choice == PaperChoice::kAnyPaper && !paper) {
    err << "velgora-cli: --paper takes " << ChoiceListText(kPaperNames.All()) << "\n";
    return false;
  }
  // The message leaves out the last name in the list. The assertion stops the build if a paper is
  // ever added after the single sheet, which would make the message wrong.
  if (choice == PaperChoice::kPrinterPaper && (!paper || *paper == PaperKind::Single)) {
    // Every paper but the single sheet, which comes last.
    static_assert(kPapers.back().kind == PaperKind::Single);
    err << "velgora-cli: --paper takes "
        << ChoiceListText(kPaperNames.All().first(kPapers.size() - 1)) << " for the layout's map\n";
    return false;
  }
  return true;
}

PaperKind RequestedPaper(const std::optional<PaperKind>& paper,
                         const std::optional<std::string>& localeName) {
  if (paper) {
    return *paper;
  }
  return DefaultPaperFor(localeName ? *localeName : PaperLocaleFromEnvironment().value_or("C"));
}

std::optional<PatternUnits> ReadUnitsOption(const CommandOptions& options, std::ostream& err) {
  // Reads the value whether typed or not, so the command's table must hold a starting text for
  // units.
  const std::optional<PatternUnits> units = PatternUnitsNamed(options.values.at("units"));
  if (!units) {
    err << "velgora-cli: --units takes " << ChoiceListText(kPatternUnitsNames.All()) << "\n";
  }
  return units;
}

int CannotWrite(const std::string& path, const std::string& reason, std::ostream& err) {
  err << "velgora-cli: cannot write " << ShownName(path) << ": " << reason << "\n";
  return kExitWriteFailed;
}

bool CheckOutputFolder(const std::string& path, std::ostream& err) {
  if (const std::optional<std::string> refusal = FolderRefusal(path)) {
    CannotWrite(path, *refusal, err);
    return false;
  }
  return true;
}

// quiet_ is declared before application_, so it is in place before the application starts and goes
// only after it has ended.
FileMaking::FileMaking(PatternFormat format) {
  if (format == PatternFormat::Pdf) {
    application_.emplace();
  }
}

namespace {

// The bytes made, or the exit status that ends the command instead.
struct MadeBytes {
  std::optional<QByteArray> bytes;
  int status = 0;
};

MadeBytes MakeBytes(const std::string& path, const MakeFileBytes& make, std::ostream& err,
                    const volatile std::sig_atomic_t* interrupted) {
  const auto stopped = [interrupted] { return interrupted != nullptr && *interrupted != 0; };
  std::string error;
  MadeBytes made{make(error, stopped)};
  // Tested before the bytes: a file finished just as the signal came is discarded, and a making
  // that failed because it was stopped prints no error.
  if (stopped()) {
    made.bytes.reset();
    made.status = InterruptedStatus(*interrupted);
  } else if (!made.bytes) {
    made.status = CannotWrite(path, error, err);
  }
  return made;
}

int WriteMadeBytes(const std::string& path, const QByteArray& bytes, std::ostream& err,
                   const volatile std::sig_atomic_t* interrupted) {
  const auto stopped = [interrupted] { return interrupted != nullptr && *interrupted != 0; };
  std::string error;
  // A write that succeeded counts as success even if a signal arrived during it.
  if (WriteFileBytes(path, bytes, error, stopped)) {
    return 0;
  }
  if (stopped()) {
    return InterruptedStatus(*interrupted);
  }
  return CannotWrite(path, error, err);
}

}  // namespace

int WriteOutputFile(const std::string& path, const MakeFileBytes& make, std::ostream& err,
                    const volatile std::sig_atomic_t* interrupted) {
  const MadeBytes made = MakeBytes(path, make, err, interrupted);
  return made.bytes ? WriteMadeBytes(path, *made.bytes, err, interrupted) : made.status;
}

int WriteOutput(const std::string& path, const MakeFileBytes& make, const std::string& summary,
                std::ostream& out, std::ostream& err,
                const volatile std::sig_atomic_t* interrupted) {
  const MadeBytes made = MakeBytes(path, make, err, interrupted);
  if (!made.bytes) {
    return made.status;
  }
  if (path == "-") {
    // Written by size, not as text, since a PDF can hold zero bytes. The flush below also shows a
    // failure of this write, because the stream keeps its error state.
    out.write(made.bytes->constData(), made.bytes->size());
    // The line about the file only once it is written.
    if (!out.flush()) {
      return kExitWriteFailed;
    }
    err << summary;
    return 0;
  }
  // Asked before the write, which can replace what the name is.
  const bool toStandardOutput = IsStandardOutput(path);
  if (const int status = WriteMadeBytes(path, *made.bytes, err, interrupted); status != 0) {
    return status;
  }
  (toStandardOutput ? err : out) << summary;
  return 0;
}
