/*
 * Answers folder queries from public fields, so a test steers each result by assigning the field
 * before the call.
 */
#pragma once

#include <optional>
#include <string>

#include "kalmor/platform_folders.h"

namespace kalmor::fakes {

class FakePlatformFolders : public PlatformFolders {
public:
    // Assigning std::nullopt makes documentsFolder() return no path.
    std::optional<std::string> dokumente = "/home/test/Dokumente";
    std::optional<std::string> heim = "/home/test";
    std::string programm = "/opt/kalmor";

    std::optional<std::string> documentsFolder() override { return dokumente; }
    std::optional<std::string> homeFolder() override { return heim; }
    std::string programFolder() override { return programm; }
};

}  // namespace kalmor::fakes
