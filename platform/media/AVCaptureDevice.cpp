/*
 * Answers camera permission questions from one process-wide flag, which is atomic so that any
 * thread may use it.
 */
#include "platform/media/AVCaptureDevice.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

namespace {
std::atomic<bool>& asked() {
    static std::atomic<bool> flag{false};
    return flag;
}
}  // namespace

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const AVMediaType&) {
    return asked() ? AVAuthorizationStatusDenied : AVAuthorizationStatusNotDetermined;
}

void AVCaptureDevice::requestAccessForMediaType(const AVMediaType&, std::function<void(bool granted)> handler) {
    // Set before the handler is queued, so the handler already finds the status denied.
    asked() = true;
    if (handler) dispatch_async_main([handler = std::move(handler)] { handler(false); });
}

void AVCaptureDevice::resetForTesting() { asked() = false; }
