/*
 * Either source alone suffices; both are asked afresh, so changes show at once.
 */
#include "tracking/detection/DetectionSwitch.h"

#include "store/AppCentral.h"
#include "store/AppSettingManager.h"

namespace DetectionSwitch {
bool isOn() { return AppSettingManager::isAutoDetect() || AppCentral::instance().isDetectionForced(); }
}  // namespace DetectionSwitch
