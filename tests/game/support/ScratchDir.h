#pragma once
// A scratch folder of this test process's own, so test runs from several checkouts at once
// never share save folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tacoGame::testing {

inline std::filesystem::path scratchDir() {
    auto dir = std::filesystem::path(::testing::TempDir()) /
               ("taqueria_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace tacoGame::testing
