#include "engine/device/device_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

struct ModelCase {
    const char* productName;  // null: no such file
    const char* cpuInfo;      // null: no such file
    const char* expected;
};

class DeviceModel : public testing::TestWithParam<ModelCase> {};

TEST_P(DeviceModel, PrefersARealProductNameThenTheCpuModel) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("shadehold_device_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto product = folder / "product_name", cpu = folder / "cpuinfo";
    std::filesystem::remove(product);
    std::filesystem::remove(cpu);
    if (GetParam().productName) std::ofstream(product) << GetParam().productName;
    if (GetParam().cpuInfo) std::ofstream(cpu) << GetParam().cpuInfo;
    EXPECT_EQ(Engine::Device::ReadModel(product, cpu), GetParam().expected);
    std::filesystem::remove_all(folder);
}

constexpr const char* Cpu = "processor\t: 0\nmodel name\t: Example CPU 9000 @ 3.00GHz\nflags : x\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceModel,
    testing::Values(ModelCase{"Workstation X1\n", Cpu, "Workstation X1"},
                    ModelCase{"To be filled by O.E.M.\n", Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{"  \n", Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{nullptr, Cpu, "Example CPU 9000 @ 3.00GHz"},
                    ModelCase{nullptr, "processor : 0\nmodel name :\n", "Unknown"},
                    ModelCase{nullptr, nullptr, "Unknown"}));

TEST(DeviceModel, TheMachineReportsSomething) {
    EXPECT_FALSE(Engine::Device::Model().empty());
}

}  // namespace
