#pragma once

// One set of tracking thresholds (metres, seconds, metres per second).
struct ParameterData {
    virtual ~ParameterData() = default;

    int startTimer_ = 0;                   // s: start window and start-check period
    int tstTimer_ = 0;                     // s: stop window and stop-check period
    int tstCount_ = 0;                     // slow checks that must be exceeded to end a trip
    int samplingTime_ = 0;                 // s: period of the sampling pull
    int defaultDistance_ = 0;              // m: a step counts only when longer
    int defaultAccuracy_ = 0;              // m: a fix is accepted only when more precise
    int defaultAutoClassifyDistance_ = 0;  // m: radius of "the same place"
    double startVelocity_ = 0;             // m/s: a drive starts above it
    double stopVelocity_ = 0;              // m/s: a stop check at or below it is slow
    double deleteTripDistance_ = 0;        // m: a completed trip this long or shorter is deleted

    // The ten values to the system log, one line each.
    void show() const;
};

struct NormalParamData : ParameterData {
    NormalParamData();
};

// Starts and keeps trips at lower speeds and deletes fewer of them.
struct ShortParamData : ParameterData {
    ShortParamData();
};
