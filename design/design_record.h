// The one shared state of a design, and how the rest of the program reaches it.
//
// DesignRecord holds the inputs of the last generation, the dimensions derived
// from them, the side profile, the flat panel outline, the overhang arc, the
// areas and the cancel flag. The design on show is one record, owned by the
// main window (or by the command-line tool's run) and handed out by
// reference; other records are scratch work of their own (a design file's
// check, a sizing search, a test):
//
//   input checks (design/) -> GenerateParachute (engine/) writes the record
//   -> reports (reports/) and drawings (ui/) read it.
//
// The progress window only raises bCancel. Copying is disabled so that no
// part can end up working on a stale copy by accident; a record may be
// moved, which hands a generation on whole (a design file's check to the
// window that shows it), and the record moved from is not read again. Work
// on another thread takes a SnapshotOf the record, which a new generation
// cannot change under it.
#pragma once

#include <cstdint>
#include <vector>

struct DesignRecord {
  DesignRecord() = default;
  DesignRecord(const DesignRecord&) = delete;
  DesignRecord& operator=(const DesignRecord&) = delete;
  DesignRecord(DesignRecord&&) = default;
  DesignRecord& operator=(DesignRecord&&) = default;

  std::vector<double> dPointArrayX;
  std::vector<double> dPointArrayY;
  std::vector<double> dPanelPointArrayX;
  std::vector<double> dPanelPointArrayY;
  int16_t nPoints = 0;
  double dDiameter = 0;
  double dHeight = 0;
  double dOverhang = 0;
  int16_t nPanels = 0;
  double dPrecisionFactor = 0;
  double dRadius = 0;
  double dPerimeter = 0;
  double dPanelWidth = 0;
  double dPanelLength = 0;
  double dPanelSurfaceArea = 0;
  double dOverhangRadius = 0;
  double dOverhangAngle = 0;
  double dOverhangSurfaceArea = 0;
  double dPercentError = 0;
  bool bCancel = false;
};

// A copy of every member, made on purpose.
DesignRecord SnapshotOf(const DesignRecord& record);
