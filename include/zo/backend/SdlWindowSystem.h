#pragma once
// The real window of the demo, on SDL2 with a software window surface.
#include <zo/rtl/HostMacrosBegin.h>

#include <memory>

#include <zo/backend/WindowSystem.h>

namespace zo::backend {

/// Creates the SDL2 window system. Throws Exception with one clear line when no display is
/// available (saying how to run the demo instead).
std::unique_ptr<IWindowSystem> CreateSdlWindowSystem();

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
