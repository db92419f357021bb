/*
 * Checks two ways of telling that OpenGL would draw on the CPU: by the renderer's name, and by the
 * X server's list of extensions together with the value of Mesa's switch. Both functions get all
 * they judge by as arguments, so the tests need no display and run through fixed examples.
 */
#include "hosts/sdl/software_rendering.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

// A rasterizer's name counts inside a longer one too, as in zink running on llvmpipe, while an
// empty name counts as hardware.
TEST(SoftwareRendering, TellsCpuRasterizersFromGraphicsHardware) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // clang-format off
    constexpr Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        // Hardware, though some name LLVM, the compiler of their shaders.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"virgl (AMD Radeon Graphics)", false},
        {"", false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(namesSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(SoftwareRendering, AServerWithoutDirectRenderingLeavesGlOnTheCpu) {
    const std::vector<std::string> xvfb = {"BIG-REQUESTS", "Composite", "GLX", "MIT-SHM", "Present", "RANDR"};
    const std::vector<std::string> dri3 = {"DRI3", "GLX", "MIT-SHM", "Present"};
    const std::vector<std::string> dri2 = {"DRI2", "GLX"};
    const std::vector<std::string> nvidia = {"GLX", "NV-CONTROL", "NV-GLX"};
    // GLX alone is not enough, as the first list has it; an empty list also means the CPU. The
    // null pointer stands for a switch that is not set.
    EXPECT_TRUE(glDrawsOnTheCpu(xvfb, nullptr));
    EXPECT_TRUE(glDrawsOnTheCpu({}, nullptr));
    EXPECT_FALSE(glDrawsOnTheCpu(dri3, nullptr));
    EXPECT_FALSE(glDrawsOnTheCpu(dri2, nullptr));
    EXPECT_FALSE(glDrawsOnTheCpu(nvidia, nullptr));
    // Only a whole name counts.
    EXPECT_TRUE(glDrawsOnTheCpu({"DRI3-PRIVATE", "XDRI2"}, nullptr));
    // Mesa's switch to its software rasteriser, set to anything but 0.
    EXPECT_TRUE(glDrawsOnTheCpu(dri3, "1"));
    // The switch wins over a list with DRI3. With "0" or an empty value the list decides again.
    EXPECT_TRUE(glDrawsOnTheCpu(dri3, "true"));
    EXPECT_FALSE(glDrawsOnTheCpu(dri3, "0"));
    EXPECT_FALSE(glDrawsOnTheCpu(dri3, ""));
}

}  // namespace
}  // namespace tarnwick::sdl
