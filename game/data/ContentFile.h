#pragma once
// Reading one content file whole; a missing or unreadable file is logged
// once by name and reads as empty, so the game goes on without it.

#include <string>

std::string readContentFile(const std::string& relativePath);
