// What the commands that write a file share (pattern, layout, save, and
// descent's trajectory): the reading of --output, --format, --paper and
// --units, the checks made before a generation, and the one road of the
// bytes to a file or to standard output.
//
//   ReadOutputFile, ReadPaperOption, ReadUnitsOption: the options, each
//     refused with its one line.
//   CheckOutputFolder: the output's folder, before any long work.
//   WriteOutput: the bytes made, then written through WriteFileBytes (or to
//     standard output), with the line about them where it belongs.
#pragma once

#include <QByteArray>
#include <csignal>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_record.h"
#include "design/show_message.h"
#include "pattern/paper.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "tools/cli_design.h"
#include "tools/cli_options.h"
#include "tools/gui_application.h"
#include "tools/qt_messages.h"

// The options of a command that writes a sheet file (pattern, layout): the
// pattern's four texts with the Cutting Pattern window's starting texts, and
// --output, --format, --paper and --units (the pattern's lengths, in mm).
OptionValues SheetFileOptionDefaults();

// The pattern's four texts as the options give them.
PatternTexts RequestedPatternTexts(const OptionValues& values);

// The typed design before its generation, as far as the pattern's texts
// are checked against it: its diameter and panels, and a cone for its
// outline, whose widest diameter is the typed one. The texts' numbers and
// ranges and the vent against the diameter are refused with it at once, not
// after a generation that can take minutes; the generated design is checked
// again.
void SetTypedDesign(const CheckedDesign& design, DesignRecord& record);

// The pattern's texts read against the typed design (SetTypedDesign); false
// once `show` has said why they cannot be used.
bool CheckTypedPatternTexts(const CheckedDesign& design, const PatternTexts& texts,
                            const ShowMessage& show);

// Nothing, or the reason why no file can be written in the output's folder.
std::optional<std::string> FolderRefusal(const std::string& path);

// True when the output is this process's standard output: "-", or a name
// for it such as /dev/stdout. The line about the file then goes to standard
// error, so that it does not end up inside the file.
bool IsStandardOutput(const std::string& path);

// The file --output names, in the format --format or its extension gives.
struct OutputFile {
  std::string path;  // "-": standard output
  PatternFormat format = PatternFormat::Pdf;
};

// --output and --format, for a command that writes `what` ("pattern",
// "layout"): "-" needs --format, another name takes it from --format or its
// extension. `file` stays empty without --output. False, with one line on
// err, for a format the command does not write.
bool ReadOutputFile(const CommandOptions& options, std::string_view what,
                    std::optional<OutputFile>& file, std::ostream& err);

// The papers a command prints on.
enum class PaperChoice {
  kAnyPaper,      // the pattern's: a printer's paper, or one sheet at true size
  kPrinterPaper,  // the layout's map: a printer's paper only
};

// --paper; `paper` stays empty without it (the locale's paper). False, with
// one line on err, for a paper the command does not print on.
bool ReadPaperOption(const CommandOptions& options, PaperChoice choice,
                     std::optional<PaperKind>& paper, std::ostream& err);

// The paper asked for, else the one of --locale's locale, else the
// environment's.
PaperKind RequestedPaper(const std::optional<PaperKind>& paper,
                         const std::optional<std::string>& localeName);

// --units of the pattern's lengths, mm or in; nothing, with one line on err,
// for another.
std::optional<PatternUnits> ReadUnitsOption(const CommandOptions& options, std::ostream& err);

// "velgora-cli: cannot write NAME: reason" on err; the exit status it ends
// with.
int CannotWrite(const std::string& path, const std::string& reason, std::ostream& err);

// True when a file can be written in the output's folder; otherwise false,
// once CannotWrite has said why.
bool CheckOutputFolder(const std::string& path, std::ostream& err);

// While it lives, what making a file of the format needs: a GUI application
// for the PDF's fonts, and Qt's own session messages kept off standard error.
class FileMaking {
 public:
  explicit FileMaking(PatternFormat format);
  FileMaking(const FileMaking&) = delete;
  FileMaking& operator=(const FileMaking&) = delete;

 private:
  ToolQtMessages quiet_;
  std::optional<GuiApplicationIfNone> application_;
};

// Makes a file's bytes: nothing, with the reason in `error`, when a step
// fails or `stopped` says that a signal came.
using MakeFileBytes =
    std::function<std::optional<QByteArray>(std::string& error, const WriteCancel& stopped)>;

// The bytes made, then written to `path` through WriteFileBytes. The exit
// status: 0; kExitWriteFailed once CannotWrite has said why; the signal's
// once one came, with nothing written.
int WriteOutputFile(const std::string& path, const MakeFileBytes& make, std::ostream& err,
                    const volatile std::sig_atomic_t* interrupted);

// As WriteOutputFile, where "-" is standard output (out); `summary`, with its
// own line breaks, follows on out once the file is written, or on err where
// the file went to standard output. A write to standard output that fails
// says only that (main reports out's failure).
int WriteOutput(const std::string& path, const MakeFileBytes& make, const std::string& summary,
                std::ostream& out, std::ostream& err,
                const volatile std::sig_atomic_t* interrupted);
