#pragma once
// The demonstration without a display: the form on the headless backend, driven
// through a short scripted tour, one picture of the screen per step.
#include <string>

// Runs the tour, writing its pictures into dir (made when missing) and printing each
// path; returns the program's exit status.
int RunHeadlessTour(const std::string& dir);
