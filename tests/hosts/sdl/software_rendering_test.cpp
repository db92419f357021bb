/*
 * Runs renderer strings of the kind OpenGL drivers report through namesSoftwareRasterizer and
 * compares each verdict with a table. The software rows carry llvmpipe, softpipe, swrast or
 * Software Rasterizer somewhere in the string, even nested inside another driver's name as in the
 * zink row.
 */
#include "hosts/sdl/software_rendering.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

TEST(SoftwareRendering, TellsCpuRasterizersFromGraphicsHardware) {
    struct Case {
        const char* glRenderer;
        // The empty string expects false, so a renderer that gives no name is treated as hardware.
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

}  // namespace
}  // namespace tarnwick::sdl
