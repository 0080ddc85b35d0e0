#pragma once
// A sheet of pictures of the flat combo frame in each of its states (cold, hovered,
// hovered and etched, focused, with the focus border, dropped, disabled), with the sunken
// edge of Ctl3D on and off side by side, rendered on the headless display.
#include <string>

// Writes the sheet as a PNG file and, when zoom > 1, a copy enlarged `zoom` times (each
// pixel a square) to zoomedPath. False when a file cannot be written.
bool WriteFrameSheet(const std::string& path, int zoom, const std::string& zoomedPath);
