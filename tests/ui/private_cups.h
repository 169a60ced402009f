#pragma once

#include <filesystem>
#include <map>
#include <string>

// A folder of the test run's own for a private CUPS scheduler. While it
// exists CUPS_SERVER names a socket in it, where nothing listens until a
// PrivateCupsScheduler starts, so no test ever reaches the machine's
// scheduler, printers or default printer. Create it before anything asks for
// a printer: the print library reads CUPS_SERVER once.
class PrivateCupsFolder {
 public:
  PrivateCupsFolder();
  ~PrivateCupsFolder();
  PrivateCupsFolder(const PrivateCupsFolder&) = delete;
  PrivateCupsFolder& operator=(const PrivateCupsFolder&) = delete;

  // False when the folder could not be made: then CUPS_SERVER is as it was,
  // and no test may run.
  bool Created() const { return created_; }

  // The folder that CUPS_SERVER's socket lies in.
  static std::filesystem::path Path();

 private:
  std::filesystem::path path_;
  bool created_ = false;
};

// The scheduler of tests/ui/private_cups.sh in PrivateCupsFolder::Path(),
// with a cups-pdf queue as its default; stopped when this goes.
class PrivateCupsScheduler {
 public:
  PrivateCupsScheduler() = default;
  ~PrivateCupsScheduler();
  PrivateCupsScheduler(const PrivateCupsScheduler&) = delete;
  PrivateCupsScheduler& operator=(const PrivateCupsScheduler&) = delete;

  // True when it runs; otherwise why not is in error.
  bool Start(std::string& error);
  // Makes the queue refuse every job, as cupsreject does; true when it does.
  bool RejectJobs(std::string& error);
  // Waits, a minute at most, until the queue has finished every job it took;
  // true when it has.
  bool WaitUntilIdle(std::string& error);

  static constexpr const char* kQueue = "VelgoraPDF";

 private:
  bool started_ = false;
};

// The folder where cups-pdf writes the current user's files, as its
// configuration names it.
std::filesystem::path CupsPdfOutputFolder();

// Whether a print test that cannot run must fail instead of skip: CI and
// VELGORA_REQUIRE_PRINT_TEST say so.
bool PrintTestRequired();

// The PDF files of a folder with their times, to tell a new job's file from
// the ones already there.
using PdfListing = std::map<std::filesystem::path, std::filesystem::file_time_type>;
PdfListing PdfFiles(const std::filesystem::path& folder);

// A PDF of the document that was not in `before`, or has been written since.
// cups-pdf names its file after the document, spaces as underscores: the
// name tells one test's job from another's printed at the same time.
std::filesystem::path NewPdf(const std::filesystem::path& folder, const PdfListing& before,
                             std::string document);
