#pragma once
#include <memory>

#include "platform/foundation/NSError.h"

// Told when the mail screen of a ZVMailComposer closes.
class ZVMailComposerDelegate {
public:
    virtual ~ZVMailComposerDelegate() = default;
    // The mail screen's error: nullptr when it closed without one, whether the
    // mail was sent, saved or cancelled.
    virtual void didFinishWithResult(const std::shared_ptr<NSError>& error) = 0;
};
