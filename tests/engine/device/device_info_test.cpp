/*
 * Checks how the device model name is chosen from two text files, using temporary files in place
 * of the system's own. Each case writes the files it needs, leaves out the null ones, and compares
 * the result of ReadModel.
 */
#include "engine/device/device_info.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/storage/temp_folder.h"

namespace {

struct ModelCase {
    const char* productName;  // null: no such file
    const char* cpuInfo;      // null: no such file
    const char* expected;
};

class DeviceModel : public testing::TestWithParam<ModelCase> {};

TEST_P(DeviceModel, PrefersARealProductNameThenTheCpuModel) {
    const TempFolder folder;
    const auto product = folder.Path() / "product_name", cpu = folder.Path() / "cpuinfo";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadModel opens the file.
    if (GetParam().productName) std::ofstream(product) << GetParam().productName;
    if (GetParam().cpuInfo) std::ofstream(cpu) << GetParam().cpuInfo;
    EXPECT_EQ(Engine::Device::ReadModel(product, cpu), GetParam().expected);
}

constexpr const char* Cpu = "processor\t: 0\nmodel name\t: Example CPU 9000 @ 3.00GHz\nflags : x\n";

// A usable product name wins, without its line end. Placeholder text, blanks or a missing file
// fall back to the CPU model, and an empty model name gives "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceModel,
    testing::Values(ModelCase{"Workstation X1\n", Cpu, "Workstation X1"},
                    ModelCase{"To be filled by O.E.M.\n", Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{"  \n", Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{nullptr, Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{nullptr, "processor : 0\nmodel name :\n", "Unknown"},
                    ModelCase{nullptr, nullptr, "Unknown"}));

TEST(DeviceModel, TheMachineReportsSomething) {
    // The real name differs between machines, so only a non-empty result can be required.
    EXPECT_FALSE(Engine::Device::Model().empty());
}

}  // namespace
