#pragma once
#include <functional>
#include <string>

// The kinds of media a capture device records.
using AVMediaType = std::string;
inline const AVMediaType AVMediaTypeVideo = "vide";

enum AVAuthorizationStatus : long {
    AVAuthorizationStatusNotDetermined = 0,
    AVAuthorizationStatusRestricted = 1,
    AVAuthorizationStatusDenied = 2,
    AVAuthorizationStatusAuthorized = 3,
};

// The camera's authorisation. This machine has no camera the application can
// use (photos are chosen from picture files), so it answers as a desktop
// without one: nothing decided until asked, and a request is not granted.
class AVCaptureDevice {
public:
    static AVAuthorizationStatus authorizationStatusForMediaType(const AVMediaType& mediaType);
    // Answers not granted on a later turn of the main run loop; from then on
    // the status is denied, so the question is not asked again.
    static void requestAccessForMediaType(const AVMediaType& mediaType, std::function<void(bool granted)> handler);
    // Nothing asked yet (a new process; tests).
    static void resetForTesting();
};
