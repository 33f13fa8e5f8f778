#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"

class NSLayoutConstraint;

// Reading a constraint in logs, and remaking one with another multiplier.
struct NSLayoutConstraintDescription {
    // "id: <identifier>, constant: <constant with six decimals>".
    static std::string description(const NSLayoutConstraint& constraint);
    // Same items, attributes, relation and constant with `multiplier`; the
    // priority and identifier are not copied and the new one is not installed.
    static std::shared_ptr<NSLayoutConstraint> constraintWithMultiplier(const NSLayoutConstraint& constraint,
                                                                        CGFloat multiplier);
};
