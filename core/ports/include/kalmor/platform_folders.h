// Folders the platform knows: the user's documents and home folders and the
// folder of the program itself. Paths are as the operating system names them
// (UTF-8 bytes on Linux); Spezialordner converts them for the core.
#pragma once

#include <optional>
#include <string>

namespace kalmor {

class PlatformFolders {
public:
    virtual ~PlatformFolders() = default;
    virtual std::optional<std::string> documentsFolder() = 0;
    virtual std::optional<std::string> homeFolder() = 0;
    virtual std::string programFolder() = 0;
};

}  // namespace kalmor
