#pragma once

namespace engine {

// Settings of a navigation mesh build. Lengths are world units (metres), angles degrees.
// The defaults suit the game's animals on open terrain: a 0.3 unit cell and tiles of 64
// cells (19.2 units), which keep a 400 x 400 unit level well under a second to build.
struct NavBuildSettings {
  // Horizontal and vertical size of one voxel.
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  // The walking agent the mesh is made for: its clearance, its radius (kept from walls and
  // obstacles), the highest step it climbs and the steepest slope it walks.
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.9f;
  float agentMaxSlope = 45.0f;
  // Islands smaller than this (in cells, squared side) are dropped; regions smaller than
  // the merge size are merged into their neighbours.
  int regionMinSize = 8;
  int regionMergeSize = 20;
  // Outline simplification: longest edge (units) and greatest deviation (cells).
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  // Height detail: sample spacing in cells and greatest height error in cell heights.
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
  // Side of one tile in cells.
  int tileSizeCells = 64;
  // Worker threads that build tiles at the same time.
  int buildThreads = 2;
};

}  // namespace engine
