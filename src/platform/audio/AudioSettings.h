#pragma once

namespace qv {

// How the sound device is opened. Checked by AudioDevice::open; the device keeps a copy of what
// it needs, never a pointer to this struct.
struct AudioSettings {
    // No device at all: headless runs and tests. Every call still works and keeps its state.
    bool silent = false;
    // Mixing channels at start (1..max_channels). When all are busy the device doubles them.
    int channels = 32;
    // Upper bound for that growth (channels..1024). A sound started while all are busy is dropped.
    int max_channels = 256;
    // Device buffer in sample frames at 44.1 kHz, a power of two in 256..8192. Smaller means less
    // delay before a sound starts (1024 frames = 23 ms) and more risk of crackle on slow machines.
    int buffer_frames = 1024;
    // AudioSystem only: open the device in the background (AudioDevice::open_in_background)
    // once the first frame is drawn, so that the first frame does not wait for the driver; the
    // launched game does.
    bool in_background = false;
};

}  // namespace qv
