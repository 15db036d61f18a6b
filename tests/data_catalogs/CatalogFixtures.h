/*
 * Hands whole fixture files to the catalog tests as plain text, so that the loaders can be run
 * without the resource system.
 */
#pragma once
// Reads the catalog fixtures under tests/data/data_catalogs/.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace gv::test {

inline std::string ReadCatalogFixture(const std::string& name) {
    const std::string path = std::string(GLV_TEST_DATA_DIR) + "/data_catalogs/" + name;
    // Binary mode keeps the line ends as they are on disk.
    std::ifstream in(path, std::ios::binary);
    // The fatal ASSERT form needs a void function, so a missing file is recorded as a failure and
    // the caller goes on with empty text.
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace gv::test
