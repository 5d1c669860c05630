#pragma once
// Where the desktop program finds the game's content when no --content is
// given: at a fixed place relative to the program itself, the layout the
// build installs (/usr/games/sharpeyes reads /usr/share/games/sharp-eyes).
// A copy unpacked under another root finds its own content the same way, and
// the build tree mirrors the layout with a link to the tree's content.

#include <string>

// The running program's own path (argv0 only where the system cannot say).
std::string runningProgramPath(const char* argv0);

// relativeToProgram is taken from the folder holding programPath.
std::string contentBesideProgram(const std::string& programPath, const std::string& relativeToProgram);
