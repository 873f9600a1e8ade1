#pragma once

namespace qv {

// The player's graphics choice. Auto moves the 3D pass's resolution to hold the frame budget;
// High draws everything at full resolution; Low draws the 3D pass at half resolution with a
// coarser shadow map. The 2D screen is always drawn at full resolution.
enum class GraphicsQuality { Auto = 0, High = 1, Low = 2 };

inline const char* quality_name(GraphicsQuality q) {
    switch (q) {
        case GraphicsQuality::High:
            return "High";
        case GraphicsQuality::Low:
            return "Low";
        case GraphicsQuality::Auto:
            break;
    }
    return "Auto";
}

}  // namespace qv
