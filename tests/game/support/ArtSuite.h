#pragma once
// The shipped art, loaded once for a suite of art-contract tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ArtLibrary.h"

namespace tacoGame::testing {

class ArtSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lib = std::make_unique<host::ArtLibrary>();
        lib->loadDirectory(std::string(TAQUERIA_ASSETS_DIR) + "/art");
    }
    static void TearDownTestSuite() { lib.reset(); }
    static inline std::unique_ptr<host::ArtLibrary> lib;
};

}  // namespace tacoGame::testing
