// Loading the report named on the command line and browsing it until ESC.
#pragma once

#include <cstdint>
#include <string_view>

namespace viewer {

enum class ViewOutcome {
  kBrowsed,   // shown and browsed until ESC
  kNoLine,    // the file holds no line; the wait boxes stay on screen
  kNotFound,  // the file cannot be opened or its size not read; the error text was shown
};

// Where the browsing stands.
struct ViewRecord {
  std::uint16_t TopPosition = 0;  // the line at the top of TextArea: a line start or EndPosition
};
extern ViewRecord View;

// Loads the file (the name as given, CP437) into TextStore with the progress bar, then
// runs the browse loop.
ViewOutcome ViewReport(std::string_view cp437Name);
// Prints the 23 lines from `top`, each whole followed by one blank; silent on every error.
void PrintPage(std::uint16_t top);

}  // namespace viewer
