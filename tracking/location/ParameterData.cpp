/*
 * Fills the two sets of tracking thresholds and writes a set to the system log. Each derived
 * constructor overwrites the base struct's zeros, so a plain ParameterData stays all zero. The two
 * sets differ in three values only: start speed, stop speed and delete distance.
 */
#include "tracking/location/ParameterData.h"

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"

void ParameterData::show() const {
    SystemLog::write(stringWithFormat("Start Verlocity : %0.1f", startVelocity_));
    SystemLog::write(stringWithFormat("Stop Verlocity : %0.1f", stopVelocity_));
    SystemLog::write(stringWithFormat("Start Timer : %d", startTimer_));
    SystemLog::write(stringWithFormat("Trip Stop Timer : %d", tstTimer_));
    SystemLog::write(stringWithFormat("Trip Stop Count : %d", tstCount_));
    SystemLog::write(stringWithFormat("Sampling Time : %d", samplingTime_));
    SystemLog::write(stringWithFormat("Default Distance : %d", defaultDistance_));
    SystemLog::write(stringWithFormat("Default Accuracy : %d", defaultAccuracy_));
    SystemLog::write(stringWithFormat("Default Auto Classify Distance : %d", defaultAutoClassifyDistance_));
    SystemLog::write(stringWithFormat("Delete Trip Distance : %0.1f", deleteTripDistance_));
}

// The start speed lies above the stop speed, so at 5 m/s no drive starts, yet a stop check does
// not count as slow either.
NormalParamData::NormalParamData() {
    startVelocity_ = 7.0;
    stopVelocity_ = 3.5;
    startTimer_ = 20;
    tstTimer_ = 120;
    tstCount_ = 2;
    samplingTime_ = 10;
    defaultDistance_ = 30;
    defaultAccuracy_ = 100;
    defaultAutoClassifyDistance_ = 300;
    deleteTripDistance_ = 500.0;
}

// A completed trip of 300 m is kept under this set (limit 200) but deleted under the normal one
// (limit 500).
ShortParamData::ShortParamData() {
    startVelocity_ = 2.5;
    stopVelocity_ = 1.5;
    startTimer_ = 20;
    tstTimer_ = 120;
    tstCount_ = 2;
    samplingTime_ = 10;
    defaultDistance_ = 30;
    defaultAccuracy_ = 100;
    defaultAutoClassifyDistance_ = 300;
    deleteTripDistance_ = 200.0;
}
