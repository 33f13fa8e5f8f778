#pragma once
#include <memory>

#include "tracking/location/ParameterData.h"

// The one shared source of every tracking threshold. It holds the normal and
// the short-trip set and answers from the one the "Capture Short Trips"
// setting selects; the choice is made at creation and again on each
// kCaptureShortDistanceNotification, never by merely storing the setting.
class TrackingParameters : public std::enable_shared_from_this<TrackingParameters> {
public:
    static std::shared_ptr<TrackingParameters> instance();
    // Forgets the shared instance; the next instance() makes a new one (tests).
    static void resetInstance();

    void captureShortDistanceNotification();

    double startVelocity() const { return selectedParam_->startVelocity_; }
    double stopVelocity() const { return selectedParam_->stopVelocity_; }
    int startTimer() const { return selectedParam_->startTimer_; }
    int stopTimer() const { return selectedParam_->tstTimer_; }
    int tstCount() const { return selectedParam_->tstCount_; }
    int samplingTime() const { return selectedParam_->samplingTime_; }
    int defaultDistance() const { return selectedParam_->defaultDistance_; }
    int defaultAccuracy() const { return selectedParam_->defaultAccuracy_; }
    int defaultAutoClassifyDistance() const { return selectedParam_->defaultAutoClassifyDistance_; }
    double deleteTripDistance() const { return selectedParam_->deleteTripDistance_; }

    std::shared_ptr<const ParameterData> normalParam() const { return normalParam_; }
    std::shared_ptr<const ParameterData> shortDistParam() const { return shortDistParam_; }
    std::shared_ptr<const ParameterData> selectedParam() const { return selectedParam_; }

private:
    TrackingParameters();

    std::shared_ptr<ParameterData> normalParam_;
    std::shared_ptr<ParameterData> shortDistParam_;
    std::shared_ptr<ParameterData> selectedParam_;
};
