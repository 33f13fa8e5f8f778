#pragma once

// Whether automatic detection is to run: the person's "auto detect" setting,
// or on while a drive is replayed to the application (AppCentral's forced
// detection, never stored, so no replay changes what the person chose).
namespace DetectionSwitch {
bool isOn();
}  // namespace DetectionSwitch
