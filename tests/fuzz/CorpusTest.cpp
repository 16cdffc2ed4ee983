// The fuzz targets' bodies over the committed corpus: the byte fixtures of the readers and
// the minimised inputs of what fuzzing found.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzBodies.h"

namespace {

namespace fs = std::filesystem;

// A row of the table below: the name ends up in the generated test's name, so it can hold only
// letters, digits and underscores, and the folders must exist, because directory_iterator throws
// on a missing one.
struct Target {
    const char* name;
    Findings (*body)(FuzzWorld&, const std::string&);
    std::vector<std::string> folders;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as the raw bytes of the struct.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsItsProperties) {
    std::vector<std::string> inputs;
    for (const std::string& folder : GetParam().folders)
        for (auto& e : fs::directory_iterator(folder)) inputs.push_back(e.path().string());
    // The order of a directory listing is unspecified, and one world is reused from input to
    // input, so sorting keeps the sequence repeatable.
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no input found";

    FuzzWorld world;
    for (const std::string& input : inputs) {
        const std::string bytes = ReadFileBytes(input);
        for (const std::string& finding : GetParam().body(world, bytes))
            ADD_FAILURE() << input << ": " << finding << "\nreproducer (hex): " << HexBytes(bytes);
    }
}

// Inputs are listed before the world exists but read once its folder is the current directory, so
// both paths have to be absolute.
const std::string kFixtures = LIRVAN_FIXTURES;
const std::string kCorpus = LIRVAN_CORPUS;

INSTANTIATE_TEST_SUITE_P(
    Readers, FuzzCorpus,
    ::testing::Values(
        Target{"AccountFile", FuzzAccountFile, {kFixtures + "/account", kCorpus + "/account"}},
        Target{"RecycleBin", FuzzRecycleBin, {kFixtures + "/bin", kCorpus + "/bin"}},
        Target{"LabelsFile", FuzzLabelsFile, {kFixtures + "/labels", kCorpus + "/labels"}}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
